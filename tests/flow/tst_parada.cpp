// The operator's stop is final: the dynamic sweep's step wait, an overflow during the sweep, a
// first capture cut short; the acquisition screen's keys; the engineering window's readouts.
#include "app/sistema.h"
#include "app/ui/frmgauges.h"
#include "app/ui/painelcomparacao.h"
#include "app/ui/teclasaquisicao.h"
#include "bancosimulado.h"
#include "sistemaconectado.h"
#include "aguarda.h"
#include "base/funcoes.h"
#include "flow/sequencia.h"
#include "flow/ui/frmdebug.h"
#include "flow/ui/painelcontrole.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/planos.h"
#include "records/ui/painelcorridas.h"
#include "settings/unidades.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

bool Espera(const std::function<bool()>& c, int ms) { return AguardaCondicao(c, ms); }

struct cBancoConectado {
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    bool ok = false;
    explicit cBancoConectado(int porta = 1)
    {
        ok = ConectaAoBanco(s, porta);
    }
    bool DiscoParado() { return Espera([this] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 8000); }
    // Selects an orifice and waits until the disc has turned there.
    bool Orificio(int n)
    {
        s.Disco.SteperOrificio(n);
        Espera([this] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000);
        return DiscoParado();
    }
};

// The next test in a folder of its own, as the test data form prepares it.
void PreparaProximo(cSistema& s, const QString& pasta, const QString& modo)
{
    using C = cRegistrosTeste;
    auto& n = s.Registros.DadosTeste[C::SlotNovoTeste];
    n[C::Pasta] = pasta + QLatin1Char('/');
    n[C::NomeArquivo] = QStringLiteral("Cabecote_001.stf");
    n[C::Modo] = modo;
    n[C::Tipo] = QStringLiteral("Admissão");
    n[C::DiametroValvula] = QStringLiteral("30");
    n[C::DiametroHaste] = QStringLiteral("6");
    n[C::AreaValvula] = QStringLiteral("6,786");
    n[C::Notas] = QStringLiteral("Sem notas");
}

cDefinicaoTeste Dinamico(const std::vector<double>& pressoes)
{
    cDefinicaoTeste d;
    d.Dinamico = true;
    d.NumPontos = int(pressoes.size());
    d.AreaValvula = 6.786;
    d.ListaLevantesMM = {8};
    d.ListaPressoes = pressoes;
    return d;
}

// Ends a sweep that would otherwise wait for ever (the fault under test), so the test can fail
// instead of hanging.
struct cVigia {
    QTimer timer;
    cVigia(cSistema& s, int ms)
    {
        timer.setSingleShot(true);
        timer.callOnTimeout(&s, [&s] {
            s.Sequencia.AbandonaTeste();
            Ventilador(s, true);
        });
        timer.start(ms);
    }
    bool Disparou() const { return !timer.isActive(); }
};

// The main window on a fresh ports folder (no bench unless one is started there).
struct cJanela {
    cAvisosRegistrados avisos;
    std::unique_ptr<frmGauges> janela;
    cJanela()
    {
        cOpcoesInicio opcoes;
        opcoes.mostrarAbertura = false;
        opcoes.linhaComando = QStringLiteral("nada");
        janela = std::make_unique<frmGauges>(opcoes);
        janela->DefineAvisos(&avisos);
        janela->FinalizaPrograma = [] {};
        janela->show();
        janela->Carrega();
        janela->activateWindow();
        QApplication::setActiveWindow(janela.get());
        if (!QTest::qWaitForWindowActive(janela.get())) qWarning("main window not active");
    }
    ~cJanela() { janela->Encerra(); }
    cSistema& s() { return janela->Sistema(); }
    cPainelControle& k() { return janela->Controles(); }
};

// Questions stay open until the test answers them, as an operator reading them would keep them.
class cAvisosComPergunta : public cAvisosRegistrados
{
public:
    void PerguntaSemEsperar(const QString& texto, bool, QObject* contexto, std::function<void(bool)> r) override
    {
        perguntas << texto;
        m_contexto = contexto;
        m_resposta = std::move(r);
    }
    bool Aberta() const { return bool(m_resposta); }
    void Responde(bool sim)
    {
        auto r = std::exchange(m_resposta, {});
        if (r && m_contexto) r(sim);
    }

private:
    QPointer<QObject> m_contexto;
    std::function<void(bool)> m_resposta;
};

} // namespace

