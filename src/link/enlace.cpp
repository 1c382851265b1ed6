// Command transactions with the bench: start, wait, receive, decode, time-out and USB recovery.
#include "link/enlace.h"

#include "base/aguarda.h"
#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/registro.h"

#include <QThread>
#include <exception>

namespace {
QString NumeroComEspaco(qint64 n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }
const QString SerieUnicaExaustao = QStringLiteral("398105527002004");
} // namespace

cEnlace::cEnlace(cAvisos& avisos, QObject* pai) : QObject(pai), m_avisos(avisos)
{
    m_relogio.start();
    TimerCOMM.setInterval(10);
    m_timerUSB.setInterval(10);
    connect(&TimerCOMM, &QTimer::timeout, this, &cEnlace::TickTimerCOMM);
    connect(&m_timerUSB, &QTimer::timeout, this, &cEnlace::PollRecuperacaoUSB);
    connect(&Serial, &cPortaSerial::OnComm, this, &cEnlace::RecepcaoSerial);
    // Recovery must not run inside the port's own signal.
    connect(&Serial, &cPortaSerial::AdaptadorRemovido, this, &cEnlace::IniciaRecuperacaoUSB, Qt::QueuedConnection);
    connect(&Serial, &cPortaSerial::FalhaGrave, this, [this](int) {
        m_avisos.Mensagem(QStringLiteral("Ocorrreu um erro grave ao acessar a porta serial\nO aplicativo será finalizado."));
        emit falhaGraveSerial();
    }, Qt::QueuedConnection);
}

cEnlace::~cEnlace()
{
    TimerCOMM.stop();
    m_timerUSB.stop();
}

void cEnlace::DefinePorta(int numero)
{
    PortaNumero = numero;
    PortaNome = QStringLiteral("COM%1").arg(numero);
}

void cEnlace::PausaTimers(bool ligar)
{
    if (ligar) {
        if (!TimersPausados) {
            RegistraEvento(QStringLiteral("AVISO: Tentativa de ligar timers enquanto ja estavam rodando"));
            return;
        }
        TimersPausados = false;
        LeituraHabilitada = LeituraHabilitadaSalva;
        RegistraEvento(QStringLiteral("Timers restaurados de pausa"));
        return;
    }
    if (TimersPausados) {
        RegistraEvento(QStringLiteral("AVISO: Tentativa de parar timers enquanto ja estavam parados"));
        return;
    }
    RegistraEvento(QStringLiteral("Timers pausados"));
    TimersPausados = true;
    LeituraHabilitadaSalva = LeituraHabilitada;
    LeituraHabilitada = false;
    // The tick never waits inside its polling step, so this ends at once; the limit only
    // guards against a stuck flag.
    AguardaCondicao([this] { return !LeituraEmAndamento; }, 2000);
}

bool cEnlace::IniciaTransacao(const QString& nome, int tamanho, int intervaloMs, const QByteArray& bytes, bool limpar)
{
    if (!Serial.PortOpen()) return false;
    if (limpar && BancoDesconectado) return false;
    // The controller may be in its monitor: no application command may reach it.
    if (ModoFirmware == 1) return false;
    // One transaction on the line: the reply the previous command is still owed comes in whole
    // (or times out) before anything else is sent, so it never meets the next reply.
    if (limpar) AguardaRespostaDevida();
    if (!Serial.PortOpen()) return false;
    ComandoPendente = nome;
    // Bytes a late reply may still owe (its transaction already failed): drained whole.
    const int devidos = m_resposta.Faltando();
    const bool iniciada = devidos > 0 && devidos < m_resposta.Tamanho();
    m_resposta.Inicia(tamanho);
    if (limpar && !LimpaSerial(devidos, iniciada)) return false;
    Serial.Output(bytes);
    TimerCOMM.setInterval(intervaloMs);
    TimerCOMM.start();
    if (nome == QLatin1String("LER OutPC")) RecebeNoLugar(tamanho);
    return true;
}

