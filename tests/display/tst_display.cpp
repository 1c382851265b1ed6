// Dial and bar gauges: geometry as plain functions, then what actually lands on the surface.
#include "base/funcoes.h"
#include "display/ui/cmontafundogauge.h"
#include "display/ui/cvertical.h"
#include "display/geometriagauge.h"
#include "display/ui/picturebox.h"
#include "display/facesgauge.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

constexpr double Grau = 0.017453292522222223;

QColor Pixel(const QImage& img, QPointF p)
{
    return img.pixelColor(ArredondaPar(p.x()), ArredondaPar(p.y()));
}

bool Cinza(const QColor& c, int minimo)
{
    return std::abs(c.red() - c.green()) <= 6 && std::abs(c.green() - c.blue()) <= 6 && c.green() >= minimo;
}

struct cDial {
    cPictureBox pb;
    cMontaFundoGauge g{&pb};
    cDial(QSize s, int minimo, int maximo, quint8 tipo)
    {
        pb.resize(s);
        g.Minimo = qint16(minimo);
        g.Maximo = qint16(maximo);
        g.Div1 = 80;
        g.Div2 = 128;
        g.divisoes = 8;
        g.Nome = QStringLiteral("Fluxo");
        g.Unidade = QStringLiteral("Cfm");
        g.MontaFundoGauge(tipo);
    }
};

struct cBarraTeste {
    cPictureBox pb;
    cVertical b{&pb};
    cBarraTeste(QSize s = {110, 294})
    {
        pb.resize(s);
        b.Nome = QStringLiteral("Pressão de Teste");
        b.Unidade = QStringLiteral("PolH2O");
        b.Minimo = 0;
        b.Maximo = 40;
        b.Div1 = 2;
        b.Div2 = 38;
        b.MontaFundoVertical();
    }
    int XMeioBarra() const
    {
        return (ArredondaPar(0.67 * 110 - 10) + 3 + ArredondaPar(0.9 * 110 - 10) - 5) / 2;
    }
};


// Bright (white) pixels of a readout, grouped into 8-connected blobs.
QVector<QRect> Manchas(const QImage& img, const QRect& regiao)
{
    const QRect r = regiao.intersected(img.rect());
    auto aceso = [&img](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return std::min({c.red(), c.green(), c.blue()}) > 140;
    };
    QVector<QVector<bool>> visto(r.width(), QVector<bool>(r.height(), false));
    QVector<QRect> manchas;
    for (int x0 = r.left(); x0 <= r.right(); ++x0)
        for (int y0 = r.top(); y0 <= r.bottom(); ++y0) {
            if (visto[x0 - r.left()][y0 - r.top()] || !aceso(x0, y0)) continue;
            QRect caixa(x0, y0, 1, 1);
            int n = 0;
            QVector<QPoint> pilha{{x0, y0}};
            visto[x0 - r.left()][y0 - r.top()] = true;
            while (!pilha.isEmpty()) {
                const QPoint p = pilha.takeLast();
                ++n;
                caixa = caixa.united(QRect(p, QSize(1, 1)));
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (!r.contains(q) || visto[q.x() - r.left()][q.y() - r.top()] || !aceso(q.x(), q.y()))
                            continue;
                        visto[q.x() - r.left()][q.y() - r.top()] = true;
                        pilha.append(q);
                    }
            }
            if (n >= 3) manchas.append(caixa);
        }
    return manchas;
}

// The separator of a readout drawn in `fonte` inside `regiao` sits right after its integer
// digits: one small blob low in the digit row, the decimals' cells of ink after it, and the ink
// before it (the integer digits) ending within half a cell of it.
void VerificaPonto(const QImage& img, const QRect& regiao, const QFont& fonte, int inteiros, int decimais = 1)
{
    const QFontMetricsF fm(fonte, &img);
    const double celula = fm.horizontalAdvance(QLatin1Char('8'));
    const double altura = fm.tightBoundingRect(QStringLiteral("8")).height();
    const QVector<QRect> manchas = Manchas(img, regiao);
    QVERIFY(!manchas.isEmpty());
    int base = manchas[0].bottom();
    for (const QRect& m : manchas) base = std::max(base, m.bottom());
    QVector<QRect> pontos;
    for (const QRect& m : manchas)
        if (m.height() <= 0.4 * altura && m.width() <= 0.45 * celula && m.bottom() >= base - 0.25 * altura)
            pontos.append(m);
    QCOMPARE(pontos.size(), 1);
    const QRect ponto = pontos[0];
    const double xp = ponto.center().x();
    QRect antes, depois;
    for (const QRect& m : manchas) {
        if (m == ponto) continue;
        (m.center().x() < xp ? antes : depois) |= m;
    }
    const QString onde = QStringLiteral("ponto %1..%2, antes %3..%4, depois %5..%6, celula %7")
                             .arg(ponto.left()).arg(ponto.right()).arg(antes.left()).arg(antes.right())
                             .arg(depois.left()).arg(depois.right()).arg(celula);
    QVERIFY2(!antes.isEmpty() && !depois.isEmpty(), qPrintable(onde));
    // The decimals after the point.
    QVERIFY2(depois.width() <= decimais * celula && depois.width() > (decimais - 1) * celula, qPrintable(onde));
    // The point hugs the digit before it.
    QVERIFY2(ponto.left() - antes.right() <= 0.5 * celula, qPrintable(onde));
    // All the integer digits are before it.
    QVERIFY2(antes.width() >= (inteiros - 1.3) * celula && antes.width() <= inteiros * celula, qPrintable(onde));
}

} // namespace

