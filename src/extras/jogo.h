// The hidden snake game's board and rules, without a window.
#pragma once

#include <QList>
#include <QPoint>
#include <QVector>

class cJogoCobra
{
public:
    static constexpr int Lado = 100;
    // The snake stops growing at this many segments.
    static constexpr int SegmentosMaximos = 200;
    enum Direcao { Direita = 1, Esquerda = 2, Baixo = 3, Cima = 4 };
    enum Resultado { Andou, Comeu, FimDeJogo };

    cJogoCobra();
    // Scatters food: n random cells of columns and rows 1..99 (they may repeat).
    void EspalhaComida(int n);
    // Turns unless it would reverse onto the body.
    void MudaDirecao(Direcao d);
    // One timer tick: ends at the border, else moves; a coloured cell ahead is eaten.
    Resultado Passo();
    // Timer interval after the tick (ms): starts at 10, one less per meal, then 1 to 2.
    int Intervalo() const { return m_intervalo; }

    bool Pintada(int coluna, int linha) const;
    void Pinta(int coluna, int linha, bool pintada = true);
    QPoint Cabeca() const { return m_corpo.last(); }
    int Segmentos() const { return int(m_corpo.size()); }
    Direcao DirecaoAtual() const { return m_direcao; }

private:
    QVector<bool> m_celulas;
    // Tail first, head last.
    QList<QPoint> m_corpo;
    Direcao m_direcao = Direita;
    int m_intervalo = 10;
};
