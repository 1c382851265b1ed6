// The test sequence: a defined test is armed, each capture averages ten samples into the next
// row of the live slot and slot 0, the last one saves the test; a dynamic test steps its
// pressures. Every captured point is also kept in a recovery file until the test is saved.
#pragma once

#include "records/dadoscorrida.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

struct EntradasArquivoTeste;
class cAvisos;
class cControlePressao;
class cDiscoOrificios;
class cEnlace;
class cFlagTeste;
class cMedicao;
class cRegistrosTeste;
class cSensorLevante;
class cVariaveis;
struct cConfig;

// What the test file takes from the bench and the settings.
EntradasArquivoTeste MontaEntradasArquivo(const cEnlace& enlace, const cConfig& config, int numOrificios);

// What the test data form's "Salvar" hands over: the lists built from the rows it accepted
// (point 1 at index 0).
using cDefinicaoTeste = cListasTeste;

class cSequenciaTeste : public QObject
{
    Q_OBJECT
public:
    // Where a capture is: free, taking the point's ten samples, writing the finished test, or
    // asking about its writing (a folder gone, or whether to try again).
    enum class EstadoCaptura { Livre, Amostrando, Gravando, PerguntandoGravacao };
    // Where a dynamic test's pressure sweep is: stopped, waiting the 12 s between set-points,
    // waiting for the bench to take the fan-on, waiting for the point to be captured, or waiting
    // with the fan off while the disc turns to a larger orifice (hands-free: it comes back on by
    // itself and the sweep goes on at the same point).
    enum class EstadoVarredura { Parada, AguardandoIntervalo, LigandoVentilador, AguardandoCaptura, AguardandoReinicio };

    cSequenciaTeste(cEnlace& enlace, cVariaveis& variaveis, cConfig& config, cRegistrosTeste& registros,
                    cMedicao& medicao, cControlePressao& controle, cDiscoOrificios& disco, cFlagTeste& flag,
                    cAvisos& avisos, QObject* pai = nullptr);

    int NumPontos = 6;
    // Points captured so far; the next capture writes row PontoAtual + 1.
    int PontoAtual = 0;
    bool PontoCapturado = false;
    bool CapturaLiberada = false;
    double AreaValvulaAtual = 0;
    // Index 1.. as the point numbers; index 0 unused.
    std::array<double, 22> ListaPressoes{};
    std::array<double, 22> ListaLevantesMM{};
    std::array<double, 22> ListaLD{};
    // Point of the running dynamic sequence (0 when not running).
    int PontoDinamico = 0;
    bool Capturando() const { return m_estadoCaptura != EstadoCaptura::Livre; }
    EstadoCaptura EstadoDaCaptura() const { return m_estadoCaptura; }
    EstadoVarredura EstadoDaVarredura() const { return m_estadoVarredura; }