class TstDisplay : public QObject
{
    Q_OBJECT
private slots:
    void init() { SeparadorDecimal = 1; }

    void arredondaPar_data();
    void arredondaPar();
    void divisoes_data();
    void divisoes();
    void seteDivisoes();
    void coresLayoutFixo_data();
    void coresLayoutFixo();
    void arcosZonas_data();
    void arcosZonas();
    void anguloPonteiro_data();
    void anguloPonteiro();
    void pontosPonteiro();
    void mostrador_data();
    void mostrador();
    void pontoDoMostradorDial_data();
    void pontoDoMostradorDial();
    void pontoDoMostradorBarra_data();
    void pontoDoMostradorBarra();
    void legendaLongeDosNumeros_data();
    void legendaLongeDosNumeros();
    void geometriaDial_data();
    void geometriaDial();

    void escalaBarra_data();
    void escalaBarra();
    void geometriaBarra();
    void barra_data();
    void barra();
    void alvoDoClique_data();
    void alvoDoClique();
    void setaAlvo();

    void ponteiroDesenhado_data();
    void ponteiroDesenhado();
    void ponteiroApagaAnterior();
    void ponteiroSemEscala();
    void faceNoQuadrado_data();
    void faceNoQuadrado();
    void faceAcompanhaTamanho();
    void zonasNaFaceDaBarra_data();
    void zonasNaFaceDaBarra();
    void barraDesenhada_data();
    void barraDesenhada();
    void alvoDesenhado();
    void eventosDaSuperficie();
};

void TstDisplay::arredondaPar_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("esperado");
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("3.5") << 3.5 << 4;
    QTest::newRow("-2.5") << -2.5 << -2;
    QTest::newRow("117.5") << 117.5 << 118;
    QTest::newRow("2.51") << 2.51 << 3;
}

void TstDisplay::arredondaPar()
{
    QFETCH(double, valor);
    QTEST(ArredondaPar(valor), "esperado");
}

void TstDisplay::divisoes_data()
{
    QTest::addColumn<float>("pedidas");
    QTest::addColumn<float>("desenhadas");
    QTest::addColumn<int>("passoGraus");
    QTest::newRow("3") << 3.f << 5.f << 48;
    QTest::newRow("5") << 5.f << 5.f << 48;
    QTest::newRow("6") << 6.f << 6.f << 40;
    QTest::newRow("12") << 12.f << 12.f << 20;
    QTest::newRow("13") << 13.f << 16.f << 15;
    QTest::newRow("14") << 14.f << 16.f << 15;
    QTest::newRow("15") << 15.f << 16.f << 15;
    QTest::newRow("16") << 16.f << 16.f << 15;
    QTest::newRow("20") << 20.f << 16.f << 15;
}

void TstDisplay::divisoes()
{
    QFETCH(float, pedidas);
    QFETCH(float, desenhadas);
    QFETCH(int, passoGraus);
    QCOMPARE(LimitaDivisoes(pedidas), desenhadas);
    const auto marcas = MarcasDial(GeometriaDial({235, 198}), 0, 480, pedidas, AngulosZonas(1, 0, 480, 0, 0));
    QCOMPARE(marcas.size(), 240 / passoGraus + 1);
    for (int k = 0; k < marcas.size(); ++k)
        QCOMPARE(marcas[k].angulo, (210 - k * passoGraus) * Grau);
    QCOMPARE(marcas.last().texto, QStringLiteral("480"));
}

