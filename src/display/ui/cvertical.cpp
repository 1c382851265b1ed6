/*
 * Vertical bar gauge. The scale face is painted once into the persistent m_fundo image, and each
 * live update copies that face back onto the control's surface before drawing the bar, readout or
 * set-point arrow over it. DesenhaFundo stores the scale's base and top rows and the smaller
 * tick's x, and the bar, zone strips and target arrow all position themselves from those fields,
 * so a face drawing must come before any of them.
 */
#include "display/ui/cvertical.h"

#include "display/facesgauge.h"
#include "display/geometriagauge.h"
#include "display/ui/picturebox.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor Branco{255, 255, 255};

// Narrows an int to qint16 by saturating instead of wrapping, e.g. 40000 becomes 32767 and -40000
// becomes -32768.
qint16 Curto(int v) { return static_cast<qint16>(std::clamp(v, -32768, 32767)); }

} // namespace

void cVertical::MontaFundoVertical()
{
    if (!Controle) return;
    QImage& superficie = Controle->Imagem();
    // The background image is only recreated when the surface size changes; otherwise the same
    // image is repainted in place.
    if (m_fundo.size() != superficie.size())
        m_fundo = NovaImagemSuperficie(superficie.size(), CorFundoJanela);
    if (!m_fundo.isNull()) {
        QPainter p(&m_fundo);
        // The control's outer size is passed along because the scale layout takes the outer height
        // as well as the inner surface size.
        DesenhaFundo(p, m_fundo.size(), Controle->TamanhoExterno());
    }
    CopiaImagem(m_fundo, superficie);
    Controle->Atualiza();
}

