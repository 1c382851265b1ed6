// The manual's page map, the launches of other programs, the version window and the game.
#include "app/ui/frmgauges.h"
#include "aguarda.h"
#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/lancador.h"
#include "base/manual.h"
#include "extras/jogo.h"
#include "extras/lancamentos.h"
#include "extras/ui/frmoculto.h"
#include "extras/ui/frmversao.h"
#include "extras/ui/menuajuda.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "flow/ui/frmdebug.h"
#include "print/ui/painellogos.h"

#include <QtTest>

namespace {

struct cChamada {
    QString programa;
    QStringList argumentos;
};

// Records launches instead of making them; puts the real launcher back when it goes.
struct cLancadorGravado {
    QList<cChamada> programas;
    QList<QUrl> enderecos;
    QStringList instalados;
    bool abreEnderecoOk = true;

    cLancadorGravado()
    {
        Lancador().iniciaPrograma = [this](const QString& p, const QStringList& a) {
            programas.append({p, a});
            return true;
        };
        Lancador().abreEndereco = [this](const QUrl& u) {
            enderecos.append(u);
            return abreEnderecoOk;
        };
        Lancador().localizaPrograma = [this](const QString& nome) {
            return instalados.contains(nome) ? QStringLiteral("/usr/bin/") + nome : QString();
        };
        // The machine's own associations stay out of the recorded launches.
        Lancador().temAssociacao = nullptr;
    }
    ~cLancadorGravado() { Lancador() = LancadorPadrao(); }
};

bool EhShell(const QString& programa)
{
    static const QStringList shells{QStringLiteral("sh"), QStringLiteral("bash"), QStringLiteral("dash"),
                                    QStringLiteral("zsh"), QStringLiteral("env")};
    return shells.contains(QFileInfo(programa).fileName());
}

int PaginasDoPdf(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(pagina));
}

} // namespace

class TstExtras : public QObject
{
    Q_OBJECT
private slots:
    void mapaDePaginasCobreCadaSecaoDoPdf();
    void mapaDePaginasIgnoraLinhasRuins();
    void ajudaAbreLeitorNaPaginaDaSecao_data();
    void ajudaAbreLeitorNaPaginaDaSecao();
    void ajudaSemLeitorOuSemManualAvisa();
    void acessoRemoto_data();
    void acessoRemoto();
    void acessoRemotoNaoConfiguradoAvisaENaoInicia();
    void paginasDaKelvartoNoNavegador();
    void jogoNaoInverteSobreOCorpo();
    void jogoTerminaNaBorda();
    void jogoParaDeCrescerEmDuzentos();
    void fimDoJogoFechaSoOJogo();
    void fecharOJogoNaoEncerraOPrograma();
    void terceiroCliqueNaVersaoAbreOJogo();
    void enderecoEFundoDaVersao();
    void janelaPrincipalAbreManualEMenusDeAjuda();
};

// Checks the page map against the PDF itself: the "Paginas" entry must equal the counted pages,
// each section must be in the map with a page inside the document, and, when pdftotext is on the
// PATH, that page's text must contain the section's title taken from the map file.
void TstExtras::mapaDePaginasCobreCadaSecaoDoPdf()
{
    // Without the manual PaginasDoPdf returns -1, so the later comparisons would fail with a less
    // clear message.
    QVERIFY2(QFileInfo::exists(CaminhoManual()), qPrintable(CaminhoManual()));
    const QHash<QString, int> mapa = LePaginasManual(CaminhoPaginasManual());
    const int paginas = PaginasDoPdf(CaminhoManual());
    QCOMPARE(mapa.value(QStringLiteral("Paginas")), paginas);
    // Empty when pdftotext is not installed; each section then gets only the name and range
    // checks.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QFile arquivoMapa(CaminhoPaginasManual());
    QVERIFY(arquivoMapa.open(QIODevice::ReadOnly | QIODevice::Text));
    // The map file is read again as raw lines because LePaginasManual keeps only name and page,
    // not the title text.
    const QStringList linhas = QString::fromUtf8(arquivoMapa.readAll()).split(QLatin1Char('\n'));
    for (SecaoManual s : SecoesManual()) {
        const QString nome = NomeSecao(s);
        QVERIFY2(mapa.contains(nome), qPrintable(nome));
        const int pagina = PaginaManual(s);
        QVERIFY2(pagina >= 1 && pagina <= paginas, qPrintable(nome));
        if (pdftotext.isEmpty()) continue;
        // The section's heading is printed on that page.
        QString titulo;
        // A map line reads "name page title...", so section(' ', 2) takes everything from the
        // third field on: "Porta 7 Janela da porta" gives "Janela da porta". When several lines
        // match, the last one wins.
        for (const QString& l : linhas)
            if (l.startsWith(nome + QLatin1Char(' '))) titulo = l.section(QLatin1Char(' '), 2);
        QProcess p;
        // Giving the same page to -f and -l extracts only that page, and "-" sends the text to
        // standard output.
        p.start(pdftotext, {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"), QString::number(pagina),
                            CaminhoManual(), QStringLiteral("-")});
        // The 20 s bound makes a hung pdftotext fail this test instead of blocking the run.
        QVERIFY(p.waitForFinished(20000));
        // Compatibility form undoes the typesetter's ligatures ("ﬁ").
        const QString texto = QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
        QVERIFY2(texto.contains(titulo), qPrintable(nome + QLatin1String(": ") + titulo));
    }
}

