// The valve lift sensor: none, a sensor on analog input 0 or 1 (its calibration and unit from
// the analog input screen), or a serial dial gauge on a second port. Kept in a file of its own
// (Config/SensorLevante.ini, one value per line) so Config.ini keeps its line layout; without the
// file there is no sensor.
#pragma once

#include "settings/faixas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class cAvisos;

namespace Faixa {
inline constexpr cFaixa PortaRelogio{1, 16, true};
// How far (mm) the measured lift may be from the planned one.
inline constexpr cFaixa ToleranciaLevante{0.001, 5, false};
} // namespace Faixa

enum class TipoSensorLevante : int { Nenhum = 0, Analogica0 = 1, Analogica1 = 2, RelogioSerial = 3 };

struct cOpcoesSensorLevante {
    TipoSensorLevante Tipo = TipoSensorLevante::Nenhum;
    int PortaRelogio = 2;
    int VelocidadeRelogio = 9600;
    // Sent to ask for a reading (escapes \r and \n as typed); empty: the gauge talks by itself.
    QString PedidoRelogio;
    // Unit of a reading line without one: false mm, true inches.
    bool RelogioEmPolegadas = false;
    double ToleranciaMM = 0.02;
    bool operator==(const cOpcoesSensorLevante&) const = default;
};

// Names of the sensor choices, by TipoSensorLevante.
const QStringList& NomesSensorLevante();
// Speeds a gauge may use.
const QList<int>& VelocidadesRelogio();
// The request as bytes (\r and \n typed as escapes become the characters).
QByteArray BytesPedido(const QString& pedido);

QString CaminhoOpcoesSensorLevante();
QStringList LinhasOpcoesSensorLevante(const cOpcoesSensorLevante& o);
// Reads the lines; false (and the defaults of the faulty lines) when one is missing or bad.
bool InterpretaOpcoesSensorLevante(const QStringList& linhas, cOpcoesSensorLevante& o);
// A missing file means no sensor; a damaged one gives the defaults, is written again and the
// operator is told.
void CarregaOpcoesSensorLevante(cOpcoesSensorLevante& o, cAvisos& avisos);
bool GravaOpcoesSensorLevante(const cOpcoesSensorLevante& o, cAvisos& avisos);

// A length unit text of an analog input: 1 for mm, 25.4 for inches ("pol", "in"), 0 otherwise.
double MilimetrosPorUnidade(const QString& unidade);