class TstParada : public QObject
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
        SeparadorDecimal = 1;
        UnidadeFluxo = QStringLiteral("Cfm");
        UnidadePressaoTeste = QStringLiteral("PolH2O");
        UnidadeVelocidade = QStringLiteral("m/s");
        AjusteFinoSetPoint = 5;
    }

    void paradaDuranteAEsperaDoPasso_data();
    void paradaDuranteAEsperaDoPasso();
    void transbordamentoPausaAVarredura();
    void primeiraCapturaInterrompidaEmpurraUmaVez();
    void teclasDaTelaDeAquisicao();
    void teclasNaoAgemEmCaixaDeTextoNemComDialogo();
    void teclaFLigaEDesligaNoBanco();
    void janelaDeEngenhariaMostraLeituraEOffsets();
    void cadaEstadoTerminaAoParar_data();
    void cadaEstadoTerminaAoParar();
};

void TstParada::paradaDuranteAEsperaDoPasso_data()
{
    QTest::addColumn<int>("parada");
    QTest::newRow("botao O") << 0;
    QTest::newRow("teste abandonado") << 1;
    QTest::newRow("banco perdido") << 2;
}

void TstParada::paradaDuranteAEsperaDoPasso()
{
    QFETCH(int, parada);
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cSistema& s = b.s;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Dinâmico"));
    s.Sequencia.ArmaTeste(Dinamico({8, 10, 12}));
    QVERIFY(b.DiscoParado());
    QVERIFY(b.Orificio(4));
    cVigia vigia(s, 40000);

    // "I": the first pressure and the fan; "O" a moment later pauses the sweep.
    QElapsedTimer desdePasso;
    desdePasso.start();
    QTimer::singleShot(1500, &s, [&] { Ventilador(s, true); });
    QVERIFY(Varredura(s));
    QVERIFY(!s.Controle.FluxoLigado);
    QVERIFY(s.FlagTeste.TesteEmAndamento);

    // "I" again well inside the 12 s of the first step: the fan comes on at once, and the stop
    // comes while the sweep waits for the next step.
    bool ligadoNaParada = false;
    int ligacoesDepois = 0;
    bool parou = false;
    QObject::connect(&s.Controle, &cControlePressao::fluxoLigadoMudou, &s, [&] {
        if (parou && s.Controle.FluxoLigado) ++ligacoesDepois;
    });
    QTimer::singleShot(1500, &s, [&] {
        ligadoNaParada = s.Controle.FluxoLigado;
        parou = true;
        if (parada == 0) Ventilador(s, true);
        if (parada == 1) s.Sequencia.AbandonaTeste();
        if (parada == 2) sim.Comando(QStringLiteral("mudo 1"));
    });
    QVERIFY(Varredura(s));
    const qint64 fim = desdePasso.elapsed();
    QVERIFY(!vigia.Disparou());
    QVERIFY(ligadoNaParada);
    // The wait ended with the stop, not when the next step was due.
    QVERIFY2(fim < 11000, qPrintable(QString::number(fim)));
    QVERIFY(Espera([&] { return !s.Controle.FluxoLigado; }, 5000));
    QCOMPARE(s.Sequencia.PontoDinamico, 0);
    if (parada == 2) {
        QVERIFY(sim.Comando(QStringLiteral("mudo 0")));
        // Back, the bench hears that the fan is off.
        QVERIFY(Espera([&] { return sim.BlocoConfiguracao().at(1) == 0; }, 15000));
    }
    // Well past the moment the next step was due: nothing switched the fan on again.
    AguardaProcessando(int(qMax<qint64>(0, 15000 - desdePasso.elapsed())));
    QCOMPARE(ligacoesDepois, 0);
    QVERIFY(!s.Controle.FluxoLigado);
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(0));
    QCOMPARE(s.FlagTeste.TesteEmAndamento, parada != 1);
}

