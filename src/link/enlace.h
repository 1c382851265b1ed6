// The link to the bench: the serial port, command transactions and their replies, the link
// timer, USB recovery, the port-access flags and the bench's identity.
#pragma once

#include "link/montagemresposta.h"
#include "link/portaserial.h"

#include <QElapsedTimer>
#include <deque>
#include <functional>
#include <optional>
#include <QObject>
#include <QTimer>
#include <array>
#include <vector>

class cAvisos;

// How a queued command ended.
enum class ResultadoComando {
    Concluido,   // its reply came whole and was decoded
    SemResposta, // every try timed out
    BancoPerdido // the bench or the port was lost (or taken raw) before it could be done
};

// One transaction for the queue: what to send, the reply it expects and how hard to try.
struct cComandoEnlace {
    QString nome;
    QByteArray bytes;
    int tamanho = 0;
    // Link-timer interval: four of them without a byte fail the try.
    int intervaloMs = 200;
    int tentativas = 1;
    // Delay before the first try and between tries (the controller's pace), never a wait.
    int atrasoMs = 0;
    int pausaMs = 0;
    // False only for the connection check's "P": no flush, sent while the bench is lost.
    bool exigeConexao = true;
    // A try not completed in this time has failed, whatever the link timer says.
    int limiteMs = 1000;
    std::function<void(ResultadoComando)> aoConcluir;
};

// The adapter-gone notice: what happened and what to do, as the state line says it.
inline const QString TextoErroUSB = QStringLiteral(
    "Erro de USB: o adaptador do banco foi desconectado.\n\n"
    "Ligue o cabo USB novamente: a conexão volta sozinha. Um teste em andamento fica na tela e "
    "continua com \"I\" quando o banco voltar.");

class cEnlace : public QObject
{
    Q_OBJECT
public:
    explicit cEnlace(cAvisos& avisos, QObject* pai = nullptr);
    ~cEnlace() override;

    // ---- Link state: written here only --------------------------------------------------
    bool BancoDesconectado() const { return m_bancoDesconectado; }
    bool LeituraHabilitada() const { return m_leituraHabilitada; }
    int ModoFirmware() const { return m_modoFirmware; }
    bool ProcurandoBanco() const { return m_procurandoBanco; }
    const QString& ComandoPendente() const { return m_comandoPendente; }
    const QString& UltimoComandoCompleto() const { return m_ultimoComandoCompleto; }
    int TimeoutsSeguidos() const { return m_timeoutsSeguidos; }
    int FalhasSeguidas() const { return m_falhasSeguidas; }
    // Bytes the last failed reply still owed when its time ran out (a monitor answers 3 of 27).
    int FaltavamNaUltimaFalha() const { return m_faltavamNaFalha; }
    bool TimerCOMMAtivo() const { return TimerCOMM.isActive(); }
    // The connection check identified the bench (true) or lost it (false). Losing it fails the
    // queued commands that need a bench.
    void DefineBancoConectado(bool conectado);
    // The live tick polls the bench only while reading is enabled.
    void HabilitaLeitura(bool sim) { m_leituraHabilitada = sim; }
    // After the firmware screen: the link starts again from a lost bench, reading enabled.
    void ReiniciaAposFirmware();
    // Every timer stops (shutdown).
    void Para();

    // ---- Port ------------------------------------------------------------------------------
    cPortaSerial Serial;
    int PortaNumero = 1;
    QString PortaNome = QStringLiteral("COM1");
    // Sets the port number and its name "COM" + n.
    void DefinePorta(int numero);
    // Send flag for writes: only the PC-side copy while the bench is not connected.
    int Envio() const { return m_bancoDesconectado ? 0 : 1; }

    // ---- Command queue ---------------------------------------------------------------------
    // Hands a command to the queue: it goes out when every command before it has ended and no
    // reply is owed on the line; its outcome comes later through aoConcluir, never from inside
    // this call.
    void EnviaComando(cComandoEnlace comando);
    // Nothing queued, waiting to go or in flight (the live tick may poll).
    bool LinhaLivre() const { return !m_emCurso && m_fila.empty() && !m_atraso.isActive(); }
    // Name of the queued command in flight, or empty.
    QString ComandoEmCurso() const { return m_emCurso ? m_emCurso->nome : QString(); }
    int ComandosNaFila() const { return int(m_fila.size()) + (m_emCurso ? 1 : 0); }

    // ---- Transactions (the queue and the live block use these) -----------------------------
    int TamanhoResposta() const { return m_resposta.Tamanho(); }
    int BytesFaltando() const { return m_resposta.Faltando(); }
    // Discards the receive and send buffers after draining the line (devidos: bytes the previous
    // reply still owes; iniciada: some of it came already); on failure starts the USB recovery
    // and returns false.
    bool LimpaSerial(int devidos = 0, bool iniciada = false);
    // A reply is still owed: its transaction is pending and its link timer has not failed it.
    bool RespostaDevida() const;
    // ...and some of its bytes came already.
    bool RespostaIniciada() const;
    // Forgets the pending transaction and stops its time-out (the port scan takes over).
    void AbandonaTransacao();
    // Sends bytes that expect no reply.
    void EnviaSemResposta(const QByteArray& bytes);
    // True while the adapter is being waited for.
    bool RecuperandoUSB() const { return m_recuperandoUSB; }

