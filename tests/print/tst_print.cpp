// The printed report page (composition, PDF), the print window and the user logo windows.
#include "base/avisos.h"
#include "base/funcoes.h"
#include "print/logos.h"
#include "print/pagina.h"
#include "records/motor.h"
#include "records/derivadas.h"
#include "print/ui/frmconflogo.h"
#include "print/ui/frmprint.h"
#include "print/ui/painellogos.h"
#include "records/corridas.h"
#include "records/registros.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using C = cRegistrosTeste;

void PreencheSlot(cRegistrosTeste& r, int s, int n)
{
    auto& p = r.PontosTeste[size_t(s)];
    for (int l = 0; l < C::NumLinhas; ++l) {
        p[26][size_t(l)] = l;
        p[31][size_t(l)] = 0.025 * l;
        p[28][size_t(l)] = l == 0 ? 0 : 10.0 * l + 15.0 * s;
        p[27][size_t(l)] = 20 + 2 * s;
        p[29][size_t(l)] = 40 * p[31][size_t(l)]; // opening = L/D x valve diameter
    }
    r.UltimoPonto[size_t(s)] = n;
    C::CamposSlot& c = r.DadosTeste[size_t(s)];
    c[C::NomeArquivo] = QStringLiteral("Teste_00%1.stf").arg(s + 1);
    c[C::Notas] = QStringLiteral("Cabeçote %1\r\nsegunda linha").arg(s);
    c[C::AreaValvula] = QStringLiteral("12,5");
    c[C::FatorCorrecao] = QStringLiteral("28 PolH2O");
    c[C::DataCriacao] = QStringLiteral("13/12/2026 10:00:00");
    c[C::PressaoAbs] = QStringLiteral("101,3");
    c[C::Temperatura] = QStringLiteral("22,5");
    c[C::DiametroValvula] = QStringLiteral("40");
    c[C::DiametroHaste] = QStringLiteral("7");
    c[C::Tipo] = QStringLiteral("Admissão");
    c[C::Modo] = QStringLiteral("Estático");
}

// A solid picture, easy to find on the page.
QImage Solida(QSize s, const QColor& cor)
{
    QImage img(s, QImage::Format_RGB32);
    img.fill(cor);
    return img;
}

const QColor CorHeader(20, 200, 40);
const QColor CorUsuario(200, 30, 180);

cEntradaPagina EntradaTeste()
{
    cEntradaPagina e;
    e.Visivel = {true, true, true, false, true};
    e.Header = Solida(TamanhoHeader, CorHeader);
    e.HeaderUsuario = Solida({100, 100}, CorUsuario);
    e.Momento = QDateTime(QDate(2026, 12, 13), QTime(15, 0));
    return e;
}

int ContaCor(const QImage& img, const QColor& cor, const QRect& area)
{
    int n = 0;
    const QRect a = area & img.rect();
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (img.pixelColor(x, y) == cor) ++n;
    return n;
}

// Pixels dark enough to be text (text is antialiased).
int ContaEscuros(const QImage& img, const QRect& area)
{
    int n = 0;
    const QRect a = area & img.rect();
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110) ++n;
    return n;
}

QRect Caixa(const cRetanguloPlot& r) { return QRect(QPoint(r.x0, r.y0), QPoint(r.x1, r.y1)); }

// Page box and page count read back from the PDF's own text.
struct cLeituraPdf {
    int paginas = 0;
    QSizeF caixa;
    bool temFonte = false;
};
cLeituraPdf LePdf(const QString& caminho)
{
    QFile f(caminho);
    cLeituraPdf l;
    if (!f.open(QIODevice::ReadOnly)) return l;
    const QByteArray dados = f.readAll();
    const QString texto = QString::fromLatin1(dados);
    l.paginas = int(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
    const QRegularExpressionMatch m = QRegularExpression(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]")).match(texto);
    if (m.hasMatch())
        l.caixa = QSizeF(m.captured(3).toDouble() - m.captured(1).toDouble(), m.captured(4).toDouble() - m.captured(2).toDouble());
    l.temFonte = texto.contains(QStringLiteral("/FontFile")) || texto.contains(QStringLiteral("/Type /Font")) ||
                 texto.contains(QStringLiteral("/Type/Font"));
    return l;
}

QPageLayout A4(QPageLayout::Orientation o) { return QPageLayout(QPageSize(QPageSize::A4), o, QMarginsF()); }

} // namespace

class TstPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void textosDoBloco();
    void pagina_data();
    void pagina();
    void apenasUltimoEnsaio();
    void paginaSemBlocos();
    void paginaCheiaCabeNaFolha();
    void pdf_data();
    void pdf();

    void leImagemLogo_data();
    void leImagemLogo();
    void gravaLogoSubstituiInteiro();
    void janelaLogoTela();
    void janelaLogoImpressao();

    void janelaImpressao();
    void impressaoSemImpressora();
    void painelLogos();

private:
    QTemporaryDir m_raiz;
};

void TstPrint::initTestCase()
{
    QVERIFY(m_raiz.isValid());
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
}

void TstPrint::init()
{
    SeparadorDecimal = 1;
    DefineUnidadeFluxo(0);
    DefineUnidadePressaoTeste(0);
    DefineUnidadeComprimento(0);
    QDir(m_raiz.path()).removeRecursively();
    QDir().mkpath(m_raiz.path());
}

void TstPrint::textosDoBloco()
{
    cRegistrosTeste r;
    PreencheSlot(r, 2, 3);
    const cTextosBloco t = TextosBloco(r, 2, true);
    // Line breaks of the notes stay line breaks (the page wraps them).
    QCOMPARE(t.esquerda[0], QStringLiteral("NOTAS  : Cabeçote 2\nsegunda linha"));
    QCOMPARE(t.esquerda[1], QStringLiteral("ÁREA VÁLVULA:   12,5000 ") + UnidadeArea);
    QCOMPARE(t.esquerda[4], QStringLiteral("ARQUIVO   :   Teste_003.stf"));
    // The factors as another machine wrote them print with the operator's separator.
    // One factor per orifice, each named: those the points used, or all when they do not say.
    r.DadosTeste[2][C::FatorCorrecao] = QStringLiteral("1.00 | 0.98 | 1.02 | 1.00 | 1.10 | 0.97 | ");
    QCOMPARE(TextosBloco(r, 2, false).esquerda[2].left(43), QStringLiteral("CORREÇÃO   :   orif. 1 = 1,00;  orif. 2 = 0"));
    QVERIFY(TextosBloco(r, 2, false).esquerda[2].endsWith(QStringLiteral("orif. 6 = 0,97")));
    for (int k = 1; k <= 3; ++k) r.PontosTeste[2][30][size_t(k)] = k == 3 ? 4 : 2;
    QCOMPARE(TextosBloco(r, 2, false).esquerda[2], QStringLiteral("CORREÇÃO   :   orif. 2 = 0,98;  orif. 4 = 1,00"));
    QVERIFY(t.direita[0].contains(QStringLiteral("101,3")));
    QVERIFY(t.direita[1].contains(QStringLiteral("40,000 mm  /  7,000 mm")));
    QCOMPARE(t.cabecalhoTabela.size(), 5);
    // No job data, no job lines; with it, two lines at the head of the block.
    QVERIFY(t.trabalhoEsquerda.isEmpty());
    r.DadosTeste[2][C::Cliente] = QStringLiteral("Oficina Norte");
    r.DadosTeste[2][C::Porta] = QStringLiteral("Escape cil. 4");
    const cTextosBloco comTrabalho = TextosBloco(r, 2, true);
    QCOMPARE(comTrabalho.trabalhoEsquerda, (QStringList{"OPERADOR : -", "CLIENTE : Oficina Norte"}));
    QCOMPARE(comTrabalho.trabalhoDireita, (QStringList{"PORTA : Escape cil. 4", "CABEÇOTE : -"}));
    // Engine data adds two lines of figures under the job (the lists run bottom up).
    cDadosMotor motor;
    motor.Cilindros = 4;
    motor.LevanteCameMM = 3;
    motor.DuracaoCameGraus = 260;
    DefineDadosMotorNosCampos(r.DadosTeste[2], motor);
    const cTextosBloco comMotor = TextosBloco(r, 2, true);
    QCOMPARE(comMotor.trabalhoEsquerda.size(), 4);
    QVERIFY(comMotor.trabalhoEsquerda[0].startsWith(QStringLiteral("VELOC. NA PORTA : —")));
    QVERIFY2(comMotor.trabalhoEsquerda[1].startsWith(QStringLiteral("FLUXO MÉDIO NO CAME : ")),
             qPrintable(comMotor.trabalhoEsquerda[1]));
    QVERIFY(comMotor.trabalhoEsquerda[1].endsWith(QLatin1Char(' ') + UnidadeFluxo));
    QVERIFY(comMotor.trabalhoDireita[1].startsWith(QStringLiteral("POTÊNCIA ESTIMADA : ")));
    QCOMPARE(comMotor.trabalhoEsquerda.mid(2), comTrabalho.trabalhoEsquerda);
    DefineDadosMotorNosCampos(r.DadosTeste[2], cDadosMotor{});
    r.DadosTeste[2][C::Cliente].clear();
    r.DadosTeste[2][C::Porta].clear();
    QCOMPARE(t.cabecalhoTabela[4], QStringLiteral("Fluxo (") + UnidadeFluxo + QLatin1Char(')'));
    QCOMPARE(t.linhasTabela.size(), 3);
    QCOMPARE(t.linhasTabela[2], QStringList({QStringLiteral("3"), QStringLiteral("24,00"), QStringLiteral("0,075"),
                                              QStringLiteral("3,000"), QStringLiteral("60,00")}));

    // Derived quantities chosen on the graph print as columns after the flow; one that cannot be
    // derived (no reference test for the change) prints blank.
    QCOMPARE(ColunasDerivadas(VarFluxoPadrao, VarVariacao), (QVector<int>{VarFluxoPadrao, VarVariacao}));
    QCOMPARE(ColunasDerivadas(28, 27), QVector<int>{});
    QCOMPARE(ColunasDerivadas(VarCdValvula, VarCdValvula), QVector<int>{VarCdValvula});
    const cTextosBloco d = TextosBloco(r, 2, true, {VarFluxoPadrao, VarVariacao});
    QCOMPARE(d.cabecalhoTabela.mid(5), QStringList({QStringLiteral("Fluxo Padrão (Cfm)"), QStringLiteral("Variação (%)")}));
    QCOMPARE(d.linhasTabela[2].mid(4), QStringList({QStringLiteral("60,00"), QStringLiteral("58,46"), QString()}));

    // Long notes are kept whole: the page wraps them.
    r.DadosTeste[2][C::Notas] = QString(200, QLatin1Char('x'));
    QCOMPARE(TextosBloco(r, 2, false).esquerda[0].size(), 9 + 200);
    QVERIFY(TextosBloco(r, 2, false).linhasTabela.isEmpty());
}