void TstParada::transbordamentoPausaAVarredura()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    // A head far too big for the small orifices.
    QVERIFY(sim.Comando(QStringLiteral("levante 12")));
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cSistema& s = b.s;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Dinâmico"));
    s.Sequencia.ArmaTeste(Dinamico({10, 14}));
    QVERIFY(b.DiscoParado());
    QCOMPARE(s.Disco.OrificioAtual, 1);
    cVigia vigia(s, 60000);

    // The overflow stops the fan and turns the disc; the sweep pauses and says so.
    QVERIFY(Varredura(s));
    QVERIFY(!vigia.Disparou());
    QVERIFY(!s.Controle.FluxoLigado);
    QCOMPARE(s.Disco.OrificioAtual, 2);
    QVERIFY(s.FlagTeste.TesteEmAndamento);
    QCOMPARE(s.Sequencia.PontoAtual, 0);
    QCOMPARE(b.avisos.avisos.filter(QStringLiteral("Ensaio dinâmico pausado")).size(), 1);
    QVERIFY(b.avisos.avisos.last().contains(QStringLiteral("orifício de 50 Cfm")));
    // No fan behind the operator's back: the protection's restart does not come.
    AguardaProcessando(4000);
    QVERIFY(!s.Controle.FluxoLigado);
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(0));

    // "I" resumes the same point on the new orifice (here it overflows again: paused again).
    QVERIFY(b.DiscoParado());
    bool ligou = false;
    QObject::connect(&s.Controle, &cControlePressao::fluxoLigadoMudou, &s, [&] { ligou = ligou || s.Controle.FluxoLigado; });
    QVERIFY(Varredura(s));
    QVERIFY(!vigia.Disparou());
    QVERIFY(ligou);
    QCOMPARE(s.Controle.TextoSetPoint, QStringLiteral("10"));
    QCOMPARE(s.Disco.OrificioAtual, 3);
    QCOMPARE(b.avisos.avisos.filter(QStringLiteral("Ensaio dinâmico pausado")).size(), 2);
    AguardaProcessando(3000);
    QVERIFY(!s.Controle.FluxoLigado);
    // The protection restarts the fan again once no sweep owns it.
    QVERIFY(s.Disco.ReligaAposOverflow);
}

void TstParada::primeiraCapturaInterrompidaEmpurraUmaVez()
{
    using C = cRegistrosTeste;
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cSistema& s = b.s;
    // Two tests loaded before this one.
    s.Registros.DadosTeste[0][C::Notas] = QStringLiteral("anterior");
    s.Registros.UltimoPonto[0] = 3;
    s.Registros.DadosTeste[1][C::Notas] = QStringLiteral("mais antigo");
    s.Registros.UltimoPonto[1] = 2;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Estático"));
    int inicios = 0;
    QObject::connect(&s.Sequencia, &cSequenciaTeste::inicioTeste, &s, [&] { ++inicios; });
    cDefinicaoTeste d;
    d.NumPontos = 2;
    d.AreaValvula = 6.786;
    d.ListaLD = {0.05, 0.1};
    d.ListaLevantesMM = {1.5, 3};
    d.ListaPressoes = {10};
    s.Sequencia.ArmaTeste(d);
    QVERIFY(b.DiscoParado());
    QVERIFY(b.Orificio(4));
    s.Timer_StatusCondicoes.start();
    QVERIFY(Ventilador(s, false));

    // The first capture: "O" while it samples.
    QVERIFY(Espera([&] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 40000));
    QTimer::singleShot(400, &s, [&] { Ventilador(s, true); });
    s.Sequencia.SolicitaCaptura();
    Espera([&] { return !s.Sequencia.Capturando(); }, 20000);
    QCOMPARE(s.Sequencia.PontoAtual, 0);
    QVERIFY(b.avisos.avisos.contains(QStringLiteral("Captura interrompida: o ponto não foi registrado.")));
    QCOMPARE(inicios, 1);

    // Fan on again and the point taken: the older tests are not pushed a second time.
    QVERIFY(Ventilador(s, false));
    QVERIFY(Espera([&] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 40000));
    s.Sequencia.SolicitaCaptura();
    Espera([&] { return !s.Sequencia.Capturando(); }, 20000);
    QCOMPARE(s.Sequencia.PontoAtual, 1);
    QCOMPARE(inicios, 1);
    QCOMPARE(s.Registros.DadosTeste[1][C::Notas], QStringLiteral("anterior"));
    QCOMPARE(s.Registros.DadosTeste[2][C::Notas], QStringLiteral("mais antigo"));
    Ventilador(s, true);
}