    // "Salvar" of the test data form: the test is armed, the disc homes, the set-point takes the
    // first pressure. Numbering starts again at point 1.
    void ArmaTeste(const cDefinicaoTeste& definicao);
    // The measured lift (set by the owner); without one, or with no sensor chosen, the points
    // take the plan's lifts.
    cSensorLevante* Sensor = nullptr;
    // Space or a click on the state text. noLevante: hands-free on a measured lift, so the lift
    // must stay within the tolerance of the plan's during the samples.
    void SolicitaCaptura(bool noLevante = false);
    // The armed test's points take the measured lift (a sensor chosen, openings not in degrees).
    bool UsaLevanteMedido() const;
    // The plan's lift of the next point (mm).
    double LevantePlanejadoProximo() const;
    // Why a capture asked for now would not start (empty when it would).
    QString MotivoSemCaptura() const;
    // The operator's Space: captures, or says briefly why it cannot (capturaRecusada).
    bool CapturaDoOperador();
    // "I" with a dynamic test armed starts the pressure steps; true when it did.
    bool IniciaSequenciaDinamica();
    // The test is given up (screen cleared, visualisation screen).
    void AbandonaTeste();
    // The program closes: a capture or a sweep in progress ends without a point.
    void Encerra();
    // The test-pressure unit changed: the armed test's pressures are the same pressures in the new
    // unit.
    void ConvertePressoes(const QString& de, const QString& para);
    // A calibration began: a capture or a sweep in progress ends; the test waits for "I".
    void PausaParaCalibracao() { AvaliaInterrupcoes(); }
    // The status timer's tick arms the next capture.
    void ArmaCaptura() { CapturaLiberada = true; }
    // The recovery file of a test cut short, if there is one (empty otherwise).
    static QString CaminhoRecuperacao();
    // Where it waits while the operator is asked about it.
    static QString CaminhoRecuperacaoOferecida();
    // At start-up: a test cut short is offered back (the question does not hold the start-up
    // up); kept means saved as a normal test file.
    void OfereceRecuperacao();

signals:
    // The first capture of a test: older tests move down one slot (the live test takes slot 0).
    void inicioTeste();
    // A point was written into the live slot and slot 0 (graph and table follow).
    void pontoCapturado(int linha);
    // The sample counter of a capture in progress (0 when done).
    void amostra(int i);
    // The test was written to its file (or the write failed: salvo false).
    void fimTeste(bool salvo);
    // The finished test is on disk, announced right now (before its notice waits).
    void testeSalvo();
    // The operator's Space was refused, for this reason.
    void capturaRecusada(const QString& motivo);
    // A capture ended without a point, for this reason.
    void capturaSemPonto(const QString& motivo);
    // The status timer restarts with every capture.
    void reiniciaTimerStatus();

private:
    void PegarVariaveisAgora();
    // Every 10 ms while sampling: the next sample once the flow was stable for its time.
    void PassoAmostragem();
    void InterrompeCaptura(const QString& motivo = {});
    void RegistraPonto();
    void PerguntaRegravar();
    // Writes the finished test; a question the writing asks (its folder is gone) is asked
    // without blocking, then the writing is done again with the answer. Ends in ConcluiTeste or
    // PerguntaRegravar.
    void GravaTesteFinal(bool primeira);
    void ConcluiTeste(bool salvo);
    void TrataInicioTeste();
    void GuardaRecuperacao(bool guardar);
    // The sweep's steps: the next point, its set-point, the fan, the end.
    void PassoVarredura();
    void AplicaPressaoVarredura();
    void AguardaCapturaVarredura();
    // The fan on (when it is not) by the operator's "I", then seguir; else the sweep ends.
    void LigaESegue(const std::function<void()>& seguir);
    void TerminaVarredura();
    // After point r of a sweep: the flow at the sweep's highest pressure still to come is known
    // (it grows with the square root of the pressure); a larger orifice is chosen now when the
    // one in use would not hold it. True when the sweep waits for (or paused for) the change.
    bool PlanejaOrificio(int r);
    void AguardaReinicio(EstadoVarredura depois);
    // The fan went off, the test was given up or the bench was lost: the sweep stops.
    bool SequenciaParada() const;
    // Reacts to the fan, the bench and the data at once (a capture or a sweep ends).
    void AvaliaInterrupcoes();
    void GravaRecuperacao();
    void ApagaRecuperacao();

    cEnlace& m_enlace;
    cVariaveis& m_variaveis;
    cConfig& m_config;
    cRegistrosTeste& m_registros;
    cMedicao& m_medicao;
    cControlePressao& m_controle;
    cDiscoOrificios& m_disco;
    cFlagTeste& m_flag;
    cAvisos& m_avisos;
    EstadoCaptura m_estadoCaptura = EstadoCaptura::Livre;
    EstadoVarredura m_estadoVarredura = EstadoVarredura::Parada;
    bool m_dinamico = false;
    // Sampling: the point's row, the sums, the sample count and when the next sample is due.
    int m_linhaCaptura = 0;
    double m_somaP = 0, m_somaQ = 0, m_somaL = 0;
    int m_amostra = 0;
    bool m_capturaNoLevante = false;
    bool m_levanteMedido = false;
    qint64 m_prazoAmostra = 0;
    QElapsedTimer m_relogioCaptura;
    QTimer m_timerAmostra;
    // Sweep: what it changed, and whether the operator's "I" may still switch the fan on.
    bool m_religavaAposOverflow = true;
    int m_pausasAntes = 0;
    bool m_pedidoDoOperador = false;
    int m_comandosNoInicio = 0;
    QTimer m_timerVarredura;
    EstadoVarredura m_estadoAposReinicio = EstadoVarredura::AguardandoCaptura;
    // Why the sweep paused, said when it stops (empty: the overflow protection's own reason).
    QString m_motivoPausa;
    // The older tests were pushed down for the test in progress (by its first capture).
    bool m_corridasEmpurradas = false;
    QElapsedTimer m_ultimoPassoDinamico;
};