void TstPrint::pagina_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientacao");
    QTest::addColumn<bool>("tabela");
    QTest::newRow("retrato com tabela") << QPageLayout::Portrait << true;
    QTest::newRow("retrato sem tabela") << QPageLayout::Portrait << false;
    QTest::newRow("paisagem com tabela") << QPageLayout::Landscape << true;
}

void TstPrint::pagina()
{
    QFETCH(QPageLayout::Orientation, orientacao);
    QFETCH(bool, tabela);
    cRegistrosTeste r;
    for (int s : {0, 1, 2, 3}) PreencheSlot(r, s, 4 + s);
    // Slot 4 is ticked but empty; slot 3 holds points but is not ticked.
    cEntradaPagina e = EntradaTeste();
    e.ImprimirTabela = tabela;
    const QSize tamanho = TamanhoPagina(A4(orientacao));
    QCOMPARE(tamanho, orientacao == QPageLayout::Portrait ? QSize(794, 1123) : QSize(1123, 794));
    cGeometriaPagina g;
    const QImage img = ImagemPagina(tamanho, r, e, 1.0, &g);
    const int W = tamanho.width(), H = tamanho.height();

    // Header pictures at their places and sizes, stretched.
    QCOMPARE(g.header, QRect(30, 30, 289, 77));
    QCOMPARE(ContaCor(img, CorHeader, g.header), 289 * 77);
    QCOMPARE(ContaCor(img, CorUsuario, QRect(370, 30, 340, 85)), 340 * 85);
    QCOMPARE(ContaCor(img, CorUsuario, QRect(0, 0, W, H)), 340 * 85);

    // The graph spans the page's width and ends above the blocks.
    QCOMPARE(g.plot.x0, 80);
    QCOMPARE(g.plot.x1, W - 110);
    QCOMPARE(g.plot.y0, 165);
    QVERIFY(g.plot.y1 - g.plot.y0 >= AlturaMinimaPlot);
    // Every shown slot's curve colours are on the plot; the unticked slot's are not.
    for (int s : {0, 1, 2}) {
        QVERIFY2(ContaCor(img, CoresCorrida[size_t(s)], Caixa(g.plot)) > 10, qPrintable(QString::number(s)));
        QVERIFY2(ContaCor(img, CoresCorridaD[size_t(s)], Caixa(g.plot)) > 10, qPrintable(QString::number(s)));
    }
    QCOMPARE(ContaCor(img, CoresCorrida[3], QRect(0, 0, W, H)), 0);

    // One block per printed slot: slot 2 lowest, slot 0 highest, all below the graph, inside the page.
    QCOMPARE(g.blocos.size(), 3);
    QCOMPARE(g.blocos[0].slot, 2);
    QCOMPARE(g.blocos[2].slot, 0);
    QVERIFY(g.blocos[0].caixa.top() > g.blocos[1].caixa.bottom());
    QVERIFY(g.blocos[2].caixa.top() > g.plot.y1);
    // A landscape page cannot hold the three tables under a readable graph: they continue on
    // the next page.
    const bool tabelaAqui = tabela && orientacao == QPageLayout::Portrait;
    QCOMPARE(g.continua, tabela && !tabelaAqui);
    QCOMPARE(g.paginas, g.continua ? 2 : 1);
    for (const cBlocoPagina& b : g.blocos) {
        QVERIFY(QRect(0, 0, W, H).contains(b.caixa));
        QCOMPARE(b.tabela, tabelaAqui);
        // The notes' two lines and four more, or the table's header and rows above them.
        QCOMPARE(b.linhasNotas, 2);
        QCOMPARE(b.linhas, tabelaAqui ? 7 + r.Pontos(b.slot) : 6);
        QCOMPARE(img.pixelColor(b.quadrado.center()), e.Cor[size_t(b.slot)]);
        // Text was printed in the block.
        QVERIFY(ContaEscuros(img, b.caixa) > 300);
    }
    QCOMPARE(g.passo, PassoLinha);
    // The print date near the bottom right.
    QCOMPARE(g.impresso.topLeft(), QPoint(W - 300, H - 59));
    QVERIFY(ContaEscuros(img, g.impresso) > 50);
}

