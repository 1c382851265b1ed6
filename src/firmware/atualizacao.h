// The firmware update without windows: the loaded image, the controller's identity, bringing the
// controller into its resident monitor, erasing, programming and verifying, and handing the
// port back. Every action is a state machine on the event loop: it starts, returns at once and
// is moved on by the monitor channel's outcomes, its timers and the operator; its end comes as
// acaoTerminou(). Messages go through cAvisos; the window follows the signals.
#pragma once

#include "firmware/canalmonitor.h"
#include "firmware/fabricante.h"
#include "firmware/imagems19.h"
#include "firmware/protocolomonitor.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class cAvisos;
class cConexao;
class cEnlace;

class cAtualizacaoFirmware : public QObject
{
    Q_OBJECT
public:
    // What the controller's flash holds, as far as this program can tell: Original when its
    // application was seen running, Desconhecida when it was not.
    enum class EstadoFlash { Original, Desconhecida, Apagada, Atualizada };

    // Where an action stands, as the operator would name it.
    enum class Etapa {
        Parada,              // nothing running
        AguardandoLinha,     // entering the monitor: a late reply of the application passes (1 s)
        ProcurandoMonitor,   // entering the monitor: probes
        ChamandoMonitor,     // entering the monitor: "!!!" asks the application to restart into it
        ConfirmandoMonitor,  // entering the monitor: probes after "!!!"
        AguardandoChave,     // the operator works the key switch while probes go out
        LendoRevisaoMonitor,
        LendoCodigo,
        LendoSerie,
        LendoRevHardware,
        Apagando,
        Gravando,
        Verificando,
        SaindoDoMonitor,
        LendoFlash,
    };
    Q_ENUM(Etapa)

    // What was asked for.
    enum class Acao {
        Nenhuma,
        EntradaMonitor, // only entering the monitor
        Identificacao,  // entering and reading code, serial and hardware revision; port given back
        Programacao,    // in the monitor already: identity checks, erase, program, verify, leave
        Atualizacao,    // entering, then the programming; port given back
        LeituraFlash,   // entering unless entered, then the engineering dump
        Encerramento,   // the window closes: the monitor is left, the port given back
    };
    Q_ENUM(Acao)

    cAtualizacaoFirmware(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, QObject* pai = nullptr);
    ~cAtualizacaoFirmware() override;

    // ---- Maker's settings ------------------------------------------------------------------
    cFabricante Fabricante = cFabricante::Padrao();
    // Reads Config/Fabricante.ini (a faulty line is named in a message).
    void CarregaFabricante();

    // ---- Image -----------------------------------------------------------------------------
    QByteArray ImagemFirmware = QByteArray(ImagemS19::Tamanho, char(0xFF));
    bool ImagemValida = false;
    QString CodigoImagem, RevisaoImagem;
    // Reads the file into ImagemFirmware, logs, shows the compatibility messages; the image may
    // be programmed only when the result is Ok.
    cCargaS19 loadS19(const QString& Nome);
    void DescartaImagem();

    // ---- Controller identity used by the checks -------------------------------------------
    QString CodigoControlador, SerieControlador, RevHardControlador, RevSoftControlador;
    cIdentidadeControlador Identidade() const { return {CodigoControlador, RevHardControlador}; }

    int monitor_ok = 0;
    EstadoFlash Flash = EstadoFlash::Desconhecida;
    // The window is closing: the running action stops at its next safe point.
    bool ForceClose() const { return m_forceClose; }
    // The controller was brought into its monitor and has not been told to leave it.
    bool NoMonitor() const { return m_noMonitor; }
    // Erase, programming or verification running.
    bool Gravando() const { return m_gravando; }
    Etapa etapa() const { return m_etapa; }
    Acao acao() const { return m_acao; }
    // Status line (`emer`).
    QString Status;
    // How long the key-switch loop tries (seconds).
    int SegundosEmergencia = 40;

