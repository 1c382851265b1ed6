// Firmware update against the bench emulator at the real line speed (both directions paced):
// how close erasing, programming and reading back a full image come to the time their bytes
// take on a 115200-baud line, and how long the event loop ever waits meanwhile.
#include "app/sistema.h"
#include "bancosimulado.h"
#include "aguarda.h"
#include "firmware/atualizacao.h"
#include "firmware/imagems19.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {

// Every block carries data, so every one is sent.
QByteArray ImagemCheia()
{
    // Fills the whole image from a fixed-seed linear congruential sequence, keeping bits 16 to 22
    // so each byte is 0 to 0x7F; the same seed gives the same image on every run.
    QByteArray img(ImagemS19::Tamanho, '\0');
    quint32 x = 12345;
    for (char& c : img) {
        x = x * 1103515245u + 12345u;
        c = char((x >> 16) & 0x7F);
    }
    // The 0x100 bytes at OffsetCodigo become '-', then fixed text goes at the code, hardware and
    // revision offsets, where CodigoDaImagem and RevisaoDaImagem in main find it.
    img.replace(ImagemS19::OffsetCodigo, 0x100, QByteArray(0x100, '-'));
    img.replace(ImagemS19::OffsetCodigo, 11, "017.302.093");
    img.replace(ImagemS19::OffsetHardware, 2, "03");
    img.replace(ImagemS19::OffsetRevisao, 3, "155");
    return img;
}

// Snapshot at a phase boundary: nanoseconds on the update clock plus the channel's sent and
// received byte counters.
struct cMarca {
    qint64 ns = 0;
    quint64 enviados = 0, recebidos = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A fixed data root path, which this program does not remove.
    qputenv("TAVRINO_RAIZ", QByteArray("/tmp/tavrino_bench_firmware"));
    cBancoSimulado sim(1, {QStringLiteral("--monitor")});
    if (!sim.Pronto()) {
        std::puts("bancosim did not start");
        return 1;
    }
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Enlace.DefinePorta(1);
    s.Conexao.AbrePorta(false, true);

    cAtualizacaoFirmware a(s.Enlace, s.Conexao, avisos);
    a.CarregaFabricante();
    a.ImagemFirmware = ImagemCheia();
    // The image is marked valid and its code and revision are set directly, without any
    // file-loading step.
    a.ImagemValida = true;
    a.CodigoImagem = CodigoDaImagem(a.ImagemFirmware);
    a.RevisaoImagem = RevisaoDaImagem(a.ImagemFirmware);
    // The update's actions return at once and report their end.
    bool terminou = false, sucesso = false;
    QObject::connect(&a, &cAtualizacaoFirmware::acaoTerminou, &a, [&](cAtualizacaoFirmware::Acao, bool ok) {
        terminou = true;
        sucesso = ok;
    });
    // Blocks with no timeout (-1) until acaoTerminou fires, then clears terminou so the next
    // action can be awaited with the same flag, and returns that action's ok.
    auto aguarda = [&] {
        AguardaCondicao([&] { return terminou; }, -1);
        terminou = false;
        return sucesso;
    };
    // The monitor must answer before ProgramaFirmware; a failure here ends the run with exit code
    // 1.
    a.EntraModoMonitor();
    if (!aguarda()) {
        std::puts("the monitor did not answer");
        return 1;
    }

    // Phase boundaries follow the status line.
    QElapsedTimer relogio;
    QList<std::pair<QString, cMarca>> marcas;
    const QStringList fases{QStringLiteral("Apagando"), QStringLiteral("Gravando"), QStringLiteral("Verificando"),
                            QStringLiteral("Atualização finalizada")};
    QObject::connect(&a, &cAtualizacaoFirmware::statusMudou, &a, [&](const QString& t) {
        // A mark is taken only when the status starts with the next expected phase name, so each
        // phase is recorded once and in order; repeated "Gravando" statuses after its mark are
        // compared with "Verificando" and ignored.
        if (marcas.size() < fases.size() && t.startsWith(fases[marcas.size()]))
            marcas.append({t, {relogio.nsecsElapsed(), a.Canal().BytesEnviados, a.Canal().BytesRecebidos}});
    });
    // The longest stretch without the event loop turning.
    QElapsedTimer ultimoGiro;
    qint64 maiorPausa = 0;
    QTimer giro;
    giro.setTimerType(Qt::PreciseTimer);
    // Every 5 ms tick records the time since the previous one; maiorPausa keeps the largest, so a
    // value near 5 ms means the loop never stalled. PreciseTimer keeps the period close to
    // millisecond accuracy.
    QObject::connect(&giro, &QTimer::timeout, &giro, [&] {
        maiorPausa = qMax(maiorPausa, ultimoGiro.nsecsElapsed());
        ultimoGiro.restart();
    });

    // Taken before the clock starts, with ns 0, so the first phase spans from here to the
    // "Apagando" status.
    const cMarca inicio{0, a.Canal().BytesEnviados, a.Canal().BytesRecebidos};
    relogio.start();
    ultimoGiro.start();
    giro.start(5);
    a.ProgramaFirmware();
    const bool ok = aguarda();
    const qint64 total = relogio.nsecsElapsed();
    giro.stop();
    // Success needs the action's ok, Flash reaching Atualizada and all four marks; otherwise the
    // recorded messages are printed and the exit code is 1.
    const bool igual = ok && a.Flash == cAtualizacaoFirmware::EstadoFlash::Atualizada;
    if (!igual || marcas.size() != 4) {
        std::printf("update failed (%s)\n", qPrintable(avisos.mensagens.join(QLatin1String(" | "))));
        return 1;
    }

    // Seconds per byte at 115200 baud with 10 bit times each, about 86.8 µs.
    const double byte = 10.0 / 115200;
    // Ratio is wall time over the line time of bytes out plus bytes in; 2.0 s for 11520 bytes in
    // total (1.0 s on the line) prints 2.000.
    auto fase = [&](const char* nome, const cMarca& de, const cMarca& ate) {
        const quint64 tx = ate.enviados - de.enviados, rx = ate.recebidos - de.recebidos;
        const double parede = (ate.ns - de.ns) / 1e9, linha = double(tx + rx) * byte;
        std::printf("%-34s %7.3f s  (%6llu bytes out + %6llu in = %6.3f s on the line)  ratio %.3f\n", nome, parede,
                    static_cast<unsigned long long>(tx), static_cast<unsigned long long>(rx), linha, parede / linha);
    };
    const cMarca apaga = marcas[0].second, grava = marcas[1].second, verifica = marcas[2].second, fim = marcas[3].second;
    std::printf("full image: %d blocks of 16 bytes, all programmed\n", ImagemS19::Tamanho / 16);
    fase("identity reads in the monitor", inicio, apaga);
    fase("erase (arm, mass erase, lock)", apaga, grava);
    fase("programming (arm, blocks, lock)", grava, verifica);
    fase("read-back verification", verifica, fim);
    fase("erase + programming", apaga, verifica);
    fase("erase + programming + verification", apaga, fim);
    std::printf("whole update incl. leaving the monitor: %.3f s\n", total / 1e9);
    std::printf("longest event-loop stall during the update: %.2f ms\n", maiorPausa / 1e6);
    return 0;
}
