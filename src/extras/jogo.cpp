/*
 * Snake rules on a 100x100 grid of painted cells. Food and the snake's body share one cell array,
 * so the rules cannot tell them apart. m_corpo lists segments from tail to head. Each Passo drops
 * the tail and moves the head one cell, and if the new cell was painted it puts the tail back. The
 * window reads Intervalo after each step to set its timer.
 */
#include "extras/jogo.h"

#include <QRandomGenerator>

cJogoCobra::cJogoCobra() : m_celulas(Lado * Lado, false)
{
    // Three segments on row 20, columns 18..20, so the head starts at column 20 heading right.
    for (int c = 18; c <= 20; ++c) {
        m_corpo.append(QPoint(c, 20));
        Pinta(c, 20);
    }
}

void cJogoCobra::EspalhaComida(int n)
{
    auto* r = QRandomGenerator::global();
    // bounded(1, Lado) gives 1..99. A repeated cell is painted again, so fewer than n cells may
    // end up with food.
    for (int i = 0; i < n; ++i) Pinta(r->bounded(1, Lado), r->bounded(1, Lado));
}

bool cJogoCobra::Pintada(int coluna, int linha) const
{
    if (coluna < 0 || coluna >= Lado || linha < 0 || linha >= Lado) return false;
    return m_celulas[linha * Lado + coluna];
}

void cJogoCobra::Pinta(int coluna, int linha, bool pintada)
{
    if (coluna < 0 || coluna >= Lado || linha < 0 || linha >= Lado) return;
    m_celulas[linha * Lado + coluna] = pintada;
}

void cJogoCobra::MudaDirecao(Direcao d)
{
    // The table is indexed by Direcao value and slot 0 is unused. Example: Esquerda (2) is refused
    // while moving Direita. Values outside 1..4 are ignored.
    const Direcao oposta[] = {Direita, Esquerda, Direita, Cima, Baixo};
    if (d >= Direita && d <= Cima && m_direcao != oposta[d]) m_direcao = d;
}

cJogoCobra::Resultado cJogoCobra::Passo()
{
    const QPoint cabeca = Cabeca();
    // The border is checked before moving, so the head stands one tick on column or row 99 (or 1)
    // before the game ends. Example: a head at x 98 moving right goes to 99, and the next Passo
    // returns FimDeJogo.
    if (cabeca.x() > Lado - 2 || cabeca.x() < 2 || cabeca.y() > Lado - 2 || cabeca.y() < 2) return FimDeJogo;
    // An interval of 1 lasts a single tick before going back to 2.
    if (m_intervalo == 1) m_intervalo = 2;

    // The tail leaves before the look ahead, so stepping into the cell it just left is not a meal.
    const QPoint cauda = m_corpo.takeFirst();
    Pinta(cauda.x(), cauda.y(), false);
    QPoint nova = cabeca;
    switch (m_direcao) {
    case Direita: nova.rx() += 1; break;
    case Esquerda: nova.rx() -= 1; break;
    case Baixo: nova.ry() += 1; break;
    case Cima: nova.ry() -= 1; break;
    }
    // Food or the snake's own body ahead: it is eaten and the tail stays (up to the limit).
    const bool comeu = Pintada(nova.x(), nova.y());
    if (comeu) {
        // Example: with 199 segments, 198 remain after takeFirst; 199 < 200 keeps the tail, and
        // the append makes 200. At 200, 200 < 200 fails and the length stays 200.
        if (m_corpo.size() + 1 < SegmentosMaximos) {
            m_corpo.prepend(cauda);
            Pinta(cauda.x(), cauda.y());
        }
        // Each meal takes 1 ms off the interval, down to 1.
        if (m_intervalo > 1) --m_intervalo;
    }
    m_corpo.append(nova);
    Pinta(nova.x(), nova.y());
    return comeu ? Comeu : Andou;
}
