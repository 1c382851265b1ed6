// The results table, the dials, the bar and the panels as the operator meets them in the running
// program: stored tests loaded, a test prepared and run against the bench emulator, "O", the
// push of the slots; units; the notes editor; a test opened from the command line; the test
// data form's folders; the print window's question.
#include "app/sistema.h"
#include "app/ui/configuracoes.h"
#include "app/ui/frmgauges.h"
#include "app/ui/painelcomparacao.h"
#include "aguarda.h"
#include "base/funcoes.h"
#include "display/geometriagauge.h"
#include "display/tabelaresultados.h"
#include "display/ui/cmontafundogauge.h"
#include "display/ui/cvertical.h"
#include "display/ui/frmconfgauge.h"
#include "display/ui/graderesultados.h"
#include "display/ui/painelgauges.h"
#include "display/ui/picturebox.h"
#include "display/ui/picturegrafico.h"
#include "flow/ui/painelcontrole.h"
#include "print/ui/frmprint.h"
#include "print/ui/painellogos.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/planos.h"
#include "records/ui/frmnotas.h"
#include "records/ui/navegadortestes.h"
#include "records/ui/painelcorridas.h"
#include "records/ui/paineldadosensaio.h"
#include "records/ui/rotuloelidido.h"
#include "settings/notificadorunidades.h"
#include "settings/ui/frmconfigescalas.h"
#include "settings/unidades.h"
#include "bancosimulado.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using C = cRegistrosTeste;

// The main window as the program starts it, messages recorded instead of shown.
struct cJanela {
    cAvisosRegistrados avisos;
    std::unique_ptr<frmGauges> janela;
    explicit cJanela(const QString& linhaComando)
    {
        cOpcoesInicio opcoes;
        opcoes.mostrarAbertura = false;
        opcoes.linhaComando = linhaComando;
        janela = std::make_unique<frmGauges>(opcoes);
        janela->DefineAvisos(&avisos);
        janela->FinalizaPrograma = [] {};
        janela->resize(1000, 688);
        janela->show();
        janela->Carrega();
        // Start-up takes the machine's separator; the texts below are written with a comma.
        SeparadorDecimal = 1;
        janela->Comparacao().Redesenha();
    }
    ~cJanela()
    {
        janela->Encerra();
        janela->DefineAvisos(nullptr);
    }
    cSistema& s() { return janela->Sistema(); }
    cPainelComparacao& comparacao() { return janela->Comparacao(); }
    cTabelaResultados& tabela() { return *janela->Comparacao().Tabela; }
};

// A stored test of three points (serial 12345) copied under a name of our own.
QString CopiaReferencia(const QString& pasta, const QString& nome)
{
    QDir().mkpath(pasta);
    const QString destino = QDir(pasta).filePath(nome);
    QFile::remove(destino);
    if (!QFile::copy(QStringLiteral(DADOS_TESTE "/referencia.stf"), destino)) return {};
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

// Runs acao on the next modal window of type T once it shows (the caller then opens it).
template <typename T>
void QuandoAbrir(QObject* contexto, std::function<void(T*)> acao)
{
    auto* vigia = new QTimer(contexto);
    vigia->setInterval(20);
    QObject::connect(vigia, &QTimer::timeout, contexto, [vigia, acao] {
        auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) return;
        vigia->stop();
        vigia->deleteLater();
        acao(w);
    });
    vigia->start();
}

// The test data form filled with a 30/6 mm valve and the preset lifts, "Calcular", "Salvar".
void SalvaDadosDoTeste(frmDadosCorrida* f)
{
    f->txtDados[1]->setText(QStringLiteral("30"));
    f->txtDados[3]->setText(QStringLiteral("6"));
    f->cmdSalvar->click();
}

// Cells of a grid row as the view shows them.
QString Celula(cTabelaResultados& t, int linhaGrade, int coluna) { return t.Texto(linhaGrade, coluna); }
QColor CorDaLinha(cTabelaResultados& t, int linhaGrade)
{
    return t.data(t.index(linhaGrade - LinhasFixasTabela, 0), Qt::ForegroundRole).value<QBrush>().color();
}

