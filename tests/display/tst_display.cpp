// Dial and bar gauges: geometry as plain functions, then what actually lands on the surface.
#include "base/avisos.h"
#include "base/funcoes.h"
#include "display/geometriagauge.h"
#include "display/grafico.h"
#include "display/tabelaresultados.h"
#include "display/exportacomparacao.h"
#include "display/analisemotor.h"
#include "display/ui/cmontafundogauge.h"
#include "display/ui/cvertical.h"
#include "display/ui/graderesultados.h"
#include "display/ui/picturebox.h"
#include "display/facesgauge.h"
#include "display/ui/picturegrafico.h"
#include "records/derivadas.h"
#include "records/registros.h"
#include "settings/unidades.h"
#include "app/sistema.h"
#include "display/ui/frmconfgauge.h"
#include "display/ui/painelgauges.h"

#include <QFont>
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

namespace {

// Degrees-to-radians factor. Tests multiply degree counts by it and QCOMPARE the result against
// the angles the geometry returns, so a tick at 210 degrees is checked as 210 * Grau.
constexpr double Grau = 0.017453292522222223;

// Reads the pixel nearest p, rounding each coordinate half to even. For example (117.5, 40.5)
// reads pixel (118, 40), the way a point computed in doubles is taken to its drawn pixel.
QColor Pixel(const QImage& img, QPointF p)
{
    return img.pixelColor(ArredondaPar(p.x()), ArredondaPar(p.y()));
}

// A pixel counts as grey when red, green and blue differ pairwise by at most 6 and green reaches
// minimo. With minimo 110, (120, 118, 122) passes and (120, 118, 130) fails.
bool Cinza(const QColor& c, int minimo)
{
    return std::abs(c.red() - c.green()) <= 6 && std::abs(c.green() - c.blue()) <= 6 && c.green() >= minimo;
}

// Flow dial fixture: range, zone limits 80 and 128, 8 divisions, and its face built by
// MontaFundoGauge(tipo) in the constructor. pb must stay declared before g, because g is
// constructed with &pb and members initialise in declaration order.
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

// Test-pressure bar fixture over 0..40 with zones at 2 and 38, its face built in the constructor.
// pb is declared before b because b takes &pb.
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
    // Middle of the bar fill for the default 110-pixel width. Left edge ArredondaPar(63.7) + 3 =
    // 67, right edge ArredondaPar(89) - 5 = 84, middle 151 / 2 = 75. It always uses 110, whatever
    // size the fixture was built at.
    int XMeioBarra() const
    {
        return (ArredondaPar(0.67 * 110 - 10) + 3 + ArredondaPar(0.9 * 110 - 10) - 5) / 2;
    }
};


// Bright (white) pixels of a readout, grouped into 8-connected blobs.
QVector<QRect> Manchas(const QImage& img, const QRect& regiao)
{
    // Clipping to the image keeps pixelColor and the visited grid in range when regiao overhangs
    // the picture.
    const QRect r = regiao.intersected(img.rect());
    // Lit means the darkest channel is above 140. Only near-white ink counts, and saturated
    // colours such as pure red are skipped.
    auto aceso = [&img](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return std::min({c.red(), c.green(), c.blue()}) > 140;
    };
    // visto is indexed [x][y] relative to the clipped region's top-left corner.
    QVector<QVector<bool>> visto(r.width(), QVector<bool>(r.height(), false));
    QVector<QRect> manchas;
    for (int x0 = r.left(); x0 <= r.right(); ++x0)
        for (int y0 = r.top(); y0 <= r.bottom(); ++y0) {
            // A new blob starts only at a lit pixel that no earlier blob reached.
            if (visto[x0 - r.left()][y0 - r.top()] || !aceso(x0, y0)) continue;
            QRect caixa(x0, y0, 1, 1);
            int n = 0;
            // Iterative flood fill with an explicit stack. Pixels are marked when pushed, so each
            // enters the stack once.
            QVector<QPoint> pilha{{x0, y0}};
            visto[x0 - r.left()][y0 - r.top()] = true;
            while (!pilha.isEmpty()) {
                const QPoint p = pilha.takeLast();
                ++n;
                caixa = caixa.united(QRect(p, QSize(1, 1)));
                // All eight neighbours are tried. The centre is already marked and is skipped by
                // the visited check.
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const QPoint q(p.x() + dx, p.y() + dy);
                        if (!r.contains(q) || visto[q.x() - r.left()][q.y() - r.top()] || !aceso(q.x(), q.y()))
                            continue;
                        visto[q.x() - r.left()][q.y() - r.top()] = true;
                        pilha.append(q);
                    }
            }
            // Blobs of fewer than 3 pixels are dropped as stray antialiasing, so a separator must
            // light at least 3 pixels to be found.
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
    // One digit cell is measured on '8'. Every horizontal tolerance below is a fraction of it.
    const double celula = fm.horizontalAdvance(QLatin1Char('8'));
    // Ink height of a digit. It tells a short, low separator apart from the digits.
    const double altura = fm.tightBoundingRect(QStringLiteral("8")).height();
    const QVector<QRect> manchas = Manchas(img, regiao);
    QVERIFY(!manchas.isEmpty());
    // base ends as the lowest bottom of any blob, taken as the digit row's baseline.
    int base = manchas[0].bottom();
    for (const QRect& m : manchas) base = std::max(base, m.bottom());
    QVector<QRect> pontos;
    // A separator candidate is at most 40% of a digit's height and 45% of a cell wide, and its
    // bottom lies within a quarter digit of the baseline. With altura 20 that means at most 8
    // pixels high and ending at base - 5 or lower.
    for (const QRect& m : manchas)
        if (m.height() <= 0.4 * altura && m.width() <= 0.45 * celula && m.bottom() >= base - 0.25 * altura)
            pontos.append(m);
    // Exactly one candidate is required. A digit broken into small pieces, or a missing point,
    // fails here.
    QCOMPARE(pontos.size(), 1);
    const QRect ponto = pontos[0];
    const double xp = ponto.center().x();
    QRect antes, depois;
    // Every other blob is merged into one box on its side of the point's centre. On QRect, |=
    // forms the union.
    for (const QRect& m : manchas) {
        if (m == ponto) continue;
        (m.center().x() < xp ? antes : depois) |= m;
    }
    // onde carries the measured extents into each failure message.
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

// Comparison slots for the graph and table: slot s holds n points with L/D 0.025 per point, flow
// 10 per point plus 15 per slot, and a constant test pressure of 20 + 2 per slot.
void PreencheSlot(cRegistrosTeste& r, int s, int n)
{
    // Column indices as the other tests read them: 26 point number, 27 test pressure, 28 flow, 29
    // opening (2.5 per point) and 31 L/D. 30, 32, 33 and 35 fill the orifice, velocity,
    // target-flow and flow-per-area columns, and 22 to 24 and 34 the auxiliary, analog and swirl
    // columns of the table.
    auto& p = r.PontosTeste[size_t(s)];
    // Every NumLinhas row is written, not just the first n. UltimoPonto alone decides how many
    // points count.
    for (int l = 0; l < cRegistrosTeste::NumLinhas; ++l) {
        p[26][size_t(l)] = l;
        p[31][size_t(l)] = 0.025 * l;
        // Row 0 flow stays 0, so each curve starts at the origin. Slot 2, row 5 gets 50 + 30 = 80.
        p[28][size_t(l)] = l == 0 ? 0 : 10.0 * l + 15.0 * s;
        p[27][size_t(l)] = 20 + 2 * s;
        p[29][size_t(l)] = 2.5 * l;
        p[30][size_t(l)] = 3;
        p[32][size_t(l)] = 50;
        p[35][size_t(l)] = 1.234;
        p[33][size_t(l)] = 50;
        p[22][size_t(l)] = 1;
        p[23][size_t(l)] = 2;
        p[24][size_t(l)] = 3;
        p[34][size_t(l)] = 0;
    }
    r.UltimoPonto[size_t(s)] = n;
}

// Fills all NumCurvas slots with the same number of points. At 10 points, slot 4 peaks at 100 + 60
// = 160, the largest flow.
struct cCincoTestes {
    cRegistrosTeste r;
    cCincoTestes(int pontos = 10)
    {
        for (int s = 0; s < NumCurvas; ++s) PreencheSlot(r, s, pontos);
    }
};

QImage Desenha(cGrafico& g, QSize tamanho = {600, 400})
{
    // Starts black, so the test can tell which pixels PlotaMatriz painted.
    QImage img = NovaImagemSuperficie(tamanho, Qt::black);
    QPainter p(&img);
    // The last argument 0 gives the screen layout; graficoNaPagina passes 60 for a page.
    g.PlotaMatriz(p, QRect(QPoint(0, 0), tamanho), 0);
    return img;
}

// Counts exact colour matches, and a null area means the whole image. Antialiased pixels never
// match exactly, so callers compare against > 0 or small floors, not full areas.
int ContaCor(const QImage& img, const QColor& cor, QRect area = {})
{
    if (area.isNull()) area = img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) == cor) ++n;
    return n;
}

// The colour lies within a pixel of the point.
bool CorPerto(const QImage& img, QPointF p, const QColor& cor)
{
    // The 3 x 3 box is built from truncated coordinates. For p = (210.7, 110.5) it covers x
    // 209..211 and y 109..111.
    return ContaCor(img, cor, QRect(int(p.x()) - 1, int(p.y()) - 1, 3, 3)) > 0;
}

} // namespace

// QTest runs the private slots in declaration order. Each xxx_data slot supplies the rows for the
// function of the same name, and init runs before every test function.
class TstDisplay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void variacaoNoEixoDireito();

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

    // Graph engine: scales, ticks, numbers, mapping, cursor readout, then the drawing itself.
    void arredondaEscala_data();
    void arredondaEscala();
    void retanguloPlot();
    void ajustaEscalas_data();
    void ajustaEscalas();
    void alargaFaixas();
    void numerosEscala_data();
    void numerosEscala();
    void saltoNumeros_data();
    void saltoNumeros();
    void marcasEixo();
    void pontoCurva_data();
    void pontoCurva();
    void leituraCursor_data();
    void leituraCursor();
    void tituloEixo();
    void graficoMostraCurvasVisiveis();
    void graficoSemEixoDireito();
    void graficoCorridaAtualMaisLarga();
    void graficoGrade();
    void graficoLeiturasDoCursor();
    void graficoSuperficiePequena();
    void graficoNumerosNaoSeTocam();
    void graficoNaPagina();

    // picGrafico1: cursor over a cached picture, axis menus.
    void cursorAndaPelosPontosESeLe();
    void cursorNaoRedesenhaCurvas();
    void eixoSegueOsTestesAbertos();
    void ldDeTesteEmLevante();
    void analiseDoMotor();
    void menusDosEixos();

    // Results table.
    void tabelaTitulosEUnidades();
    void tabelaVisualizacao();
    void tabelaUnidadesDoUsuario();
    void tabelaDuranteOTeste();
    void tabelaPlanoRefeito();
    void gradeResultados();

    // Gauge selection window.
    void janelaDoGaugeSelecionavel();
};

void TstDisplay::init()
{
    // SeparadorDecimal 1 prints a comma and 3 a point, as the mostrador rows show. Tests that
    // change it, or the units below, are reset here before the next one.
    SeparadorDecimal = 1;
    DefineUnidadeFluxo(0);
    DefineUnidadePressaoTeste(0);
    DefineUnidadeVelocidade(1);
    DefineUnidadeComprimento(0);
    UnidadeSwirl = QStringLiteral("RPM");
    // Inputs 3 and 4 give the units of the table's Analóg. 0 and Analóg. 1 columns.
    UnidadeEntrada[3] = QStringLiteral("V");
    UnidadeEntrada[4] = QStringLiteral("bar");
}

void TstDisplay::arredondaPar_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("esperado");
    // Exact halves go to the even neighbour: 2.5 → 2, 3.5 → 4, -2.5 → -2. Any fraction past a half
    // rounds normally, 2.51 → 3.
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
    // Requests under 5 become 5, and above 12 they become 16. The 240-degree sweep is split
    // evenly: 5 → 48 degrees, 6 → 40, 12 → 20, 16 → 15.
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
    // A flow-size dial over 0..480 with tipo-1 zones. The zones only colour the labels, so each
    // row checks count, angles and the last label.
    const auto marcas = MarcasDial(GeometriaDial({235, 198}), 0, 480, pedidas, AngulosZonas(1, 0, 480, 0, 0));
    // One tick per step plus the one at the minimum: 240 / 48 + 1 = 6 ticks for 5 divisions.
    QCOMPARE(marcas.size(), 240 / passoGraus + 1);
    for (int k = 0; k < marcas.size(); ++k)
        QCOMPARE(marcas[k].angulo, (210 - k * passoGraus) * Grau);
    QCOMPARE(marcas.last().texto, QStringLiteral("480"));
}

