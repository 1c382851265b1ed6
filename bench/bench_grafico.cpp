// CPU time of the comparison graph: a full redraw of picGrafico1 with five slots of 20 points on
// both vertical axes, and one cursor move (mouse event plus the repaint it causes).
#include "base/funcoes.h"
#include "display/ui/picturegrafico.h"
#include "records/registros.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// Reads the calling thread's own CPU clock in microseconds, so time spent blocked is not counted.
double CpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Fifty untimed warm-up calls, then vezes timed ones; prints the mean and the sorted sample at
// index floor(0.99 × n), capped at n − 1.
void Mede(const char* nome, int vezes, const std::function<void(int)>& chamada)
{
    for (int i = 0; i < 50; ++i)
        chamada(i); // warm font and glyph caches
    std::vector<double> us;
    us.reserve(size_t(vezes));
    for (int i = 0; i < vezes; ++i) {
        const double t0 = CpuMicros();
        chamada(i);
        us.push_back(CpuMicros() - t0);
    }
    double soma = 0;
    for (double u : us) soma += u;
    std::sort(us.begin(), us.end());
    const double p99 = us[std::min(us.size() - 1, size_t(double(us.size()) * 0.99))];
    std::printf("%-52s mean %8.1f us   p99 %8.1f us   (%d calls)\n", nome, soma / vezes, p99, vezes);
}

// Fills points 0 to 20 of columns 26, 31, 28 and 27 in five slots and sets UltimoPonto to 20;
// values shift with s so curves differ. Slot 2, point 10: column 28 = 120 + 14 − 20 = 114, column
// 27 = 27.5 + 0.2 + 0.05 = 27.75.
void PreencheCincoSlots(cRegistrosTeste& r)
{
    for (int s = 0; s < 5; ++s) {
        auto& p = r.PontosTeste[size_t(s)];
        for (int l = 0; l <= 20; ++l) {
            p[26][size_t(l)] = l;
            p[31][size_t(l)] = 0.015 * l;
            p[28][size_t(l)] = l == 0 ? 0 : 12.0 * l + 7.0 * s - 0.2 * l * l;
            p[27][size_t(l)] = 27.5 + 0.1 * s + 0.05 * (l % 3);
        }
        r.UltimoPonto[size_t(s)] = 20;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SeparadorDecimal = 1;
    // At least 100 calls; without an argument, 1000 redraws and five times as many cursor moves.
    const int vezes = argc > 1 ? std::max(100, atoi(argv[1])) : 1000;

    cRegistrosTeste registros;
    PreencheCincoSlots(registros);

    // The acquisition screen's graph at the minimum window and the visualisation screen's at
    // a 1600 x 1000 client area.
    for (QSize tamanho : {QSize(420, 247), QSize(684, 755)}) {
        // A fresh widget per size: column 31 on X, 28 as VariavelYE and 27 as VariavelYD, all
        // filled above, with all five curves checked.
        cPictureGrafico w(registros);
        w.Grafico.Aparencia.CheckCurva = {true, true, true, true, true};
        w.Grafico.VariavelX = 31;
        w.Grafico.VariavelYE = 28;
        w.Grafico.VariavelYD = 27;
        w.resize(tamanho);
        w.show();
        // Lets the first paint after show finish so it is not counted in the first timed calls.
        QCoreApplication::processEvents();
        const QByteArray sufixo = QStringLiteral(" %1x%2").arg(tamanho.width()).arg(tamanho.height()).toUtf8();

        // Each timed call includes processing the repaint it queued, so the figure is redraw plus
        // paint.
        Mede(("PlotaMatriz (redraw + repaint)" + sufixo).constData(), vezes, [&](int) {
            w.PlotaMatriz();
            QCoreApplication::processEvents(); // the repaint it queued
        });

        // A left press at (60, 100) first; the moves that follow report Qt::LeftButton as held, so
        // the widget sees a drag.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 100), w.mapToGlobal(QPointF(60, 100)), Qt::LeftButton,
                          Qt::LeftButton, {});
        QCoreApplication::sendEvent(&w, &press);
        // The draw counter is read before the moves; if it changed after them, the moves caused
        // full curve redraws and a note is printed.
        const int desenhos = w.Grafico.Desenhos();
        // x sweeps from 60 to 60 + largura − 1 in steps of 7; at width 420 largura is 300, so i =
        // 50 gives 350 mod 300 = 50 and x = 110.
        const int largura = tamanho.width() - 120;
        Mede(("cursor move (event + repaint)" + sufixo).constData(), vezes * 5, [&](int i) {
            const double x = 60 + (i * 7) % largura;
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 100), w.mapToGlobal(QPointF(x, 100)), Qt::NoButton,
                             Qt::LeftButton, {});
            QCoreApplication::sendEvent(&w, &move);
            QCoreApplication::processEvents(); // the partial repaint it queued
        });
        if (w.Grafico.Desenhos() != desenhos) std::printf("  (the cursor moves redrew the curves)\n");
    }
    return 0;
}
