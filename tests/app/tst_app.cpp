// Helpers, event log, message box, start-up and shutdown of the main window.
#include "aguarda.h"
#include "flow/ui/frmdebug.h"
#include "app/ui/frmgauges.h"
#include "app/ui/geometriajanela.h"
#include "app/ui/divisores.h"
#include "display/ui/graderesultados.h"
#include "app/ui/configuracoes.h"
#include "settings/ui/frmcalibentradas.h"
#include "settings/ui/frmconfigescalas.h"
#include "settings/ui/frmconfiggerais.h"
#include <QComboBox>
#include "app/ui/frmmsgbox.h"
#include "app/ui/painelcomparacao.h"
#include "display/ui/picturegrafico.h"
#include "app/ui/painelstatus.h"
#include "display/ui/painelgauges.h"
#include "flow/ui/painelcontrole.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "app/sistema.h"
#include "base/caminhos.h"
#include "records/testesabertos.h"
#include "records/ui/painelcorridas.h"
#include "records/ui/rotuloelidido.h"
#include "display/ui/cvertical.h"
#include "display/ui/picturebox.h"
#include "display/ui/cmontafundogauge.h"
#include "display/facesgauge.h"
#include "display/geometriagauge.h"
#include "flow/ui/painelaovivo.h"
#include "flow/medicao.h"
#include "flow/ui/sonsensaio.h"
#include "bancosimulado.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include "settings/unidades.h"
#include <QtTest>
#include <cmath>

// Qt Test runs each private slot below as one test, in the order declared; initTestCase runs once
// first and init before every test and every data row. State outside the log carries from one test
// to the next: environment variables, the global decimal separator and units, and files under the
// shared data root.
class TstApp : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_raiz;

private slots:
    // Settings files go to a scratch data root, never to the user's.
    void initTestCase() { qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit()); }

    // Runs before each test and each data row, so every test sees an empty, active event log
    // numbered from zero.
    void init()
    {
        cRegistroEventos::instancia().Limpa();
        // The counter is reset separately from Limpa: registroNumeraENaoGravaForaDaDepuracao
        // leaves it at 1234570, and avisoComJanelaModalUsaCaixaPadrao expects its lines to start
        // at 000000.
        cRegistroEventos::instancia().ContadorEventos = 0;
        // Logging must be on again, because registroNumeraENaoGravaForaDaDepuracao switches it off
        // part-way through.
        cRegistroEventos::instancia().DefineAtivo(true);
    }

    // Each name_data slot builds a table of rows; Qt Test then runs the slot of the same name once
    // per row, reading the row with QFETCH.
    void formataNumero_data();
    void formataNumero();
    void leNumero_data();
    void leNumero();
    void separadorDoLocal();
    void codigoCurto_data();
    void codigoCurto();
    void registroNumeraENaoGravaForaDaDepuracao();
    void arquivoDepuracao_data();
    void arquivoDepuracao();
    void linhaComando();
    void avisoContaRegressivaEFechaSozinho();
    void avisosSeguidosUmAposOutro();
    void avisoFechaNoOk();
    void avisoLarguraMinimaEDuasLinhas();
    void avisoComJanelaModalUsaCaixaPadrao();
    void inicioNavegacaoNaoAbrePorta();
    void restaurarRespondidoNaoNadaMuda();
    void restaurarMantemUmSoEstadoDosSlots();
    void calibracaoTrazAsLeiturasAoVivo();
    void janelaVoltaOndeFicou();
    void divisoresArrastadosFicam();
    void dialogoAbreVariosComResumo();
    void encerrarDuasVezesEncerraUmaVez();
    void inicioSemPortaLocalizaEConecta();
    void navegacaoCarregaTesteEExportaCsv();
    void controlesDoPainel();
    void espacoEExportacaoSemEnsaio();
    void valoresDoControladorValemAteOBancoResponder();
    void fluxoAlvoDeTodosOsTestesCarregados();

    // The main window's layout and live displays.
    void janelaDispostaAntesDaPrimeiraMensagem();
    void leiturasInteirasNoMenorTamanho_data();
    void leiturasInteirasNoMenorTamanho();
    void gaugeVariavelComUnidadeCarregada();
    void mostradoresSeguemValidade();

    // The settings windows.
    void telasDeConfiguracao();
};

// Each case gives two rows: separator code 1 with the comma text, and code 3 with the same text
// using a point. Codes 1 and 3 are the values separadorDoLocal shows for Brazilian Portuguese and
// US English.
void TstApp::formataNumero_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("casas");
    QTest::addColumn<QString>("texto");
    // Value, decimal places and the expected text with a comma. The rows with -1 places expect
    // three significant digits: 0.1234 gives "0,123", 5.678 gives "5,68", 56.78 gives "56,8" and
    // 123.4 gives "123". The -0.0004 row expects no minus sign once it rounds to zero.
    const struct {
        double v;
        int c;
        const char* virgula;
    } casos[] = {{3.14159, 2, "3,14"}, {3, 2, "3,00"},    {0, 2, "0,00"},     {0.5, 1, "0,5"},
                 {-0.5, 1, "-0,5"},    {2.5, 0, "3"},     {-2.5, 0, "-2"},    {0.1234, -1, "0,123"},
                 {123.4, -1, "123"},   {5.678, -1, "5,68"}, {56.78, -1, "56,8"}, {-0.0004, 3, "0,000"},
                 {1234567.5, 1, "1234567,5"},
                 // Halves of the decimal value go away from zero, whatever its binary neighbour.
                 {6.965, 2, "6,97"}, {69.835, 2, "69,84"}, {-6.965, 2, "-6,97"}, {9.995, 2, "10,00"},
                 {0.0005, 3, "0,001"}, {1.005, 2, "1,01"}, {2.675, 2, "2,68"}};
    for (const auto& c : casos) {
        const QString virgula = QString::fromLatin1(c.virgula);
        // The row name carries the expected text, for example "virgula 3,14" and "ponto 3,14", so
        // a failing case can be told from its name.
        QTest::addRow("virgula %s", c.virgula) << 1 << c.v << c.c << virgula;
        // The string is copied first because QString::replace changes the string it is called on.
        QTest::addRow("ponto %s", c.virgula) << 3 << c.v << c.c << QString(virgula).replace(',', '.');
    }
}

// Sets the global separator from the row before formatting. The global keeps the last row's value
// afterwards, so later tests that depend on it set it themselves.
void TstApp::formataNumero()
{
    QFETCH(int, separador);
    QFETCH(double, valor);
    QFETCH(int, casas);
    QFETCH(QString, texto);
    SeparadorDecimal = separador;
    QCOMPARE(FormataNumero(valor, casas), texto);
}

// The same input texts are tried under both separators. The normalizado column is the text
// LeNumero leaves in its argument: either separator becomes the current one and the outer spaces
// go. For example, under the comma "  -2,25 " becomes "-2,25" with value -2.25, while "1,2.3"
// becomes "1,2,3" and yields NaoNumero.
void TstApp::leNumero_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("normalizado");
    for (int s : {1, 3}) {
        const QString sep = s == 1 ? QStringLiteral(",") : QStringLiteral(".");
        const QByteArray n = s == 1 ? "virgula " : "ponto ";
        // QByteArray plus a C string gives the row name, for example "virgula 1.5".
        QTest::newRow(n + "1.5") << s << "1.5" << 1.5 << "1" + sep + "5";
        QTest::newRow(n + "1,5") << s << "1,5" << 1.5 << "1" + sep + "5";
        QTest::newRow(n + "espacos") << s << "  -2,25 " << -2.25 << "-2" + sep + "25";
        QTest::newRow(n + "inteiro") << s << "42" << 42.0 << "42";
        QTest::newRow(n + "vazio") << s << "" << NaoNumero << "";
        QTest::newRow(n + "letras") << s << "abc" << NaoNumero << "abc";
        QTest::newRow(n + "dois separadores") << s << "1,2.3" << NaoNumero << "1" + sep + "2" + sep + "3";
        QTest::newRow(n + "espaco interno") << s << "1 5" << NaoNumero << "1 5";
    }
}

// LeNumero rewrites its argument, so it works on a copy. Three checks follow: the value returned,
// the rewritten text, and whether NumeroValido on that text agrees with a number having been read.
void TstApp::leNumero()
{
    QFETCH(int, separador);
    QFETCH(QString, texto);
    QFETCH(double, valor);
    QFETCH(QString, normalizado);
    SeparadorDecimal = separador;
    QString t = texto;
    QCOMPARE(LeNumero(t), valor);
    QCOMPARE(t, normalizado);
    QCOMPARE(NumeroValido(t), valor != NaoNumero);
}

