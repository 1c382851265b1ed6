// CPU time of the live gauge updates (needle and bar) at the window's normal sizes, and of the
// face redraws that a resize costs.
#include "base/funcoes.h"
#include "display/ui/cmontafundogauge.h"
#include "display/ui/cvertical.h"
#include "display/ui/picturebox.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double CpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Fifty untimed calls with indices 0 to 49 come first; the timed calls then pass 0 to vezes − 1.
// Mean is over vezes, p99 at index floor(0.99 × n) of the sorted samples.
void Mede(const char* nome, int vezes, const std::function<void(int)>& chamada)
{
    for (int i = 0; i < 50; ++i)
        chamada(i); // warm font and glyph caches
    std::vector<double> us;
    us.reserve(vezes);
    for (int i = 0; i < vezes; ++i) {
        const double t0 = CpuMicros();
        chamada(i);
        us.push_back(CpuMicros() - t0);
    }
    double soma = 0;
    for (double u : us)
        soma += u;
    std::sort(us.begin(), us.end());
    const double p99 = us[std::min(us.size() - 1, size_t(us.size() * 0.99))];
    std::printf("%-40s mean %8.1f us   p99 %8.1f us   (%d calls)\n", nome, soma / vezes, p99, vezes);
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is already chosen, so it runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SeparadorDecimal = 1;
    // At least 100 calls even when a smaller or non-numeric argument is given (atoi gives 0);
    // without one, 2000.
    const int vezes = argc > 1 ? std::max(100, atoi(argv[1])) : 2000;

    // The three sizes the printed labels give for the window's normal layout.
    cPictureBox picGauget, picGauge2, picVertical;
    picGauget.resize(235, 198);
    picGauge2.resize(170, 144);
    picVertical.resize(110, 294);

    cMontaFundoGauge fluxo(&picGauget);
    fluxo.Nome = QStringLiteral("Fluxo");
    fluxo.Unidade = QStringLiteral("Cfm");
    fluxo.Maximo = 400;
    fluxo.Div1 = 0.01;
    fluxo.Div2 = 1.0;
    fluxo.divisoes = 10;
    cMontaFundoGauge variavel(&picGauge2);
    variavel.Nome = QStringLiteral("Vel. Porta");
    variavel.Unidade = QStringLiteral("m/s");
    variavel.Maximo = 160;
    variavel.Div1 = 80;
    variavel.Div2 = 128;
    variavel.divisoes = 8;
    cVertical barra(&picVertical);
    barra.Nome = QStringLiteral("Pressão de Teste");
    barra.Unidade = QStringLiteral("PolH2O");
    barra.Maximo = 40;
    barra.Div1 = 2;
    barra.Div2 = 38;
    barra.Targuet = 28;

    // Face redraws run a tenth as often as live updates: 200 calls each with the default 2000.
    Mede("MontaFundoGauge 235x198 (Tipo 1)", vezes / 10, [&](int) { fluxo.MontaFundoGauge(1); });
    Mede("MontaFundoGauge 170x144 (Tipo 2)", vezes / 10, [&](int) { variavel.MontaFundoGauge(2); });
    Mede("MontaFundoVertical 110x294", vezes / 10, [&](int) { barra.MontaFundoVertical(); });

    // Values sweep the scale so needle angle and readout text change on every call.
    Mede("MontaPonteiro 235x198", vezes, [&](int i) { fluxo.MontaPonteiro((i % 4000) * 0.1037); });
    Mede("MontaPonteiro 170x144", vezes, [&](int i) { variavel.MontaPonteiro((i % 1600) * 0.1013); });
    // At the default count the bar value reaches 399 × 0.1011 ≈ 40.3 and wraps every 400 calls,
    // five sweeps in all.
    Mede("MontaBarra 110x294", vezes, [&](int i) { barra.MontaBarra((i % 400) * 0.1011); });
    // The same sweep again with ModoSetPoint 3, so the difference between the two bar figures is
    // the cost the label gives to the target arrow at Targuet 28.
    barra.ModoSetPoint = 3;
    Mede("MontaBarra 110x294 with target arrow", vezes, [&](int i) { barra.MontaBarra((i % 400) * 0.1011); });
    return 0;
}