// Waits for stability and the status timer, then presses Space on the main window.
bool Captura(cJanela& j, int ponto)
{
    cSistema& s = j.s();
    if (!AguardaCondicao([&] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 60000))
        return false;
    QTest::keyClick(j.janela.get(), Qt::Key_Space);
    return AguardaCondicao([&] { return !s.Sequencia.Capturando() && s.Sequencia.PontoAtual == ponto; }, 20000);
}

// Orifice 4 (the emulated head fits it), then "I" once the disc has stopped.
void LigaNoOrificio4(cJanela& j)
{
    cSistema& s = j.s();
    s.Disco.SteperOrificio(4);
    AguardaCondicao([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000);
    AguardaCondicao([&] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 10000);
    QTest::mouseClick(j.janela->Controles().optLigaDesliga[0], Qt::LeftButton);
    AguardaCondicao([&] { return s.Controle.FluxoLigado; }, 5000);
}

// The picture box image against the dial's face with dashes drawn over it.
bool MostraTracos(cMontaFundoGauge& g, cPictureBox& pb)
{
    QImage esperado = g.Fundo().copy();
    {
        QPainter p(&esperado);
        g.DesenhaSemDados(p, esperado.size());
    }
    return esperado == pb.Imagem();
}

bool MostraValor(cMontaFundoGauge& g, cPictureBox& pb, double valor)
{
    QImage esperado = g.Fundo().copy();
    {
        QPainter p(&esperado);
        g.DesenhaPonteiro(p, esperado.size(), valor);
    }
    return esperado == pb.Imagem();
}

} // namespace

class TstTabela : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_raiz;

private slots:
    void initTestCase() { qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit()); }
    void init()
    {
        // Each test plans from the form's defaults, not from the plan a test before it kept.
        QFile::remove(CaminhoPlanos());
        // A window some earlier test waited for in vain must not be caught here.
        qDeleteAll(findChildren<QTimer*>());
        SeparadorDecimal = 1;
        DefineUnidadeFluxo(0);
        DefineUnidadePressaoTeste(0);
        DefineUnidadeComprimento(0);
        QFile::remove(m_raiz.filePath(QStringLiteral("Config/Config.ini")));
    }

    // Stored tests loaded, a test prepared, two captures, "O", the push.
    void testeComTestesGuardados();
    // Lifts typed in degrees under inch units.
    void levantesEmGraus();
    void levantesEmGrausNaTabela();
    // The selectable dial's valve opening.
    void aberturaNoGaugeSelecionavel();
    // The test-pressure bar and the pressure dial follow the unit and the scale maximum.
    void escalaDaBarra_data();
    void escalaDaBarra();
    void escalaDaPressaoSegueAsEscalas();
    void numerosDaEscala_data();
    void numerosDaEscala();
    // The notes editor and the summary panel.
    void notasMostramOTesteEditado();
    // A test given on the command line.
    void navegadorAbreAPastaDoArquivo();
    // The test data form's folders.
    void pastasDoFormularioDeDados();
    // The print window asks at each opening and offers the choice in its menu.
    void impressaoPerguntaACadaAbertura();
};