void TstDisplay::seteDivisoes()
{
    // Seven divisions over 160. Labels are 160k/7 rounded (22.86 → 23, 91.43 → 91, 137.14 → 137),
    // while the angle step 240/7 = 34.29 becomes 34.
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
    // Ten divisions over 0..400 give 11 labels 40 apart. The rows probe the colour edges at
    // indices 0, 1, 3, 4 and 10.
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
    // Each vector holds start and sweep in degrees for green, orange and red, in that order.
    // Sweeps run counterclockwise from the start.
    QTest::newRow("fixo") << 1 << 0.01 << 1.0
                          << QVector<double>{330, 144.5916, 209.9890, 0.0110, 114.5916, 95.3974};
    // On 0..160, 80 sits at 210 - 120 = 90 degrees and 128 at 210 - 192 = 18. Orange covers 90 to
    // 210 (values 0..80), red 18 to 90 (80..128), and green 330, i.e. -30, up to 18 (128..160).
    QTest::newRow("80-128") << 2 << 80.0 << 128.0 << QVector<double>{330, 48, 90, 120, 18, 72};
    // Upper limit in the top eighth: the angle is taken one turn up.
    QTest::newRow("div2 no topo") << 2 << 80.0 << 150.0 << QVector<double>{330, 15, 90, 120, 345, 105};
    // With the lower limit at the minimum, orange shrinks to a zero sweep at 210 and red spans 18
    // to 210.
    QTest::newRow("div1 no minimo") << 2 << 0.0 << 128.0 << QVector<double>{330, 48, 210, 0, 18, 192};
    QTest::newRow("div2 zero") << 2 << 0.0 << 0.0 << QVector<double>{330, 28, 210, 0, 0, 210};
    // An upper limit past the maximum leaves green a zero sweep, and red starts at the scale end,
    // 330.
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
    // Green and red arcs are 5 pixels wide, orange 3.
    const int larguras[3] = {5, 3, 5};
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(arcos[k].cor, cores[k]);
        QCOMPARE(arcos[k].largura, larguras[k]);
        // Angles come back in radians. Dividing by Grau compares them in degrees to 1e-3.
        QVERIFY2(std::abs(arcos[k].inicio / Grau - graus[2 * k]) < 1e-3, qPrintable(QString::number(k)));
        QVERIFY2(std::abs(arcos[k].varredura / Grau - graus[2 * k + 1]) < 1e-3,
                 qPrintable(QString::number(k)));
    }
}

void TstDisplay::anguloPonteiro_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("angulo");
    // The expected values are 210 * Grau and -30 * Grau. Values below the minimum or above the
    // maximum pin the needle to those scale ends.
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
    // The tip is 99 - 41 = 58 pixels from the centre, which is Raio - 33. The tail ends 3 below
    // the centre, and the shoulders sit 4 either side, 17 below it.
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
    // Only the last four integer digits fit: 123456.7 shows as 3456,7. Negative values and zero
    // keep their one decimal.
    QTest::newRow("123456,7") << 1 << 123456.7 << "3456,7";
    QTest::newRow("-5,0") << 1 << -5.0 << "-5,0";
    QTest::newRow("0,0") << 1 << 0.0 << "0,0";
}

void TstDisplay::mostrador()
{
    QFETCH(int, separador);
    QFETCH(double, valor);
    SeparadorDecimal = static_cast<unsigned char>(separador);
    // TextoMostrador reads the global SeparadorDecimal set on the line above.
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
    // A 470 x 396 dial, twice the flow size, over 0..2000. Every row, 1234.5 included, stays in
    // range, and the digits are large enough to split into blobs.
    cDial d({470, 396}, 0, 2000, 2);
    // MontaPonteiro draws the needle and the readout into pb's image, which is what gets analysed.
    d.g.MontaPonteiro(valor);
    const QImage& img = d.pb.Imagem();
    // The dark readout window of the face picture, inside its frame.
    const cGeometriaDial g = GeometriaDial(img.size());
    // Inset by 3 pixels on each side, which keeps the frame out of the blob search.
    const QRect janela = JanelaMostradorDial(g.quadroFace, false).toAlignedRect().adjusted(3, 3, -3, -3);
    // The font is built at the size the dial derives from refMin, so cell width and digit height
    // match the drawn readout.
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
        // Below 10 the bar readout carries two decimals (9,99 and 0,00), above it one. barra()
        // also shows 100 with none.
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
    // Twice the default 110 x 294 bar.
    const QSize tamanho(220, 588);
    cBarraTeste t(tamanho);
    t.b.MontaBarra(valor);
    const QImage& img = t.pb.Imagem();
    const int y = int(YMostradorBarra(tamanho.height()));
    // The region spans 8% to 92% across and from 4 pixels above the readout's y down to 94% of the
    // height. For 220 x 588 that is x 17..200 down to y 552.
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
    // The face without caption or unit is the reference. copy() gives sem its own pixels before
    // the face is built again.
    d.g.Nome.clear();
    d.g.Unidade.clear();
    d.g.MontaFundoGauge(2);
    const QImage sem = d.g.Fundo().copy();
    d.g.Nome = nome;
    d.g.Unidade = unidade;
    d.g.MontaFundoGauge(2);
    const QImage com = d.g.Fundo();

    const cGeometriaDial g = GeometriaDial(tamanho);
    // Number boxes use the tick font at the size derived from refMin.
    const QFont fonte = FonteTimes(TamanhoFonteMarcas(g.refMin), true, &com);
    const QFontMetricsF fm(fonte, &com);
    QVector<QRectF> numeros;
    // Tipo 2, 8 divisions and limits 80 and 128 reproduce the ticks of the cDial face.
    for (const cMarcaDial& m : MarcasDial(g, 0, 160, 8, AngulosZonas(2, 0, 160, 80, 128)))
        numeros.append(fm.tightBoundingRect(m.texto).translated(m.posTexto.x(), m.posTexto.y() + fm.ascent()));
    int tinta = 0;
    for (int y = 0; y < com.height(); ++y)
        for (int x = 0; x < com.width(); ++x) {
            const QColor a = sem.pixelColor(x, y), b = com.pixelColor(x, y);
            // A pixel is caption ink when some channel moved by 60 or more between the two faces.
            // Smaller differences are antialiasing.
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
    // Landscape: the face is the square of the height, centred across, (235 - 198) / 2 = 18.5. The
    // centre is half the size rounded half to even, 117.5 → 118, while 233 x 197 gives 116.5 → 116
    // and 98.5 → 98.
    QTest::newRow("fluxo 235x198") << QSize(235, 198) << QPoint(118, 99) << 91 << QRectF(18.5, 0, 198, 198);
    QTest::newRow("variavel 170x144") << QSize(170, 144) << QPoint(85, 72) << 66 << QRectF(13, 0, 144, 144);
    QTest::newRow("metades pares") << QSize(233, 197) << QPoint(116, 98) << 91 << QRectF(18, 0, 197, 197);
    // Portrait: the square is the width, centred down, (260 - 150) / 2 = 55.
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
    // refMin is the side of the square face, the shorter side of the surface.
    QCOMPARE(g.refMin, quadro.width());
    QCOMPARE(g.quadroFace, quadro);
}

void TstDisplay::escalaBarra_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<float>("maximo");
    QTest::addColumn<QStringList>("numeros");
    QTest::newRow("40") << 1 << 40.f << QStringList{"40", "30", "20", "10", "0"};
    // With maximum 8 the labels carry two decimals, with 40 none. The separator follows
    // SeparadorDecimal.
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
    // Top and base are rounded from 50.28 and 236.8, a 187-pixel scale that the zone and bar
    // checks below use.
    QCOMPARE(e.yTopoEscala, 50);  // 50.28
    QCOMPARE(e.yBaseEscala, 237); // 236.8
    // One line every 2 units from 40 down to 0 gives 21 lines. Every fifth line is major and
    // carries a label.
    QCOMPARE(e.linhas.size(), 21);
    // Major lines start further left, at 0.32 * 110 + 5 = 40.2. Minor ones start at xMenorTraco,
    // 58.
    QCOMPARE(e.linhas[5].x1, 0.32 * 110 + 5);
    QCOMPARE(e.linhas[6].x1, 58.0);
    // The last line, the 0 at the base, puts its label at x 11, 10 pixels above the line.
    QCOMPARE(e.linhas[20].posTexto, QPointF(11, e.linhas[20].y - 10));

    // Red runs from 38 up to the top: 237 - 187 * 38/40 = 59.35 up to 50. Yellow runs from the
    // base 237 up to 2: 237 - 9.35 = 227.65.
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
    // Up to and including Div1 = 2 the bar is yellow. 2.00000001 becomes 2 in float and stays
    // yellow. From Div2 = 38 both the bar and its readout turn red.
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
    // normalized() matters at value 0: the top, 237, lies below the bottom, 236, so the corners
    // swap.
    QCOMPARE(b.retangulo, QRect(QPoint(67, ArredondaPar(b.yTopo)), QPoint(84, 236)).normalized());
}

void TstDisplay::alvoDoClique_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("alvo");
    QTest::addColumn<int>("yAlvo");
    // The midpoint 143.5 reads 20. YAlvo maps 20 back to 143.5 and drops the fraction, giving 143.
    QTest::newRow("meio") << (237 + 50) / 2.0 << 20.0 << 143;
    QTest::newRow("topo") << 50.0 << 40.0 << 50;
    // Clicks above the top clamp to 40, and clicks below the base clamp to 0.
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
    // The target y is 143 and x 58 is the scale's minor-tick start. The arrow's tip lies 4 pixels
    // right of it.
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
    // Samples 60% of the needle's reach. Raio 91 - 33 = 58 gives r = 34.8, well short of the tip.
    const double r = 0.6 * (d.g.Raio - 33);
    auto ponto = [&](double a) {
        // Screen y grows downward, hence the minus on the sine.
        return QPointF(d.g.CenterX() + r * std::cos(a), d.g.CenterY() - r * std::sin(a));
    };
    const QColor agulha = Pixel(img, ponto(angulo));
    // The pixel must be grey and also differ from the bare face there, so a grey face pixel on its
    // own cannot pass.
    QVERIFY2(Cinza(agulha, 110) && agulha != Pixel(d.g.Fundo(), ponto(angulo)), qPrintable(agulha.name()));
    // Beside the needle the face is untouched.
    for (double lado : {-0.4, 0.4})
        QCOMPARE(Pixel(img, ponto(angulo + lado)), Pixel(d.g.Fundo(), ponto(angulo + lado)));
}