// The sample holds one good line and four bad ones: a non-numeric page, a negative page, an empty
// line and a name with no page at all.
void TstExtras::mapaDePaginasIgnoraLinhasRuins()
{
    QTemporaryDir d;
    const QString arquivo = d.filePath(QStringLiteral("paginas.txt"));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Porta 7 Janela da porta\nLogo x\nGauges -3 Algo\n\nFirmware\n");
    f.close();
    const QHash<QString, int> mapa = LePaginasManual(arquivo);
    QCOMPARE(mapa.value(QStringLiteral("Porta")), 7);
    QVERIFY(!mapa.contains(QStringLiteral("Logo")));
    QVERIFY(!mapa.contains(QStringLiteral("Gauges")));
    QVERIFY(!mapa.contains(QStringLiteral("Firmware")));
    // A file that does not exist gives an empty map, not an error.
    QVERIFY(LePaginasManual(d.filePath(QStringLiteral("nada.txt"))).isEmpty());
}

// Each row pairs a section with the single reader that will be found and the page option that
// reader takes; the zathura row expects an uppercase -P.
void TstExtras::ajudaAbreLeitorNaPaginaDaSecao_data()
{
    QTest::addColumn<SecaoManual>("secao");
    QTest::addColumn<QString>("leitor");
    QTest::addColumn<QString>("opcao");
    QTest::newRow("F1 com evince") << SecaoManual::Principal << QStringLiteral("evince") << QStringLiteral("-p");
    QTest::newRow("porta com okular") << SecaoManual::Porta << QStringLiteral("okular") << QStringLiteral("-p");
    QTest::newRow("dados do teste com zathura") << SecaoManual::DadosTeste << QStringLiteral("zathura") << QStringLiteral("-P");
    QTest::newRow("firmware com evince") << SecaoManual::Firmware << QStringLiteral("evince") << QStringLiteral("-p");
}

void TstExtras::ajudaAbreLeitorNaPaginaDaSecao()
{
    QFETCH(SecaoManual, secao);
    QFETCH(QString, leitor);
    QFETCH(QString, opcao);
    // Created before AbreManual so the launch is recorded rather than made.
    cLancadorGravado l;
    l.instalados = {leitor};
    cAvisosRegistrados avisos;
    AbreManual(secao, avisos);
    QVERIFY(avisos.mensagens.isEmpty());
    QCOMPARE(l.programas.size(), 1);
    QCOMPARE(l.programas.at(0).programa, QStringLiteral("/usr/bin/") + leitor);
    // Expected order is option, page, then file; the page comes from the map file, so editing the
    // map does not break this test.
    const QStringList esperados{opcao, QString::number(LePaginasManual(CaminhoPaginasManual()).value(NomeSecao(secao))),
                                CaminhoManual()};
    QCOMPARE(l.programas.at(0).argumentos, esperados);
    // A reader was found, so nothing falls back to opening the file as a URL.
    QVERIFY(l.enderecos.isEmpty());
}