void TstParada::teclasDaTelaDeAquisicao()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cJanela j;
    frmGauges& w = *j.janela;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    cSistema& s = j.s();
    cPainelControle& k = j.k();
    // Keys go where the operator left the focus: here the first slot's box.
    QCheckBox* caixa = w.Comparacao().fraCorridas->chkCorrida[0];
    QVERIFY(caixa->isVisible());
    caixa->setFocus();

    // F presses the fan button opposite to the fan's state.
    int cliquesI = 0, cliquesO = 0;
    QObject::connect(k.optLigaDesliga[0], &QPushButton::clicked, &w, [&] { ++cliquesI; });
    QObject::connect(k.optLigaDesliga[1], &QPushButton::clicked, &w, [&] { ++cliquesO; });
    QTest::keyClick(caixa, Qt::Key_F);
    QCOMPARE(cliquesI, 1);
    QCOMPARE(cliquesO, 0);
    s.Controle.FluxoLigado = true;
    QTest::keyClick(caixa, Qt::Key_F);
    QCOMPARE(cliquesO, 1);
    QVERIFY(!s.Controle.FluxoLigado);
    // "I" and "O" leave the focus on the first slot's box, not on themselves.
    QTRY_VERIFY(caixa->hasFocus());
    k.optLigaDesliga[0]->setFocus();
    QTest::mouseClick(k.optLigaDesliga[0], Qt::LeftButton);
    QVERIFY(caixa->hasFocus());

    // Up and Down step the set-point; Right and Left change what it drives.
    s.Controle.DefineModoControle(3);
    s.Controle.TextoSetPoint = QStringLiteral("10");
    s.Controle.AplicaSetPoint();
    QTest::keyClick(caixa, Qt::Key_Up);
    QCOMPARE(k.txtSetPoint->text(), QStringLiteral("11"));
    QTest::keyClick(caixa, Qt::Key_Down);
    QTest::keyClick(caixa, Qt::Key_Down);
    QCOMPARE(k.txtSetPoint->text(), QStringLiteral("9"));
    QCOMPARE(k.lblModoControle->text(), QStringLiteral("Pressão de teste (PolH2O)"));
    QTest::keyClick(caixa, Qt::Key_Right);
    QCOMPARE(s.Controle.ModoControle, 3);
    s.Variaveis.EscreveVariavel(QStringLiteral("SetPointVelocidade"), 600, 0, 0);
    s.Variaveis.EscreveVariavel(QStringLiteral("CargaAjustada"), 35, 0, 0);
    s.Medicao.Medicoes.Circunferencia = 2;
    s.Medicao.Medicoes.Ressaltos = 1;
    QTest::keyClick(caixa, Qt::Key_Left);
    QCOMPARE(s.Controle.ModoControle, 2);
    QCOMPARE(k.lblModoControle->text(), QStringLiteral("Rotação"));
    // The speed set-point: circumference × set-point / lobes / 60.
    QTest::keyClick(caixa, Qt::Key_Left);
    QCOMPARE(s.Controle.ModoControle, 1);
    QCOMPARE(k.lblModoControle->text(), QStringLiteral("Velocidade"));
    QCOMPARE(k.txtSetPoint->text(), FormataNumero(20, 1));
    // The fan power shows its own set-point, never the speed's number.
    QTest::keyClick(caixa, Qt::Key_Left);
    QCOMPARE(s.Controle.ModoControle, 0);
    QCOMPARE(k.txtSetPoint->text(), QStringLiteral("35"));
    QTest::keyClick(caixa, Qt::Key_Left);
    QCOMPARE(s.Controle.ModoControle, 0);
    QTest::keyClick(caixa, Qt::Key_Up);
    QCOMPARE(k.txtSetPoint->text(), QStringLiteral("36"));
    QTest::keyClick(caixa, Qt::Key_Right);
    QTest::keyClick(caixa, Qt::Key_Right);
    QTest::keyClick(caixa, Qt::Key_Right);
    QCOMPARE(s.Controle.ModoControle, 3);
    QCOMPARE(k.txtSetPoint->text(), QStringLiteral("9"));

    // Shift+A toggles the test data form's box.
    const bool antes = frmDadosCorrida::InicioFim;
    QTest::keyClick(caixa, Qt::Key_A, Qt::ShiftModifier);
    QCOMPARE(frmDadosCorrida::InicioFim, !antes);
    QTest::keyClick(caixa, Qt::Key_A);
    QCOMPARE(frmDadosCorrida::InicioFim, !antes);

    // "Novo Teste" on the screen opens the test data form.
    QPushButton* local = w.Teclas().cmdLocal;
    QVERIFY(local->isVisible());
    QCOMPARE(local->objectName(), QStringLiteral("cmdLocal"));
    QString aberta;
    QTimer::singleShot(0, &w, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        aberta = modal->objectName();
        modal->close();
    });
    QTest::mouseClick(local, Qt::LeftButton);
    QCOMPARE(aberta, QStringLiteral("frmDadosCorrida"));
    // The visualisation screen has no fan keys and no new-test button.
    w.Comparacao().MostraVisualizacao(true);
    QVERIFY(!local->isVisible());
    cliquesI = 0;
    QTest::keyClick(&w, Qt::Key_F);
    QCOMPARE(cliquesI, 0);
    w.Comparacao().MostraVisualizacao(false);
}