void cEnlace::RecebeNoLugar(int tamanho)
{
    // The live block is asked 16 times a second and comes at line speed (10 bits a byte at
    // 115200 baud), plus a moment for the controller to begin: it is awaited here and read
    // whole, instead of waking the event loop for each piece the driver hands over. A reply
    // that is late or slow is then taken as it comes, as any other.
    QThread::usleep((unsigned long)(qint64(tamanho) * 10 * 1000000 / 115200 + 300));
    if (!Serial.PortOpen()) return;
    // What came is read now (the port reports it to the receive handler at once).
    Serial.AguardaBytes(0);
    if (Serial.InBufferCount() > 0) RecepcaoSerial();
}

bool cEnlace::RespostaDevida() const
{
    return TimerCOMM.isActive() && m_resposta.Faltando() > 0 && !ComandoPendente.isEmpty();
}

bool cEnlace::RespostaIniciada() const
{
    return RespostaDevida() && m_resposta.Faltando() < m_resposta.Tamanho();
}

void cEnlace::AguardaRespostaDevida()
{
    if (!RespostaDevida() || ModoFirmware == 1) return;
    // The wait ends as the link timer would: four of its intervals without a byte. The event
    // loop is not run here, so no other sender can start meanwhile.
    const int silencioMaximo = 4 * qMax(10, TimerCOMM.interval());
    const QString ultimoCompleto = UltimoComandoCompleto;
    QElapsedTimer silencio, total;
    silencio.start();
    total.start();
    while (RespostaDevida() && Serial.PortOpen() && total.elapsed() < 2000) {
        if (Serial.InBufferCount() > 0 || Serial.AguardaBytes(5)) {
            RecepcaoSerial();
            silencio.restart();
        } else if (silencio.elapsed() >= silencioMaximo) {
            RegistraEvento(QStringLiteral("Resposta de <") + ComandoPendente + QStringLiteral("> nao chegou; linha liberada"));
            break;
        }
    }
    // The next command's waiter must not take the old reply for its own.
    UltimoComandoCompleto = ultimoCompleto;
}

bool cEnlace::ReservaLinha()
{
    if (m_linhaOcupada) {
        RegistraEvento(QStringLiteral("Linha ocupada por outra transacao; pedido recusado"));
        return false;
    }
    m_linhaOcupada = true;
    return true;
}

void cEnlace::LiberaLinha()
{
    if (!m_linhaOcupada) return;
    m_linhaOcupada = false;
    emit linhaLiberada();
}

bool cEnlace::AguardaResposta(const QString& comando, double limiteSegundos)
{
    QElapsedTimer relogio;
    relogio.start();
    // A closed port (adapter gone) cannot bring the reply: stop waiting at once.
    AguardaCondicao([&] { return UltimoComandoCompleto == comando || !Serial.PortOpen(); }, int(limiteSegundos * 1000));
    const bool ok = UltimoComandoCompleto == comando;
    if (ok)
        RegistraEvento(QStringLiteral("<") + comando + QStringLiteral("> TR: ") +
                       FormataNumero(relogio.nsecsElapsed() / 1e9, 3));
    return ok;
}

bool cEnlace::LimpaSerial(int devidos, bool iniciada)
{
    // Drain until the line is quiet, so the tail of a late reply is never counted into the next
    // one. Once a late reply has started, its remaining bytes are awaited too (a busy machine
    // may pause its sender for longer than the quiet gap). Bounded, so a controller that never
    // stops sending cannot hang the program.
    if (Serial.PortOpen()) {
        m_drenando = true;
        QElapsedTimer relogio;
        relogio.start();
        bool comecou = iniciada;
        for (int voltas = 0; voltas < 200 && Serial.PortOpen(); ++voltas) {
            if (Serial.InBufferCount() > 0 || Serial.AguardaBytes(0)) {
                devidos -= int(Serial.Input().size());
                comecou = true;
                Serial.AguardaBytes(10);
                continue;
            }
            if (!comecou || devidos <= 0 || relogio.elapsed() > 100) break;
            Serial.AguardaBytes(10);
        }
        m_drenando = false;
    }
    if (!Serial.PortOpen() || !Serial.Descarta()) {
        m_resposta.Descarta();
        IniciaRecuperacaoUSB();
        return false;
    }
    m_resposta.Descarta();
    return true;
}

void cEnlace::AbandonaTransacao()
{
    TimerCOMM.stop();
    TimeoutsSeguidos = 0;
    m_resposta.Abandona();
    m_resposta.Descarta();
    ComandoPendente.clear();
}

