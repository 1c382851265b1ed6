/*
 * Emulates the controller on a pseudo-terminal whose slave side is symlinked as COM<n>, so a
 * program under test can open it like a serial port. Bytes read from the master are gathered into
 * whole commands according to the current mode (application, resident monitor or restarting).
 * Application commands run against the ajustes_ settings block and the modelo_ simulation, and
 * monitor commands go to monitor_. Each reply passes through a chain of injected faults before the
 * transmitter sends it. controlar is a text interface that lets a driving test change faults,
 * timing, identity and plug state while the emulator runs. iniciar must succeed before any
 * traffic, because it creates the folder, the optional transcript and gauge, and the pty link.
 */
#include "emulador.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr auto TempoLimiteComando = 100ms; // a command left incomplete this long is dropped
constexpr auto TempoReinicio = 50ms;       // controller restart after leaving the monitor
constexpr auto JanelaPartida = 1000ms;     // power-on: the monitor listens for "!!!" this long
// Extra byte that is appended to a reply while a "sobra" count is pending.
constexpr char ByteSobra = char(0xAA);
// Answer text for 'N', cut or padded to 50 characters there.
const QByteArray Descricao = "Banco de Fluxo Tavrino - emulador";
// Written at byte 35 of the real-time block.
constexpr int NivelFirmware = 60;

// Big-endian 16-bit read: bytes 0x01 0x02 give 258. The caller must make sure offset + 1 is inside
// b.
int palavra(const QByteArray &b, int offset)
{
    return (uint8_t(b[offset]) << 8) | uint8_t(b[offset + 1]);
}

// Stores only the low 16 bits, high byte first: 500 becomes 0x01 0xF4, and bits above 0xFFFF are
// lost.
void gravaPalavra(QByteArray &b, int offset, int valor)
{
    b[offset] = char((valor >> 8) & 0xFF);
    b[offset + 1] = char(valor & 0xFF);
}

// Power-on settings. Everything is zero except the revision byte and the listed words, and "chave"
// uses the same block to restore settings.
QByteArray ajustesIniciais()
{
    QByteArray b(Ajuste::Tamanho, '\0');
    b[0] = 1;                                     // revisao
    gravaPalavra(b, Ajuste::CargaAjustada, 500);  // 50.0 %
    gravaPalavra(b, Ajuste::SetPointTorque, 271); // 10 inches of water
    gravaPalavra(b, Ajuste::PID_Kp, 150);
    gravaPalavra(b, Ajuste::PID_Ki, 100);
    gravaPalavra(b, Ajuste::PID_Kd, 10);
    gravaPalavra(b, Ajuste::PID_SaidaMax, 1000);
    return b;
}

// Accepts only a whole number within the inclusive range. On failure *valor keeps its old value,
// which is how the optional arguments of "dividir" and "chave" keep their defaults.
bool lerInteiro(const QString &texto, long minimo, long maximo, long *valor)
{
    bool ok = false;
    const long v = texto.toLong(&ok);
    if (!ok || v < minimo || v > maximo)
        return false;
    *valor = v;
    return true;
}

// A comma is taken as the decimal point, so "1,5" reads as 1.5.
bool lerReal(QString texto, double minimo, double maximo, double *valor)
{
    bool ok = false;
    const double v = texto.replace(',', '.').toDouble(&ok);
    if (!ok || v < minimo || v > maximo)
        return false;
    *valor = v;
    return true;
}

} // namespace

// Returns empty text when the value is acceptable. It checks the exact length, then requires every
// character to be in 0x20..0xFF, so the later toLatin1 loses nothing.
QString erroIdentidade(const QString &valor, int tamanho, const char *nome)
{
    if (valor.size() != tamanho)
        return QStringLiteral("%1 deve ter exatamente %2 caracteres (tem %3): \"%4\"")
            .arg(QLatin1String(nome)).arg(tamanho).arg(valor.size()).arg(valor);
    for (const QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() > 0xFF)
            return QStringLiteral("%1 tem caractere invalido: \"%2\"").arg(QLatin1String(nome), valor);
    return {};
}