void TstParada::teclasNaoAgemEmCaixaDeTextoNemComDialogo()
{
    QTemporaryDir portas;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cJanela j;
    frmGauges& w = *j.janela;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    cSistema& s = j.s();
    cPainelControle& k = j.k();
    int cliques = 0;
    for (QPushButton* b : k.optLigaDesliga) QObject::connect(b, &QPushButton::clicked, &w, [&] { ++cliques; });
    s.Controle.DefineModoControle(3);
    s.Controle.TextoSetPoint = QStringLiteral("10");
    s.Controle.AplicaSetPoint();

    // A text box with the focus keeps every key.
    w.AbreFechaPID(true);
    QLineEdit* ganho = k.txtPID[0];
    ganho->setFocus();
    QTRY_VERIFY(ganho->hasFocus());
    ganho->clear();
    for (Qt::Key tecla : {Qt::Key_F, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_0})
        QTest::keyClick(ganho, tecla);
    QTest::keyClick(ganho, Qt::Key_A, Qt::ShiftModifier);
    QCOMPARE(cliques, 0);
    QCOMPARE(s.Controle.ModoControle, 3);
    QCOMPARE(k.txtSetPoint->text(), QStringLiteral("10"));
    QCOMPARE(ganho->text().toLower(), QStringLiteral("f0a"));
    w.AbreFechaPID(false);

    // A dialog open: the main window's keys wait.
    QDialog dialogo(&w);
    dialogo.setModal(true);
    int vistas = 0;
    QTimer::singleShot(0, &w, [&] {
        QTest::keyClick(&w, Qt::Key_F);
        QTest::keyClick(&w, Qt::Key_Up);
        QTest::keyClick(&w, Qt::Key_Left);
        vistas = 1;
        dialogo.close();
    });
    dialogo.exec();
    QCOMPARE(vistas, 1);
    QCOMPARE(cliques, 0);
    QCOMPARE(s.Controle.ModoControle, 3);
    QCOMPARE(k.txtSetPoint->text(), QStringLiteral("10"));
    // Closed, the same keys act again.
    w.activateWindow();
    w.Comparacao().fraCorridas->chkCorrida[0]->setFocus();
    QTest::keyClick(&w, Qt::Key_Up);
    QCOMPARE(k.txtSetPoint->text(), QStringLiteral("11"));
}