void TstTabela::testeComTestesGuardados()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    const QString pasta = m_raiz.filePath(QStringLiteral("Guardados"));
    const QStringList arquivos{CopiaReferencia(pasta, QStringLiteral("A_001.stf")),
                               CopiaReferencia(pasta, QStringLiteral("B_001.stf")),
                               CopiaReferencia(pasta, QStringLiteral("C_001.stf"))};
    for (const QString& a : arquivos) QVERIFY(!a.isEmpty());
    cJanela j(QStringLiteral("nada"));
    cSistema& s = j.s();
    cTabelaResultados& t = j.tabela();
    QVERIFY(AguardaCondicao([&] {
        return s.Conexao.StatusExibido == QLatin1String("Conectado") && s.Enlace.LinhaLivre() && !s.PosConexaoPendente() &&
               s.Medicao.Medicoes.NivelFirmware >= 54;
    }, 15000));

    // Three stored tests in slots 0, 1 and 2.
    s.Corridas.SubstituiPorArquivo(arquivos[0]);
    QVERIFY(s.Corridas.AcrescentaArquivo(arquivos[1]));
    QVERIFY(s.Corridas.AcrescentaArquivo(arquivos[2]));
    for (int i = 0; i < 3; ++i) QVERIFY(s.Corridas.Carregada(i) && s.Corridas.Visivel(i));
    const int pontosGuardados = s.Registros.Pontos(0);
    QCOMPARE(pontosGuardados, 3);

    // "Salvar" of the test data form: the planned lifts head the table before any capture.
    bool salvo = false;
    QuandoAbrir<frmDadosCorrida>(this, [&](frmDadosCorrida* f) {
        SalvaDadosDoTeste(f);
        salvo = true;
    });
    j.janela->menuNovoTeste->trigger();
    QVERIFY(salvo);
    QVERIFY(s.FlagTeste.TesteEmAndamento);
    const int n = s.Sequencia.NumPontos;
    QVERIFY(n >= 3);
    // The running test's block: its name row, then the plan.
    QVERIFY(t.LinhaDeNome(2));
    QVERIFY(Celula(t, 2, 0).endsWith(QStringLiteral("(em andamento)")));
    for (int i = 1; i <= n; ++i) {
        QCOMPARE(Celula(t, 2 + i, 0), QString::number(i));
        QCOMPARE(Celula(t, 2 + i, 3), FormataNumero(s.Sequencia.ListaLevantesMM[size_t(i)], 3));
        QCOMPARE(Celula(t, 2 + i, 4), QString()); // nothing measured yet
    }
    // Below the plan, the stored tests, the one in use (slot 2, opened last) first, under its name.
    QCOMPARE(s.Corridas.CorridaAtual(), 2);
    QVERIFY(t.LinhaDeNome(3 + n));
    QCOMPARE(Celula(t, 3 + n, 0), QStringLiteral("C_001.stf"));
    QCOMPARE(Celula(t, 4 + n, 4), t.TextosDoPonto(2, 1)[4]);
    QCOMPARE(CorDaLinha(t, 4 + n), s.Corridas.CorEsquerda(2));
    const QColor corGuardado = s.Corridas.CorEsquerda(2);

    // Orifice 4, fan on, first capture: the plan's first row is measured; nothing else.
    LigaNoOrificio4(j);
    QVERIFY(s.Controle.FluxoLigado);
    QVERIFY(Captura(j, 1));
    // The push moved the stored tests down one slot.
    for (int i = 1; i <= 3; ++i) QCOMPARE(s.Registros.Pontos(i), pontosGuardados);
    QCOMPARE(t.LinhasGrade(), 2 + 1 + n);
    QVERIFY(!Celula(t, 3, 4).isEmpty());
    QCOMPARE(Celula(t, 3, 4), t.TextosDoPonto(0, 1)[4]);
    // The new test takes the colour no open test has; the stored ones keep theirs.
    QCOMPARE(CorDaLinha(t, 3), s.Corridas.CorEsquerda(0));
    QCOMPARE(s.Corridas.CorEsquerda(3), corGuardado);
    for (int i = 2; i <= n; ++i) {
        QCOMPARE(Celula(t, 2 + i, 4), QString());
        QCOMPARE(CorDaLinha(t, 2 + i), QColor(Qt::black));
    }

    QVERIFY(Captura(j, 2));
    QCOMPARE(Celula(t, 4, 4), t.TextosDoPonto(0, 2)[4]);
    QCOMPARE(CorDaLinha(t, 4), s.Corridas.CorEsquerda(0));
    QCOMPARE(Celula(t, 5, 4), QString());
    QCOMPARE(t.LinhasGrade(), 2 + 1 + n);

    // "O": the table lists again at once: the test's rows, then the pushed stored tests, each
    // under its name, in its own colour as the slot panel, the graph and the print show it.
    QTest::mouseClick(j.janela->Controles().optLigaDesliga[1], Qt::LeftButton);
    QVERIFY(AguardaCondicao([&] { return !s.Controle.FluxoLigado; }, 5000));
    QCOMPARE(Celula(t, 3, 4), t.TextosDoPonto(0, 1)[4]);
    QCOMPARE(Celula(t, 4, 4), t.TextosDoPonto(0, 2)[4]);
    QCOMPARE(Celula(t, 5, 4), QString());
    cPainelCorridas& painel = *j.comparacao().fraCorridas;
    const cEntradaPagina pagina = j.janela->Logos().JanelaImpressao()->Entrada();
    const cAparenciaGrafico& grafico = j.comparacao().picGrafico1->Grafico.Aparencia;
    // The test in use (C, pushed from slot 2 to 3) first, then the others in slot order.
    QCOMPARE(s.Corridas.CorridaAtual(), 3);
    int linha = 3 + n;
    for (int slot : {3, 1, 2}) {
        QVERIFY(s.Corridas.Visivel(slot));
        const QColor cor = painel.shpCorrida[size_t(slot)]->Cor();
        QCOMPARE(grafico.CorCurva[size_t(slot)], cor);
        QCOMPARE(pagina.Cor[size_t(slot)], cor);
        QVERIFY(t.LinhaDeNome(linha));
        QCOMPARE(CorDaLinha(t, linha), cor);
        ++linha;
        for (int l = 1; l <= pontosGuardados; ++l, ++linha) {
            QCOMPARE(Celula(t, linha, 0), QString::number(l));
            QCOMPARE(Celula(t, linha, 4), t.TextosDoPonto(slot, l)[4]);
            QCOMPARE(CorDaLinha(t, linha), cor);
        }
    }
    // The running test's points are not listed a second time below.
    QCOMPARE(t.LinhasGrade(), linha);
    QCOMPARE(CorDaLinha(t, 3), painel.shpCorrida[0]->Cor());
    s.Sequencia.AbandonaTeste();
}