// Starting from 0 shows that each call writes the value: pt_BR gives 1 (comma) and en_US gives 3
// (point).
void TstApp::separadorDoLocal()
{
    SeparadorDecimal = 0;
    DefineSeparadorDecimal(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(int(SeparadorDecimal), 1);
    DefineSeparadorDecimal(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(int(SeparadorDecimal), 3);
}

// In an 11-character code the rows drop a leading zero from the first and from the last
// dot-separated group; the middle group is never touched. For example, "017.302.093" becomes
// "17.302.93". A 10-character code comes back unchanged, and so does an empty one.
void TstApp::codigoCurto_data()
{
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("curto");
    QTest::newRow("0AA.BBB.0CC") << "017.302.093" << "17.302.93";
    QTest::newRow("0AA.BBB.CCC") << "017.302.193" << "17.302.193";
    QTest::newRow("sem zeros") << "117.302.193" << "117.302.193";
    QTest::newRow("AAA.BBB.0CC") << "117.302.093" << "117.302.93";
    QTest::newRow("10 caracteres") << "17.302.093" << "17.302.093";
    QTest::newRow("vazio") << "" << "";
}

void TstApp::codigoCurto()
{
    QFETCH(QString, codigo);
    QFETCH(QString, curto);
    QCOMPARE(CodigoCurto(codigo), curto);
}

// Each logged line gets a six-digit counter prefix. At 1234567 only the last six digits show, as
// "234567".
void TstApp::registroNumeraENaoGravaForaDaDepuracao()
{
    auto& r = cRegistroEventos::instancia();
    RegistraEvento(QStringLiteral("primeira"));
    RegistraEvento(QStringLiteral("segunda"));
    QCOMPARE(r.Linhas(), QStringList({"000000: primeira", "000001: segunda"}));
    r.ContadorEventos = 1234567;
    RegistraEvento(QStringLiteral("longa"));
    QCOMPARE(r.Linhas().last(), QStringLiteral("234567: longa"));
    // While logging is off, a call adds no line; the size stays at 3.
    r.DefineAtivo(false);
    RegistraEvento(QStringLiteral("ignorada"));
    QCOMPARE(r.Linhas().size(), 3);

    // The engineering window shows the newest line on top.
    frmDEBUG janela;
    r.DefineAtivo(true);
    RegistraEvento(QStringLiteral("a"));
    RegistraEvento(QStringLiteral("b"));
    // "longa" took 1234567 and "a" takes 234568, so the call made while logging was off used up no
    // number.
    QVERIFY(janela.DEBUGText->toPlainText().startsWith(QStringLiteral("234569: b\n234568: a")));
}

// The first line, with its spaces trimmed, must read "sdebug" in any letter case. A near spelling,
// the word on a second line, an empty file and binary bytes all count as off.
void TstApp::arquivoDepuracao_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("depuracao");
    QTest::newRow("sdebug com espacos") << QByteArray("   sdebug  \r\nresto") << true;
    QTest::newRow("SDEBUG") << QByteArray("SDEBUG") << true;
    QTest::newRow("DEBUG") << QByteArray("DEBUG\r\n") << false;
    QTest::newRow("*debug") << QByteArray("*debug\r\n") << false;
    QTest::newRow("segunda linha") << QByteArray("\r\nSDEBUG\r\n") << false;
    QTest::newRow("vazio") << QByteArray() << false;
    QTest::newRow("binario") << QByteArray("\x00\xff\xfe", 3) << false;
}

// Each row writes its bytes to debug.ini in a fresh folder. A missing file must also read as off.
void TstApp::arquivoDepuracao()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, depuracao);
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("debug.ini"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    QCOMPARE(LeArquivoDepuracao(caminho), depuracao);
    QVERIFY(!LeArquivoDepuracao(pasta.filePath(QStringLiteral("ausente.ini"))));
}

// The file name has a space and a non-ASCII letter and is wrapped in double quotes, as a shell
// passes it. LimpaLinhaComando must return the bare path.
void TstApp::linhaComando()
{
    QTemporaryDir pasta;
    const QString teste = pasta.filePath(QStringLiteral("Cabeçote 1.stf"));
    QFile f(teste);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString outro = pasta.filePath(QStringLiteral("nota.txt"));
    QFile g(outro);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.close();

    QCOMPARE(LimpaLinhaComando(QStringLiteral("\"") + teste + QStringLiteral("\"")), teste);
    // EhArquivoDeTeste accepts only the .stf file that exists. A missing .stf, an existing file
    // with another extension and an empty path are all refused.
    QVERIFY(EhArquivoDeTeste(LimpaLinhaComando(QStringLiteral("\"") + teste + QStringLiteral("\""))));
    QVERIFY(!EhArquivoDeTeste(pasta.filePath(QStringLiteral("faltando.stf"))));
    QVERIFY(!EhArquivoDeTeste(outro));
    QVERIFY(!EhArquivoDeTeste(QString()));
}

// A sampler timer records each new caption of the OK button while the notice shows, in the order
// seen. This is how the test checks the countdown from "OK (2)" to "OK (1)".
void TstApp::avisoContaRegressivaEFechaSozinho()
{
    cAvisosJanela avisos(nullptr);
    QStringList legendas;
    QTimer espiao;
    // The sampler only fires while events are being processed, so it collects captions during the
    // wait below.
    espiao.callOnTimeout([&] {
        frmMsgbox* j = avisos.Janela();
        if (j->isVisible() && (legendas.isEmpty() || legendas.last() != j->OKButton->text()))
            legendas << j->OKButton->text();
    });
    espiao.start(20);
    QElapsedTimer relogio;
    relogio.start();
    // The notice does not hold the caller up: it counts and closes by itself.
    avisos.MostraAviso(QStringLiteral("Porta COM3 Selecionada"), 2);
    // MostraAviso must return at once; 500 ms is far below the two seconds the notice lasts.
    QVERIFY(relogio.elapsed() < 500);
    QVERIFY(avisos.Janela()->isVisible());
    QVERIFY(avisos.AvisoNaTela());
    // 4000 leaves room above the 2600 ms upper bound checked next.
    QVERIFY(AguardaCondicao([&] { return !avisos.Janela()->isVisible(); }, 4000));
    const qint64 decorrido = relogio.elapsed();
    // A two-second notice must close no earlier than 1950 ms and no later than 2600 ms after it
    // was shown.
    QVERIFY2(decorrido >= 1950 && decorrido < 2600, qPrintable(QString::number(decorrido)));
    QVERIFY(!avisos.AvisoNaTela());
    QVERIFY(legendas.contains(QStringLiteral("OK (2)")));
    QVERIFY(legendas.contains(QStringLiteral("OK (1)")));
    QVERIFY(legendas.indexOf(QStringLiteral("OK (2)")) < legendas.indexOf(QStringLiteral("OK (1)")));
    QCOMPARE(avisos.Janela()->windowTitle(), QStringLiteral("Tavrino 1.52 - Aviso"));
}

// MostraAviso is called three times, with 1 s each. The time bound shows that the repeated
// "Segundo" adds no third second: two notices take about 2000 ms, accepted between 1900 and 3000.
void TstApp::avisosSeguidosUmAposOutro()
{
    // A second notice waits for the first; each gets its own time, and the countdown goes on
    // while the program is busy elsewhere (a blocked loop must not freeze it at "OK (1)").
    cAvisosJanela avisos(nullptr);
    // Only a change of text is recorded, so the list shows the order of distinct notices.
    QStringList vistos;
    QTimer espiao;
    espiao.callOnTimeout([&] {
        frmMsgbox* j = avisos.Janela();
        if (j->isVisible() && (vistos.isEmpty() || vistos.last() != j->MsgTexto->text())) vistos << j->MsgTexto->text();
    });
    espiao.start(20);
    QElapsedTimer relogio;
    relogio.start();
    avisos.MostraAviso(QStringLiteral("Primeiro"), 1);
    avisos.MostraAviso(QStringLiteral("Segundo"), 1);
    avisos.MostraAviso(QStringLiteral("Segundo"), 1);
    QVERIFY(AguardaCondicao([&] { return !avisos.AvisoNaTela(); }, 5000));
    QCOMPARE(vistos, (QStringList{QStringLiteral("Primeiro"), QStringLiteral("Segundo")}));
    QVERIFY2(relogio.elapsed() >= 1900 && relogio.elapsed() < 3000, qPrintable(QString::number(relogio.elapsed())));
}

// The click comes 150 ms after a five-second notice opens. Closing in under 1000 ms shows the OK
// button ends the notice without waiting out its countdown.
void TstApp::avisoFechaNoOk()
{
    cAvisosJanela avisos(nullptr);
    avisos.MostraAviso(QStringLiteral("Teste"), 5);
    QElapsedTimer relogio;
    relogio.start();
    QTimer::singleShot(150, [&] { QTest::mouseClick(avisos.Janela()->OKButton, Qt::LeftButton); });
    QVERIFY(AguardaCondicao([&] { return !avisos.Janela()->isVisible(); }, 3000));
    QVERIFY(relogio.elapsed() < 1000);
    QVERIFY(!avisos.AvisoNaTela());
}