void TstParada::teclaFLigaEDesligaNoBanco()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    cJanela j;
    frmGauges& w = *j.janela;
    cSistema& s = j.s();
    QVERIFY(Espera([&] { return s.Conexao.StatusExibido == QLatin1String("Conectado") && s.Enlace.LinhaLivre() && !s.PosConexaoPendente(); }, 10000));
    QVERIFY(Espera([&] { return s.Medicao.Medicoes.PassosPendentes == 0 && s.Enlace.BlocosRecebidos > 20; }, 10000));
    QCheckBox* caixa = w.Comparacao().fraCorridas->chkCorrida[0];
    caixa->setFocus();
    QTest::keyClick(caixa, Qt::Key_F);
    // On once the bench took it.
    QVERIFY(Espera([&] { return s.Controle.FluxoLigado; }, 2000));
    QVERIFY(j.k().optLigaDesliga[0]->isChecked());
    QVERIFY(Espera([&] { return sim.BlocoConfiguracao().at(1) != 0; }, 5000));
    // Off at once on screen, then in the bench.
    QTest::keyClick(caixa, Qt::Key_F);
    QVERIFY(!s.Controle.FluxoLigado);
    QVERIFY(j.k().optLigaDesliga[1]->isChecked());
    QVERIFY(Espera([&] { return sim.BlocoConfiguracao().at(1) == 0; }, 2000));
}

void TstParada::janelaDeEngenhariaMostraLeituraEOffsets()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    frmDEBUG d;
    d.Liga(s.Enlace, s.Variaveis, s.Medicao, s.Disco, s.Controle, s.FlagTeste, avisos);
    d.show();
    // "T_EN" is the polling switch, not the test in progress.
    s.Enlace.HabilitaLeitura(true);
    s.FlagTeste.TesteEmAndamento = false;
    d.AtualizaTempoReal();
    QCOMPARE(d.Label1[1]->text(), QStringLiteral("T_EN = TRUE"));
    s.Enlace.HabilitaLeitura(false);
    s.FlagTeste.TesteEmAndamento = true;
    d.AtualizaTempoReal();
    QCOMPARE(d.Label1[1]->text(), QStringLiteral("T_EN = False"));

    // The offsets move the values the speed set-point uses, in debug mode.
    s.Medicao.Medicoes.Circunferencia = 2;
    s.Medicao.Medicoes.Ressaltos = 1;
    s.Variaveis.EscreveVariavel(QStringLiteral("SetPointVelocidade"), 600, 0, 0);
    auto velocidade = [&] {
        s.Controle.ModoControle = 1;
        s.Controle.AtualizaTxtSetPoint();
        return s.Controle.TextoSetPoint;
    };
    QCOMPARE(velocidade(), QStringLiteral("20,0"));
    s.Medicao.ModoDepuracao = true;
    d.txtDebug[1]->setText(QStringLiteral("1"));
    QTest::keyClick(d.txtDebug[1], Qt::Key_Return);
    QCOMPARE(d.lblDebug[6]->text(), QStringLiteral("3"));
    QCOMPARE(velocidade(), QStringLiteral("30,0"));
    d.txtDebug[2]->setText(QStringLiteral("2"));
    QTest::keyClick(d.txtDebug[2], Qt::Key_Return);
    QCOMPARE(d.lblDebug[1]->text(), QStringLiteral("3"));
    QCOMPARE(velocidade(), QStringLiteral("10,0"));
    // Outside debug mode they do nothing; the settings file keeps the bench's own values.
    s.Medicao.ModoDepuracao = false;
    QCOMPARE(velocidade(), QStringLiteral("20,0"));
    auto& bloco = s.Enlace.BlocoTempoReal;
    bloco.fill(0);
    bloco[6] = 4;
    bloco[29] = 0x0B;
    bloco[30] = 0xB8; // 3000 → 3
    s.Medicao.ModoDepuracao = true;
    s.Medicao.DecodificaBloco(1, 0);
    QCOMPARE(s.Config.Ressaltos, 4);
    QCOMPARE(s.Config.Circunferencia, 3.0);
    QCOMPARE(s.Medicao.RessaltosEfetivos(), 6.0);
    QCOMPARE(s.Medicao.CircunferenciaEfetiva(), 4.0);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstParada teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_parada.moc"

