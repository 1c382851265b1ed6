#include "display/ui/cmontafundogauge.h"

#include "display/facesgauge.h"
#include "display/geometriagauge.h"
#include "display/ui/picturebox.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace {

constexpr double RadParaGraus = 180.0 / 3.14159265358979323846;

const QColor Branco{255, 255, 255};
const QColor Cinza128{128, 128, 128};
const QColor Cinza192{192, 192, 192};
const QColor Cinza224{224, 224, 224};

} // namespace

void cMontaFundoGauge::MontaFundoGauge(quint8 Tipo)
{
    m_tipo = Tipo;
    if (!Controle) return;
    QImage& superficie = Controle->Imagem();
    if (m_fundo.size() != superficie.size())
        m_fundo = NovaImagemSuperficie(superficie.size(), CorFundoJanela);
    if (!m_fundo.isNull()) {
        QPainter p(&m_fundo);
        DesenhaFundo(p, m_fundo.size(), Tipo);
    }
    CopiaImagem(m_fundo, superficie);
    Controle->Atualiza();
}

void cMontaFundoGauge::DesenhaFundo(QPainter& p, QSize tamanho, quint8 Tipo)
{
    const cGeometriaDial g = GeometriaDial(tamanho);
    m_centerX = static_cast<qint16>(g.centroX);
    m_centerY = static_cast<qint16>(g.centroY);
    const cAngulosZonas angulos = AngulosZonas(Tipo, Minimo, Maximo, Div1, Div2);

    p.save();
    // The wide background ring of the original only ever meant "paint it all".
    p.fillRect(QRect(QPoint(0, 0), tamanho), CorFundoJanela);
    m_refMin = g.refMin;

    // The face picture, stretched from its source rectangle into the centred square.
    {
        const QRectF origem = OrigemFaceDial(TamanhoFaceDial);
        p.save();
        p.setClipRect(g.quadroFace);
        p.translate(g.quadroFace.topLeft());
        p.scale(g.quadroFace.width() / origem.width(), g.quadroFace.height() / origem.height());
        p.translate(-origem.topLeft());
        PintaFaceDial(p);
        p.restore();
    }

    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const double r = g.raioZonas;
    const QRectF elipse(g.centroX - r, g.centroY - r * 0.99, 2 * r, 2 * r * 0.99);
    for (const cArcoZona& arco : ArcosZonas(angulos, Div2)) {
        if (arco.varredura <= 0) continue;
        QPainterPath caminho;
        caminho.arcMoveTo(elipse, arco.inicio * RadParaGraus);
        caminho.arcTo(elipse, arco.inicio * RadParaGraus, arco.varredura * RadParaGraus);
        p.setPen(QPen(arco.cor, arco.largura, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(caminho);
    }

    divisoes = LimitaDivisoes(divisoes);
    p.setFont(FonteTimes(TamanhoFonteMarcas(m_refMin), true, p.device()));
    // What the captions must keep clear of: the numbers, the hub and the readout window.
    QVector<QRectF> ocupados;
    const QFontMetricsF fmMarcas(p.font(), p.device());
    for (const cMarcaDial& m : MarcasDial(g, Minimo, Maximo, divisoes, angulos)) {
        Raio = static_cast<qint16>(g.raio);
        MontaTraco(p, m.angulo, m_centerX, m_centerY, Raio);
        p.setPen(QPen(m.cor, 1));
        TextoNoCanto(p, m.posTexto, m.texto);
        ocupados.append(fmMarcas.tightBoundingRect(m.texto).translated(m.posTexto.x(), m.posTexto.y() + fmMarcas.ascent()));
    }

    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Cinza192, 1));
    p.setBrush(Cinza128);
    const double cubo = 0.045 * m_refMin;
    p.drawEllipse(QPointF(m_centerX, m_centerY), cubo, cubo);

    // Name and unit at their places, or centred and smaller where they would cover a number.
    ocupados.append(QRectF(m_centerX - cubo, m_centerY - cubo, 2 * cubo, 2 * cubo));
    ocupados.append(JanelaMostradorDial(g.quadroFace));
    const QPointF centro(m_centerX, m_centerY);
    const double raioLivre = g.raio - 0.06 * m_refMin;
    p.setPen(Branco);
    for (const auto& [texto, pos] : {std::pair{Nome, PosicaoNomeDial(g, int(Nome.size()))},
                                     std::pair{Unidade, PosicaoUnidadeDial(g, int(Unidade.size()))}}) {
        const cLegendaDial l = EncaixaLegendaDial(texto, pos, TamanhoFonteMarcas(m_refMin), centro, raioLivre,
                                                  0.3 * g.raio, ocupados, p.device());
        p.setFont(l.fonte);
        TextoNoCanto(p, l.pos, texto);
        ocupados.append(l.caixa);
    }
    p.restore();
}