    // ---- Port scan (the connection reads the port itself meanwhile) -----------------------
    void IniciaProcura();
    void TerminaProcura();
    // Every queued command ends as BancoPerdido (the scan or the firmware screen takes over).
    void CancelaFila();
    // Flushes the line and sends a probe; false when the port failed.
    bool EnviaSonda(const QByteArray& bytes);
    // The probe's answer when exactly tamanho bytes came (kept as the identification), else
    // how many came.
    qint64 BytesSonda() const { return Serial.InBufferCount(); }
    QString LeSonda();

    // ---- Raw port (firmware update) --------------------------------------------------------
    // Takes the port for raw bytes: ModoFirmware 1, the bench counted as lost, the pending
    // transaction dropped and polling off; what arrives comes out through bytesBrutos. False
    // while a queued command is in flight or waiting.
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
    // Number of real-time blocks decoded since start, and of blocks refused as not whole blocks of
    // this bench (noise, a shifted or foreign reply).
    quint64 BlocosRecebidos = 0;
    quint64 BlocosRecusados = 0;
    static constexpr int BlocosParaSerieAlheia = 5;
    static constexpr int SomasParaConfiar = 8;
    // A reply to the block request that is a block of this bench (see the .cpp).
    bool BlocoAceitavel(const QByteArray& r);

    // Requests the next real-time block (the live tick), unless the line is busy.
    void ECU_Ler_outpc();
    // Reads one real-time block through the queue; ok false when it did not come.
    void LeBlocoAgora(std::function<void(bool ok)> aoConcluir);
    // Reads the 18 friction/flow coefficients (zeros when they did not come).
    void LeAtrito(std::function<void(bool ok)> aoConcluir);
    void ECU_Ler_CodigoESerial(std::function<void(bool ok)> aoConcluir);
    void ECU_Ler_Nome(std::function<void(bool ok)> aoConcluir);
    void ECU_Ler_RevSoft(std::function<void(bool ok)> aoConcluir);
    void ECU_Ler_RevHard(std::function<void(bool ok)> aoConcluir);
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
    // Bytes received while the port is taken raw.
    void bytesBrutos(const QByteArray& bytes);

private:
    // Starts a transaction: pending name, reply length and link-timer interval. limpar = false
    // skips the flush (the connection check's "P"). False when nothing was sent.
    bool IniciaTransacao(const QString& nome, int tamanho, int intervaloMs, const QByteArray& bytes,
                         bool limpar = true);
    void RecepcaoSerial();
    // Waits out a short reply's wire time and takes what came.
    void RecebeNoLugar(int tamanho);
    void TickTimerCOMM();
    void IniciaRecuperacaoUSB();
    void PollRecuperacaoUSB();
    void AbrePortaRecuperada();
    void Decodifica(const QString& nome, const QByteArray& r);
    void LeIdentidade(char comando, int tamanho, int tentativas, int pausaMs, std::function<void(bool)> aoConcluir);
    // The queue: the next command goes out when nothing is in flight or owed.
    void AgendaProximo();
    void Proximo();
    void EnviaTentativa();
    void FalhaTentativa();
    void Conclui(ResultadoComando r);

    cAvisos& m_avisos;
    cMontagemResposta m_resposta;
    QElapsedTimer m_relogio;
    int m_somasCertas = 0;
    QByteArray m_serieBlocos, m_serieAlheia;
    int m_blocosAlheios = 0;
    QTimer TimerCOMM;
    bool m_bancoDesconectado = true;
    bool m_leituraHabilitada = false;
    int m_modoFirmware = 0;
    bool m_procurandoBanco = false;
    QString m_comandoPendente;
    QString m_ultimoComandoCompleto;
    int m_timeoutsSeguidos = 0;
    int m_falhasSeguidas = 0;
    int m_faltavamNaFalha = 0;
    bool m_recuperandoUSB = false;
    bool m_drenando = false;
    // Waiting inside the receive handler for the rest of a reply.
    bool m_completando = false;
    bool m_portaBruta = false;
    QTimer m_timerUSB;
    // The adapter's node is back: it is opened a moment later (it appears before it is usable).
    QTimer m_aberturaUSB;
    std::deque<cComandoEnlace> m_fila;
    std::optional<cComandoEnlace> m_emCurso;
    int m_tentativa = 0;
    // Deadline of the try in flight, and the delay before the next try.
    QTimer m_prazo;
    QTimer m_atraso;
    bool m_proximoAgendado = false;
};