void TstTabela::levantesEmGraus()
{
    cJanela j(QStringLiteral("nada"));
    DefineUnidadeComprimento(2); // "Pol"
    cNotificadorUnidades::instancia().AnunciaMudanca();
    cTabelaResultados& t = j.tabela();
    bool salvo = false;
    QuandoAbrir<frmDadosCorrida>(this, [&](frmDadosCorrida* f) {
        f->optTipSta[1]->click();
        for (int r = 1; r <= NumLinhasLevante; ++r) f->chkLevantes[size_t(r)]->setChecked(r <= 3);
        f->txtLevante[1]->setText(QStringLiteral("30"));
        f->txtLevante[2]->setText(QStringLiteral("60"));
        f->txtLevante[3]->setText(QStringLiteral("90"));
        SalvaDadosDoTeste(f);
        salvo = true;
    });
    j.janela->menuNovoTeste->trigger();
    QVERIFY(salvo);
    QCOMPARE(j.s().Sequencia.NumPontos, 3);
    // An angle: titled "Graus" and never converted as a length (90° is not 3,543 pol).
    QCOMPARE(t.Unidade(3), QStringLiteral("Graus"));
    QCOMPARE(j.comparacao().Grid1->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Abertura\nGraus"));
    QCOMPARE(Celula(t, 3, 3), QStringLiteral("30,000"));
    QCOMPARE(Celula(t, 5, 3), QStringLiteral("90,000"));
    // The selectable dial's valve opening says so too.
    cPainelGauges& g = j.janela->Gauges();
    g.VariavelGauge = 9;
    g.SelecionaVarGauge(9);
    QCOMPARE(g.GaugeVariavel->Unidade, QStringLiteral("Graus"));

    // The next test in lift mode: the length unit again.
    salvo = false;
    QuandoAbrir<frmDadosCorrida>(this, [&](frmDadosCorrida* f) {
        f->optTipSta[2]->click();
        for (int r = 1; r <= NumLinhasLevante; ++r) f->chkLevantes[size_t(r)]->setChecked(r == 1);
        f->txtLevante[1]->setText(QStringLiteral("0,1"));
        f->txtDados[1]->setText(QStringLiteral("1,2"));
        f->txtDados[3]->setText(QStringLiteral("0,25"));
        f->cmdSalvar->click();
        salvo = true;
    });
    j.janela->menuNovoTeste->trigger();
    QVERIFY(salvo);
    QCOMPARE(t.Unidade(3), QStringLiteral("Pol"));
    QCOMPARE(Celula(t, 3, 3), QStringLiteral("0,100"));
    j.s().Sequencia.AbandonaTeste();
}

void TstTabela::levantesEmGrausNaTabela()
{
    // Measured rows: the stored angle as it is.
    DefineUnidadeComprimento(2);
    cRegistrosTeste r;
    r.PontosTeste[0][26][1] = 1;
    r.PontosTeste[0][29][1] = 90;
    r.UltimoPonto[0] = 1;
    cTabelaResultados t(r);
    t.MontaTabela();
    t.AtualizaTabela();
    QCOMPARE(t.Texto(3, 3), QStringLiteral("3,543"));
    // A degrees test's own rows, whatever the length unit.
    r.DadosTeste[0][cRegistrosTeste::AberturaGraus] = QStringLiteral("1");
    t.AtualizaTabela();
    QCOMPARE(t.Texto(3, 3), QStringLiteral("90,000"));
    QCOMPARE(t.Unidade(3), QStringLiteral("Graus"));
    QCOMPARE(t.Texto(2, 2), QString());
}

void TstTabela::aberturaNoGaugeSelecionavel()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    cJanela j(QStringLiteral("nada"));
    cSistema& s = j.s();
    QVERIFY(AguardaCondicao([&] {
        return s.Conexao.StatusExibido == QLatin1String("Conectado") && s.Medicao.DadosValidos() &&
               s.Medicao.Medicoes.NivelFirmware >= 54;
    }, 15000));
    cPainelGauges& g = j.janela->Gauges();
    // "Abertura de Válvula" chosen in the dial's own window.
    QuandoAbrir<frmConfGauge>(this, [](frmConfGauge* w) {
        w->optVariavel[9]->click();
        w->cmdSalva->click();
    });
    g.AbreConfGauge();
    QCOMPARE(g.VariavelGauge, 9);
    // No test: dashes, not a zero shown as live.
    QVERIFY(AguardaCondicao([&] { return MostraTracos(*g.GaugeVariavel, *g.picGauge2); }, 5000));

    bool salvo = false;
    QuandoAbrir<frmDadosCorrida>(this, [&](frmDadosCorrida* f) {
        SalvaDadosDoTeste(f);
        salvo = true;
    });
    j.janela->menuNovoTeste->trigger();
    QVERIFY2(salvo, qPrintable((j.avisos.avisos + j.avisos.mensagens + j.avisos.perguntas).join(QLatin1Char('|'))));
    const double primeiro = s.Sequencia.ListaLevantesMM[1];
    QVERIFY(primeiro > 0);
    QVERIFY(AguardaCondicao([&] { return MostraValor(*g.GaugeVariavel, *g.picGauge2, primeiro); }, 5000));
    // After a capture the lift of the next point.
    LigaNoOrificio4(j);
    QVERIFY(Captura(j, 1));
    const double segundo = s.Sequencia.ListaLevantesMM[2];
    QVERIFY(segundo != primeiro);
    QVERIFY(AguardaCondicao([&] { return MostraValor(*g.GaugeVariavel, *g.picGauge2, segundo); }, 5000));
    QTest::mouseClick(j.janela->Controles().optLigaDesliga[1], Qt::LeftButton);
    // The test given up: dashes again.
    s.Sequencia.AbandonaTeste();
    QVERIFY(AguardaCondicao([&] { return MostraTracos(*g.GaugeVariavel, *g.picGauge2); }, 5000));
}