void TstPrint::apenasUltimoEnsaio()
{
    cRegistrosTeste r;
    for (int s = 0; s < NumCurvas; ++s) PreencheSlot(r, s, 5);
    cEntradaPagina e = EntradaTeste();
    e.Visivel = {true, true, true, true, true};
    e.ApenasUltimo = true;
    QCOMPARE(SlotsImpressos(r, e), QVector<int>{0});
    e.ApenasUltimo = false;
    QCOMPARE(SlotsImpressos(r, e), QVector<int>({4, 3, 2, 1, 0}));
    // Only ticked slots that hold points.
    e.Visivel = {false, true, true, true, true};
    r.UltimoPonto[3] = 0;
    QCOMPARE(SlotsImpressos(r, e), QVector<int>({4, 2, 1}));
}

void TstPrint::paginaSemBlocos()
{
    cRegistrosTeste r;
    cEntradaPagina e = EntradaTeste();
    e.Visivel = {};
    cGeometriaPagina g;
    ImagemPagina({794, 1123}, r, e, 1.0, &g);
    QVERIFY(g.blocos.isEmpty());
    // The graph reaches down to about 32 pixels above the page's bottom.
    QCOMPARE(g.yGrafico, 1049 + 42);
    QCOMPARE(g.plot.y1, 1090);
}

void TstPrint::paginaCheiaCabeNaFolha()
{
    cRegistrosTeste r;
    for (int s = 0; s < NumCurvas; ++s) PreencheSlot(r, s, 20);
    cEntradaPagina e = EntradaTeste();
    e.Visivel = {true, true, true, true, true};
    e.ImprimirTabela = true;
    for (QSize tamanho : {QSize(794, 1123), QSize(1123, 794)}) {
        cGeometriaPagina g;
        ImagemPagina(tamanho, r, e, 1.0, &g);
        QCOMPARE(g.blocos.size(), 5);
        // Five tables of 20 rows cannot share a page with a readable graph: they continue on
        // the next pages.
        QVERIFY(g.continua);
        QVERIFY(g.paginas >= 2);
        for (const cBlocoPagina& b : g.blocos) QVERIFY(!b.tabela);
        QVERIFY(g.plot.y1 - g.plot.y0 >= AlturaMinimaPlot);
        QVERIFY(g.plot.y1 < g.blocos.last().caixa.top());
        for (const cBlocoPagina& b : g.blocos) QVERIFY(QRect(QPoint(0, 0), tamanho).contains(b.caixa));
    }
    // Two tests of 11 points still print their tables at the normal line spacing.
    e.Visivel = {true, true, false, false, false};
    cGeometriaPagina g;
    ImagemPagina({794, 1123}, r, e, 1.0, &g);
    Q_UNUSED(g);
    for (int s : {0, 1}) r.UltimoPonto[size_t(s)] = 11;
    ImagemPagina({794, 1123}, r, e, 1.0, &g);
    QVERIFY(!g.continua);
    QCOMPARE(g.passo, PassoLinha);
    QCOMPARE(g.blocos[0].linhas, 18); // two note lines, four more, the header and 11 rows
}

