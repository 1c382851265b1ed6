// The live panel: ambient values, pressures and analog inputs with their units, the orifice
// factor and the stability counter.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QWidget;
class QTimer;
class cControlePressao;
class cDiscoOrificios;
class cMedicao;
class cSensorLevante;
struct cConfig;

class cPainelAoVivo : public QObject
{
    Q_OBJECT
public:
    cPainelAoVivo(const cMedicao& medicao, const cControlePressao& controle, const cDiscoOrificios& disco,
                  const cConfig& config, QWidget* centro);

    // Eight readouts (0 ambient pressure, 1 temperature, 2 auxiliary pressure, 3 flow pressure,
    // 4 test pressure, 5..7 analog inputs) and the orifice factor (8).
    QFrame* fraRT = nullptr;
    std::array<QGroupBox*, 8> fraVar{};
    std::array<QLabel*, 9> lblNum{};
    std::array<QLabel*, 8> lblEsc{};
    QLabel* lblEstabiliz = nullptr;
    QLabel* lblRotuloEstabiliz = nullptr;
    // "Levante medido", in the length unit: shown while a lift sensor is chosen, dashes without a
    // live reading.
    QGroupBox* fraLevanteMedido = nullptr;
    QLabel* lblNumLevante = nullptr;
    QLabel* lblEscLevante = nullptr;
    // The lift sensor the readout shows (set by the owner).
    void DefineSensorLevante(const cSensorLevante* sensor);

    // Refreshes the readouts (labels are written only when their text changes); nothing while
    // the live values are not live.
    void AtualizaMostradores();
    // Alarm colours of the readouts (every few seconds); grey while the values are not live.
    void CoresAlarmes();

    // The widest text a readout must show whole at the smallest window.
    static QString TextoMaisLargo();
    // What a readout shows while its value is not live.
    static QString TextoSemDados();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    // The live values stopped being live: the readouts the tick writes show dashes.
    void MostraSemDados();
    // Sizes the number and unit labels of every row for the rows' width: the unit column as
    // wide as the widest unit, the number gets the rest and a font that fits TextoMaisLargo.
    void AjustaLinhas();
    void DefineUnidade(int i, const QString& texto);

    void AtualizaLevante();
    const cMedicao& m_medicao;
    const cConfig& m_config;
    const cSensorLevante* m_sensor = nullptr;
    QTimer* m_timerLevante = nullptr;
    qint64 m_ultimoLento = -1000000;
    QElapsedTimer m_relogio;
};

// Writes a label only when its text changes (a repaint per reading costs more than the compare).
void DefineTexto(QLabel* rotulo, const QString& texto);