void TstParada::cadaEstadoTerminaAoParar_data()
{
    // Every state the capture, the sweep and the calibration can be in, against what ends it:
    // "O", the adapter pulled, the program closed, the controller restarted (key switch, 0.3 s),
    // the question answered "Não".
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("evento");
    for (const char* estado : {"amostrando", "varredura ligando", "varredura aguardando captura", "calibracao ligando",
                               "calibrando"})
        for (const char* evento : {"O", "desplugar", "fechar", "chave"}) {
            // A restart matters under a running fan; a fan-on still unanswered is simply sent again.
            if (QLatin1String(evento) == QLatin1String("chave") && QLatin1String(estado).endsWith(QLatin1String("ligando")))
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(estado), QLatin1String(evento))))
                << QString::fromLatin1(estado) << QString::fromLatin1(evento);
        }
    for (const char* evento : {"Nao", "fechar"}) {
        QTest::newRow(qPrintable(QStringLiteral("perguntando placa, %1").arg(QLatin1String(evento))))
            << QStringLiteral("perguntando placa") << QString::fromLatin1(evento);
        QTest::newRow(qPrintable(QStringLiteral("perguntando gravacao, %1").arg(QLatin1String(evento))))
            << QStringLiteral("perguntando gravacao") << QString::fromLatin1(evento);
    }
}