// The garbage generator uses the same seed mixed with a fixed constant, so its bytes differ from
// the model's stream yet repeat for a given seed.
Emulador::Emulador(const Opcoes &opcoes)
    : op_(opcoes), partida_(Relogio::now()), modelo_(opcoes.semente),
      monitor_(opcoes.codigo, opcoes.serie, opcoes.revHardware, opcoes.palavras), geradorLixo_(opcoes.semente ^ 0x5bd1e995u), ajustes_(ajustesIniciais()),
      modo_(opcoes.monitor ? Modo::Monitor : Modo::Normal)
{
    transmissor_.definirRitmo(op_.ritmo);
}

Emulador::~Emulador()
{
    // Unplugging first stops the transmitter and notifier before their descriptors are closed.
    desplugar();
    if (transcricao_ >= 0)
        ::close(transcricao_);
}

// On any failure *erro is filled in and false is returned, so erro must not be null. An earlier
// step that succeeded is not undone here.
bool Emulador::iniciar(QString *erro)
{
    QString pasta = op_.pasta;
    // "/tmp/x//" becomes "/tmp/x", while a lone "/" is kept.
    while (pasta.size() > 1 && pasta.endsWith('/'))
        pasta.chop(1);
    if (!QDir().mkpath(pasta)) {
        *erro = QStringLiteral("nao foi possivel criar a pasta %1").arg(pasta);
        return false;
    }
    link_ = pasta + QStringLiteral("/COM") + QString::number(op_.porta);
    if (!op_.transcricao.isEmpty()) {
        // O_APPEND lets successive runs add to the same transcript.
        transcricao_ = ::open(QFile::encodeName(op_.transcricao).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (transcricao_ < 0) {
            *erro = QStringLiteral("transcricao %1: %2").arg(op_.transcricao, QString::fromLocal8Bit(strerror(errno)));
            return false;
        }
    }
    modelo_.definirSensorLevante(op_.sensorAnalogico, op_.voltsPorMm);
    if (op_.relogio > 0) {
        // The gauge reads the lift from modelo_ through this emulator each time it answers.
        relogio_ = std::make_unique<RelogioSerial>(pasta + QStringLiteral("/COM") + QString::number(op_.relogio),
                                                   [this] { return modelo_.levante(); });
        relogio_->definirPedido(op_.relogioPedido);
        relogio_->definirPolegadas(op_.relogioPolegadas);
        if (!relogio_->iniciar(erro))
            return false;
    }
    return plugar(erro);
}

// A fresh pty, raw on the slave side, linked as COM<n>. We keep our own slave fd
// open so the master never sees a hang-up while the program under test has the
// port closed.
bool Emulador::plugar(QString *erro)
{
    // Must run right after the failing call so that errno still belongs to it. It closes whatever
    // was opened and sets both descriptors to -1, so desplugar and replugar see the port as
    // unplugged.
    const auto falha = [&](const char *onde) {
        *erro = QStringLiteral("%1: %2").arg(QLatin1String(onde), QString::fromLocal8Bit(strerror(errno)));
        if (master_ >= 0)
            ::close(master_);
        if (escravo_ >= 0)
            ::close(escravo_);
        master_ = escravo_ = -1;
        return false;
    };
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        return falha("posix_openpt");
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    char nome[128];
    // The slave name is valid only after grantpt and unlockpt; a nonzero return from any of the
    // three calls is a failure.
    if (::grantpt(master_) || ::unlockpt(master_) || ::ptsname_r(master_, nome, sizeof nome))
        return falha("pty");
    pts_ = QString::fromLocal8Bit(nome);
    escravo_ = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (escravo_ < 0)
        return falha(nome);
    // Raw mode turns off echo and line editing, so bytes cross the pty unchanged in both
    // directions.
    termios tio{};
    ::tcgetattr(escravo_, &tio);
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B115200);
    ::cfsetospeed(&tio, B115200);
    ::tcsetattr(escravo_, TCSANOW, &tio);

    // Link under a temporary name and rename it over any stale one.
    const QByteArray destino = QFile::encodeName(link_);
    // rename replaces the old link atomically, so COM<n> never goes missing while it moves to the
    // new pty.
    const QByteArray temporario = destino + ".novo";
    ::unlink(temporario.constData());
    if (::symlink(nome, temporario.constData()) || ::rename(temporario.constData(), destino.constData())) {
        ::unlink(temporario.constData());
        return falha(destino.constData());
    }

    // Reading is driven by the event loop: aoLer runs whenever the master has data.
    leitor_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    QObject::connect(leitor_.get(), &QSocketNotifier::activated, [this] { aoLer(); });
    transmissor_.conectar(master_);
    // Drops any half-received command left over from the previous connection.
    pendente_.clear();
    return true;
}