void TstDisplay::seteDivisoes()
{
    const auto marcas = MarcasDial(GeometriaDial({235, 198}), 0, 160, 7, AngulosZonas(2, 0, 160, 80, 128));
    const QStringList textos = {"0", "23", "46", "69", "91", "114", "137", "160"};
    QCOMPARE(marcas.size(), textos.size());
    for (int k = 0; k < marcas.size(); ++k) {
        QCOMPARE(marcas[k].angulo, (210 - 34 * k) * Grau);
        QCOMPARE(marcas[k].texto, textos[k]);
    }
    // Truncated angular step: the last tick stops 2 degrees short of the scale end.
    QCOMPARE(marcas.last().angulo, -28 * Grau);
}

void TstDisplay::coresLayoutFixo_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QColor>("cor");
    const QColor laranja(255, 153, 0), vermelho(255, 0, 0), branco(255, 255, 255);
    QTest::newRow("0") << 0 << "0" << laranja;
    QTest::newRow("40") << 1 << "40" << vermelho;
    QTest::newRow("80") << 2 << "80" << vermelho;
    QTest::newRow("120") << 3 << "120" << vermelho;
    QTest::newRow("160") << 4 << "160" << branco;
    QTest::newRow("400") << 10 << "400" << branco;
}

void TstDisplay::coresLayoutFixo()
{
    QFETCH(int, indice);
    const auto marcas = MarcasDial(GeometriaDial({235, 198}), 0, 400, 10, AngulosZonas(1, 0, 400, 0.01, 1.0));
    QCOMPARE(marcas.size(), 11);
    QTEST(marcas[indice].texto, "texto");
    QTEST(marcas[indice].cor, "cor");
}

void TstDisplay::arcosZonas_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("div1");
    QTest::addColumn<double>("div2");
    // start and sweep in degrees: green, orange, red
    QTest::addColumn<QVector<double>>("graus");
    QTest::newRow("fixo") << 1 << 0.01 << 1.0
                          << QVector<double>{330, 144.5916, 209.9890, 0.0110, 114.5916, 95.3974};
    QTest::newRow("80-128") << 2 << 80.0 << 128.0 << QVector<double>{330, 48, 90, 120, 18, 72};
    // Upper limit in the top eighth: the angle is taken one turn up.
    QTest::newRow("div2 no topo") << 2 << 80.0 << 150.0 << QVector<double>{330, 15, 90, 120, 345, 105};
    QTest::newRow("div1 no minimo") << 2 << 0.0 << 128.0 << QVector<double>{330, 48, 210, 0, 18, 192};
    QTest::newRow("div2 zero") << 2 << 0.0 << 0.0 << QVector<double>{330, 28, 210, 0, 0, 210};
    QTest::newRow("div2 acima do maximo") << 2 << 80.0 << 200.0 << QVector<double>{330, 0, 90, 120, 330, 120};
}

void TstDisplay::arcosZonas()
{
    QFETCH(int, tipo);
    QFETCH(double, div1);
    QFETCH(double, div2);
    QFETCH(QVector<double>, graus);
    const auto arcos = ArcosZonas(AngulosZonas(tipo, 0, 160, div1, div2), div2);
    const QColor cores[3] = {{0, 128, 0}, {255, 153, 0}, {255, 0, 0}};
    const int larguras[3] = {5, 3, 5};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(arcos[k].cor, cores[k]);
        QCOMPARE(arcos[k].largura, larguras[k]);
        QVERIFY2(std::abs(arcos[k].inicio / Grau - graus[2 * k]) < 1e-3, qPrintable(QString::number(k)));
        QVERIFY2(std::abs(arcos[k].varredura / Grau - graus[2 * k + 1]) < 1e-3,
                 qPrintable(QString::number(k)));
    }
}

void TstDisplay::anguloPonteiro_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("angulo");
    QTest::newRow("minimo") << 0.0 << 3.665191429666667;
    QTest::newRow("abaixo") << -5.0 << 3.665191429666667;
    QTest::newRow("meio") << 80.0 << 90 * Grau;
    QTest::newRow("maximo") << 160.0 << -0.5235987756666667;
    QTest::newRow("acima") << 1e6 << -0.5235987756666667;
}

void TstDisplay::anguloPonteiro()
{
    QFETCH(double, valor);
    QTEST(AnguloPonteiro(valor, 0, 160), "angulo");
}

void TstDisplay::pontosPonteiro()
{
    // Needle straight up on the 235 x 198 flow dial (centre 118, 99; Raio 91).
    const cPonteiro n = PontosPonteiro(90 * Grau, 118, 99, 91);
    QCOMPARE(n.ponta, QPoint(118, 41));
    QCOMPARE(n.cauda, QPoint(118, 102));
    QCOMPARE(n.ombro1, QPoint(114, 116));
    QCOMPARE(n.ombro2, QPoint(122, 116));
}

