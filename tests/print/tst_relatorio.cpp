// The comparison graph and the printed report cannot mislead: round scale steps, curves only
// against the quantity their test varies (and the slot panel saying why one is left out), no
// invented segment from the origin, dashed right-axis curves with a legend, and a report whose
// L/D keeps 3 decimals, whose notes wrap, and which continues on a further page.
#include "app/sistema.h"
#include "app/ui/frmgauges.h"
#include "app/ui/painelcomparacao.h"
#include "base/avisos.h"
#include "base/funcoes.h"
#include "display/tabelaresultados.h"
#include "base/caminhos.h"
#include "display/grafico.h"
#include "display/ui/picturebox.h"
#include "display/ui/picturegrafico.h"
#include "print/pagina.h"
#include "print/ui/frmprint.h"
#include "records/corridas.h"
#include "records/registros.h"
#include "records/ui/painelcorridas.h"
#include "records/ui/rotuloelidido.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QDialog>
#include <QCheckBox>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

using C = cRegistrosTeste;

// A static test: L/D 0.025 per point, flow rising from the origin, test pressure held at 28.
void Estatico(cRegistrosTeste& r, int s, int n)
{
    auto& p = r.PontosTeste[size_t(s)];
    for (auto& v : p) v.fill(0);
    for (int l = 1; l <= n; ++l) {
        p[26][size_t(l)] = l;
        p[31][size_t(l)] = 0.025 * l;
        p[29][size_t(l)] = 1.0 * l;
        p[28][size_t(l)] = 10.0 * l + 5 * s;
        p[27][size_t(l)] = 28;
    }
    r.UltimoPonto[size_t(s)] = n;
    C::CamposSlot& c = r.DadosTeste[size_t(s)];
    c[C::Modo] = QStringLiteral("Estático");
    c[C::NomeArquivo] = QStringLiteral("Estatico_%1.stf").arg(s + 1);
    c[C::Notas] = QStringLiteral("Sem notas");
    c[C::Tipo] = QStringLiteral("Admissão");
    c[C::AreaValvula] = QStringLiteral("12,5");
    c[C::DiametroValvula] = QStringLiteral("40");
    c[C::DiametroHaste] = QStringLiteral("7");
    c[C::PressaoAbs] = QStringLiteral("101,3");
    c[C::Temperatura] = QStringLiteral("22,5");
    c[C::DataCriacao] = QStringLiteral("13/12/2026 10:00:00");
}

// A dynamic test at a fixed lift of 8 mm: test pressure 5, 10, ... and flow growing with it.
void Dinamico(cRegistrosTeste& r, int s, int n)
{
    Estatico(r, s, n);
    auto& p = r.PontosTeste[size_t(s)];
    for (int l = 1; l <= n; ++l) {
        p[31][size_t(l)] = 0;
        p[29][size_t(l)] = 8;
        p[27][size_t(l)] = 5.0 * l;
        p[28][size_t(l)] = 30 * std::sqrt(5.0 * l);
    }
    r.DadosTeste[size_t(s)][C::Modo] = QStringLiteral("Dinâmico");
    r.DadosTeste[size_t(s)][C::NomeArquivo] = QStringLiteral("Dinamico_%1.stf").arg(s + 1);
}

QImage Desenha(cGrafico& g, QSize tamanho = {600, 400})
{
    QImage img = NovaImagemSuperficie(tamanho, Qt::black);
    QPainter p(&img);
    g.PlotaMatriz(p, QRect(QPoint(0, 0), tamanho), 0);
    return img;
}

int ContaCor(const QImage& img, const QColor& cor, QRect area = {})
{
    if (area.isNull()) area = img.rect();
    area &= img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) == cor) ++n;
    return n;
}

int ContaEscuros(const QImage& img, QRect area)
{
    area &= img.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110) ++n;
    return n;
}