void TstPrint::pdf_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientacao");
    QTest::addColumn<QSizeF>("pontos");
    QTest::newRow("retrato") << QPageLayout::Portrait << QSizeF(595.3, 841.9);
    QTest::newRow("paisagem") << QPageLayout::Landscape << QSizeF(841.9, 595.3);
}

void TstPrint::pdf()
{
    QFETCH(QPageLayout::Orientation, orientacao);
    QFETCH(QSizeF, pontos);
    cRegistrosTeste r;
    for (int s : {0, 1}) PreencheSlot(r, s, 8);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("relatorio.pdf"));
    QString erro;
    QVERIFY2(GravaPdf(caminho, A4(orientacao), r, EntradaTeste(), erro), qPrintable(erro));
    const cLeituraPdf l = LePdf(caminho);
    // Landscape cannot hold the two tables under the graph: they go on a second PDF page.
    QCOMPARE(l.paginas, orientacao == QPageLayout::Portrait ? 1 : 2);
    QCOMPARE(l.paginas, ContaPaginas(TamanhoPagina(A4(orientacao)), r, EntradaTeste()));
    QVERIFY2(std::abs(l.caixa.width() - pontos.width()) < 1 && std::abs(l.caixa.height() - pontos.height()) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(l.caixa.width()).arg(l.caixa.height())));
    // Text is kept as text (fonts embedded), not as one picture of the page.
    QVERIFY(l.temFonte);
    // Only the finished file is there: no leftover temporary beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("relatorio.pdf")});
    // A folder that does not exist: a reason, no file.
    QVERIFY(!GravaPdf(dir.filePath(QStringLiteral("nao/existe.pdf")), A4(orientacao), r, EntradaTeste(), erro));
    QVERIFY(!erro.isEmpty());
}

void TstPrint::leImagemLogo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("png") << "png" << true;
    QTest::newRow("bmp") << "bmp" << true;
    QTest::newRow("jpeg") << "jpg" << true;
    QTest::newRow("texto") << "texto" << false;
    QTest::newRow("largo demais") << "largo" << false;
    QTest::newRow("arquivo grande demais") << "grande" << false;
    QTest::newRow("inexistente") << "nada" << false;
}

void TstPrint::leImagemLogo()
{
    QFETCH(QString, tipo);
    QFETCH(bool, aceita);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("logo.") + tipo);
    const QImage img = Solida({560, 130}, QColor(10, 20, 200));
    if (tipo == QLatin1String("png") || tipo == QLatin1String("bmp") || tipo == QLatin1String("jpg")) {
        QVERIFY(img.save(caminho));
    } else if (tipo == QLatin1String("texto")) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("isto não é uma imagem\n");
    } else if (tipo == QLatin1String("largo")) {
        QVERIFY(Solida({8001, 4}, Qt::white).save(caminho, "PNG"));
    } else if (tipo == QLatin1String("grande")) {
        QVERIFY(img.save(caminho, "PNG"));
        QFile f(caminho);
        QVERIFY(f.resize(TamanhoMaximoArquivoLogo + 1));
    }
    QString erro;
    const QImage lida = LeImagemLogo(caminho, erro);
    QCOMPARE(!lida.isNull(), aceita);
    QCOMPARE(erro.isEmpty(), aceita);
    if (aceita) QCOMPARE(lida.size(), QSize(560, 130));
}