void TstDisplay::mostrador_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    QTest::newRow("12,3") << 1 << 12.3 << "12,3";
    QTest::newRow("12.3") << 3 << 12.3 << "12.3";
    QTest::newRow("1234,5") << 1 << 1234.5 << "1234,5";
    QTest::newRow("123456,7") << 1 << 123456.7 << "3456,7";
    QTest::newRow("-5,0") << 1 << -5.0 << "-5,0";
    QTest::newRow("0,0") << 1 << 0.0 << "0,0";
}

void TstDisplay::mostrador()
{
    QFETCH(int, separador);
    QFETCH(double, valor);
    SeparadorDecimal = static_cast<unsigned char>(separador);
    QTEST(TextoMostrador(valor), "texto");
    // Centre (0,0), Raio 100: the rightmost digit cell starts at (33, 66).
    QCOMPARE(PosicaoMostrador(0, 0, 100), QPointF(33, 66));
}

void TstDisplay::pontoDoMostradorDial_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("inteiros"); // digits before the separator
    for (int sep : {1, 3}) {
        const char* nome = sep == 1 ? "virgula" : "ponto";
        QTest::addRow("141,6 %s", nome) << sep << 141.6 << 3;
        QTest::addRow("21,0 %s", nome) << sep << 21.0 << 2;
        QTest::addRow("158,3 %s", nome) << sep << 158.3 << 3;
        QTest::addRow("7,3 %s", nome) << sep << 7.3 << 1;
        QTest::addRow("1234,5 %s", nome) << sep << 1234.5 << 4;
        QTest::addRow("0,0 %s", nome) << sep << 0.0 << 1;
    }
}

// The readout rendered on a large dial: the separator is the one small blob low in the digit
// row; exactly one digit lies right of it and the digits before it end just left of it.
void TstDisplay::pontoDoMostradorDial()
{
    QFETCH(int, separador);
    QFETCH(double, valor);
    QFETCH(int, inteiros);
    SeparadorDecimal = static_cast<unsigned char>(separador);
    cDial d({470, 396}, 0, 2000, 2);
    d.g.MontaPonteiro(valor);
    const QImage& img = d.pb.Imagem();
    // The dark readout window of the face picture, inside its frame.
    const cGeometriaDial g = GeometriaDial(img.size());
    const QRect janela = JanelaMostradorDial(g.quadroFace, false).toAlignedRect().adjusted(3, 3, -3, -3);
    const QFont fonte = FonteMostradorDial(TamanhoFonteMostrador(g.refMin), &img);
    VerificaPonto(img, janela, fonte, inteiros);
}

void TstDisplay::pontoDoMostradorBarra_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("inteiros");
    QTest::addColumn<int>("decimais");
    for (int sep : {1, 3}) {
        const char* nome = sep == 1 ? "virgula" : "ponto";
        QTest::addRow("14,6 %s", nome) << sep << 14.6 << 2 << 1;
        QTest::addRow("21,0 %s", nome) << sep << 21.0 << 2 << 1;
        QTest::addRow("9,99 %s", nome) << sep << 9.99 << 1 << 2;
        QTest::addRow("0,00 %s", nome) << sep << 0.0 << 1 << 2;
    }
}

void TstDisplay::pontoDoMostradorBarra()
{
    QFETCH(int, separador);
    QFETCH(double, valor);
    QFETCH(int, inteiros);
    QFETCH(int, decimais);
    SeparadorDecimal = static_cast<unsigned char>(separador);
    const QSize tamanho(220, 588);
    cBarraTeste t(tamanho);
    t.b.MontaBarra(valor);
    const QImage& img = t.pb.Imagem();
    const int y = int(YMostradorBarra(tamanho.height()));
    const QRect regiao(int(0.08 * tamanho.width()), y - 4, int(0.84 * tamanho.width()),
                       int(0.94 * tamanho.height()) - y + 4);
    const QFont fonte = FonteSeteSegmentos(TamanhoFonteMostradorBarra(tamanho.width()), true, &img);
    VerificaPonto(img, regiao, fonte, inteiros, decimais);
}

void TstDisplay::legendaLongeDosNumeros_data()
{
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("unidade");
    // The selectable dial at the smallest window, at the start size, and a large one.
    QTest::newRow("minimo") << QSize(170, 158) << "Pressão de Teste" << "PolH2O";
    QTest::newRow("minimo curto") << QSize(170, 158) << "Press. Auxiliar" << "mmHg";
    QTest::newRow("inicio") << QSize(170, 167) << "Pressão de Teste" << "PolH2O";
    QTest::newRow("grande") << QSize(272, 275) << "Pressão de Teste" << "PolH2O";
}