// 1, 2, 2.5 or 5 times a power of ten.
bool PassoRedondoValido(double passo)
{
    if (!(passo > 0)) return false;
    const double m = passo / std::pow(10.0, std::floor(std::log10(passo) + 1e-9));
    for (double c : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (std::abs(m - c) < 1e-6) return true;
    return false;
}

void VerificaEscalas(const cEscalasGrafico& e)
{
    const double passos[] = {(e.maxX - e.minX) / e.nX, (e.maxE - e.minE) / e.nE, (e.maxD - e.minD) / e.nD};
    for (double p : passos) QVERIFY2(PassoRedondoValido(p), qPrintable(QString::number(p, 'g', 12)));
}

int PaginasPdf(const QString& caminho, int* imagens = nullptr, bool* fontes = nullptr)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QString texto = QString::fromLatin1(f.readAll());
    if (imagens) *imagens = int(texto.count(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))));
    if (fontes)
        *fontes = texto.contains(QStringLiteral("/FontFile")) || texto.contains(QStringLiteral("/Type /Font")) ||
                  texto.contains(QStringLiteral("/Type/Font"));
    return int(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

cEntradaPagina Entrada(std::array<bool, NumCurvas> visivel)
{
    cEntradaPagina e;
    e.Visivel = visivel;
    e.Momento = QDateTime(QDate(2026, 12, 13), QTime(15, 0));
    return e;
}

} // namespace

class TstRelatorio : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void passoRedondo_data();
    void passoRedondo();
    void escalasRedondasNaTelaENoPapel_data();
    void escalasRedondasNaTelaENoPapel();

    void tipoCombinaComEixo_data();
    void tipoCombinaComEixo();
    void dinamicoNaoTracadoContraLevante();
    void origemSoQuandoReal();
    void painelDizPorQueNaoTracou();

    void eixoDireitoTracejadoComLegenda();
    void legendaNoPapel();

    void levanteComTresCasas();
    void notasQuebramLinhas();
    void notasNaPagina();
    void tabelasContinuamNaSegundaPagina();
    void previaMostraAsDuasPaginas();
    void colunasEscolhidasNoRelatorio();
};

void TstRelatorio::init()
{
    SeparadorDecimal = 1;
    DefineUnidadeFluxo(0);
    DefineUnidadePressaoTeste(0);
    DefineUnidadeComprimento(0);
}

// ---- Round scale steps ------------------------------------------------------------------------

void TstRelatorio::passoRedondo_data()
{
    QTest::addColumn<double>("maior");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<int>("divisoes");
    // The lift ratio of a 12-point test up to 0.300 read 0.027, 0.055, 0.082...: now 0.05 steps.
    QTest::newRow("L/D 0,300") << 0.3 << 0.35 << 7;
    QTest::newRow("L/D 0,287") << 0.287 << 0.3 << 6;
    QTest::newRow("fluxo 182") << 182.0 << 200.0 << 8;
    QTest::newRow("fluxo 98 ganha folga") << 98.0 << 120.0 << 6;
    QTest::newRow("fluxo 96") << 96.0 << 100.0 << 5;
    QTest::newRow("fluxo 100 ganha folga") << 100.0 << 120.0 << 6;
    QTest::newRow("pressao 28") << 28.0 << 30.0 << 6;
    QTest::newRow("fluxo 790 ganha folga") << 790.0 << 900.0 << 9;
    QTest::newRow("fluxo 780") << 780.0 << 800.0 << 8;
    QTest::newRow("fluxo 1450") << 1450.0 << 1600.0 << 8;
    QTest::newRow("pressao 6,97 kPa ganha folga") << 6.97 << 8.0 << 8;
    QTest::newRow("vazio") << 0.0 << 1.0 << 5;
}

void TstRelatorio::passoRedondo()
{
    QFETCH(double, maior);
    const cFaixaRedonda f = FaixaRedonda(0, maior, true);
    QCOMPARE(f.minimo, 0.0);
    QFETCH(double, maximo);
    QFETCH(int, divisoes);
    QVERIFY2(std::abs(f.maximo - maximo) < 1e-9, qPrintable(QString::number(f.maximo, 'g', 12)));
    QCOMPARE(f.divisoes, divisoes);
    QVERIFY(PassoRedondoValido((f.maximo - f.minimo) / f.divisoes));
    QVERIFY(f.maximo >= maior);
    for (double bruto : {0.0013, 0.027, 0.3, 1.7, 3.1, 7.0, 12.5, 40.0, 260.0})
        QVERIFY2(PassoRedondoValido(PassoRedondo(bruto)) && PassoRedondo(bruto) >= bruto, qPrintable(QString::number(bruto)));
}

