// The slot panel of the main window (fraCorridas): per comparison slot a visibility box, the
// two curve colours and the test's name; the name's menu and the clear button.
#pragma once

#include <QFrame>
#include <QString>
#include <array>

class QAction;
class QCheckBox;
class QMenu;
class QToolButton;
class cCorridas;
class cMarcaCor;
class cRotuloElidido;

class cPainelCorridas : public QFrame
{
    Q_OBJECT
public:
    explicit cPainelCorridas(cCorridas& corridas, QWidget* pai = nullptr);

    std::array<QCheckBox*, 5> chkCorrida{};
    std::array<cMarcaCor*, 5> shpCorrida{};
    std::array<cMarcaCor*, 5> shpCorridaD{};
    std::array<cRotuloElidido*, 5> lblCorridaS{};
    // Closes that slot's test (shown only on a slot holding one).
    std::array<QToolButton*, 5> cmdFechar{};
    // The name's menu and its entries; they act on MenuCorrida().
    QMenu* popMNU4 = nullptr;
    QAction* menuNovaCurvaCorridasS = nullptr;
    QAction* menuApagarCurvaCorridasS = nullptr;
    QAction* menuApagarTdCurvasCorridasS = nullptr;
    QAction* menuReferenciaS = nullptr;
    QToolButton* cmdX = nullptr;

    // The slot whose name was right-clicked last.
    int MenuCorrida() const { return m_menuCorrida; }
    // Opens the name's menu for slot i (what a right-button release on the name does).
    void AbreMenu(int slot);
    // Names, boldness, greying and boxes from the slots.
    void Atualiza();
    // A slot whose curves the graph leaves out says so: a short caption after its name (the name
    // is never the part cut) and the explanation as the name's tool tip; empty texts clear it.
    void DefineAvisoCurva(int slot, const QString& curto, const QString& explicacao);
    QString AvisoCurva(int slot) const { return slot >= 0 && slot < 5 ? m_avisoCurto[size_t(slot)] : QString(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    cCorridas& m_corridas;
    int m_menuCorrida = 0;
    std::array<QString, 5> m_avisoCurto, m_avisoExplicacao;
};
