// Shared state of the running program: flags, the serial port, the four timers, the command
// transactions with the bench and the bench's settings copy. Owned by the main window; has no
// widgets, so all of it runs under a plain QCoreApplication in tests.
#pragma once

#include "avisos.h"
#include "../link/portaserial.h"
#include "../flow/fluxo.h"
#include "../records/registros.h"
#include "../settings/config.h"
#include "../vars/descritores.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

// Colours (0x00BBGGRR).
inline constexpr quint32 CorVerde = 0x8000;
inline constexpr quint32 CorVermelha = 0xFF;
inline constexpr quint32 CorFundoAguardandoBanco = 0xFFFF80;
inline constexpr quint32 CorFundoAguardandoTeste = 0x00C0FFFF;

class cSistema : public QObject
{
    Q_OBJECT
public:
    explicit cSistema(cAvisos* avisos, QObject* pai = nullptr);
    ~cSistema() override;

    cAvisos& Avisos() { return *m_avisos; }
    void DefineAvisos(cAvisos* avisos) { m_avisos = avisos; }

    // ---- Shared flags --------------------------------------------------------------------
    bool BancoDesconectado = true;
    QString TextoStatusConexao = QStringLiteral("Desconectado");
    quint32 CorStatusConexao = CorVermelha;
    // Text the main window's link label shows now (the connection check compares with it).
    QString StatusExibido;
    bool LeituraHabilitada = false;
    bool LeituraEmAndamento = false;
    bool TimersPausados = false;
    bool LeituraHabilitadaSalva = false;
    int ModoFirmware = 0;
    bool ProcurandoBanco = false;
    int PortaNumero = 1;
    QString PortaNome = QStringLiteral("COM1");
    bool ModoDepuracao = false;
    bool FirmwareDesatualizado = false;
    bool FluxoLigado = false;
    bool TesteEmAndamento = false;

    // State text of the main window (lblFlagTeste) and its background.
    QString TextoFlagTeste = QStringLiteral("Aguardando Banco");
    quint32 FundoFlagTeste = CorFundoAguardandoBanco;
    void DefineFlagTeste(const QString& texto, quint32 fundo);

    // Settings kept for the whole run (Config.ini, Gardo.ini).
    cConfig Config;
    // Test records: header and point tables of every slot.
    cRegistrosTeste Registros;

    // ---- Serial port and timers ----------------------------------------------------------
    cPortaSerial Serial;
    QTimer TimerCOMM;
    QTimer Connect_Check;
    QTimer TimerUpdate;
    QTimer Timer_StatusCondicoes;

    // Pauses (false) or resumes (true) the real-time polling; one level only.
    void PausaTimers(bool ligar);
    // Sets the port number and its name "COM" + n.
    void DefinePorta(int numero);

    // ---- Command transactions ------------------------------------------------------------
    QString ComandoPendente;
    int TamanhoResposta = 0;
    int BytesFaltando = 0;
    QByteArray BufferRecepcao;
    QString UltimoComandoCompleto;
    int TimeoutsSeguidos = 0;
    int FalhasSeguidas = 0;

    std::array<int, 51> BlocoTempoReal{};
    std::vector<int> BufferLeitura = std::vector<int>(4001, -100);
    std::vector<int> BufferEcoEscrita = std::vector<int>(4001, -1);
    QString RespostaIdentificacao, CodigoProduto, NumeroSerie, NomeProduto, RevisaoFirmware, RevisaoHardware;
    QString TextoAtrito;
    // Items 1..18: intake flow constants of orifices 1-6, exhaust constants, base stepper positions.
    std::array<double, 19> TabelaConstantes{};
    // Number of real-time blocks decoded since start.
    quint64 BlocosRecebidos = 0;

