// The screen says what to do: the state line's guidance across a test, the port window's
// communication test, one notice at the first start, one format per quantity, and the texts.
#include "app/sistema.h"
#include "app/ui/frmgauges.h"
#include "app/ui/painelcomparacao.h"
#include "app/ui/painelstatus.h"
#include "aguarda.h"
#include "base/funcoes.h"
#include "base/lancador.h"
#include "base/manual.h"
#include "base/registro.h"
#include "base/ui/traducoes.h"
#include "display/ui/frmconfgauge.h"
#include "extras/ui/frmversao.h"
#include "flow/guiaestado.h"
#include "flow/ui/painelaovivo.h"
#include "flow/ui/painelcontrole.h"
#include "link/ui/frmconfigpc.h"
#include "print/ui/frmprint.h"
#include "records/dadoscorrida.h"
#include "records/registros.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/ui/paineldadosensaio.h"
#include "records/ui/rotuloelidido.h"
#include "settings/config.h"
#include "settings/ui/frmcalibentradas.h"
#include "settings/ui/frmconfigescalas.h"
#include "settings/ui/frmconfiggerais.h"
#include "settings/unidades.h"
#include "bancosimulado.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileIconProvider>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

using C = cRegistrosTeste;

// Every distinct text the state label shows while it runs (polled, so nested waits see it too).
struct cHistoricoEstado {
    // Consecutive duplicates are dropped, so each entry differs from the one before it, but a text
    // can appear again later; the list is never cleared while the object lives.
    QStringList textos;
    // Polls every 15 ms, and only while an event loop runs. It also serves as the context object
    // of the per-sample connection in the state-line test, so Qt drops that connection when the
    // history is destroyed.
    QTimer relogio;
    // The label pointer is kept raw, so the label must outlive this object; declaring the history
    // after the window makes it destroyed first.
    explicit cHistoricoEstado(QLabel* rotulo)
    {
        relogio.setInterval(15);
        QObject::connect(&relogio, &QTimer::timeout, [this, rotulo] { Registra(rotulo->text()); });
        relogio.start();
    }
    // Adds a text only when it differs from the last entry: A, A, B, A is stored as A, B, A. This
    // keeps the list short when the same line is read on hundreds of timer ticks.
    void Registra(const QString& t)
    {
        if (textos.isEmpty() || textos.last() != t) textos << t;
    }
    // A prefix match over every recorded text, so callers can ignore variable endings such as the
    // lift height in mm.
    bool Contem(const QString& inicio) const
    {
        for (const QString& t : textos)
            if (t.startsWith(inicio)) return true;
        return false;
    }
};

// The main window started on a bench emulator, messages recorded.
struct cJanelaComBanco {
    // Filled by the window through DefineAvisos; tests read its mensagens and avisos lists and
    // call Limpa before an action so only that action's messages are counted.
    cAvisosRegistrados avisos;
    std::unique_ptr<frmGauges> janela;
    // The default command line opens no file; the data-panel test passes a .stf path here and then
    // expects ModoNavegacao to be set.
    explicit cJanelaComBanco(const QString& linhaComando = QStringLiteral("nada"))
    {
        cOpcoesInicio opcoes;
        opcoes.mostrarAbertura = false;
        opcoes.linhaComando = linhaComando;
        janela = std::make_unique<frmGauges>(opcoes);
        janela->DefineAvisos(&avisos);
        // Replaced by a no-op so whatever the window calls when the program finishes does nothing
        // inside the test run.
        janela->FinalizaPrograma = [] {};
    }
    // Tests end with an explicit Encerra; this covers a QVERIFY failure, which returns from the
    // test function early, and the Encerrando check avoids closing twice.
    ~cJanelaComBanco()
    {
        if (janela && !janela->Encerrando()) janela->Encerra();
    }
    cSistema& s() { return janela->Sistema(); }
    // The state line under test is the status panel's lblFlagTeste label.
    QLabel* Estado() { return janela->Status().lblFlagTeste; }
    // Returns false if the conditions do not all hold within ms milliseconds, 10 s by default.
    bool Conectado(int ms = 10000)
    {
        // Connected and past the post-connection sequence, so a fan command is taken.
        return AguardaCondicao([this] {
            // Every condition must hold at the same poll: the shown status, an attached bench, a
            // free line, no pending post-connection step, valid measurement data and current
            // firmware.
            return s().Conexao.StatusExibido == QLatin1String("Conectado") && !s().Enlace.BancoDesconectado() &&
                   s().Enlace.LinhaLivre() && !s().PosConexaoPendente() && s().Medicao.DadosValidos() && !s().Medicao.FirmwareDesatualizado;
        }, ms);
    }
};

// Returns an empty array when the file cannot be opened, so callers check isEmpty; a file that is
// really empty looks the same.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every text a window shows: labels, buttons, group titles, list entries, menu items.
QStringList TextosDe(QWidget* w)
{
    QStringList t;
    for (auto* l : w->findChildren<QLabel*>()) t << l->text() << l->toolTip();
    for (auto* b : w->findChildren<QAbstractButton*>()) t << b->text() << b->toolTip();
    for (auto* g : w->findChildren<QGroupBox*>()) t << g->title();
    for (auto* c : w->findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
    for (auto* a : w->findChildren<QAction*>()) t << a->text();
    t << w->windowTitle();
    return t;
}

} // namespace