void TstTabela::escalaDaBarra_data()
{
    QTest::addColumn<int>("unidade");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<QString>("alvoNoMeio");
    QTest::addColumn<double>("vinteOito"); // 28 PolH2O in the unit
    QTest::newRow("PolH2O") << 0 << 40.0 << "20" << 28.0;
    QTest::newRow("kPa") << 1 << 10.0 << "5,0" << 6.974;
    QTest::newRow("PSI") << 2 << 1.6 << "0,8" << 1.0115;
    QTest::newRow("mBar") << 3 << 100.0 << "50" << 69.74;
    QTest::newRow("mmHg") << 4 << 80.0 << "40" << 52.31;
}

void TstTabela::escalaDaBarra()
{
    QFETCH(int, unidade);
    QFETCH(double, maximo);
    QFETCH(QString, alvoNoMeio);
    QFETCH(double, vinteOito);
    cJanela j(QStringLiteral("nada"));
    cConfiguracoes* cfg = ConfiguracoesDe(*j.janela);
    QVERIFY(cfg);
    QuandoAbrir<frmConfigEscalas>(this, [&](frmConfigEscalas* w) {
        w->cmbDepressao->setCurrentIndex(unidade);
        w->cmdFechar->click();
    });
    cfg->menuEscalas->trigger();
    cPainelGauges& g = j.janela->Gauges();
    cVertical& b = *g.BarraPressao;
    QCOMPARE(b.Maximo, float(maximo));
    QVERIFY(qAbs(b.Div2 - ConvertePressao(38)) < 1e-4);
    QVERIFY(qAbs(b.Div1 - ConvertePressao(2)) < 1e-4);
    // 28 PolH2O is in the green, whatever the unit.
    const cBarra barra = Barra(vinteOito, g.picVertical->Imagem().size(), b.YBaseEscala(), b.YTopoEscala(), b.Minimo,
                               b.Maximo, b.Div1, b.Div2);
    QCOMPARE(barra.cor, CorZonaVerde);
    // A click half-way up sets half the scale, to a tenth in kPa and PSI.
    const double meio = (b.YBaseEscala() + b.YTopoEscala()) / 2.0;
    QTest::mouseClick(g.picVertical, Qt::LeftButton, {}, QPoint(g.picVertical->width() / 2, int(meio + 3)));
    QCOMPARE(j.janela->Controles().txtSetPoint->text(), alvoNoMeio);
    QCOMPARE(b.Targuet, LeNumero(alvoNoMeio));
    // The pressure shown on the selectable dial has the bar's scale.
    g.VariavelGauge = 1;
    g.SelecionaVarGauge(1);
    g.SelecionaVarGauge(33);
    QVERIFY(qAbs(g.GaugeVariavel->Maximo - maximo) < 1e-6);
    g.VariavelGauge = 3;
    g.SelecionaVarGauge(3);
    g.SelecionaVarGauge(33);
    QCOMPARE(double(g.GaugeVariavel->Maximo), 160.0);
    DefineUnidadePressaoTeste(0);
}