// MostraTexto shows a notice with no OK button. Its width is 4000 / 15, which is 266 pixels in
// integer division.
void TstApp::avisoLarguraMinimaEDuasLinhas()
{
    cAvisosJanela avisos(nullptr);
    avisos.MostraTexto(QStringLiteral("Ok"));
    frmMsgbox* j = avisos.Janela();
    QVERIFY(j->isVisible());
    QVERIFY(!j->OKButton->isVisible());
    QCOMPARE(j->width(), 4000 / 15);
    avisos.FechaAviso();
    QVERIFY(!j->isVisible());
    // After FechaAviso the OK button must be usable again for the next notice.
    QVERIFY(j->OKButton->isEnabled());

    const QString duas = QStringLiteral("Não foi possível comunicar com o Banco de Fluxo nas portas seriais disponíveis.\n"
                                        "Verifique as ligações cabos e se a máquina está ligada");
    // Lays out a two-line text directly. The label must be at least two line-spacings tall, and
    // the window must grow past the minimum width.
    j->Dispoe(duas, true);
    QVERIFY(j->MsgTexto->height() >= 2 * j->MsgTexto->fontMetrics().lineSpacing());
    QVERIFY(j->width() > 4000 / 15);
    // Label and button centred; button below the label.
    QVERIFY(qAbs(j->MsgTexto->x() * 2 + j->MsgTexto->width() - j->width()) <= 1);
    QVERIFY(qAbs(j->OKButton->x() * 2 + j->OKButton->width() - j->width()) <= 1);
    QVERIFY(j->OKButton->y() >= j->MsgTexto->y() + j->MsgTexto->height());
}

// While a modal dialog runs, the notice falls back to a standard QMessageBox titled "Tavrino" and
// logs two lines about it.
void TstApp::avisoComJanelaModalUsaCaixaPadrao()
{
    cAvisosJanela avisos(nullptr);
    QDialog modal;
    modal.setModal(true);
    QString textoCaixa;
    // The notice returns at once, above the modal window.
    bool voltou = false;
    // With the dialog as context, the single shot fires inside the event loop that modal.exec()
    // starts, so the notice is raised while the modal window is active.
    QTimer::singleShot(0, &modal, [&] {
        avisos.MostraAviso(QStringLiteral("Aviso dentro do modal"), 2);
        voltou = true;
    });
    // Closes the standard box that the notice falls back to, then the modal window.
    QTimer fecha;
    // Polls every 30 ms for the message box. When it finds one, it keeps the box's text, accepts
    // the box, then accepts the dialog so that exec() returns.
    fecha.callOnTimeout([&] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            textoCaixa = caixa->text();
            QCOMPARE(caixa->windowTitle(), QStringLiteral("Tavrino"));
            caixa->accept();
            modal.accept();
        }
    });
    fecha.start(30);
    modal.exec();
    // voltou shows that MostraAviso returned before the modal loop ended.
    QVERIFY(voltou);
    QCOMPARE(textoCaixa, QStringLiteral("Aviso dentro do modal"));
    const QStringList& l = cRegistroEventos::instancia().Linhas();
    QVERIFY(l.size() >= 2);
    // Init reset the counter, so the fallback's two lines are numbered 000000 and 000001.
    QCOMPARE(l[l.size() - 2], QStringLiteral("000000: PROBLEMA DE PROGRAMACAO:. O texto <Aviso dentro do modal> teve que ser aberto via modo direto."));
    QCOMPARE(l.last(), QStringLiteral("000001: PROBLEMA DE PROGRAMACAO:  Foi tentato abrir o SUPERMSGBOX dentro de form modal"));
}

// A quoted .stf path on the command line starts the window in browsing mode. The file is left
// pending, the open dialog starts in its folder, and no serial port is opened.
void TstApp::inicioNavegacaoNaoAbrePorta()
{
    QTemporaryDir portas, dados;
    // Each window test points TAVRINO_PORTAS at its own empty scratch folder.
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    const QString teste = dados.filePath(QStringLiteral("Motor A.stf"));
    QFile f(teste);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("\"") + teste + QStringLiteral("\"");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.show();
    janela.Carrega();
    QVERIFY(janela.Sistema().ModoNavegacao);
    QCOMPARE(janela.Sistema().ArquivoPendente, teste);
    QCOMPARE(janela.Sistema().PastaInicialDialogo, dados.path());
    QVERIFY(!janela.Sistema().Enlace.Serial.PortOpen());
    QVERIFY(avisos.textos.isEmpty());
    // Browsing opens on the screen where stored tests are shown.
    QVERIFY(janela.Comparacao().TelaVisualizacao);
    QVERIFY(janela.windowTitle().startsWith(QStringLiteral("Tavrino 1.52 - ")));
    QCOMPARE(janela.Status().lblFlag[0]->text(), QStringLiteral("Desconectado"));
    // Even in browsing mode the update timer runs and reading stays enabled.
    QVERIFY(janela.Sistema().TimerUpdate.isActive());
    QVERIFY(janela.Sistema().Enlace.LeituraHabilitada());
    // Shutdown calls FinalizaPrograma, so it is replaced with an empty function before Encerra.
    // encerrarDuasVezesEncerraUmaVez counts these calls.
    janela.FinalizaPrograma = [] {};
    janela.Encerra();
}

// The recorder answers no to the restore question. Avisos are cleared after Carrega, so only the
// restore's own messages count.
void TstApp::restaurarRespondidoNaoNadaMuda()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    avisos.resposta = false;
    janela.DefineAvisos(&avisos);
    janela.Carrega();
    avisos.Limpa();
    const int porta = janela.Sistema().Enlace.PortaNumero;
    janela.menuRestaurar->trigger();
    // Exactly one question is asked, with the warning text; after the no, nothing changes, and the
    // port number stays the same.
    QCOMPARE(avisos.perguntas.size(), 1);
    QVERIFY(avisos.perguntas[0].startsWith(QStringLiteral("ATENÇÃO: Suas configurações atuais serão perdidas!!! Continuar?\n\n")));
    QVERIFY(avisos.perguntas[0].endsWith(QStringLiteral("\n               Não maximize o programa durante esta operação.")));
    QVERIFY(avisos.textos.isEmpty());
    QCOMPARE(janela.Sistema().Enlace.PortaNumero, porta);
    janela.FinalizaPrograma = [] {};
    janela.Encerra();
}

// After the defaults are restored, the slot panel, the graph and the test in use agree on
// which tests are open and shown.
void TstApp::restaurarMantemUmSoEstadoDosSlots()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    // Answering yes lets the restore go ahead.
    avisos.resposta = true;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.Carrega();
    cCorridas& c = janela.Sistema().Corridas;
    const QString arquivo = QFINDTESTDATA("../records/dados/referencia.stf");
    // Every file dialog answers with the reference file. It is set before MudaTeste because
    // loading into slot 2 brings that file in, whose name is checked at the end.
    avisos.respostaDialogo = [&](const QString&, ModoDialogo, const QString&) { return arquivo; };
    QVERIFY(c.MudaTeste(2));
    QVERIFY(c.Carregada(2));
    // Slot 2 stays loaded but is hidden, so the restore must carry over a hidden test.
    c.ClicaCaixa(2, false);
    janela.menuRestaurar->trigger();
    cPainelComparacao& k = janela.Comparacao();
    // For each of the five slots, the panel's checkbox, the panel's label and the graph's curve
    // flag must all match cCorridas.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(k.fraCorridas->chkCorrida[size_t(i)]->isChecked(), c.Visivel(i));
        QCOMPARE(k.fraCorridas->lblCorridaS[size_t(i)]->text(), c.NomeExibido(i));
        QCOMPARE(k.picGrafico1->Grafico.Aparencia.CheckCurva[size_t(i)], c.Visivel(i));
    }
    // The test kept open is named everywhere, hidden as it was.
    QVERIFY(c.Carregada(2));
    QVERIFY(!c.Visivel(2));
    QCOMPARE(c.NomeExibido(2), QStringLiteral("referencia.stf"));
    janela.Encerra();
}

// A calibration started from the graphs screen is watched on the live values.
void TstApp::calibracaoTrazAsLeiturasAoVivo()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.Carrega();
    // Switching to the visualisation screen first shows that the calibration signal is what takes
    // it away.
    janela.Comparacao().MostraVisualizacao(true);
    QVERIFY(janela.Comparacao().TelaVisualizacao);
    emit janela.Sistema().Calibracao.calibracaoIniciada();
    QVERIFY(!janela.Comparacao().TelaVisualizacao);
    janela.Encerra();
}