void TstExtras::ajudaSemLeitorOuSemManualAvisa()
{
    cLancadorGravado l;
    cAvisosRegistrados avisos;
    // No reader that takes a page and no desktop association.
    l.abreEnderecoOk = false;
    AbreManual(SecaoManual::Porta, avisos);
    QCOMPARE(avisos.mensagens, QStringList{TextoSemLeitorPdf()});
    QCOMPARE(l.enderecos, QList<QUrl>{QUrl::fromLocalFile(CaminhoManual())});
    // A manual that is not there starts nothing.
    avisos.Limpa();
    l.instalados = {QStringLiteral("evince")};
    QTemporaryDir d;
    // This overload takes a path and page directly; the temporary directory is empty, so the file
    // is missing even though evince is found.
    AbreManual(d.filePath(QStringLiteral("Manual_Tavrino.pdf")), 3, avisos);
    QCOMPARE(avisos.mensagens, QStringList{QStringLiteral("Erro no Arquivo de ajuda.")});
    QVERIFY(l.programas.isEmpty());
}

// Rows give the ini text (null means no file is written), whether to create an executable, the
// expected arguments, and an error substring, where empty means success is expected.
void TstExtras::acessoRemoto_data()
{
    QTest::addColumn<QString>("ini");
    QTest::addColumn<bool>("executavel");
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("erro");
    QTest::newRow("sem arquivo") << QString() << false << QStringList() << QStringLiteral("Nenhum programa de acesso remoto");
    QTest::newRow("vazio") << QStringLiteral("[AcessoRemoto]\nPrograma=\n") << false << QStringList()
                           << QStringLiteral("Nenhum programa de acesso remoto");
    QTest::newRow("nome fora do PATH") << QStringLiteral("[AcessoRemoto]\nPrograma=visor-remoto-inexistente\n") << false
                                       << QStringList() << QStringLiteral("não está instalado");
    // Spaces and shell characters in the path and arguments pass through untouched.
    QTest::newRow("caminho com espaços") << QStringLiteral("[AcessoRemoto]\nPrograma=\"@PROG@\"\nArgumentos=--id, \"a b; rm -rf /\"\n")
                                         << true << QStringList{QStringLiteral("--id"), QStringLiteral("a b; rm -rf /")}
                                         << QString();
}

void TstExtras::acessoRemoto()
{
    QFETCH(QString, ini);
    QFETCH(bool, executavel);
    QFETCH(QStringList, argumentos);
    QFETCH(QString, erro);
    QTemporaryDir d;
    // The file name itself holds a space, a semicolon and a shell command, so a matching result
    // shows the path stays one argument.
    const QString programa = d.filePath(QStringLiteral("Acesso Remoto; echo x"));
    if (executavel) {
        QFile p(programa);
        QVERIFY(p.open(QIODevice::WriteOnly));
        // The shebang makes the file a harmless executable; no launch happens here, only
        // ComandoAcessoRemoto's resolution.
        p.write("#!/bin/true\n");
        p.close();
        // The owner execute bit is added to the permissions the file already has.
        p.setPermissions(p.permissions() | QFileDevice::ExeOwner);
    }
    const QString arquivo = d.filePath(QStringLiteral("Instalacao.ini"));
    // A null ini leaves the file absent, covering the "sem arquivo" row; the "vazio" row writes a
    // file whose Programa value is empty.
    if (!ini.isNull()) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // @PROG@ is swapped for the real temporary path, which the row already wraps in quotes.
        f.write(QString(ini).replace(QStringLiteral("@PROG@"), programa).toUtf8());
    }
    const cComandoAcesso c = ComandoAcessoRemoto(LeInstalacao(arquivo));
    // On an error row the program must also be empty, so a caller has nothing it could start.
    if (!erro.isEmpty()) {
        QVERIFY2(c.erro.contains(erro), qPrintable(c.erro));
        QVERIFY(c.programa.isEmpty());
        return;
    }
    QVERIFY(c.erro.isEmpty());
    QCOMPARE(c.programa, programa);
    // The resolved program must be the file itself, not sh, bash, dash, zsh or env running it.
    QVERIFY(!EhShell(c.programa));
    QCOMPARE(c.argumentos, argumentos);
}

void TstExtras::acessoRemotoNaoConfiguradoAvisaENaoInicia()
{
    // The installation file shipped with the program leaves remote access unconfigured.
    cLancadorGravado l;
    cAvisosRegistrados avisos;
    AbreAcessoRemoto(avisos);
    // The shipped installation file is read, so nothing may be started.
    QVERIFY(l.programas.isEmpty());
    QCOMPARE(avisos.mensagens.size(), 1);
    // Only the start of the message is checked, leaving the rest of the text free to change.
    QVERIFY(avisos.mensagens.at(0).startsWith(QStringLiteral("Nenhum programa de acesso remoto está configurado")));
}

