/*
 * Window for the snake game. cTabuleiro paints the shared cJogoCobra's cells as 7 px squares and
 * adds food where it is clicked. frmOculto owns the game and a QTimer: Iniciar starts the timer,
 * each timeout runs Tick, which steps the game and takes the new interval from it, and the arrow
 * keys turn the snake. At the end a message is shown and the window closes. WA_DeleteOnClose then
 * deletes it, so AbreJogo's QPointer turns null and the next call builds a fresh game.
 */
#include "extras/ui/frmoculto.h"

#include "base/avisos.h"
#include "base/funcoes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace {
// One cell's side in pixels, so the board is 700x700.
constexpr int Celula = 7;
}

class frmOculto::cTabuleiro : public QWidget
{
public:
    cTabuleiro(cJogoCobra& jogo, QWidget* pai) : QWidget(pai), m_jogo(jogo)
    {
        setFixedSize(cJogoCobra::Lado * Celula, cJogoCobra::Lado * Celula);
        // The board never takes focus, so the arrow keys stay with the window.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QColor cor(50, 0, 0);
        // Every update repaints all 10,000 cells.
        for (int l = 0; l < cJogoCobra::Lado; ++l)
            for (int c = 0; c < cJogoCobra::Lado; ++c)
                if (m_jogo.Pintada(c, l)) p.fillRect(c * Celula, l * Celula, Celula, Celula, cor);
    }
    // A click on a cell adds food there.
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint pos = e->position().toPoint();
        // Pixels are divided by Celula to give the cell; Pinta ignores cells outside the grid.
        m_jogo.Pinta(pos.x() / Celula, pos.y() / Celula);
        update();
    }

private:
    cJogoCobra& m_jogo;
};

frmOculto::frmOculto(QWidget* pai, cAvisos* avisos) : QWidget(pai, Qt::Window), m_avisos(avisos)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmOculto"));
    setWindowTitle(TituloPrograma);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The window takes focus so it receives the arrow keys.
    setFocusPolicy(Qt::StrongFocus);

    m_grade = new cTabuleiro(m_jogo, this);
    m_grade->move(29, 31);
    // Margins: 29 px on each side, 31 px at the top for the button row, 24 px at the bottom.
    setFixedSize(m_grade->width() + 2 * 29, m_grade->height() + 31 + 24);

    cmdIniciar = new QPushButton(QStringLiteral("Iniciar"), this);
    cmdIniciar->setObjectName(QStringLiteral("cmdIniciar"));
    cmdIniciar->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0); color: black;"));
    // The button takes no focus, and its handler hands focus back to the window, so the arrows
    // keep steering.
    cmdIniciar->setFocusPolicy(Qt::NoFocus);
    cmdIniciar->adjustSize();
    cmdIniciar->move((width() - cmdIniciar->width()) / 2, 3);
    connect(cmdIniciar, &QPushButton::clicked, this, [this] {
        m_timer.start();
        setFocus();
    });

    // 90 food cells are scattered before the start; the first interval is the game's initial 10
    // ms.
    m_jogo.EspalhaComida(90);
    m_timer.setInterval(m_jogo.Intervalo());
    connect(&m_timer, &QTimer::timeout, this, &frmOculto::Tick);
}

void frmOculto::Tick()
{
    // The timer stops before the message. A message box runs its own event loop, so otherwise Tick
    // would keep firing beneath it.
    if (m_jogo.Passo() == cJogoCobra::FimDeJogo) {
        m_timer.stop();
        const QString texto = QStringLiteral("Game Over!!! Muahahahah!!");
        if (m_avisos)
            m_avisos->Mensagem(texto);
        else
            QMessageBox::information(this, TituloPrograma, texto);
        close();
        return;
    }
    // The interval is read again each tick, so meals speed the game up.
    m_timer.setInterval(m_jogo.Intervalo());
    m_grade->update();
}

void frmOculto::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left: m_jogo.MudaDirecao(cJogoCobra::Esquerda); break;
    case Qt::Key_Right: m_jogo.MudaDirecao(cJogoCobra::Direita); break;
    case Qt::Key_Up: m_jogo.MudaDirecao(cJogoCobra::Cima); break;
    case Qt::Key_Down: m_jogo.MudaDirecao(cJogoCobra::Baixo); break;
    // Other keys go to the base handler; the four arrows are consumed here.
    default: QWidget::keyPressEvent(e); return;
    }
}

void frmOculto::mousePressEvent(QMouseEvent* e)
{
    // A click anywhere on the window takes focus back for the arrows.
    setFocus();
    QWidget::mousePressEvent(e);
}

// Only the game ends: the program and its bench go on.
void frmOculto::closeEvent(QCloseEvent* e)
{
    // Stopping the timer prevents any Tick after the window has gone.
    m_timer.stop();
    e->accept();
}

frmOculto* AbreJogo(QWidget* pai, cAvisos* avisos)
{
    // The QPointer follows the one open window and turns null when that window is deleted on
    // close. While a window is open, the pai and avisos of later calls are ignored.
    static QPointer<frmOculto> aberto;
    if (!aberto) aberto = new frmOculto(pai, avisos);
    aberto->show();
    aberto->raise();
    aberto->activateWindow();
    return aberto;
}
