// The main window's menus, keyboard reach and layout at the screen sizes operators use, and the
// "Abrir Teste..." entry with the tests restored at the next start.
#include "app/sistema.h"
#include "app/ui/configuracoes.h"
#include "link/ui/frmconfigpc.h"
#include "link/ui/frminf.h"
#include "settings/ui/frmcalibentradas.h"
#include "settings/ui/frmconfigescalas.h"
#include "settings/ui/frmconfiggerais.h"
#include "app/ui/frmgauges.h"
#include "base/ui/arearolavel.h"
#include "app/ui/painelcomparacao.h"
#include "app/ui/painelstatus.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "display/ui/graderesultados.h"
#include "display/ui/picturegrafico.h"
#include "display/ui/painelmotor.h"
#include "display/ui/painelgauges.h"
#include "flow/ui/botoescalibracao.h"
#include "flow/ui/painelaovivo.h"
#include "flow/ui/painelcontrole.h"
#include "print/logos.h"
#include "print/ui/frmconflogo.h"
#include "print/ui/frmprint.h"
#include "print/ui/painellogos.h"
#include "records/testesabertos.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/ui/paginamotor.h"
#include "records/ui/navegadortestes.h"
#include "records/ui/painelcorridas.h"
#include "records/ui/rotuloelidido.h"
#include "flow/ui/frmdebug.h"
#include "records/ui/paineldadosensaio.h"
#include "settings/config.h"
#include "display/ui/frmconfgauge.h"
#include "extras/ui/frmversao.h"
#include "firmware/ui/frmatualizafirmware.h"
#include "records/ui/frmnotas.h"
#include "base/caminhos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>
#include <QStyle>
#include <QtTest>

#include <memory>

namespace {

// A main window started without a bench, on its own data root, with messages recorded.
struct cJanelaTeste {
    QTemporaryDir portas;
    cAvisosRegistrados avisos;
    std::unique_ptr<frmGauges> janela;

    explicit cJanelaTeste(const QString& raiz)
    {
        qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
        qputenv("TAVRINO_RAIZ", raiz.toLocal8Bit());
        cOpcoesInicio opcoes;
        opcoes.mostrarAbertura = false;
        janela = std::make_unique<frmGauges>(opcoes);
        janela->DefineAvisos(&avisos);
        janela->FinalizaPrograma = [] {};
        janela->show();
        janela->Carrega();
    }
    ~cJanelaTeste()
    {
        if (janela && !janela->Encerrando()) janela->Encerra();
    }
    frmGauges& operator*() { return *janela; }
    frmGauges* operator->() { return janela.get(); }
};

// The text after the mnemonic mark; a null char when there is none.
QChar Mnemonico(const QString& texto)
{
    for (qsizetype i = 0; i + 1 < texto.size(); ++i) {
        if (texto[i] != QLatin1Char('&')) continue;
        if (texto[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return texto[i + 1].toLower();
    }
    return {};
}

void VerificaMnemonicos(const QList<QAction*>& acoes, const QString& onde)
{
    QSet<QChar> usados;
    for (QAction* a : acoes) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QChar m = Mnemonico(a->text());
        QVERIFY2(!m.isNull(), qPrintable(onde + QStringLiteral(": ") + a->text()));
        QVERIFY2(!usados.contains(m), qPrintable(onde + QStringLiteral(": ") + a->text()));
        usados.insert(m);
        if (a->menu()) VerificaMnemonicos(a->menu()->actions(), onde + QStringLiteral(" > ") + a->text());
    }
}

// Object names of a menu's items, separators as "-".
QStringList Itens(const QMenu* menu)
{
    QStringList nomes;
    for (const QAction* a : menu->actions()) nomes << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return nomes;
}

// The stored test the cases copy (found before any window changes the working folder).
QString Referencia;

QString CopiaTeste(const QString& pasta, const QString& nome)
{
    const QString destino = pasta + QLatin1Char('/') + nome;
    QFile::remove(destino);
    if (!QFile::copy(Referencia, destino)) return {};
    QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
    return destino;
}

// Opens a file through "Arquivo > Abrir Teste..." with the file dialog answering it.
void AbreComMenu(cJanelaTeste& j, const QString& arquivo)
{
    j.avisos.respostaDialogo = [arquivo](const QString& extensao, ModoDialogo modo, const QString&) {
        return extensao == QLatin1String("stf") && modo == ModoDialogo::Abrir ? arquivo : QString();
    };
    j->menuAbrirTeste->trigger();
}

// Focus names met by pressing Tab from the first widget until it comes back (at most limite).
QStringList CicloTab(QWidget* janela, QWidget* inicio, int limite = 200)
{
    QStringList nomes;
    inicio->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QWidget* primeiro = QApplication::focusWidget();
    if (!primeiro) return nomes;
    QWidget* w = primeiro;
    for (int i = 0; i < limite; ++i) {
        nomes << (w->objectName().isEmpty() && w->parentWidget() ? w->parentWidget()->objectName() : w->objectName());
        QTest::keyClick(w, Qt::Key_Tab);
        w = QApplication::focusWidget();
        if (!w || w == primeiro || w->window() != janela) break;
    }
    return nomes;
}

// Rectangle of w in the coordinates of the central widget.
QRect NoCentro(const QWidget* w, const QWidget* centro) { return QRect(w->mapTo(centro, QPoint(0, 0)), w->size()); }

} // namespace

class TstLayout : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_raiz;

private slots:
    void initTestCase()
    {
        cRegistroEventos::instancia().DefineAtivo(false);
        Referencia = QFINDTESTDATA("../records/dados/referencia.stf");
        // A build whose compiler saw relative source paths: from the program's folder.
        if (Referencia.isEmpty())
            Referencia = QCoreApplication::applicationDirPath() + QStringLiteral("/../../../tests/records/dados/referencia.stf");
        Referencia = QFileInfo(Referencia).absoluteFilePath();
        QVERIFY(QFile::exists(Referencia));
    }
    void init()
    {
        // Every case starts without a saved list of tests or a user logo.
        QDir(m_raiz.path()).removeRecursively();
        QDir().mkpath(m_raiz.path());
    }