// Checks that MontaMenuAjuda adds the remote access and version entries, and that the update
// action and the home page open the URLs read from the installation file.
void TstExtras::paginasDaKelvartoNoNavegador()
{
    cLancadorGravado l;
    cAvisosRegistrados avisos;
    const cInstalacao inst = LeInstalacao();
    QWidget janela;
    QMenu ajuda;
    // The action is made before MontaMenuAjuda runs; triggering it later must open paginaSoftware,
    // so the menu setup has to use this existing action.
    QAction* atualizacao = ajuda.addAction(QStringLiteral("Verificar Atualização (Web Site da Kelvarto)"));
    atualizacao->setObjectName(QStringLiteral("menuVerificarAtualizacao"));
    MontaMenuAjuda(&ajuda, &janela, avisos);
    QStringList textos;
    // The '&' mnemonic markers are removed so the texts compare as displayed.
    for (QAction* a : ajuda.actions()) textos << a->text().remove(QLatin1Char('&'));
    QVERIFY(textos.contains(QStringLiteral("Acesso Remoto")));
    QVERIFY(textos.contains(QStringLiteral("Versão do Software")));
    atualizacao->trigger();
    AbrePaginaInicial(avisos);
    // Order matters: the update action's URL first, then the home page.
    QCOMPARE(l.enderecos, (QList<QUrl>{QUrl(inst.paginaSoftware), QUrl(inst.paginaInicial)}));
    QVERIFY(l.programas.isEmpty());
    QVERIFY(avisos.mensagens.isEmpty());
    // A desktop that cannot open it says so.
    l.abreEnderecoOk = false;
    AbrePaginaInicial(avisos);
    QCOMPARE(avisos.mensagens.size(), 1);
    QVERIFY(avisos.mensagens.at(0).startsWith(QStringLiteral("Não foi possível abrir o navegador")));
}

void TstExtras::jogoNaoInverteSobreOCorpo()
{
    cJogoCobra jogo;
    // Reversing straight into the body is ignored, so the snake keeps its starting direction.
    jogo.MudaDirecao(cJogoCobra::Esquerda);
    QCOMPARE(jogo.DirecaoAtual(), cJogoCobra::Direita);
    jogo.MudaDirecao(cJogoCobra::Cima);
    // Down right after Up is also a reversal and is dropped.
    jogo.MudaDirecao(cJogoCobra::Baixo);
    QCOMPARE(jogo.DirecaoAtual(), cJogoCobra::Cima);
    QCOMPARE(jogo.Passo(), cJogoCobra::Andou);
    // One step up from a head starting at (20, 20) lands on (20, 19).
    QCOMPARE(jogo.Cabeca(), QPoint(20, 19));
}

void TstExtras::jogoTerminaNaBorda()
{
    cJogoCobra jogo;
    QPoint ultima;
    int passos = 0;
    // The 1000-step bound stops the loop if the game never ended.
    while (jogo.Passo() != cJogoCobra::FimDeJogo && passos < 1000) {
        ultima = jogo.Cabeca();
        ++passos;
    }
    // Runs right from column 20; drawn on column 99, the next tick ends it.
    QCOMPARE(ultima, QPoint(99, 20));
    // Going from column 20 to 99 takes 79 moves, each counted; the 80th would reach column 100,
    // which is off the board.
    QCOMPARE(passos, 79);
    // The cell two behind the starting head is clear once the tail has moved past it.
    QVERIFY(!jogo.Pintada(18, 20));
}