// The caption and the unit never cover a scale number: their ink (what they add to a face
// without them) stays out of every number's box.
void TstDisplay::legendaLongeDosNumeros()
{
    QFETCH(QSize, tamanho);
    QFETCH(QString, nome);
    QFETCH(QString, unidade);
    cDial d(tamanho, 0, 160, 2);
    d.g.Nome.clear();
    d.g.Unidade.clear();
    d.g.MontaFundoGauge(2);
    const QImage sem = d.g.Fundo().copy();
    d.g.Nome = nome;
    d.g.Unidade = unidade;
    d.g.MontaFundoGauge(2);
    const QImage com = d.g.Fundo();

    const cGeometriaDial g = GeometriaDial(tamanho);
    const QFont fonte = FonteTimes(TamanhoFonteMarcas(g.refMin), true, &com);
    const QFontMetricsF fm(fonte, &com);
    QVector<QRectF> numeros;
    for (const cMarcaDial& m : MarcasDial(g, 0, 160, 8, AngulosZonas(2, 0, 160, 80, 128)))
        numeros.append(fm.tightBoundingRect(m.texto).translated(m.posTexto.x(), m.posTexto.y() + fm.ascent()));
    int tinta = 0;
    for (int y = 0; y < com.height(); ++y)
        for (int x = 0; x < com.width(); ++x) {
            const QColor a = sem.pixelColor(x, y), b = com.pixelColor(x, y);
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) < 60)
                continue;
            ++tinta;
            for (const QRectF& n : numeros)
                QVERIFY2(!n.contains(x + 0.5, y + 0.5),
                         qPrintable(QStringLiteral("legenda em (%1, %2) sobre um número").arg(x).arg(y)));
        }
    // Both texts were drawn.
    QVERIFY(tinta > 40);
}

void TstDisplay::geometriaDial_data()
{
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<QPoint>("centro");
    QTest::addColumn<int>("raio");
    QTest::addColumn<QRectF>("quadro");
    QTest::newRow("fluxo 235x198") << QSize(235, 198) << QPoint(118, 99) << 91 << QRectF(18.5, 0, 198, 198);
    QTest::newRow("variavel 170x144") << QSize(170, 144) << QPoint(85, 72) << 66 << QRectF(13, 0, 144, 144);
    QTest::newRow("metades pares") << QSize(233, 197) << QPoint(116, 98) << 91 << QRectF(18, 0, 197, 197);
    QTest::newRow("retrato") << QSize(150, 260) << QPoint(75, 130) << 69 << QRectF(0, 55, 150, 150);
    QTest::newRow("quadrado") << QSize(200, 200) << QPoint(100, 100) << 92 << QRectF(0, 0, 200, 200);
}

void TstDisplay::geometriaDial()
{
    QFETCH(QSize, tamanho);
    QFETCH(QPoint, centro);
    QFETCH(QRectF, quadro);
    const cGeometriaDial g = GeometriaDial(tamanho);
    QCOMPARE(QPoint(g.centroX, g.centroY), centro);
    QTEST(g.raio, "raio");
    QCOMPARE(g.refMin, quadro.width());
    QCOMPARE(g.quadroFace, quadro);
}

void TstDisplay::escalaBarra_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<float>("maximo");
    QTest::addColumn<QStringList>("numeros");
    QTest::newRow("40") << 1 << 40.f << QStringList{"40", "30", "20", "10", "0"};
    QTest::newRow("8 virgula") << 1 << 8.f << QStringList{"8,00", "6,00", "4,00", "2,00", "0,00"};
    QTest::newRow("8 ponto") << 3 << 8.f << QStringList{"8.00", "6.00", "4.00", "2.00", "0.00"};
}

void TstDisplay::escalaBarra()
{
    QFETCH(int, separador);
    QFETCH(float, maximo);
    QFETCH(QStringList, numeros);
    SeparadorDecimal = static_cast<unsigned char>(separador);
    const cEscalaBarra e = EscalaBarra({110, 294}, 294, 0, maximo);
    QStringList lidos;
    for (const auto& l : e.linhas)
        if (l.maior) lidos << l.texto;
    QCOMPARE(lidos, numeros);
}

