#include "sistema.h"

#include "aguarda.h"
#include "registro.h"

cSistema::cSistema(cAvisos* avisos, QObject* pai) : QObject(pai), m_avisos(avisos)
{
    m_relogio.start();
    TimerCOMM.setInterval(10);
    Connect_Check.setInterval(100);
    TimerUpdate.setInterval(60);
    TimerUpdate.setTimerType(Qt::PreciseTimer);
    Timer_StatusCondicoes.setInterval(4096);
    m_timerUSB.setInterval(10);

    connect(&TimerCOMM, &QTimer::timeout, this, &cSistema::TickTimerCOMM);
    connect(&Connect_Check, &QTimer::timeout, this, &cSistema::TickConnectCheck);
    connect(&TimerUpdate, &QTimer::timeout, this, &cSistema::TickAtualizacao);
    connect(&m_timerUSB, &QTimer::timeout, this, &cSistema::PollRecuperacaoUSB);
    connect(&Serial, &cPortaSerial::OnComm, this, &cSistema::RecepcaoSerial);
    // Recovery must not run inside the port's own signal.
    connect(&Serial, &cPortaSerial::AdaptadorRemovido, this, &cSistema::IniciaRecuperacaoUSB, Qt::QueuedConnection);
    connect(&Serial, &cPortaSerial::FalhaGrave, this, [this](int) {
        m_avisos->Mensagem(QStringLiteral("Ocorrreu um erro grave ao acessar a porta serial\nO aplicativo será finalizado."));
        emit falhaGraveSerial();
    }, Qt::QueuedConnection);
}

cSistema::~cSistema()
{
    TimerCOMM.stop();
    Connect_Check.stop();
    TimerUpdate.stop();
    Timer_StatusCondicoes.stop();
    m_timerUSB.stop();
}

void cSistema::DefineFlagTeste(const QString& texto, quint32 fundo)
{
    if (TextoFlagTeste == texto && FundoFlagTeste == fundo) return;
    TextoFlagTeste = texto;
    FundoFlagTeste = fundo;
    emit flagTesteMudou();
}

void cSistema::DefinePorta(int numero)
{
    PortaNumero = numero;
    PortaNome = QStringLiteral("COM%1").arg(numero);
}

void cSistema::PausaTimers(bool ligar)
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

void cSistema::TickAtualizacao()
{
    if (ModoFirmware == 1) return;

    ++TicksDesdeRelatorio;
    const qint64 agora = m_relogio.elapsed();
    if (agora - m_ultimoRelatorio > 1000) {
        emit leiturasPorSegundo(TicksDesdeRelatorio);
        m_ultimoRelatorio = agora;
        TicksDesdeRelatorio = 0;
    }

    if (LeituraHabilitada) {
        LeituraEmAndamento = true;
        if (!BancoDesconectado) {
            ECU_Ler_outpc();
            DecodificaBloco();
            emit medicoesAtualizadas();
        }
        emit tickAtualizacao();
        LeituraEmAndamento = false;
        // A calibration in progress owns this step; otherwise protect the orifice.
        if (ContadorCalibracao == 0) VerificaOverflow();
    }
    if (BancoDesconectado) return;
    if (TextoFlagTeste == QLatin1String("Iniciando") && agora >= m_fimIniciando)
        DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
    if (TextoFlagTeste == QLatin1String("Aguardando Banco")) {
        DefineFlagTeste(QStringLiteral("Iniciando"), CorVermelha);
        if (AoIniciarBanco) AoIniciarBanco();
        m_fimIniciando = m_relogio.elapsed() + 10000;
    }
}
