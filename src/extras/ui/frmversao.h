// The version window: the program's name and version and who made it; the version line hides
// the game.
#pragma once

#include <QDialog>

class cAvisos;
class QLabel;
class QPushButton;

class frmVersao : public QDialog
{
    Q_OBJECT
public:
    frmVersao(cAvisos& avisos, QWidget* pai = nullptr);

    QLabel* Label[11] = {};
    QPushButton* cmdFechar = nullptr;
    // Clicks on the version line since the window was made.
    int Cliques() const { return m_cliques; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CliqueVersao();
    cAvisos& m_avisos;
    int m_cliques = 0;
};