void TstPrint::gravaLogoSubstituiInteiro()
{
    const QString caminho = ArquivoLogoUsuario(TipoLogo::Tela);
    QString erro;
    // The Config folder is made when missing.
    QVERIFY2(GravaImagemLogo(Solida({280, 65}, Qt::red), caminho, erro), qPrintable(erro));
    QVERIFY2(GravaImagemLogo(Solida({100, 100}, Qt::blue), caminho, erro), qPrintable(erro));
    QImage lida(caminho);
    QCOMPARE(lida.size(), QSize(100, 100));
    QCOMPARE(lida.pixelColor(50, 50), QColor(Qt::blue));
    QCOMPARE(QDir(QFileInfo(caminho).path()).entryList(QDir::Files), QStringList{QStringLiteral("ClientePic.bmp")});
    // Nothing to write leaves the saved logo as it was.
    QVERIFY(!GravaImagemLogo(QImage(), caminho, erro));
    QCOMPARE(QImage(caminho).pixelColor(50, 50), QColor(Qt::blue));
    // A saved logo is loaded stretched to its holder; without one the built-in picture.
    QCOMPARE(CarregaLogoUsuario(TipoLogo::Tela).size(), TamanhoFundoUsuario);
    QCOMPARE(CarregaLogoUsuario(TipoLogo::Tela).pixelColor(10, 10), QColor(Qt::blue));
    QFile::remove(caminho);
    QCOMPARE(CarregaLogoUsuario(TipoLogo::Tela), LogoUsuarioPadrao());
}

void TstPrint::janelaLogoTela()
{
    cAvisosRegistrados avisos;
    QImage alvo = LogoUsuarioPadrao();
    frmConfLogo j(TipoLogo::Tela, avisos);
    j.LeAlvo = [&] { return alvo; };
    j.AplicaAlvo = [&](const QImage& img) { alvo = img; };
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("empresa.png"));
    // Left half red, right half blue: a 560 x 130 picture shows at half size, undistorted.
    QImage metade = Solida({560, 130}, Qt::red);
    QPainter(&metade).fillRect(280, 0, 280, 130, Qt::blue);
    QVERIFY(metade.save(png));
    QString escolhido;
    j.DialogoAbrir = [&] { return escolhido; };
    j.show();
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    QCOMPARE(j.objectName(), QStringLiteral("frmConfLogo"));
    QCOMPARE(j.windowTitle(), QStringLiteral("Tavrino 1.52 - Logo do Usuário"));
    QCOMPARE(j.picLoad(), alvo);

    // Cancelled dialog: nothing changes.
    QTest::mouseClick(j.cmdCarregar, Qt::LeftButton);
    QCOMPARE(j.picLoad(), alvo);
    // A file that is not a picture is refused with a message.
    const QString txt = dir.filePath(QStringLiteral("notas.bmp"));
    {
        QFile f(txt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("texto");
    }
    escolhido = txt;
    QTest::mouseClick(j.cmdCarregar, Qt::LeftButton);
    QCOMPARE(avisos.mensagens.size(), 1);
    QCOMPARE(j.picLoad(), alvo);

    escolhido = png;
    QTest::mouseClick(j.cmdCarregar, Qt::LeftButton);
    QCOMPARE(j.picLoad().size(), QSize(560, 130));
    const QImage previa = j.picFundoPreview->pixmap().toImage();
    QCOMPARE(previa.size(), QSize(280, 65));
    QCOMPARE(previa.pixelColor(100, 30), QColor(Qt::red));
    QCOMPARE(previa.pixelColor(200, 30), QColor(Qt::blue));
    // Loading does not touch the main window's logo; applying does.
    QCOMPARE(alvo, LogoUsuarioPadrao());
    QTest::mouseClick(j.cmdAplica, Qt::LeftButton);
    QCOMPARE(alvo.size(), TamanhoFundoUsuario);
    QCOMPARE(alvo.pixelColor(200, 30), QColor(Qt::blue));
    QVERIFY(!QFile::exists(ArquivoLogoUsuario(TipoLogo::Tela)));

    QTest::mouseClick(j.cmdSalva, Qt::LeftButton);
    QVERIFY(!j.isVisible());
    QCOMPARE(QImage(ArquivoLogoUsuario(TipoLogo::Tela)).size(), QSize(560, 130));

    // Reopened: the default picture is staged and shown, applied only on request.
    j.show();
    QTest::mouseClick(j.cmdPadrao, Qt::LeftButton);
    QCOMPARE(j.picLoad(), LogoUsuarioPadrao());
    QCOMPARE(alvo.pixelColor(200, 30), QColor(Qt::blue));
    QTest::mouseClick(j.cmdFechar, Qt::LeftButton);
    QVERIFY(!j.isVisible());
}