void cEnlace::EnviaSemResposta(const QByteArray& bytes)
{
    if (Serial.PortOpen() && ModoFirmware != 1) Serial.Output(bytes);
}

bool cEnlace::AssumePortaBruta()
{
    if (m_portaBruta) return true;
    if (m_linhaOcupada) {
        RegistraEvento(QStringLiteral("Linha ocupada por outra transacao; porta nao cedida"));
        return false;
    }
    m_linhaOcupada = true;
    m_portaBruta = true;
    ModoFirmware = 1;
    LeituraHabilitada = false;
    AbandonaTransacao();
    return true;
}

void cEnlace::DevolvePortaBruta()
{
    if (!m_portaBruta) return;
    // What the monitor still sends must not be taken for the reply of the next command.
    if (Serial.PortOpen()) Serial.Descarta();
    m_portaBruta = false;
    ModoFirmware = 0;
    LiberaLinha();
}

bool cEnlace::EnviaBruto(const QByteArray& bytes)
{
    return m_portaBruta && Serial.PortOpen() && Serial.Output(bytes);
}

void cEnlace::ECU_Ler_outpc()
{
    // The previous block not begun yet: the link timer judges it; a second request would
    // only meet its reply on the line.
    if (RespostaDevida() && !RespostaIniciada()) return;
    IniciaTransacao(QStringLiteral("LER OutPC"), 51, 45, QByteArray(1, char(13)));
}

bool cEnlace::LeBlocoAgora()
{
    if (!Serial.PortOpen() || BancoDesconectado) return false;
    if (!ReservaLinha()) return false;
    PausaTimers(false);
    UltimoComandoCompleto.clear();
    IniciaTransacao(QStringLiteral("LER OutPC"), 51, 45, QByteArray(1, char(13)));
    const bool lido = AguardaResposta(QStringLiteral("LER OutPC"), 0.5);
    PausaTimers(true);
    LiberaLinha();
    return lido;
}

int cEnlace::LeAtrito()
{
    if (!ReservaLinha()) return 0;
    PausaTimers(false);
    bool lido = false;
    if (!BancoDesconectado) {
        UltimoComandoCompleto.clear();
        IniciaTransacao(QStringLiteral("l"), 125, 150, QByteArrayLiteral("l"));
        lido = AguardaResposta(QStringLiteral("l"), 1);
    }
    for (int i = 0; i < 18; ++i) {
        double v = 0;
        if (lido) {
            v = LeNumero(TextoAtrito.mid(7 * i, 6));
            // A field that is not a number must not become a huge negative constant.
            if (v == NaoNumero) v = 0;
        }
        TabelaConstantes[i + 1] = v;
    }
    PausaTimers(true);
    LiberaLinha();
    return lido ? 1 : 0;
}

