// Face pictures of the dial and the bar, drawn by the program instead of shipped as bitmaps.
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <QStringList>

class QPaintDevice;
class QPainter;
class QPointF;

inline constexpr QSize TamanhoFaceDial{526, 521};
inline constexpr QSize TamanhoFaceBarra{182, 455};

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

// Text with its top-left corner (not its baseline) at pos, in the painter's current font.
void TextoNoCanto(QPainter& p, const QPointF& pos, const QString& texto);

// Copies a picture of the same size and format into dest without reallocating it.
void CopiaImagem(const QImage& origem, QImage& destino);