void TstExtras::jogoParaDeCrescerEmDuzentos()
{
    cJogoCobra jogo;
    // A serpentine through rows 20 and below, with food always one cell ahead.
    int passos = 0;
    while (passos < 400) {
        const QPoint c = jogo.Cabeca();
        // Rows at an even offset from row 20 are run rightward, odd ones leftward.
        const bool linhaPar = (c.y() - 20) % 2 == 0;
        // After one step down the snake turns into the new row's direction; it turns down at
        // column 97 going right or column 3 going left, keeping clear of the border.
        if (jogo.DirecaoAtual() == cJogoCobra::Baixo)
            jogo.MudaDirecao(linhaPar ? cJogoCobra::Direita : cJogoCobra::Esquerda);
        else if ((linhaPar && c.x() >= 97) || (!linhaPar && c.x() <= 3))
            jogo.MudaDirecao(cJogoCobra::Baixo);
        QPoint frente = c;
        switch (jogo.DirecaoAtual()) {
        case cJogoCobra::Direita: frente.rx() += 1; break;
        case cJogoCobra::Esquerda: frente.rx() -= 1; break;
        case cJogoCobra::Baixo: frente.ry() += 1; break;
        case cJogoCobra::Cima: frente.ry() -= 1; break;
        }
        // Placing food on the cell ahead makes every tick a meal, so Passo must return Comeu each
        // time.
        jogo.Pinta(frente.x(), frente.y());
        QCOMPARE(jogo.Passo(), cJogoCobra::Comeu);
        ++passos;
        // Length may never pass SegmentosMaximos at any step, and after 400 meals it must sit
        // exactly on it.
        QVERIFY(jogo.Segmentos() <= cJogoCobra::SegmentosMaximos);
    }
    QCOMPARE(jogo.Segmentos(), cJogoCobra::SegmentosMaximos);
    // Meals shorten the tick down to 1 ms, then it stays between 1 and 2.
    QVERIFY(jogo.Intervalo() >= 1 && jogo.Intervalo() <= 2);
}

void TstExtras::fimDoJogoFechaSoOJogo()
{
    QMainWindow principal;
    principal.show();
    // Qt quits on lastWindowClosed by default, so a zero count shows the game's own closing did
    // not end the program.
    QSignalSpy ultimaJanela(qApp, &QGuiApplication::lastWindowClosed);
    cAvisosRegistrados avisos;
    QPointer<frmOculto> jogo = AbreJogo(&principal, &avisos);
    QVERIFY(jogo && jogo->isVisible());
    // With no keys pressed the snake runs into the border and the game ends by itself; the
    // QPointer turns null once the window is deleted.
    QTest::mouseClick(jogo->cmdIniciar, Qt::LeftButton);
    QVERIFY(AguardaCondicao([&] { return jogo.isNull(); }, 10000));
    // The game over text goes through avisos, so the test is not blocked by a dialog.
    QCOMPARE(avisos.mensagens, QStringList{QStringLiteral("Game Over!!! Muahahahah!!")});
    QVERIFY(principal.isVisible());
    QCOMPARE(ultimaJanela.count(), 0);
}

void TstExtras::fecharOJogoNaoEncerraOPrograma()
{
    QMainWindow principal;
    principal.show();
    QSignalSpy ultimaJanela(qApp, &QGuiApplication::lastWindowClosed);
    cAvisosRegistrados avisos;
    QPointer<frmOculto> jogo = AbreJogo(&principal, &avisos);
    QTest::mouseClick(jogo->cmdIniciar, Qt::LeftButton);
    // A key is sent so the window is closed during a running game.
    QTest::keyClick(jogo, Qt::Key_Down);
    // close() returning true means the window accepted the close.
    QVERIFY(jogo->close());
    QVERIFY(AguardaCondicao([&] { return jogo.isNull(); }, 2000));
    QVERIFY(principal.isVisible());
    QCOMPARE(ultimaJanela.count(), 0);
    // Closing by hand gives no game over message.
    QVERIFY(avisos.mensagens.isEmpty());
}

void TstExtras::terceiroCliqueNaVersaoAbreOJogo()
{
    QMainWindow principal;
    principal.show();
    cAvisosRegistrados avisos;
    // findChild searches recursively, so the game is found under principal whether it is parented
    // to it or to this window.
    frmVersao versao(avisos, &principal);
    QCOMPARE(versao.windowTitle(), QStringLiteral("Tavrino 1.52 - Versão"));
    QCOMPARE(versao.Label[1]->text(), QStringLiteral("Versão: 1.52.a"));
    versao.show();
    auto jogoAberto = [&] { return principal.findChild<frmOculto*>() != nullptr; };
    // Two clicks on the version line only count; the window stays up and no game opens.
    QTest::mouseClick(versao.Label[1], Qt::LeftButton);
    QTest::mouseClick(versao.Label[1], Qt::LeftButton);
    QVERIFY(versao.isVisible());
    QVERIFY(!jogoAberto());
    // The third click hides the version window and opens the game.
    QTest::mouseClick(versao.Label[1], Qt::LeftButton);
    QVERIFY(!versao.isVisible());
    QVERIFY(jogoAberto());
    QVERIFY(principal.findChild<frmOculto*>()->isVisible());
    // The game is deleted outright, so only the count kept by frmVersao carries into the next
    // click.
    delete principal.findChild<frmOculto*>();
    // The count stays with the window: the next click opens the game again.
    versao.show();
    QTest::mouseClick(versao.Label[1], Qt::LeftButton);
    QVERIFY(jogoAberto());
    delete principal.findChild<frmOculto*>();
}