void TstRelatorio::escalasRedondasNaTelaENoPapel_data()
{
    QTest::addColumn<int>("variavelX");
    QTest::addColumn<int>("pontos");
    QTest::newRow("levante 12 pontos") << 31 << 12;
    QTest::newRow("levante 17 pontos") << 31 << 17;
    QTest::newRow("abertura 9 pontos") << 29 << 9;
    QTest::newRow("fluxo") << 28 << 11;
}

void TstRelatorio::escalasRedondasNaTelaENoPapel()
{
    QFETCH(int, variavelX);
    QFETCH(int, pontos);
    cRegistrosTeste r;
    Estatico(r, 0, pontos);
    Estatico(r, 2, pontos - 3);
    cGrafico tela(r);
    tela.VariavelX = quint8(variavelX);
    tela.Aparencia.CheckCurva = {true, false, true, false, false};
    Desenha(tela);
    VerificaEscalas(tela.Escalas());
    // The horizontal numbers name round values.
    for (const cNumeroEscala& n :
         NumerosEscala(Eixo::Horizontal, tela.Retangulo(), tela.Escalas(), variavelX, 28, 27)) {
        const double v = LeNumero(n.texto.trimmed());
        const double passo = (tela.Escalas().maxX - tela.Escalas().minX) / tela.Escalas().nX;
        QVERIFY2(std::abs(v / passo - std::round(v / passo)) < 1e-6, qPrintable(n.texto));
    }

    // The page draws with the same engine: round steps on paper too.
    cGrafico papel(r);
    papel.VariavelX = quint8(variavelX);
    papel.Aparencia.CheckCurva = tela.Aparencia.CheckCurva;
    QImage pagina(794, 1123, QImage::Format_RGB32);
    QPainter p(&pagina);
    papel.PlotaMatriz(p, pagina.rect(), 60);
    VerificaEscalas(papel.Escalas());
}

// ---- Curves only against what the test varies -------------------------------------------------

void TstRelatorio::tipoCombinaComEixo_data()
{
    QTest::addColumn<QString>("modo");
    QTest::addColumn<int>("variavelX");
    QTest::addColumn<bool>("tracado");
    QTest::newRow("estatico x levante") << "Estático" << 31 << true;
    QTest::newRow("estatico x abertura") << "Estático" << 29 << true;
    QTest::newRow("estatico x pressao") << "Estático" << 27 << false;
    QTest::newRow("estatico x fluxo") << "Estático" << 28 << true;
    QTest::newRow("dinamico x levante") << "Dinâmico" << 31 << false;
    QTest::newRow("dinamico x abertura") << "Dinâmico" << 29 << false;
    QTest::newRow("dinamico x pressao") << "Dinâmico" << 27 << true;
    QTest::newRow("modo desconhecido com L/D") << "?" << 27 << false;
}

void TstRelatorio::tipoCombinaComEixo()
{
    QFETCH(QString, modo);
    QFETCH(int, variavelX);
    QFETCH(bool, tracado);
    cRegistrosTeste r;
    Estatico(r, 1, 5);
    r.DadosTeste[1][C::Modo] = modo;
    QCOMPARE(SlotsTracados(r, {false, true, false, false, false}, variavelX)[1], tracado);
    const cMotivoOculto m = MotivoNaoTracado(r, 1, variavelX);
    QCOMPARE(m.curto.isEmpty(), tracado);
    QCOMPARE(m.explicacao.isEmpty(), tracado);
}