void TstDisplay::ponteiroApagaAnterior()
{
    cDial d({235, 198}, 0, 160, 2);
    // First at 0, with the needle to the lower left, then at 80, straight up. Any trace of the
    // first needle outside the second's box shows up as a difference.
    d.g.MontaPonteiro(0);
    d.g.MontaPonteiro(80);
    const cPonteiro n = PontosPonteiro(90 * Grau, d.g.CenterX(), d.g.CenterY(), d.g.Raio);
    const QRect agulha =
        QPolygon({n.cauda, n.ponta, n.ombro1, n.ombro2}).boundingRect().adjusted(-2, -2, 2, 2);
    // Rows from the readout down are left out because the readout text changes with the value.
    // 0.66 * Raio matches PosicaoMostrador's 66 for Raio 100.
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
    // Minimum equals maximum, so there is no scale. MontaPonteiro must leave the picture alone,
    // and the magenta fill survives at the centre (85, 72).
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
    // The window background around the dial square.
    const QColor fundo(192, 202, 192);
    // Outside the square, on both sides of the long axis: the window background.
    const QPointF centro(g.centroX, g.centroY);
    const QPointF eixo = tamanho.width() > tamanho.height() ? QPointF(1, 0) : QPointF(0, 1);
    // Half the square plus 2 pixels along the long axis lands just outside the face. For 235 x 198
    // that is 101 from x 118, i.e. x 17 and 219, while the face spans 18.5..216.5.
    const double fora = g.refMin / 2 + 2;
    // Skipped when the long side leaves no pixel of margin beyond that point, as for a square
    // surface.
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
    // Resizing the surface and drawing a needle rebuilds the face at the new size: 170 x 144 gives
    // centre 85, Raio 66 and refMin 144, as in geometriaDial.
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
    // x 89 is where the major lines end (xDireitaTraco). Five pixels to its right the face carries
    // the zone colour of that height.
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
    // Rounded half to even, like the pixel lookup: value 20 gives 143.5 → 144.
    const int yTopo = ArredondaPar(YDoValorBarra(valor, yb, t.b.YTopoEscala(), 0, 40));
    QCOMPARE(img.pixelColor(t.XMeioBarra(), yb - 1), cor);
    // The fill must reach the row of its value, and must not continue two rows higher.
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
        // The centroid of the three arrow points falls inside the filled triangle.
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
    // Outside set-point mode the click redraws the face under the arrow, so the bar drawn at 30 is
    // gone.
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
    // Comparing with the face confirms that the arrow pixel was cleared, not just recoloured.
    QCOMPARE(img.pixelColor(seta), t.b.Fundo().pixelColor(seta));

    // Clicks outside the scale.
    t.b.MontaTarget(float(t.b.YTopoEscala() - 30), -1);
    // Clicks 30 pixels outside the scale clamp to its ends, 40 and 0.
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

    // A right press emits MouseDown with its button and position.
    QTest::mousePress(&pb, Qt::RightButton, {}, QPoint(30, 40));
    QCOMPARE(clique.size(), 1);
    QCOMPARE(clique[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(clique[0][1].toPointF(), QPointF(30, 40));

    // The double click goes in as a raw event. It must emit DblClick without adding a second
    // MouseDown.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), pb.mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, {});
    QCoreApplication::sendEvent(&pb, &dbl);
    QCOMPARE(duplo.size(), 1);
    QCOMPARE(clique.size(), 1);

    pb.resize(120, 90);
    // Waits, processing events, until Redimensionado has fired once. The backing image then
    // follows the new size.
    QTRY_COMPARE(tamanho.size(), 1);
    QCOMPARE(tamanho[0][0].toSize(), QSize(120, 90));
    QCOMPARE(pb.Imagem().size(), QSize(120, 90));
}

// ---- Graph engine -----------------------------------------------------------------------------

void TstDisplay::arredondaEscala_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<int>("divisoes");
    // Round steps (1, 2, 2.5 or 5 x a power of ten), about 8 divisions, a step of room above a
    // value that falls on one or just under it.
    QTest::newRow("negativo") << -5.0 << 1.0 << 5;
    QTest::newRow("0") << 0.0 << 1.0 << 5;
    QTest::newRow("0.5 sobre o passo") << 0.5 << 0.6 << 6;
    QTest::newRow("2 sem dado") << 2.0 << 2.25 << 9;
    // 5.9 is close enough under the step 6 to get a step of room: 7 in 7. 5.8 keeps 6.
    QTest::newRow("5.9 logo abaixo do passo") << 5.9 << 7.0 << 7;
    QTest::newRow("5.8") << 5.8 << 6.0 << 6;
    QTest::newRow("10 sobre o passo") << 10.0 << 12.0 << 6;
    QTest::newRow("12 sobre o passo") << 12.0 << 14.0 << 7;
    QTest::newRow("12.5") << 12.5 << 14.0 << 7;
    QTest::newRow("29") << 29.0 << 30.0 << 6;
    QTest::newRow("34") << 34.0 << 35.0 << 7;
    QTest::newRow("141") << 141.0 << 160.0 << 8;
    // 219 takes steps of 50, giving 250 in 5. 1499 takes steps of 200, giving 1600 in 8.
    QTest::newRow("219") << 219.0 << 250.0 << 5;
    QTest::newRow("1499") << 1499.0 << 1600.0 << 8;
    QTest::newRow("1800") << 1800.0 << 2000.0 << 8;
    QTest::newRow("2000") << 2000.0 << 2250.0 << 9;
    // 2500 falls on a 500 step and gets one more: 3000 in 6.
    QTest::newRow("2500") << 2500.0 << 3000.0 << 6;
    QTest::newRow("enorme") << 1e9 << 1.2e9 << 6;
}

void TstDisplay::arredondaEscala()
{
    QFETCH(double, valor);
    QFETCH(double, maximo);
    QFETCH(int, divisoes);
    const cEscala e = ArredondaEscala(valor);
    QCOMPARE(e.maximo, maximo);
    QCOMPARE(e.divisoes, divisoes);
}

void TstDisplay::retanguloPlot()
{
    // With last argument 0 the plot leaves 50 pixels each side, 20 above and 46 below. On 600 x
    // 400 the same rule gives the x1 550 and y1 354 that graficoMostraCurvasVisiveis checks.
    const cRetanguloPlot tela = RetanguloPlot({420, 247}, 0);
    QCOMPARE(tela.x0, 50);
    QCOMPARE(tela.x1, 370);
    QCOMPARE(tela.y0, 20);
    QCOMPARE(tela.y1, 201);
    const cRetanguloPlot pagina = RetanguloPlot({1000, 1400}, 60);
    QCOMPARE(pagina.x0, 80);
    QCOMPARE(pagina.x1, 890);
    QCOMPARE(pagina.y0, 165);
    QCOMPARE(pagina.y1, 600);
}

void TstDisplay::ajustaEscalas_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<int>("variavelX");
    QTest::addColumn<double>("maxX");
    QTest::addColumn<int>("nX");
    QTest::addColumn<double>("maxE");
    QTest::addColumn<int>("nE");
    QTest::addColumn<double>("maxD");
    QTest::addColumn<int>("nD");
    // 0: no visible slot. 1: slot 2 visible, its L/D reaching 0.300 at point 12.
    // 2: left largest 10.5 in a visible slot, 99 in a hidden one. 3: left largest exactly 10.
    // 4: slots 1 and 3 share the largest L/D; the first one's point number counts.
    // 5: flow shown in L/s (100 Cfm = 47.19 L/s).
    QTest::newRow("nenhum visivel") << 0 << 28 << 1.0 << 5 << 1.0 << 5 << 1.0 << 5;
    QTest::newRow("levante 0.300 no ponto 12") << 1 << 31 << 0.35 << 7 << 160.0 << 8 << 30.0 << 6;
    QTest::newRow("10.5 e oculto") << 2 << 31 << 0.12 << 6 << 12.0 << 6 << 22.5 << 9;
    QTest::newRow("10 exato") << 3 << 31 << 0.12 << 6 << 12.0 << 6 << 22.5 << 9;
    QTest::newRow("empate fica com o primeiro") << 4 << 31 << 0.12 << 6 << 140.0 << 7 << 30.0 << 6;
    QTest::newRow("fluxo em L/s") << 5 << 28 << 50.0 << 5 << 50.0 << 5 << 22.5 << 9;
}

void TstDisplay::ajustaEscalas()
{
    QFETCH(int, caso);
    QFETCH(int, variavelX);
    cRegistrosTeste r;
    std::array<bool, NumCurvas> visiveis{};
    // Only visible slots, up to their UltimoPonto, feed the scales. In case 2 the visible L/D
    // reaches 0.1 at point 4, giving 0.12 in 6, flow 10.5 gives 12 in 6, pressure 20 gives 22.5 in
    // 9, and hidden slot 1's 99 is ignored.
    switch (caso) {
    case 1:
        PreencheSlot(r, 2, 12);
        r.PontosTeste[2][31][12] = 0.3;
        r.PontosTeste[2][28][12] = 120;
        // Pressure 27 everywhere gives a right scale of 30 in 6.
        r.PontosTeste[2][27].fill(27);
        visiveis[2] = true;
        break;
    case 2:
    case 3:
        PreencheSlot(r, 0, 4);
        r.PontosTeste[0][28].fill(1);
        // Case 3 puts 10 exactly on a step. The expected left scale is still 12, one step of room
        // above.
        r.PontosTeste[0][28][3] = caso == 2 ? 10.5 : 10;
        PreencheSlot(r, 1, 4);
        r.PontosTeste[1][28][2] = 99;
        visiveis[0] = true;
        break;
    case 4:
        PreencheSlot(r, 1, 4);
        PreencheSlot(r, 3, 8);
        r.PontosTeste[3][31].fill(0);
        r.PontosTeste[3][31][7] = 0.1; // equal to slot 1's last L/D, at point 7
        visiveis[1] = visiveis[3] = true;
        break;
    case 5:
        // Flow is shown in L/s. 100 Cfm displays as 47.19 and is scaled to 50 in 5. init restores
        // Cfm before the next test.
        DefineUnidadeFluxo(1);
        PreencheSlot(r, 0, 10); // 100 Cfm = 47.19 L/s
        r.PontosTeste[0][28][10] = 100;
        visiveis[0] = true;
        break;
    default: break;
    }
    // 28 and 27 choose flow on the left axis and test pressure on the right.
    const cEscalasGrafico e = AjustaEscalas(r, visiveis, variavelX, 28, 27);
    QFETCH(double, maxX);
    QVERIFY2(std::abs(e.maxX - maxX) < 1e-9, qPrintable(QString::number(e.maxX, 'g', 12)));
    QTEST(e.nX, "nX");
    QTEST(e.maxE, "maxE");
    QTEST(e.nE, "nE");
    QTEST(e.maxD, "maxD");
    QTEST(e.nD, "nD");
    QCOMPARE(e.minX, 0.0);
    QCOMPARE(e.minE, 0.0);
    QCOMPARE(e.minD, 0.0);
}

void TstDisplay::alargaFaixas()
{
    // Only an empty range is widened; a round scale is left as it is.
    cEscalasGrafico e;
    // maxX and maxD of 0 are empty ranges and widen to ±0.01 and ±1. maxE 0.5 already spans a
    // range and keeps its minimum 0.
    e.maxX = 0;
    e.maxE = 0.5;
    e.maxD = 0;
    AlargaFaixas(e);
    QCOMPARE(e.maxE, 0.5);
    QCOMPARE(e.minE, 0.0);
    QCOMPARE(e.maxD, 1.0);
    QCOMPARE(e.minD, -1.0);
    QCOMPARE(e.maxX, 0.01);
    QCOMPARE(e.minX, -0.01);
    // With a NaN maximum, the range must either stay NaN or become positive.
    e.maxE = qQNaN();
    AlargaFaixas(e);
    QVERIFY(std::isnan(e.maxE) || e.maxE - e.minE > 0);
}

void TstDisplay::numerosEscala_data()
{
    QTest::addColumn<int>("eixo");
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("variavelX");
    QTest::addColumn<int>("variavelYD");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<int>("divisoes");
    QTest::addColumn<int>("quantos");
    QTest::addColumn<QString>("primeiro");
    QTest::addColumn<QPoint>("posPrimeiro");
    QTest::addColumn<QString>("ultimo");
    QTest::addColumn<QPoint>("posUltimo");
    const int H = int(Eixo::Horizontal), E = int(Eixo::Esquerdo), D = int(Eixo::Direito);
    // A 420 x 247 screen graph: plot 50..370 across, 20..201 down.
    QTest::newRow("esquerdo 16/8") << E << 420 << 31 << 27 << 16.0 << 8 << 9 << "    0" << QPoint(12, 194) << "   16"
                                   << QPoint(12, 10);
    QTest::newRow("direito 30/6") << D << 420 << 31 << 27 << 30.0 << 6 << 7 << "  0" << QPoint(372, 193) << "  30"
                                  << QPoint(372, 13);
    // Only 12 numbers for 13 positions: the last printed is 2200, not 2400.
    QTest::newRow("direito 2400/12") << D << 420 << 31 << 27 << 2400.0 << 12 << 12 << "  0" << QPoint(372, 193)
                                     << "  2200" << QPoint(372, 28);
    // 50 is the right-axis value menusDosEixos records for Nenhum. It prints no numbers.
    QTest::newRow("direito nenhum") << D << 420 << 31 << 50 << 30.0 << 6 << 0 << "" << QPoint() << "" << QPoint();
    // L/D prints 3 decimals. The 320-pixel plot split 13 ways steps by the rounded 24.6 → 25, so
    // the last number sits at 36 + 13 * 25 = 361.
    QTest::newRow("levante 0.35/13") << H << 420 << 31 << 27 << 0.35 << 13 << 14 << " 0,000" << QPoint(36, 208)
                                     << " 0,350" << QPoint(361, 208);
    // The opening prints 2 decimals, and 320/12 = 26.7 rounds to a 27-pixel step.
    QTest::newRow("abertura 2 casas") << H << 420 << 29 << 27 << 12.0 << 12 << 13 << "  0,00" << QPoint(36, 208)
                                      << " 12,00" << QPoint(36 + 12 * 27, 208);
    // Over 0..2 in 4 steps the pressure numbers keep one decimal, so 0,5 and 1,5 do not both print
    // as whole numbers.
    QTest::newRow("meios sem repetir") << H << 420 << 27 << 27 << 2.0 << 4 << 5 << "  0,0" << QPoint(36, 208)
                                       << "  2,0" << QPoint(356, 208);
    // A number too long for its place is never cut: decimals go, then thousands count as "k".
    QTest::newRow("esquerdo 100000/5") << E << 420 << 31 << 27 << 100000.0 << 5 << 6 << "    0" << QPoint(12, 194)
                                       << " 100k" << QPoint(12, 14);
    QTest::newRow("direito 2500000/5") << D << 420 << 31 << 27 << 2500000.0 << 5 << 6 << "  0" << QPoint(372, 193)
                                       << " 2500k" << QPoint(372, 13);
    QTest::newRow("levante 100/4") << H << 420 << 31 << 27 << 100.0 << 4 << 5 << " 0,000" << QPoint(36, 208)
                                   << "100,00" << QPoint(356, 208);
    // A 200-wide graph has a 100-pixel plot. 12 steps of 8.3 round to 8, so the last number, 24,
    // sits at 36 + 96 = 132, inside the plot.
    QTest::newRow("nada depois do fim") << H << 200 << 28 << 27 << 24.0 << 12 << 13 << "  0" << QPoint(36, 208)
                                        << "  24" << QPoint(132, 208);
}