void TstExtras::enderecoEFundoDaVersao()
{
    cLancadorGravado l;
    cAvisosRegistrados avisos;
    // No parent here, since no game is opened in this test.
    frmVersao versao(avisos);
    versao.show();
    // The label at index 10 holds the address; a click opens paginaInicial and hides the window.
    QTest::mouseClick(versao.Label[10], Qt::LeftButton);
    QCOMPARE(l.enderecos, QList<QUrl>{QUrl(LeInstalacao().paginaInicial)});
    QVERIFY(!versao.isVisible());
    // A click anywhere else (the other lines let it through) just hides the window.
    versao.show();
    QTest::mouseClick(versao.Label[3], Qt::LeftButton);
    QVERIFY(!versao.isVisible());
    // Still one URL: the second click opened nothing.
    QCOMPARE(l.enderecos.size(), 1);
}

void TstExtras::janelaPrincipalAbreManualEMenusDeAjuda()
{
    // A stored test on the command line keeps the port closed.
    const QString referencia = QFINDTESTDATA("../records/dados/referencia.stf");
    // QFINDTESTDATA returns an empty string when the file is not found.
    QVERIFY(!referencia.isEmpty());
    QTemporaryDir portas, raiz;
    // Both variables are set to fresh temporary directories before frmGauges is constructed, so
    // they are in place when it starts.
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = referencia;
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    // A no-op, so nothing runs if the window asks to finish the program; it is later swapped for a
    // flag.
    janela.FinalizaPrograma = [] {};
    janela.show();
    janela.Carrega();
    // Made after Carrega, so only launches from this point on are recorded.
    cLancadorGravado l;
    l.instalados = {QStringLiteral("evince")};
    janela.activateWindow();
    // F1 goes to the active window; waiting makes sure the key is not sent before activation.
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    QTest::keyClick(&janela, Qt::Key_F1);
    QCOMPARE(l.programas.size(), 1);
    // Argument 1 is the page number, placed after the reader's page option.
    QCOMPARE(l.programas.at(0).argumentos.at(1), QString::number(PaginaManual(SecaoManual::Principal)));

    auto acao = [&](const char* nome) { return janela.findChild<QAction*>(QLatin1String(nome)); };
    QVERIFY(acao("menuVersao"));
    acao("menuVerificarAtualizacao")->trigger();
    QCOMPARE(l.enderecos, QList<QUrl>{QUrl(LeInstalacao().paginaSoftware)});
    avisos.Limpa();
    acao("menuAcessoRemoto")->trigger();
    // Remote access is unconfigured, so one warning appears and the launch count stays at the
    // reader's single launch.
    QCOMPARE(avisos.mensagens.size(), 1);
    QCOMPARE(l.programas.size(), 1);

    // A click on the maker's logo opens the home page.
    emit janela.Logos().logoFabricaClicado();
    // The update page opened earlier plus the home page.
    QCOMPARE(l.enderecos.size(), 2);
    QCOMPARE(l.enderecos.last(), QUrl(LeInstalacao().paginaInicial));
    // The engineering window's "jogo" opens the game; closing it leaves the program running.
    bool encerrou = false;
    janela.FinalizaPrograma = [&encerrou] { encerrou = true; };
    emit janela.JanelaDepuracao()->jogoPedido();
    QPointer<frmOculto> jogo;
    // QTRY_VERIFY retries until the game exists under the debug window and is visible; the
    // assignment inside the condition keeps the pointer for the steps below.
    QTRY_VERIFY((jogo = janela.JanelaDepuracao()->findChild<frmOculto*>()) && jogo->isVisible());
    jogo->close();
    // Either deleted or just hidden is accepted.
    QTRY_VERIFY(!jogo || !jogo->isVisible());
    QVERIFY(!encerrou);
    QVERIFY(!janela.Encerrando());
    // Set back to a no-op so the shutdown that follows is not counted as the game ending the
    // program.
    janela.FinalizaPrograma = [] {};
    janela.Encerra();
}

// QTEST_MAIN builds the application object these widget tests need and runs every slot in order.
QTEST_MAIN(TstExtras)
#include "tst_extras.moc"