void TstRelatorio::dinamicoNaoTracadoContraLevante()
{
    cRegistrosTeste r;
    Estatico(r, 0, 8);
    Dinamico(r, 1, 6);
    cGrafico g(r);
    g.Aparencia.CheckCurva = {true, true, false, false, false};

    // Against the lift only the static test is drawn, and only it scales the axes.
    g.VariavelX = 31;
    QImage img = Desenha(g);
    QVERIFY(ContaCor(img, CoresCorrida[0]) > 50);
    QCOMPARE(ContaCor(img, CoresCorrida[1]), 0);
    QCOMPARE(ContaCor(img, CoresCorridaD[1]), 0);
    QVERIFY(g.Tracados()[0] && !g.Tracados()[1]);
    QVERIFY2(g.Escalas().maxE < 120, qPrintable(QString::number(g.Escalas().maxE))); // 85 Cfm static, 150 dynamic
    // Its cursor reads nothing.
    QCOMPARE(g.LeiturasCursor(300).lblVCE[1], QStringLiteral("-"));
    QVERIFY(MotivoNaoTracado(r, 1, 31).curto.contains(QStringLiteral("Dinâmico")));
    QVERIFY(MotivoNaoTracado(r, 1, 31).explicacao.contains(QStringLiteral("Pressão de Teste")));

    // Against the test pressure only the dynamic one.
    g.VariavelX = 27;
    img = Desenha(g);
    QVERIFY(ContaCor(img, CoresCorrida[1]) > 50);
    QCOMPARE(ContaCor(img, CoresCorrida[0]), 0);
    QCOMPARE(ContaCor(img, CoresCorridaD[0]), 0);
    QVERIFY(MotivoNaoTracado(r, 0, 27).curto.contains(QStringLiteral("Estático")));
    // The dynamic flow curve rises with the test pressure: not a vertical line.
    const cRetanguloPlot ret = g.Retangulo();
    const QPointF primeiro = PontoCurva(5, 30 * std::sqrt(5.0), Eixo::Esquerdo, ret, g.Escalas());
    const QPointF ultimo = PontoCurva(30, 30 * std::sqrt(30.0), Eixo::Esquerdo, ret, g.Escalas());
    QVERIFY(ultimo.x() - primeiro.x() > 200);
    QVERIFY(ContaCor(img, CoresCorrida[1], QRect(int(ultimo.x()) - 2, int(ultimo.y()) - 2, 5, 5)) > 0);
}

void TstRelatorio::origemSoQuandoReal()
{
    QVERIFY(OrigemReal(TipoEnsaio::Estatico, 31, 28));
    QVERIFY(!OrigemReal(TipoEnsaio::Estatico, 31, 27));
    QVERIFY(!OrigemReal(TipoEnsaio::Estatico, 31, 30));
    QVERIFY(OrigemReal(TipoEnsaio::Dinamico, 27, 28));
    QVERIFY(!OrigemReal(TipoEnsaio::Dinamico, 27, 27));
    QVERIFY(!OrigemReal(TipoEnsaio::Dinamico, 29, 28));

    cRegistrosTeste r;
    Estatico(r, 0, 6);
    cGrafico g(r);
    g.VariavelX = 31;
    const QImage img = Desenha(g);
    const cRetanguloPlot ret = g.Retangulo();
    const cEscalasGrafico& e = g.Escalas();
    // Flow starts at the origin: zero lift, zero flow.
    const QPointF o = PontoCurva(0, 0, Eixo::Esquerdo, ret, e);
    const QPointF f1 = PontoCurva(0.025, 10, Eixo::Esquerdo, ret, e);
    const QPointF meioFluxo = (o + f1) / 2;
    QVERIFY(ContaCor(img, CoresCorrida[0], QRect(int(meioFluxo.x()) - 2, int(meioFluxo.y()) - 2, 5, 5)) > 0);
    // The test pressure does not: no ramp from 0 up to the first point's 28.
    const QPointF d0 = PontoCurva(0, 0, Eixo::Direito, ret, e);
    const QPointF d1 = PontoCurva(0.025, 28, Eixo::Direito, ret, e);
    // (The first point's marker sits at d1: the ramp is looked for away from it.)
    const QPointF meioRampa = (d0 + d1) / 2;
    const QRect rampa(int(meioRampa.x()) - 2, int(meioRampa.y()) - 8, 5, 17);
    QCOMPARE(ContaCor(img, CoresCorridaD[0], rampa), 0);
    QVERIFY(ContaCor(img, CoresCorridaD[0], QRect(int(d1.x()) - 1, int(d1.y()) - 2, 40, 5)) > 0);
    // The cursor does not read the invented ramp either.
    const double xMeio = (d0.x() + d1.x()) / 2;
    QCOMPARE(g.LeiturasCursor(xMeio).lblVCD[0], QStringLiteral("-"));
    QVERIFY(g.LeiturasCursor(xMeio).lblVCE[0] != QStringLiteral("-"));
}

