// The comparison region of the main window: the graph, the results table, the slot panel, the
// test data panel, the test browser with its divider, and the two screens' toggle.
#pragma once

#include "display/ui/painelgauges.h"

#include <QObject>
#include <functional>

class QAction;
class QFrame;
class QToolButton;
class QWidget;
class cGradeResultados;
class cNavegadorTestes;
class cPainelCorridas;
class cPainelDadosEnsaio;
class cPictureGrafico;
class cPainelMotor;
class cSistema;
class cTabelaResultados;

class cPainelComparacao : public QObject
{
    Q_OBJECT
public:
    cPainelComparacao(cSistema& sistema, QWidget* centro);

    cPictureGrafico* picGrafico1 = nullptr;
    cTabelaResultados* Tabela = nullptr;
    cGradeResultados* Grid1 = nullptr;
    // The engine figures of the open tests, under the table of the comparison screen.
    cPainelMotor* fraAnaliseMotor = nullptr;
    cPainelCorridas* fraCorridas = nullptr;
    cPainelDadosEnsaio* fraDadosEnsaio = nullptr;
    cNavegadorTestes* Navegador = nullptr;
    QFrame* lblCO = nullptr;
    QToolButton* tbtnVariaveisW = nullptr;
    QToolButton* tbtnGraficoW = nullptr;

    bool TelaVisualizacao = false;
    // Divider position as a fraction of the client width.
    double RazaoDivisor = 0.17;
    // Runs the window's layout (the divider and the screen switch need it).
    std::function<void()> Dispoe;

    // The two screens.
    void MostraVisualizacao(bool visualizacao);
    // Visible slots, colours and variables to the graph and the table, then both redrawn.
    void Redesenha();
    // The engine panel's rows again (open tests, units, reference).
    void AtualizaMotor();
    // "Salvar" of the test data form armed a new test: the table lists its plan (lifts in
    // degrees are shown as angles).
    void TestePreparado(bool levanteEmGraus);
    // The valve opening of the running test's point in progress (the selectable dial's code 9).
    cPainelGauges::cAberturaAtual AberturaAtual() const;

signals:
    // The screen changed (the menu caption and the live displays follow).
    void telaMudou(bool visualizacao);

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    cSistema& m_sistema;
    int m_xPressao = -1;
    // Points of the running test captured so far (the sequence's own count drops to 0 before
    // the test's end is handled).
    int m_pontosCapturados = 0;
};