void TstDisplay::geometriaBarra()
{
    const cEscalaBarra e = EscalaBarra({110, 294}, 294, 0, 40);
    QCOMPARE(e.xMenorTraco, 58);
    QCOMPARE(e.xDireitaTraco, 89);
    QCOMPARE(e.yTopoEscala, 50);  // 50.28
    QCOMPARE(e.yBaseEscala, 237); // 236.8
    QCOMPARE(e.linhas.size(), 21);
    QCOMPARE(e.linhas[5].x1, 0.32 * 110 + 5);
    QCOMPARE(e.linhas[6].x1, 58.0);
    QCOMPARE(e.linhas[20].posTexto, QPointF(11, e.linhas[20].y - 10));

    const auto faixas = FaixasZonas(237, 50, 0, 40, 2, 38);
    QCOMPARE(faixas[0].cor, QColor(255, 0, 0));
    QCOMPARE(faixas[0].y1, 237 - 187 * 38 / 40.0);
    QCOMPARE(faixas[0].y2, 50.0);
    QCOMPARE(faixas[2].cor, QColor(255, 255, 0));
    QCOMPARE(faixas[2].y1, 237.0);
    QCOMPARE(faixas[2].y2, 237 - 187 * 2 / 40.0);

    // An outer height much larger than the inner one leaves no room for a scale.
    QVERIFY(EscalaBarra({110, 10}, 400, 0, 40).linhas.isEmpty());
}

void TstDisplay::barra_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QColor>("cor");
    QTest::addColumn<QColor>("corTexto");
    QTest::addColumn<QString>("texto");
    const QColor amarelo(255, 255, 0), verde(0, 128, 0), vermelho(255, 0, 0), branco(255, 255, 255);
    QTest::newRow("0") << 0.0 << amarelo << branco << "0,00";
    QTest::newRow("2 = Div1") << 2.0 << amarelo << branco << "2,00";
    QTest::newRow("2 em float") << 2.00000001 << amarelo << branco << "2,00";
    QTest::newRow("2,01") << 2.01 << verde << branco << "2,01";
    QTest::newRow("9,99") << 9.99 << verde << branco << "9,99";
    QTest::newRow("10") << 10.0 << verde << branco << "10,0";
    QTest::newRow("37,9") << 37.9 << verde << branco << "37,9";
    QTest::newRow("38 = Div2") << 38.0 << vermelho << vermelho << "38,0";
    QTest::newRow("100") << 100.0 << vermelho << vermelho << "100";
}

void TstDisplay::barra()
{
    QFETCH(double, valor);
    const cBarra b = Barra(valor, {110, 294}, 237, 50, 0, 40, 2, 38);
    QTEST(b.cor, "cor");
    QTEST(b.corTexto, "corTexto");
    QTEST(b.texto, "texto");
    QVERIFY(b.visivel);
    // Above the scale the bar stops at its top; the rectangle spans from the bar top to the base.
    QCOMPARE(b.yTopo, 237 - 187 * double(std::min(float(valor), 40.f)) / 40);
    QCOMPARE(b.retangulo, QRect(QPoint(67, ArredondaPar(b.yTopo)), QPoint(84, 236)).normalized());
}

void TstDisplay::alvoDoClique_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("alvo");
    QTest::addColumn<int>("yAlvo");
    QTest::newRow("meio") << (237 + 50) / 2.0 << 20.0 << 143;
    QTest::newRow("topo") << 50.0 << 40.0 << 50;
    QTest::newRow("acima") << 3.0 << 40.0 << 50;
    QTest::newRow("base") << 237.0 << 0.0 << 237;
    QTest::newRow("abaixo") << 290.0 << 0.0 << 237;
    // Between two whole units the target truncates.
    QTest::newRow("trunca") << 97.0 << 29.0 << 101;
}

void TstDisplay::alvoDoClique()
{
    QFETCH(double, y);
    QFETCH(double, alvo);
    QCOMPARE(AlvoDoClique(y, 237, 50, 40), alvo);
    QTEST(YAlvo(alvo, 237, 50, 40), "yAlvo");
}

void TstDisplay::setaAlvo()
{
    const auto s = SetaAlvo(143, 58, {110, 294});
    // 58 - 16.5 = 41.5 goes to the even 42; 143 -/+ 11.172.
    QCOMPARE(s[0], QPoint(62, 143));
    QCOMPARE(s[1], QPoint(42, 132));
    QCOMPARE(s[2], QPoint(42, 154));
}

void TstDisplay::ponteiroDesenhado_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("angulo");
    QTest::newRow("meio") << 80.0 << 90 * Grau;
    QTest::newRow("minimo") << 0.0 << 210 * Grau;
    QTest::newRow("abaixo do minimo") << -30.0 << 210 * Grau;
    QTest::newRow("acima do maximo") << 500.0 << -30 * Grau;
    QTest::newRow("40") << 40.0 << 150 * Grau;
}