    void menusNumaOrdemComMnemonicos();
    void abrirTesteVaiParaOPrimeiroLivre();
    void abrirVariosDeUmaVez();
    void abrirTestePerguntaQualSubstituir();
    void graficoSegueOsTestesAbertos();
    void painelDoMotorNaComparacao();
    void testesVoltamNoProximoInicio();
    void abasDoFormularioDeDados();
    void calEZeroPeloTeclado();
    void tabelaMostraSeisLinhasNoInicio();
    void janelaCresceEm1920();
    void logosNoTamanhoInicial();
    void tabAlcancaTodosOsControles();
    void janelasCabemComLetraGrande();
};

void TstLayout::menusNumaOrdemComMnemonicos()
{
    cJanelaTeste j(m_raiz.path());
    QMenuBar* barra = j->menuBar();
    QStringList titulos;
    for (QAction* a : barra->actions()) titulos << a->text();
    QCOMPARE(titulos, (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Comunicação"), QStringLiteral("&Exibir"),
                                   QStringLiteral("C&onfigurações"), QStringLiteral("A&juda")}));
    VerificaMnemonicos(barra->actions(), QStringLiteral("barra"));

    auto menu = [&](int i) { return barra->actions().at(i)->menu(); };
    QCOMPARE(Itens(menu(0)), (QStringList{"menuNovoTeste", "menuAbrirTeste", "-", "menuExpotar", "menuExportarComparacao",
                                          "-", "menu_Imprimir", "menuLoadLogo", "-", "menuRestaurar", "-", "menuSair"}));
    QCOMPARE(Itens(menu(1)), (QStringList{"menuPortaSerial", "menu_inf"}));
    QCOMPARE(Itens(menu(2)), (QStringList{"menu_PID", "menu_TeladeGraficos"}));
    QCOMPARE(Itens(menu(3)), (QStringList{"menuGerais", "menu_escalas", "menuEntradas"}));
    QCOMPARE(Itens(menu(4)), (QStringList{"menuManual", "menuVerificarAtualizacao", "menuAcessoRemoto", "-", "menuVersao"}));
    QCOMPARE(j->menuAbrirTeste->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(ConfiguracoesDe(*j)->menuEscalas->shortcut(), QKeySequence(Qt::Key_F4));

    // The screen toggle keeps its mnemonic both ways.
    j->menu_TeladeGraficos->trigger();
    QCOMPARE(Mnemonico(j->menu_TeladeGraficos->text()), QLatin1Char('t'));
    QVERIFY(j->menu_TeladeGraficos->text().contains(QStringLiteral("Aquisição")));
    j->menu_TeladeGraficos->trigger();
    QVERIFY(j->menu_TeladeGraficos->text().contains(QStringLiteral("Visualização")));

    // Context menus of the slot panel and the print window's menus too.
    VerificaMnemonicos(j->Comparacao().fraCorridas->popMNU4->actions(), QStringLiteral("popMNU4"));
    VerificaMnemonicos(j->Comparacao().Navegador->popMNU->actions(), QStringLiteral("popMNU"));
    VerificaMnemonicos(j->JanelaDepuracao()->findChild<QMenuBar*>()->actions(), QStringLiteral("depuração"));
    frmPrint* impressao = j->Logos().JanelaImpressao();
    VerificaMnemonicos(impressao->findChild<QMenuBar*>()->actions(), QStringLiteral("impressão"));
}