// Does nothing when already unplugged, so the destructor can call it after a "desplugar" command.
void Emulador::desplugar()
{
    if (master_ < 0)
        return;
    transmissor_.desconectar();
    leitor_.reset();
    ::close(master_);
    ::close(escravo_);
    master_ = escravo_ = -1;
    pendente_.clear();
    // Remove the link only while it is still ours.
    const QByteArray destino = QFile::encodeName(link_);
    char alvo[PATH_MAX];
    // readlink does not add a terminating NUL, so the target is compared using its length n. A
    // link that another process has pointed elsewhere is left alone.
    const ssize_t n = ::readlink(destino.constData(), alvo, sizeof alvo - 1);
    if (n > 0 && QByteArray(alvo, n) == QFile::encodeName(pts_))
        ::unlink(destino.constData());
}

// Drains the non-blocking master until read returns 0 or -1. All bytes of one read share a
// timestamp.
void Emulador::aoLer()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        const auto t = Relogio::now();
        for (ssize_t i = 0; i < n; ++i)
            receber(uint8_t(buffer[i]), t);
    }
}

double Emulador::segundos(Relogio::time_point t) const
{
    return std::chrono::duration<double>(t - partida_).count();
}

// A restart finishes lazily, on the first byte or "estado" after fimReinicio_. The controller then
// stays in the monitor if "!!!" was heard or if no valid application is present.
void Emulador::atualizarModo(Relogio::time_point t)
{
    if (reiniciando_ && t >= fimReinicio_) {
        reiniciando_ = false;
        monitor_.reiniciar();
        // Without a programmed application only the monitor can run.
        modo_ = ficarNoMonitor_ || !monitor_.aplicacaoValida() ? Modo::Monitor : Modo::Normal;
        ficarNoMonitor_ = false;
        exclamacoes_ = 0;
    }
}

// Clears ficarNoMonitor_, so callers that want to stay in the monitor must set it after this call.
void Emulador::reiniciar(Relogio::time_point ate)
{
    reiniciando_ = true;
    fimReinicio_ = ate;
    ficarNoMonitor_ = false;
    exclamacoes_ = 0;
    pendente_.clear();
}

