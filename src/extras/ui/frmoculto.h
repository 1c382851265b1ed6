// The hidden snake game window.
#pragma once

#include "extras/jogo.h"

#include <QTimer>
#include <QWidget>

class cAvisos;
class QPushButton;

class frmOculto : public QWidget
{
    Q_OBJECT
public:
    // avisos shows "Game Over"; null uses a standard message box.
    explicit frmOculto(QWidget* pai = nullptr, cAvisos* avisos = nullptr);

    cJogoCobra& Jogo() { return m_jogo; }
    QTimer& Timer1() { return m_timer; }
    QPushButton* cmdIniciar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Tick();

    class cTabuleiro;
    cJogoCobra m_jogo;
    QTimer m_timer;
    cTabuleiro* m_grade = nullptr;
    cAvisos* m_avisos;
};

// Opens the game (one at a time) as its own window over pai; closing it closes only the game.
frmOculto* AbreJogo(QWidget* pai, cAvisos* avisos = nullptr);
