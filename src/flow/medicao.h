// Live values: the real-time block decoded, filtered and calibrated, and the flow derived from it.
#pragma once

#include "flow/fluxo.h"

#include <QObject>
#include <QString>
#include <array>

class cEnlace;
struct cConfig;

struct cMedicoes {
    int Contador = 0;               // bytes 0-1
    cFiltro FiltroSwirl, FiltroFluxo, FiltroTeste, FiltroAux;
    double ContagemSwirl = 0;
    int Ressaltos = 1;              // byte 6
    int Status = 0;                 // byte 7
    double Momento = 10;            // bytes 8-9
    double PotenciaMotor = 0;       // percent
    double PressaoFluxoBruta = 0, PressaoTesteBruta = 0, PressaoAuxBruta = 0;
    double PressaoAtm = 0, TemperaturaAmbiente = 0;
    std::array<double, 3> AnalogicaBruta{};
    int Alarmes = 0xFF;             // byte 26: all set until the first block
    double Circunferencia = 1;      // bytes 29-30
    int PassosPendentes = 0;
    int Crc33 = 0, Crc34 = 0;
    int NivelFirmware = 0;
    QString SerieBanco = QStringLiteral("000000000000001");
    std::array<double, 6> Calibrado{}; // test, flow, auxiliary pressure (PolH2O), analog 0..2
    // Flow through the orifice before its calibration factor, Cfm; the displays convert it and
    // then apply the factor.
    double FluxoOrificio = 0;
    double FluxoMedido = 0;         // flow through the orifice, factor applied, Cfm
    double FluxoCorrigidoAtual = 0;
    double VelocidadePorta = 0;
};

class cMedicao : public QObject
{
    Q_OBJECT
public:
    cMedicao(const cEnlace& enlace, cConfig& config, QObject* pai = nullptr);

    cMedicoes Medicoes;
    bool FirmwareDesatualizado = false;
    // In debug mode the engineering window's offsets move the "Momento:", "Circunf:" and
    // "Ressaltos:" values (index 0, 1, 2) wherever they are used; the settings file keeps the
    // bench's own values.
    bool ModoDepuracao = false;
    std::array<double, 3> OffsetDepuracao{};
    double MomentoEfetivo() const { return Medicoes.Momento + Offset(0); }
    double CircunferenciaEfetiva() const { return Medicoes.Circunferencia + Offset(1); }
    double RessaltosEfetivos() const { return Medicoes.Ressaltos + Offset(2); }

    // Decodes the last real-time block and computes the derived values for the orifice and
    // flow constant in use.
    void DecodificaBloco(int orificioAtual, double constanteFluxo);
    // The update tick's decode: only a block received since the last decode is decoded (the
    // values become live); true when one was. Some ticks in a row without one and the values
    // stop being live, so no display keeps a frozen figure.
    bool DecodificaBlocoNovo(int orificioAtual, double constanteFluxo);
    static constexpr int TicksSemBlocoMaximo = 5;
    // Air moves through the bench by the last block received (fan power or either pressure
    // above what a stopped fan leaves), judged on the block's own values, not the filtered ones.
    bool ArPassandoNoBloco() const;
    // A bench that reports its fan in status bit 0 (seen set once): whether the last block says
    // it runs. Benches that never set it are judged by their air alone.
    bool BitVentiladorConhecido() const { return m_bitVentilador; }
    bool VentiladorParadoNoBloco() const { return m_bitVentilador && (Medicoes.Status & 1) == 0; }
    // Start-up state: no block yet, every alarm set.
    void Reinicia();
    // False while the values on screen are not live (no bench, lost link, adapter gone).
    bool DadosValidos() const { return m_validos; }
    void DefineDadosValidos(bool validos);

signals:
    // The live values became live again, or stopped being live.
    void validadeMudou(bool validos);

private:
    double Offset(int i) const { return ModoDepuracao ? OffsetDepuracao[size_t(i)] : 0.0; }

    const cEnlace& m_enlace;
    cConfig& m_config;
    bool m_validos = false;
    quint64 m_blocoDecodificado = 0;
    int m_ticksSemBloco = 0;
    bool m_bitVentilador = false;
    int m_nivelAnterior = -1;
};