// Per byte: drop a partial command after a gap of more than 100 ms, settle the mode, work out the
// line arrival time, and dispatch once the command is complete.
void Emulador::receber(uint8_t byte, Relogio::time_point t)
{
    if (!pendente_.isEmpty() && t - ultimoByte_ > TempoLimiteComando)
        pendente_.clear();
    ultimoByte_ = t;
    atualizarModo(t);
    // The monitor is timed at the line speed both ways: a command is whole only once its last
    // byte would have crossed the line, so programming takes as long as on a real bench.
    const bool monitor = modo_ == Modo::Monitor && !reiniciando_;
    // In the monitor with pacing on, bytes queue behind one another: two bytes read at the same t
    // arrive at t + tempoByte and t + 2·tempoByte.
    chegada_ = monitor && op_.ritmo ? std::max(t, chegada_) + Transmissor::tempoByte : t;
    pendente_.append(char(byte));
    // The needed length is worked out again on every byte, because a 'W' knows its data length
    // only once 5 bytes are in.
    if (pendente_.size() < tamanhoComando(pendente_))
        return;
    const QByteArray cmd = std::exchange(pendente_, QByteArray());
    // While restarting the controller hears only a "!!!" asking it to stay in its monitor.
    if (reiniciando_) {
        // During a restart every byte is a command of its own. Only '!' advances the count, and
        // other bytes do not reset it.
        if (byte == '!' && ++exclamacoes_ >= 3)
            ficarNoMonitor_ = true;
    }
    const Resposta r = reiniciando_ ? Resposta{"?", {}}
                       : monitor    ? executarMonitor(cmd, chegada_)
                                    : executarNormal(cmd, t);
    transcrever(r.nome, cmd, t);
    ++comandos_;
    // Monitor replies are timed from the line arrival, and others from the read time; the
    // command's own delay is added to either.
    if (r.responde)
        responder(r.bytes, (monitor ? chegada_ : t) + r.atraso);
}

// Bytes the command starting in `cmd` needs in all.
int Emulador::tamanhoComando(const QByteArray &cmd) const
{
    if (reiniciando_)
        return 1;
    if (modo_ == Modo::Monitor)
        return monitor_.tamanhoComando(cmd);
    // 'r' is the letter plus a 2-byte start and a 2-byte length. A 'W' with header 00 10 00 04
    // needs 5 + 4 = 9 bytes.
    switch (uint8_t(cmd[0])) {
    case 'r':
        return 5;
    case 'W':
        return cmd.size() < 5 ? 5 : 5 + palavra(cmd, 3);
    default:
        return 1;
    }
}

Emulador::Resposta Emulador::executarNormal(const QByteArray &cmd, Relogio::time_point t)
{
    // A locked controller hears nothing, and the byte only appears in the transcript as "?".
    if (travado_)
        return {"?", {}};
    // The application answers "!!!" by restarting into the monitor.
    if (cmd[0] != '!')
        exclamacoes_ = 0;
    switch (uint8_t(cmd[0])) {
    case '!':
        // The third '!' in a row schedules the restart 50 ms later. The flag is set after
        // reiniciar because reiniciar clears it.
        if (++exclamacoes_ >= 3) {
            reiniciar(t + TempoReinicio);
            ficarNoMonitor_ = true;
        }
        return {"!", {}};
    case 'P':
        return {"P", op_.codigo + ' ' + op_.serie, true};
    case 'N':
        // 20 spaces followed by the description cut or padded to 50, for 70 bytes in all.
        return {"N", QByteArray(20, ' ') + Descricao.leftJustified(50, ' ', true), true};
    case 'F':
        return {"F", monitor_.revisaoFirmware(), true};
    case 'H':
        return {"H", monitor_.revHardware(), true};
    case 'l':
        return {"l", tabelaConstantes(), true};
    // A carriage return asks for the real-time block.
    case 13:
        return {"LER", blocoTempoReal(t), true};
    case 'r': {
        // Both fields are 0..65535, so inicio is never negative. Bytes past Ajuste::Tamanho stay
        // zero, and the reply always carries exactly `tamanho` bytes.
        const int inicio = palavra(cmd, 1), tamanho = palavra(cmd, 3);
        QByteArray dados(tamanho, '\0');
        for (int i = 0; i < tamanho && inicio + i < Ajuste::Tamanho; ++i)
            dados[i] = ajustes_[inicio + i];
        return {"r", dados, true};
    }
    case 'W': {
        if (perdeEscrita_ > 0) {
            // Lost on the line: never applied, never echoed.
            --perdeEscrita_;
            return {"W-perdido", {}};
        }
        const int inicio = palavra(cmd, 1);
        const QByteArray dados = cmd.mid(5);
        if (ignoraEscrita_ > 0) {
            // Acknowledged, yet the controller did not act on it.
            --ignoraEscrita_;
            return {"W-ignorado", dados, true};
        }
        modelo_.avancar(segundos(t), ajustes_); // old settings hold until now
        // Bytes beyond the end of the block are dropped, but the echo still returns all the data
        // received.
        for (int i = 0; i < dados.size() && inicio + i < Ajuste::Tamanho; ++i)
            ajustes_[inicio + i] = dados[i];
        // The model is told which range changed only after the new values are in ajustes_.
        modelo_.escrita(inicio, inicio + int(dados.size()), ajustes_);
        return {"W", dados, true};
    }
    // Logged only: no reply and no change of state.
    case 0xB4:
        return {"RESET", {}};
    case 'j': // stops a burst; we never stream
        return {"j", {}};
    default:
        return {"?", {}};
    }
}

