// The live pipeline's computations: decode the real-time block, filter, calibrate, derive flow.
#include "flow/medicao.h"

#include "link/enlace.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <cmath>

cMedicao::cMedicao(const cEnlace& enlace, cConfig& config, QObject* pai)
    : QObject(pai), m_enlace(enlace), m_config(config)
{
}

void cMedicao::Reinicia()
{
    // Start-up values: every alarm bit set and the default serial, matching cMedicoes' own
    // defaults.
    Medicoes.Alarmes = 0xFF;
    Medicoes.SerieBanco = QStringLiteral("000000000000001");
    FirmwareDesatualizado = false;
    // -1 matches no byte value, so the first block after a reset never decides the firmware check
    // on its own.
    m_nivelAnterior = -1;
    // The controller settings file's values are in use until the bench reports its own.
    Medicoes.Momento = m_config.Momento;
    Medicoes.Circunferencia = m_config.Circunferencia;
    Medicoes.Ressaltos = m_config.Ressaltos;
    // Emits validadeMudou only if the data were live, since DefineDadosValidos ignores no-change
    // calls.
    DefineDadosValidos(false);
}

void cMedicao::DefineDadosValidos(bool validos)
{
    // Listeners such as the sequence's AvaliaInterrupcoes are thus told once per transition, not
    // on every tick.
    if (m_validos == validos) return;
    m_validos = validos;
    emit validadeMudou(validos);
}

bool cMedicao::DecodificaBlocoNovo(int orificioAtual, double constanteFluxo)
{
    // An unchanged BlocosRecebidos means nothing new arrived; on the fifth such tick in a row the
    // data stop being live, and later ticks change nothing more.
    if (m_enlace.BlocosRecebidos == m_blocoDecodificado) {
        if (++m_ticksSemBloco >= TicksSemBlocoMaximo) DefineDadosValidos(false);
        return false;
    }
    m_blocoDecodificado = m_enlace.BlocosRecebidos;
    m_ticksSemBloco = 0;
    DecodificaBloco(orificioAtual, constanteFluxo);
    DefineDadosValidos(true);
    return true;
}

bool cMedicao::ArPassandoNoBloco() const
{
    const auto& b = m_enlace.BlocoTempoReal;
    // Each value is a big-endian 16-bit pair, e.g. bytes 0x01, 0x2C give 300, which reads as 30.0
    // % fan power.
    auto par = [&b](int i) { return b[size_t(i)] * 256 + b[size_t(i + 1)]; };
    const cConfig& c = m_config;
    const double potencia = par(10) / 10.0;
    // Uses the same gain and offset pairs as Calibrado: index 1 for flow, 0 for test pressure, on
    // the unfiltered counts.
    const double fluxo = c.GanhoEntrada[1] * ContagemParaPolH2O(par(12)) + c.OffsetEntrada[1];
    const double teste = c.GanhoEntrada[0] * ContagemParaPolH2O(par(14)) + c.OffsetEntrada[0];
    // A stopped fan reads 0 % and a few hundredths of PolH2O of sensor noise.
    return potencia > 2 || std::fabs(fluxo) > 0.5 || std::fabs(teste) > 0.5;
}

void cMedicao::DecodificaBloco(int orificioAtual, double constanteFluxo)
{
    const auto& b = m_enlace.BlocoTempoReal;
    auto par = [&b](int i) { return b[size_t(i)] * 256 + b[size_t(i + 1)]; };
    cMedicoes& m = Medicoes;
    cConfig& c = m_config;

    m.Contador = par(0);
    // Each channel has its own filter length (20, 20, 35, 10); a longer length smooths more and
    // follows a change more slowly.
    m.ContagemSwirl = m.FiltroSwirl.Aplica(par(2), 20);
    m.Ressaltos = b[6];
    m.Status = b[7];
    // Latched: once any block sets bit 0 the bench is treated as reporting its fan, and this class
    // never clears it.
    if (m.Status & 1) m_bitVentilador = true;
    m.Momento = par(8) / 1000.0;
    m.PotenciaMotor = par(10) / 10.0;
    m.PressaoFluxoBruta = ContagemParaPolH2O(m.FiltroFluxo.Aplica(par(12), 20));
    m.PressaoTesteBruta = ContagemParaPolH2O(m.FiltroTeste.Aplica(par(14), 35));
    m.PressaoAuxBruta = ContagemParaPolH2O(m.FiltroAux.Aplica(par(16), 10));
    m.PressaoAtm = par(18) / 10.0;
    m.TemperaturaAmbiente = par(20) / 10.0;
    m.AnalogicaBruta[0] = par(22) * 0.00487585533;
    m.AnalogicaBruta[1] = par(24) * 0.00487585533;
    m.Alarmes = b[26];
    m.AnalogicaBruta[2] = par(27) * 0.00487585533;
    m.Circunferencia = par(29) / 1000.0;
    m.PassosPendentes = par(31);
    m.Crc33 = b[33];
    m.Crc34 = b[34];
    m.NivelFirmware = b[35];
    // The level of two blocks in a row decides, never a single odd one.
    if (m.NivelFirmware == m_nivelAnterior) FirmwareDesatualizado = m.NivelFirmware < 54;
    m_nivelAnterior = m.NivelFirmware;
    QString serie;
    // The serial is bytes 36..50, 15 characters, with any control byte below 32 shown as '0'.
    for (int i = 36; i <= 50; ++i) serie += QChar(b[size_t(i)] >= 32 ? b[size_t(i)] : '0');
    m.SerieBanco = serie;

    const std::array<double, 6> bruto{m.PressaoTesteBruta, m.PressaoFluxoBruta, m.PressaoAuxBruta,
                                      m.AnalogicaBruta[0], m.AnalogicaBruta[1], m.AnalogicaBruta[2]};
    // Six channels in the order test, flow, auxiliary pressure, analog 0..2, each gain times raw
    // plus offset.
    for (size_t k = 0; k < 6; ++k) m.Calibrado[k] = c.GanhoEntrada[k] * bruto[k] + c.OffsetEntrada[k];

    // Values the controller settings file remembers between runs.
    c.Momento = m.Momento;
    c.Circunferencia = m.Circunferencia;
    c.Ressaltos = m.Ressaltos;
    c.SerieBloco = m.SerieBanco;

    // FatorOrificio is indexed from 1, so the orifice is clamped to 1..6 before use.
    const int orificio = qBound(1, orificioAtual, 6);
    const double fator = c.FatorOrificio[size_t(orificio)];
    m.FluxoOrificio = FluxoDaPressao(m.Calibrado[1], constanteFluxo, orificio);
    m.FluxoMedido = m.FluxoOrificio * fator;
    // The target-pressure scaling works on the uncorrected orifice flow and applies the factor
    // afterwards, as FluxoMedido does; it is 0 while the test pressure is not positive.
    m.FluxoCorrigidoAtual = FluxoAlvo(m.Calibrado[0], c.PressaoTesteAlvo, m.FluxoOrificio) * fator;
    m.VelocidadePorta = VelocidadeDaPressao(m.Calibrado[2], m.PressaoAtm, m.TemperaturaAmbiente);
}