void TstRelatorio::painelDizPorQueNaoTracou()
{
    QTemporaryDir portas, raiz;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.show();
    janela.Carrega();
    cSistema& s = janela.Sistema();
    Estatico(s.Registros, 0, 8);
    Dinamico(s.Registros, 1, 6);
    s.Corridas.AtualizaNomesTestes(false);
    cPainelComparacao& c = janela.Comparacao();
    cPictureGrafico* g = c.picGrafico1;
    cRotuloElidido* nome = c.fraCorridas->lblCorridaS[1];

    // The operator picks the lift for the horizontal axis: the dynamic test is left out and
    // its slot says so.
    g->mnuvX[31]->trigger();
    QVERIFY(g->Grafico.Tracados()[0]);
    QVERIFY(!g->Grafico.Tracados()[1]);
    QVERIFY2(nome->text().contains(QStringLiteral("Dinâmico")), qPrintable(nome->text()));
    QVERIFY(nome->text().contains(QStringLiteral("Dinamico_2.stf")));
    QVERIFY(nome->toolTip().contains(QStringLiteral("Pressão de Teste")));
    QVERIFY(!c.fraCorridas->lblCorridaS[0]->text().contains(QStringLiteral("fora")));

    // The test pressure: now the static one is left out instead.
    g->mnuvX[27]->trigger();
    QVERIFY(g->Grafico.Tracados()[1]);
    QVERIFY(!nome->text().contains(QStringLiteral("fora")));
    QVERIFY(nome->toolTip().isEmpty());
    QVERIFY(c.fraCorridas->lblCorridaS[0]->text().contains(QStringLiteral("Estático")));
    janela.FinalizaPrograma = [] {};
    janela.Encerra();
}

// ---- Dashed right axis and legend ---------------------------------------------------------------

void TstRelatorio::eixoDireitoTracejadoComLegenda()
{
    cRegistrosTeste r;
    Estatico(r, 0, 10);
    cGrafico g(r);
    g.VariavelX = 31;
    const QImage img = Desenha(g);
    const cRetanguloPlot ret = g.Retangulo();
    // The test pressure (28 on the right axis) is a level line: dashed, so with gaps along it.
    const QPointF a = PontoCurva(0.05, 28, Eixo::Direito, ret, g.Escalas());
    const QPointF b = PontoCurva(0.225, 28, Eixo::Direito, ret, g.Escalas());
    int tinta = 0, total = 0;
    for (int x = int(a.x()); x <= int(b.x()); ++x, ++total)
        if (ContaCor(img, CoresCorridaD[0], QRect(x, int(a.y()) - 1, 1, 3)) > 0) ++tinta;
    QVERIFY2(tinta > total / 3 && tinta < total * 9 / 10, qPrintable(QStringLiteral("%1 de %2").arg(tinta).arg(total)));
    // The flow line (left axis) is solid along its length.
    const cLeiturasCursor l = g.LeiturasCursor(ret.x0 + 150);
    QVERIFY(l.lblVCE[0] != QStringLiteral("-"));

    // The legend sits above the plot and names both axes; no entry for an axis set to Nenhum.
    const QRect legenda = g.Legenda();
    QVERIFY(!legenda.isEmpty());
    QVERIFY(legenda.bottom() < ret.y0);
    QVERIFY(legenda.left() >= ret.x0 && legenda.right() <= ret.x1);
    QVERIFY(ContaEscuros(img, legenda) > 100);
    const QVector<cItemLegenda> itens = ItensLegenda(r, 28, 27);
    QCOMPARE(itens.size(), 2);
    QVERIFY(!itens[0].tracejado && itens[0].texto.startsWith(QStringLiteral("Fluxo")));
    QVERIFY(itens[1].tracejado && itens[1].texto.startsWith(QStringLiteral("Pressão de Teste")));
    QCOMPARE(ItensLegenda(r, 28, VariavelNenhum).size(), 1);
    // The dashed sample: a dark row in the legend with gaps in it.
    const int yAmostra = legenda.center().y();
    int escuros = 0;
    for (int x = legenda.left(); x < legenda.right(); ++x)
        if (qGray(img.pixel(x, yAmostra)) < 110) ++escuros;
    QVERIFY(escuros > 20);
}