Emulador::Resposta Emulador::executarMonitor(const QByteArray &cmd, Relogio::time_point t)
{
    // Leaving the monitor starts the restart from the command's line arrival time.
    const MonitorResidente::Resultado r = monitor_.executar(cmd);
    if (r.sair)
        reiniciar(t + TempoReinicio);
    return {r.nome, r.resposta, r.responde, r.atraso};
}

// Faults apply in a fixed order: mute, drop every Nth, garble every Nth, shorten, trailing byte.
// respostas_ counts every reply that is not muted.
void Emulador::responder(QByteArray bytes, Relogio::time_point t)
{
    if (mudo_)
        return;
    ++respostas_;
    // With descartar 3, the 3rd, 6th, 9th… replies are never sent.
    if (op_.descartar > 0 && respostas_ % op_.descartar == 0)
        return;
    // A garbled reply keeps its length; only its content becomes random.
    if (op_.lixoCada > 0 && respostas_ % op_.lixoCada == 0) {
        std::uniform_int_distribution<int> valor(0, 255);
        for (char &b : bytes)
            b = char(valor(geradorLixo_));
    }
    if (curto_ > 0) {
        --curto_;
        bytes.chop(1);
    }
    const bool sobra = sobra_ > 0;
    if (sobra)
        --sobra_;
    // An empty reply is still sent when a trailing byte is pending, as that byte alone.
    if (bytes.isEmpty() && !sobra)
        return;

    Envio envio;
    envio.inicio = t + std::chrono::milliseconds(op_.atrasoMs);
    envio.intervalo = std::chrono::milliseconds(intervaloPecasMs_);
    const int tamanho = int(bytes.size());
    // The piece count is clamped to 1..length. For example, 7 bytes in 3 pieces become 3, 2 and 2,
    // since the first length % pieces pieces get one extra byte.
    const int pecas = std::clamp(op_.dividir, 1, std::max(tamanho, 1));
    for (int i = 0, pos = 0; i < pecas; ++i) {
        const int n = tamanho / pecas + (i < tamanho % pecas ? 1 : 0);
        envio.pecas.push_back(bytes.mid(pos, n).toStdString());
        pos += n;
    }
    if (sobra) {
        // The trailing byte rides on the last piece.
        envio.pecas.back().push_back(ByteSobra);
        envio.colado = true;
    }
    transmissor_.enfileirar(std::move(envio));
}

void Emulador::transcrever(const char *nome, const QByteArray &cmd, Relogio::time_point t)
{
    if (transcricao_ < 0)
        return;
    // One line per command, for example "1.234 r 72 00 00 00 0A". The result of the write is
    // ignored.
    const QByteArray linha = QByteArray::number(segundos(t), 'f', 3) + ' ' + nome + ' '
                             + cmd.toHex(' ').toUpper() + '\n';
    [[maybe_unused]] const ssize_t n = ::write(transcricao_, linha.constData(), size_t(linha.size()));
}