void cEnlace::RecepcaoSerial()
{
    // While draining, the flush discards what arrives; the port scan reads the port itself; the
    // firmware screen gets the raw bytes.
    if (m_drenando || ProcurandoBanco || m_completando) return;
    if (ModoFirmware == 1) {
        if (m_portaBruta) {
            const QByteArray b = Serial.Input();
            if (!b.isEmpty()) emit bytesBrutos(b);
        }
        return;
    }
    bool recebeu = false;
    try {
      for (;;) {
        while (Serial.InBufferCount() > 0) {
            recebeu = true;
            switch (m_resposta.Acrescenta(Serial.Input())) {
            case cMontagemResposta::Estado::Incompleta: continue;
            case cMontagemResposta::Estado::Sobra:
                RegistraEvento(QStringLiteral("Apos o comando<") + ComandoPendente + QStringLiteral("> foram recebidos ") +
                               NumeroComEspaco(m_resposta.Excesso()) + QStringLiteral(" bytes sem destino especifico."));
                ComandoPendente.clear();
                {
                    // Stray bytes are most often the head of a late reply as long as the last
                    // one: its tail is drained too, so it never starts the next reply.
                    const int resto = m_resposta.Tamanho() - m_resposta.Excesso();
                    LimpaSerial(qMax(0, resto), resto > 0);
                }
                EnviaSemResposta(QByteArray(22, 'j'));
                continue;
            case cMontagemResposta::Estado::Completa:
                // Nothing is owed any more: the link timer has nothing to judge.
                TimerCOMM.stop();
                Decodifica(ComandoPendente, m_resposta.Resposta());
                break;
            case cMontagemResposta::Estado::Truncada: break;
            }
            m_resposta.Descarta();
            FalhasSeguidas = 0;
        }
        // The rest of a reply already begun follows at line speed: it is waited for here, a
        // few milliseconds at most, rather than waking the event loop for every piece of it.
        const int faltando = m_resposta.Faltando();
        if (ComandoPendente.isEmpty() || faltando <= 0 || faltando >= m_resposta.Tamanho() || faltando > 128) break;
        // The system is asked to report only once the whole rest is in: one wake, not one per
        // piece. Outside this wait every byte is reported, so a stray one is seen as it comes.
        m_completando = true;
        Serial.DefineLimiarRecepcao(faltando);
        const bool chegou = Serial.AguardaBytes(qMin(20, 3 + faltando * 87 / 1000));
        Serial.DefineLimiarRecepcao(1);
        m_completando = false;
        // Slower than the line: the rest is taken piece by piece, as each comes.
        if (!chegou && Serial.InBufferCount() <= 0) break;
      }
    } catch (const std::exception& e) {
        // A garbled reply must not end a running test: drop it and go on.
        RegistraEvento(QStringLiteral("Falha ao tratar a resposta do comando <") + ComandoPendente +
                       QStringLiteral(">: ") + QString::fromLocal8Bit(e.what()));
        m_resposta.Descarta();
        m_resposta.Abandona();
        ComandoPendente.clear();
        m_completando = false;
    }
    // Any byte received resets the count, even when the surplus branch sent the 22 "j" since.
    if (recebeu) TimeoutsSeguidos = 0;
}

void cEnlace::Decodifica(const QString& nomePendente, const QByteArray& r)
{
    const QString nome = nomePendente;
    UltimoComandoCompleto = nome;
    ComandoPendente.clear();
    const QString texto = QString::fromLatin1(r);
    if (nome == QLatin1String("LER OutPC")) {
        if (TimeoutsSeguidos != 0)
            RegistraEvento(QStringLiteral("Comando: <a> completado com ") + NumeroComEspaco(TimeoutsSeguidos) +
                           QStringLiteral(" timeouts"));
        else
            RegistraEvento(QStringLiteral("Comando: <LER OutPC> completado."));
        for (int i = 0; i < 51; ++i) BlocoTempoReal[size_t(i)] = quint8(r.at(i));
        ++BlocosRecebidos;
        emit blocoRecebido();
    } else if (nome == QLatin1String("P")) {
        RespostaIdentificacao = texto;
        NumeroSerie = texto.right(15);
        CodigoProduto = CodigoCurto(texto.left(11));
    } else if (nome == QLatin1String("N")) {
        NomeProduto = texto.right(50);
    } else if (nome == QLatin1String("F")) {
        RevisaoFirmware = texto;
    } else if (nome == QLatin1String("H")) {
        RevisaoHardware = texto;
    } else if (nome == QLatin1String("l")) {
        TextoAtrito = texto;
    } else if (nome == QLatin1String("r")) {
        RegistraEvento(QStringLiteral("Comando: <r> completado."));
        for (int i = 0; i < r.size() && i < int(BufferLeitura.size()); ++i) BufferLeitura[size_t(i)] = quint8(r.at(i));
    } else if (nome == QLatin1String("W")) {
        RegistraEvento(QStringLiteral("Comando: <W> completado."));
        for (int i = 0; i < r.size() && i < int(BufferEcoEscrita.size()); ++i) BufferEcoEscrita[size_t(i)] = quint8(r.at(i));
    }
}

void cEnlace::TickTimerCOMM()
{
    if (m_resposta.Faltando() == 0) {
        TimerCOMM.stop();
        return;
    }
    if (TimeoutsSeguidos < 3) {
        ++TimeoutsSeguidos;
        TimerCOMM.start();
        return;
    }
    RegistraEvento(QStringLiteral("Comando Falhou. Comando: <") + ComandoPendente + QStringLiteral("> Bytes restantes :") +
                   NumeroComEspaco(m_resposta.Faltando()) + QStringLiteral(" numero:") + NumeroComEspaco(TimeoutsSeguidos) +
                   QStringLiteral("  FALHA:") + NumeroComEspaco(FalhasSeguidas));
    FalhasSeguidas = qMin(FalhasSeguidas + 1, 30000);
    TimeoutsSeguidos = 0;
    TimerCOMM.setInterval(50);
    TimerCOMM.stop();
    m_resposta.Descarta();
    ComandoPendente.clear();
    if (FalhasSeguidas >= 3) {
        RegistraEvento(QStringLiteral("Comunicacao caiu. Ocorreram") + NumeroComEspaco(FalhasSeguidas) +
                       QStringLiteral(" falhas em sequencia"));
        BancoDesconectado = true;
        emit comunicacaoCaiu();
    }
}