void TstRelatorio::legendaNoPapel()
{
    cRegistrosTeste r;
    Estatico(r, 0, 10);
    cGeometriaPagina g;
    const QImage img = ImagemPagina({794, 1123}, r, Entrada({true, false, false, false, false}), 1.0, &g);
    QVERIFY(!g.legenda.isEmpty());
    // Between the header pictures and the plot, readable on the page.
    QVERIFY(g.legenda.top() > 30 + TamanhoHeaderUsuario.height());
    QVERIFY(g.legenda.bottom() < g.plot.y0);
    QVERIFY(ContaEscuros(img, g.legenda) > 100);
}

// ---- The printed report -----------------------------------------------------------------------

void TstRelatorio::levanteComTresCasas()
{
    cRegistrosTeste r;
    Estatico(r, 0, 3);
    const cTextosBloco t = TextosBloco(r, 0, true);
    // 0.025 and 0.075 print as themselves, not as 0,03 and 0,07.
    QCOMPARE(t.linhasTabela[0][2], QStringLiteral("0,025"));
    QCOMPARE(t.linhasTabela[2][2], QStringLiteral("0,075"));
    QCOMPARE(t.cabecalhoTabela[2], QStringLiteral("Levante (L/D)"));
}

void TstRelatorio::notasQuebramLinhas()
{
    cRegistrosTeste r;
    Estatico(r, 0, 3);
    r.DadosTeste[0][C::Notas] = QStringLiteral("Cabeçote retrabalhado.\r\nSede nova.");
    const cTextosBloco t = TextosBloco(r, 0, false);
    QVERIFY(!t.esquerda[0].contains(QStringLiteral("./")));
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPixelSize(12);
    QCOMPARE(LinhasNotas(t.esquerda[0], fonte, 700),
             QStringList({QStringLiteral("NOTAS  : Cabeçote retrabalhado."), QStringLiteral("Sede nova.")}));

    // A long paragraph wraps at spaces within the width, with nothing lost.
    QStringList palavras;
    for (int i = 0; i < 40; ++i) palavras << QStringLiteral("palavra%1").arg(i);
    r.DadosTeste[0][C::Notas] = palavras.join(QLatin1Char(' '));
    double recuo = 0;
    const QStringList linhas = LinhasNotas(TextosBloco(r, 0, false).esquerda[0], fonte, 500, &recuo);
    QVERIFY(linhas.size() > 2);
    QVERIFY(recuo > 0);
    const QFontMetricsF fm(fonte);
    for (int i = 0; i < linhas.size(); ++i)
        QVERIFY2(fm.horizontalAdvance(linhas[i]) + (i > 0 ? recuo : 0) <= 500, qPrintable(linhas[i]));
    QCOMPARE(linhas.join(QLatin1Char(' ')).mid(9), palavras.join(QLatin1Char(' ')));

    // A note longer than the lines allowed ends in "...".
    r.DadosTeste[0][C::Notas] = QString(QStringLiteral("linha\n")).repeated(MaxLinhasNotas + 3);
    const QStringList muitas = LinhasNotas(TextosBloco(r, 0, false).esquerda[0], fonte, 500);
    QCOMPARE(muitas.size(), MaxLinhasNotas);
    QVERIFY(muitas.last().endsWith(QStringLiteral("...")));
}

void TstRelatorio::notasNaPagina()
{
    cRegistrosTeste r;
    Estatico(r, 0, 4);
    Estatico(r, 1, 4);
    r.DadosTeste[0][C::Notas] = QStringLiteral("Primeira linha.\r\nSegunda linha.\r\nTerceira linha.");
    cGeometriaPagina g;
    const QImage img = ImagemPagina({794, 1123}, r, Entrada({true, true, false, false, false}), 1.0, &g);
    QCOMPARE(g.blocos.size(), 2);
    // Slot 0's block (the upper one) has three note lines and grew by two lines.
    QCOMPARE(g.blocos[1].slot, 0);
    QCOMPARE(g.blocos[1].linhasNotas, 3);
    QCOMPARE(g.blocos[0].linhasNotas, 1);
    QCOMPARE(g.blocos[1].linhas, g.blocos[0].linhas + 2);
    // Ink on each of the three note lines (the block's lowest lines), past the "NOTAS" label.
    for (int i = 0; i < 3; ++i) {
        const QRect linha(120, g.blocos[1].caixa.bottom() - (i + 1) * g.passo + 1, 200, g.passo - 2);
        QVERIFY2(ContaEscuros(img, linha) > 30, qPrintable(QString::number(i)));
    }
}