QByteArray Emulador::blocoTempoReal(Relogio::time_point t)
{
    // The model is advanced to now under the current settings before measuring.
    modelo_.avancar(segundos(t), ajustes_);
    const Medidas m = modelo_.medir();
    QByteArray b(51, '\0');
    // The seconds counter wraps at 65536.
    gravaPalavra(b, 0, int(segundos(t)) & 0xFFFF); // seconds counter
    gravaPalavra(b, 2, m.swirl);
    b[6] = 1;                                       // cam lobes (speed display)
    // Bit 0 is set while the fan is on, and bit 1 while the disc moves.
    b[7] = char((m.ventiladorLigado ? 1 : 0) | (m.discoMovendo ? 2 : 0));
    gravaPalavra(b, 8, 10000);                      // moment of inertia, 10.000
    gravaPalavra(b, 10, m.potencia);
    gravaPalavra(b, 12, m.contagemFluxo);
    gravaPalavra(b, 14, m.contagemTeste);
    gravaPalavra(b, 16, m.contagemAux);
    gravaPalavra(b, 18, m.pressaoAtm);
    gravaPalavra(b, 20, m.temperatura);
    gravaPalavra(b, 22, m.analogicas[0]);
    gravaPalavra(b, 24, m.analogicas[1]);
    b[26] = 0;                                      // no alarms
    gravaPalavra(b, 27, m.analogicas[2]);
    gravaPalavra(b, 29, 1000);                      // roller circumference, 1.000
    gravaPalavra(b, 31, m.passosPendentes);
    // A sum of 300 over bytes 0..33 gives 300 % 128 = 44 at byte 34.
    int soma = 0;
    for (int i = 0; i < 34; ++i)
        soma += uint8_t(b[i]);
    b[34] = char(soma % 128);                       // checksum of bytes 0..33
    b[35] = char(NivelFirmware);
    // Bytes 36..50 take the serial; controlar keeps it at 15 characters.
    b.replace(36, 15, op_.serie);
    return b;
}

// 18 six-character numbers: intake and exhaust flow constants, then base positions.
QByteArray Emulador::tabelaConstantes() const
{
    QByteArrayList campos;
    for (int i = 1; i <= Modelo::NumOrificios; ++i)
        campos << QByteArray::number(Modelo::constanteAdmissao(i), 'f', 1).rightJustified(6, '0');
    for (int i = 1; i <= Modelo::NumOrificios; ++i)
        campos << QByteArray::number(Modelo::constanteExaustao(i), 'f', 1).rightJustified(6, '0');
    for (int i = 1; i <= Modelo::NumOrificios; ++i)
        campos << QByteArray::number(Modelo::posicaoBase(i)).rightJustified(6, '0');
    return campos.join(';');
}

