// The link to the bench: the serial port, command transactions and their replies, the link
// timer, USB recovery, the port-access flags and the bench's identity.
#pragma once

#include "link/montagemresposta.h"
#include "link/portaserial.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <vector>

class cAvisos;

class cEnlace : public QObject
{
    Q_OBJECT
public:
    explicit cEnlace(cAvisos& avisos, QObject* pai = nullptr);
    ~cEnlace() override;

    // ---- Port-access flags -----------------------------------------------------------------
    bool BancoDesconectado = true;
    bool LeituraHabilitada = false;
    bool LeituraEmAndamento = false;
    bool TimersPausados = false;
    bool LeituraHabilitadaSalva = false;
    int ModoFirmware = 0;
    bool ProcurandoBanco = false;

    // ---- Port ------------------------------------------------------------------------------
    cPortaSerial Serial;
    QTimer TimerCOMM;
    int PortaNumero = 1;
    QString PortaNome = QStringLiteral("COM1");
    // Sets the port number and its name "COM" + n.
    void DefinePorta(int numero);
    // Pauses (false) or resumes (true) the real-time polling; one level only.
    void PausaTimers(bool ligar);
    // Send flag for writes: only the PC-side copy while the bench is not connected.
    int Envio() const { return BancoDesconectado ? 0 : 1; }

    // ---- Transactions ----------------------------------------------------------------------
    QString ComandoPendente;
    QString UltimoComandoCompleto;
    int TimeoutsSeguidos = 0;
    int FalhasSeguidas = 0;
    int TamanhoResposta() const { return m_resposta.Tamanho(); }
    int BytesFaltando() const { return m_resposta.Faltando(); }

    // Starts a transaction: pending name, reply length and link-timer interval. limpar = false
    // skips the flush (the connection check's "P"). False when nothing was sent.
    bool IniciaTransacao(const QString& nome, int tamanho, int intervaloMs, const QByteArray& bytes,
                         bool limpar = true);
    // Waits, processing events, until the named command completes or the limit passes.
    bool AguardaResposta(const QString& comando, double limiteSegundos);
    // Discards the receive and send buffers after draining the line (devidos: bytes the previous
    // reply still owes; iniciada: some of it came already); on failure starts the USB recovery
    // and returns false.
    bool LimpaSerial(int devidos = 0, bool iniciada = false);
    // A reply is still owed: its transaction is pending and its link timer has not failed it.
    bool RespostaDevida() const;
    // ...and some of its bytes came already.
    bool RespostaIniciada() const;
    // Waits, without running the event loop, until the owed reply is complete (it is decoded as
    // usual) or has timed out.
    void AguardaRespostaDevida();
    // Forgets the pending transaction and stops its time-out (the port scan takes over).
    void AbandonaTransacao();
    // Sends bytes that expect no reply.
    void EnviaSemResposta(const QByteArray& bytes);
    // True while the adapter is being waited for.
    bool RecuperandoUSB() const { return m_recuperandoUSB; }
    // One waiting transaction at a time: a sender that waits for its reply reserves the line
    // first; a sender that finds it reserved (a click handled inside another's wait) must not
    // take it over. False when the line is already reserved.
    bool ReservaLinha();
    void LiberaLinha();
    bool LinhaOcupada() const { return m_linhaOcupada; }

    // ---- Raw port (firmware update) --------------------------------------------------------
    // Takes the port for raw bytes: ModoFirmware 1, the line reserved, the pending transaction
    // dropped and polling off; what arrives comes out through bytesBrutos. False when a waiting
    // transaction holds the line.
    bool AssumePortaBruta();
    // Gives the port back to the transactions (ModoFirmware 0), stray input discarded.
    void DevolvePortaBruta();
    bool PortaBrutaAtiva() const { return m_portaBruta; }
    // Sends raw bytes while the port is taken; false otherwise or when the port is closed.
    bool EnviaBruto(const QByteArray& bytes);

    // ---- Reply stores ----------------------------------------------------------------------
    std::array<int, 51> BlocoTempoReal{};
    std::vector<int> BufferLeitura = std::vector<int>(4001, -100);
    std::vector<int> BufferEcoEscrita = std::vector<int>(4001, -1);
    QString RespostaIdentificacao, CodigoProduto, NumeroSerie, NomeProduto, RevisaoFirmware, RevisaoHardware;
    QString TextoAtrito;
    // Items 1..18: intake flow constants of orifices 1-6, exhaust constants, base stepper positions.
    std::array<double, 19> TabelaConstantes{};
    // Number of real-time blocks decoded since start.
    quint64 BlocosRecebidos = 0;

    // Requests the next real-time block.
    void ECU_Ler_outpc();
    // Reads one real-time block now and waits for it (polling paused meanwhile); false when
    // it did not come.
    bool LeBlocoAgora();
    // Reads the 18 friction/flow coefficients; 1 when read.
    int LeAtrito();
    int ECU_Ler_CodigoESerial();
    int ECU_Ler_Nome();
    int ECU_Ler_RevSoft();
    int ECU_Ler_RevHard();
    // Benches of this model with their own exhaust constants (all but one serial number).
    bool BancoComExaustaoSeparada() const;
    // Benches with five orifices.
    bool BancoDeCincoOrificios() const;

signals:
    // Both link labels take this colour (USB recovery).
    void corLinkMudou(quint32 cor);
    // A real-time block arrived in BlocoTempoReal.
    void blocoRecebido();
    // Three transactions in a row failed: the bench is marked lost.
    void comunicacaoCaiu();
    // The serial port failed for good: the program must end through its shutdown path.
    void falhaGraveSerial();
    // The adapter went away (recovery started) or came back (port open again).
    void adaptadorRemovido();
    void adaptadorVoltou();
    // A reservation of the line ended.
    void linhaLiberada();
    // Bytes received while the port is taken raw.
    void bytesBrutos(const QByteArray& bytes);

private:
    void RecepcaoSerial();
    // Waits out a short reply's wire time and takes what came.
    void RecebeNoLugar(int tamanho);
    void TickTimerCOMM();
    void IniciaRecuperacaoUSB();
    void PollRecuperacaoUSB();
    void Decodifica(const QString& nome, const QByteArray& r);
    int LeIdentidade(char comando, int tamanho, int tentativas, int pausaMs);

    cAvisos& m_avisos;
    cMontagemResposta m_resposta;
    QElapsedTimer m_relogio;
    bool m_recuperandoUSB = false;
    bool m_drenando = false;
    // Waiting inside the receive handler for the rest of a reply.
    bool m_completando = false;
    bool m_linhaOcupada = false;
    bool m_portaBruta = false;
    QTimer m_timerUSB;
};