void TstParada::cadaEstadoTerminaAoParar()
{
    using S = cSequenciaTeste;
    using K = cCalibracao::Estado;
    QFETCH(QString, estado);
    QFETCH(QString, evento);
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("placa 100")));
    cAvisosComPergunta avisos;
    cSistema s(&avisos);
    QVERIFY(ConectaAoBanco(s));
    QVERIFY(Espera([&] { return s.Medicao.DadosValidos() && !s.Medicao.FirmwareDesatualizado; }, 3000));
    QTemporaryDir pasta;
    const bool gravacao = estado == QLatin1String("perguntando gravacao");
    // A folder that is gone when the test ends: its writing asks where to write.
    PreparaProximo(s, gravacao ? pasta.filePath(QStringLiteral("sumiu")) : pasta.path(),
                   estado.startsWith(QLatin1String("varredura")) ? QStringLiteral("Dinâmico") : QStringLiteral("Estático"));
    auto disco = [&](int n) {
        s.Disco.SteperOrificio(n);
        Espera([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000);
        return Espera([&] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 8000);
    };

    // Brought into the state.
    if (estado == QLatin1String("amostrando") || gravacao) {
        cDefinicaoTeste d;
        d.NumPontos = gravacao ? 1 : 3;
        d.AreaValvula = 6.786;
        d.ListaLD = {0.05, 0.1, 0.15};
        d.ListaLevantesMM = {1.5, 3, 4.5};
        d.ListaPressoes = {10};
        s.Sequencia.ArmaTeste(d);
        QVERIFY(disco(4));
        s.Timer_StatusCondicoes.start();
        QVERIFY(Ventilador(s, false));
        QVERIFY(Espera([&] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 40000));
        s.Sequencia.SolicitaCaptura();
        if (gravacao) {
            QVERIFY(Espera([&] { return avisos.Aberta(); }, 10000));
            QCOMPARE(s.Sequencia.EstadoDaCaptura(), S::EstadoCaptura::PerguntandoGravacao);
            QVERIFY(avisos.perguntas.last().contains(QStringLiteral("Pasta inválida")));
        } else {
            QVERIFY(Espera([&] { return s.FlagTeste.AmostrasCaptura >= 2; }, 5000));
            QCOMPARE(s.Sequencia.EstadoDaCaptura(), S::EstadoCaptura::Amostrando);
        }
    } else if (estado.startsWith(QLatin1String("varredura"))) {
        s.Sequencia.ArmaTeste(Dinamico({8, 10}));
        QVERIFY(disco(4));
        // A slow bench keeps the fan-on waiting for its acknowledgement.
        if (estado.endsWith(QLatin1String("ligando"))) QVERIFY(sim.Comando(QStringLiteral("atraso 400")));
        QVERIFY(s.Sequencia.IniciaSequenciaDinamica());
        const auto alvo = estado.endsWith(QLatin1String("ligando")) ? S::EstadoVarredura::LigandoVentilador
                                                                     : S::EstadoVarredura::AguardandoCaptura;
        QVERIFY(Espera([&] { return s.Sequencia.EstadoDaVarredura() == alvo; }, 3000));
    } else {
        cCalibracao& c = s.Calibracao;
        c.PassosCalibracao = 100000;
        QVERIFY(disco(3));
        if (estado == QLatin1String("calibracao ligando")) QVERIFY(sim.Comando(QStringLiteral("atraso 400")));
        QVERIFY(c.IniciaCalibracao());
        QCOMPARE(c.EstadoCalibracao(), K::PerguntandoPlaca);
        if (estado != QLatin1String("perguntando placa")) {
            avisos.Responde(true);
            const K alvo = estado == QLatin1String("calibrando") ? K::Calibrando : K::LigandoVentilador;
            QVERIFY(Espera([&] { return c.EstadoCalibracao() == alvo; }, 3000));
        }
    }
    const double pontosAntes = s.Registros.UltimoPonto[0];

    // The event, and the state is left at once.
    QElapsedTimer relogio;
    relogio.start();
    bool fechado = false;
    if (evento == QLatin1String("O")) s.Controle.LigaDesligaFluxo(true);
    else if (evento == QLatin1String("desplugar")) QVERIFY(sim.Comando(QStringLiteral("desplugar")));
    else if (evento == QLatin1String("fechar")) s.Encerra([&] { fechado = true; });
    else if (evento == QLatin1String("chave")) QVERIFY(sim.Comando(QStringLiteral("chave 300")));
    else avisos.Responde(false);
    // "Não" to where to write the test is followed by whether to try again: "Não" again.
    if (evento == QLatin1String("Nao") && gravacao) {
        QVERIFY(Espera([&] { return avisos.Aberta(); }, 2000));
        QVERIFY(avisos.perguntas.last().startsWith(QStringLiteral("O teste não foi gravado.")));
        avisos.Responde(false);
    }
    auto parado = [&] {
        return s.Sequencia.EstadoDaCaptura() == S::EstadoCaptura::Livre &&
               s.Sequencia.EstadoDaVarredura() == S::EstadoVarredura::Parada && s.Calibracao.EstadoCalibracao() == K::Parada &&
               !s.Calibracao.Calibrando();
    };
    // The closing answers nothing: a question left open is simply not acted on.
    if (evento == QLatin1String("fechar") && (gravacao || estado == QLatin1String("perguntando placa"))) {
        QVERIFY(Espera([&] { return fechado; }, 3000));
        avisos.Responde(true);
        AguardaProcessando(300);
        QVERIFY(!s.Controle.FluxoLigado);
        QVERIFY(!s.Enlace.Serial.PortOpen());
        return;
    }
    // A restart is seen in the blocks once the fan has had time to start and stayed stopped.
    const bool chave = evento == QLatin1String("chave");
    QVERIFY2(Espera([&] { return parado() && !(chave && s.Controle.FluxoLigado); }, chave ? 8000 : 3000),
             qPrintable(QStringLiteral("%1 ms").arg(relogio.elapsed())));
    QVERIFY(!s.Controle.FluxoLigado);
    // No point from a capture cut short.
    if (!gravacao) QCOMPARE(s.Registros.UltimoPonto[0], pontosAntes);
    if (evento == QLatin1String("fechar")) {
        QVERIFY(Espera([&] { return fechado; }, 5000));
        QVERIFY(!s.Enlace.Serial.PortOpen());
    }
    // A fan-on still waiting for its acknowledgement does not come back later.
    AguardaProcessando(1000);
    QVERIFY(!s.Controle.FluxoLigado);
    QVERIFY(parado());
    if (evento != QLatin1String("desplugar"))
        QVERIFY(Espera([&] { return sim.BlocoConfiguracao().at(1) == 0; }, 3000));
    if (chave) {
        QCOMPARE(s.FlagTeste.TextoFlagTeste, QStringLiteral("Banco reiniciado"));
        QVERIFY(s.GuiaEstado.TextoEstado().contains(QStringLiteral("\"I\"")));
        QCOMPARE(s.FlagTeste.TesteEmAndamento, !estado.startsWith(QLatin1String("calibra")));
    }
}