// The window opens where the operator left it.
void TstApp::janelaVoltaOndeFicou()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    // With lembraGeometria on, the size is stored in Config/Janela.ini under the data root; that
    // file is removed at the end.
    opcoes.lembraGeometria = true;
    {
        frmGauges janela(opcoes);
        cAvisosRegistrados avisos;
        janela.DefineAvisos(&avisos);
        janela.FinalizaPrograma = [] {};
        janela.show();
        janela.Carrega();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.resize(1180, 720);
        // QTRY_COMPARE waits, because the window system can apply a resize later.
        QTRY_COMPARE(janela.size(), QSize(1180, 720));
        janela.Encerra();
    }
    frmGauges outra(opcoes);
    cAvisosRegistrados avisos;
    outra.DefineAvisos(&avisos);
    outra.FinalizaPrograma = [] {};
    outra.show();
    outra.Carrega();
    // The second window must report the restore as done and reach the size left by the first.
    QVERIFY(RestauraGeometriaJanela(&outra));
    QTRY_COMPARE(outra.size(), QSize(1180, 720));
    outra.Encerra();
    QFile::remove(m_raiz.filePath(QStringLiteral("Config/Janela.ini")));
}

// The handles between the table, the graph and the dials move them, stay where they were left
// after a restart, and a double click gives the layout its own proportions back.
void TstApp::divisoresArrastadosFicam()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    // Starts without a stored layout, so the first window has its default proportions.
    QFile::remove(m_raiz.filePath(QStringLiteral("Config/Janela.ini")));
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.lembraGeometria = true;
    // Presses at the middle of the handle, moves by passo and releases there. The move is a
    // QMouseEvent built by hand so that its buttons carry the held left button.
    auto arrasta = [](QWidget* linha, QPoint passo) {
        const QPoint meio = linha->rect().center();
        QTest::mousePress(linha, Qt::LeftButton, {}, meio);
        QMouseEvent mover(QEvent::MouseMove, QPointF(meio + passo), linha->mapToGlobal(QPointF(meio + passo)),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(linha, &mover);
        QTest::mouseRelease(linha, Qt::LeftButton, {}, meio + passo);
    };
    // Sizes carried from the first window to the second.
    int alturaTabela = 0, larguraGrafico = 0;
    {
        frmGauges janela(opcoes);
        cAvisosRegistrados avisos;
        janela.DefineAvisos(&avisos);
        janela.FinalizaPrograma = [] {};
        janela.show();
        janela.Carrega();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        janela.resize(1000, 688);
        QTRY_COMPARE(janela.size(), QSize(1000, 688));
        cPainelComparacao& cp = janela.Comparacao();
        const QRect tabela = cp.Grid1->geometry(), grafico = cp.picGrafico1->geometry();
        const QRect dial = janela.Gauges().picGauget->geometry();
        // Dragging the table handle 60 pixels down makes the table 60 taller and pushes the graph
        // down, still above the orifice frame.
        arrasta(janela.Divisores().linhaTabela, QPoint(0, 60));
        QCOMPARE(cp.Grid1->height(), tabela.height() + 60);
        QVERIFY(cp.picGrafico1->y() > grafico.y());
        QCOMPARE(cp.picGrafico1->geometry().bottom() < janela.Controles().fraOrificios->y(), true);
        // Dragging the column handle 50 pixels left narrows the graph and the table by 50 and
        // moves the dial 50 left, without overlap.
        arrasta(janela.Divisores().linhaColuna, QPoint(-50, 0));
        QCOMPARE(cp.picGrafico1->width(), grafico.width() - 50);
        QCOMPARE(cp.Grid1->width(), grafico.width() - 50);
        QCOMPARE(janela.Gauges().picGauget->x(), dial.x() - 50);
        QVERIFY(!janela.Gauges().picGauget->geometry().intersects(cp.picGrafico1->geometry()));
        alturaTabela = cp.Grid1->height();
        larguraGrafico = cp.picGrafico1->width();
        janela.Encerra();
    }
    frmGauges outra(opcoes);
    cAvisosRegistrados avisos;
    outra.DefineAvisos(&avisos);
    outra.FinalizaPrograma = [] {};
    outra.show();
    outra.Carrega();
    QVERIFY(QTest::qWaitForWindowExposed(&outra));
    outra.resize(1000, 688);
    QTRY_COMPARE(outra.size(), QSize(1000, 688));
    cPainelComparacao& cp = outra.Comparacao();
    // The second window, at the same size, must come back with the dragged table height and graph
    // width.
    QTRY_COMPARE(cp.Grid1->height(), alturaTabela);
    QCOMPARE(cp.picGrafico1->width(), larguraGrafico);
    // Dragged past its end the table still leaves the graph room.
    arrasta(outra.Divisores().linhaTabela, QPoint(0, 900));
    QVERIFY(cp.picGrafico1->height() >= 100);
    // Double clicks give back the default layout: a shorter table, and a graph int(0.42 × central
    // width) wide. For example, a central width of 1000 gives 420.
    QTest::mouseDClick(outra.Divisores().linhaTabela, Qt::LeftButton);
    QTest::mouseDClick(outra.Divisores().linhaColuna, Qt::LeftButton);
    QVERIFY(cp.Grid1->height() < alturaTabela);
    QCOMPARE(cp.picGrafico1->width(), int(outra.centralWidget()->width() * 0.42));
    outra.Encerra();
    QFile::remove(m_raiz.filePath(QStringLiteral("Config/Janela.ini")));
}

// The open dialog the program shows: large enough to read, the header of the file under the
// cursor beside the list, several files chosen at once.
void TstApp::dialogoAbreVariosComResumo()
{
    QTemporaryDir pasta;
    for (const char* n : {"A.stf", "B.stf"})
        QVERIFY(QFile::copy(QFINDTESTDATA("../records/dados/referencia.stf"), pasta.filePath(QLatin1String(n))));
    QWidget dono;
    dono.resize(1200, 800);
    dono.show();
    cAvisosJanela avisos(&dono);
    QString resumo;
    QSize tamanho;
    // Parented to the owner widget, so it is deleted with it.
    auto* vigia = new QTimer(&dono);
    vigia->setInterval(20);
    // Polls every 20 ms for the modal file dialog and stops at the first sight, so the steps run
    // once. It records the size and points the dialog at A.stf; currentChanged is emitted by hand
    // so the summary label updates. It then selects both files by their quoted names and accepts.
    QObject::connect(vigia, &QTimer::timeout, &dono, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        vigia->stop();
        tamanho = d->size();
        d->selectFile(pasta.filePath(QStringLiteral("A.stf")));
        emit d->currentChanged(pasta.filePath(QStringLiteral("A.stf")));
        resumo = d->findChild<QLabel*>(QStringLiteral("lblResumoTeste"))->text();
        d->selectFile(QStringLiteral("\"A.stf\" \"B.stf\""));
        // accept is called through the meta-object, as a slot.
        QMetaObject::invokeMethod(d, "accept");
    });
    vigia->start();
    // Blocks while the dialog runs; the watcher above closes it.
    const QStringList escolhidos = avisos.DialogoArquivos(QStringLiteral("stf"), pasta.path());
    QCOMPARE(escolhidos.size(), 2);
    // As wide as the screen allows, up to a size where nothing is cut.
    QVERIFY(tamanho.width() >= qMin(900, dono.screen()->availableGeometry().width() - 40));
    QVERIFY2(resumo.contains(QStringLiteral("Pontos: 3")), qPrintable(resumo));
}

void TstApp::encerrarDuasVezesEncerraUmaVez()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    // "nada" is a command line that names no test file.
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    int finalizacoes = 0;
    janela.FinalizaPrograma = [&] { ++finalizacoes; };
    // A settings file in place; a close before start-up has read it must leave it alone.
    const QString config = m_raiz.filePath(QStringLiteral("Config/Config.ini"));
    QDir().mkpath(m_raiz.filePath(QStringLiteral("Config")));
    QFile::remove(config);
    QVERIFY(QFile::copy(QFINDTESTDATA("../settings/dados/Config_exemplo.ini"), config));
    // Reads the whole file in an immediately invoked lambda; the same read is repeated after
    // shutdown.
    const QByteArray antes = [&] { QFile f(config); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    janela.show();
    // Closing the window and then choosing Sair shuts down twice; FinalizaPrograma must run only
    // once.
    janela.close();
    janela.menuSair->trigger();
    QCOMPARE(finalizacoes, 1);
    QCOMPARE([&] { QFile f(config); f.open(QIODevice::ReadOnly); return f.readAll(); }(), antes);
    QVERIFY(janela.Encerrando());
    QVERIFY(!janela.Sistema().TimerUpdate.isActive());
}

void TstApp::inicioSemPortaLocalizaEConecta()
{
    // The simulated bench is built with 5. Start-up must search until it finds it, report "COM5"
    // and end with PortaNumero 5.
    cBancoSimulado sim(5);
    QVERIFY(sim.Pronto());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.show();
    janela.Carrega();
    QCOMPARE(janela.Sistema().Enlace.PortaNumero, 5);
    QVERIFY(avisos.textos.contains(QStringLiteral("Procurando Eletrônica na porta COM5")));
    // Connection is shown as "Conectado" in green (#008000), with up to 5 s allowed for it.
    QVERIFY(AguardaCondicao([&] { return janela.Status().lblFlag[0]->text() == QLatin1String("Conectado"); }, 5000));
    QVERIFY(janela.Status().lblFlag[0]->styleSheet().contains(QStringLiteral("#008000")));
    // Once readings arrive, the second flag shows the rate.
    QVERIFY(AguardaCondicao([&] { return janela.Status().lblFlag[1]->text().startsWith(QLatin1String("Leituras/s: ")); }, 3000));
    // A connected bench enables the PID menu.
    QVERIFY(janela.menu_PID->isEnabled());
    // The bench has separate exhaust constants: both intake/exhaust buttons show.
    QVERIFY(janela.Status().tbtnAdEx[0]->isVisible() && janela.Status().tbtnAdEx[1]->isVisible());
    QVERIFY(janela.Status().lblFlagTeste->text().startsWith(QStringLiteral("Iniciando")));
    janela.Encerra();
}

