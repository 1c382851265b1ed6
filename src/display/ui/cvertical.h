// Vertical bar gauge: a scale face drawn once per layout change; the bar, its readout and the
// target arrow redrawn over it on every update.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <array>

class QPainter;
class cPictureBox;

class cVertical
{
public:
    explicit cVertical(cPictureBox* controle = nullptr) : Controle(controle) {}

    cPictureBox* Controle = nullptr;
    QString Nome;
    QString Unidade;
    float Minimo = 0;
    float Maximo = 0;
    float Div1 = 0;
    float Div2 = 0;
    double Targuet = 0;
    // Resolution of a target set by a click, in the display unit.
    double PassoAlvo = 1;
    // What the set-point box drives; at 3 (test pressure) every bar update draws the arrow.
    quint8 ModoSetPoint = 0;

    // Set by the face drawing, used by the bar and the arrow.
    qint16 YBaseEscala() const { return m_yBaseEscala; }
    qint16 YTopoEscala() const { return m_yTopoEscala; }
    qint16 XMenorTraco() const { return m_xMenorTraco; }
    const std::array<QPoint, 3>& PontosAlvo() const { return m_pontosAlvo; }

    void MontaFundoVertical();
    void MontaBarra(double valor);
    // No live value: the face without a bar and a dimmed "----" readout (the target arrow stays
    // in set-point mode).
    void MontaSemDados();
    // ValorReal >= 0: the target value. Negative: the target comes from the surface y ValorP
    // (a click) and is drawn on the bare face.
    void MontaTarget(float ValorP, double ValorReal);

    // The same drawings on any paint device; externo is the outer size (frame included).
    void DesenhaFundo(QPainter& p, QSize interno, QSize externo);
    void DesenhaBarra(QPainter& p, QSize interno, double valor) const;
    void DesenhaSemDados(QPainter& p, QSize interno) const;
    void DesenhaAlvo(QPainter& p) const;

    // The persistent background picture of the last face drawing.
    const QImage& Fundo() const { return m_fundo; }

private:
    // Surface with its face restored; null when there is nothing to draw on.
    QImage* SuperficieLimpa();

    qint16 m_yBaseEscala = 0;
    qint16 m_yTopoEscala = 0;
    qint16 m_xMenorTraco = 0;
    std::array<QPoint, 3> m_pontosAlvo{};
    QImage m_fundo;
};
