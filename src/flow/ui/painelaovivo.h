// The live panel: ambient values, pressures and analog inputs with their units, the orifice
// factor and the stability counter.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QWidget;
class cControlePressao;
class cDiscoOrificios;
class cMedicao;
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

    // Refreshes the readouts (labels are written only when their text changes).
    void AtualizaMostradores();
    // Alarm colours of the readouts (every few seconds).
    void CoresAlarmes();

private:
    const cMedicao& m_medicao;
    const cConfig& m_config;
    qint64 m_ultimoLento = -1000000;
    QElapsedTimer m_relogio;
};

// Writes a label only when its text changes (a repaint per reading costs more than the compare).
void DefineTexto(QLabel* rotulo, const QString& texto);