void TstApp::navegacaoCarregaTesteEExportaCsv()
{
    // The reference file is passed unquoted this time, as the whole command line.
    const QString referencia = QFINDTESTDATA("../records/dados/referencia.stf");
    QVERIFY(!referencia.isEmpty());
    QTemporaryDir portas, saida;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = referencia;
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.Carrega();
    const cRegistrosTeste& r = janela.Sistema().Registros;
    QVERIFY(janela.Sistema().ModoNavegacao);
    QVERIFY(!janela.Sistema().Enlace.Serial.PortOpen());
    // Any warning fails the test, and the joined texts are printed on failure.
    QVERIFY2(avisos.avisos.isEmpty(), qPrintable(avisos.avisos.join('|')));
    // The reference test has three points.
    QCOMPARE(r.UltimoPonto[0], 3.0);
    // Loaded into slot 0 and drawn in its colour on the visualisation screen.
    QVERIFY(janela.Comparacao().TelaVisualizacao);
    const QImage grafico = janela.Comparacao().picGrafico1->grab().toImage();
    int vermelhos = 0;
    // Counts pixels of exactly (255, 0, 0). Blended edge pixels do not count, so the bar is kept
    // low at 20.
    for (int y = 0; y < grafico.height(); ++y)
        for (int x = 0; x < grafico.width(); ++x)
            if (grafico.pixelColor(x, y) == QColor(255, 0, 0)) ++vermelhos;
    QVERIFY2(vermelhos > 20, qPrintable(QString::number(vermelhos)));
    QCOMPARE(r.DadosTeste[0][cRegistrosTeste::Serie], QStringLiteral("000000000012345"));

    const QString csv = saida.filePath(QStringLiteral("exportado.csv"));
    // The export dialog gets a path only when it asks for csv; any other request gets an empty
    // string.
    avisos.respostaDialogo = [&](const QString& extensao, ModoDialogo, const QString&) {
        return extensao == "csv" ? csv : QString();
    };
    // menuExpotar is used as it stands. The file written must hold the flow column header in Cfm,
    // and the export flag must be down again afterwards.
    janela.menuExpotar->trigger();
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("FLUXO (Cfm)"));
    QVERIFY(!r.ExportandoCsv);
    janela.Encerra();
}

void TstApp::controlesDoPainel()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    // Sized before show, so the first layout is already at 1000×700.
    janela.resize(1000, 700);
    janela.show();
    janela.Carrega();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    cSistema& s = janela.Sistema();
    // A comma separator, as the PID texts expected below use.
    SeparadorDecimal = 1;

    // An orifice button does nothing while the fan runs.
    s.Controle.FluxoLigado = true;
    // With the fan marked as running, a click on orifice 3 leaves orifice 1 in place.
    QTest::mouseClick(janela.Controles().cmdOrificio[3], Qt::LeftButton);
    QCOMPARE(s.Disco.OrificioAtual, 1);
    s.Controle.FluxoLigado = false;
    QTest::mouseClick(janela.Controles().cmdOrificio[3], Qt::LeftButton);
    QCOMPARE(s.Disco.OrificioAtual, 3);
    // Yields 0 when there is no flow dial, so the comparison also needs the dial to exist. Orifice
    // 3 gives a dial maximum of 100.
    QCOMPARE(janela.Gauges().GaugeFluxo ? s.Disco.MaximoGaugeFluxo : 0, 100);

    // The power frame: far left 0 %, far right 100 %.
    const QRect moldura = janela.Controles().shpMolduraPotMotor->geometry();
    // Clicks one pixel inside the frame's left edge, then its right edge, at mid-height: these
    // give set-points 0 and 100.
    QTest::mouseClick(janela.Controles().fraPotMotor, Qt::LeftButton, {}, QPoint(moldura.left() + 1, moldura.center().y()));
    QCOMPARE(s.Controle.TextoSetPoint, QStringLiteral("0"));
    QCOMPARE(s.Controle.ModoControle, 0);
    QTest::mouseClick(janela.Controles().fraPotMotor, Qt::LeftButton, {}, QPoint(moldura.right() - 1, moldura.center().y()));
    QCOMPARE(s.Controle.TextoSetPoint, QStringLiteral("100"));
    // The 100 % set-point also reaches the controller's CargaAjustada variable.
    QCOMPARE(s.Variaveis.LeVariavel(QStringLiteral("CargaAjustada"), 0), 100.0);

    // A click half-way up the bar's scale sets a 20 PolH2O target and the pressure mode.
    const double meio = (janela.Gauges().BarraPressao->YBaseEscala() + janela.Gauges().BarraPressao->YTopoEscala()) / 2.0;
    QTest::mouseClick(janela.Gauges().picVertical, Qt::LeftButton, {}, QPoint(janela.Gauges().picVertical->width() / 2, int(meio + 3)));
    QCOMPARE(s.Controle.ModoControle, 3);
    QCOMPARE(janela.Gauges().BarraPressao->Targuet, 20.0);
    QCOMPARE(janela.Controles().txtSetPoint->text(), QStringLiteral("20"));
    // The controller variable gets the pressure converted by PolH2OParaSetPoint, not the raw 20.
    QCOMPARE(s.Variaveis.LeVariavel(QStringLiteral("SetPointTorque"), 0), double(PolH2OParaSetPoint(20)));
    // The plus button steps the pressure set-point.
    QTest::mouseClick(janela.Controles().cmdSetPointMaisMenos[0], Qt::LeftButton);
    QCOMPARE(janela.Controles().txtSetPoint->text(), QStringLiteral("21"));

    // The PID panel shows the gains and closes again.
    s.Variaveis.EscreveVariavel(QStringLiteral("PID_Kp"), 0.6, 0, 0);
    s.Variaveis.EscreveVariavel(QStringLiteral("PID_Ki"), 0.0015, 0, 0);
    // No bench is connected here, so the PID menu is enabled by hand.
    janela.menu_PID->setEnabled(true);
    janela.menu_PID->trigger();
    QVERIFY(janela.Controles().lblFundoConfPID->isVisible());
    // Kp 0.6 shows with two decimals; Ki 0.0015 shows with four.
    QCOMPARE(janela.Controles().txtPID[0]->text(), QStringLiteral("0,60"));
    QCOMPARE(janela.Controles().txtPID[1]->text(), QStringLiteral("0,0015"));
    // cmdPID[4] lowers Ki by one step in the last shown digit: 0,0015 becomes 0,0014.
    QTest::mouseClick(janela.Controles().cmdPID[4], Qt::LeftButton);
    QCOMPARE(janela.Controles().txtPID[1]->text(), QStringLiteral("0,0014"));
    QTest::mouseClick(janela.Controles().cmdFechaPID, Qt::LeftButton);
    QVERIFY(!janela.Controles().lblFundoConfPID->isVisible());

    // A click on the graph gives it the arrows for its cursor; the control mode stays.
    cPictureGrafico* grafico = janela.Comparacao().picGrafico1;
    // A click on the graph's centre gives it focus; the left arrow then goes to the graph's
    // cursor.
    QTest::mouseClick(grafico, Qt::LeftButton, {}, QPoint(grafico->width() / 2, grafico->height() / 2));
    QVERIFY(grafico->hasFocus());
    const int modo = s.Controle.ModoControle;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(s.Controle.ModoControle, modo);
    janela.Encerra();
}

namespace {

// A recorder that notes where the window's regions are when the first message shows.
struct cAvisosComFoto : cAvisosRegistrados {
    // Called with the first message of any kind, before that message is recorded.
    std::function<void()> foto;
    // Runs the callback once and then clears it, so later messages do not overwrite the first
    // picture.
    void Foto()
    {
        if (foto) foto();
        foto = nullptr;
    }
    void MostraAviso(const QString& t, double s) override { Foto(); cAvisosRegistrados::MostraAviso(t, s); }
    void MostraTexto(const QString& t) override { Foto(); cAvisosRegistrados::MostraTexto(t); }
    void Mensagem(const QString& t) override { Foto(); cAvisosRegistrados::Mensagem(t); }
};

// Text inside a widget's contents, measured in its own font.
bool TextoCabe(const QWidget* w, const QString& texto, int folga = 0)
{
    return QFontMetrics(w->font()).horizontalAdvance(texto) + folga <= w->contentsRect().width();
}

// The widget's rectangle in centro's coordinates, so widgets with different parents can be
// compared.
QRect NaJanela(const QWidget* w, const QWidget* centro) { return QRect(w->mapTo(centro, QPoint(0, 0)), w->size()); }

// No two of these overlap, and each lies inside the central area.
void VerificaSemSobreposicao(const QWidget* centro, const QList<const QWidget*>& ws)
{
    for (const QWidget* a : ws) {
        QVERIFY2(centro->rect().contains(NaJanela(a, centro)), qPrintable(a->objectName()));
        for (const QWidget* b : ws)
            if (a != b)
                QVERIFY2(!NaJanela(a, centro).intersects(NaJanela(b, centro)),
                         qPrintable(a->objectName() + QStringLiteral(" x ") + b->objectName()));
    }
}

} // namespace

