// The one owner of the running program's state: builds the components in a fixed order, wires
// their reactions in one place, runs the main timers, the update tick, start-up and shutdown.
// No widgets: all of it runs under a plain QCoreApplication.
#pragma once

#include "base/avisos.h"
#include "flow/calibracao.h"
#include "flow/capturaautomatica.h"
#include "flow/reinicio.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/flagteste.h"
#include "flow/guiaestado.h"
#include "flow/medicao.h"
#include "flow/sensorlevante.h"
#include "flow/sequencia.h"
#include "link/conexao.h"
#include "link/enlace.h"
#include "records/arquivoteste.h"
#include "records/corridas.h"
#include "records/registros.h"
#include "settings/config.h"
#include "vars/variaveis.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Reads debug.ini: true when its first line, trimmed, is "SDEBUG" in any case.
bool LeArquivoDepuracao(const QString& caminho);
// The command line after quotes are replaced by spaces and the text trimmed.
QString LimpaLinhaComando(const QString& linha);
// True when the cleaned command line names an existing test file.
bool EhArquivoDeTeste(const QString& texto);

class cSistema : public QObject
{
    Q_OBJECT
    // First: every component keeps a reference to it.
    cAvisosEncaminhados m_avisos;

public:
    explicit cSistema(cAvisos* avisos, QObject* pai = nullptr);
    ~cSistema() override;

    // Where messages, questions and file dialogs go; replaceable while running.
    cAvisos& Avisos() { return m_avisos; }
    void DefineAvisos(cAvisos* avisos) { m_avisos.DefineDestino(avisos); }

    // ---- Components, in construction order ------------------------------------------------
    cConfig Config;
    cRegistrosTeste Registros;
    cEnlace Enlace;
    cConexao Conexao;
    cVariaveis Variaveis;
    cCorridas Corridas;
    cFlagTeste FlagTeste;
    cMedicao Medicao;
    // The measured valve lift (analog input or serial gauge).
    cSensorLevante SensorLevante;
    cControlePressao Controle;
    cDiscoOrificios Disco;
    cSequenciaTeste Sequencia;
    cCalibracao Calibracao;
    // The state line's guidance beside the state word.
    cGuiaEstado GuiaEstado;
    cCapturaAutomatica CapturaAutomatica;
    // A controller that restarted under a running fan.
    cVigiaReinicio VigiaReinicio;

    // ---- Main timers -----------------------------------------------------------------------
    QTimer TimerUpdate;
    QTimer Timer_StatusCondicoes;

    bool ModoDepuracao = false;
    // A stored test given on the command line is being browsed: the port stays closed.
    bool ModoNavegacao = false;
    QString ArquivoPendente;
    QString PastaInicialDialogo;

    // Start-up without windows, in three steps so the windows can take their turns between
    // them: flags and debug mode (debug.ini in pastaPrograma); descriptor lists and settings;
    // then polling, records and the port (or the stored test named on the command line).
    void PreparaInicio(const QString& pastaPrograma);
    void CarregaInicio();
    void IniciaLeitura(const QString& linhaComando);
    // Shutdown without windows: a capture or sweep ends, the fan is switched off and its
    // acknowledgement awaited (through the event loop), settings written (only those this run
    // read), timers stopped, port closed; then aoTerminar. Once only.
    void Encerra(std::function<void()> aoTerminar = {});
    bool Encerrando() const { return m_encerrando; }
    // "Restaurar Configuração Padrão": default settings file written (the caller then starts again).
    void GravaConfiguracaoPadrao();
    // The post-connection sequence run when the status turns "Conectado".
    void SequenciaPosConexao();
    // The controller restarted with the link up: its fan is shown off, the test pauses and what
    // it was told is written again.
    void TrataReinicioBanco();
    // The list of open tests is written once the current changes are done.
    void AgendaGravacaoTestesAbertos();
    // It started and has not run whole yet (its commands are queued or will be again).
    bool PosConexaoPendente() const { return m_posConexaoPendente; }
    // Writes the main settings file, the next test's data included.
    void GravaConfiguracao();
    // What the test file code needs from the bench and the settings.
    EntradasArquivoTeste EntradasArquivo() const;
    // CSV export of the test shown (slot CorridaAtual).
    void ExportaCsv();
    // "Fluxo Alvo" of every loaded slot at today's target pressure, so visible curves compare at
    // one target (not while a test is running: its points carry their own).
    void RecalculaFluxoAlvo();
    // Choose intake or exhaust for the next test (the flow constant follows).
    void DefineTipoProximoTeste(const QString& tipo);

    int TicksDesdeRelatorio = 0;

signals:
    void leiturasPorSegundo(int leituras);
    // A real-time tick ran (engineering labels).
    void tickAtualizacao();
    // New live values are ready for the displays.
    void medicoesAtualizadas();
    // The post-connection sequence finished (identity, constants, orifice set are fresh).
    void conectado();
    // The bench has just been connected: the saved-calibration question may be asked.
    void iniciandoBanco();
    // The next test's type changed.
    void tipoProximoTesteMudou();

private:
    void LigaComponentes();
    void TickAtualizacao();
    void PreparaProximoTeste();
    // Standard air of the standard-condition flow: 101.325 kPa at 15, 20 or 25 °C (index 0..2).
    void DefineTemperaturaPadrao(int indice);
    // Both return true when the file was missing and was created with defaults.
    bool CarregaConfiguracao();
    bool CarregaConfiguracaoControlador();
    void GravaConfiguracaoControlador();

    QElapsedTimer m_relogio;
    qint64 m_ultimoRelatorio = 0;
    qint64 m_fimIniciando = 0;
    // Settings are written back only after they were read: a close during start-up must not
    // replace good files with half-loaded values.
    bool m_configCarregada = false;
    bool m_gardoCarregado = false;
    bool m_configSemPasta = false;
    // The slots' list is written back only once this run read it or browses a file.
    bool m_testesRestaurados = false;
    bool m_gravacaoTestesAgendada = false;
    quint64 m_blocosNoRelatorio = 0;
    // The post-connection sequence started and has not run whole yet.
    bool m_posConexaoPendente = false;
    // Its commands are in the queue now.
    bool m_posConexaoEmCurso = false;
    bool m_encerrando = false;
};
