// Hands-free capture: with the option on and a test running, a point is asked for exactly as
// Space asks for it, once the flow has stayed stable for the set time. A static test's next
// point waits until the flow has moved away from the last captured point (the lift was
// changed) and settled again; a dynamic test captures each pressure its sweep has set.
// Nothing is captured from stale data, with the fan off, while the orifice protection acts or
// while a message waits for the operator.
#pragma once

#include "settings/opcoesmaoslivres.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

class cAvisosEncaminhados;
class cControlePressao;
class cDiscoOrificios;
class cEnlace;
class cFlagTeste;
class cMedicao;
class cRegistrosTeste;
class cSequenciaTeste;
struct cConfig;

class cCapturaAutomatica : public QObject
{
    Q_OBJECT
public:
    enum class Estado {
        Desligada,           // option off
        SemTeste,            // no test armed
        SemVentilador,       // fan off
        SemDados,            // bench or adapter lost, no fresh block
        Pausada,             // a message or window is open, or the orifice protection acts
        AguardaVarredura,    // dynamic: the sweep has not set this point's pressure yet
        MudeOLevante,        // static: the flow is still that of the last point
        SemLevante,          // static on a lift sensor: no live lift reading
        AjusteOLevante,      // static on a lift sensor: the lift is off the next planned one
        AguardaEstabilidade, // the flow is not stable yet
        Contando,            // stable: counting down the set time
        Capturando,          // a capture is running
    };

    // The bench does not answer or the adapter is gone (its fan may still be running).
    bool BancoPerdido() const;
    bool AdaptadorRemovido() const;

    cCapturaAutomatica(const cEnlace& enlace, const cMedicao& medicao, const cControlePressao& controle,
                       const cDiscoOrificios& disco, const cFlagTeste& flag, const cRegistrosTeste& registros,
                       cSequenciaTeste& sequencia, const cAvisosEncaminhados& avisos, cConfig& config,
                       QObject* pai = nullptr);

    // A static test's lift counts as changed when the flow at the target pressure differs from
    // the last point's by this fraction (at least MudancaMinimaCfm); the pressure's own wander
    // is taken out by that correction.
    static constexpr double MudancaMinima = 0.02;
    static constexpr double MudancaMinimaCfm = 0.3;
    // Without a new real-time block for this long the values are stale.
    static constexpr int LimiteBlocoMs = 1000;

    bool Ativa() const;
    const cOpcoesMaosLivres& Opcoes() const;
    // The test data form's choice: kept and written to its file.
    void DefineOpcoes(const cOpcoesMaosLivres& opcoes, cAvisos& avisos);
    Estado EstadoAtual() const { return m_estado; }
    // Whole seconds left of the stable time while counting (0 once it has run out and the
    // status timer has not armed the capture yet); -1 otherwise.
    int SegundosRestantes() const;
    // Set by the windows: true while a modal window is open.
    std::function<bool()> JanelaAberta;

    // What hands-free is doing or waiting for, said once for the banner and the state line.
    // curta: the banner's few words; otherwise the state line's, with the key or act that
    // continues. Empty when the option is off or no test is armed.
    QString Orientacao(bool curta) const;
    // The state again from the live values; captures when the stable time has run out.
    void Avalia();
    // The state again, never a capture (for reactions inside other handlers).
    void AtualizaEstado();
    // A point was written (by Space or by this component): a static test measures the next
    // lift against it and the count starts again.
    void PontoCapturado(int linha);

signals:
    // The state or the seconds left changed.
    void estadoMudou();
    // This component's capture wrote the point of row linha.
    void capturaAutomatica(int linha);

private:
    Estado Calcula();
    void Publica(Estado e);

    const cEnlace& m_enlace;
    const cMedicao& m_medicao;
    const cControlePressao& m_controle;
    const cDiscoOrificios& m_disco;
    const cFlagTeste& m_flag;
    const cRegistrosTeste& m_registros;
    cSequenciaTeste& m_sequencia;
    const cAvisosEncaminhados& m_avisos;
    cConfig& m_config;
    QTimer m_relogio;
    QElapsedTimer m_estavel;
    QElapsedTimer m_desdeBloco;
    quint64 m_blocos = 0;
    // Flow at the target pressure over the last second (one sample per look with a new block),
    // so the comparison with the last point is not made on one noisy value.
    std::array<double, 10> m_amostras{};
    int m_numAmostras = 0;
    int m_proximaAmostra = 0;
    double MediaRecente() const;
    void AjustaRelogio();
    // The point the static rule compares with, and whether the flow has left it since.
    int m_pontoReferencia = -1;
    bool m_saiu = false;
    bool m_solicitando = false;
    Estado m_estado = Estado::Desligada;
    int m_segundos = -1;
    // The capture in progress was asked for by this class (not by Space).
    bool m_capturaPropria = false;
    // Why the last capture on the measured lift ended without a point, and when.
    QString m_semPonto;
    QElapsedTimer m_desdeSemPonto;
};
