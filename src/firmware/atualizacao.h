// The firmware update without windows: the loaded image, the controller's identity, bringing the
// controller into its resident monitor, erasing, programming and verifying, and handing the
// port back. Messages go through cAvisos; the window follows the signals.
#pragma once

#include "firmware/canalmonitor.h"
#include "firmware/fabricante.h"
#include "firmware/imagems19.h"
#include "firmware/protocolomonitor.h"

#include <QObject>
#include <QString>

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
    int ForceClose = 0;
    EstadoFlash Flash = EstadoFlash::Desconhecida;
    // The controller was brought into its monitor and has not been told to leave it.
    bool NoMonitor() const { return m_noMonitor; }
    // Erase, programming or verification running.
    bool Gravando() const { return m_gravando; }
    // Status line (`emer`).
    QString Status;
    // How long the key-switch loop tries (seconds).
    int SegundosEmergencia = 40;

    // ---- Monitor ---------------------------------------------------------------------------
    bool Verifica_Modo_Monitor();
    bool EntraModoMonitor();
    bool ConexaoEmergencia();
    QString MonitorLerCodigo();
    QString MonitorLerSerial();
    QString MonitorLerRevHardware();
    QString MonitorLerRevMonitor();
    bool ApagaFlash();
    bool GravaFlash();
    bool VerificaFlash();
    // Re-checks the identity in monitor mode, erases, programs, verifies; true only when the
    // flash was read back equal to the image.
    bool ProgramaFirmware();
    // Tells a controller held in the monitor to leave it.
    void SaiModoMonitor();
    // The engineering dump: every request and reply line of a whole flash read.
    bool LeFlash(QStringList& linhas);
    // Gives the port back to the link unless the controller is held in its monitor; the
    // connection check then looks for whatever answers.
    void DevolvePorta();
    // The window closed: loops stop, the monitor is left, the port is given back.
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

private:
    bool Executa(cProtocoloMonitor& p, bool interrompivel = true);
    bool AssumePorta();
    QString LeTexto(int endereco, int n);
    void DefineStatus(const QString& texto);
    void RelataFalha(cProtocoloMonitor::Motivo motivo, int endereco);

    cEnlace& m_enlace;
    cConexao& m_conexao;
    cAvisos& m_avisos;
    cCanalMonitor m_canal;
    bool m_noMonitor = false;
    bool m_gravando = false;
    // Why the last erase/program/verify failed, as the operator reads it.
    QString m_falhaRelatada;
};
