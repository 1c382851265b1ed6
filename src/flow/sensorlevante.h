// The measured valve lift: from a sensor on analog input 0 or 1 (calibrated on the analog input
// screen, its unit a length) or from a serial dial gauge. There is a value only while it is live:
// no bench data, a silent or garbled gauge or a unit that is no length give none, never the
// last figure.
#pragma once

#include "link/relogioserial.h"
#include "settings/opcoessensorlevante.h"

#include <QObject>
#include <QString>

class cAvisos;
class cMedicao;
struct cConfig;

// A length in mm as the screens show it: in the length unit, 3 decimals (4 in cm and Pol).
QString TextoComprimento(double mm);

class cSensorLevante : public QObject
{
    Q_OBJECT
public:
    cSensorLevante(const cMedicao& medicao, cConfig& config, QObject* pai = nullptr);

    // A sensor is chosen.
    bool Ativo() const;
    const cOpcoesSensorLevante& Opcoes() const;
    // The settings screen's choice: kept, written to its file and put to use.
    void DefineOpcoes(const cOpcoesSensorLevante& opcoes, cAvisos& avisos);
    // Starts or stops the gauge as the options say (at start-up and after a change).
    void Aplica();
    // The lift now in mm; NaN without a live reading.
    double LevanteMM() const;
    // Why there is no live reading (empty when there is one, or no sensor).
    QString Motivo() const;
    double ToleranciaMM() const;
    // The sensor's name as the settings screen lists it.
    QString Nome() const;
    // The lift is within the tolerance of `planejadoMM`.
    bool DentroDaTolerancia(double medidoMM, double planejadoMM) const;

    cRelogioSerial& Relogio() { return m_relogio; }

private:
    int Entrada() const;
    const cMedicao& m_medicao;
    cConfig& m_config;
    cRelogioSerial m_relogio;
};