class TstOrientacao : public QObject
{
    Q_OBJECT
private:
    // Lives for the whole test object and serves as TAVRINO_RAIZ; the state-line test expects its
    // saved file to land in this folder.
    QTemporaryDir m_raiz;

private slots:
    void initTestCase()
    {
        // Set before any window is built, because CaminhoConfig, CaminhoGardo and the saved test
        // files are resolved under it.
        qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
        // Event recording is switched off for the whole run.
        cRegistroEventos::instancia().DefineAtivo(false);
    }

    // The state line.
    void linhaDeEstadoGuiaUmTesteInteiro();
    void ventiladorSemTesteDizQueNaoHaTeste();
    void guiaAguardandoBancoDizOQueFalta();
    // The port window's test.
    void testeDeComunicacaoInformaResultado();
    // The first start.
    void primeiraExecucaoUmSoAviso();
    // Formats.
    void dataNaTela_data();
    void dataNaTela();
    void painelDeDadosUmFormatoPorGrandeza();
    void orificioSeisIgualEmTodaParte();
    void estabilizacaoTemRotulo();
    // Texts.
    void textosSemErrosDeGrafia();
    void f1SemLeitorDePdfDizOQueInstalar();
    void janelaVersaoTemBotaoFechar();
    void dialogosComOsMesmosBotoes();
    void escalasCancelarVoltaAtras();
    void dialogoDeArquivosEmPortugues();
};