    // Starts a transaction: pending name, reply length and link-timer interval. limpar = false
    // skips the flush (the connection check's "P"). False when nothing was sent.
    bool IniciaTransacao(const QString& nome, int tamanho, int intervaloMs, const QByteArray& bytes,
                         bool limpar = true);
    // Waits, processing events, until the named command completes or the limit passes.
    bool AguardaResposta(const QString& comando, double limiteSegundos);
    // Discards the receive and send buffers; on failure starts the USB recovery and returns false.
    bool LimpaSerial();
    // Sends bytes that expect no reply.
    void EnviaSemResposta(const QByteArray& bytes);
    // Reads the 18 friction/flow coefficients; 1 when read.
    int LeAtrito();
    // Requests the next real-time block.
    void ECU_Ler_outpc();
    // True while the adapter is being waited for.
    bool RecuperandoUSB() const { return m_recuperandoUSB; }

    // ---- Discovery and connection --------------------------------------------------------
    int PassoConexao = 0;
    bool LocalizacaoAtiva = false;
    bool AbrePorta(bool mostrarMensagens, bool semVerificacao);
    bool LocalizaBanco(bool mostrarMensagens);
    void ConfiguraDiscoOrificios();
    // The post-connection sequence run when the status turns "Conectado".
    void SequenciaPosConexao();
    // Type of the next test ("Admissão" or "Exaustão"); the test records own it later.
    QString TipoProximoTeste = QStringLiteral("Admissão");
    bool BancoComExaustaoSeparada() const;
    double ConstanteFluxo = 0;
    int NumOrificios = 6;
    std::array<int, 7> FluxoNominalOrificio{0, 25, 50, 100, 200, 300, 400};
    int OrificioAtual = 1;
    int PosicaoStepper = 0;
    bool MenuPidHabilitado = false;

    // ---- Bench identity ------------------------------------------------------------------
    int ECU_Ler_CodigoESerial();
    int ECU_Ler_Nome();
    int ECU_Ler_RevSoft();
    int ECU_Ler_RevHard();

    // ---- Bench variables -----------------------------------------------------------------
    cListasDescritores Descritores;
    std::vector<int> ImagemInpRam = std::vector<int>(4001, 0);
    bool CarregaDescritores();
    int IndiceVariavel(const QString& nome);
    double LeVariavel(const QString& nome, int elemento);
    QString EscreveVariavel(const QString& nome, double valor, int elemento, int enviar);
    int LeBlocoBanco(int endereco, int tamanho);
    int GravaBlocoBanco(int endereco, int tamanho);
    int LeTabelaBanco();
    // Counter of "SetPointTorque" writes shown by the engineering window.
    int ContadorEscritasTorque = 0;

    // ---- Update tick ---------------------------------------------------------------------
    int TicksDesdeRelatorio = 0;

    // ---- Live measurements ---------------------------------------------------------------
    struct cMedicoes {
        int Contador = 0;               // bytes 0-1
        cFiltro FiltroSwirl, FiltroFluxo, FiltroTeste, FiltroAux;
        double ContagemSwirl = 0;
        int Ressaltos = 1;              // byte 6
        int Status = 0;                 // byte 7
        double Momento = 10;            // bytes 8-9
        double PotenciaMotor = 0;       // percent
        double PressaoFluxoBruta = 0, PressaoTesteBruta = 0, PressaoAuxBruta = 0;
        double PressaoAtm = 0, TemperaturaAmbiente = 0;
        std::array<double, 3> AnalogicaBruta{};
        int Alarmes = 0xFF;             // byte 26: all set until the first block
        double Circunferencia = 1;      // bytes 29-30
        int PassosPendentes = 0;
        int Crc33 = 0, Crc34 = 0;
        int NivelFirmware = 0;
        QString SerieBanco = QStringLiteral("000000000000001");
        std::array<double, 6> Calibrado{}; // test, flow, auxiliary pressure (PolH2O), analog 0..2
        double FluxoMedido = 0;         // flow through the orifice, factor applied, Cfm
        double FluxoCorrigidoAtual = 0;
        double VelocidadePorta = 0;
        int Estabilizacao = 0;
        cEstabilidade Estabilidade;
    } Medicoes;
    // Set-point box text and what it drives: 0 fan power, 3 test pressure (1, 2 other modes).
    QString TextoSetPoint = QStringLiteral("10");
    int ModoControle = 0;
    // Target of the pressure bar, in the user's pressure unit.
    double AlvoPressao = 0;
    // Full scale and divisions of the flow dial for the selected orifice.
    int MaximoGaugeFluxo = 25;
    int DivisoesGaugeFluxo = 5;
    bool DesligadoPorOverflow = false;
    // Overflow margin of the engineering window.
    double MargemOverflow = 0.03;
    // A calibration in progress takes the tick's last step instead of the overflow check.
    int ContadorCalibracao = 0;
    // Number of samples of a capture in progress (0 when none).
    int AmostrasCaptura = 0;
    // Result of the last write sent by EscreveVariavel: 1 acknowledged, 0 not, -3 busy.
    int ResultadoEscrita = 0;

