// bancosim: plays the bench controller on a pseudo-terminal linked as <pasta>/COM<n>.

#include "emulador.h"
#include "firmware/padroesfabricante.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Turns a signal into an event-loop event: the handler writes one byte into end 1, and a notifier
// watching end 0 wakes the Qt loop, which then quits outside the signal context.
int canalSinal[2] = {-1, -1};

// Calls only write(), which is allowed inside a signal handler. The result is discarded because
// the handler has no way to act on a failed write.
void aoSinal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(canalSinal[1], &c, 1);
}

// Appends the newline and flushes at once, so a test reading through a pipe sees each line, such
// as "pronto ...", without waiting for a full buffer.
void imprimir(const QString &linha)
{
    std::fputs(linha.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

// The arming words of the maker's file (its first three lines); a missing or faulty line keeps
// the default, as the program does.
MonitorResidente::Palavras palavrasDoArquivo(const QString &caminho)
{
    // Starts from the maker's defaults. Any of the three lines that is absent or invalid leaves
    // its default in place.
    MonitorResidente::Palavras p{PadraoFabricante::PalavraApagamento, PadraoFabricante::PalavraEscrita,
                                 PadraoFabricante::PalavraProtecao};
    if (caminho.isEmpty())
        return p;
    QFile f(caminho);
    // An unreadable file quietly keeps all three defaults, the same as passing no file.
    if (!f.open(QIODevice::ReadOnly))
        return p;
    // Reads at most 64 KiB. Only the first three lines are ever used.
    const QList<QByteArray> linhas = f.read(64 * 1024).split('\n');
    // A word is valid only if, after trimming, it has exactly four printable non-space ASCII
    // characters. For example, "AB12\r" trims to "AB12" and is kept. "AB 1" fails on the space
    // (0x20), and "ABC" fails on its length.
    const auto valida = [](const QByteArray &w) {
        if (w.size() != 4)
            return false;
        for (char c : w)
            if (uint8_t(c) < 0x21 || uint8_t(c) > 0x7E)
                return false;
        return true;
    };
    QByteArray *destino[] = {&p.apagamento, &p.escrita, &p.protecao};
    // With a one-line file only the erase word can change; the other two keep their defaults.
    for (int i = 0; i < 3 && i < linhas.size(); ++i)
        if (valida(linhas[i].trimmed()))
            *destino[i] = linhas[i].trimmed();
    return p;
}

// Prefixes the program name and exits with status 2, skipping all cleanup. It is used only for
// argument and startup errors.
[[noreturn]] void falhar(const QString &mensagem)
{
    std::fprintf(stderr, "bancosim: %s\n", mensagem.toUtf8().constData());
    std::exit(2);
}

// When the option is absent, `padrao` is returned unchecked, so it may lie outside [minimo,
// maximo]. For example, --relogio defaults to 0 with range 1..255, and --levante-analogica
// defaults to -1 with range 0..1. That lets the "none" value exist without being typeable.
long inteiro(const QCommandLineParser &parser, const QCommandLineOption &opcao, long padrao,
             long minimo, long maximo)
{
    if (!parser.isSet(opcao))
        return padrao;
    bool ok = false;
    // toLong rejects trailing junk, so "3x" fails here just like an out-of-range value.
    const long v = parser.value(opcao).toLong(&ok);
    if (!ok || v < minimo || v > maximo)
        falhar(QStringLiteral("--%1 deve ser um inteiro de %2 a %3")
                   .arg(opcao.names().first()).arg(minimo).arg(maximo));
    return v;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bancosim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Emulador do banco de fluxo em um pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption pasta(QStringLiteral("pasta"), QStringLiteral("Pasta do link COM<n>."), QStringLiteral("DIR"));
    const QCommandLineOption porta(QStringLiteral("porta"), QStringLiteral("Numero n da porta (1)."), QStringLiteral("N"));
    const QCommandLineOption codigo(QStringLiteral("codigo"), QStringLiteral("Codigo do produto, 11 caracteres."), QStringLiteral("C"));
    const QCommandLineOption serie(QStringLiteral("serie"), QStringLiteral("Numero de serie, 15 caracteres."), QStringLiteral("S"));
    const QCommandLineOption monitor(QStringLiteral("monitor"), QStringLiteral("Inicia no modo monitor."));
    const QCommandLineOption semRitmo(QStringLiteral("sem-ritmo"), QStringLiteral("Responde sem o ritmo da linha serial."));
    const QCommandLineOption transcricao(QStringLiteral("transcricao"), QStringLiteral("Anexa os comandos recebidos a FILE."), QStringLiteral("FILE"));
    const QCommandLineOption controle(QStringLiteral("controle"), QStringLiteral("Aceita comandos de controle na entrada padrao."));
    const QCommandLineOption descartar(QStringLiteral("descartar"), QStringLiteral("Descarta cada N-esima resposta."), QStringLiteral("N"));
    const QCommandLineOption atraso(QStringLiteral("atraso"), QStringLiteral("Atraso antes de cada resposta, ms."), QStringLiteral("MS"));
    const QCommandLineOption dividir(QStringLiteral("dividir"), QStringLiteral("Envia cada resposta em K pedacos."), QStringLiteral("K"));
    const QCommandLineOption lixoCada(QStringLiteral("lixo-cada"), QStringLiteral("Troca cada N-esima resposta por bytes aleatorios."), QStringLiteral("N"));
    const QCommandLineOption semente(QStringLiteral("semente"), QStringLiteral("Semente do modelo fisico."), QStringLiteral("N"));
    const QCommandLineOption revhard(QStringLiteral("revhard"), QStringLiteral("Revisao do hardware, 2 caracteres (03)."), QStringLiteral("R"));
    const QCommandLineOption fabricante(QStringLiteral("fabricante"), QStringLiteral("Palavras de armacao do monitor tiradas deste Fabricante.ini."), QStringLiteral("FILE"));
    const QCommandLineOption sensorAnalogico(QStringLiteral("levante-analogica"), QStringLiteral("Sensor de levante na entrada analogica N (0 ou 1)."), QStringLiteral("N"));
    const QCommandLineOption voltsPorMm(QStringLiteral("volts-por-mm"), QStringLiteral("Volts por mm do sensor de levante (0.2)."), QStringLiteral("V"));
    const QCommandLineOption relogio(QStringLiteral("relogio"), QStringLiteral("Relogio comparador serial em COM<N>."), QStringLiteral("N"));
    const QCommandLineOption relogioPedido(QStringLiteral("relogio-pedido"), QStringLiteral("O relogio so responde a este texto."), QStringLiteral("TEXTO"));
    const QCommandLineOption relogioPol(QStringLiteral("relogio-pol"), QStringLiteral("O relogio envia polegadas (\"+0.4860 in\")."));
    parser.addOptions({pasta, porta, codigo, serie, monitor, semRitmo, transcricao, controle,
                       descartar, atraso, dividir, lixoCada, semente, revhard, fabricante,
                       sensorAnalogico, voltsPorMm, relogio, relogioPedido, relogioPol});
    // Handles --help and unknown options itself, exiting before any code below runs.
    parser.process(app);

    if (!parser.positionalArguments().isEmpty())
        falhar(QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first()));
    // --pasta is the only required option, and an empty value counts as missing.
    if (!parser.isSet(pasta) || parser.value(pasta).isEmpty())
        falhar(QStringLiteral("falta --pasta DIR"));

    Emulador::Opcoes op;
    op.pasta = parser.value(pasta);
    op.porta = int(inteiro(parser, porta, 1, 1, 255));
    // Each identity is validated as text before being narrowed to Latin-1 bytes. erroIdentidade
    // returns an empty string when the value fits its exact length.
    if (parser.isSet(codigo)) {
        if (const QString erro = erroIdentidade(parser.value(codigo), 11, "--codigo"); !erro.isEmpty())
            falhar(erro);
        op.codigo = parser.value(codigo).toLatin1();
    }
    if (parser.isSet(serie)) {
        if (const QString erro = erroIdentidade(parser.value(serie), 15, "--serie"); !erro.isEmpty())
            falhar(erro);
        op.serie = parser.value(serie).toLatin1();
    }
    if (parser.isSet(revhard)) {
        if (const QString erro = erroIdentidade(parser.value(revhard), 2, "--revhard"); !erro.isEmpty())
            falhar(erro);
        op.revHardware = parser.value(revhard).toLatin1();
    }
    // Without --fabricante the value is empty, and palavrasDoArquivo returns the defaults.
    op.palavras = palavrasDoArquivo(parser.value(fabricante));
    op.monitor = parser.isSet(monitor);
    op.ritmo = !parser.isSet(semRitmo);
    op.transcricao = parser.value(transcricao);
    op.descartar = int(inteiro(parser, descartar, 0, 0, 1000000));
    op.atrasoMs = int(inteiro(parser, atraso, 0, 0, 600000));
    op.dividir = int(inteiro(parser, dividir, 1, 1, 100000));
    op.lixoCada = int(inteiro(parser, lixoCada, 0, 0, 1000000));
    // The range spans the full uint32_t, so the cast never truncates an accepted value.
    op.semente = uint32_t(inteiro(parser, semente, 1, 0, 4294967295L));
    op.sensorAnalogico = int(inteiro(parser, sensorAnalogico, -1, 0, 1));
    if (parser.isSet(voltsPorMm)) {
        bool ok = false;
        op.voltsPorMm = parser.value(voltsPorMm).toDouble(&ok);
        // Zero and negative values are rejected too, since "<= 0" fails; the accepted range is
        // just above 0 up to 5 inclusive.
        if (!ok || op.voltsPorMm <= 0 || op.voltsPorMm > 5)
            falhar(QStringLiteral("--volts-por-mm deve ser um numero de 0 a 5"));
    }
    // Left at 0, meaning no gauge, unless --relogio is given.
    op.relogio = int(inteiro(parser, relogio, 0, 1, 255));
    // Since op.porta is at least 1, the default 0 never matches here. Only an explicit clash such
    // as --porta 3 --relogio 3 fails.
    if (op.relogio == op.porta)
        falhar(QStringLiteral("--relogio deve ser outra porta que --porta"));
    // Lets the shell pass control characters as text: the argument "P\r\n" becomes 'P', CR, LF.
    op.relogioPedido = parser.value(relogioPedido).toLatin1().replace("\\r", "\r").replace("\\n", "\n");
    op.relogioPolegadas = parser.isSet(relogioPol);

    // SIGINT/SIGTERM end the event loop so the link is removed on the way out.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canalSinal))
        falhar(QStringLiteral("socketpair falhou"));
    // SA_RESTART makes system calls interrupted by these signals resume instead of failing with
    // EINTR.
    struct sigaction acao{};
    acao.sa_handler = aoSinal;
    acao.sa_flags = SA_RESTART;
    sigemptyset(&acao.sa_mask);
    ::sigaction(SIGINT, &acao, nullptr);
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGHUP, &acao, nullptr);
    // A write to a pty or stdout whose reader has gone returns an error instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    QSocketNotifier notificadorSinal(canalSinal[0], QSocketNotifier::Read);
    // quit() makes app.exec() return, so main unwinds normally and the Emulador destructor runs.
    QObject::connect(&notificadorSinal, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    // Created after the handlers are in place, so a signal during startup still reaches the loop
    // once it runs.
    Emulador emulador(op);
    QString erro;
    if (!emulador.iniciar(&erro))
        falhar(erro);
    // The test can wait for this line to learn the link path before opening the port.
    imprimir(QStringLiteral("pronto ") + emulador.caminho());

    // Control lines on stdin; their end means the controlling test is gone.
    std::unique_ptr<QSocketNotifier> notificadorEntrada;
    // Holds a partial line between reads until its newline arrives.
    QByteArray entrada;
    if (parser.isSet(controle)) {
        notificadorEntrada = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(notificadorEntrada.get(), &QSocketNotifier::activated, [&] {
            char buffer[4096];
            const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // Transient errors are ignored. The notifier fires again when input is ready.
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                return;
            // Zero bytes means end of input, and other errors are treated the same way. Disabling
            // the notifier stops it firing repeatedly at end of file.
            if (n <= 0) {
                notificadorEntrada->setEnabled(false);
                app.quit();
                return;
            }
            entrada.append(buffer, n);
            // One read may carry several lines, and each is handled in order. Bytes after the last
            // newline stay in `entrada`.
            for (qsizetype fim; (fim = entrada.indexOf('\n')) >= 0;) {
                QByteArray linha = entrada.left(fim);
                entrada.remove(0, fim + 1);
                // Accepts CRLF endings by dropping the trailing CR.
                if (linha.endsWith('\r'))
                    linha.chop(1);
                for (const QString &saida : emulador.controlar(QString::fromUtf8(linha)))
                    imprimir(saida);
                // Checked after every line, so any lines still buffered after an exit request are
                // never run.
                if (emulador.sairPedido()) {
                    notificadorEntrada->setEnabled(false);
                    app.quit();
                    return;
                }
            }
        });
    }
    // Runs until a signal, end of stdin or an exit request.
    return app.exec();
}