void cVertical::DesenhaFundo(QPainter& p, QSize interno, QSize externo)
{
    const int w = interno.width();
    const int h = interno.height();
    p.save();
    {
        // The picture overscans the surface by a pixel and a half so no edge of it shows.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(-0.5, -0.5);
        p.scale((w + 2.0) / TamanhoFaceBarra.width(), (h + 2.0) / TamanhoFaceBarra.height());
        PintaFaceBarra(p);
        p.restore();
    }

    // Row values come back as int and are narrowed into the qint16 members that later bar and
    // target drawings read.
    const cEscalaBarra e = EscalaBarra(interno, externo.height(), Minimo, Maximo);
    m_xMenorTraco = Curto(e.xMenorTraco);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Branco, 1));
    p.setFont(FonteTimes(e.fonteNumeros, false, p.device()));
    for (const cLinhaEscalaBarra& l : e.linhas) {
        const int y = ArredondaPar(l.y);
        p.drawLine(ArredondaPar(l.x1), y, e.xDireitaTraco, y);
        if (l.maior) TextoNoCanto(p, l.posTexto, l.texto);
    }
    m_yBaseEscala = Curto(e.yBaseEscala);
    m_yTopoEscala = Curto(e.yTopoEscala);

    // The zone strips run five pixels right of the ticks' right end, 3 pixels wide with flat caps
    // so they stop exactly at their rows.
    const int x = e.xDireitaTraco + 5;
    for (const cFaixaZona& f : FaixasZonas(m_yBaseEscala, m_yTopoEscala, Minimo, Maximo, Div1, Div2)) {
        // A zone whose end rows are not finite numbers is left undrawn rather than given a line to
        // an undefined position.
        if (!std::isfinite(f.y1) || !std::isfinite(f.y2)) continue;
        p.setPen(QPen(f.cor, 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(x, ArredondaPar(f.y1), x, ArredondaPar(f.y2));
    }

    p.setFont(FonteTimes(TamanhoFonteNomeBarra(w), false, p.device()));
    p.setPen(Branco);
    const QFontMetricsF fm(p.font(), p.device());
    TextoNoCanto(p, {w / 2.0 - fm.horizontalAdvance(Nome) / 2, 0.025 * h}, Nome);
    // Centred on the unit alone, so the parenthesised text sits a little right of centre.
    TextoNoCanto(p, {w / 2.0 - fm.horizontalAdvance(Unidade) / 2, 0.085 * h},
                 QLatin1Char('(') + Unidade + QLatin1Char(')'));
    p.restore();
}

// Returns null when there is no control or its surface is null; callers then draw nothing.
QImage* cVertical::SuperficieLimpa()
{
    if (!Controle) return nullptr;
    QImage& superficie = Controle->Imagem();
    if (superficie.isNull()) return nullptr;
    // A surface resized without a face redraw gets its face back first.
    if (m_fundo.size() != superficie.size()) MontaFundoVertical();
    CopiaImagem(m_fundo, superficie);
    return &superficie;
}

void cVertical::MontaBarra(double valor)
{
    QImage* superficie = SuperficieLimpa();
    if (!superficie) return;
    {
        QPainter p(superficie);
        DesenhaBarra(p, superficie->size(), valor);
    }
    // In set-point mode 3 the arrow is drawn again over the freshly drawn bar, with the stored
    // target passed as the real value.
    if (ModoSetPoint == 3) MontaTarget(0, Targuet);
    Controle->Atualiza();
}

void cVertical::DesenhaBarra(QPainter& p, QSize interno, double valor) const
{
    const cBarra b = Barra(valor, interno, m_yBaseEscala, m_yTopoEscala, Minimo, Maximo, Div1, Div2);
    p.save();
    if (b.visivel) p.fillRect(b.retangulo, b.cor);
    p.setFont(FonteSeteSegmentos(TamanhoFonteMostradorBarra(interno.width()), true, p.device()));
    p.setPen(b.corTexto);
    const QFontMetricsF fm(p.font(), p.device());
    TextoNoCanto(
        p, {interno.width() / 2.0 - fm.horizontalAdvance(b.texto) / 2, YMostradorBarra(interno.height())},
        b.texto);
    p.restore();
}

void cVertical::MontaSemDados()
{
    QImage* superficie = SuperficieLimpa();
    if (!superficie) return;
    {
        QPainter p(superficie);
        DesenhaSemDados(p, superficie->size());
    }
    if (ModoSetPoint == 3) MontaTarget(0, Targuet);
    Controle->Atualiza();
}

void cVertical::DesenhaSemDados(QPainter& p, QSize interno) const
{
    p.save();
    p.setFont(FonteSeteSegmentos(TamanhoFonteMostradorBarra(interno.width()), true, p.device()));
    p.setPen(CorSemDados);
    const QFontMetricsF fm(p.font(), p.device());
    TextoNoCanto(p,
                 {interno.width() / 2.0 - fm.horizontalAdvance(TextoSemDados) / 2, YMostradorBarra(interno.height())},
                 TextoSemDados);
    p.restore();
}

void cVertical::MontaTarget(float ValorP, double ValorReal)
{
    QImage* superficie = nullptr;
    // A non-negative real value sets the target directly and draws over whatever the surface
    // holds. A negative one first restores the face, then derives the target from the clicked
    // position ValorP and PassoAlvo.
    if (ValorReal >= 0) {
        Targuet = ValorReal;
        superficie = Controle ? &Controle->Imagem() : nullptr;
    } else {
        superficie = SuperficieLimpa();
        Targuet = AlvoDoClique(ValorP, m_yBaseEscala, m_yTopoEscala, Maximo, PassoAlvo);
    }
    const QSize externo = Controle ? Controle->TamanhoExterno() : QSize();
    // The arrow points are computed even when there is no surface to draw on, so m_pontosAlvo
    // always follows the latest target.
    m_pontosAlvo = SetaAlvo(YAlvo(Targuet, m_yBaseEscala, m_yTopoEscala, Maximo), m_xMenorTraco, externo);
    if (!superficie || superficie->isNull()) return;
    {
        QPainter p(superficie);
        DesenhaAlvo(p);
    }
    Controle->Atualiza();
}

void cVertical::DesenhaAlvo(QPainter& p) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 0, 0));
    // The arrow is the three points of m_pontosAlvo, outlined in black and filled red.
    p.drawPolygon(m_pontosAlvo.data(), 3);
    p.restore();
}
