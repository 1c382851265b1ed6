/*
 * Draws the dial and bar face pictures with QPainter and caches each one at its native size. It
 * also holds the helpers the gauges use around those faces: mapping the dial's readout window from
 * face fractions onto a surface, fonts scaled to 96 pixels per inch, placing dial captions clear
 * of obstacles, and a pixel copy between images. PintaFaceDial paints in a unit square scaled to
 * TamanhoFaceDial, so the fractions in JanelaFaceDial serve both for painting and for
 * JanelaMostradorDial.
 */
#include "display/facesgauge.h"

#include "display/geometriagauge.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineF>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstring>

namespace {

// Format_RGB32 has no alpha, so pinta must cover every pixel; both painters start by filling the
// whole picture with the background.
QImage Renderiza(QSize tamanho, void (*pinta)(QPainter&))
{
    QImage img(tamanho, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    QPainter p(&img);
    pinta(p);
    return img;
}

// Runs from claro through a mid grey lifted by 20 down to escuro, with blue 3 or 4 higher; 240 and
// 110 give a mid of 195.
QLinearGradient Metalico(QPointF de, QPointF ate, int claro, int escuro)
{
    QLinearGradient g(de, ate);
    g.setColorAt(0.0, QColor(claro, claro, claro + 3));
    g.setColorAt(0.45,
                 QColor((claro + escuro) / 2 + 20, (claro + escuro) / 2 + 20, (claro + escuro) / 2 + 24));
    g.setColorAt(1.0, QColor(escuro, escuro, escuro + 3));
    return g;
}

} // namespace

// Drawn in a unit square so the circles stay round once the picture is stretched to a square.
void PintaFaceDial(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The background is filled in pixels before scaling, so it covers the whole image.
    p.fillRect(QRect(QPoint(0, 0), TamanhoFaceDial), CorFundoJanela);
    p.scale(TamanhoFaceDial.width(), TamanhoFaceDial.height());
    p.setPen(Qt::NoPen);
    const QPointF c(0.5, 0.5);
    auto disco = [&](double r, const QBrush& b) {
        p.setBrush(b);
        p.drawEllipse(c, r, r);
    };
    // Discs go from largest to smallest, each over the last: two rims with reversed gradients, a
    // dark ring, then the radially shaded face.
    disco(0.497, Metalico({0.1, 0.05}, {0.9, 0.95}, 240, 110));
    disco(0.478, Metalico({0.9, 0.95}, {0.1, 0.05}, 235, 125));
    disco(0.463, QColor(24, 24, 26));
    QRadialGradient fundo(QPointF(0.5, 0.42), 0.5);
    fundo.setColorAt(0.0, QColor(62, 64, 70));
    fundo.setColorAt(1.0, QColor(12, 12, 15));
    disco(0.456, fundo);

    // Readout window in the lower part, where the digits land.
    const QRectF& janela = JanelaFaceDial;
    const double m = MolduraJanelaFaceDial;
    p.setBrush(Metalico(janela.topLeft(), janela.bottomRight(), 225, 105));
    // The frame reaches m beyond the window on every side; the dark window is then painted over
    // its middle.
    p.drawRoundedRect(janela.adjusted(-m, -m, m, m), 0.02, 0.02);
    p.setBrush(QColor(8, 10, 8));
    p.drawRect(janela);
    p.restore();
}

void PintaFaceBarra(QPainter& p)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), TamanhoFaceBarra);
    p.fillRect(r, CorFundoJanela);
    p.setPen(Qt::NoPen);
    // Each nested panel is inset by recuo and its radius is reduced by the same amount, so the
    // corners stay concentric.
    const double raio = 24;
    auto painel = [&](double recuo, const QColor& cor) {
        p.setBrush(cor);
        p.drawRoundedRect(r.adjusted(recuo, recuo, -recuo, -recuo), raio - recuo, raio - recuo);
    };
    painel(1.0, QColor(128, 128, 128));
    painel(3.0, QColor(255, 255, 255));
    painel(4.5, QColor(255, 255, 0));
    painel(6.0, QColor(0, 0, 0));
    p.restore();
}

QRectF JanelaMostradorDial(const QRectF& quadroFace, bool comMoldura)
{
    // The frame is added in face fractions, before scaling.
    const double m = comMoldura ? MolduraJanelaFaceDial : 0.0;
    const QRectF j = JanelaFaceDial.adjusted(-m, -m, m, m);
    // x and width scale with the face's width, y and height with its height; on a square face the
    // two scales are equal.
    const double lado = quadroFace.width();
    return {quadroFace.x() + j.x() * lado, quadroFace.y() + j.y() * quadroFace.height(), j.width() * lado,
            j.height() * quadroFace.height()};
}

const QImage& FaceDial()
{
    // Built on the first call and shared after that.
    static const QImage img = Renderiza(TamanhoFaceDial, PintaFaceDial);
    return img;
}

const QImage& FaceBarra()
{
    static const QImage img = Renderiza(TamanhoFaceBarra, PintaFaceBarra);
    return img;
}