void TstOrientacao::linhaDeEstadoGuiaUmTesteInteiro()
{
    // The emulated bench sits on port 1, which the window finds as COM1; Pronto must be checked
    // before any window starts.
    cBancoSimulado sim(1, {QStringLiteral("--codigo"), QStringLiteral("017.302.093")});
    QVERIFY(sim.Pronto());
    cJanelaComBanco j;
    // A fixed window size so the layout the state line depends on is the same on every machine.
    j.janela->resize(1366, 768);
    j.janela->show();
    j.janela->Carrega();
    // The history starts after Carrega so it records everything from connection onward, including
    // texts shown during nested waits.
    cHistoricoEstado historico(j.Estado());
    // Each sample's line is short-lived on a loaded machine: read it as the sample is announced
    // (the label follows the same signal first).
    QObject::connect(&j.s().Sequencia, &cSequenciaTeste::amostra, &historico.relogio,
                     [&historico, rotulo = j.Estado()] { historico.Registra(rotulo->text()); });
    // The following waits assume the post-connection sequence is over.
    QVERIFY(j.Conectado());
    // The normal start-up is no alarm: neutral grey, and it says what happens.
    QVERIFY(AguardaCondicao([&] { return j.s().FlagTeste.TextoFlagTeste == QLatin1String("Iniciando"); }, 5000));
    QVERIFY2(j.Estado()->text().startsWith(QStringLiteral("Iniciando — ")), qPrintable(j.Estado()->text()));
    // The start-up state must use the neutral grey style and not the red alarm style.
    QVERIFY(!j.Estado()->styleSheet().contains(QStringLiteral("#ff0000")));
    QVERIFY(j.Estado()->styleSheet().contains(QStringLiteral("#e0e0e0")));
    QVERIFY(AguardaCondicao([&] { return j.s().FlagTeste.TextoFlagTeste == QLatin1String("Aguardando Novo Teste"); }, 20000));
    QCOMPARE(j.Estado()->text(), QStringLiteral("Aguardando Novo Teste — Novo Teste (Ctrl+N) define o próximo teste"));
    // The word stays bare for the code that compares it.
    QCOMPARE(j.s().FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Novo Teste"));

    // "Novo Teste": two static points at 10 PolH2O, saved by the form's own button.
    bool salvo = false;
    // Queued before the menu is triggered. Because trigger runs the modal form's own event loop,
    // this lambda runs inside that loop, waits up to 10 s for frmDadosCorrida to be the active
    // modal widget, and fills it.
    QTimer::singleShot(0, [&] {
        AguardaCondicao([] { return qobject_cast<frmDadosCorrida*>(QApplication::activeModalWidget()) != nullptr; }, 10000);
        auto* f = qobject_cast<frmDadosCorrida*>(QApplication::activeModalWidget());
        // If the form never shows, salvo stays false and the QVERIFY below fails.
        if (!f) return;
        f->txtDados[0]->setText(QStringLiteral("Guia_001.stf"));
        f->txtDados[1]->setText(QStringLiteral("30"));
        f->txtDados[3]->setText(QStringLiteral("6"));
        f->txtDados[5]->setText(QStringLiteral("1"));
        // Lift checkboxes from index 1 on: only 2 and 4 are checked, which gives the two points
        // that NumPontos must equal. Null entries are skipped.
        for (int r = 1; r < int(f->chkLevantes.size()); ++r)
            if (f->chkLevantes[size_t(r)]) f->chkLevantes[size_t(r)]->setChecked(r == 2 || r == 4);
        f->txtDepressU->setText(QStringLiteral("10"));
        // If Salvar stays disabled, the form is rejected so its modal loop ends and trigger
        // returns. The test then fails on salvo instead of hanging.
        salvo = f->cmdSalvar->isEnabled();
        if (salvo) f->cmdSalvar->click();
        else f->reject();
    });
    // Blocks until the form is closed by the queued lambda.
    j.janela->menuNovoTeste->trigger();
    QVERIFY(salvo);
    QVERIFY(j.s().FlagTeste.TesteEmAndamento);
    QCOMPARE(j.s().Sequencia.NumPontos, 2);
    // Once a test is armed, the line asks for the fan with the point count.
    QVERIFY(AguardaCondicao([&] { return j.Estado()->text().contains(QStringLiteral("2 pontos: ligue o ventilador (I)")); }, 3000));
    // A test armed is never "Aguardando Novo Teste".
    QVERIFY2(j.Estado()->text().startsWith(QStringLiteral("Teste definido — 2 pontos")), qPrintable(j.Estado()->text()));

    // Fan on: it waits, and says why.
    QTest::mouseClick(j.janela->Controles().optLigaDesliga[0], Qt::LeftButton);
    QVERIFY(AguardaCondicao([&] { return j.s().Controle.FluxoLigado; }, 2000));
    QVERIFY(AguardaCondicao([&] { return j.Estado()->text().startsWith(QStringLiteral("Aguarde — ")); }, 3000));
    // Point by point: stable, capture with Space, sampling, until the file is written.
    for (int p = 1; p <= 2; ++p) {
        const QString pronto = QStringLiteral("Estabilizado - Aguardando Captura — Espaço captura o ponto %1 de 2 (levante ").arg(p);
        QVERIFY2(AguardaCondicao([&] { return j.Estado()->text().startsWith(pronto); }, 40000),
                 qPrintable(j.Estado()->text()));
        // The lift part of the prompt varies, so only its " mm)" ending is checked.
        QVERIFY(j.Estado()->text().endsWith(QStringLiteral(" mm)")));
        QTest::keyClick(j.janela.get(), Qt::Key_Space);
        // Passes once UltimoPonto[0] reaches the point number, or once the test has ended.
        QVERIFY(AguardaCondicao([&] { return int(j.s().Registros.UltimoPonto[0]) >= p || !j.s().FlagTeste.TesteEmAndamento; }, 20000));
        // Ten samples per point: both the first and the tenth sample must have appeared on the
        // line, which the per-sample connection above makes sure to record.
        QVERIFY(historico.Contem(QStringLiteral("Adquirindo!!! — Amostra 1 de 10 do ponto %1 de 2").arg(p)));
        QVERIFY(historico.Contem(QStringLiteral("Adquirindo!!! — Amostra 10 de 10 do ponto %1 de 2").arg(p)));
    }
    QVERIFY(!j.s().FlagTeste.TesteEmAndamento);
    // The file goes into the TAVRINO_RAIZ folder; the comparison uses native separators because
    // the line shows the path that way.
    const QString arquivo = QDir::toNativeSeparators(QDir(m_raiz.path()).filePath(QStringLiteral("Guia_001.stf")));
    QVERIFY(QFile::exists(arquivo));
    // After the last point, the line returns to waiting and adds where the test was saved.
    QCOMPARE(j.Estado()->text(), QStringLiteral("Aguardando Novo Teste — Teste salvo em ") + arquivo);
    // Between the points it waited with a reason (stabilising or the pressure off target).
    QVERIFY(historico.Contem(QStringLiteral("Aguarde — ")));
    // Every "Aguarde — " entry recorded during the run must name a point.
    for (const QString& t : historico.textos) {
        QVERIFY2(!t.startsWith(QStringLiteral("Aguarde — ")) || t.contains(QStringLiteral("ponto ")), qPrintable(t));
    }
    QCOMPARE(j.s().FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Novo Teste"));
    // Closed here so the destructor has nothing left to do.
    j.janela->Encerra();
}

void TstOrientacao::ventiladorSemTesteDizQueNaoHaTeste()
{
    // No code arguments are passed to this emulated bench.
    cBancoSimulado sim(1);
    QVERIFY(sim.Pronto());
    cJanelaComBanco j;
    j.janela->show();
    j.janela->Carrega();
    QVERIFY(j.Conectado());
    // Checks the precondition: no test is defined before the fan is switched on.
    QVERIFY(!j.s().FlagTeste.TesteEmAndamento);
    QTest::mouseClick(j.janela->Controles().optLigaDesliga[0], Qt::LeftButton);
    QVERIFY(AguardaCondicao([&] { return j.s().Controle.FluxoLigado; }, 2000));
    const QString semTeste = QStringLiteral("Ventilador ligado sem teste definido: Novo Teste (Ctrl+N) define os pontos");
    // endsWith is used because the guidance comes after whatever word leads the line.
    QVERIFY2(AguardaCondicao([&] { return j.Estado()->text().endsWith(semTeste); }, 3000), qPrintable(j.Estado()->text()));
    // Stable or not, nothing can be captured, and the line keeps saying so.
    QVERIFY(AguardaCondicao([&] { return j.s().Controle.Estabilizacao >= 10; }, 40000));
    AguardaProcessando(300);
    QVERIFY2(j.Estado()->text().endsWith(semTeste), qPrintable(j.Estado()->text()));
    // Switching the fan off must remove the message within 3 s.
    QTest::mouseClick(j.janela->Controles().optLigaDesliga[1], Qt::LeftButton);
    QVERIFY(AguardaCondicao([&] { return !j.Estado()->text().contains(QStringLiteral("Ventilador ligado")); }, 3000));
    j.janela->Encerra();
}

void TstOrientacao::guiaAguardandoBancoDizOQueFalta()
{
    // No bench at all: the port is closed and the line says where to look.
    QTemporaryDir portas;
    // An empty folder as TAVRINO_PORTAS leaves the window with no bench to find.
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cJanelaComBanco j;
    j.janela->show();
    j.janela->Carrega();
    QVERIFY(AguardaCondicao([&] { return j.Estado()->text().startsWith(QStringLiteral("Aguardando Banco — ")); }, 5000));
    QVERIFY2(j.Estado()->text().contains(QStringLiteral("Comunicação > Porta Serial")), qPrintable(j.Estado()->text()));

    // A bench that stopped answering on an open port.
    cBancoSimulado sim(1, {QStringLiteral("--controle")});
    QVERIFY(sim.Pronto());
    // "mudo 1" makes the emulated bench stop answering; SelecionaPorta(1) then opens COM1 while
    // the bench stays silent.
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    j.s().Conexao.SelecionaPorta(1);
    QVERIFY(AguardaCondicao([&] { return j.Estado()->text().contains(QStringLiteral("O banco não responde na porta COM1")); }, 5000));
    j.janela->Encerra();
}

void TstOrientacao::testeDeComunicacaoInformaResultado()
{
    cBancoSimulado sim(1, {QStringLiteral("--controle"), QStringLiteral("--codigo"), QStringLiteral("017.302.093"),
                           QStringLiteral("--serie"), QStringLiteral("000000000012345")});
    QVERIFY(sim.Pronto());
    cJanelaComBanco j;
    j.janela->show();
    j.janela->Carrega();
    QVERIFY(j.Conectado());
    // Opens the port window, which JanelaPorta returns; COM1 is expected to be preselected because
    // the bench is connected there.
    j.janela->menuPortaSerial->trigger();
    frmConfigPC* porta = j.janela->JanelaPorta();
    QVERIFY(porta->isVisible());
    QCOMPARE(porta->SelPorta->currentText(), QStringLiteral("COM1"));

    // A bench that answers: the time it took and who it is, not "Porta COM1 Selecionada".
    j.avisos.Limpa();
    QTest::mouseClick(porta->Testar, Qt::LeftButton);
    // Testar is disabled while a test runs; being enabled again marks the end of the test.
    QVERIFY(AguardaCondicao([&] { return porta->Testar->isEnabled(); }, 5000));
    const QString ok = porta->lblResultadoTeste->text();
    // The response time must be a number of milliseconds; the code and serial parts follow the
    // bench's own reply.
    QVERIFY2(QRegularExpression(QStringLiteral("^O banco respondeu na porta COM1 em \\d+ ms \\(código 17\\.302\\.93, série "))
                 .match(ok)
                 .hasMatch(),
             qPrintable(ok));
    QVERIFY(!j.avisos.avisos.contains(QStringLiteral("Porta COM1 Selecionada")));
    QVERIFY(porta->lblResultadoTeste->styleSheet().contains(QStringLiteral("#008000")));
    // Running a communication test must leave the normal connection working.
    QVERIFY(j.Conectado(3000));

    // A silent bench: what failed, in red.
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QTest::mouseClick(porta->Testar, Qt::LeftButton);
    QVERIFY(AguardaCondicao([&] { return porta->Testar->isEnabled(); }, 6000));
    const QString mudo = porta->lblResultadoTeste->text();
    QVERIFY2(mudo.startsWith(QStringLiteral("Falha")) && mudo.contains(QStringLiteral("COM1")) &&
                 mudo.contains(QStringLiteral("não respondeu")),
             qPrintable(mudo));
    QVERIFY(porta->lblResultadoTeste->styleSheet().contains(QStringLiteral("#ff0000")));
    // The bench is made to answer again, which the final COM1 test relies on.
    QVERIFY(sim.Comando(QStringLiteral("mudo 0")));

    // A port with nothing behind it.
    porta->SelPorta->setCurrentText(QStringLiteral("COM7"));
    QTest::mouseClick(porta->Testar, Qt::LeftButton);
    QVERIFY(AguardaCondicao([&] { return porta->Testar->isEnabled(); }, 6000));
    const QString semPorta = porta->lblResultadoTeste->text();
    QVERIFY2(semPorta.startsWith(QStringLiteral("Falha")) && semPorta.contains(QStringLiteral("COM7")), qPrintable(semPorta));
    QCOMPARE(porta->lblFlag->text(), QStringLiteral("Serial Indisp."));

    // Back on the bench's port, it answers again.
    porta->SelPorta->setCurrentText(QStringLiteral("COM1"));
    QTest::mouseClick(porta->Testar, Qt::LeftButton);
    QVERIFY(AguardaCondicao([&] { return porta->Testar->isEnabled(); }, 6000));
    QVERIFY2(porta->lblResultadoTeste->text().startsWith(QStringLiteral("O banco respondeu na porta COM1 em ")),
             qPrintable(porta->lblResultadoTeste->text()));
    // Hidden so the window is not left open when the main window closes.
    porta->hide();
    j.janela->Encerra();
}

void TstOrientacao::primeiraExecucaoUmSoAviso()
{
    // Fresh folders give a first start with no .ini files and no ports.
    QTemporaryDir raiz, portas;
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    {
        cJanelaComBanco j;
        j.janela->show();
        j.janela->Carrega();
        // Carrega creates both files when they are missing.
        QVERIFY(QFile::exists(CaminhoConfig()));
        QVERIFY(QFile::exists(CaminhoGardo()));
        // Every message that mentions ".ini" is collected: on this start there must be exactly
        // one, and it must name both files.
        QStringList sobreArquivos;
        for (const QString& m : j.avisos.mensagens)
            if (m.contains(QStringLiteral(".ini"))) sobreArquivos << m;
        QCOMPARE(sobreArquivos.size(), 1);
        QVERIFY2(sobreArquivos.first().contains(QStringLiteral("Config.ini")) &&
                     sobreArquivos.first().contains(QStringLiteral("Gardo.ini")),
                 qPrintable(sobreArquivos.first()));
        j.janela->Encerra();
    }
    // Only the controller's file missing: one notice that names it (spelled right).
    QFile::remove(CaminhoGardo());
    {
        cJanelaComBanco j;
        j.janela->show();
        j.janela->Carrega();
        QStringList sobreArquivos;
        for (const QString& m : j.avisos.mensagens)
            if (m.contains(QStringLiteral(".ini"))) sobreArquivos << m;
        QCOMPARE(sobreArquivos.size(), 1);
        QVERIFY(sobreArquivos.first().contains(QStringLiteral("Gardo.ini")));
        QVERIFY(!sobreArquivos.first().contains(QStringLiteral("Config.ini")));
        j.janela->Encerra();
    }
    // The next start: nothing to say.
    {
        cJanelaComBanco j;
        j.janela->show();
        j.janela->Carrega();
        for (const QString& m : j.avisos.mensagens) QVERIFY2(!m.contains(QStringLiteral(".ini")), qPrintable(m));
        j.janela->Encerra();
    }
    // TAVRINO_RAIZ is set back to the folder of the test object for the slots that follow.
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
}

void TstOrientacao::dataNaTela_data()
{
    // Each row pairs a stored date text with its screen form, which is dd/MM/yyyy HH:mm:ss.
    QTest::addColumn<QString>("armazenada");
    QTest::addColumn<QString>("tela");
    QTest::newRow("brasileira") << "13/12/2026 - 08:46:23" << "13/12/2026 08:46:23";
    // Short day, month and hour are zero-padded: 3/2 at 8:06 becomes 03/02 at 08:06.
    QTest::newRow("dia e mês curtos") << "3/2/2026 - 8:06:03" << "03/02/2026 08:06:03";
    QTest::newRow("local C do Qt") << "13 Dec 2026 - 18:09:05 UTC" << "13/12/2026 18:09:05";
    QTest::newRow("mês por extenso pt") << "13 de dez. de 2026 - 18:09:05 BRT" << "13/12/2026 18:09:05";
    // A month-first date with PM is read as 13 December, 6 PM becomes 18, and the two-digit year
    // 26 becomes 2026.
    QTest::newRow("americana com PM") << "12/13/26 - 6:09:05 PM" << "13/12/2026 18:09:05";
    // An ISO time without seconds gets ":00".
    QTest::newRow("ISO") << "2026-12-13 - 18:09" << "13/12/2026 18:09:00";
    QTest::newRow("só a data") << "13/12/2026" << "13/12/2026";
    // Text that is not a date, and the empty string, are returned unchanged.
    QTest::newRow("não é data") << "sem data" << "sem data";
    QTest::newRow("vazia") << "" << "";
}

void TstOrientacao::dataNaTela()
{
    QFETCH(QString, armazenada);
    QFETCH(QString, tela);
    QCOMPARE(DataHoraParaTela(armazenada), tela);
}

void TstOrientacao::painelDeDadosUmFormatoPorGrandeza()
{
    // A test written on a machine with "." and the C locale's date, shown on one with ",".
    // Run from anywhere: the binary sits in <tree>/build/<kind>/bin.
    QString referencia =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../../../tests/records/dados/referencia.stf"));
    if (!QFile::exists(referencia)) referencia = QFINDTESTDATA("../records/dados/referencia.stf");
    QByteArray bytes = Le(referencia);
    QVERIFY(!bytes.isEmpty());
    // Rewrites the reference file to use the C-locale date and "." decimals, and keeps the
    // expected bytes for the final check.
    bytes.replace("13/12/2026 - 08:46:23", "13 Dec 2026 - 08:46:23 UTC");
    bytes.replace("1,00 | 0,98 | 1,02 | 1,00 | 1,10 | 0,97 |", "1.00 | 0.98 | 1.02 | 1.00 | 1.10 | 0.97 |");
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("Estrangeiro.stf"));
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir portas;
    // No ports, so the file opens with no bench attached.
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cJanelaComBanco j(caminho);
    j.janela->show();
    j.janela->Carrega();
    // The comma locale is set after Carrega; AtualizaDados and AtualizaResumo redraw with it.
    DefineSeparadorDecimal(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QVERIFY(j.s().ModoNavegacao);
    j.s().Corridas.AtualizaDados();
    cPainelDadosEnsaio* painel = j.janela->Comparacao().fraDadosEnsaio;
    painel->AtualizaResumo();
    // lblDados[2] holds the date and lblDados[9] the factors; the factors must come out with ","
    // and no ".".
    QVERIFY2(painel->lblDados[2]->text() == QStringLiteral("13/12/2026 08:46:23"), qPrintable(painel->lblDados[2]->text()));
    const QString fatores = painel->lblDados[9]->text();
    QVERIFY2(fatores.contains(QStringLiteral("0,98")) && !fatores.contains(QLatin1Char('.')), qPrintable(fatores));
    // No panel value mixes the two separators.
    for (auto* l : painel->lblDados) {
        const QString t = l->text();
        QVERIFY2(!(QRegularExpression(QStringLiteral("\\d\\.\\d")).match(t).hasMatch() &&
                   QRegularExpression(QStringLiteral("\\d,\\d")).match(t).hasMatch()),
                 qPrintable(t));
        QVERIFY2(!t.contains(QStringLiteral("Dec")), qPrintable(t));
    }
    // The same file on a "." machine: "." throughout.
    DefineSeparadorDecimal(QLocale::c());
    painel->AtualizaResumo();
    QVERIFY2(!painel->lblDados[9]->text().contains(QLatin1Char(',')), qPrintable(painel->lblDados[9]->text()));
    // The comma locale is put back for the rest of the run.
    DefineSeparadorDecimal(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The file itself is untouched.
    QCOMPARE(Le(caminho), bytes);
    j.janela->Encerra();
}

void TstOrientacao::orificioSeisIgualEmTodaParte()
{
    // Before any bench: the button already reads what the six-orifice disc will show.
    QTemporaryDir portas;
    // With no ports, the orifice buttons show values before any bench connects.
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    {
        cJanelaComBanco j;
        j.janela->show();
        j.janela->Carrega();
        QCOMPARE(j.janela->Controles().cmdOrificio[6]->text(), QStringLiteral("420"));
        QCOMPARE(j.janela->Controles().cmdOrificio[5]->text(), QStringLiteral("300"));
        cContextoGerais ctx;
        // The settings form gets its nominal flows from the window's disc, so its labels and the
        // buttons come from the same source.
        ctx.FluxoNominal = [&j](int i) { return j.s().Disco.FluxoNominalOrificio[size_t(i)]; };
        cConfig c;
        frmConfigGerais g(c, j.avisos, ctx);
        g.show();
        QCOMPARE(g.lblOrificio[6]->text(), QStringLiteral("Orifício 6 (420 cfm):"));
        QCOMPARE(g.lblOrificio[5]->text(), QStringLiteral("Orifício 5 (300 cfm):"));
        j.janela->Encerra();
    }
    // Connected to a six-orifice bench: the same numbers.
    cBancoSimulado sim(1, {QStringLiteral("--codigo"), QStringLiteral("017.302.093")});
    QVERIFY(sim.Pronto());
    cJanelaComBanco j;
    j.janela->show();
    j.janela->Carrega();
    QVERIFY(j.Conectado());
    // The orifice 6 button becomes enabled after connection; its text must not change from the
    // value shown before.
    QVERIFY(AguardaCondicao([&] { return j.janela->Controles().cmdOrificio[6]->isEnabled(); }, 5000));
    QCOMPARE(j.janela->Controles().cmdOrificio[6]->text(), QStringLiteral("420"));
    j.janela->Encerra();
}

void TstOrientacao::estabilizacaoTemRotulo()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cJanelaComBanco j;
    j.janela->show();
    j.janela->Carrega();
    cPainelAoVivo& v = j.janela->AoVivo();
    // lblRotuloEstabiliz must exist, be visible, have the number label as its buddy, and carry
    // text.
    QVERIFY(v.lblRotuloEstabiliz);
    QVERIFY(v.lblRotuloEstabiliz->isVisible());
    QCOMPARE(v.lblRotuloEstabiliz->buddy(), static_cast<QWidget*>(v.lblEstabiliz));
    QVERIFY(!v.lblRotuloEstabiliz->text().isEmpty());
    // Caption, then its number, on the factor's row, all inside the panel.
    const QString geometrias = QStringLiteral("fator %1-%2, rótulo %3-%4, número %5-%6, quadro %7")
                                   .arg(v.lblNum[8]->geometry().left()).arg(v.lblNum[8]->geometry().right())
                                   .arg(v.lblRotuloEstabiliz->geometry().left()).arg(v.lblRotuloEstabiliz->geometry().right())
                                   .arg(v.lblEstabiliz->geometry().left()).arg(v.lblEstabiliz->geometry().right())
                                   .arg(v.lblEstabiliz->parentWidget()->width());
    // The order from left to right is factor number lblNum[8], then the caption, then the
    // stabilisation number, with no overlap.
    QVERIFY2(v.lblRotuloEstabiliz->geometry().right() < v.lblEstabiliz->geometry().left(), qPrintable(geometrias));
    QVERIFY2(v.lblNum[8]->geometry().right() < v.lblRotuloEstabiliz->geometry().left(), qPrintable(geometrias));
    // The number must lie entirely inside its parent widget.
    const QRect quadro = v.lblEstabiliz->parentWidget()->rect();
    QVERIFY(quadro.contains(v.lblEstabiliz->geometry()));
    j.janela->Encerra();
}

void TstOrientacao::textosSemErrosDeGrafia()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cJanelaComBanco j;
    j.janela->show();
    j.janela->Carrega();
    cConfig c;
    cContextoGerais ctx;
    frmConfigGerais gerais(c, j.avisos, ctx);
    frmConfigEscalas escalas(c, j.avisos);
    // The input calibration form gets a reader that returns six zeros.
    frmCalibEntradas entradas(c, j.avisos, [] { return std::array<double, 6>{}; });
    frmVersao versao(j.avisos);
    QStringList textos = TextosDe(j.janela.get()) + TextosDe(&gerais) + TextosDe(&escalas) + TextosDe(&entradas) +
                         TextosDe(&versao);
    // The data panel legends are checked too.
    for (const QString& legenda : LegendasDadosEnsaio()) textos << legenda;
    // Each entry is matched as a substring of every gathered text; the first hit fails and prints
    // the text that contains it.
    const QStringList erros = {QStringLiteral("Zoon"),      QStringLiteral("DÂMETRO"),  QStringLiteral("Cofigura"),
                               QStringLiteral("Orifíco"),   QStringLiteral("Celcius"),  QStringLiteral("Gardi"),
                               QStringLiteral("Analog "),   QStringLiteral("Vávula"),   QStringLiteral("Guage"),
                               QStringLiteral("Analógico 3")};
    for (const QString& t : textos)
        for (const QString& e : erros) QVERIFY2(!t.contains(e), qPrintable(t));
    // The analog inputs carry one numbering on every screen.
    QVERIFY(TextosDe(&entradas).contains(QStringLiteral("Analógico 2")));
    QVERIFY(TextosDe(&escalas).contains(QStringLiteral(" °C (Celsius)")));
    j.janela->Encerra();
}

void TstOrientacao::f1SemLeitorDePdfDizOQueInstalar()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cJanelaComBanco j;
    j.janela->show();
    j.janela->Carrega();
    QVERIFY(QTest::qWaitForWindowExposed(j.janela.get()));
    QStringList iniciados;
    QList<QUrl> abertos;
    // The launcher hooks record calls instead of starting anything, so the test can see what F1
    // tried to do.
    Lancador().iniciaPrograma = [&](const QString& p, const QStringList&) {
        iniciados << p;
        return true;
    };
    Lancador().abreEndereco = [&](const QUrl& u) {
        abertos << u;
        return true;
    };
    // No program is found on the path, so there is no PDF reader.
    Lancador().localizaPrograma = [](const QString&) { return QString(); };
    // The desktop knows no program for PDF: xdg-open would "succeed" and show nothing.
    Lancador().temAssociacao = [](const QString& tipo) { return tipo != QLatin1String("application/pdf"); };
    j.avisos.Limpa();
    QTest::keyClick(j.janela.get(), Qt::Key_F1);
    QVERIFY(AguardaCondicao([&] { return !j.avisos.mensagens.isEmpty(); }, 3000));
    // Exactly one message, which names a reader to install; nothing may be launched or opened.
    QCOMPARE(j.avisos.mensagens.size(), 1);
    const QString m = j.avisos.mensagens.first();
    QVERIFY2(m.contains(QStringLiteral("Nenhum leitor de PDF está instalado")) && m.contains(QStringLiteral("evince")),
             qPrintable(m));
    QVERIFY(iniciados.isEmpty());
    QVERIFY(abertos.isEmpty());
    // With a reader installed, F1 opens it and says nothing.
    Lancador().localizaPrograma = [](const QString& n) {
        return n == QLatin1String("okular") ? QStringLiteral("/usr/bin/okular") : QString();
    };
    j.avisos.Limpa();
    QTest::keyClick(j.janela.get(), Qt::Key_F1);
    QVERIFY(AguardaCondicao([&] { return !iniciados.isEmpty(); }, 3000));
    QVERIFY(j.avisos.mensagens.isEmpty());
    // The default launcher is put back so later tests start real programs again.
    Lancador() = LancadorPadrao();
    j.janela->Encerra();
}

