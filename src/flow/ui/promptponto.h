// The "next point" prompt of the acquisition screen, large enough to read from the bench:
// which point comes ("Ponto 3 de 6"), the lift to set with its L/D (static test) or the
// pressure the sweep sets (dynamic test), and what the capture waits for or its countdown.
// Shown only while a test runs; a click puts it aside until the next point.
#pragma once

#include <QFrame>
#include <QString>
#include <QTimer>

class QLabel;
class cCapturaAutomatica;
class cControlePressao;
class cFlagTeste;
class cRegistrosTeste;
class cSequenciaTeste;

class cPromptPonto : public QFrame
{
    Q_OBJECT
public:
    cPromptPonto(const cSequenciaTeste& sequencia, const cCapturaAutomatica& captura, const cControlePressao& controle,
                 const cFlagTeste& flag, const cRegistrosTeste& registros, QWidget* pai);

    QLabel* lblPonto = nullptr;
    QLabel* lblAlvo = nullptr;
    QLabel* lblContagem = nullptr;
    // With a lift sensor: the measured lift and its difference from the plan, green within the
    // tolerance, orange outside it.
    QLabel* lblLevanteMedido = nullptr;

    // The place the layout gives it, and whether the acquisition screen is shown.
    void Posiciona(const QRect& area, bool telaAquisicao);
    // Texts again from the test state.
    void Atualiza();
    // A test is running and the prompt is not put aside: the layout gives it a band of its own.
    bool QuerEspaco() const;

signals:
    // QuerEspaco changed: the layout is done again.
    void espacoMudou();

public:

    static QString TextoPonto(int proximo, int total);
    // "Levante 4,50 mm   L/D 0,150", or without the L/D when the diameter is unknown.
    static QString TextoLevante(double mm, double diametroMM);
    static QString TextoPressao(double pressao);
    // "Medido 4,512 mm   Dif. +0,012 mm", or "Medido ---" without a live reading.
    static QString TextoMedido(double medidoMM, double planejadoMM);

protected:
    void resizeEvent(QResizeEvent* e) override;
    // A click puts the prompt aside until the next point, so what lies under it can be used.
    void mousePressEvent(QMouseEvent* e) override;

private:
    QString TextoEstado() const;
    bool MostraMedido() const;
    QTimer m_timerMedido;
    void AjustaFontes();

    const cSequenciaTeste& m_sequencia;
    const cCapturaAutomatica& m_captura;
    const cControlePressao& m_controle;
    const cFlagTeste& m_flag;
    const cRegistrosTeste& m_registros;
    bool m_telaAquisicao = true;
    // Put aside by a click for this point (-1: shown).
    int m_ocultoNoPonto = -1;
    bool m_queriaEspaco = false;
};