QStringList Emulador::controlar(const QString &linha)
{
    // The first word is the command. The reply is one or more lines: "ok" on success, otherwise a
    // line that starts with "erro".
    const QStringList p = linha.split(' ', Qt::SkipEmptyParts);
    if (p.isEmpty())
        return {QStringLiteral("erro linha vazia")};
    const QString &c = p[0];
    // Everything after the command word and one space, kept whole for values that may contain
    // spaces, such as the file name for "despejo".
    const QString resto = linha.mid(linha.indexOf(c) + c.size() + 1);
    const QString ok = QStringLiteral("ok");
    const auto errado = [&] { return QStringList{QStringLiteral("erro argumento invalido: ") + linha}; };
    long n = 0, m = 0;
    // Succeeds only with exactly one argument within the range, which it stores in n.
    const auto umInteiro = [&](long minimo, long maximo) {
        return p.size() == 2 && lerInteiro(p[1], minimo, maximo, &n);
    };

    if (c == QLatin1String("descartar")) {
        if (!umInteiro(0, INT_MAX))
            return errado();
        op_.descartar = int(n);
        // The count starts again, so the next Nth reply is counted from now.
        respostas_ = 0;
    } else if (c == QLatin1String("atraso")) {
        if (!umInteiro(0, 600000))
            return errado();
        op_.atrasoMs = int(n);
    } else if (c == QLatin1String("dividir")) {
        // Default gap of 10 ms between pieces when no third argument is given.
        m = 10;
        if ((p.size() != 2 && p.size() != 3) || !lerInteiro(p[1], 1, 100000, &n)
            || (p.size() == 3 && !lerInteiro(p[2], 0, 600000, &m)))
            return errado();
        op_.dividir = int(n);
        intervaloPecasMs_ = int(m);
    } else if (c == QLatin1String("sobra")) {
        if (!umInteiro(0, INT_MAX))
            return errado();
        sobra_ = int(n);
    } else if (c == QLatin1String("curto")) {
        if (!umInteiro(0, INT_MAX))
            return errado();
        curto_ = int(n);
    } else if (c == QLatin1String("lixo")) {
        // Sends 1..1048576 random bytes in 0x80..0xFF at once, outside any reply.
        if (!umInteiro(1, 1 << 20))
            return errado();
        if (master_ < 0)
            return {QStringLiteral("erro desplugado")};
        std::string lixo(size_t(n), '\0');
        std::uniform_int_distribution<int> valor(0x80, 0xFF);
        for (char &b : lixo)
            b = char(valor(geradorLixo_));
        transmissor_.enfileirar(Envio{Relogio::now(), {std::move(lixo)}});
    } else if (c == QLatin1String("mudo") || c == QLatin1String("ritmo")) {
        if (!umInteiro(0, 1))
            return errado();
        if (c == QLatin1String("mudo"))
            mudo_ = n;
        else
            transmissor_.definirRitmo(n);
    } else if (c == QLatin1String("desplugar")) {
        if (master_ < 0)
            return {QStringLiteral("erro ja desplugado")};
        desplugar();
    } else if (c == QLatin1String("replugar")) {
        if (master_ >= 0)
            return {QStringLiteral("erro nao esta desplugado")};
        QString erro;
        if (!plugar(&erro))
            return {QStringLiteral("erro ") + erro};
    } else if (c == QLatin1String("monitor")) {
        // Forces the monitor at once and cancels a restart that is still running.
        modo_ = Modo::Monitor;
        reiniciando_ = false;
        pendente_.clear();
    } else if (c == QLatin1String("chave")) {
        // The operator turns the key off and on (for n ms, or the whole power-on window): the
        // controller starts again with its settings as at power-on, so the fan stops.
        n = std::chrono::duration_cast<std::chrono::milliseconds>(JanelaPartida).count();
        if (p.size() > 2 || (p.size() == 2 && !lerInteiro(p[1], 1, 600000, &n)))
            return errado();
        const auto agora = Relogio::now();
        // Time up to now is simulated under the old settings before they reset.
        modelo_.avancar(segundos(agora), ajustes_);
        ajustes_ = ajustesIniciais();
        // The restart lasts n ms; "!!!" sent during it keeps the controller in the monitor.
        reiniciar(agora + std::chrono::milliseconds(n));
    } else if (c == QLatin1String("lixocada")) {
        if (!umInteiro(0, INT_MAX))
            return errado();
        op_.lixoCada = int(n);
        respostas_ = 0;
    } else if (c == QLatin1String("perdeescrita") || c == QLatin1String("ignoraescrita")) {
        if (!umInteiro(0, INT_MAX))
            return errado();
        (c == QLatin1String("perdeescrita") ? perdeEscrita_ : ignoraEscrita_) = int(n);
    } else if (c == QLatin1String("travado")) {
        if (!umInteiro(0, 1))
            return errado();
        travado_ = n;
    } else if (c == QLatin1String("defeito")) {
        bool ok = false;
        // Base 0 accepts hex with a 0x prefix. The range allows -1 through 0xFFFF.
        const int endereco = p.size() == 2 ? p[1].toInt(&ok, 0) : 0;
        if (!ok || endereco < -1 || endereco > 0xFFFF)
            return errado();
        monitor_.definirDefeito(endereco);
    } else if (c == QLatin1String("falhagravacao")) {
        if (!umInteiro(0, INT_MAX))
            return errado();
        monitor_.falharGravacao(int(n));
    } else if (c == QLatin1String("revhard")) {
        const QString erro = erroIdentidade(resto, 2, "revhard");
        if (!erro.isEmpty())
            return {QStringLiteral("erro ") + erro};
        monitor_.definirRevHardware(resto.toLatin1());
    } else if (c == QLatin1String("despejo")) {
        // The flash program area, raw, into a file the controlling test names.
        QFile f(resto);
        // Fails on an empty name, an open error or a short write.
        if (resto.isEmpty() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || f.write(monitor_.flash()) != monitor_.flash().size())
            return {QStringLiteral("erro despejo: ") + f.errorString()};
    } else if (c == QLatin1String("codigo") || c == QLatin1String("serie")) {
        const bool codigo = c == QLatin1String("codigo");
        // The code must be 11 characters and the serial 15; the monitor gets the new identity as
        // well.
        const QString erro = erroIdentidade(resto, codigo ? 11 : 15, codigo ? "codigo" : "serie");
        if (!erro.isEmpty())
            return {QStringLiteral("erro ") + erro};
        (codigo ? op_.codigo : op_.serie) = resto.toLatin1();
        monitor_.definirIdentidade(op_.codigo, op_.serie);
    } else if (c == QLatin1String("levante") || c == QLatin1String("placa")) {
        double v = 0;
        // placa accepts 0..1000 and levante 0..50. The model is advanced first, so time already
        // passed keeps the old value.
        if (p.size() != 2 || !lerReal(p[1], 0, c == QLatin1String("placa") ? 1000 : 50, &v))
            return errado();
        modelo_.avancar(segundos(Relogio::now()), ajustes_);
        if (c == QLatin1String("placa"))
            modelo_.definirPlaca(v);
        else
            modelo_.definirLevante(v);
    } else if (c == QLatin1String("relogio")) {
        // The serial gauge: "normal", "mudo" (falls silent) or "lixo" (talks garbage).
        if (!relogio_)
            return {QStringLiteral("erro sem relogio (--relogio N)")};
        if (p.size() != 2)
            return errado();
        if (p[1] == QLatin1String("normal"))
            relogio_->definirFalha(RelogioSerial::Falha::Nenhuma);
        else if (p[1] == QLatin1String("mudo"))
            relogio_->definirFalha(RelogioSerial::Falha::Mudo);
        else if (p[1] == QLatin1String("lixo"))
            relogio_->definirFalha(RelogioSerial::Falha::Lixo);
        else
            return errado();
    } else if (c == QLatin1String("estado")) {
        // Settles a restart whose time has already passed, so the reported mode is current. The
        // reply is the state line followed by "ok".
        atualizarModo(Relogio::now());
        return {QStringLiteral("estado modo=%1 mudo=%2 bloco=%3 comandos=%4 aplicacao=%5 revisao=%6")
                    .arg(QLatin1String(reiniciando_ ? "reiniciando" : modo_ == Modo::Monitor ? "monitor" : "normal"))
                    .arg(mudo_ ? 1 : 0)
                    .arg(QString::fromLatin1(ajustes_.toHex().toUpper()))
                    .arg(comandos_)
                    .arg(QLatin1String(monitor_.aplicacaoValida() ? "valida" : "ausente"))
                    .arg(QString::fromLatin1(monitor_.revisaoFirmware().toHex().toUpper())),
                ok};
    } else if (c == QLatin1String("sair")) {
        sair_ = true;
    } else {
        return {QStringLiteral("erro comando desconhecido: ") + c};
    }
    return {ok};
}
