// Pressure control: the fan, the set-point and what it drives, the PID gains, and the
// stability of the flow pressure against the set-point.
#pragma once

#include "flow/fluxo.h"

#include <QObject>
#include <QString>

#include <functional>

// Shown when the controller did not acknowledge a fan or disc command.
inline const QString FalhaComandoBanco =
    QStringLiteral("O banco não confirmou o comando enviado.\nVerifique a comunicação com o banco.");

class cAvisos;
class cEnlace;
class cFlagTeste;
class cMedicao;
class cVariaveis;
struct cConfig;

class cControlePressao : public QObject
{
    Q_OBJECT
public:
    cControlePressao(cEnlace& enlace, cVariaveis& variaveis, cConfig& config, cMedicao& medicao, cFlagTeste& flag,
                     cAvisos& avisos, QObject* pai = nullptr);

    bool FluxoLigado = false;
    // Set-point box text and what it drives: 0 fan power, 3 test pressure (1, 2 other modes).
    QString TextoSetPoint = QStringLiteral("10");
    int ModoControle = 0;
    // Target of the pressure bar, in the user's pressure unit.
    double AlvoPressao = 0;
    bool MenuPidHabilitado = false;
    // Published stability counter and its sample window.
    int Estabilizacao = 0;
    cEstabilidade Estabilidade;

    // Fan on (desligar false) or off. Off is shown at once and the write tried three times; on
    // is shown only once the bench acknowledged it (and no other fan command came meanwhile).
    // aoConcluir hears whether the bench took the command.
    void LigaDesligaFluxo(bool desligar, std::function<void(bool ok)> aoConcluir = {});
    // Sends the set-point box's value (tentativas: sends until the bench acknowledges).
    void AplicaSetPoint(int tentativas = 1);
    void PassoSetPoint(bool menos);
    // Reads the bench's block again, then shows the set-point in force for the mode.
    void AtualizaTxtSetPoint();
    // Right/Left arrows: what the set-point box drives (0..3). The box then shows the set-point
    // in force for that mode; nothing is written to the controller.
    void DefineModoControle(int modo);
    // Caption of what the set-point box drives.
    QString NomeModoControle() const;
    // Raises (i 0..2) or lowers (3..5) a PID gain by its step.
    void PassoPID(int i);
    void AplicaPID(int i, const QString& texto);
    // Refreshes the copy and tells the PID boxes to show it.
    void AtualizaTxtPID();
    // The bench answers again after a short loss (its last block read just now): a fan off on
    // screen is sent again; a fan on on screen that the bench no longer runs is shown off.
    void SincronizaVentilador();
    // Counts fan commands (an automatic restart is cancelled by any command in between).
    int ComandosVentilador = 0;
    QString TextoPID(int i);
    // One more flow-pressure sample after a decoded block: every 19 the stability is evaluated;
    // then the state text follows it while the fan runs.
    void AvaliaEstabilidade();
    // The test-pressure unit changed: the set-point box and the pressure target become the same
    // pressure in the new unit (the bench already holds it; nothing is written).
    void ConvertePressoes(const QString& de, const QString& para);
    // The bench was lost: the set-point selector returns to its first entry (fan off).
    void BancoPerdido();
    // The controller restarted: its fan stopped, and an "I" still waiting is void.
    void BancoReiniciado();

    // How long a fan-off acknowledged by a bench that reports its fan may still show it running,
    // and the pause before an unconfirmed fan-off is sent again.
    static constexpr int ConfirmacaoDesligamentoMs = 1500;
    static constexpr int NovaTentativaDesligamentoMs = 500;

signals:
    // The set-point box, the power cursor or the pressure target must be shown again.
    void setPointMudou();
    void alvoPressaoMudou();
    void fluxoLigadoMudou();
    void estabilizacaoMudou(int valor);
    void pidMudou();

private:
    // The fan-off of command `comando`, sent until the bench acknowledges it and its blocks show
    // the fan stopped; the operator hears of the first failure, the caller of the first outcome.
    void EnviaDesligamento(int comando, bool avisar, std::function<void(bool)> aoConcluir);
    bool DesligamentoVigente(int comando) const;

    cEnlace& m_enlace;
    cVariaveis& m_variaveis;
    cConfig& m_config;
    cMedicao& m_medicao;
    cFlagTeste& m_flag;
    cAvisos& m_avisos;
};