// A data root without settings makes start-up show a message. The picture taken at that first
// message records the window size and where the regions are at that moment.
void TstApp::janelaDispostaAntesDaPrimeiraMensagem()
{
    // A data root without settings: start-up tells so before anything else.
    QTemporaryDir portas, raiz;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    // The fresh root is used only for this start-up; the next line after Carrega sets it back to
    // the shared root for later tests.
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosComFoto avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    // The minimum is checked before show; the start size is 688 pixels high, and 660 is the
    // minimum.
    QVERIFY(janela.minimumSize() == QSize(1000, 660));
    QRect aoVivo, gauge, barra, linha;
    QSize tamanho;
    avisos.foto = [&] {
        tamanho = janela.size();
        aoVivo = janela.AoVivo().fraRT->geometry();
        gauge = janela.Gauges().picGauget->geometry();
        barra = janela.Gauges().picVertical->geometry();
        linha = janela.Controles().fraOrificios->geometry();
    };
    janela.show();
    janela.Carrega();
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
    QVERIFY(!avisos.mensagens.isEmpty() || !avisos.avisos.isEmpty() || !avisos.textos.isEmpty());
    // Already at its start size with every region in its place.
    QCOMPARE(tamanho, QSize(1000, 688));
    const int sw = janela.centralWidget()->width();
    QCOMPARE(aoVivo.topLeft(), QPoint(4, 40));
    // For example, a central width of 1000 gives a live panel at (4, 40) that is 160 wide, a dial
    // at x = 620 and a bar at x = 870.
    QCOMPARE(aoVivo.width(), int(sw * 0.17 - 10));
    QVERIFY(aoVivo.height() > 400);
    QCOMPARE(gauge.left(), int(sw * 0.62));
    QVERIFY(gauge.width() > 200 && gauge.height() > 150);
    QCOMPARE(barra.left(), int(sw * 0.87));
    // The orifice row sits right of the live panel and below y = 400.
    QVERIFY(linha.left() > aoVivo.right() && linha.top() > 400);
    janela.Encerra();
}

void TstApp::leiturasInteirasNoMenorTamanho_data()
{
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<int>("separador");
    QTest::newRow("minimo virgula") << QSize(1000, 660) << 1;
    QTest::newRow("minimo ponto") << QSize(1000, 660) << 3;
    QTest::newRow("inicio") << QSize(1000, 688) << 1;
    QTest::newRow("1024x768") << QSize(1024, 768) << 1;
    // The window refuses 800×500; the test expects it to stay at the 1000×660 minimum.
    QTest::newRow("abaixo do minimo") << QSize(800, 500) << 1;
}

// Every readout of the live panel shows a wide value and its unit whole, inside its box, and
// the PID panel opens whole, over nothing else.
void TstApp::leiturasInteirasNoMenorTamanho()
{
    QFETCH(QSize, tamanho);
    QFETCH(int, separador);
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.show();
    janela.Carrega();
    // The row's separator is set before the resize; TextoMaisLargo follows it, as the check below
    // shows.
    SeparadorDecimal = static_cast<unsigned char>(separador);
    janela.resize(tamanho);
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // expandedTo takes the larger of each side, so 800×500 gives 1000×660.
    QTRY_COMPARE(janela.size(), tamanho.expandedTo(QSize(1000, 660)));

    cPainelAoVivo& v = janela.AoVivo();
    const QString largo = cPainelAoVivo::TextoMaisLargo();
    QCOMPARE(largo, separador == 1 ? QStringLiteral("-1234,56") : QStringLiteral("-1234.56"));
    const QStringList unidades = {QStringLiteral("PolH2O"), QStringLiteral("kPa"), QStringLiteral("°C"),
                                  QStringLiteral("mmHg"), QStringLiteral("mBar"), QStringLiteral("V")};
    // All eight number labels get the widest text. Units cycle through the six, so labels 6 and 7
    // get PolH2O and kPa again.
    for (int i = 0; i < 8; ++i) {
        v.lblNum[i]->setText(largo);
        v.lblEsc[i]->setText(unidades[i % unidades.size()]);
    }
    // Lets the label and layout changes take effect before sizes are measured.
    QApplication::processEvents();
    QWidget* centro = janela.centralWidget();
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i);
        QVERIFY2(TextoCabe(v.lblNum[i], largo), qPrintable(n));
        QVERIFY2(TextoCabe(v.lblEsc[i], v.lblEsc[i]->text()), qPrintable(n));
        // Number and unit side by side inside their box, the box inside the panel.
        const QRect caixa = v.fraVar[i]->contentsRect();
        QVERIFY2(caixa.contains(v.lblNum[i]->geometry()), qPrintable(n));
        QVERIFY2(caixa.contains(v.lblEsc[i]->geometry()), qPrintable(n));
        QVERIFY2(!v.lblNum[i]->geometry().intersects(v.lblEsc[i]->geometry()), qPrintable(n));
        QVERIFY2(v.fraRT->contentsRect().contains(v.fraVar[i]->geometry()), qPrintable(n));
    }
    // Label 8 is checked through its parent box only.
    QVERIFY(v.fraRT->contentsRect().contains(v.lblNum[8]->parentWidget()->geometry()));

    cPainelControle& k = janela.Controles();
    cPainelStatus& st = janela.Status();
    cPainelGauges& g = janela.Gauges();
    // Every fixed region of the main window that must stay clear of the others.
    const QList<const QWidget*> regioes = {v.fraRT, g.picGauget, g.picGauge2, g.picVertical, k.fraPotMotor,
                                           k.fraOrificios, k.optLigaDesliga[0], k.optLigaDesliga[1], k.txtSetPoint,
                                           k.cmdSetPointMaisMenos[0], k.cmdSetPointMaisMenos[1], st.lblFlagTeste,
                                           st.lblFlag[0], st.lblFlag[1]};
    VerificaSemSobreposicao(centro, regioes);

    // The PID panel: whole, readable, over none of the other regions.
    janela.menu_PID->setEnabled(true);
    janela.menu_PID->trigger();
    QApplication::processEvents();
    QVERIFY(k.lblFundoConfPID->isVisible());
    VerificaSemSobreposicao(centro, QList<const QWidget*>(regioes) << k.lblFundoConfPID);
    // Every child of the PID panel lies inside the panel.
    for (const QWidget* w : k.lblFundoConfPID->findChildren<QWidget*>())
        QVERIFY2(k.lblFundoConfPID->rect().contains(w->geometry()), qPrintable(w->objectName()));
    for (int i = 0; i < 3; ++i) {
        // The longest gain text. The edit box needs 8 pixels beyond it for its frame, and every
        // label of the panel must fit its own text.
        k.txtPID[i]->setText(QStringLiteral("0,0015"));
        QVERIFY2(TextoCabe(k.txtPID[i], k.txtPID[i]->text(), 8), qPrintable(QString::number(i)));
        for (QLabel* r : k.lblFundoConfPID->findChildren<QLabel*>())
            QVERIFY2(TextoCabe(r, r->text()), qPrintable(r->text()));
    }
    QVERIFY(TextoCabe(k.cmdFechaPID, k.cmdFechaPID->text(), 8));
    // Each PID step button needs 4 pixels beyond its caption.
    for (QPushButton* b : k.cmdPID) QVERIFY(TextoCabe(b, b->text(), 4));
    janela.Encerra();
}

