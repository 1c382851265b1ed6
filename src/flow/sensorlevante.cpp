/*
 * Turns the lift-sensor options kept in cConfig into a live lift in mm. An analog choice reads
 * calibrated channel 3 or 4 of cMedicao, scaled from that input's unit to mm; the serial gauge is
 * read from cRelogioSerial, which Aplica starts or stops. LevanteMM gives NaN and Motivo a reason
 * whenever no live value exists, so a point is never taken on an old figure.
 */
#include "flow/sensorlevante.h"

#include "base/funcoes.h"
#include "flow/medicao.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <cmath>
#include <limits>

QString TextoComprimento(double mm)
{
    if (!std::isfinite(mm)) return QStringLiteral("---");
    // Three decimals when the length unit is mm, four in any other unit.
    return FormataNumero(ConverteComprimento(mm), UnidadeComprimento == QLatin1String("mm") ? 3 : 4);
}

cSensorLevante::cSensorLevante(const cMedicao& medicao, cConfig& config, QObject* pai)
    : QObject(pai), m_medicao(medicao), m_config(config)
{
}

bool cSensorLevante::Ativo() const { return m_config.SensorLevante.Tipo != TipoSensorLevante::Nenhum; }

double cSensorLevante::ToleranciaMM() const { return m_config.SensorLevante.ToleranciaMM; }

const cOpcoesSensorLevante& cSensorLevante::Opcoes() const { return m_config.SensorLevante; }

void cSensorLevante::DefineOpcoes(const cOpcoesSensorLevante& opcoes, cAvisos& avisos)
{
    // Compared before overwriting: the options are written to their file on every call, but the
    // gauge is restarted only when something changed.
    const bool mudou = !(opcoes == m_config.SensorLevante);
    m_config.SensorLevante = opcoes;
    GravaOpcoesSensorLevante(opcoes, avisos);
    if (mudou) Aplica();
}

void cSensorLevante::Aplica()
{
    const cOpcoesSensorLevante& o = m_config.SensorLevante;
    if (o.Tipo == TipoSensorLevante::RelogioSerial)
        m_relogio.Inicia(o.PortaRelogio, o.VelocidadeRelogio, BytesPedido(o.PedidoRelogio), o.RelogioEmPolegadas);
    else
        m_relogio.Para();
}

int cSensorLevante::Entrada() const
{
    switch (m_config.SensorLevante.Tipo) {
    // Analog input 0 is calibrated channel 3 and input 1 is channel 4; -1 means no analog input.
    case TipoSensorLevante::Analogica0: return 3;
    case TipoSensorLevante::Analogica1: return 4;
    default: return -1;
    }
}

double cSensorLevante::LevanteMM() const
{
    constexpr double nada = std::numeric_limits<double>::quiet_NaN();
    if (m_config.SensorLevante.Tipo == TipoSensorLevante::RelogioSerial) return m_relogio.LevanteMM();
    const int k = Entrada();
    // NaN rather than the last value while the bench data are not live.
    if (k < 0 || !m_medicao.DadosValidos()) return nada;
    // A non-positive factor means the input's unit is not a length, so no lift is given.
    const double fator = MilimetrosPorUnidade(UnidadeEntrada[size_t(k)]);
    if (fator <= 0) return nada;
    return m_medicao.Medicoes.Calibrado[size_t(k)] * fator;
}

QString cSensorLevante::Motivo() const
{
    if (!Ativo()) return {};
    if (m_config.SensorLevante.Tipo == TipoSensorLevante::RelogioSerial) return m_relogio.Motivo();
    const int k = Entrada();
    if (MilimetrosPorUnidade(UnidadeEntrada[size_t(k)]) <= 0)
        return QStringLiteral("a unidade da entrada analógica %1 (\"%2\") não é de comprimento: use mm ou pol")
            .arg(k - 3)
            .arg(UnidadeEntrada[size_t(k)]);
    if (!m_medicao.DadosValidos()) return QStringLiteral("sem leituras do banco");
    return {};
}

// value() yields an empty string for a type with no listed name.
QString cSensorLevante::Nome() const { return NomesSensorLevante().value(int(m_config.SensorLevante.Tipo)); }

bool cSensorLevante::DentroDaTolerancia(double medidoMM, double planejadoMM) const
{
    // A hair of margin so a reading exactly at the tolerance counts as within it.
    return std::isfinite(medidoMM) && std::isfinite(planejadoMM) &&
           std::fabs(medidoMM - planejadoMM) <= ToleranciaMM() + 1e-9;
}