void TstPrint::janelaLogoImpressao()
{
    cAvisosRegistrados avisos;
    frmConfLogo j(TipoLogo::Impressao, avisos);
    QImage alvo = HeaderUsuarioPadrao();
    j.LeAlvo = [&] { return alvo; };
    j.AplicaAlvo = [&](const QImage& img) { alvo = img; };
    j.show();
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    QCOMPARE(j.objectName(), QStringLiteral("frmConfLogoPrn"));
    QVERIFY(!j.cmdAjuda->isVisible());
    QCOMPARE(j.cmdAplica->text(), QStringLiteral("Aplica Imagem no Gráfico"));
    // Saved right after opening: the current logo at its holder's size.
    QVERIFY(j.SalvaComoPadrao());
    QCOMPARE(QImage(ArquivoLogoUsuario(TipoLogo::Impressao)).size(), QSize(340, 85));
}

void TstPrint::janelaImpressao()
{
    cAvisosRegistrados avisos;
    avisos.resposta = false;
    cRegistrosTeste r;
    for (int s : {0, 1}) PreencheSlot(r, s, 6);
    cConfig cfg;
    cfg.OrientacaoImpressao = 2;
    frmPrint j(r, cfg, avisos);
    j.EntradaAtual = [] {
        cEntradaPagina e;
        e.Visivel = {true, true, false, false, false};
        return e;
    };
    QTemporaryDir dir;
    QStringList propostos;
    QString resposta;
    j.DialogoSalvar = [&](const QString&, const QString& proposto, const QString&) {
        propostos << proposto;
        return resposta;
    };
    int perguntas = 0;
    j.PerguntaApenasUltimo = [&] { return ++perguntas, false; };
    j.Abre();
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    // Asked once, on the first opening.
    j.Abre();
    QCOMPARE(perguntas, 1);
    // The stored orientation: a landscape preview.
    QVERIFY(j.menuPaisagem->isChecked());
    QCOMPARE(j.Geometria().pagina, QSize(1123, 794));
    QVERIFY(j.Document->width() > j.Document->height());
    QCOMPARE(j.Geometria().blocos.size(), 2);

    QTest::keyClick(&j, Qt::Key_C, Qt::AltModifier);
    j.menuRetrato->trigger();
    QCOMPARE(cfg.OrientacaoImpressao, 1);
    QCOMPARE(j.Geometria().pagina, QSize(794, 1123));
    QVERIFY(j.Document->height() > j.Document->width());

    // Zoom: the page at its own size, then fitted again.
    j.menuZoom->trigger();
    QCOMPARE(j.Document->size(), QSize(794, 1123));
    QCOMPARE(j.menuZoom->text(), QStringLiteral("&Reduzir"));
    j.menuZoom->trigger();
    QVERIFY(j.Document->height() < 1123);

    // PDF: the name comes from the newest printed test; cancelling writes nothing.
    resposta.clear();
    QVERIFY(!j.SalvaPdf());
    QCOMPARE(QFileInfo(propostos.last()).fileName(), QStringLiteral("Teste_001.pdf"));
    resposta = dir.filePath(QStringLiteral("relatorio"));
    QVERIFY(j.SalvaPdf());
    QCOMPARE(LePdf(resposta + QStringLiteral(".pdf")).paginas, 1);

    // Picture: BMP by default, PNG by the suffix; twice the page's pixels.
    resposta = dir.filePath(QStringLiteral("pagina.png"));
    QVERIFY(j.SalvaImagem());
    QCOMPARE(QFileInfo(propostos.last()).fileName(), QStringLiteral("Teste_001.bmp"));
    const QImage png(resposta);
    QCOMPARE(png.size(), QSize(2 * 794, 2 * 1123));
    resposta = dir.filePath(QStringLiteral("pagina"));
    QVERIFY(j.SalvaImagem());
    QVERIFY(!QImage(resposta + QStringLiteral(".bmp")).isNull());
    // A folder that does not exist: a message, no success.
    resposta = dir.filePath(QStringLiteral("nao/existe.bmp"));
    QVERIFY(!j.SalvaImagem());
    QCOMPARE(avisos.mensagens.size(), 1);

    // The print logo applied from its window reaches the page.
    frmConfLogo* logo = j.JanelaLogo();
    logo->show();
    QVERIFY(QTest::qWaitForWindowExposed(logo));
    QTemporaryDir imgs;
    const QString arquivo = imgs.filePath(QStringLiteral("cliente.png"));
    QVERIFY(Solida({340, 85}, CorUsuario).save(arquivo));
    logo->DialogoAbrir = [&] { return arquivo; };
    QTest::mouseClick(logo->cmdCarregar, Qt::LeftButton);
    QTest::mouseClick(logo->cmdAplica, Qt::LeftButton);
    QCOMPARE(j.HeaderUsuario.pixelColor(5, 5), CorUsuario);
    const QImage pagina = ImagemPagina(j.Geometria().pagina, r, j.Entrada());
    QCOMPARE(pagina.pixelColor(500, 60), CorUsuario);
}