void TstOrientacao::janelaVersaoTemBotaoFechar()
{
    cAvisosRegistrados avisos;
    frmVersao v(avisos);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QVERIFY(v.cmdFechar);
    QVERIFY(v.cmdFechar->isVisible());
    QCOMPARE(v.cmdFechar->text(), QStringLiteral("Fechar"));
    // The close button must lie inside the window.
    QVERIFY(v.rect().contains(v.cmdFechar->geometry()));
    // Clear of every text line.
    for (QLabel* l : v.Label)
        if (l) QVERIFY2(!l->geometry().intersects(v.cmdFechar->geometry()) || l->text().isEmpty(), qPrintable(l->text()));
    QTest::mouseClick(v.cmdFechar, Qt::LeftButton);
    QVERIFY(!v.isVisible());
    // Cliques() reads zero after closing with Fechar.
    QCOMPARE(v.Cliques(), 0);
}

void TstOrientacao::dialogosComOsMesmosBotoes()
{
    cAvisosRegistrados avisos;
    cConfig c;
    cContextoGerais ctx;
    frmConfigGerais gerais(c, avisos, ctx);
    frmConfigEscalas escalas(c, avisos);
    frmCalibEntradas entradas(c, avisos, [] { return std::array<double, 6>{}; });
    cRegistrosTeste registros;
    registros.Inicializa();
    // The run-data form gets initialised records and an empty last argument.
    frmDadosCorrida dados(registros, c, avisos, {});
    // Each row maps a dialog's own buttons to the save, cancel and help roles. Names differ from
    // dialog to dialog: cmdFechar is the save button in escalas and the cancel button in gerais
    // and dados, so the texts decide.
    struct cCaso {
        QDialog* janela;
        QPushButton* salvar;
        QPushButton* cancelar;
        QPushButton* ajuda;
    } casos[] = {{&gerais, gerais.cmdSalvar, gerais.cmdFechar, gerais.cmdAjuda},
                 {&escalas, escalas.cmdFechar, escalas.cmdCancelar, escalas.cmdAjuda},
                 {&entradas, entradas.cmdSalvar, entradas.cmdCancelar, entradas.cmdAjuda},
                 {&dados, dados.cmdSalvar, dados.cmdFechar, dados.cmdAjuda}};
    for (const cCaso& k : casos) {
        k.janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(k.janela));
        const QString nome = k.janela->objectName();
        QVERIFY2(k.salvar && k.cancelar && k.ajuda, qPrintable(nome));
        QCOMPARE(k.salvar->text(), QStringLiteral("Salvar"));
        QCOMPARE(k.cancelar->text(), QStringLiteral("Cancelar"));
        QCOMPARE(k.ajuda->text(), QStringLiteral("Ajuda"));
        // Left to right: Salvar, Cancelar, Ajuda, on one row.
        const QPoint s = k.salvar->mapTo(k.janela, QPoint()), ca = k.cancelar->mapTo(k.janela, QPoint()),
                     a = k.ajuda->mapTo(k.janela, QPoint());
        QVERIFY2(s.x() < ca.x() && ca.x() < a.x(), qPrintable(nome));
        QCOMPARE(s.y(), ca.y());
        QCOMPARE(ca.y(), a.y());
        k.janela->hide();
    }
}

