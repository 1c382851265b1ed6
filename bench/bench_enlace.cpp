// Link latency and throughput against the bench emulator at real line speed.
#include "aguarda.h"
#include "app/sistema.h"
#include "bancosimulado.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Median and p99 in milliseconds; both stay 0 when no command of the run succeeded.
struct cMedida {
    double mediana = 0, p99 = 0;
};

// Sends the same command vezes times through the link queue, timing each from just before queuing
// until aoConcluir runs, waiting at most 1500 ms for it. Only outcomes equal to Concluido are
// kept, so failed or unanswered commands drop out instead of counting as slow.
cMedida Mede(cSistema& s, const QString& nome, int tamanho, int intervalo, const QByteArray& bytes, int vezes)
{
    std::vector<double> ms;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        // Through the queue, as every command goes: the time until its outcome is told.
        bool fim = false, ok = false;
        cComandoEnlace c;
        c.nome = nome;
        c.bytes = bytes;
        c.tamanho = tamanho;
        c.intervaloMs = intervalo;
        c.aoConcluir = [&](ResultadoComando r) {
            fim = true;
            ok = r == ResultadoComando::Concluido;
        };
        s.Enlace.EnviaComando(std::move(c));
        AguardaCondicao([&] { return fim; }, 1500);
        if (ok) ms.push_back(t.nsecsElapsed() / 1e6);
        // A 5 ms turn of the event loop between commands, so each starts after the previous one's
        // handling has run.
        AguardaProcessando(5);
    }
    std::sort(ms.begin(), ms.end());
    // After all failures the zeroed cMedida is returned rather than indexing an empty vector.
    if (ms.empty()) return {};
    // With 300 kept samples, median is ms[150] and p99 is ms[297].
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, size_t(ms.size() * 0.99))]};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Seconds of timer-driven reading measured at the end; without an argument, 30.
    const int segundos = argc > 1 ? atoi(argv[1]) : 30;
    cBancoSimulado sim;
    if (!sim.Pronto()) {
        std::puts("bancosim did not start");
        return 1;
    }
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    s.Enlace.DefinePorta(1);
    s.Conexao.AbrePorta(false, true);
    s.Enlace.DefineBancoConectado(true);

    // Milliseconds one byte takes at 115200 baud counting 10 bit times per byte: about 0.0868 ms,
    // so 27 bytes take about 2.34 ms and 51 bytes about 4.43 ms.
    const double linha = 10.0 / 115200 * 1000;
    const cMedida p = Mede(s, QStringLiteral("P"), 27, 30, "P", 300);
    // The block request is a single carriage return (byte 13); 51 and 45 go into the command's
    // tamanho and intervaloMs as 27 and 30 do for "P".
    const cMedida b = Mede(s, QStringLiteral("LER OutPC"), 51, 45, QByteArray(1, char(13)), 300);
    std::printf("send \"P\" -> decoded 27-byte reply:   median %.2f ms, p99 %.2f ms (line time %.2f ms)\n", p.mediana,
                p.p99, 27 * linha);
    std::printf("send CR  -> decoded 51-byte block:   median %.2f ms, p99 %.2f ms (line time %.2f ms)\n", b.mediana,
                b.p99, 51 * linha);

    // Reading and TimerUpdate start only after the timed commands, so the blocks counted below
    // come from the timer-driven reads alone.
    s.Enlace.HabilitaLeitura(true);
    const quint64 inicio = s.Enlace.BlocosRecebidos;
    s.TimerUpdate.start();
    QElapsedTimer t;
    t.start();
    AguardaProcessando(segundos * 1000);
    const double taxa = (s.Enlace.BlocosRecebidos - inicio) / (t.elapsed() / 1000.0);
    std::printf("real-time blocks decoded at the 60 ms tick over %d s: %.2f per second (failures in a row now: %d)\n",
                segundos, taxa, s.Enlace.FalhasSeguidas());
    return 0;
}