void TstApp::gaugeVariavelComUnidadeCarregada()
{
    // Settings that choose kPa for the pressures.
    const QString config = m_raiz.filePath(QStringLiteral("Config/Config.ini"));
    QDir().mkpath(m_raiz.filePath(QStringLiteral("Config")));
    QFile::remove(config);
    QVERIFY(QFile::copy(QFINDTESTDATA("../settings/dados/Config_exemplo.ini"), config));
    // QFile::copy gives the copy the source's permissions, so write access is granted before the
    // rewrite.
    QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner);
    {
        QFile f(config);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QList<QByteArray> linhas = f.readAll().split('\n');
        f.close();
        // The eighth line (index 7) is the pressure unit. Splitting on '\n' leaves each '\r', so
        // the new value keeps the CRLF ending.
        linhas[7] = "1\r"; // pressure unit: kPa
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhas.join('\n'));
    }
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.show();
    janela.Carrega();
    QCOMPARE(UnidadePressaoTeste, QStringLiteral("kPa"));
    // With the pressure in kPa, the variable dial shows the test pressure in kPa, and so does the
    // bar.
    QCOMPARE(janela.Gauges().VariavelGauge, 1);
    QCOMPARE(janela.Gauges().GaugeVariavel->Nome, QStringLiteral("Press. Teste"));
    QCOMPARE(janela.Gauges().GaugeVariavel->Unidade, QStringLiteral("kPa"));
    QCOMPARE(janela.Gauges().BarraPressao->Unidade, QStringLiteral("kPa"));
    // Another quantity: its caption and unit.
    janela.Gauges().SelecionaVarGauge(11);
    QCOMPARE(janela.Gauges().GaugeVariavel->Nome, QStringLiteral("Swirl"));
    QCOMPARE(janela.Gauges().GaugeVariavel->Unidade, QStringLiteral("RPM"));
    janela.Encerra();
    QFile::remove(config);
    // The pressure unit is global and outlives the window, so it goes back to 0 for the tests that
    // follow.
    DefineUnidadePressaoTeste(0);
}

// While the values are not live the readouts show dashes in grey, the dials and bar carry no
// needle or bar, and the power text is dashed; live again, everything shows the values.
void TstApp::mostradoresSeguemValidade()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.show();
    janela.Carrega();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    cSistema& s = janela.Sistema();
    // The test drives the values itself.
    s.TimerUpdate.stop();
    s.Conexao.Connect_Check.stop();
    s.Timer_StatusCondicoes.stop();
    SeparadorDecimal = 1;
    cPainelAoVivo& v = janela.AoVivo();
    cPainelGauges& g = janela.Gauges();
    const QString verde = QStringLiteral("color:#00c000;"), vermelho = QStringLiteral("color:#ff0000;"),
                  cinza = QStringLiteral("color:#808080;");

    // The readout window of a dial: lit white pixels there mean a live readout.
    auto brancosNoMostrador = [](const cMontaFundoGauge& d) {
        const QImage& img = d.Controle->Imagem();
        const cGeometriaDial geo = GeometriaDial(img.size());
        const QRect janelaMostrador =
            JanelaMostradorDial(geo.quadroFace, false).toRect().adjusted(1, 1, -1, -1).intersected(img.rect());
        int n = 0;
        for (int y = janelaMostrador.top(); y <= janelaMostrador.bottom(); ++y)
            for (int x = janelaMostrador.left(); x <= janelaMostrador.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (std::min({c.red(), c.green(), c.blue()}) > 200) ++n;
            }
        return n;
    };
    // Outside the readout window the dial shows its bare face: no needle.
    auto semPonteiro = [](const cMontaFundoGauge& d) {
        const QImage& img = d.Controle->Imagem();
        const QRect janelaMostrador =
            JanelaMostradorDial(GeometriaDial(img.size()).quadroFace).toAlignedRect().adjusted(-2, -2, 2, 2);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (!janelaMostrador.contains(x, y) && img.pixel(x, y) != d.Fundo().pixel(x, y)) return false;
        return true;
    };
    // The stale picture: labels 0, 1, 3 and 4 show the no-data text, all eight are grey, the power
    // text is dashed, the power bar is empty, and neither dial shows a readout or a needle.
    auto estadoSemDados = [&] {
        QVERIFY(!s.Medicao.DadosValidos());
        for (int i : {0, 1, 3, 4}) QCOMPARE(v.lblNum[i]->text(), cPainelAoVivo::TextoSemDados());
        for (int i = 0; i < 8; ++i) QCOMPARE(v.lblNum[i]->styleSheet(), cinza);
        QCOMPARE(janela.Controles().txtPercentualFreio->text(), cPainelControle::TextoPotenciaSemDados());
        QCOMPARE(janela.Controles().shpPotMotor->width(), 0);
        QCOMPARE(brancosNoMostrador(*g.GaugeFluxo), 0);
        QCOMPARE(brancosNoMostrador(*g.GaugeVariavel), 0);
        QVERIFY(semPonteiro(*g.GaugeFluxo));
        QVERIFY(semPonteiro(*g.GaugeVariavel));
    };

    // Nothing read yet: stale, and the alarm byte's placeholder never turns them red.
    QCOMPARE(s.Medicao.Medicoes.Alarmes, 0xFF);
    v.CoresAlarmes();
    estadoSemDados();

    // Live values.
    cMedicoes& m = s.Medicao.Medicoes;
    m.Alarmes = 0;
    m.PressaoAtm = 93.1;
    m.TemperaturaAmbiente = 25.9;
    m.Calibrado[0] = 12.5;
    m.Calibrado[1] = 3.25;
    m.FluxoOrificio = 12.0;
    m.PotenciaMotor = 40;
    s.Medicao.DefineDadosValidos(true);
    janela.AtualizaMostradores();
    // Label 0 shows the converted atmospheric pressure with one decimal. Calibrado[0] goes to
    // label 4 and Calibrado[1] to label 3, each with two decimals.
    QCOMPARE(v.lblNum[0]->text(), FormataNumero(ConvertePressaoAtm(93.1), 1));
    QCOMPARE(v.lblNum[4]->text(), QStringLiteral("12,50"));
    QCOMPARE(v.lblNum[3]->text(), QStringLiteral("3,25"));
    for (int i = 0; i < 8; ++i) QCOMPARE(v.lblNum[i]->styleSheet(), verde);
    // A motor power of 40 shows as "40,0%".
    QCOMPARE(janela.Controles().txtPercentualFreio->text(), QStringLiteral("40,0%"));
    QVERIFY(janela.Controles().shpPotMotor->width() > 0);
    QVERIFY(brancosNoMostrador(*g.GaugeFluxo) > 0);
    QVERIFY(brancosNoMostrador(*g.GaugeVariavel) > 0);
    QVERIFY(!semPonteiro(*g.GaugeVariavel));
    // A real alarm bit colours its readout.
    m.Alarmes = 0x10;
    v.CoresAlarmes();
    QCOMPARE(v.lblNum[4]->styleSheet(), vermelho);
    QCOMPARE(v.lblNum[3]->styleSheet(), verde);

    // The bench is lost: stale again, and later ticks do not bring the old numbers back.
    s.Medicao.DefineDadosValidos(false);
    estadoSemDados();
    // A later refresh must not bring the old numbers back while the data is stale.
    janela.AtualizaMostradores();
    estadoSemDados();
    // A new layout keeps the dials stale.
    janela.resize(1100, 720);
    QTRY_COMPARE(janela.size(), QSize(1100, 720));
    estadoSemDados();

    // Live once more: the values are back at once.
    s.Medicao.DefineDadosValidos(true);
    QCOMPARE(v.lblNum[4]->text(), QStringLiteral("12,50"));
    QCOMPARE(v.lblNum[0]->styleSheet(), verde);
    QVERIFY(brancosNoMostrador(*g.GaugeFluxo) > 0);
    QCOMPARE(janela.Controles().txtPercentualFreio->text(), QStringLiteral("40,0%"));
    janela.Encerra();
}

void TstApp::espacoEExportacaoSemEnsaio()
{
    // No test left open by the tests before this one.
    QFile::remove(CaminhoTestesAbertos());
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.show();
    janela.Carrega();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // Space belongs to the window: a focused fan button is not pressed by it.
    QPushButton* ligar = janela.Controles().optLigaDesliga[0];
    ligar->setFocus();
    int cliques = 0;
    QObject::connect(ligar, &QPushButton::clicked, [&] { ++cliques; });
    // Sounds are switched on so the refusal sound is requested and counted.
    janela.Sistema().Config.MaosLivres.Sons = true;
    auto* sons = janela.findChild<cSonsEnsaio*>();
    QVERIFY(sons);
    avisos.Limpa();
    // Space goes to the window, not the focused button. The button's click count stays 0 and the
    // off button stays checked.
    QTest::keyClick(ligar, Qt::Key_Space);
    QCOMPARE(cliques, 0);
    QVERIFY(janela.Controles().optLigaDesliga[1]->isChecked());
    // Space that cannot capture says why, with the refusal sound.
    QCOMPARE(avisos.avisos, QStringList{QStringLiteral("Nenhum teste definido: Novo Teste (Ctrl+N) define os pontos.")});
    QCOMPARE(sons->Pedidos, 1);
    QCOMPARE(sons->Ultimo, cSonsEnsaio::Som::Recusa);
    // Nothing loaded: the export says so instead of writing an empty test.
    avisos.Limpa();
    // A path is offered, but the export must refuse before asking for one; no dialog is recorded.
    avisos.respostaDialogo = [](const QString&, ModoDialogo, const QString&) { return QStringLiteral("/tmp/nao.csv"); };
    janela.menuExpotar->trigger();
    QVERIFY(avisos.dialogos.isEmpty());
    QCOMPARE(avisos.avisos.last(), QStringLiteral("Não há ensaio carregado para exportar."));
    janela.Encerra();
}