void cMontaFundoGauge::MontaTraco(QPainter& p, double angulo, int cx, int cy, int raio) const
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Branco, 1));
    p.drawLine(TracoDial(angulo, cx, cy, raio, m_refMin));
}

void cMontaFundoGauge::MontaPonteiro(double valor)
{
    if (!Controle || Maximo == Minimo) return;
    QImage& superficie = Controle->Imagem();
    if (superficie.isNull()) return;
    // A surface resized without a face redraw gets its face back first.
    if (m_fundo.size() != superficie.size()) MontaFundoGauge(m_tipo);
    CopiaImagem(m_fundo, superficie);
    {
        QPainter p(&superficie);
        DesenhaPonteiro(p, superficie.size(), valor);
    }
    Controle->Atualiza();
}

void cMontaFundoGauge::MontaSemDados()
{
    if (!Controle) return;
    QImage& superficie = Controle->Imagem();
    if (superficie.isNull()) return;
    if (m_fundo.size() != superficie.size()) MontaFundoGauge(m_tipo);
    CopiaImagem(m_fundo, superficie);
    {
        QPainter p(&superficie);
        DesenhaSemDados(p, superficie.size());
    }
    Controle->Atualiza();
}

void cMontaFundoGauge::DesenhaSemDados(QPainter& p, QSize tamanho)
{
    m_refMin = GeometriaDial(tamanho).refMin;
    DesenhaMostrador(p, TextoSemDados, CorSemDados);
}

void cMontaFundoGauge::DesenhaPonteiro(QPainter& p, QSize tamanho, double valor)
{
    if (Maximo == Minimo) return;
    const double theta = AnguloPonteiro(valor, Minimo, Maximo);
    m_refMin = GeometriaDial(tamanho).refMin;

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Cinza192, 1));
    const cPonteiro n = PontosPonteiro(theta, m_centerX, m_centerY, Raio);
    auto triangulo = [&p](const QColor& cor, QPoint a, QPoint b, QPoint c) {
        const QPoint pontos[3] = {a, b, c};
        p.setBrush(cor);
        p.drawPolygon(pontos, 3);
    };
    triangulo(Cinza192, n.cauda, n.ponta, n.ombro1);
    triangulo(Cinza128, n.cauda, n.ponta, n.ombro2);
    triangulo(Cinza224, n.cauda, n.ombro1, n.ombro2);

    // Past the scale the needle rests on its stop: the readout turns red and a caption covers the
    // dial's name, so the figure is never taken for a reading on the scale. Sensor noise around
    // zero is not past it.
    const double folga = 0.02 * (Maximo - Minimo);
    const bool acima = valor > Maximo, abaixo = valor < Minimo - folga;
    DesenhaMostrador(p, TextoMostrador(valor), acima || abaixo ? QColor(255, 64, 64) : Branco);
    if (acima || abaixo) {
        const QString aviso = acima ? QStringLiteral("ACIMA DA ESCALA") : QStringLiteral("ABAIXO DA ESCALA");
        const QRectF faixa(m_centerX - Raio * 0.62, m_centerY - Raio * 0.42, 1.24 * Raio, Raio * 0.24);
        QFont f = p.font();
        f.setBold(true);
        int pixels = qMax(6, int(faixa.height() * 0.8));
        for (; pixels > 6; --pixels) {
            f.setPixelSize(pixels);
            if (QFontMetricsF(f, p.device()).horizontalAdvance(aviso) <= faixa.width() - 4) break;
        }
        f.setPixelSize(pixels);
        p.setFont(f);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(160, 0, 0));
        p.drawRoundedRect(faixa, 3, 3);
        p.setPen(Qt::white);
        p.drawText(faixa, Qt::AlignCenter, aviso);
    }
    p.restore();
}

void cMontaFundoGauge::DesenhaMostrador(QPainter& p, const QString& texto, const QColor& cor) const
{
    // One run, right-aligned on the rightmost digit cell: the seven-segment font draws its
    // point inside the cell of the digit before it (the point has no width of its own), so
    // printing character by character would put it in the wrong cell.
    p.save();
    p.setFont(FonteMostradorDial(TamanhoFonteMostrador(m_refMin), p.device()));
    p.setPen(cor);
    const QFontMetricsF fm(p.font(), p.device());
    const QPointF canto = PosicaoMostrador(m_centerX, m_centerY, Raio);
    const double fim = canto.x() + fm.horizontalAdvance(QLatin1Char('0'));
    TextoNoCanto(p, {fim - fm.horizontalAdvance(texto), canto.y()}, texto);
    p.restore();
}