    // ---- Actions: each starts, returns at once and ends with acaoTerminou(); false when
    // another one is still running (what each does: Acao) ------------------------------------
    bool EntraModoMonitor();
    bool Identifica();
    // Re-checks the identity in monitor mode, erases, programs, verifies; succeeds only when
    // the flash was read back equal to the image.
    bool ProgramaFirmware();
    bool Atualiza();
    // The engineering dump: every request and reply line of a whole flash read (LinhasFlash()).
    bool LeFlash();
    const QStringList& LinhasFlash() const { return m_linhasFlash; }
    // Tells a controller held in the monitor to leave it and gives the port back.
    bool Encerra();

    // The operator closes the window: loops stop, the running action ends at its next safe
    // point. CancelaFechamento() clears it when the window opens again.
    void PedeFechamento();
    void CancelaFechamento() { m_forceClose = false; }
    // Gives the port back to the link unless the controller is held in its monitor; the
    // connection check then looks for whatever answers.
    void DevolvePorta();
    // The window is gone: nothing more is started; a monitor still entered is told to leave.
    void FinalizarForm();

    const cCanalMonitor& Canal() const { return m_canal; }

    // Sentence telling the operator what the flash holds now.
    QString TextoEstadoFlash() const;
    // Arming area (high address byte) for the controller's hardware revision.
    static quint8 AreaArmacao(const QString& revHardware);

signals:
    void statusMudou(const QString& texto);
    // The identity read in monitor mode changed the controller fields.
    void identidadeLida();
    // The controller refused this image: "Atualizar!" goes off.
    void atualizacaoRecusada();
    // Erase/program/verify started or ended (the buttons follow).
    void gravacaoMudou(bool gravando);
    void progresso(int percentual);
    // A new state began (its request, if any, is on its way).
    void etapaMudou(cAtualizacaoFirmware::Etapa etapa);
    // The action ended; always from the event loop, never inside the call that started it.
    void acaoTerminou(cAtualizacaoFirmware::Acao acao, bool sucesso);

private:
    bool Comeca(Acao acao);
    void Termina(bool sucesso);
    void Executa(Etapa etapa, bool interrompivel = true);
    void MudaEtapa(Etapa etapa);
    void AoTerminarOperacao(bool sucesso, cProtocoloMonitor::Motivo motivo);
    void AoProgresso(int percentual);
    void AoPerderAdaptador();

    // Entering the monitor.
    void IniciaEntrada();
    void AoFimDaPausa();
    void MonitorAtivo();
    // Ends the entry when the window closes or the port is gone; true when it did.
    bool EntradaCortada(bool portaPerdida);
    void IniciaChave();
    void ProximaTentativaChave(bool portaPerdida = false);
    void FimChave();
    // Goes on with the action once the monitor was entered or could not be.
    void FimEntrada(bool entrou);
    // Identity reads.
    void LeTexto(Etapa etapa, int endereco, int n);
    // Ends the identity reads when the window closes or the port is gone; true when it did.
    bool LeituraCortada(bool portaPerdida);
    // Programming.
    void IniciaProgramacao();
    void ConfereIdentidade();
    void FimGravacao(bool ok);
    void FimProgramacao(bool ok);
    // Leaving the monitor: false when there is nothing to tell (not entered, or no port).
    bool SaiModoMonitor();
    void AposSaida();

    bool AssumePorta();
    void PausaAplicacao();
    void DefineStatus(const QString& texto);
    void RelataFalha(cProtocoloMonitor::Motivo motivo, int endereco);

    cEnlace& m_enlace;
    cConexao& m_conexao;
    cAvisos& m_avisos;
    cCanalMonitor m_canal;
    cProtocoloMonitor m_protocolo;
    Etapa m_etapa = Etapa::Parada;
    Acao m_acao = Acao::Nenhuma;
    bool m_forceClose = false;
    bool m_noMonitor = false;
    bool m_gravando = false;
    // The operation now running may be cut short by the operator.
    bool m_interrompivel = true;
    // Waiting for a late reply of the application to pass; started at 0 to move on at once.
    QTimer m_pausa;
    // The key-switch loop's deadline.
    QTimer m_prazoChave;
    bool m_prazoEsgotado = false;
    int m_passadas = 0;
    int m_leiturasRevisao = 0;
    // Status text the progress percentage is appended to.
    QString m_textoProgresso;
    QStringList m_linhasFlash;
    // Why the last erase/program/verify failed, as the operator reads it.
    QString m_falhaRelatada;
};