void TstApp::valoresDoControladorValemAteOBancoResponder()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    QDir().mkpath(m_raiz.filePath(QStringLiteral("Config")));
    // Five CRLF lines read at start-up: moment 25, circumference 2, count 3, a short product code
    // and a serial number.
    QFile gardo(m_raiz.filePath(QStringLiteral("Config/Gardo.ini")));
    QVERIFY(gardo.open(QIODevice::WriteOnly));
    gardo.write("25\r\n2\r\n3\r\n17.302.93\r\n000000000012345\r\n");
    gardo.close();
    cAvisosRegistrados avisos;
    // A system with no window, started in the order PreparaInicio, CarregaInicio, IniciaLeitura.
    cSistema s(&avisos);
    s.PreparaInicio(QString());
    s.CarregaInicio();
    s.IniciaLeitura(QStringLiteral("nada"));
    QCOMPARE(s.Medicao.Medicoes.Momento, 25.0);
    QCOMPARE(s.Medicao.Medicoes.Circunferencia, 2.0);
    QCOMPARE(s.Medicao.Medicoes.Ressaltos, 3);
    // The product code keeps the short form written in the file.
    QCOMPARE(s.Enlace.CodigoProduto, QStringLiteral("17.302.93"));
    // Nothing live yet: the displays know it.
    QVERIFY(!s.Medicao.DadosValidos());
    s.Encerra();
}

void TstApp::fluxoAlvoDeTodosOsTestesCarregados()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    // Both slots 0 and 2 get one point, with a pressure of 25 in row 27 and a flow of 100 + slot
    // in row 28.
    s.Registros.Inicializa();
    for (int slot : {0, 2}) {
        auto& p = s.Registros.PontosTeste[size_t(slot)];
        p[27][1] = 25;
        p[28][1] = 100 + slot;
        s.Registros.UltimoPonto[size_t(slot)] = 1;
    }
    s.Config.PressaoTesteAlvo = 10;
    // Row 33 becomes flow × sqrt(target / pressure). For slot 0 that is 100 × sqrt(10 / 25) ≈
    // 63.25; for slot 2 it is 102 × 0.632 ≈ 64.51.
    s.RecalculaFluxoAlvo();
    // Every loaded slot at the one target, not only the current one.
    QCOMPARE(s.Registros.PontosTeste[0][33][1], std::sqrt(10.0 / 25.0) * 100);
    QCOMPARE(s.Registros.PontosTeste[2][33][1], std::sqrt(10.0 / 25.0) * 102);
}

// The settings windows open from the "Configurações" menu of the running program; a unit chosen
// on the units screen reaches the readouts, the bar and the graph at once, and closing it gives
// the flow dial the scale of the orifice in use.
void TstApp::telasDeConfiguracao()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    // Without Config.ini, start-up uses the default units: Cfm for flow and a dial maximum of 100
    // at orifice 3.
    QFile::remove(m_raiz.filePath(QStringLiteral("Config/Config.ini")));
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.show();
    janela.Carrega();
    cConfiguracoes* cfg = ConfiguracoesDe(janela);
    QVERIFY(cfg);
    QCOMPARE(cfg->menuEscalas->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(cfg->menuEntradas->shortcut(), QKeySequence(Qt::Key_F3));
    cSistema& s = janela.Sistema();
    s.Disco.SteperOrificio(3);
    QCOMPARE(s.Disco.MaximoGaugeFluxo, 100);
    // Y variable 28 on the graph is flow, so its caption shows the flow unit.
    janela.Comparacao().picGrafico1->Grafico.VariavelYE = 28;
    janela.Comparacao().Redesenha();
    QVERIFY(janela.Comparacao().picGrafico1->rlblYE->Texto().contains(QStringLiteral("(Cfm)")));

    bool visto = false;
    // trigger opens the scales window modally and returns only after it closes. The single shot
    // therefore runs while the window is open, and visto shows that it did.
    QTimer::singleShot(0, this, [&] {
        frmConfigEscalas* j = cfg->JanelaEscalas();
        QVERIFY(j && j->isVisible());
        // The spies count the summary and data requests that the unit change causes.
        QSignalSpy resumo(&s.Corridas, &cCorridas::resumoPedido);
        QSignalSpy dados(&s.Corridas, &cCorridas::dadosPedido);
        // Index 1 of each combo is kPa for pressure and L/s for flow.
        j->cmbDepressao->setCurrentIndex(1);
        j->cmbFluxo->setCurrentIndex(1);
        // Kept at once, before the window closes (pressure and flow unit lines of Config.ini).
        QFile f(RaizDados() + QStringLiteral("Config/Config.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QCOMPARE(linhas.at(6).trimmed(), QByteArray("1"));
        QCOMPARE(linhas.at(7).trimmed(), QByteArray("1"));
        // The summary shows the test in use, not the prepared one.
        QVERIFY(!resumo.isEmpty());
        QVERIFY(dados.isEmpty());
        // At once, with the window still open: readouts, bar and graph captions.
        QCOMPARE(janela.AoVivo().lblEsc[4]->text(), QStringLiteral("kPa"));
        QCOMPARE(janela.AoVivo().lblEsc[3]->text(), QStringLiteral("kPa"));
        QCOMPARE(janela.Gauges().BarraPressao->Unidade, QStringLiteral("kPa"));
        QVERIFY2(janela.Comparacao().picGrafico1->rlblYE->Texto().contains(QStringLiteral("(L/s)")),
                 qPrintable(janela.Comparacao().picGrafico1->rlblYE->Texto()));
        // The flow dial keeps its scale until the window closes.
        QCOMPARE(s.Disco.MaximoGaugeFluxo, 100);
        visto = true;
        j->cmdFechar->click();
    });
    cfg->menuEscalas->trigger();
    QVERIFY(visto);
    // Orifice 3's scale in the new unit, not orifice 1's.
    QCOMPARE(s.Disco.MaximoGaugeFluxo, 50);
    QCOMPARE(janela.Gauges().GaugeFluxo->Maximo, 50.0);
    QCOMPARE(janela.Gauges().GaugeFluxo->Unidade, QStringLiteral("L/s"));
    // Whole-number ticks in L/s: 12 in six steps of 2, not five of 2.4.
    s.Disco.SteperOrificio(1);
    QCOMPARE(s.Disco.MaximoGaugeFluxo, 12);
    // For orifice 1 in L/s the maximum is 12 with 6 divisions, so the ticks fall on whole numbers.
    QCOMPARE(s.Disco.DivisoesGaugeFluxo, 6);
    s.Disco.SteperOrificio(3);
    visto = false;
    QTimer::singleShot(0, this, [&] {
        frmConfigEscalas* j = cfg->JanelaEscalas();
        // Both units go back to index 0, so the dial returns to 100 after closing.
        j->cmbFluxo->setCurrentIndex(0);
        j->cmbDepressao->setCurrentIndex(0);
        // The standard air of "Fluxo Padrão" is chosen here too and reaches the derived values.
        QCOMPARE(s.Registros.Derivadas.TemperaturaPadraoC, 15.0);
        // Index 2 of the standard air selects 25 °C, up from the default 15 °C, and the derived
        // values follow at once.
        j->cmbPadrao->setCurrentIndex(2);
        QCOMPARE(s.Config.IndiceTemperaturaPadrao, 2);
        QCOMPARE(s.Registros.Derivadas.TemperaturaPadraoC, 25.0);
        visto = true;
        j->cmdFechar->click();
    });
    cfg->menuEscalas->trigger();
    QVERIFY(visto);
    QCOMPARE(s.Disco.MaximoGaugeFluxo, 100);

    // The other two windows open from the menu and close with their buttons.
    visto = false;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(cfg->JanelaGerais() && cfg->JanelaGerais()->isVisible());
        visto = true;
        cfg->JanelaGerais()->cmdFechar->click();
    });
    cfg->menuGerais->trigger();
    QVERIFY(visto);
    visto = false;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(cfg->JanelaEntradas() && cfg->JanelaEntradas()->isVisible());
        // The inputs window updates its readings only while it is open; cancelling it stops the
        // timer.
        QVERIFY(cfg->JanelaEntradas()->TimerUpdate.isActive());
        visto = true;
        cfg->JanelaEntradas()->cmdCancelar->click();
    });
    cfg->menuEntradas->trigger();
    QVERIFY(visto);
    QVERIFY(!cfg->JanelaEntradas()->TimerUpdate.isActive());
    janela.Encerra();
    // The settings file and the two global units are reset so later tests see the defaults.
    QFile::remove(m_raiz.filePath(QStringLiteral("Config/Config.ini")));
    DefineUnidadePressaoTeste(0);
    DefineUnidadeFluxo(0);
}

// Creates the application object and runs every private slot of TstApp in the order declared.
QTEST_MAIN(TstApp)
#include "tst_app.moc"