void TstDisplay::numerosEscala()
{
    QFETCH(int, eixo);
    QFETCH(int, largura);
    QFETCH(int, variavelX);
    QFETCH(int, variavelYD);
    QFETCH(double, maximo);
    QFETCH(int, divisoes);
    const cRetanguloPlot ret = RetanguloPlot({largura, 247}, 0);
    cEscalasGrafico e;
    e.maxX = e.maxE = e.maxD = maximo;
    e.nX = e.nE = e.nD = divisoes;
    const QVector<cNumeroEscala> n = NumerosEscala(Eixo(eixo), ret, e, variavelX, 28, variavelYD);
    QTEST(int(n.size()), "quantos");
    if (n.isEmpty()) return;
    QTEST(n.first().texto, "primeiro");
    QTEST(n.first().pos, "posPrimeiro");
    QTEST(n.last().texto, "ultimo");
    QTEST(n.last().pos, "posUltimo");
}

void TstDisplay::saltoNumeros_data()
{
    QTest::addColumn<double>("largura");
    QTest::addColumn<int>("passo");
    QTest::addColumn<int>("salto");
    // The first argument is a number's width and the second the pixel step between ticks. The
    // result is how many ticks apart numbers print. A 40 step holds 34 but not 35, which then
    // prints every second tick. 36 on a 14 step needs every third (42). A zero step keeps 1.
    QTest::newRow("folga") << 20.0 << 40 << 1;
    QTest::newRow("justo") << 34.0 << 40 << 1;
    QTest::newRow("encostaria") << 35.0 << 40 << 2;
    QTest::newRow("estreito") << 36.0 << 14 << 3;
    QTest::newRow("sem passo") << 36.0 << 0 << 1;
}

void TstDisplay::saltoNumeros()
{
    QFETCH(double, largura);
    QFETCH(int, passo);
    QTEST(SaltoNumeros(largura, passo), "salto");
}

void TstDisplay::marcasEixo()
{
    const cRetanguloPlot ret = RetanguloPlot({420, 247}, 0);
    cEscalasGrafico e;
    e.nX = 8;
    e.nE = 4;
    e.nD = 6;
    // 8 divisions over 320 pixels put ticks every 40, from 90 to 370, across the base from 198 to
    // 204. The origin gets none, hence 8 and not 9.
    const QVector<QLineF> h = MarcasEixo(Eixo::Horizontal, ret, e, 28, 27);
    QCOMPARE(h.size(), 8);
    QCOMPARE(h.first(), QLineF(90, 198, 90, 204));
    QCOMPARE(h.last(), QLineF(370, 198, 370, 204));
    const QVector<QLineF> esq = MarcasEixo(Eixo::Esquerdo, ret, e, 28, 27);
    // The vertical axes do include the base tick: 4 divisions give 5 ticks, from 201 up to 20.
    QCOMPARE(esq.size(), 5);
    QCOMPARE(esq.first(), QLineF(46, 201, 52, 201));
    QCOMPARE(esq.last(), QLineF(46, 20, 52, 20));
    const QVector<QLineF> dir = MarcasEixo(Eixo::Direito, ret, e, 28, 27);
    QCOMPARE(dir.size(), 7);
    QCOMPARE(dir.first(), QLineF(369, 201, 375, 201));
    // An axis with no variable gets no ticks.
    QVERIFY(MarcasEixo(Eixo::Direito, ret, e, 28, VariavelNenhum).isEmpty());
    QVERIFY(MarcasEixo(Eixo::Esquerdo, ret, e, VariavelNenhum, 27).isEmpty());
}

void TstDisplay::pontoCurva_data()
{
    QTest::addColumn<double>("xv");
    QTest::addColumn<double>("yv");
    QTest::addColumn<int>("eixo");
    QTest::addColumn<QPointF>("esperado");
    const int E = int(Eixo::Esquerdo), D = int(Eixo::Direito);
    // Plot 50..370 x 20..201; horizontal 0..0.35, left 0..120, right 0..30.
    QTest::newRow("meio esquerdo") << 0.175 << 60.0 << E << QPointF(210, 110.5);
    QTest::newRow("meio direito") << 0.175 << 15.0 << D << QPointF(210, 110.5);
    QTest::newRow("acima do maximo no topo") << 0.175 << 200.0 << E << QPointF(210, 20);
    // Zero and negative values sit at y 200, one pixel inside the base 201. The x origin likewise
    // maps to 51.
    QTest::newRow("negativo na base") << 0.175 << -5.0 << E << QPointF(210, 200);
    QTest::newRow("zero na base") << 0.175 << 0.0 << E << QPointF(210, 200);
    QTest::newRow("alem da direita") << 1.0 << 60.0 << E << QPointF(370, 110.5);
    QTest::newRow("origem um pixel dentro") << 0.0 << 60.0 << E << QPointF(51, 110.5);
    // NaN does not propagate: the point lands at the inner origin (51, 200).
    QTest::newRow("nao numero na origem") << qQNaN() << qQNaN() << E << QPointF(51, 200);
}

void TstDisplay::pontoCurva()
{
    QFETCH(double, xv);
    QFETCH(double, yv);
    QFETCH(int, eixo);
    QFETCH(QPointF, esperado);
    const cRetanguloPlot ret = RetanguloPlot({420, 247}, 0);
    cEscalasGrafico e;
    e.maxX = 0.35;
    e.maxE = 120;
    e.maxD = 30;
    const QPointF p = PontoCurva(xv, yv, Eixo(eixo), ret, e);
    QVERIFY2(std::abs(p.x() - esperado.x()) < 1e-9 && std::abs(p.y() - esperado.y()) < 1e-9,
             qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // ValorDoX inverts the horizontal mapping: x 210 reads back 0.175.
    QCOMPARE(ValorDoX(210, ret, e), 0.175);
}

void TstDisplay::leituraCursor_data()
{
    QTest::addColumn<double>("g");
    QTest::addColumn<bool>("visivel");
    QTest::addColumn<int>("pontos");
    QTest::addColumn<int>("unidadeFluxo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    // Slot 1: L/D 0, 0.1, 0.2, 0.3 with flow 0, 10, 30, 60.
    QTest::newRow("entre pontos") << 0.15 << true << 3 << 0 << 20.0 << "20,00";
    QTest::newRow("sobre um ponto") << 0.2 << true << 3 << 0 << 30.0 << "30,00";
    QTest::newRow("primeiro trecho") << 0.05 << true << 3 << 0 << 5.0 << "5,00";
    QTest::newRow("ultimo ponto") << 0.3 << true << 3 << 0 << 60.0 << "60,00";
    // Readings that come to 0 (at the origin, outside the curve, hidden, or no points) print "-".
    QTest::newRow("na origem vale 0") << 0.0 << true << 3 << 0 << 0.0 << "-";
    QTest::newRow("alem da curva") << 0.35 << true << 3 << 0 << 0.0 << "-";
    QTest::newRow("antes da curva") << -0.1 << true << 3 << 0 << 0.0 << "-";
    QTest::newRow("oculto") << 0.15 << false << 3 << 0 << 0.0 << "-";
    QTest::newRow("vazio") << 0.15 << true << 0 << 0 << 0.0 << "-";
    // Display values are interpolated: 10 Cfm = 4.719 L/s, 30 Cfm = 14.158 L/s.
    QTest::newRow("em L/s") << 0.15 << true << 3 << 1 << (4.719 + 14.158) / 2 << "9,44";
}

void TstDisplay::leituraCursor()
{
    QFETCH(double, g);
    QFETCH(bool, visivel);
    QFETCH(int, pontos);
    QFETCH(int, unidadeFluxo);
    QFETCH(double, valor);
    DefineUnidadeFluxo(unidadeFluxo);
    cRegistrosTeste r;
    const double ld[] = {0, 0.1, 0.2, 0.3};
    const double q[] = {0, 10, 30, 60};
    for (int l = 0; l < 4; ++l) {
        // Only slot 1's L/D (31) and flow (28) columns are used. UltimoPonto limits the curve to
        // points 0..pontos.
        r.PontosTeste[1][31][size_t(l)] = ld[l];
        r.PontosTeste[1][28][size_t(l)] = q[l];
    }
    r.UltimoPonto[1] = pontos;
    const double v = LeituraCursor(r, 1, visivel, 31, 28, g);
    QVERIFY2(std::abs(v - valor) < 1e-9, qPrintable(QString::number(v)));
    QTEST(TextoLeitura(v, pontos, visivel), "texto");
}

void TstDisplay::tituloEixo()
{
    cRegistrosTeste r;
    QCOMPARE(TituloEixo(r, 28), QStringLiteral("Fluxo (Cfm)"));
    QCOMPARE(TituloEixo(r, 31), QStringLiteral("Levante (L/D)"));
    QCOMPARE(TituloEixo(r, 30), QStringLiteral("Orifício (Cfm)"));
    QCOMPARE(TituloEixo(r, 26), QStringLiteral("Número"));
    QCOMPARE(TituloEixo(r, VariavelNenhum), QStringLiteral("Nenhum"));
    // A degrees test armed and not yet measured already titles the opening axis in degrees.
    const std::array<bool, NumCurvas> soZero{true, false, false, false, false};
    // The opening is titled in degrees only once the new-test slot's AberturaGraus field is set,
    // and only for the opening (29), not for L/D.
    QVERIFY(!EixoAberturaEmGraus(r, soZero, 29));
    r.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::AberturaGraus] = QStringLiteral("1");
    QVERIFY(EixoAberturaEmGraus(r, soZero, 29));
    QVERIFY(!EixoAberturaEmGraus(r, soZero, 31));
    r.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::AberturaGraus].clear();
    DefineUnidadePressaoTeste(1);
    QCOMPARE(TituloEixo(r, 27), QStringLiteral("Pressão de Teste (kPa)"));
    // A saved selection that is no variable.
    QCOMPARE(TituloEixo(r, 0), QStringLiteral(" ()"));
    QCOMPARE(TituloEixo(r, 200), QStringLiteral(" ()"));
}

void TstDisplay::graficoMostraCurvasVisiveis()
{
    cCincoTestes t;
    cGrafico g(t.r);
    g.Aparencia.CheckCurva = {true, false, true, false, false};
    const QImage img = Desenha(g);
    const cRetanguloPlot ret = g.Retangulo();
    QCOMPARE(ret.x1, 550);
    QCOMPARE(ret.y1, 354);
    QCOMPARE(g.Escalas().maxE, 140.0); // slot 2 reaches 130 Cfm; slot 4 (hidden) 160
    QCOMPARE(g.Escalas().nX, 6);         // L/D up to 0.25: 0.05 steps to 0.30
    for (int s : {0, 2})
        for (int l : {2, 5, 9}) {
            // Rows 2, 5 and 9 of slots 0 and 2 are checked on both axes, with the values
            // PreencheSlot stored.
            const QPointF e = PontoCurva(0.025 * l, 10.0 * l + 15 * s, Eixo::Esquerdo, ret, g.Escalas());
            QVERIFY2(CorPerto(img, e, CoresCorrida[size_t(s)]), qPrintable(QStringLiteral("slot %1 row %2").arg(s).arg(l)));
            // Right-axis curves are dashed: the colour lies within a dash's length of the point.
            const QPointF d = PontoCurva(0.025 * l, 20 + 2 * s, Eixo::Direito, ret, g.Escalas());
            QVERIFY2(ContaCor(img, CoresCorridaD[size_t(s)], QRect(int(d.x()) - 8, int(d.y()) - 1, 17, 3)) > 0,
                     qPrintable(QStringLiteral("slot %1 row %2").arg(s).arg(l)));
        }
    // Hidden slots leave no pixel of either of their colours anywhere.
    for (int s : {1, 3, 4}) {
        QCOMPARE(ContaCor(img, CoresCorrida[size_t(s)]), 0);
        QCOMPARE(ContaCor(img, CoresCorridaD[size_t(s)]), 0);
    }
    // Background around the plot, white inside it, black frame.
    QCOMPARE(img.pixelColor(5, 5), CorFundoJanela);
    QCOMPARE(img.pixelColor(310, 100), QColor(Qt::white));
    QCOMPARE(img.pixelColor(50, 200), QColor(Qt::black));
    // Desenhos counts renders of the curves. One Desenha makes one render.
    QCOMPARE(g.Desenhos(), 1);
}

void TstDisplay::graficoSemEixoDireito()
{
    cCincoTestes t;
    cGrafico g(t.r);
    g.Aparencia.CheckCurva = {true, true, true, true, true};
    // The strip right of the plot, x 552 onward, holds the right axis's black ticks and numbers.
    const QRect margemDireita(552, 0, 48, 360);
    const QImage com = Desenha(g);
    QVERIFY(ContaCor(com, Qt::black, margemDireita) > 0);
    QVERIFY(ContaCor(com, CoresCorridaD[3]) > 0);

    // Removing the right variable takes away the right axis and every dashed curve. The left
    // curves stay.
    g.VariavelYD = VariavelNenhum;
    const QImage sem = Desenha(g);
    QCOMPARE(ContaCor(sem, Qt::black, margemDireita), 0);
    for (int s = 0; s < NumCurvas; ++s) {
        QCOMPARE(ContaCor(sem, CoresCorridaD[size_t(s)]), 0);
        QVERIFY(ContaCor(sem, CoresCorrida[size_t(s)]) > 0);
    }
}

