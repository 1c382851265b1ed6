// The acquisition screen's keys and its "Novo Teste" button. The main window previews every key
// aimed at it; this controller decides which act: never while a text box has the focus, a
// dialog is open or the key is meant for another window.
#pragma once

#include <QObject>

class QKeyEvent;
class QPushButton;
class QWidget;
class frmGauges;

class cTeclasAquisicao : public QObject
{
    Q_OBJECT
public:
    cTeclasAquisicao(frmGauges& janela, QWidget* centro);

    // "Novo Teste" on the screen.
    QPushButton* cmdLocal = nullptr;

    // A key aimed at alvo: true when it acted (the key is then used up).
    bool TrataTecla(QObject* alvo, QKeyEvent* e);
    // Keys may act now: the window is the one addressed, no dialog is open, no text box has
    // the focus.
    bool TeclasLivres(QObject* alvo) const;

private:
    // F: the fan button opposite to the fan's state gets the focus and is pressed.
    void AlternaVentilador();

    frmGauges& m_janela;
};