void cEnlace::IniciaRecuperacaoUSB()
{
    if (m_recuperandoUSB) return;
    m_recuperandoUSB = true;
    // A bench that cannot be reached is lost, whatever the cause.
    BancoDesconectado = true;
    RegistraEvento(QStringLiteral("Erro USB ou evento USB. Codigo:") + NumeroComEspaco(Serial.CommEvent()));
    emit corLinkMudou(CorVermelha);
    Serial.DefinePortOpen(false);
    // Nothing is pending any more: the reply cannot come through a closed port.
    m_resposta.Abandona();
    m_resposta.Descarta();
    ComandoPendente.clear();
    TimerCOMM.stop();
    // The notice stays while the adapter is gone and never blocks: the recovery and the screen
    // go on behind it.
    m_avisos.MostraAvisoPermanente(QStringLiteral("Erro de USB"));
    RegistraEvento(QStringLiteral("USB desconectado"));
    emit adaptadorRemovido();
    // The adapter is polled without a time limit; the user interface keeps running meanwhile.
    m_timerUSB.start();
}

void cEnlace::PollRecuperacaoUSB()
{
    if (!PortaExiste(PortaNumero)) return;
    m_timerUSB.stop();
    QThread::msleep(45);
    RegistraEvento(QStringLiteral("Aguardando Abrir ") + FormataNumero(m_relogio.elapsed() / 1000.0, 2));
    if (!Serial.PortOpen()) {
        Serial.CommPort = PortaNumero;
        const int erro = Serial.DefinePortOpen(true);
        if (erro != 0) {
            // Present but not yet usable (the device node appears before it can be opened).
            m_timerUSB.start();
            return;
        }
    }
    RegistraEvento(QStringLiteral("Abriu ") + FormataNumero(m_relogio.elapsed() / 1000.0, 2));
    m_recuperandoUSB = false;
    m_avisos.FechaAvisoPermanente();
    emit corLinkMudou(CorVerde);
    emit adaptadorVoltou();
}

int cEnlace::LeIdentidade(char comando, int tamanho, int tentativas, int pausaMs)
{
    if (!Serial.PortOpen() || BancoDesconectado) return 0;
    if (!ReservaLinha()) return 0;
    const QString nome = QString(QLatin1Char(comando));
    PausaTimers(false);
    int resultado = 0;
    for (int i = 0; i < tentativas && !resultado; ++i) {
        UltimoComandoCompleto.clear();
        IniciaTransacao(nome, tamanho, 30, QByteArray(1, comando));
        if (AguardaResposta(nome, 1))
            resultado = 1;
        else if (!Serial.PortOpen())
            break;
        else if (pausaMs > 0 && i + 1 < tentativas)
            AguardaProcessando(pausaMs);
    }
    PausaTimers(true);
    LiberaLinha();
    return resultado;
}

int cEnlace::ECU_Ler_CodigoESerial() { return LeIdentidade('P', 27, 5, 100); }
int cEnlace::ECU_Ler_Nome() { return LeIdentidade('N', 70, 1, 0); }
int cEnlace::ECU_Ler_RevSoft() { return LeIdentidade('F', 3, 3, 0); }
int cEnlace::ECU_Ler_RevHard() { return LeIdentidade('H', 2, 1, 0); }

bool cEnlace::BancoComExaustaoSeparada() const
{
    return CodigoProduto == QLatin1String("17.302.93") && NumeroSerie != SerieUnicaExaustao;
}

bool cEnlace::BancoDeCincoOrificios() const
{
    return CodigoProduto == QLatin1String("17.302.90") ||
           (CodigoProduto == QLatin1String("17.302.93") && NumeroSerie == SerieUnicaExaustao);
}