void TstOrientacao::escalasCancelarVoltaAtras()
{
    // Changing the combo changes the global UnidadeTemperatura at once, as the next check shows,
    // so the old value is saved first.
    const QString antes = UnidadeTemperatura;
    const int maxAntes = 40;
    cAvisosRegistrados avisos;
    cConfig c;
    c.MaximoEscalaPressao = maxAntes;
    frmConfigEscalas j(c, avisos);
    j.show();
    QVERIFY(QTest::qWaitForWindowExposed(&j));
    const int inicial = j.cmbTemp->currentIndex();
    // Picks an index different from the current one: 2 if the current index is 1, otherwise 1.
    j.cmbTemp->setCurrentIndex(inicial == 1 ? 2 : 1);
    QVERIFY(UnidadeTemperatura != antes);
    j.chkImpTab->setChecked(!c.ImprimirTabela);
    // Cancel must restore the unit and leave MaximoEscalaPressao at 40.
    QTest::mouseClick(j.cmdCancelar, Qt::LeftButton);
    QVERIFY(!j.isVisible());
    QCOMPARE(UnidadeTemperatura, antes);
    QCOMPARE(c.MaximoEscalaPressao, maxAntes);
    // "Salvar" keeps the choice.
    j.show();
    j.cmbTemp->setCurrentIndex(inicial == 1 ? 2 : 1);
    const QString escolhida = UnidadeTemperatura;
    // In this dialog cmdFechar is the button labelled "Salvar", as the button-order test shows.
    QTest::mouseClick(j.cmdFechar, Qt::LeftButton);
    QCOMPARE(UnidadeTemperatura, escolhida);
    // The global unit is set back to its starting value through its index, so later tests see the
    // original unit.
    DefineUnidadeTemperatura(IndiceUnidade(ListaUnidadesTemperatura(), antes));
}

void TstOrientacao::dialogoDeArquivosEmPortugues()
{
    // Needed before the icon provider is built, so its folder type name comes out in Portuguese.
    InstalaTraducoes();
    QTemporaryDir d;
    QFileIconProvider icones;
    QCOMPARE(icones.type(QFileInfo(d.path())), QStringLiteral("Pasta"));
    // Qt's own texts that the packaged translation covers still come through it.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("Unidade"));
    // An unknown context gives an empty result.
    QCOMPARE(TraducaoComplementar("OutroContexto", "Folder"), QString());
}

// QTEST_MAIN builds the application and runs the private slots in declaration order, so
// initTestCase sets the environment before any test runs.
QTEST_MAIN(TstOrientacao)
#include "tst_orientacao.moc"
