// Analog dial: a 240-degree scale face drawn once per layout or configuration change, and a
// needle with a digital readout redrawn over that face on every live update.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;
class cPictureBox;

class cMontaFundoGauge
{
public:
    explicit cMontaFundoGauge(cPictureBox* controle = nullptr) : Controle(controle) {}

    cPictureBox* Controle = nullptr;
    QString Nome;
    QString Unidade;
    float divisoes = 0; // requested; the face drawing stores the clamped count
    // Whole numbers for most quantities; a pressure scale in PSI or kPa needs fractions.
    double Minimo = 0;
    double Maximo = 0;
    double Div1 = 0;
    double Div2 = 0;
    qint16 Raio = 0; // tick radius, set by the face drawing

    double RefMin() const { return m_refMin; }
    qint16 CenterX() const { return m_centerX; }
    qint16 CenterY() const { return m_centerY; }

    // Tipo 1: fixed zone layout; otherwise zones from Div1 and Div2.
    void MontaFundoGauge(quint8 Tipo);
    // Restores the face on the surface and draws needle and readout for the value.
    void MontaPonteiro(double valor);

    // No live value (bench lost, adapter gone, nothing read yet): the face without a needle and
    // a dimmed "----" in the readout window.
    void MontaSemDados();

    // The same drawings on any paint device of the given size.
    void DesenhaFundo(QPainter& p, QSize tamanho, quint8 Tipo);
    void DesenhaPonteiro(QPainter& p, QSize tamanho, double valor);
    void DesenhaSemDados(QPainter& p, QSize tamanho);

    // The persistent background picture of the last face drawing.
    const QImage& Fundo() const { return m_fundo; }

private:
    // The readout text in the readout window.
    void DesenhaMostrador(QPainter& p, const QString& texto, const QColor& cor) const;
    void MontaTraco(QPainter& p, double angulo, int cx, int cy, int raio) const;

    qint16 m_centerX = 0;
    qint16 m_centerY = 0;
    double m_refMin = 0;
    quint8 m_tipo = 1;
    QImage m_fundo;
};
