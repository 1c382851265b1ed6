// Bench calibration against a plate of known flow (one factor per orifice) and zeroing of the
// three pressure channels; the saved factors are offered again when the bench connects.
#pragma once

#include <QObject>
#include <QString>

class cAvisos;
class cControlePressao;
class cDiscoOrificios;
class cFlagTeste;
class cMedicao;
struct cConfig;

class cCalibracao : public QObject
{
    Q_OBJECT
public:
    cCalibracao(cConfig& config, cMedicao& medicao, cControlePressao& controle, cDiscoOrificios& disco,
                cFlagTeste& flag, cAvisos& avisos, QObject* pai = nullptr);

    // Stable ticks the counter runs through before the factor is taken (about 11 s).
    static constexpr int FimCalibracao = 190;
    int PassosCalibracao = FimCalibracao;
    // Plate pressure, PolH2O.
    static constexpr double PressaoPlaca = 10;
    // Fan power (percent) above which air is taken to flow: no zero then.
    static constexpr double PotenciaComAr = 2;
    // A factor outside (0, FatorMaximo] means the plate, the orifice or the reading is wrong.
    static constexpr double FatorMaximo = 2;

    // Where a calibration is: asking for the plate, waiting for the bench to take the fan-on,
    // or running (stable ticks counted until the factor is taken).
    enum class Estado { Parada, PerguntandoPlaca, LigandoVentilador, Calibrando };
    Estado EstadoCalibracao() const { return m_estado; }
    bool Calibrando() const;
    // "Calibrar Banco": asks for the plate (without holding anything up); on "Sim" sets 10
    // PolH2O and starts the fan. False when a calibration is already under way.
    bool IniciaCalibracao();
    // Every update tick while calibrating (the tick skips the overflow check meanwhile).
    void PassoCalibracao();
    // The fan stopped before the end: nothing is changed.
    void CancelaCalibracao();
    // Right after the bench first connects: keep the saved factors or go back to 1 ("Não",
    // the default). Asked once per run, never while it is open already; the program goes on
    // while it is open.
    void PerguntaFatoresSalvos();
    bool PerguntandoFatores() const { return m_perguntando; }
    // "Zera Sensores" and the 0 key: the present readings become the zero of the test, flow
    // and auxiliary pressure channels. Refused while the fan runs or without live readings.
    bool ZeraSensores();

    // Factor display text (3 decimals).
    static QString TextoFator(double fator);
    // While calibrating: the plate's target, the live flow and how far the calibration is.
    QString TextoProgresso() const;
    // The factor measured and waiting for the operator's choice (keep it or the old one).
    bool DecidindoFator() const { return m_decidindo; }

signals:
    // The selected orifice's factor to show (lblNum(8)).
    void fatorMudou(double fator);
    // Factors or offsets changed: the settings file should be written.
    void configuracaoMudou();
    // The plate is on and the calibration takes the fan: no test point meanwhile.
    void calibracaoIniciada();

private:
    void TerminaCalibracao();
    void ComecaCalibracao();
    Estado m_estado = Estado::Parada;

    cConfig& m_config;
    cMedicao& m_medicao;
    cControlePressao& m_controle;
    cDiscoOrificios& m_disco;
    cFlagTeste& m_flag;
    cAvisos& m_avisos;
    bool m_perguntando = false;
    bool m_fatoresDecididos = false;
    bool m_decidindo = false;
};