void TstRelatorio::tabelasContinuamNaSegundaPagina()
{
    cRegistrosTeste r;
    for (int s = 0; s < NumCurvas; ++s) Estatico(r, s, 20);
    cEntradaPagina e = Entrada({true, true, true, true, true});
    e.ImprimirTabela = true;
    for (QSize tamanho : {QSize(794, 1123), QSize(1123, 794)}) {
        const int n = ContaPaginas(tamanho, r, e);
        QVERIFY2(n >= 2, qPrintable(QString::number(n)));
        cGeometriaPagina g;
        const QImage primeira = ImagemPagina(tamanho, r, e, 1.0, &g, 0);
        QCOMPARE(g.paginas, n);
        QVERIFY(g.continua);
        // The first page: the graph at a readable height and the five blocks without tables.
        QVERIFY(g.plot.y1 - g.plot.y0 >= AlturaMinimaPlot);
        QCOMPARE(g.blocos.size(), 5);
        for (const cBlocoPagina& b : g.blocos) QVERIFY(!b.tabela);
        QVERIFY(!g.numeroPagina.isEmpty());
        QVERIFY(ContaEscuros(primeira, g.numeroPagina) > 30);
        // The further pages: every slot's whole table, inside the paper, in reading order.
        QVector<int> ordem;
        for (int i = 1; i < n; ++i) {
            cGeometriaPagina gi;
            const QImage img = ImagemPagina(tamanho, r, e, 1.0, &gi, i);
            QCOMPARE(gi.indice, i);
            for (const cBlocoPagina& b : gi.blocos) {
                QVERIFY(b.soTabela && b.tabela);
                QCOMPARE(b.linhas, 2 + 20);
                QVERIFY(QRect(QPoint(0, 0), tamanho).contains(b.caixa));
                QVERIFY(b.caixa.bottom() < gi.impresso.top());
                QVERIFY(ContaEscuros(img, b.caixa) > 1000);
                QCOMPARE(img.pixelColor(b.quadrado.center()), e.Cor[size_t(b.slot)]);
                ordem << b.slot;
            }
        }
        QCOMPARE(ordem, QVector<int>({0, 1, 2, 3, 4}));
    }

    // A report that fits stays on one page.
    cEntradaPagina duas = Entrada({true, true, false, false, false});
    duas.ImprimirTabela = true;
    for (int s : {0, 1}) r.UltimoPonto[size_t(s)] = 11;
    QCOMPARE(ContaPaginas({794, 1123}, r, duas), 1);

    // The PDF: one PDF page per report page, text kept as text and no picture of the page.
    r.UltimoPonto.fill(20);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("r.pdf"));
    QString erro;
    QVERIFY2(GravaPdf(caminho, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), r, e, erro),
             qPrintable(erro));
    int imagens = -1;
    bool fontes = false;
    QCOMPARE(PaginasPdf(caminho, &imagens, &fontes), ContaPaginas({794, 1123}, r, e));
    QVERIFY(fontes);
    QCOMPARE(imagens, 0); // no header pictures given here: nothing is drawn as an image
}

void TstRelatorio::previaMostraAsDuasPaginas()
{
    cAvisosRegistrados avisos;
    cRegistrosTeste r;
    for (int s = 0; s < NumCurvas; ++s) Estatico(r, s, 20);
    cConfig cfg;
    cfg.OrientacaoImpressao = 1;
    cfg.ImprimirTabela = true;
    frmPrint j(r, cfg, avisos);
    j.EntradaAtual = [] { return Entrada({true, true, true, true, true}); };
    j.PerguntaApenasUltimo = [] { return false; };
    QTemporaryDir dir;
    j.DialogoSalvar = [&](const QString&, const QString&, const QString&) { return dir.filePath(QStringLiteral("p.png")); };
    j.Abre();
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    const int n = ContaPaginas({794, 1123}, r, j.Entrada());
    QVERIFY(n >= 2);
    QCOMPARE(j.Geometrias().size(), n);
    QCOMPARE(j.Geometria().paginas, n);
    // The pages one under the other: the preview is more than n pages' height of its width.
    QVERIFY(j.Document->height() > j.Document->width() * 1123 / 794 * (n - 1));
    QVERIFY(j.lblImpressoras->text().contains(QStringLiteral("%1 páginas").arg(n)));
    // The saved picture holds every page.
    QVERIFY(j.SalvaImagem());
    QVERIFY(QImage(dir.filePath(QStringLiteral("p.png"))).height() > 2 * 1123 * (n - 1));
}