void TstDisplay::ponteiroDesenhado()
{
    QFETCH(double, valor);
    QFETCH(double, angulo);
    cDial d({235, 198}, 0, 160, 2);
    d.g.MontaPonteiro(valor);
    const QImage& img = d.pb.Imagem();
    const double r = 0.6 * (d.g.Raio - 33);
    auto ponto = [&](double a) {
        return QPointF(d.g.CenterX() + r * std::cos(a), d.g.CenterY() - r * std::sin(a));
    };
    const QColor agulha = Pixel(img, ponto(angulo));
    QVERIFY2(Cinza(agulha, 110) && agulha != Pixel(d.g.Fundo(), ponto(angulo)), qPrintable(agulha.name()));
    // Beside the needle the face is untouched.
    for (double lado : {-0.4, 0.4})
        QCOMPARE(Pixel(img, ponto(angulo + lado)), Pixel(d.g.Fundo(), ponto(angulo + lado)));
}

void TstDisplay::ponteiroApagaAnterior()
{
    cDial d({235, 198}, 0, 160, 2);
    d.g.MontaPonteiro(0);
    d.g.MontaPonteiro(80);
    const cPonteiro n = PontosPonteiro(90 * Grau, d.g.CenterX(), d.g.CenterY(), d.g.Raio);
    const QRect agulha =
        QPolygon({n.cauda, n.ponta, n.ombro1, n.ombro2}).boundingRect().adjusted(-2, -2, 2, 2);
    const int yMostrador = int(d.g.CenterY() + 0.66 * d.g.Raio) - 1;
    const QImage& img = d.pb.Imagem();
    const QImage& face = d.g.Fundo();
    QCOMPARE(face.size(), img.size());
    int diferentes = 0;
    for (int y = 0; y < yMostrador; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!agulha.contains(x, y) && img.pixel(x, y) != face.pixel(x, y)) ++diferentes;
    QCOMPARE(diferentes, 0);
    // The needle itself did change the picture.
    QVERIFY(img != face);
}

void TstDisplay::ponteiroSemEscala()
{
    cDial d({170, 144}, 50, 50, 1);
    d.pb.Imagem().fill(Qt::magenta);
    d.g.MontaPonteiro(10);
    QCOMPARE(d.pb.Imagem().pixelColor(85, 72), QColor(Qt::magenta));
}

void TstDisplay::faceNoQuadrado_data()
{
    QTest::addColumn<QSize>("tamanho");
    QTest::newRow("paisagem") << QSize(235, 198);
    QTest::newRow("retrato") << QSize(150, 260);
}

void TstDisplay::faceNoQuadrado()
{
    QFETCH(QSize, tamanho);
    cDial d(tamanho, 0, 160, 2);
    const QImage& img = d.pb.Imagem();
    const cGeometriaDial g = GeometriaDial(tamanho);
    const QColor fundo(192, 202, 192);
    // Outside the square, on both sides of the long axis: the window background.
    const QPointF centro(g.centroX, g.centroY);
    const QPointF eixo = tamanho.width() > tamanho.height() ? QPointF(1, 0) : QPointF(0, 1);
    const double fora = g.refMin / 2 + 2;
    if ((tamanho.width() > tamanho.height() ? tamanho.width() : tamanho.height()) / 2.0 > fora + 1) {
        QCOMPARE(Pixel(img, centro + eixo * fora), fundo);
        QCOMPARE(Pixel(img, centro - eixo * fora), fundo);
    }
    // Inside the dial, clear of ticks, numbers and hub: dark.
    QVERIFY(Pixel(img, centro + QPointF(0.15 * g.refMin, 0.05 * g.refMin)).value() < 100);
}

void TstDisplay::faceAcompanhaTamanho()
{
    cDial d({235, 198}, 0, 160, 2);
    d.pb.resize(170, 144);
    d.g.MontaPonteiro(80);
    QCOMPARE(d.g.Fundo().size(), QSize(170, 144));
    QCOMPARE(d.g.CenterX(), qint16(85));
    QCOMPARE(d.g.Raio, qint16(66));
    QCOMPARE(d.g.RefMin(), 144.0);
}

void TstDisplay::zonasNaFaceDaBarra_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("amarela") << 1.0 << QColor(255, 255, 0);
    QTest::newRow("verde") << 20.0 << QColor(0, 128, 0);
    QTest::newRow("vermelha") << 39.0 << QColor(255, 0, 0);
}