    // Decodes BlocoTempoReal into the raw values and computes the derived ones.
    void DecodificaBloco();
    // Send flag for writes: only the PC-side copy while the bench is not connected.
    int Envio() const { return BancoDesconectado ? 0 : 1; }
    // Selects an orifice: moves the disc, picks the flow constant, rescales the flow dial.
    void SteperOrificio(int n);
    void VerificaOverflow();
    // Fan on (desligar false) or off; false when the controller did not take the command.
    bool LigaDesligaFluxo(bool desligar);
    void AplicaSetPoint();
    void PassoSetPoint(bool menos);
    void AtualizaTxtSetPoint();
    // Raises (i 0..2) or lowers (3..5) a PID gain by its step.
    void PassoPID(int i);
    void AplicaPID(int i, const QString& texto);
    QString TextoPID(int i);
    // Flow constant for the selected orifice and the next test's port type.
    void EscolheConstanteFluxo();

    // Hooks the main window fills: write the main settings file (after a port is found),
    // ask the saved-calibration question (when the bench has just been connected).
    std::function<void()> AoGravarConfiguracao;
    std::function<void()> AoIniciarBanco;

signals:
    // The link label's text or colour changed (read TextoStatusConexao/CorStatusConexao).
    void statusConexaoMudou();
    // Both link labels take this colour (USB recovery).
    void corLinkMudou(quint32 cor);
    void leiturasPorSegundo(int leituras);
    void flagTesteMudou();
    // A real-time block was decoded into BlocoTempoReal.
    void blocoRecebido();
    // The post-connection sequence finished (identity, constants, orifice set are fresh).
    void conectado();
    // The connection was lost (the set-point selector returns to its first entry).
    void desconectado();
    void discoOrificiosMudou();
    void orificioSelecionado(int n);
    // The serial port failed for good: the program must end through its shutdown path.
    void falhaGraveSerial();
    // A real-time tick ran (engineering labels).
    void tickAtualizacao();
    // New live values are ready for the displays.
    void medicoesAtualizadas();
    // The flow dial's scale changed (orifice or unit).
    void escalaFluxoMudou();
    // The set-point box, the power cursor or the pressure target must be shown again.
    void setPointMudou();
    void alvoPressaoMudou();
    void fluxoLigadoMudou();
    void estabilizacaoMudou(int valor);

private:
    void RecepcaoSerial();
    void TickTimerCOMM();
    void TickConnectCheck();
    void TickAtualizacao();
    void IniciaRecuperacaoUSB();
    void PollRecuperacaoUSB();
    void Decodifica(QString nome);
    void AtualizaStatusConexao();
    int LeIdentidade(char comando, int tamanho, int tentativas, int pausaMs);

    cAvisos* m_avisos;
    QElapsedTimer m_relogio;
    qint64 m_ultimoRelatorio = 0;
    qint64 m_fimIniciando = 0;
    bool m_recuperandoUSB = false;
    QTimer m_timerUSB;
    bool m_lendoTabela = false;
    bool m_gravandoBloco = false;
};