// The operator picks the report's columns from the screen table's (a default with the corrected
// flow and Cd), they are kept, and even all of them stay inside the page.
void TstRelatorio::colunasEscolhidasNoRelatorio()
{
    QFile::remove(RaizDados() + QStringLiteral("Config/Relatorio.ini"));
    cAvisosRegistrados avisos;
    cRegistrosTeste r;
    Estatico(r, 0, 3);
    Estatico(r, 1, 3);
    r.Derivadas.SlotReferencia = 1;
    cConfig cfg;
    cfg.ImprimirTabela = true;
    frmPrint j(r, cfg, avisos);
    j.EntradaAtual = [] { return Entrada({true, true, false, false, false}); };
    QCOMPARE(j.Entrada().ColunasTabela, ColunasRelatorioPadrao());
    const cTextosBloco t = TextosBlocoColunas(r, 0, ColunasRelatorioPadrao(), 28);
    QCOMPARE(t.cabecalhoTabela,
             (QStringList{" Nº", "Abertura (mm)", "Levante (L/D)", "Fluxo (Cfm)", "Fluxo Alvo (28PolH2O)", "Cd Válvula",
                          "Variação (%)"}));
    QCOMPARE(t.linhasTabela.size(), 3);
    QCOMPARE(t.linhasTabela[1][0], QStringLiteral("2"));
    // The reference itself has no change column.
    QVERIFY(!TextosBlocoColunas(r, 1, ColunasRelatorioPadrao(), 28).cabecalhoTabela.contains(QStringLiteral("Variação (%)")));

    // The choice in its dialog: Cd out, the orifice in; kept for the next report window.
    auto* vigia = new QTimer(&j);
    vigia->setInterval(20);
    QObject::connect(vigia, &QTimer::timeout, &j, [vigia] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || d->objectName() != QLatin1String("dlgColunas")) return;
        vigia->stop();
        d->findChild<QCheckBox*>(QStringLiteral("chkColuna_15"))->setChecked(false);
        d->findChild<QCheckBox*>(QStringLiteral("chkColuna_5"))->setChecked(true);
        d->accept();
    });
    vigia->start();
    j.menuColunas->trigger();
    QCOMPARE(j.ColunasTabela, (QVector<int>{3, 2, 4, 8, 17, 5}));
    frmPrint outra(r, cfg, avisos);
    QCOMPARE(outra.ColunasTabela, (QVector<int>{3, 2, 4, 8, 17, 5}));

    // Every column: the page's table stays inside the paper's margin.
    cEntradaPagina e = Entrada({true, true, false, false, false});
    e.ImprimirTabela = true;
    for (int c = 1; c < NumColunasTabela; ++c) e.ColunasTabela << c;
    cGeometriaPagina g;
    const QImage img = ImagemPagina({794, 1123}, r, e, 1.0, &g, 0);
    QVERIFY(!g.blocos.isEmpty());
    for (const cBlocoPagina& b : g.blocos) {
        QVERIFY(b.tabela);
        // The table is the block's first lines: its heading and its three rows.
        const int tabela = b.caixa.height() * 4 / b.linhas;
        QVERIFY(ContaEscuros(img, QRect(794 - 60, b.caixa.top(), 50, tabela)) > 20);
        QCOMPARE(ContaEscuros(img, QRect(794 - 8, b.caixa.top(), 8, tabela)), 0);
    }
    QFile::remove(RaizDados() + QStringLiteral("Config/Relatorio.ini"));
}

QTEST_MAIN(TstRelatorio)
#include "tst_relatorio.moc"