void TstDisplay::graficoCorridaAtualMaisLarga()
{
    cCincoTestes t;
    cGrafico g(t.r);
    g.Aparencia.CheckCurva = {false, false, true, false, false};
    // The current run's line is drawn thicker. Making slot 2 current must raise its pixel count
    // above 1.5 times the thin one.
    t.r.CorridaAtual = 0;
    const int fina = ContaCor(Desenha(g), CoresCorrida[2]);
    t.r.CorridaAtual = 2;
    const int grossa = ContaCor(Desenha(g), CoresCorrida[2]);
    QVERIFY2(grossa > fina * 3 / 2, qPrintable(QStringLiteral("%1 %2").arg(fina).arg(grossa)));
    // EspessuraTraco 3 widens the current run beyond the default.
    g.Aparencia.EspessuraTraco = 3;
    QVERIFY(ContaCor(Desenha(g), CoresCorrida[2]) > grossa);
}

void TstDisplay::graficoGrade()
{
    cCincoTestes t;
    cGrafico g(t.r);
    // The first vertical row of dots: x = 50 + 500 / 6, every 8 pixels from y = 28.
    const QRect ponto(132, 27, 3, 3);
    g.Aparencia.Grade = true;
    QVERIFY(ContaCor(Desenha(g), Qt::black, ponto) > 0);
    g.Aparencia.Grade = false;
    QCOMPARE(ContaCor(Desenha(g), Qt::black, ponto), 0);
}

void TstDisplay::graficoLeiturasDoCursor()
{
    cCincoTestes t;
    cGrafico g(t.r);
    g.Aparencia.CheckCurva = {true, false, true, false, false};
    Desenha(g);
    // Horizontal 0..0.30 over 500 pixels: L/D 0.125 (point 5) at x = 50 + 0.125 / 0.3 * 500.
    const cLeiturasCursor l = g.LeiturasCursor(50 + 0.125 / 0.3 * 500);
    QCOMPARE(l.lblVCE[0], QStringLiteral("50,00"));
    QCOMPARE(l.lblVCE[2], QStringLiteral("80,00"));
    QCOMPARE(l.lblVCE[1], QStringLiteral("-"));
    QCOMPARE(l.lblVCD[0], QStringLiteral("20,00"));
    QCOMPARE(l.lblVCD[2], QStringLiteral("24,00"));
    QCOMPARE(l.lblVCD[4], QStringLiteral("-"));

    // The readouts land on the picture in the curves' colours.
    QImage img = Desenha(g);
    {
        QPainter p(&img);
        g.DesenhaCursor(p, img.rect(), 258);
    }
    // The cursor line runs the full height in CorCursor: a 100-pixel column from y 200 is all
    // cursor colour.
    QVERIFY(ContaCor(img, CorCursor, QRect(258, 200, 1, 100)) == 100);
    QVERIFY(ContaCor(img, CoresCorrida[0], QRect(50, 20, 80, 14)) > 0);
    QVERIFY(ContaCor(img, CoresCorridaD[2], QRect(450, 400 - 130 + 30, 97, 14)) > 0);
}

void TstDisplay::graficoSuperficiePequena()
{
    cCincoTestes t;
    cGrafico g(t.r);
    const QImage img = Desenha(g, {90, 60});
    // 90 x 60 is narrower than the 100 pixels of side margins, so no plot is laid out and only
    // background is painted.
    QCOMPARE(ContaCor(img, CorFundoJanela), 90 * 60);
    // The readout of a surface with no plot is empty, not a division by zero.
    QCOMPARE(g.LeiturasCursor(10).lblVCE[0], QStringLiteral("-"));
}

void TstDisplay::graficoNumerosNaoSeTocam()
{
    // L/D with 3 decimals on the smallest screen graph: round 0.05 steps, numbers kept apart.
    cRegistrosTeste r;
    PreencheSlot(r, 0, 16);
    // L/D reaches 16 * 0.015 = 0.24, scaled to 0.25 in 5 steps of 0.05.
    for (int l = 0; l <= 16; ++l) r.PontosTeste[0][31][size_t(l)] = 0.015 * l;
    cGrafico g(r);
    const QImage img = Desenha(g, {420, 247});
    QCOMPARE(g.Escalas().nX, 5);
    // Ink of the numbers' row, column by column: printed numbers stay apart by 5 pixels or more.
    const QRect faixa(0, 201 + 7, 420, 16);
    int grupos = 0;
    int vazias = 99;
    for (int x = faixa.left(); x <= faixa.right(); ++x) {
        const bool tinta = ContaCor(img, Qt::black, QRect(x, faixa.top(), 1, faixa.height())) > 0;
        // A column with ink after 5 or more empty columns starts a new group. vazias starts at 99
        // so the first ink counts.
        if (tinta && vazias >= 5) ++grupos;
        vazias = tinta ? 0 : vazias + 1;
    }
    // Four or more groups mean numbers were printed and kept apart, not merged into one run of
    // ink.
    QVERIFY2(grupos >= 4, qPrintable(QString::number(grupos)));
}

void TstDisplay::graficoNaPagina()
{
    cCincoTestes t;
    cGrafico g(t.r);
    QImage pagina = NovaImagemSuperficie({1000, 1400}, Qt::black);
    {
        QPainter p(&pagina);
        // Margin 60 on a 1000 x 1400 page puts the plot at 80..890 x 165..600.
        g.PlotaMatriz(p, pagina.rect(), 60);
    }
    QCOMPARE(g.Retangulo().y1, 600);
    // White from 5 pixels above the plot to 20 below it; the rest of the page is left alone.
    QCOMPARE(pagina.pixelColor(5, 161), QColor(Qt::white));
    QCOMPARE(pagina.pixelColor(5, 620), QColor(Qt::white));
    QCOMPARE(pagina.pixelColor(5, 100), QColor(Qt::black));
    QCOMPARE(pagina.pixelColor(5, 700), QColor(Qt::black));
    // A page receives no window background at all, only the white band.
    QCOMPARE(ContaCor(pagina, CorFundoJanela), 0);
    QVERIFY(ContaCor(pagina, CoresCorrida[0], QRect(80, 165, 811, 436)) > 0);
}

// ---- picGrafico1 ------------------------------------------------------------------------------

// The arrow keys step the cursor between measured points; the readouts give the horizontal value
// and each value in dark text beside its test's colour.
void TstDisplay::cursorAndaPelosPontosESeLe()
{
    cCincoTestes t(4);
    cPictureGrafico w(t.r);
    w.Grafico.Aparencia.CheckCurva = {true, true, false, false, false};
    w.resize(600, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // PontosMedidos gives the screen x of each measured point, which the arrow keys step between.
    w.PlotaMatriz();
    QVector<int> xs;
    for (const cPontoCursor& p : w.Grafico.PontosMedidos()) xs << p.x;
    QCOMPARE(xs.size(), 4);
    // With no cursor yet, the first Right goes to the first point.
    QTest::keyClick(&w, Qt::Key_Right);
    QCOMPARE(w.XCursor(), xs[0]);
    QTest::keyClick(&w, Qt::Key_Right);
    QTest::keyClick(&w, Qt::Key_Right);
    QCOMPARE(w.XCursor(), xs[2]);
    QTest::keyClick(&w, Qt::Key_Left);
    QCOMPARE(w.XCursor(), xs[1]);
    // Right presses past the last point leave the cursor on it.
    for (int i = 0; i < 6; ++i) QTest::keyClick(&w, Qt::Key_Right);
    QCOMPARE(w.XCursor(), xs[3]);
    // At the second point: L/D 0.050, flows 20 and 35.
    QTest::keyClick(&w, Qt::Key_Left);
    QTest::keyClick(&w, Qt::Key_Left);
    const cLeiturasCursor l = w.Leituras();
    QCOMPARE(l.g, 0.05);
    QCOMPARE(l.lblVCE[0], FormataNumero(20, 2));
    const QImage tela = w.grab().toImage();
    // The readout of slot 0, top left: a swatch of red and dark digits, no red digits.
    const cRetanguloPlot& r = w.Grafico.Retangulo();
    const QRect leitura(r.x0 + 4, r.y0 + 3, 60, 14);
    QVERIFY(ContaCor(tela, CoresCorrida[0], leitura) >= 16);
    QVERIFY(ContaCor(tela, QColor(Qt::black), leitura) >= 10);
    // The horizontal value at the foot of the line.
    const QRect pe(w.XCursor() - 80, r.y1 - 20, 160, 20);
    // Over 30 cursor-coloured pixels at the foot of the line mean the horizontal value was printed
    // there.
    QVERIFY(ContaCor(tela, CorCursor, pe) > 30);
}

void TstDisplay::cursorNaoRedesenhaCurvas()
{
    cCincoTestes t;
    cPictureGrafico w(t.r);
    w.Grafico.Aparencia.CheckCurva = {true, false, true, false, false};
    w.resize(600, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), QStringLiteral("picGrafico1"));
    const int desenhos = w.Grafico.Desenhos();
    QVERIFY(desenhos >= 1);
    QVERIFY(!w.CursorVisivel());

    // A left press puts the cursor at the pointer's x.
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(w.XCursor(), 200);
    auto move = [&](int x, Qt::MouseButtons botoes) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 200), w.mapToGlobal(QPointF(x, 200)), Qt::NoButton, botoes, {});
        QCoreApplication::sendEvent(&w, &e);
    };
    // Raw move events, one per pixel with the left button held, drag the cursor to 258.
    for (int x = 201; x <= 258; ++x) move(x, Qt::LeftButton);
    QCOMPARE(w.XCursor(), 258);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(258, 200));
    // Without the left button the cursor stays.
    move(300, Qt::NoButton);
    // A right press does not move it either.
    QTest::mousePress(&w, Qt::RightButton, {}, QPoint(320, 200));
    QCOMPARE(w.XCursor(), 258);
    // Placing and moving the cursor never rendered the curves again.
    QCOMPARE(w.Grafico.Desenhos(), desenhos);

    // x 258 is L/D 0.1248: between points 4 and 5 of slot 0 (40 and 50 Cfm).
    QCOMPARE(w.Leituras().lblVCE[0], QStringLiteral("49,92"));
    QCOMPARE(w.Leituras().lblVCD[2], QStringLiteral("24,00"));
    // The line is painted over the cached picture, never into it.
    const QImage tela = w.grab().toImage();
    QCOMPARE(tela.pixelColor(258, 300), CorCursor);
    // The cached picture (Imagem) stays white at the cursor x. CorCursor appears only in the
    // widget's painted output.
    QCOMPARE(w.Imagem().pixelColor(258, 300), QColor(Qt::white));
    QCOMPARE(w.Grafico.Desenhos(), desenhos);

    // A redraw keeps the cursor where it was.
    w.PlotaMatriz();
    // PlotaMatriz renders the curves again, once.
    QCOMPARE(w.Grafico.Desenhos(), desenhos + 1);
    QCOMPARE(w.grab().toImage().pixelColor(258, 300), CorCursor);
}

// The graph never stays empty: a horizontal quantity that draws none of the visible tests gives
// way to one that does; with both kinds open each choice names the tests it draws; every
// measured point is marked, a single dynamic point too.
// A test typed in lift mode keeps the typed length in its L/D column: the graph's L/D is its
// opening over the valve diameter, as the table's, for a saved test and for the running one.
void TstDisplay::ldDeTesteEmLevante()
{
    using C = cRegistrosTeste;
    cRegistrosTeste r;
    r.Inicializa();
    for (int slot : {0, 1}) {
        // Opening (29) and L/D (31) both hold 2.01 at point 1, as a lift-mode test stores its
        // length in the L/D column.
        r.PontosTeste[size_t(slot)][29][1] = 2.01;
        r.PontosTeste[size_t(slot)][31][1] = 2.01;
        r.UltimoPonto[size_t(slot)] = 1;
    }
    r.DadosTeste[1][C::Modo] = QStringLiteral("Estático");
    r.DadosTeste[1][C::DiametroValvula] = QStringLiteral("30");
    // With valve diameter 30 the shown L/D is 2.01 / 30 = 0.067.
    QVERIFY(qAbs(ValorExibido(r, 1, 31, 1) - 0.067) < 1e-9);
    // Slot 0 while its test runs: the prepared test's header.
    r.DadosTeste[C::SlotNovoTeste][C::Modo] = QStringLiteral("Estático");
    r.DadosTeste[C::SlotNovoTeste][C::DiametroValvula] = QStringLiteral("30");
    QVERIFY(qAbs(ValorExibido(r, 1, 31, 0) - 0.067) < 1e-9);
    // Without a diameter the stored value is all there is.
    r.DadosTeste[1][C::DiametroValvula].clear();
    QCOMPARE(ValorExibido(r, 1, 31, 1), 2.01);
}