void TstTabela::escalaDaPressaoSegueAsEscalas()
{
    cJanela j(QStringLiteral("nada"));
    cConfiguracoes* cfg = ConfiguracoesDe(*j.janela);
    cPainelGauges& g = j.janela->Gauges();
    g.VariavelGauge = 1;
    g.SelecionaVarGauge(1);
    g.SelecionaVarGauge(33);
    QCOMPARE(double(g.GaugeVariavel->Maximo), 40.0);
    QuandoAbrir<frmConfigEscalas>(this, [&](frmConfigEscalas* w) {
        w->txtMaxCarga->setText(QStringLiteral("60"));
        w->cmbDepressao->setCurrentIndex(3); // mBar
        w->cmdFechar->click();
    });
    cfg->menuEscalas->trigger();
    QCOMPARE(j.s().Config.MaximoEscalaPressao, 60);
    // 60 PolH2O is 149,4 mBar: both scales read 0 to 160 mBar.
    QCOMPARE(double(g.BarraPressao->Maximo), 160.0);
    QCOMPARE(double(g.GaugeVariavel->Maximo), 160.0);
    QCOMPARE(g.GaugeVariavel->Unidade, QStringLiteral("mBar"));
    QVERIFY(qAbs(g.BarraPressao->Div2 - ConvertePressao(57)) < 1e-3);
    DefineUnidadePressaoTeste(0);
}

void TstTabela::numerosDaEscala_data()
{
    QTest::addColumn<double>("maximo");
    QTest::addColumn<QStringList>("numeros");
    QTest::newRow("40") << 40.0 << QStringList{"40", "30", "20", "10", "0"};
    QTest::newRow("10 kPa") << 10.0 << QStringList{"10,0", "7,5", "5,0", "2,5", "0,0"};
    QTest::newRow("1,6 PSI") << 1.6 << QStringList{"1,60", "1,20", "0,80", "0,40", "0,00"};
    QTest::newRow("100 mBar") << 100.0 << QStringList{"100", "75", "50", "25", "0"};
    QTest::newRow("80 mmHg") << 80.0 << QStringList{"80", "60", "40", "20", "0"};
}