QFont FonteGauge(const QStringList& familias, double pontos, bool negrito, const QPaintDevice* dispositivo)
{
    QFont f;
    f.setFamilies(familias);
    // With no device, or a non-positive dpi, 96 is assumed and the size stays as given. For
    // example, 12 points on a 120 dpi device become 9.6, which renders at the same 16 pixels as 12
    // points at 96 dpi.
    const int dpi = dispositivo && dispositivo->logicalDpiY() > 0 ? dispositivo->logicalDpiY() : 96;
    // Sizes below 0.5 are raised to 0.5.
    f.setPointSizeF(std::max(0.5, pontos) * 96.0 / dpi);
    f.setBold(negrito);
    f.setItalic(false);
    return f;
}

QFont FonteTimes(double pontos, bool negrito, const QPaintDevice* dispositivo)
{
    return FonteGauge({QStringLiteral("times")}, pontos, negrito, dispositivo);
}

QFont FonteSeteSegmentos(double pontos, bool negrito, const QPaintDevice* dispositivo)
{
    return FonteGauge({QStringLiteral("DSEG7 Classic")}, pontos, negrito, dispositivo);
}

QFont FonteMostradorDial(double pontos, const QPaintDevice* dispositivo)
{
    static const QString propria = QStringLiteral("Digital dream Fat Skew");
    // Checked once per run: the font counts as installed only when Qt resolves the requested
    // family to that same name.
    static const bool instalada = QFontInfo(QFont(propria)).family() == propria;
    if (instalada) return FonteGauge({propria}, pontos, false, dispositivo);
    // That face is heavy and slanted: DSEG7's bold italic is the closest.
    QFont f = FonteSeteSegmentos(pontos, true, dispositivo);
    f.setItalic(true);
    return f;
}

cLegendaDial EncaixaLegendaDial(const QString& texto, QPointF pos, double pontos, QPointF centro, double raioLivre,
                                double folga, const QVector<QRectF>& obstaculos, const QPaintDevice* dispositivo)
{
    auto livre = [&](const QRectF& caixa) {
        // An empty box, for example from empty text, counts as clear.
        if (caixa.isEmpty()) return true;
        for (const QRectF& o : obstaculos)
            if (caixa.adjusted(-1, -1, 1, 1).intersects(o)) return false;
        // All four corners must lie within raioLivre of centro.
        for (const QPointF& c : {caixa.topLeft(), caixa.topRight(), caixa.bottomLeft(), caixa.bottomRight()})
            if (QLineF(centro, c).length() > raioLivre) return false;
        return true;
    };
    cLegendaDial r{FonteTimes(pontos, false, dispositivo), pos, {}};
    {
        const QFontMetricsF fm(r.fonte, dispositivo);
        // tightBoundingRect is measured from the baseline; adding the ascent puts the text's
        // top-left at pos.
        r.caixa = fm.tightBoundingRect(texto).translated(pos.x(), pos.y() + fm.ascent());
    }
    if (livre(r.caixa)) return r;
    // Centred on the dial, tried at heights ever further from its own (a whole pixel apart, up to
    // `folga` either way), then smaller; the first place that is clear wins.
    const double meio = r.caixa.center().y();
    // folga is truncated to whole pixels. With folga 2.7 the offsets are tried in the order 0, +1,
    // -1, +2, -2.
    const int passos = int(folga);
    cLegendaDial menor = r;
    for (int passo = 0; passo <= 9; ++passo) {
        // Ten sizes, from 100 % down in 5 % steps, the last at 55 %.
        const QFont f = FonteTimes(pontos * (1.0 - 0.05 * passo), false, dispositivo);
        const QFontMetricsF fm(f, dispositivo);
        const QRectF t = fm.tightBoundingRect(texto);
        for (int k = 0; k <= 2 * passos; ++k) {
            const int dy = (k % 2 ? 1 : -1) * ((k + 1) / 2);
            // The corner is chosen so that the ink box's centre falls on centro's x and at height
            // meio+dy.
            const QPointF canto(centro.x() - t.center().x(), meio + dy - t.center().y() - fm.ascent());
            const cLegendaDial c{f, canto, t.translated(canto.x(), canto.y() + fm.ascent())};
            if (livre(c.caixa)) return c;
            // Keeps each size's unshifted candidate, so the fallback ends as the smallest size at
            // the original height.
            if (k == 0) menor = c;
        }
    }
    return menor;
}

void TextoNoCanto(QPainter& p, const QPointF& pos, const QString& texto)
{
    const QFontMetricsF fm(p.font(), p.device());
    // drawText takes a baseline point, so the ascent is added.
    p.drawText(QPointF(pos.x(), pos.y() + fm.ascent()), texto);
}

void CopiaImagem(const QImage& origem, QImage& destino)
{
    // An empty surface (a widget not laid out yet) has no pixels to copy.
    if (origem.isNull() || origem.sizeInBytes() == 0) {
        destino = origem;
        return;
    }
    // The destination's buffer is reused only when size, format and row stride all match;
    // otherwise a deep copy replaces it.
    if (origem.size() == destino.size() && origem.format() == destino.format() &&
        origem.bytesPerLine() == destino.bytesPerLine()) {
        std::memcpy(destino.bits(), origem.constBits(), static_cast<size_t>(origem.sizeInBytes()));
        return;
    }
    destino = origem.copy();
}