void TstDisplay::zonasNaFaceDaBarra()
{
    QFETCH(double, valor);
    cBarraTeste t;
    const double y = YDoValorBarra(valor, t.b.YBaseEscala(), t.b.YTopoEscala(), 0, 40);
    QTEST(Pixel(t.pb.Imagem(), QPointF(89 + 5, y)), "cor");
}

void TstDisplay::barraDesenhada_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<QColor>("cor");
    QTest::newRow("2") << 2.0 << QColor(255, 255, 0);
    QTest::newRow("20") << 20.0 << QColor(0, 128, 0);
    QTest::newRow("38") << 38.0 << QColor(255, 0, 0);
}

void TstDisplay::barraDesenhada()
{
    QFETCH(double, valor);
    QFETCH(QColor, cor);
    cBarraTeste t;
    t.b.MontaBarra(valor);
    const QImage& img = t.pb.Imagem();
    const int yb = t.b.YBaseEscala();
    const int yTopo = ArredondaPar(YDoValorBarra(valor, yb, t.b.YTopoEscala(), 0, 40));
    QCOMPARE(img.pixelColor(t.XMeioBarra(), yb - 1), cor);
    QCOMPARE(img.pixelColor(t.XMeioBarra(), yTopo), cor);
    QVERIFY(img.pixelColor(t.XMeioBarra(), yTopo - 2) != cor);
}

void TstDisplay::alvoDesenhado()
{
    cBarraTeste t;
    const QImage& img = t.pb.Imagem();
    const int x = t.XMeioBarra();
    const int yb = t.b.YBaseEscala();
    auto centroSeta = [&] {
        const auto& s = t.b.PontosAlvo();
        return QPoint((s[0].x() + s[1].x() + s[2].x()) / 3, (s[0].y() + s[1].y() + s[2].y()) / 3);
    };
    const QColor vermelho(255, 0, 0), verde(0, 128, 0);

    t.b.MontaBarra(30);
    QCOMPARE(img.pixelColor(x, yb - 1), verde);

    // A click in the middle: target 20, arrow on a bare face.
    t.b.MontaTarget(float((t.b.YBaseEscala() + t.b.YTopoEscala()) / 2.0), -1);
    QCOMPARE(t.b.Targuet, 20.0);
    QCOMPARE(t.b.PontosAlvo()[0].y(), YAlvo(20, yb, t.b.YTopoEscala(), 40));
    QCOMPARE(img.pixelColor(centroSeta()), vermelho);
    QCOMPARE(img.pixelColor(x, yb - 1), t.b.Fundo().pixelColor(x, yb - 1));

    // In set-point mode every bar update draws the arrow with the bar.
    t.b.ModoSetPoint = 3;
    t.b.MontaBarra(10);
    QCOMPARE(img.pixelColor(x, yb - 1), verde);
    QCOMPARE(img.pixelColor(centroSeta()), vermelho);

    // Out of that mode a target from the set-point text shows once, until the next update.
    t.b.ModoSetPoint = 0;
    t.b.MontaTarget(-1, 25);
    QCOMPARE(t.b.Targuet, 25.0);
    const QPoint seta = centroSeta();
    QCOMPARE(img.pixelColor(seta), vermelho);
    t.b.MontaBarra(10);
    QCOMPARE(img.pixelColor(seta), t.b.Fundo().pixelColor(seta));

    // Clicks outside the scale.
    t.b.MontaTarget(float(t.b.YTopoEscala() - 30), -1);
    QCOMPARE(t.b.Targuet, 40.0);
    t.b.MontaTarget(float(yb + 30), -1);
    QCOMPARE(t.b.Targuet, 0.0);
}

void TstDisplay::eventosDaSuperficie()
{
    cPictureBox pb;
    pb.resize(100, 80);
    pb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pb));
    QSignalSpy clique(&pb, &cPictureBox::MouseDown);
    QSignalSpy duplo(&pb, &cPictureBox::DblClick);
    QSignalSpy tamanho(&pb, &cPictureBox::Redimensionado);

    QTest::mousePress(&pb, Qt::RightButton, {}, QPoint(30, 40));
    QCOMPARE(clique.size(), 1);
    QCOMPARE(clique[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(clique[0][1].toPointF(), QPointF(30, 40));

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), pb.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, {});
    QCoreApplication::sendEvent(&pb, &dbl);
    QCOMPARE(duplo.size(), 1);
    QCOMPARE(clique.size(), 1);

    pb.resize(120, 90);
    QTRY_COMPARE(tamanho.size(), 1);
    QCOMPARE(tamanho[0][0].toSize(), QSize(120, 90));
    QCOMPARE(pb.Imagem().size(), QSize(120, 90));
}

QTEST_MAIN(TstDisplay)
#include "tst_display.moc"
