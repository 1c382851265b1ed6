// CPU cost of one live update tick, split into decode+compute and drawing, at the normal
// window size; and real-time blocks decoded per second against the emulator.
#include "aguarda.h"
#include "app/ui/frmgauges.h"
#include "app/sistema.h"
#include "bancosimulado.h"

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Reads the calling thread's own CPU clock, so time the thread spends blocked or waiting is not
// counted; seconds times 1e6 plus nanoseconds over 1e3 gives microseconds.
double CpuMicros()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

// Sorts the samples in place, then prints the mean, the middle element as median and the element
// at index floor(0.99 × n), capped at n − 1, as p99; with 5000 samples p99 is v[4950]. It expects
// at least one sample.
void Imprime(const char* nome, std::vector<double>& v)
{
    std::sort(v.begin(), v.end());
    double soma = 0;
    for (double x : v) soma += x;
    std::printf("%-34s mean %7.1f us   median %7.1f us   p99 %7.1f us\n", nome, soma / v.size(), v[v.size() / 2],
                v[std::min(v.size() - 1, size_t(v.size() * 0.99))]);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The first argument is how many seconds the live block rate is measured; without it, 60.
    const int segundos = argc > 1 ? atoi(argv[1]) : 60;
    QTemporaryDir raiz;
    // Set before the window and system are built, so they see a throwaway data root.
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    cBancoSimulado sim;
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    // Replaced by an empty lambda, so closing at the end runs none of the program's own finishing
    // step.
    janela.FinalizaPrograma = [] {};
    janela.resize(1000, 707);
    janela.show();
    janela.Carrega();
    cSistema& s = janela.Sistema();
    // Waits up to 8000 ms until the status reads "Conectado", the line is free and no
    // post-connection step is pending; nothing is measured before that.
    AguardaCondicao([&] { return s.Conexao.StatusExibido == QLatin1String("Conectado") && s.Enlace.LinhaLivre() && !s.PosConexaoPendente(); }, 8000);
    // Fan on so the values move like in a test.
    s.Disco.SteperOrificio(4);
    // The orifice change leaves measurement steps pending; they must drain before the setpoint is
    // applied.
    AguardaCondicao([&] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 5000);
    AguardaProcessando(1500);
    // Mode 3 and setpoint 28 are applied before the flow switch; it is switched back with true
    // once measuring ends.
    s.Controle.ModoControle = 3;
    s.Controle.TextoSetPoint = QStringLiteral("28");
    s.Controle.AplicaSetPoint();
    s.Controle.LigaDesligaFluxo(false);
    AguardaProcessando(1000);

    // Per-tick costs, measured on live blocks as they come.
    std::vector<double> calculo, desenho;
    // Drops every existing connection from this signal to the window, so the timed lambda is the
    // only reaction and each AtualizaMostradores call lands once in desenho.
    QObject::disconnect(&s, &cSistema::medicoesAtualizadas, &janela, nullptr);
    QObject::connect(&s, &cSistema::medicoesAtualizadas, &janela, [&] {
        const double t0 = CpuMicros();
        janela.AtualizaMostradores();
        desenho.push_back(CpuMicros() - t0);
    });
    // Copy of the last real block: each pass restores it and adds i % 7 to byte 15, so decoding
    // sees changing values without waiting for the line; i = 10 adds 3.
    const auto bloco = s.Enlace.BlocoTempoReal;
    for (int i = 0; i < 5000; ++i) {
        s.Enlace.BlocoTempoReal = bloco;
        s.Enlace.BlocoTempoReal[15] = quint8(bloco[15] + (i % 7));
        const double t0 = CpuMicros();
        // This loop runs synchronously 5000 times before any live waiting; decode and the
        // stability check are timed together.
        s.Medicao.DecodificaBloco(s.Disco.OrificioAtual, s.Disco.ConstanteFluxo);
        s.Controle.AvaliaEstabilidade();
        calculo.push_back(CpuMicros() - t0);
    }
    const quint64 inicio = s.Enlace.BlocosRecebidos;
    QElapsedTimer t;
    t.start();
    AguardaProcessando(segundos * 1000);
    // Blocks counted during the wait over elapsed seconds; 900 blocks in 60 s give 15 per second.
    const double taxa = (s.Enlace.BlocosRecebidos - inicio) / (t.elapsed() / 1000.0);
    s.Controle.LigaDesligaFluxo(true);

    std::printf("window %dx%d, fan on at 28 PolH2O on orifice 4\n", janela.width(), janela.height());
    Imprime("decode + compute per tick", calculo);
    Imprime("drawing (dials, bar, numbers)", desenho);
    std::printf("real-time blocks decoded over %d s: %.2f per second\n", segundos, taxa);
    janela.Encerra();
    return 0;
}