// The engine figures as the panel, the report and the export list them: the reference's change,
// dashes without engine data, "n.a." where an intake rule does not apply, feet in inches.
void TstDisplay::analiseDoMotor()
{
    using C = cRegistrosTeste;
    cRegistrosTeste r;
    r.Inicializa();
    cDadosMotor m;
    m.Cilindros = 4;
    m.DiametroCilindroMM = 86;
    m.CursoMM = 86;
    m.ValvulasPorCilindro = 2;
    m.RotacaoPotencia = 6500;
    m.LevanteCameMM = 6;
    m.DuracaoCameGraus = 260;
    m.AreaPortaCm2 = 9.5;
    // Flow 20, 22 and 15 cfm per mm of lift at 28 inH2O.
    const double porMM[] = {20, 22, 15, 20};
    // Slots 0-2 carry engine data and slot 2 is exhaust. Slot 3 has no engine data.
    for (int s = 0; s < 4; ++s) {
        auto& c = r.DadosTeste[size_t(s)];
        c[C::NomeArquivo] = QStringLiteral("T%1.stf").arg(s);
        c[C::Modo] = QStringLiteral("Estático");
        c[C::Tipo] = s == 2 ? QStringLiteral("Exaustão") : QStringLiteral("Admissão");
        c[C::QuantidadeValvulas] = QStringLiteral("1");
        if (s < 3) DefineDadosMotorNosCampos(c, m);
        for (int l = 1; l <= 3; ++l) {
            r.PontosTeste[size_t(s)][27][size_t(l)] = 28;
            r.PontosTeste[size_t(s)][29][size_t(l)] = 2.0 * l;
            // Points 1..3 sit at lifts 2, 4 and 6 mm, with flow porMM * lift written to both flow
            // (28) and target flow (33).
            r.PontosTeste[size_t(s)][28][size_t(l)] = r.PontosTeste[size_t(s)][33][size_t(l)] = porMM[s] * 2 * l;
        }
        r.UltimoPonto[size_t(s)] = 3;
    }
    // Slot 0 is the reference the percentage changes are computed against.
    r.Derivadas.SlotReferencia = 0;
    const std::array<bool, NumCurvas> visiveis{true, true, true, true, false};
    const QVector<cLinhaMotor> linhas = LinhasMotor(r, visiveis, {}, LimiteVelocidadePortaPadraoMS);
    QCOMPARE(linhas.size(), 4);
    QVERIFY(AlgumComMotor(linhas));
    // Mean flow over a cosine lift curve the test covers: 20 x 6 / 2; power 0.257 x 120 x 2 x 4;
    // port velocity 86 x 86 mm at 6500 rpm through 2 x 9.5 cm2.
    QCOMPARE(TextosLinhaMotor(linhas[0]), (QStringList{"T0.stf (Ref.)", "60,0", "247", "184", "57,0", "8347"}));
    QCOMPARE(TextosLinhaMotor(linhas[1]),
             (QStringList{"T1.stf", "66,0 (+10,0 %)", "271 (+10,0 %)", "202 (+10,0 %)", "57,0 (+0,0 %)", "8347 (+0,0 %)"}));
    // The exhaust test gets a mean flow, 15 against 20 giving -25 %, and n.a. for the intake-only
    // figures.
    QCOMPARE(TextosLinhaMotor(linhas[2]), (QStringList{"T2.stf", "45,0 (-25,0 %)", "n.a.", "n.a.", "n.a.", "n.a."}));
    QCOMPARE(TextosLinhaMotor(linhas[3]), (QStringList{"T3.stf", "—", "—", "—", "—", "—"}));
    const auto relatorio = TextosRelatorioMotor(linhas[1], LimiteVelocidadePortaPadraoMS);
    QCOMPARE(relatorio[1], QStringLiteral("271 hp / 202 kW  (+10,0 %)"));
    QCOMPARE(relatorio[3], QStringLiteral("8347 rpm (a 73 m/s)  (+0,0 %)"));
    QCOMPARE(TextosRelatorioMotor(linhas[2], LimiteVelocidadePortaPadraoMS)[1], QStringLiteral("não se aplica (escape)"));

    // The export carries each figure and its change in cells of their own.
    const QStringList csv = LinhasComparacaoCsv(r, visiveis, {}, LimiteVelocidadePortaPadraoMS);
    const qsizetype secao = csv.indexOf(QStringLiteral("Análise do motor (estimativas)"));
    QVERIFY(secao > 0);
    QCOMPARE(csv[secao + 1], QStringLiteral("Teste;Fluxo médio no came (Cfm);Variação (%);Potência estimada (hp);Variação (%);"
                                            "Potência estimada (kW);Variação (%);Velocidade na porta (m/s);Variação (%);"
                                            "Rotação no limite (rpm);Variação (%)"));
    // The export writes more digits than the panel (66,00, 271,4, 56,97) and puts each change in a
    // cell of its own.
    QCOMPARE(csv[secao + 3], QStringLiteral("T1.stf;66,00;10,0;271,4;10,0;202,4;10,0;56,97;0,0;8347;0,0"));

    // In inches the velocity is in feet per second.
    DefineUnidadeComprimento(2);
    const QVector<cLinhaMotor> pol = LinhasMotor(r, visiveis, {}, LimiteVelocidadePortaPadraoMS);
    QVERIFY(TitulosMotor()[4].endsWith(QStringLiteral("(pés/s)")));
    // 56.97 m/s is 186.9 feet per second.
    QCOMPARE(TextosLinhaMotor(pol[0])[4], QStringLiteral("186,9"));
    QCOMPARE(TextosRelatorioMotor(pol[0], LimiteVelocidadePortaPadraoMS)[3], QStringLiteral("8347 rpm (a 240 pés/s)"));
    // Back to millimetres so the checks that follow run in metric.
    DefineUnidadeComprimento(0);
    // Without engine data anywhere, nothing to show.
    const std::array<bool, NumCurvas> soSemDados{false, false, false, true, false};
    QVERIFY(!AlgumComMotor(LinhasMotor(r, soSemDados, {}, LimiteVelocidadePortaPadraoMS)));
    QVERIFY(!LinhasComparacaoCsv(r, soSemDados, {}).contains(QStringLiteral("Análise do motor (estimativas)")));
}