void TstPrint::impressaoSemImpressora()
{
    if (HaImpressoras()) QSKIP("this machine has printers installed");
    cAvisosRegistrados avisos;
    cRegistrosTeste r;
    PreencheSlot(r, 0, 5);
    cConfig cfg;
    frmPrint j(r, cfg, avisos);
    bool dialogoImpressao = false;
    j.DialogoImprimir = [&](QPrinter&) { return dialogoImpressao = true; };
    j.PerguntaApenasUltimo = [] { return true; };
    QTemporaryDir dir;
    j.DialogoSalvar = [&](const QString&, const QString&, const QString&) { return dir.filePath(QStringLiteral("r.pdf")); };
    j.Abre();
    // The preview works and says what is available.
    QVERIFY(j.lblImpressoras->text().contains(QStringLiteral("PDF")));
    QVERIFY(!j.lblImpressoras->text().contains(QStringLiteral("omitidas")));
    QVERIFY(!j.Document->pixmap().isNull());
    QVERIFY(j.Imprime());
    QVERIFY(!dialogoImpressao);
    QVERIFY(avisos.avisos.first().startsWith(QStringLiteral("Nenhuma impressora instalada, ou não localizada!")));
    QCOMPARE(LePdf(dir.filePath(QStringLiteral("r.pdf"))).paginas, 1);
}

void TstPrint::painelLogos()
{
    QWidget centro;
    cAvisosRegistrados avisos;
    cRegistrosTeste r;
    cCorridas corridas(r, avisos);
    cConfig cfg;
    cGrafico grafico(r);
    cPainelLogos p(corridas, cfg, grafico, avisos, &centro);
    // A saved screen logo is shown at start-up.
    QString erro;
    QVERIFY(GravaImagemLogo(Solida({100, 100}, CorUsuario), ArquivoLogoUsuario(TipoLogo::Tela), erro));
    p.CarregaLogotipos();
    QCOMPARE(p.picFundoUsuario.size(), TamanhoFundoUsuario);
    QCOMPARE(p.picLogoCliente->Imagem().size(), TamanhoLogoCliente);
    QCOMPARE(p.picLogoCliente->Imagem().pixelColor(10, 10), CorUsuario);
    centro.resize(1600, 900);
    centro.show();
    QVERIFY(QTest::qWaitForWindowExposed(&centro));
    // Room in the band: the maker's strip above the user's logo; no room: both hidden.
    p.Dispoe(700, 1000, 4, 132);
    QVERIFY(p.picLogos->isVisible());
    QVERIFY(p.picLogos->geometry().bottom() < p.picLogoCliente->geometry().top());
    QVERIFY(p.picLogoCliente->geometry().right() <= 1000);
    QCOMPARE(p.picLogoCliente->size(), TamanhoLogoCliente);
    // A narrower band: reduced, in proportion; too narrow: hidden.
    p.Dispoe(700, 900, 4, 132);
    QVERIFY(p.picLogos->isVisible());
    QVERIFY(p.picLogoCliente->geometry().right() <= 900);
    QVERIFY(p.picLogoCliente->width() < TamanhoLogoCliente.width());
    QVERIFY(std::abs(p.picLogoCliente->width() * 65.0 / 279 - p.picLogoCliente->height()) <= 1);
    p.Dispoe(700, 800, 4, 132);
    QVERIFY(!p.picLogos->isVisible());
    QCOMPARE(p.Reserva(100), 0);
    QCOMPARE(p.Reserva(200), 200);
    QCOMPARE(p.Reserva(400), TamanhoLogoCliente.width() + 8);

    p.Dispoe(700, 1000, 4, 132);
    QSignalSpy clique(&p, &cPainelLogos::logoFabricaClicado);
    QTest::mouseClick(p.picLogos, Qt::LeftButton);
    QCOMPARE(clique.count(), 1);
    // The print window copies the main window's slots and axes.
    corridas.ClicaCaixa(2, true);
    const cEntradaPagina e = p.JanelaImpressao()->EntradaAtual();
    QVERIFY(e.Visivel[2]);
    QCOMPARE(e.VariavelX, int(grafico.VariavelX));
    QCOMPARE(e.Cor[1], corridas.CorEsquerda(1));
}

QTEST_MAIN(TstPrint)
#include "tst_print.moc"