void TstTabela::numerosDaEscala()
{
    QFETCH(double, maximo);
    QFETCH(QStringList, numeros);
    const cEscalaBarra e = EscalaBarra(QSize(150, 400), 404, 0, maximo);
    QStringList lidos;
    for (const cLinhaEscalaBarra& l : e.linhas)
        if (l.maior) lidos << l.texto;
    QCOMPARE(lidos, numeros);
}

void TstTabela::notasMostramOTesteEditado()
{
    const QString pasta = m_raiz.filePath(QStringLiteral("Notas"));
    const QString a = CopiaReferencia(pasta, QStringLiteral("A_001.stf"));
    const QString b = CopiaReferencia(pasta, QStringLiteral("B_001.stf"));
    cJanela j(QStringLiteral("nada"));
    cSistema& s = j.s();
    s.Registros.CorridaAtual = 0;
    QCOMPARE(s.Corridas.SubstituiPorArquivo(a), ResultadoArquivo::Concluido);
    QVERIFY(s.Corridas.AcrescentaArquivo(b));
    QCOMPARE(s.Corridas.CorridaAtual(), 1);
    s.Registros.DadosTeste[C::SlotNovoTeste][C::Notas] = QStringLiteral("Notas do próximo teste");
    bool gravou = false;
    QuandoAbrir<frmNotas>(this, [&](frmNotas* n) {
        n->txtN->setPlainText(QStringLiteral("folga 0,2 mm"));
        n->cmdOK->click();
        gravou = true;
    });
    j.janela->AbreNotas();
    QVERIFY(gravou);
    QCOMPARE(s.Registros.DadosTeste[1][C::Notas], QStringLiteral("folga 0,2 mm"));
    // The summary keeps showing the test just edited, with its new note.
    const cPainelDadosEnsaio& resumo = *j.comparacao().fraDadosEnsaio;
    QCOMPARE(resumo.lblDados[7]->text(), QStringLiteral("folga 0,2 mm"));
    QCOMPARE(resumo.lblDados[0]->text(), QStringLiteral("B_001.stf"));
}

void TstTabela::navegadorAbreAPastaDoArquivo()
{
    const QString pasta = m_raiz.filePath(QStringLiteral("Cabecotes/Motor 1"));
    CopiaReferencia(pasta, QStringLiteral("Admissao_001.stf"));
    const QString aberto = CopiaReferencia(pasta, QStringLiteral("Admissao_002.stf"));
    CopiaReferencia(pasta, QStringLiteral("Exaustao_001.stf"));
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cJanela j(QLatin1Char('"') + aberto + QLatin1Char('"'));
    QVERIFY(j.s().ModoNavegacao);
    cNavegadorTestes& n = *j.comparacao().Navegador;
    QCOMPARE(QDir(n.Pasta()).canonicalPath(), QDir(pasta).canonicalPath());
    QStringList listados;
    for (int i = 0; i < n.File1->count(); ++i) listados << n.File1->item(i)->text();
    QCOMPARE(listados, (QStringList{"Admissao_001.stf", "Admissao_002.stf", "Exaustao_001.stf"}));
    QVERIFY(n.File1->currentItem());
    QCOMPARE(n.File1->currentItem()->text(), QStringLiteral("Admissao_002.stf"));
    QCOMPARE(j.s().Registros.UltimoPonto[0], 3.0);
}