void TstDisplay::eixoSegueOsTestesAbertos()
{
    cRegistrosTeste r;
    PreencheSlot(r, 0, 1);
    r.DadosTeste[0][cRegistrosTeste::Modo] = QStringLiteral("Dinâmico");
    r.DadosTeste[0][cRegistrosTeste::NomeArquivo] = QStringLiteral("Din.stf");
    std::array<bool, NumCurvas> visiveis{true, false, false, false, false};
    // With only a dynamic test visible, both L/D (31) and pressure (27) resolve to the test
    // pressure 27.
    QCOMPARE(EixoXQueTraca(r, visiveis, 31), 27);
    QCOMPARE(EixoXQueTraca(r, visiveis, 27), 27);
    // Static tests only: the lift opening; a flow axis draws them all and is kept.
    for (int s : {1, 2}) {
        PreencheSlot(r, s, 5);
        r.DadosTeste[size_t(s)][cRegistrosTeste::Modo] = QStringLiteral("Estático");
        r.DadosTeste[size_t(s)][cRegistrosTeste::NomeArquivo] = QStringLiteral("Est%1.stf").arg(s);
    }
    visiveis = {false, true, true, false, false};
    // With static tests only, pressure gives way to the opening (29). L/D and the orifice (30) are
    // kept.
    QCOMPARE(EixoXQueTraca(r, visiveis, 27), 29);
    QCOMPARE(EixoXQueTraca(r, visiveis, 31), 31);
    QCOMPARE(EixoXQueTraca(r, visiveis, 30), 30);
    // Both kinds: an axis that draws some of them is kept; the menu names what each draws.
    visiveis = {true, true, true, false, false};
    QCOMPARE(EixoXQueTraca(r, visiveis, 27), 27);
    QCOMPARE(TestesTracados(r, visiveis, 29), (QStringList{QStringLiteral("Est1"), QStringLiteral("Est2")}));
    cPictureGrafico w(r);
    w.Grafico.Aparencia.CheckCurva = visiveis;
    w.Grafico.VariavelX = 27;
    w.resize(600, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Clicking the horizontal caption opens popMNUX. Each item then names the tests it draws.
    QTest::mouseClick(w.lblX, Qt::LeftButton);
    QTRY_VERIFY(w.popMNUX->isVisible());
    QCOMPARE(w.mnuvX[27]->text(), QStringLiteral("Pressão de Teste   (desenha Din)"));
    QCOMPARE(w.mnuvX[31]->text(), QStringLiteral("Levante (Lift)   (desenha Est1, Est2)"));
    QCOMPARE(w.mnuvX[30]->text(), r.NomesVariaveis[30]);
    w.popMNUX->hide();

    // The single dynamic point is a marker, not a one-pixel dash.
    cGrafico g(r);
    g.Aparencia.CheckCurva = {true, false, false, false, false};
    g.VariavelX = 27;
    g.VariavelYD = VariavelNenhum;
    const QImage img = Desenha(g);
    const QPointF ponto = PontoCurva(r.PontosTeste[0][27][1], r.PontosTeste[0][28][1], Eixo::Esquerdo, g.Retangulo(),
                                     g.Escalas());
    // A 9 x 9 box around the single point must hold at least 16 pixels of slot 0's colour.
    const QRect volta(int(ponto.x()) - 4, int(ponto.y()) - 4, 9, 9);
    QVERIFY2(ContaCor(img, CoresCorrida[0], volta) >= 16, qPrintable(QString::number(ContaCor(img, CoresCorrida[0], volta))));
    // Headroom: the point is not on the frame.
    QVERIFY(ponto.y() > g.Retangulo().y0 + 5);
}

void TstDisplay::menusDosEixos()
{
    cCincoTestes t;
    cPictureGrafico w(t.r);
    w.resize(600, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QSignalSpy mudou(&w, &cPictureGrafico::VariaveisMudaram);

    QCOMPARE(w.popMNUY->actions().size(), 21); // with a separator before the derived quantities
    QCOMPARE(w.mnuV[40]->text(), QStringLiteral("Fluxo Padrão"));
    QCOMPARE(w.mnuV[43]->text(), QStringLiteral("Variação (%)"));
    QCOMPARE(w.mnuV[0]->text(), QStringLiteral("Nenhum"));
    QCOMPARE(w.mnuV[21]->text(), QStringLiteral("Pressão de Fluxo"));
    QCOMPARE(w.mnuV[35]->text(), QStringLiteral("Fluxo Por Área"));
    QCOMPARE(w.popMNUX->actions().size(), 5);
    // Only static tests open: the test pressure says it draws none of them.
    QCOMPARE(w.mnuvX[27]->text(), QStringLiteral("Pressão de Teste   (não desenha os testes abertos)"));
    QCOMPARE(w.mnuvX[31]->text(), QStringLiteral("Levante (Lift)"));
    QCOMPARE(w.rlblYE->Texto(), QStringLiteral("Fluxo (Cfm)"));
    QCOMPARE(w.rlblYD->Texto(), QStringLiteral("Pressão de Teste (PolH2O)"));
    QCOMPARE(w.lblX->Texto(), QStringLiteral("Levante (L/D)"));
    QVERIFY(w.EixosIdentificados());

    // Right caption, then "Nenhum".
    QTest::mouseClick(w.rlblYD, Qt::LeftButton);
    QTRY_VERIFY(w.popMNUY->isVisible());
    const int desenhos = w.Grafico.Desenhos();
    w.mnuV[0]->trigger();
    w.popMNUY->hide();
    QCOMPARE(int(w.Grafico.VariavelYD), VariavelNenhum);
    QCOMPARE(int(w.Grafico.VariavelYE), 28);
    QCOMPARE(w.rlblYD->Texto(), QStringLiteral("Nenhum"));
    QCOMPARE(w.Grafico.Desenhos(), desenhos + 1);
    QCOMPARE(mudou.size(), 1);
    QCOMPARE(mudou[0], (QVariantList{31, 28, 50}));

    // Left caption, then "Fluxo Alvo".
    QTest::mouseClick(w.rlblYE, Qt::LeftButton);
    w.mnuV[33]->trigger();
    w.popMNUY->hide();
    QCOMPARE(int(w.Grafico.VariavelYE), 33);
    QCOMPARE(w.rlblYE->Texto(), QStringLiteral("Fluxo Alvo (Cfm)"));
    QCOMPARE(mudou.last(), (QVariantList{31, 33, 50}));

    QTest::mouseClick(w.lblX, Qt::LeftButton);
    QTRY_VERIFY(w.popMNUX->isVisible());
    w.mnuvX[29]->trigger();
    w.popMNUX->hide();
    QCOMPARE(int(w.Grafico.VariavelX), 29);
    QCOMPARE(w.lblX->Texto(), QStringLiteral("Abertura Válvula (mm)"));
    QCOMPARE(mudou.last(), (QVariantList{29, 33, 50}));
    // Captions sit on the surface: the right one against its right edge, the horizontal one centred.
    QCOMPARE(w.rlblYD->geometry().right(), w.width() - 1);
    QCOMPARE(w.lblX->y(), w.height() - 20);
    QVERIFY(std::abs(w.lblX->geometry().center().x() - w.width() / 2) <= 1);

    // A saved selection that names no variable.
    w.Grafico.VariavelYE = 0;
    w.AtualizaTitulos();
    QVERIFY(!w.EixosIdentificados());
}

// ---- Results table ----------------------------------------------------------------------------

void TstDisplay::tabelaTitulosEUnidades()
{
    cRegistrosTeste r;
    cTabelaResultados t(r);
    t.MontaTabela();
    // An empty table has the title row, the unit row and one blank row.
    QCOMPARE(t.LinhasGrade(), 3);
    const QStringList titulos{"Nº",         "Press. Teste", "Levante",       "Abertura",    "Fluxo",   "Orifício", "Velocidade",
                              "Fluxo/Área", "Fluxo Alvo",   "Depress. Alvo", "Press. Aux.", "Analóg. 0", "Analóg. 1", "RPM Swirl",
                              "Fluxo Padrão", "Cd Válvula", "Cd Cortina", "Variação (%)", "Lev. Planejado", "Dif. Levante"};
    const QStringList unidades{"",        "PolH2O",   "(L/D)",  "mm", "Cfm", "",    "m/s",
                               "Cfm/cm²", "28PolH2O", "PolH2O", "PolH2O", "V", "bar", "RPM",
                               "Cfm", "-", "-", "%", "mm", "mm"};
    for (int c = 0; c < NumColunasTabela; ++c) {
        QCOMPARE(t.Texto(0, c), titulos[c]);
        QCOMPARE(t.Texto(1, c), unidades[c]);
        QCOMPARE(t.Texto(2, c), QString());
        // headerData joins each column's title and unit with a newline.
        QCOMPARE(t.headerData(c, Qt::Horizontal).toString(), titulos[c] + "\n" + unidades[c]);
    }
    t.DefineAberturaEmGraus(true);
    // The opening column (3) switches to degrees. In inches it reads Pol, and flow per area (7)
    // reads Cfm/Pol².
    QCOMPARE(t.Unidade(3), QStringLiteral("Graus"));
    DefineUnidadeComprimento(2);
    t.DefineAberturaEmGraus(false);
    QCOMPARE(t.Unidade(3), QStringLiteral("Pol"));
    QCOMPARE(t.Unidade(7), QStringLiteral("Cfm/Pol²"));
    // Flow per area follows the flow unit too.
    UnidadeFluxo = QStringLiteral("L/s");
    QCOMPARE(t.Unidade(7), QStringLiteral("L/s/Pol²"));
    // 1 Cfm per cm² in L/s per square inch: times 6.4516 cm² per in² and 0.471947 L/s per Cfm.
    QVERIFY(qAbs(ValorParaExibir(1.0, 35) - 6.4516 * 0.471947) < 1e-9);
    UnidadeFluxo = QStringLiteral("Cfm");
    DefineUnidadeComprimento(0);
    // An input not enabled shows nothing, as on the live panel.
    r.PontosTeste[0][26][1] = 1;
    // Column 23 feeds table column 11 (Analóg. 0). Clearing EntradaHabilitada[3] blanks it.
    r.PontosTeste[0][23][1] = 2.5;
    r.UltimoPonto[0] = 1;
    t.AtualizaTabela();
    QCOMPARE(t.Texto(3, 11), QStringLiteral("2,50"));
    t.EntradaHabilitada[3] = false;
    t.AtualizaTabela();
    QCOMPARE(t.Texto(3, 11), QString());
}

void TstDisplay::tabelaVisualizacao()
{
    cRegistrosTeste r;
    PreencheSlot(r, 0, 5);
    PreencheSlot(r, 1, 4);
    PreencheSlot(r, 2, 6);
    PreencheSlot(r, 3, 3); // hidden
    cTabelaResultados t(r);
    t.MontaTabela();
    t.CheckCorrida = {true, true, true, false, false};
    t.TelaVisualizacao = true;
    r.DadosTeste[1][cRegistrosTeste::NomeArquivo] = QStringLiteral("Cabecote_B.stf");
    // Run twice, so that a second AtualizaTabela has to rebuild the rows rather than append to
    // them.
    for (int vez = 0; vez < 2; ++vez) {
        t.AtualizaTabela();
        // Titles; the test in use (slot 0) first, then slots 1 and 2, each under a row naming it.
        QCOMPARE(t.LinhasGrade(), 2 + 1 + 5 + 1 + 4 + 1 + 6);
        QVERIFY(t.LinhaDeNome(2));
        // Slot 0 without a file name is listed as "Teste sem nome".
        QCOMPARE(t.Texto(2, 0), QStringLiteral("Teste sem nome"));
        QCOMPARE(t.Cor(2), CoresCorrida[0]);
        for (int l = 1; l <= 5; ++l) {
            QCOMPARE(t.Texto(2 + l, 0), QString::number(l));
            QCOMPARE(t.Cor(2 + l), CoresCorrida[0]);
        }
        QVERIFY(t.LinhaDeNome(8));
        QCOMPARE(t.Texto(8, 0), QStringLiteral("Cabecote_B.stf"));
        for (int l = 1; l <= 4; ++l) {
            QCOMPARE(t.Texto(8 + l, 0), QString::number(l));
            QCOMPARE(t.Cor(8 + l), CoresCorrida[1]);
            QVERIFY(!t.LinhaDeNome(8 + l));
        }
        QVERIFY(t.LinhaDeNome(13));
        for (int l = 1; l <= 6; ++l) {
            QCOMPARE(t.Texto(13 + l, 0), QString::number(l));
            QCOMPARE(t.Cor(13 + l), CoresCorrida[2]);
        }
    }
    // One measured row, every column (slot 1, point 2).
    const QStringList linha{"2", "22,00", "0,050", "5,000", "35,00", "3", "50,00",
                            "1,234", "50,00", "28", "1,00", "2,00", "3,00", "0,00",
                            // no ambient values in the header: no standard flow and no Cd
                            "", "", "", "75,0", // 35 against 20 at 5 mm
                            "", ""}; // no lift sensor
    for (int c = 0; c < NumColunasTabela; ++c) QCOMPARE(t.Texto(10, c), linha[c]);
    // Model rows exclude the two title rows, so grid row 10 is model row 8.
    QCOMPARE(t.data(t.index(10 - 2, 4), Qt::ForegroundRole).value<QBrush>().color(), CoresCorrida[1]);
    QCOMPARE(t.data(t.index(1, 4), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(t.data(t.index(0, 0), Qt::FontRole).value<QFont>().bold());

    // The test selected comes first.
    r.CorridaAtual = 2;
    t.AtualizaTabela();
    // With CorridaAtual 2, slot 2 is listed first: its 6 points fill rows 3..8, slot 0's name row
    // is 9 and its points start at 10.
    QCOMPARE(t.Cor(3), CoresCorrida[2]);
    QCOMPARE(t.Texto(3 + 6, 0), QStringLiteral("Teste sem nome"));
    QCOMPARE(t.Cor(3 + 7), CoresCorrida[0]);
    r.CorridaAtual = 0;

    // Slot 0 hidden: the others are listed once, no old row remains.
    t.CheckCorrida = {false, true, false, false, false};
    t.AtualizaTabela();
    QCOMPARE(t.LinhasGrade(), 2 + 1 + 4);
    QCOMPARE(t.Texto(6, 0), QStringLiteral("4"));
    // Nothing remains past slot 1's 4 points.
    QCOMPARE(t.Texto(7, 0), QString());

    // The acquisition screen with the fan off lists the same way, without repeating rows.
    t.TelaVisualizacao = false;
    t.CheckCorrida = {true, true, false, false, false};
    // Updated twice again. Slots 0 and 1 give 2 + 1 + 5 + 1 + 4 rows, with no repeats.
    t.AtualizaTabela();
    t.AtualizaTabela();
    QCOMPARE(t.LinhasGrade(), 2 + 1 + 5 + 1 + 4);

    t.Limpa();
    // Limpa returns the table to its empty 3-row layout.
    QCOMPARE(t.LinhasGrade(), 3);
    QCOMPARE(t.Texto(2, 0), QString());
}

void TstDisplay::tabelaUnidadesDoUsuario()
{
    DefineUnidadePressaoTeste(1);
    DefineUnidadeFluxo(1);
    cRegistrosTeste r;
    PreencheSlot(r, 0, 1);
    cTabelaResultados t(r);
    t.MontaTabela();
    t.AtualizaTabela();
    QCOMPARE(t.Unidade(1), QStringLiteral("kPa"));
    QCOMPARE(t.Unidade(4), QStringLiteral("L/s"));
    // The target is kept in PolH2O and shown in the pressure unit: 28 PolH2O = 6.974 kPa.
    QCOMPARE(t.Unidade(8), QStringLiteral("6,974kPa"));
    QCOMPARE(t.Unidade(9), QStringLiteral("kPa"));
    // 20 PolH2O is 4.98 kPa, and 10 Cfm is 4.72 L/s.
    QCOMPARE(t.Texto(3, 1), QStringLiteral("4,98")); // 20 PolH2O
    QCOMPARE(t.Texto(3, 4), QStringLiteral("4,72")); // 10 Cfm
    QCOMPARE(t.Texto(3, 9), QStringLiteral("6,974"));
    // The point separator takes effect at the next AtualizaTabela.
    SeparadorDecimal = 3;
    t.AtualizaTabela();
    QCOMPARE(t.Texto(3, 9), QStringLiteral("6.974"));
    QCOMPARE(t.Texto(3, 4), QStringLiteral("4.72"));
}

void TstDisplay::tabelaDuranteOTeste()
{
    cRegistrosTeste r;
    PreencheSlot(r, 0, 2);
    PreencheSlot(r, 1, 4);
    cTabelaResultados t(r);
    t.CheckCorrida = {true, true, false, false, false};
    t.MontaTabela();
    cPlanoTabela plano;
    plano.NumPontos = 6;
    for (int i = 1; i <= 6; ++i) {
        plano.ListaPressoes[size_t(i)] = 28;
        plano.ListaLD[size_t(i)] = 0.05 * i;
        plano.ListaLevantesMM[size_t(i)] = 1.5 * i;
    }
    // The planned rows show point, pressure, L/D, lift and target pressure, with the flow left
    // empty until measured.
    t.PreparaTabelaTeste(plano);
    // The running test's name row and six planned rows, then the stored tests as listed
    // without a plan.
    QCOMPARE(t.LinhasGrade(), 2 + 1 + 6 + 1 + 2 + 1 + 4);
    QVERIFY(t.LinhaDeNome(2));
    QCOMPARE(t.Texto(2, 0), QStringLiteral("Teste em andamento"));
    QCOMPARE(t.Texto(3, 0), QStringLiteral("1"));
    QCOMPARE(t.Texto(3, 1), QStringLiteral("28"));
    QCOMPARE(t.Texto(3, 2), QStringLiteral("0,050"));
    QCOMPARE(t.Texto(3, 3), QStringLiteral("1,500"));
    QCOMPARE(t.Texto(3, 9), QStringLiteral("28"));
    QCOMPARE(t.Texto(3, 4), QString());
    QCOMPARE(t.Texto(8, 0), QStringLiteral("6"));
    QVERIFY(t.LinhaDeNome(9));
    QCOMPARE(t.Cor(10), CoresCorrida[0]);
    QCOMPARE(t.Cor(13), CoresCorrida[1]);

    // Two points captured with the fan running: they replace their planned rows; the other
    // visible slot is not listed.
    t.FluxoLigado = true;
    // With the fan on and 2 points captured, only the running test is listed: 2 + 1 + 6 rows.
    t.PontosDoTeste = 2;
    t.AtualizaTabela();
    QCOMPARE(t.LinhasGrade(), 2 + 1 + 6);
    QCOMPARE(t.Texto(3, 4), QStringLiteral("10,00"));
    QCOMPARE(t.Texto(4, 4), QStringLiteral("20,00"));
    QCOMPARE(t.Cor(4), CoresCorrida[0]);
    QCOMPARE(t.Texto(5, 0), QStringLiteral("3"));
    QCOMPARE(t.Texto(5, 4), QString());
    // Planned rows not yet measured are black.
    QCOMPARE(t.Cor(5), QColor(Qt::black));
    QCOMPARE(t.Texto(8, 0), QStringLiteral("6"));
    for (int g = 3; g < t.LinhasGrade(); ++g) QVERIFY(t.Cor(g) != CoresCorrida[1]);

    // A full test writes every row, even past the 20-row growth.
    plano.NumPontos = 20;
    t.PreparaTabelaTeste(plano);
    PreencheSlot(r, 0, 20);
    t.PontosDoTeste = 20;
    t.AtualizaTabela();
    // Point 20 sits at grid row 2 + 1 + 19 = 22, with flow 10 * 20 = 200.
    QCOMPARE(t.Texto(22, 0), QStringLiteral("20"));
    QCOMPARE(t.Texto(22, 4), QStringLiteral("200,00"));
}

void TstDisplay::tabelaPlanoRefeito()
{
    cRegistrosTeste r;
    cTabelaResultados t(r);
    t.MontaTabela();
    cPlanoTabela plano;
    plano.NumPontos = 6;
    t.PreparaTabelaTeste(plano);
    QCOMPARE(t.LinhasGrade(), 2 + 1 + 6);
    // Prepared again: the earlier plan is gone.
    plano.NumPontos = 4;
    plano.Estatico = false;
    plano.ListaLD[1] = 0.3;
    t.PreparaTabelaTeste(plano);
    // The four-point plan replaces the six rows: 2 + 1 + 4, and nothing after row 6.
    QCOMPARE(t.LinhasGrade(), 2 + 1 + 4);
    QCOMPARE(t.Texto(6, 0), QStringLiteral("4"));
    QCOMPARE(t.Texto(7, 0), QString());
    // A dynamic test has no L/D.
    QCOMPARE(t.Texto(3, 2), QString());
}

void TstDisplay::gradeResultados()
{
    cRegistrosTeste r;
    PreencheSlot(r, 0, 3);
    cTabelaResultados t(r);
    cGradeResultados g(&t);
    t.MontaTabela();
    t.AtualizaTabela();
    QCOMPARE(g.objectName(), QStringLiteral("Grid1"));
    // Columns take the width of their titles and values.
    for (int c : {0, 1, 4, 9}) {
        const QString titulo = g.model()->headerData(c, Qt::Horizontal).toString().section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(g.columnWidth(c) >= g.fontMetrics().horizontalAdvance(titulo), qPrintable(titulo));
    }
    // The model drops the two title rows that the header shows: 2 + 1 + 3 grid rows become 4.
    QCOMPARE(g.model()->rowCount(), 4);
    QCOMPARE(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Press. Teste\nPolH2O"));
    g.resize(1000, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // The first point's flow is painted in slot 0's colour.
    const QImage img = g.grab().toImage();
    // visualRect is in viewport coordinates. Translating by the viewport's position gives
    // coordinates in grab()'s image.
    const QRect celula = g.visualRect(t.index(0, 4)).translated(g.viewport()->pos());
    QVERIFY(ContaCor(img, CoresCorrida[0], celula) > 0);
}

// Two static tests at different lifts: the change against the reference is plotted on the right
// axis (below zero included) and listed in the table's last columns.
void TstDisplay::variacaoNoEixoDireito()
{
    cRegistrosTeste r;
    // Each call writes a static test at 28 PolH2O, with absolute pressure 101,325 and temperature
    // 15, listing lift (29) and flow (28) per point and setting UltimoPonto to their count.
    auto poe = [&r](int slot, std::initializer_list<std::pair<double, double>> pontos) {
        r.DadosTeste[size_t(slot)][cRegistrosTeste::Modo] = QStringLiteral("Estático");
        r.DadosTeste[size_t(slot)][cRegistrosTeste::PressaoAbs] = QStringLiteral("101,325");
        r.DadosTeste[size_t(slot)][cRegistrosTeste::Temperatura] = QStringLiteral("15");
        int l = 0;
        for (const auto& [lev, q] : pontos) {
            ++l;
            r.PontosTeste[size_t(slot)][26][size_t(l)] = l;
            r.PontosTeste[size_t(slot)][27][size_t(l)] = 28;
            r.PontosTeste[size_t(slot)][29][size_t(l)] = lev;
            r.PontosTeste[size_t(slot)][28][size_t(l)] = q;
        }
        r.UltimoPonto[size_t(slot)] = l;
    };
    poe(0, {{1, 50}, {2, 90}, {3, 120}, {4, 140}});
    poe(1, {{1.5, 60}, {2.5, 110}, {3.5, 135}});
    r.Derivadas.SlotReferencia = 0;

    cGrafico g(r);
    g.Aparencia.CheckCurva = {true, true, false, false, false};
    g.VariavelX = 29;
    g.VariavelYE = 28;
    g.VariavelYD = VarVariacao;
    // 1.5 mm: 60 against 70 = -14.3 %; 2.5 mm: 110 against 105 = +4.8 %; 3.5 mm: 135 against 130.
    const cEscalasGrafico e = AjustaEscalas(r, g.Aparencia.CheckCurva, 29, 28, VarVariacao);
    // minD must cover -14.3 with room to spare but not reach -30. maxD must cover +4.8 without
    // passing 10.
    QVERIFY2(e.minD <= -14.3 && e.minD > -30, qPrintable(QString::number(e.minD)));
    QVERIFY2(e.maxD >= 4.8 && e.maxD <= 10, qPrintable(QString::number(e.maxD)));
    QCOMPARE(TituloEixo(r, VarVariacao), QStringLiteral("Variação (%)"));
    QCOMPARE(TituloEixo(r, VarCdValvula), QStringLiteral("Cd Válvula (-)"));

    const QImage img = Desenha(g);
    // Slot 1's change curve is drawn in its right-axis colour; the reference has none.
    QVERIFY(ContaCor(img, CoresCorridaD[1]) > 0);
    QCOMPARE(ContaCor(img, CoresCorridaD[0]), 0);
    // Its first point sits below the zero line of the right axis.
    const cRetanguloPlot ret = RetanguloPlot(QSize(600, 400), 0);
    cEscalasGrafico ea = e;
    // ea is e passed through AlargaFaixas(ea, false, true), and the points are mapped with it.
    AlargaFaixas(ea, false, true);
    const QPointF p1 = PontoCurva(1.5, (60.0 - 70.0) / 70.0 * 100, Eixo::Direito, ret, ea);
    const QPointF zero = PontoCurva(1.5, 0, Eixo::Direito, ret, ea);
    // A larger y is lower on screen, so the -14.3 % point lies below zero.
    QVERIFY(p1.y() > zero.y());
    QVERIFY(CorPerto(img, p1, CoresCorridaD[1]));

    cTabelaResultados t(r);
    t.CheckCorrida = {true, true, false, false, false};
    t.AtualizaTabela();
    QCOMPARE(t.Texto(0, 17), QStringLiteral("Variação (%)"));
    QCOMPARE(t.Texto(1, 17), QStringLiteral("%"));
    QCOMPARE(t.Texto(0, 14), QStringLiteral("Fluxo Padrão"));
    QStringList variacoes, padrao;
    for (int g2 = LinhasFixasTabela; g2 < t.LinhasGrade(); ++g2) {
        variacoes << t.Texto(g2, 17);
        padrao << t.Texto(g2, 14);
    }
    // Slot 1's rows carry the change, the reference's rows are blank; at the standard itself the
    // standard flow equals the measured one.
    QVERIFY2(variacoes.contains(FormataNumero(-14.2857, 1)), qPrintable(variacoes.join('|')));
    QVERIFY2(variacoes.contains(FormataNumero(4.7619, 1)), qPrintable(variacoes.join('|')));
    QVERIFY2(padrao.contains(FormataNumero(140, 2)), qPrintable(padrao.join('|')));

    // The spreadsheet export lists both visible tests with every column, the derived ones last.
    const QStringList csv = LinhasComparacaoCsv(r, {true, true, false, false, false},
                                                {QStringLiteral("Original.stf"), QStringLiteral("Portado;v2.stf")});
    // Five lines up to and including the column titles, then 4 reference rows and 3 rows for slot
    // 1.
    QCOMPARE(csv.size(), 5 + 4 + 3);
    QVERIFY(csv[2].endsWith(QStringLiteral(";Original.stf")));
    QVERIFY(csv[4].startsWith(QStringLiteral("Teste;Nº;Press. Teste (PolH2O);")));
    QVERIFY(csv[4].endsWith(QStringLiteral(";Fluxo Padrão (Cfm);Cd Válvula (-);Cd Cortina (-);Variação (%);"
                                           "Lev. Planejado (mm);Dif. Levante (mm)")));
    // Each row has NumColunasTabela semicolons: the test name plus one cell per column.
    for (const QString& l : csv.mid(4)) QCOMPARE(l.count(QLatin1Char(';')), NumColunasTabela);
    // The ';' in a name is written as ',', so it cannot split the cell.
    QVERIFY(csv[9].startsWith(QStringLiteral("Portado,v2.stf;1;")));
    // Tests without a lift sensor leave its columns empty.
    QVERIFY(csv[9].endsWith(QLatin1Char(';') + FormataNumero(-14.2857, 1) + QStringLiteral(";;")));

    // Written through the file dialog as Windows-1252 with CR LF; nothing visible, nothing asked.
    QTemporaryDir pasta;
    cAvisosRegistrados avisos;
    // The dialog is answered with a path that has no extension. The file checked below ends in
    // .csv.
    avisos.respostaDialogo = [&](const QString&, ModoDialogo, const QString&) { return pasta.filePath("comparacao"); };
    QVERIFY(ExportaComparacaoCsv(r, {true, true, false, false, false}, {QStringLiteral("A"), QStringLiteral("B")}, avisos));
    QFile f(pasta.filePath("comparacao.csv"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The accented header must appear as its single Windows-1252 byte.
    QVERIFY(bytes.contains("Fluxo Padr\xe3o (Cfm)"));
    // One CR LF per line.
    QCOMPARE(bytes.count("\r\n"), qsizetype(csv.size()));
    // With no visible test the export returns false and records exactly one warning.
    QVERIFY(!ExportaComparacaoCsv(r, {false, false, true, false, false}, {}, avisos));
    QCOMPARE(avisos.avisos, QStringList{QStringLiteral("Não há testes visíveis para exportar.")});
}

void TstDisplay::janelaDoGaugeSelecionavel()
{
    SeparadorDecimal = 1;
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    QWidget centro;
    centro.resize(800, 600);
    cPainelGauges g(s.Medicao, s.Controle, s.Disco, s.Config, &centro);
    g.picGauge2->setGeometry(10, 10, 200, 200);
    centro.show();
    UnidadeVelocidade = QStringLiteral("Km/h");
    UnidadeFluxo = QStringLiteral("Cfm");
    bool visto = false;
    // The window is modal: it is driven while it is open.
    QTimer::singleShot(0, this, [&] {
        frmConfGauge* j = g.JanelaConfGauge();
        QVERIFY(j && j->isVisible());
        // Gauge 0's range in the velocity unit, read only.
        QCOMPARE(j->txtDados[0]->text(), QStringLiteral("320,00"));
        QCOMPARE(j->txtDados[3]->text(), QStringLiteral("0,00"));
        QVERIFY(j->txtDados[0]->isReadOnly());
        // The quantity shown now is the one marked.
        QVERIFY(j->optVariavel[size_t(g.VariavelGauge)]->isChecked());
        // Option 11 switches the selectable gauge to Swirl in RPM, the unit init set.
        j->optVariavel[11]->click();
        QCOMPARE(g.VariavelGauge, 11);
        QCOMPARE(g.GaugeVariavel->Nome, QStringLiteral("Swirl"));
        QCOMPARE(g.GaugeVariavel->Unidade, QStringLiteral("RPM"));
        // The live flow at standard air is offered too.
        j->optVariavel[12]->click();
        QCOMPARE(g.GaugeVariavel->Nome, QStringLiteral("Fluxo Padrão"));
        QCOMPARE(g.GaugeVariavel->Unidade, QStringLiteral("Cfm"));
        j->optVariavel[3]->click();
        QCOMPARE(g.GaugeVariavel->Nome, QStringLiteral("Fluxo"));
        QCOMPARE(g.GaugeVariavel->Unidade, QStringLiteral("Cfm"));
        // "Nenhum" leaves the caption as it was.
        j->optVariavel[0]->click();
        QCOMPARE(g.VariavelGauge, 0);
        QCOMPARE(g.GaugeVariavel->Nome, QStringLiteral("Fluxo"));
        visto = true;
        j->cmdFechar->click();
    });
    // Opens the window. By the time mouseClick returns, the timer's checks have run and visto is
    // set.
    QTest::mouseClick(g.picGauge2, Qt::RightButton, {}, QPoint(50, 50));
    QVERIFY(visto);
    // A double click opens it again, with the last choice still marked.
    visto = false;
    QTimer::singleShot(0, this, [&] {
        frmConfGauge* j = g.JanelaConfGauge();
        QVERIFY(j->optVariavel[0]->isChecked());
        j->optVariavel[5]->click();
        visto = true;
        // cmdSalva also closes the window, keeping option 5, velocity in Km/h.
        j->cmdSalva->click();
    });
    QTest::mouseDClick(g.picGauge2, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(visto);
    QVERIFY(!g.JanelaConfGauge()->isVisible());
    QCOMPARE(g.GaugeVariavel->Nome, QStringLiteral("Velocidade"));
    QCOMPARE(g.GaugeVariavel->Unidade, QStringLiteral("Km/h"));
    // Puts back the velocity unit name changed above.
    UnidadeVelocidade = QStringLiteral("m/s");
}

QTEST_MAIN(TstDisplay)
#include "tst_display.moc"
