// Memory of the whole program across controller power cycles: the bench stops answering until
// the status turns "Desconectado", then answers again and the post-connection sequence runs.
#include "app/sistema.h"
#include "app/ui/frmgauges.h"
#include "aguarda.h"
#include "bancosimulado.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Resident memory in KiB (Linux).
long MemoriaKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Power cycles measured after warm-up; without an argument, 40.
    const int ciclos = argc > 1 ? atoi(argv[1]) : 40;
    // "nucleo" as a second argument: the components alone, without the window.
    const bool semJanela = argc > 2 && QByteArray(argv[2]) == "nucleo";
    QTemporaryDir raiz;
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    cBancoSimulado sim;
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    cAvisosRegistrados avisos;
    std::unique_ptr<frmGauges> janela;
    std::unique_ptr<cSistema> sistema;
    if (semJanela) {
        sistema = std::make_unique<cSistema>(&avisos);
        // Without the window the system is started by these three calls in this order, each path
        // argument empty.
        sistema->PreparaInicio(QString());
        sistema->CarregaInicio();
        sistema->IniciaLeitura(QString());
    } else {
        janela = std::make_unique<frmGauges>(opcoes);
        janela->DefineAvisos(&avisos);
        janela->FinalizaPrograma = [] {};
        janela->resize(1000, 707);
        janela->show();
        janela->Carrega();
    }
    // Both start-up paths end on the same cSistema reference, so the waits and cycles below apply
    // to either.
    cSistema& s = janela ? janela->Sistema() : *sistema;
    auto conectado = [&] { return s.Conexao.StatusExibido == QLatin1String("Conectado") && s.Enlace.LinhaLivre() && !s.PosConexaoPendente(); };
    if (!AguardaCondicao(conectado, 8000)) {
        std::printf("the emulator never connected\n");
        return 1;
    }
    // Warm up: the first cycles fill caches that are not leaks.
    auto ciclo = [&] {
        // "mudo 1" makes the emulator stop answering until the status reads "Desconectado" (at
        // most 5 s); "mudo 0" lets it answer and the full connection is awaited for up to 8 s.
        sim.Comando(QStringLiteral("mudo 1"));
        AguardaCondicao([&] { return s.Conexao.StatusExibido == QLatin1String("Desconectado"); }, 5000);
        sim.Comando(QStringLiteral("mudo 0"));
        // A condition that is never true waits out the 300 ms and returns false, so the comparison
        // is true; through && this 300 ms settle runs only after a successful reconnection.
        return AguardaCondicao(conectado, 8000) && AguardaCondicao([] { return false; }, 300) == false;
    };
    // Three untimed cycles whose results are ignored.
    for (int i = 0; i < 3; ++i) ciclo();
    const long antes = MemoriaKiB();
    QElapsedTimer t;
    t.start();
    int feitos = 0;
    for (int i = 0; i < ciclos; ++i)
        if (ciclo()) ++feitos;
    const long depois = MemoriaKiB();
    // Per-cycle growth is (after − before) over cycles, in KiB; 204800 to 208896 over 40 cycles
    // prints +102.4.
    std::printf("%d of %d power cycles reconnected in %.0f s; resident memory %.1f MiB -> %.1f MiB "
                "(%+.1f kB per cycle)\n",
                feitos, ciclos, t.elapsed() / 1000.0, antes / 1024.0, depois / 1024.0,
                ciclos > 0 ? double(depois - antes) / ciclos : 0.0);
    std::printf("notices recorded: %lld\n", (long long)(avisos.avisos.size() + avisos.mensagens.size()));
    // Closes through whichever owner was created.
    if (janela) janela->Encerra();
    else s.Encerra();
    return 0;
}
