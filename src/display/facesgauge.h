// Face pictures of the dial and the bar, drawn by the program instead of shipped as bitmaps.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QRectF>
#include <QStringList>
#include <QVector>

class QPaintDevice;
class QPainter;
class QPointF;

inline constexpr QSize TamanhoFaceDial{526, 521};
inline constexpr QSize TamanhoFaceBarra{182, 455};

// The dark readout window of the dial face, as a fraction of the face square, and its frame.
inline const QRectF JanelaFaceDial{0.115, 0.785, 0.665, 0.17};
inline constexpr double MolduraJanelaFaceDial = 0.014;
// The readout window, with or without its frame, on a surface whose face square is quadroFace.
QRectF JanelaMostradorDial(const QRectF& quadroFace, bool comMoldura = true);

// What the readouts of the dials and the bar show while there is no live value, and its colour.
inline const QString TextoSemDados = QStringLiteral("----");
inline const QColor CorSemDados{128, 128, 128};

// Paint the picture in its own pixel coordinates (0,0)-(width,height).
void PintaFaceDial(QPainter& p);
void PintaFaceBarra(QPainter& p);

// The pictures at their native sizes, made once.
const QImage& FaceDial();
const QImage& FaceBarra();

// Font of the given size in points as the gauges measure them: 96 points-per-inch pixels on
// every device, so sizes taken from the surface stay in proportion to it.
QFont FonteGauge(const QStringList& familias, double pontos, bool negrito, const QPaintDevice* dispositivo);
// "times" and the seven-segment face of the readouts.
QFont FonteTimes(double pontos, bool negrito, const QPaintDevice* dispositivo);
QFont FonteSeteSegmentos(double pontos, bool negrito, const QPaintDevice* dispositivo);
// The dial's own readout face when installed; otherwise the nearest look in DSEG7.
QFont FonteMostradorDial(double pontos, const QPaintDevice* dispositivo);

// A dial caption (name or unit): its font, its top-left corner and the box its ink covers.
struct cLegendaDial {
    QFont fonte;
    QPointF pos;
    QRectF caixa;
};
// The caption at its own place and size when its ink clears every obstacle (the scale numbers,
// the hub, the readout window, the other caption) and stays inside the circle of radius
// raioLivre around centro; otherwise centred on centro's x, moved up or down by at most folga,
// and shrunk (down to 55 %) until it does. With no clear place: centred, smallest, at its height.
cLegendaDial EncaixaLegendaDial(const QString& texto, QPointF pos, double pontos, QPointF centro, double raioLivre,
                                double folga, const QVector<QRectF>& obstaculos, const QPaintDevice* dispositivo);

// Text with its top-left corner (not its baseline) at pos, in the painter's current font.
void TextoNoCanto(QPainter& p, const QPointF& pos, const QString& texto);

// Copies a picture of the same size and format into dest without reallocating it.
void CopiaImagem(const QImage& origem, QImage& destino);