void TstLayout::abrirTesteVaiParaOPrimeiroLivre()
{
    cJanelaTeste j(m_raiz.path());
    QTemporaryDir dados;
    cCorridas& c = j->Sistema().Corridas;
    QCOMPARE(PrimeiroSlotLivre(c), 0);

    // Cancelled: nothing changes.
    j.avisos.respostaDialogo = {};
    j->menuAbrirTeste->trigger();
    QCOMPARE(j.avisos.dialogos, QStringList{QStringLiteral("stf")});
    QVERIFY(!c.Carregada(0));

    AbreComMenu(j, CopiaTeste(dados.path(), QStringLiteral("A.stf")));
    QVERIFY(c.Carregada(0));
    QCOMPARE(c.NomeExibido(0), QStringLiteral("A.stf"));
    AbreComMenu(j, CopiaTeste(dados.path(), QStringLiteral("B.stf")));
    QCOMPARE(c.NomeExibido(1), QStringLiteral("B.stf"));
    QCOMPARE(c.CorridaAtual(), 1);
    QVERIFY(c.Visivel(0) && c.Visivel(1));
    // A hole left by a deleted slot is filled first.
    AbreComMenu(j, CopiaTeste(dados.path(), QStringLiteral("C.stf")));
    c.ApagaTeste(1);
    AbreComMenu(j, CopiaTeste(dados.path(), QStringLiteral("D.stf")));
    QCOMPARE(c.NomeExibido(1), QStringLiteral("D.stf"));
    QCOMPARE(c.NomeExibido(2), QStringLiteral("C.stf"));
    QVERIFY(j.avisos.escolhas.isEmpty());

    // A prepared test keeps slot 0 for its points.
    c.ApagaTeste(0);
    j->Sistema().FlagTeste.TesteEmAndamento = true;
    AbreComMenu(j, CopiaTeste(dados.path(), QStringLiteral("E.stf")));
    QVERIFY(!c.Carregada(0));
    QCOMPARE(c.NomeExibido(3), QStringLiteral("E.stf"));
    j->Sistema().FlagTeste.TesteEmAndamento = false;

    // Ctrl+O opens it too.
    j->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(j.janela.get()));
    j.avisos.dialogos.clear();
    j.avisos.respostaDialogo = {};
    QTest::keyClick(j.janela.get(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(j.avisos.dialogos.size(), 1);
}

// Several files chosen at once: each to the next free slot; only when the slots run out is the
// operator asked, once per file left, and a cancelled question stops there.
void TstLayout::abrirVariosDeUmaVez()
{
    cJanelaTeste j(m_raiz.path());
    QTemporaryDir dados;
    cCorridas& c = j->Sistema().Corridas;
    QStringList tres;
    for (const char* n : {"A", "B", "C"}) tres << CopiaTeste(dados.path(), QString::fromLatin1(n) + QStringLiteral(".stf"));
    j.avisos.respostaDialogoVarios = [&](const QString& extensao, const QString&) {
        return extensao == QLatin1String("stf") ? tres : QStringList();
    };
    j->menuAbrirTeste->trigger();
    for (int s = 0; s < 3; ++s) QCOMPARE(c.NomeExibido(s), QFileInfo(tres[s]).fileName());
    QVERIFY(j.avisos.escolhas.isEmpty());

    // Three more for two free slots: one question, for the last file; cancelled, the others stay.
    QStringList mais;
    for (const char* n : {"D", "E", "F"}) mais << CopiaTeste(dados.path(), QString::fromLatin1(n) + QStringLiteral(".stf"));
    j.avisos.respostaDialogoVarios = [&](const QString&, const QString&) { return mais; };
    j.avisos.respostaEscolha = -1;
    j->menuAbrirTeste->trigger();
    QCOMPARE(c.NomeExibido(3), QStringLiteral("D.stf"));
    QCOMPARE(c.NomeExibido(4), QStringLiteral("E.stf"));
    QCOMPARE(j.avisos.escolhas.size(), 1);
    QVERIFY(j.avisos.escolhas[0].contains(QStringLiteral("F.stf")));
    for (int s = 0; s < 5; ++s) QVERIFY(c.NomeExibido(s) != QStringLiteral("F.stf"));
}

void TstLayout::abrirTestePerguntaQualSubstituir()
{
    cJanelaTeste j(m_raiz.path());
    QTemporaryDir dados;
    cCorridas& c = j->Sistema().Corridas;
    for (const char* n : {"A", "B", "C", "D", "E"})
        AbreComMenu(j, CopiaTeste(dados.path(), QString::fromLatin1(n) + QStringLiteral(".stf")));
    for (int s = 0; s < 5; ++s) QVERIFY(c.Carregada(s));
    QCOMPARE(PrimeiroSlotLivre(c), -1);

    // Every slot taken: the operator is asked; cancelling keeps all five.
    const QString f = CopiaTeste(dados.path(), QStringLiteral("F.stf"));
    j.avisos.respostaEscolha = -1;
    AbreComMenu(j, f);
    QCOMPARE(j.avisos.escolhas.size(), 1);
    QVERIFY(j.avisos.escolhas[0].contains(QStringLiteral("F.stf")));
    QCOMPARE(j.avisos.opcoesEscolha.size(), 5);
    QVERIFY(j.avisos.opcoesEscolha[2].contains(QStringLiteral("C.stf")));
    QCOMPARE(c.NomeExibido(2), QStringLiteral("C.stf"));

    j.avisos.respostaEscolha = 2;
    AbreComMenu(j, f);
    QCOMPARE(c.NomeExibido(2), QStringLiteral("F.stf"));
    QCOMPARE(c.CorridaAtual(), 2);
    for (int s : {0, 1, 3, 4}) QVERIFY(c.NomeExibido(s) != QStringLiteral("F.stf"));

    // A file that went away between the dialog and the load: said, nothing replaced.
    j.avisos.Limpa();
    AbreComMenu(j, dados.filePath(QStringLiteral("sumiu.stf")));
    QVERIFY(j.avisos.escolhas.isEmpty());
    QCOMPARE(j.avisos.avisos.size(), 1);
    QVERIFY(j.avisos.avisos[0].contains(QStringLiteral("sumiu.stf")));
}

// Opened tests are always drawn: the horizontal axis goes to one that draws them (and says so),
// for the screen and the printed page alike.
void TstLayout::graficoSegueOsTestesAbertos()
{
    QTemporaryDir dados;
    const QString dinamico = CopiaTeste(dados.path(), QStringLiteral("Din.stf"));
    {
        QFile f(dinamico);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        f.close();
        bytes.replace(QByteArray("MODO ; Est\xe1tico"), QByteArray("MODO ; Din\xe2mico"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    cJanelaTeste j(m_raiz.path());
    cGrafico& g = j->Comparacao().picGrafico1->Grafico;
    g.VariavelX = 31;
    AbreComMenu(j, dinamico);
    cCorridas& c = j->Sistema().Corridas;
    const int slotDin = c.CorridaAtual();
    QCOMPARE(int(g.VariavelX), 27);
    QCOMPARE(j->Sistema().Config.EixoHorizontal, 27);
    QVERIFY(g.Tracados()[size_t(slotDin)]);
    QCOMPARE(j.avisos.notificacoes.size(), 1);
    QVERIFY2(j.avisos.notificacoes[0].contains(QStringLiteral("Pressão de Teste")), qPrintable(j.avisos.notificacoes[0]));
    // A static test beside it: the axis that draws one of them stays.
    AbreComMenu(j, CopiaTeste(dados.path(), QStringLiteral("A.stf")));
    QCOMPARE(int(g.VariavelX), 27);
    // The dynamic one hidden: the static one is drawn against its lift, on screen and on paper.
    c.ClicaCaixa(slotDin, false);
    QCOMPARE(int(g.VariavelX), 29);
    QCOMPARE(j->Logos().JanelaImpressao()->Entrada().VariavelX, 29);
}

// Tests with engine data get the engine panel under the comparison screen's table: one row per
// open test in its colour, dashes for the one without data; with none left, the table has the
// room again.
void TstLayout::painelDoMotorNaComparacao()
{
    QTemporaryDir dados;
    const QString motor = QStringLiteral("[Motor]\r\nCilindros=4\r\nDiametroCilindro=86\r\nCurso=86\r\n"
                                         "ValvulasPorCilindro=1\r\nRotacaoPotencia=6500\r\nLevanteCame=6\r\n"
                                         "DuracaoCame=260\r\nReferenciaDuracao=0\r\nAreaPorta=9.5\r\n");
    QStringList arquivos;
    for (const QString& nome : {QStringLiteral("A.stf"), QStringLiteral("B.stf"), QStringLiteral("C.stf")}) {
        arquivos << CopiaTeste(dados.path(), nome);
        if (nome == QLatin1String("C.stf")) continue;
        QFile nota(arquivos.last() + QStringLiteral(".ini"));
        QVERIFY(nota.open(QIODevice::WriteOnly));
        nota.write(motor.toUtf8());
    }
    cJanelaTeste j(m_raiz.path());
    for (const QString& a : arquivos) AbreComMenu(j, a);
    cCorridas& c = j->Sistema().Corridas;
    c.DefineReferencia(0);
    cPainelComparacao& cp = j->Comparacao();
    cp.MostraVisualizacao(true);
    cp.Redesenha();
    QApplication::processEvents();
    cPainelMotor* painel = cp.fraAnaliseMotor;
    QVERIFY(painel->isVisible());
    QCOMPARE(painel->grdMotor->rowCount(), 3);
    QCOMPARE(painel->grdMotor->item(0, 0)->text(), QStringLiteral("A.stf (Ref.)"));
    QVERIFY(painel->grdMotor->item(1, 1)->text().endsWith(QStringLiteral(" (+") + FormataNumero(0, 1) + QStringLiteral(" %)")));
    QCOMPARE(painel->grdMotor->item(2, 1)->text(), QStringLiteral("—"));
    for (int r = 0; r < 3; ++r) QCOMPARE(painel->grdMotor->item(r, 2)->foreground().color(), c.CorEsquerda(r));
    // Under the table, inside the window, every row whole.
    QVERIFY(cp.Grid1->geometry().bottom() < painel->geometry().top());
    QVERIFY(painel->geometry().bottom() < j->centralWidget()->height());
    QVERIFY(painel->height() >= painel->AlturaIdeal());
    const int alturaComPainel = cp.Grid1->height();
    // The acquisition screen has no room for it.
    cp.MostraVisualizacao(false);
    QVERIFY(!painel->isVisible());
    cp.MostraVisualizacao(true);
    c.ApagaTeste(1);
    c.ApagaTeste(0);
    cp.Redesenha();
    QApplication::processEvents();
    QVERIFY(!painel->isVisible());
    QVERIFY(cp.Grid1->height() > alturaComPainel);
}

void TstLayout::testesVoltamNoProximoInicio()
{
    QTemporaryDir dados;
    const QString a = CopiaTeste(dados.path(), QStringLiteral("A.stf"));
    const QString b = CopiaTeste(dados.path(), QStringLiteral("B.stf"));
    const QString c = CopiaTeste(dados.path(), QStringLiteral("C ausente.stf"));
    {
        cJanelaTeste j(m_raiz.path());
        for (const QString& f : {a, b, c}) AbreComMenu(j, f);
        cCorridas& k = j->Sistema().Corridas;
        QVERIFY(k.SelecionaCorrida(2));
        k.ClicaCaixa(1, false);
        QVERIFY(!k.Visivel(1));
        // Colours as a few pushes leave them: each test comes back in its own.
        k.DefineIndicesCor({3, 4, 0, 1, 2});
        j->menuSair->trigger();
        QVERIFY(QFile::exists(CaminhoTestesAbertos()));
        // The settings file keeps its own layout: nothing of the slots goes into it.
        QFile cfg(m_raiz.filePath(QStringLiteral("Config/Config.ini")));
        QVERIFY(cfg.open(QIODevice::ReadOnly));
        QVERIFY(!cfg.readAll().contains("A.stf"));
    }
    QVERIFY(QFile::remove(c));
    {
        cJanelaTeste j(m_raiz.path());
        cCorridas& k = j->Sistema().Corridas;
        QCOMPARE(k.NomeExibido(0), QStringLiteral("A.stf"));
        QCOMPARE(k.NomeExibido(1), QStringLiteral("B.stf"));
        QVERIFY(!k.Carregada(2));
        QVERIFY(k.Visivel(0));
        // The test in use was the missing one: the first restored slot takes its place.
        QCOMPARE(k.CorridaAtual(), 0);
        QVERIFY(!k.Visivel(1));
        QCOMPARE(j->Sistema().Registros.UltimoPonto[1], 3.0);
        QCOMPARE(k.CorEsquerda(0), cCorridas::CorDaPaleta(3));
        QCOMPARE(j->Comparacao().fraCorridas->shpCorrida[1]->Cor(), cCorridas::CorDaPaleta(4));
        // The missing file: one line on the state text, no box.
        const QString estado = j->Status().lblFlagTeste->text();
        QVERIFY2(estado.contains(QStringLiteral("C ausente.stf")), qPrintable(estado));
        QVERIFY(!estado.contains(QLatin1Char('\n')));
        for (const QStringList* l : {&j.avisos.avisos, &j.avisos.mensagens, &j.avisos.textos})
            for (const QString& t : *l) QVERIFY2(!t.contains(QStringLiteral("C ausente")), qPrintable(t));
        j->menuSair->trigger();
    }
    // The next list holds only what was there.
    QFile lista(CaminhoTestesAbertos());
    QVERIFY(lista.open(QIODevice::ReadOnly));
    const QByteArray texto = lista.readAll();
    QVERIFY(texto.contains("A.stf") && texto.contains("B.stf"));
    QVERIFY(!texto.contains("C ausente"));
}

void TstLayout::abasDoFormularioDeDados()
{
    cRegistrosTeste r;
    r.Inicializa();
    cConfig cfg;
    cAvisosRegistrados avisos;
    QTemporaryDir pasta;
    frmDadosCorrida f(r, cfg, avisos, [](const cListasTeste&) {});
    f.DefinePasta(pasta.path() + QLatin1Char('/'));
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // Real tabs, the pages keep their names.
    QVERIFY(f.tabPaginas);
    QCOMPARE(f.tabPaginas->count(), 3);
    QCOMPARE(f.tabPaginas->widget(0)->objectName(), QStringLiteral("Frame3_0"));
    QCOMPARE(f.tabPaginas->widget(1)->objectName(), QStringLiteral("Frame3_1"));
    QCOMPARE(f.tabPaginas->widget(2)->objectName(), QStringLiteral("fraMotor"));
    QVERIFY(f.tabPaginas->findChild<QTabBar*>());
    // Ctrl+Tab turns the page.
    QTest::keyClick(f.txtDados[0], Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.tabPaginas->currentIndex(), 1);
    QTest::keyClick(f.txtDados[1], Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.tabPaginas->currentIndex(), 2);
    QTest::keyClick(f.pagMotor->txtCilindros, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.tabPaginas->currentIndex(), 0);

    // Tab in reading order over the file page.
    QTabBar* barra = f.tabPaginas->tabBar();
    QStringList esperado{barra->objectName(), "Drive11", "Dir11", "cmdBrowse", "cmdExplorerCor", "File11",
                         "txtDados_0", "txtDados_2", "txtCliente", "txtOperador", "txtCabecote", "txtPorta",
                         "cmdFechar", "cmdAjuda"};
    QCOMPARE(CicloTab(&f, barra), esperado);

    // And over the test data page (one stop for the lift mode's radio group).
    f.tabPaginas->setCurrentIndex(1);
    esperado = QStringList{barra->objectName(), "cmbPlano", "cmdGuardarPlano", "txtDados_1", "cmbModo", "txtDados_3",
                           "cmbTipo", "txtDados_5", "optTipSta_0", "txtDepressU"};
    for (int l = 1; l <= 15; ++l)
        esperado << QStringLiteral("chkLevantes_%1").arg(l) << QStringLiteral("txtLevante_%1").arg(l);
    // The hands-free row sits under the lifts; its time box waits for its check box.
    esperado << "chkCapturaAutomatica" << "chkSons" << "cmdFechar" << "cmdAjuda";
    QCOMPARE(CicloTab(&f, barra), esperado);

    // And over the engine page, in reading order.
    f.tabPaginas->setCurrentIndex(2);
    esperado = QStringList{barra->objectName(), "txtCilindros",   "txtDiametroCilindro",  "txtCurso",
                           "txtValvulasPorCilindro", "txtRotacaoPotencia", "txtLevanteCame", "txtDuracaoCame",
                           "cmbReferenciaDuracao",   "txtAreaPorta",       "txtLimiteVelocidade", "cmdFechar", "cmdAjuda"};
    QCOMPARE(CicloTab(&f, barra), esperado);
}

void TstLayout::calEZeroPeloTeclado()
{
    cJanelaTeste j(m_raiz.path());
    QPushButton* cal = j->findChild<QPushButton*>(QStringLiteral("cmdCal"));
    QPushButton* zero = j->findChild<QPushButton*>(QStringLiteral("cmdZerar"));
    QVERIFY(cal && zero);
    QVERIFY(cal->focusPolicy() & Qt::TabFocus);
    QVERIFY(zero->focusPolicy() & Qt::TabFocus);
    QCOMPARE(Mnemonico(cal->text()), QLatin1Char('l'));
    QCOMPARE(Mnemonico(zero->text()), QLatin1Char('z'));
    j->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(j.janela.get()));
    QSignalSpy zerou(zero, &QPushButton::clicked);
    QSignalSpy calibrou(cal, &QPushButton::clicked);
    QTest::keyClick(j.janela.get(), Qt::Key_Z, Qt::AltModifier);
    QTRY_COMPARE(zerou.count(), 1);
    QTest::keyClick(j.janela.get(), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE(calibrou.count(), 1);
    // Tab reaches both.
    cal->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), cal);
    QStringList ciclo = CicloTab(j.janela.get(), cal);
    QVERIFY2(ciclo.contains(QStringLiteral("cmdZerar")), qPrintable(ciclo.join(',')));
}

void TstLayout::tabelaMostraSeisLinhasNoInicio()
{
    cJanelaTeste j(m_raiz.path());
    QCOMPARE(j->size(), QSize(1000, 688));
    QApplication::processEvents();
    cGradeResultados* g = j->Comparacao().Grid1;
    const int linha = g->verticalHeader()->defaultSectionSize();
    QVERIFY2(g->viewport()->height() >= 6 * linha,
             qPrintable(QStringLiteral("%1 px, linha %2").arg(g->viewport()->height()).arg(linha)));
    // The graph below it keeps a useful height and stays above the control row.
    const QWidget* grafico = j->Comparacao().picGrafico1;
    QVERIFY(grafico->height() >= 200);
    QVERIFY(grafico->geometry().top() > g->geometry().bottom());
    QVERIFY(grafico->geometry().bottom() < j->Controles().fraOrificios->geometry().top());
}

void TstLayout::janelaCresceEm1920()
{
    cJanelaTeste j(m_raiz.path());
    QVERIFY(QTest::qWaitForWindowExposed(j.janela.get()));
    cPainelAoVivo& v = j->AoVivo();
    cPainelControle& k = j->Controles();
    cGradeResultados* g = j->Comparacao().Grid1;
    struct cMedidas {
        int fonteValor, ligar, orificio, barra, larguraTabela;
    };
    auto mede = [&] {
        QApplication::processEvents();
        return cMedidas{QFontInfo(v.lblNum[3]->font()).pixelSize(), k.optLigaDesliga[0]->height(),
                        k.cmdOrificio[1]->width(), k.shpMolduraPotMotor->width(), g->width()};
    };
    const cMedidas pequena = mede();
    j->resize(1920, 1080);
    QTRY_COMPARE(j->size(), QSize(1920, 1080));
    const cMedidas grande = mede();
    QVERIFY2(grande.fonteValor > pequena.fonteValor, qPrintable(QString::number(grande.fonteValor)));
    QVERIFY(grande.ligar > pequena.ligar);
    QVERIFY(grande.orificio > pequena.orificio);
    QVERIFY(grande.barra > pequena.barra);
    // The grown readouts still show the widest value whole.
    const QString largo = cPainelAoVivo::TextoMaisLargo();
    QVERIFY(QFontMetrics(v.lblNum[3]->font()).horizontalAdvance(largo) <= v.lblNum[3]->width());
    // At this size the table has room for every column: no sideways scroll bar; the dials move
    // below it, clear of the table, the graph and the bar.
    QVERIFY2(!g->horizontalScrollBar()->isVisible(), qPrintable(QString::number(g->width())));
    QWidget* centro0 = j->centralWidget();
    const QRect tabela = NoCentro(g, centro0), grafico = NoCentro(j->Comparacao().picGrafico1, centro0);
    for (QWidget* d : {static_cast<QWidget*>(j->Gauges().picGauget), static_cast<QWidget*>(j->Gauges().picGauge2),
                       static_cast<QWidget*>(j->Gauges().picVertical)}) {
        const QRect r = NoCentro(d, centro0);
        QVERIFY2(!r.intersects(tabela) && !r.intersects(grafico), qPrintable(d->objectName()));
        QVERIFY2(r.width() >= 150 && r.height() >= 200, qPrintable(d->objectName()));
    }
    QVERIFY(!NoCentro(j->Gauges().picGauget, centro0).intersects(NoCentro(j->Gauges().picGauge2, centro0)));
    // The table shares out the room it has: with the width its columns need, every column
    // shows without a sideways scroll bar, and a wider table fills its width.
    const int barra = g->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, g);
    const QRect antes = g->geometry();
    for (int largura : {1500, 1900}) {
        g->setGeometry(0, antes.top(), largura, antes.height());
        QApplication::processEvents();
        QVERIFY2(!g->horizontalScrollBar()->isVisible(), qPrintable(QString::number(largura)));
        int colunas = 0;
        for (int c = 0; c < g->model()->columnCount(); ++c) colunas += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
        QVERIFY(colunas <= g->viewport()->width());
        QVERIFY(colunas >= g->viewport()->width() - barra - 2);
    }
    g->setGeometry(antes);
    // The slot names get room: wider than at the start size.
    QVERIFY(j->Comparacao().fraCorridas->width() >= 400);
    // Nothing overlaps along the bottom.
    QWidget* centro = j->centralWidget();
    const QList<QWidget*> linha{k.optLigaDesliga[0], k.optLigaDesliga[1], k.fraOrificios, k.fraPotMotor,
                                k.txtSetPoint, k.cmdSetPointMaisMenos[0], k.cmdSetPointMaisMenos[1],
                                j->Status().lblFlagTeste, j->Status().lblFlag[0]};
    for (QWidget* a : linha) {
        QVERIFY2(centro->rect().contains(NoCentro(a, centro)), qPrintable(a->objectName()));
        for (QWidget* b : linha)
            if (a != b)
                QVERIFY2(!NoCentro(a, centro).intersects(NoCentro(b, centro)),
                         qPrintable(a->objectName() + QStringLiteral(" x ") + b->objectName()));
    }
}

void TstLayout::logosNoTamanhoInicial()
{
    // No user logo: the maker's strip alone, the placeholder is not shown.
    {
        cJanelaTeste j(m_raiz.path());
        QCOMPARE(j->size(), QSize(1000, 688));
        QApplication::processEvents();
        cPainelLogos& l = j->Logos();
        QVERIFY(l.picLogos->isVisible());
        QVERIFY(!l.picLogoCliente->isVisible());
        QVERIFY(!l.TemLogoUsuario());
        QWidget* centro = j->centralWidget();
        const QRect fabrica = NoCentro(l.picLogos, centro);
        QVERIFY(fabrica.width() >= 80);
        for (const QWidget* w : {static_cast<const QWidget*>(j->Comparacao().fraCorridas),
                                 static_cast<const QWidget*>(j->Comparacao().fraDadosEnsaio)})
            QVERIFY2(!fabrica.intersects(NoCentro(w, centro)), qPrintable(w->objectName()));
        // The maker's link can be reached.
        QSignalSpy clique(&l, &cPainelLogos::logoFabricaClicado);
        QTest::mouseClick(l.picLogos, Qt::LeftButton);
        QCOMPARE(clique.count(), 1);
        // "Aplica Imagem na Tela" shows it at once.
        QImage img(300, 70, QImage::Format_RGB32);
        img.fill(QColor(10, 200, 30));
        l.JanelaLogoTela()->AplicaAlvo(img);
        QApplication::processEvents();
        QVERIFY(l.picLogoCliente->isVisible());
        QVERIFY(l.picLogoCliente->width() >= 80);
        QVERIFY(!NoCentro(l.picLogoCliente, centro).intersects(NoCentro(j->Comparacao().fraDadosEnsaio, centro)));
        QVERIFY(!NoCentro(l.picLogoCliente, centro).intersects(NoCentro(l.picLogos, centro)));
    }
    // A saved user logo shows at the start size with the maker's strip.
    QString erro;
    QImage img(300, 70, QImage::Format_RGB32);
    img.fill(QColor(200, 10, 30));
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
    QDir().mkpath(m_raiz.filePath(QStringLiteral("Config")));
    QVERIFY(GravaImagemLogo(img, ArquivoLogoUsuario(TipoLogo::Tela), erro));
    cJanelaTeste j(m_raiz.path());
    QApplication::processEvents();
    QVERIFY(j->Logos().TemLogoUsuario());
    QVERIFY(j->Logos().picLogos->isVisible());
    QVERIFY(j->Logos().picLogoCliente->isVisible());
}

namespace {

// Every window an operator can open, built on the running program's parts.
QList<QWidget*> Janelas(frmGauges& j, QObject* dono)
{
    cSistema& s = j.Sistema();
    cConfiguracoes* cfg = ConfiguracoesDe(j);
    QList<QWidget*> janelas;
    // The settings windows are made on their first opening; open and close each once.
    for (QAction* a : {cfg->menuEscalas, cfg->menuGerais, cfg->menuEntradas}) {
        QTimer::singleShot(0, dono, [] {
            if (QWidget* m = QApplication::activeModalWidget()) m->close();
        });
        a->trigger();
    }
    janelas << cfg->JanelaEscalas() << cfg->JanelaGerais() << cfg->JanelaEntradas();
    janelas << j.JanelaPorta() << j.JanelaInformacoes() << j.JanelaDepuracao();
    janelas << j.Logos().JanelaLogoTela() << j.Logos().JanelaImpressao();
    auto* dados = new frmDadosCorrida(s.Registros, s.Config, s.Avisos(), [](const cListasTeste&) {}, &j);
    dados->DefinePasta(RaizDados());
    janelas << dados;
    janelas << new frmNotas(s.Registros, s.EntradasArquivo(), s.Avisos(), &j);
    janelas << new frmVersao(s.Avisos(), &j);
    janelas << new frmAtualizaFirmware(s.Enlace, s.Conexao, s.Avisos(), false, RaizDados(), &j);
    janelas << new frmConfGauge(j.Gauges(), s.Config, &s.Avisos(), &j);
    return janelas;
}

QRect Global(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

} // namespace

// Tab reaches every control of every window, in reading order: the next stop is below the last
// or in a column to its right, never back up on the left within one group.
void TstLayout::tabAlcancaTodosOsControles()
{
    cJanelaTeste j(m_raiz.path());
    QList<QWidget*> janelas = Janelas(*j, this);
    janelas.prepend(j.janela.get());
    QStringList faltas;
    for (QWidget* w : janelas) {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QList<QWidget*> alvos;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisibleTo(w) || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy()) continue;
            if (auto* r = qobject_cast<QRadioButton*>(c); r && r->autoExclusive() && !r->isChecked()) continue;
            if (c->window() != w) continue;
            alvos << c;
        }
        if (alvos.isEmpty()) continue;
        alvos.first()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QList<QWidget*> vistos;
        QWidget* atual = QApplication::focusWidget();
        for (int i = 0; i < 400 && atual; ++i) {
            vistos << atual;
            QTest::keyClick(atual, Qt::Key_Tab);
            QWidget* proximo = QApplication::focusWidget();
            if (!proximo || vistos.contains(proximo)) break;
            // Reading order inside one group of controls.
            if (proximo->parentWidget() == atual->parentWidget()) {
                const QRect a = Global(atual), b = Global(proximo);
                if (b.bottom() < a.top() && b.left() < a.right() - 4)
                    faltas << w->objectName() + QStringLiteral(": ") + atual->objectName() + QStringLiteral(" -> ") +
                                  proximo->objectName();
            }
            atual = proximo;
        }
        for (QWidget* c : alvos)
            if (!vistos.contains(c))
                faltas << w->objectName() + QStringLiteral(": sem Tab ") + c->objectName() + QStringLiteral(" (") +
                              QString::fromLatin1(c->metaObject()->className()) + QLatin1Char(')');
        if (w != j.janela.get()) w->hide();
    }
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TstLayout)
// With the fonts of a 130 dpi setting every window fits a 1366x768 screen (a panel and the
// title bar taken off), scrolling where it must, and every control can be brought into view.
// At the normal font the scrolling bodies open whole, with no scroll bar.
void TstLayout::janelasCabemComLetraGrande()
{
    const QSize tela(1366, 768 - 40 - 30);
    auto controles = [](QWidget* w) {
        QList<QWidget*> lista;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (c->isVisibleTo(w) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && !c->focusProxy() &&
                c->window() == w)
                lista << c;
        return lista;
    };
    {
        cJanelaTeste j(m_raiz.path());
        for (QWidget* w : Janelas(*j, this)) {
            w->show();
            QApplication::processEvents();
            // (Where the test screen is large enough for the whole window.)
            const QSize livre = w->screen()->availableGeometry().adjusted(0, 0, -8, -36).size();
            if (w->sizeHint().width() > livre.width() || w->sizeHint().height() > livre.height()) {
                w->hide();
                continue;
            }
            for (cAreaRolavel* a : w->findChildren<cAreaRolavel*>()) {
                QVERIFY2(!a->verticalScrollBar()->isVisible() && !a->horizontalScrollBar()->isVisible(),
                         qPrintable(w->objectName()));
            }
            w->hide();
        }
    }
    const QFont antes = QApplication::font();
    QFont grande = antes;
    grande.setPointSizeF(antes.pointSizeF() * 130.0 / 96.0);
    QApplication::setFont(grande);
    QStringList faltas;
    {
        cJanelaTeste j(m_raiz.path());
        // The smallest main window keeps the live rows' titles whole.
        QApplication::processEvents();
        for (QGroupBox* g : j->AoVivo().fraVar)
            if (QFontMetrics(g->font()).horizontalAdvance(g->title()) + 12 > g->width()) faltas << g->title() + QStringLiteral(" cortado");
        for (QWidget* w : Janelas(*j, this)) {
            w->show();
            QApplication::processEvents();
            const QString nome = w->objectName();
            const QSize minimo = w->minimumSizeHint().expandedTo(w->minimumSize());
            if (minimo.width() > tela.width() || minimo.height() > tela.height())
                faltas << QStringLiteral("%1 não cabe: %2x%3").arg(nome).arg(minimo.width()).arg(minimo.height());
            w->resize(w->size().boundedTo(tela));
            QApplication::processEvents();
            for (QWidget* c : controles(w)) {
                // Scrolled to as the focus would scroll to it: its text cursor comes into view.
                bool rola = false;
                for (cAreaRolavel* a : w->findChildren<cAreaRolavel*>())
                    if (a->widget()->isAncestorOf(c)) {
                        a->ensureWidgetVisible(c, 0, 0);
                        rola = true;
                    }
                QApplication::processEvents();
                const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
                if (rola ? !w->rect().intersects(r) : !w->rect().contains(r))
                    faltas << nome + QStringLiteral(": ") + c->objectName() + QStringLiteral(" fora da janela");
            }
            w->hide();
        }
    }
    QApplication::setFont(antes);
    QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QLatin1Char('\n'))));
}

#include "tst_layout.moc"
