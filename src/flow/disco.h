// The orifice disc: which orifice is in use, its flow constant and the flow dial's scale, the
// stepper moves, and the overflow protection that switches to the next orifice.
#pragma once

#include <QObject>
#include <QTimer>
#include <array>

class cAvisos;
class cControlePressao;
class cEnlace;
class cMedicao;
class cRegistrosTeste;
class cVariaveis;
struct cConfig;

class cDiscoOrificios : public QObject
{
    Q_OBJECT
public:
    cDiscoOrificios(cEnlace& enlace, cVariaveis& variaveis, cConfig& config, const cRegistrosTeste& registros,
                    const cMedicao& medicao, cControlePressao& controle, cAvisos& avisos, QObject* pai = nullptr);

    int NumOrificios = 6;
    std::array<int, 7> FluxoNominalOrificio{0, 25, 50, 100, 200, 300, 420};
    int OrificioAtual = 1;
    int PosicaoStepper = 0;
    double ConstanteFluxo = 0;
    // Full scale and divisions of the flow dial for the selected orifice.
    int MaximoGaugeFluxo = 25;
    int DivisoesGaugeFluxo = 5;
    bool DesligadoPorOverflow = false;
    // An overflow restarts the fan on the next orifice; false while a dynamic sweep runs, which
    // then pauses instead (the count tells it so).
    bool ReligaAposOverflow = true;
    int PausasPorOverflow = 0;
    // Overflow margin of the engineering window.
    double MargemOverflow = 0.03;

    // Selects an orifice: moves the disc, picks the flow constant, rescales the flow dial.
    void SteperOrificio(int n);
    // Flow dial's full scale and divisions for the orifice in use and the flow unit.
    void AtualizaEscalaFluxo();
    // Flow constant for the selected orifice and the next test's port type.
    void EscolheConstanteFluxo();
    // Orifice list of the identified bench, then the disc homes to orifice 1 unless the bench
    // has air flowing (one block is read to know); configuracaoConcluida once it is decided.
    void ConfiguraDiscoOrificios();
    bool ConfigurandoDisco() const { return m_configurando; }
    // The disc as at start-up, before a bench is known.
    void Reinicia();
    void VerificaOverflow();
    // The smallest orifice, from the one in use up, whose nominal flow holds fluxoCfm with a
    // margin; the largest when none does.
    int OrificioParaFluxo(double fluxoCfm) const;
    // The fan off, then the disc to orifice n; with religar the fan comes back on by itself once
    // the disc has turned, as after an overflow ("O" or "I" meanwhile cancels that).
    void TrocaOrificioParado(int n, bool religar);
    // A restart after an overflow or a change of orifice is pending.
    bool ReinicioPendente() const { return DesligadoPorOverflow; }
    // Fraction of an orifice's nominal flow a planned flow may use.
    static constexpr double FolgaPlanejada = 0.95;

    // Blocks the pressure gets to settle after an automatic restart (the stability window).
    static constexpr int BlocosAssentamento = 20;
    // Fresh blocks in a row over the orifice's capacity before the protection acts.
    static constexpr int BlocosOverflow = 3;

signals:
    void discoOrificiosMudou();
    void orificioSelecionado(int n);
    // The flow dial's scale changed (orifice or unit).
    void escalaFluxoMudou();
    // The disc of a bench just identified is homed (or kept where it is).
    void configuracaoConcluida();
    // A pending restart ended: the fan is back on, or it stays off (cancelled or refused).
    void reinicioTerminou(bool religou);

private:
    void ReiniciaAposOverflow();

    cEnlace& m_enlace;
    cVariaveis& m_variaveis;
    cConfig& m_config;
    const cRegistrosTeste& m_registros;
    const cMedicao& m_medicao;
    cControlePressao& m_controle;
    cAvisos& m_avisos;
    QTimer m_reinicio;
    int m_comandosNaParada = 0;
    int m_esperasDisco = 0;
    bool m_julgaAposReinicio = false;
    int m_blocosAcima = 0;
    bool m_configurando = false;
    quint64 m_blocoReinicio = 0;
};