void TstTabela::pastasDoFormularioDeDados()
{
    QDir raiz(m_raiz.path());
    raiz.mkpath(QStringLiteral("Config"));
    raiz.mkpath(QStringLiteral("Temp"));
    raiz.mkpath(QStringLiteral("Clientes/Oficina"));
    cJanela j(QStringLiteral("nada"));
    QStringList caminhos, drives;
    QString primeiro;
    auto le = [&](frmDadosCorrida* f) {
        caminhos.clear();
        for (int i = 0; i < f->Dir11->count(); ++i) caminhos << f->Dir11->item(i)->data(Qt::UserRole).toString();
        drives.clear();
        for (int i = 0; i < f->Drive11->count(); ++i) drives << f->Drive11->itemData(i).toString();
        primeiro = f->Dir11->count() > 0 ? f->Dir11->item(0)->text().trimmed() : QString();
    };
    const QString dados = QDir::cleanPath(m_raiz.path());
    // Opened at the data root: the root itself and what the operator may use below it.
    j.s().Registros.DadosTeste[C::SlotNovoTeste][C::Pasta] = dados + QLatin1Char('/');
    QuandoAbrir<frmDadosCorrida>(this, [&](frmDadosCorrida* f) {
        le(f);
        f->cmdFechar->click();
    });
    j.janela->menuNovoTeste->trigger();
    QCOMPARE(caminhos.value(0), dados);
    QCOMPARE(primeiro, QFileInfo(dados).fileName());
    QVERIFY(caminhos.contains(dados + QStringLiteral("/Clientes")));
    for (const QString& c : caminhos) {
        QVERIFY2(c.startsWith(dados), qPrintable(c));
        QVERIFY2(!c.endsWith(QLatin1String("/Config")) && !c.endsWith(QLatin1String("/Temp")), qPrintable(c));
    }
    QVERIFY(!drives.contains(QStringLiteral("/")));

    // Opened deeper: the chain starts at the data root, not at "/".
    j.s().Registros.DadosTeste[C::SlotNovoTeste][C::Pasta] = dados + QStringLiteral("/Clientes/Oficina/");
    QuandoAbrir<frmDadosCorrida>(this, [&](frmDadosCorrida* f) {
        le(f);
        f->cmdFechar->click();
    });
    j.janela->menuNovoTeste->trigger();
    QCOMPARE(caminhos.mid(0, 3), (QStringList{dados, dados + "/Clientes", dados + "/Clientes/Oficina"}));

    // A folder chosen outside those places heads its own tree: nothing above it is listed.
    QTemporaryDir fora;
    QDir(fora.path()).mkdir(QStringLiteral("sub"));
    const QString externa = QDir::cleanPath(fora.path());
    j.s().Registros.DadosTeste[C::SlotNovoTeste][C::Pasta] = externa + QLatin1Char('/');
    QuandoAbrir<frmDadosCorrida>(this, [&](frmDadosCorrida* f) {
        le(f);
        f->cmdFechar->click();
    });
    j.janela->menuNovoTeste->trigger();
    QCOMPARE(caminhos, (QStringList{externa, externa + "/sub"}));
}

void TstTabela::impressaoPerguntaACadaAbertura()
{
    cJanela j(QStringLiteral("nada"));
    frmPrint* p = j.janela->Logos().JanelaImpressao();
    auto* menuApenasUltimo = p->findChild<QAction*>(QStringLiteral("menuApenasUltimo"));
    QVERIFY(menuApenasUltimo);
    QList<bool> respostas{true, false};
    int perguntas = 0;
    p->PerguntaApenasUltimo = [&] { return respostas.value(perguntas++); };
    j.janela->Logos().AbreImpressao();
    QCOMPARE(perguntas, 1);
    QVERIFY(p->Entrada().ApenasUltimo);
    QVERIFY(menuApenasUltimo->isChecked());
    // Raised again while open: no second question.
    j.janela->Logos().AbreImpressao();
    QCOMPARE(perguntas, 1);
    // The choice inside the window.
    menuApenasUltimo->trigger();
    QVERIFY(!p->Entrada().ApenasUltimo);
    menuApenasUltimo->trigger();
    QVERIFY(p->Entrada().ApenasUltimo);
    // Closed and opened again: asked again.
    p->menuSair->trigger();
    QVERIFY(!p->isVisible());
    j.janela->Logos().AbreImpressao();
    QCOMPARE(perguntas, 2);
    QVERIFY(!p->Entrada().ApenasUltimo);
    QVERIFY(!menuApenasUltimo->isChecked());
    p->close();
}

QTEST_MAIN(TstTabela)
#include "tst_tabela.moc"
