// Hands-free tests: automatic capture once the flow is stable, its options and their file, the
// capture and test-saved sounds, and the next-point prompt of the acquisition screen.
#include "app/sistema.h"
#include "app/ui/frmgauges.h"
#include "app/ui/painelcomparacao.h"
#include "app/ui/painelstatus.h"
#include "bancosimulado.h"
#include "sistemaconectado.h"
#include "aguarda.h"
#include "base/funcoes.h"
#include "display/ui/painelgauges.h"
#include "display/ui/picturebox.h"
#include "flow/capturaautomatica.h"
#include "flow/sequencia.h"
#include "flow/ui/painelaovivo.h"
#include "flow/ui/painelcontrole.h"
#include "flow/ui/promptponto.h"
#include "flow/ui/sonsensaio.h"
#include "records/arquivoteste.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/planos.h"
#include "display/ui/picturegrafico.h"
#include "display/ui/graderesultados.h"
#include "records/ui/paineldadosensaio.h"
#include "records/ui/painelcorridas.h"
#include "settings/opcoesmaoslivres.h"
#include "settings/unidades.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

using E = cCapturaAutomatica::Estado;

bool Espera(const std::function<bool()>& c, int ms) { return AguardaCondicao(c, ms); }

// Records everything; a timed notice can be made to stay on screen for its whole time, as the
// real one does, while the program runs on.
class cAvisosDemorados : public cAvisosRegistrados
{
public:
    bool demorar = false;
    void MostraAviso(const QString& texto, double tempo) override
    {
        cAvisosRegistrados::MostraAviso(texto, tempo);
        if (demorar) m_naTela.start(int(tempo * 1000));
    }
    bool AvisoNaTela() const override { return m_naTela.isActive(); }
    cAvisosDemorados() { m_naTela.setSingleShot(true); }

private:
    QTimer m_naTela;
};

// A headless program connected to the emulator, as the running program is after start-up.
struct cBancoConectado {
    cAvisosDemorados avisos;
    cSistema s{&avisos};
    bool ok = false;
    explicit cBancoConectado(int porta = 1)
    {
        ok = ConectaAoBanco(s, porta);
    }
    bool DiscoParado() { return AguardaCondicao([this] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 5000); }
    // The orifice a head of this size fits, the status timer running: ready for the fan.
    bool PreparaDisco()
    {
        if (!DiscoParado()) return false;
        s.Disco.SteperOrificio(4);
        AguardaCondicao([this] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000);
        if (!DiscoParado()) return false;
        s.Timer_StatusCondicoes.start();
        return true;
    }
};

// The next test as the test data form leaves it, in a folder of its own.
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

cDefinicaoTeste Estatico3()
{
    cDefinicaoTeste d;
    d.NumPontos = 3;
    d.AreaValvula = 6.786;
    d.ListaLD = {0.05, 0.1, 0.15};
    d.ListaLevantesMM = {1.5, 3, 4.5};
    d.ListaPressoes = {10};
    return d;
}

cOpcoesMaosLivres Automatica(int segundos)
{
    cOpcoesMaosLivres o;
    o.CapturaAutomatica = true;
    o.TempoEstavel = segundos;
    o.Sons = false;
    return o;
}

// A three-point static test armed hands-free with this stable time, the disc ready, the fan on.
bool EstaticoAutomaticoLigado(cBancoConectado& b, const QString& pasta, int segundos)
{
    cSistema& s = b.s;
    PreparaProximo(s, pasta, QStringLiteral("Estático"));
    s.CapturaAutomatica.DefineOpcoes(Automatica(segundos), b.avisos);
    s.Sequencia.ArmaTeste(Estatico3());
    return b.PreparaDisco() && Ventilador(s, false);
}

std::unique_ptr<cRegistrosTeste> LeTeste(const QString& caminho)
{
    auto lido = std::make_unique<cRegistrosTeste>();
    lido->Inicializa();
    lido->ArquivoPendente = caminho;
    cAvisosRegistrados avisos;
    if (CarregaArquivoTeste(*lido, {}, avisos) != ResultadoArquivo::Concluido) return nullptr;
    return lido;
}

QByteArray LeBytes(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QRect NaJanela(const QWidget* w, const QWidget* centro) { return QRect(w->mapTo(centro, QPoint(0, 0)), w->size()); }

} // namespace

class TstMaosLivres : public QObject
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
        DefineUnidadeComprimento(0);
        AjusteFinoSetPoint = 5;
        QFile::remove(CaminhoOpcoesMaosLivres());
    }

    void arquivoDeOpcoes_data();
    void arquivoDeOpcoes();
    void formularioGuardaAsOpcoes();
    void sonsDaCapturaEDoTesteSalvo();
    void promptNaoEscondeValoresAoVivo_data();
    void promptNaoEscondeValoresAoVivo();
    void estaticoTresLevantesSemTecla();
    void levanteParadoNaoDaSegundoPonto();
    void dinamicoTresPressoesSemTecla();
    void dinamicoEscolheOrificioSemTecla();
    void dinamicoSemMaosLivresPausaEDiz();
    void semCapturaComDadosVelhos_data();
    void semCapturaComDadosVelhos();
    void avisoAbertoSuspendeCaptura();
};

void TstMaosLivres::arquivoDeOpcoes_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("automatica");
    QTest::addColumn<int>("segundos");
    QTest::addColumn<bool>("sons");
    QTest::addColumn<bool>("avisa");
    // An installation from before these options: no file, everything as it was.
    QTest::newRow("sem arquivo") << QByteArray() << false << 3 << true << false;
    QTest::newRow("ligada") << QByteArray("1\r\n7\r\n0\r\n") << true << 7 << false << false;
    QTest::newRow("limites") << QByteArray("0\r\n30\r\n1\r\n") << false << 30 << true << false;
    QTest::newRow("tempo fora da faixa") << QByteArray("1\r\n31\r\n1\r\n") << true << 3 << true << true;
    QTest::newRow("tempo zero") << QByteArray("1\r\n0\r\n1\r\n") << true << 3 << true << true;
    QTest::newRow("lixo na primeira linha") << QByteArray("sim\r\n5\r\n1\r\n") << false << 5 << true << true;
    QTest::newRow("truncado") << QByteArray("1\r\n") << true << 3 << true << true;
    QTest::newRow("vazio") << QByteArray("") << false << 3 << true << true;
}

void TstMaosLivres::arquivoDeOpcoes()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, automatica);
    QFETCH(int, segundos);
    QFETCH(bool, sons);
    QFETCH(bool, avisa);
    QTemporaryDir raiz;
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    const bool semArquivo = QByteArray(QTest::currentDataTag()) == "sem arquivo";
    if (!semArquivo) {
        QDir().mkpath(raiz.filePath(QStringLiteral("Config")));
        QFile f(CaminhoOpcoesMaosLivres());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    cAvisosRegistrados avisos;
    cOpcoesMaosLivres o;
    o.CapturaAutomatica = !automatica;
    CarregaOpcoesMaosLivres(o, avisos);
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
    QCOMPARE(o.CapturaAutomatica, automatica);
    QCOMPARE(o.TempoEstavel, segundos);
    QCOMPARE(o.Sons, sons);
    QCOMPARE(!avisos.avisos.isEmpty(), avisa);
    if (avisa) QVERIFY(avisos.avisos.first().contains(QStringLiteral("MaosLivres.ini")));
    // A damaged file is replaced by what is in use; a missing one is not created by reading.
    const QString caminho = raiz.filePath(QStringLiteral("Config/MaosLivres.ini"));
    if (semArquivo)
        QVERIFY(!QFile::exists(caminho));
    else
        QCOMPARE(LeBytes(caminho), avisa ? LinhasOpcoesMaosLivres(o).join(QStringLiteral("\r\n")).toLatin1() + "\r\n"
                                         : conteudo);
}

// "Novo Teste" through the main window: the options are offered, a bad stable time is refused
// like every typed value, and "Salvar" keeps them in their own file and arms the capture.
void TstMaosLivres::formularioGuardaAsOpcoes()
{
    QTemporaryDir portas, raiz;
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    cOpcoesInicio opcoes;
    opcoes.mostrarAbertura = false;
    opcoes.linhaComando = QStringLiteral("nada");
    frmGauges janela(opcoes);
    cAvisosRegistrados avisos;
    janela.DefineAvisos(&avisos);
    janela.FinalizaPrograma = [] {};
    janela.show();
    janela.Carrega();
    cSistema& s = janela.Sistema();
    const QByteArray configAntes = LeBytes(CaminhoConfig());
    QVERIFY(!configAntes.isEmpty());
    QVERIFY(!s.CapturaAutomatica.Ativa());
    QVERIFY(!QFile::exists(CaminhoOpcoesMaosLivres()));
    avisos.Limpa();

    bool recusado = false, visto = false;
    auto preenche = [&](frmDadosCorrida* f) {
        QCOMPARE(f->chkCapturaAutomatica->isChecked(), false);
        QCOMPARE(f->txtTempoEstavel->text(), QStringLiteral("3"));
        QVERIFY(!f->txtTempoEstavel->isEnabled());
        QVERIFY(f->chkSons->isChecked());
        f->tabPaginas->setCurrentIndex(1);
        f->txtDados[1]->setText(QStringLiteral("30"));
        f->txtDados[3]->setText(QStringLiteral("6"));
        f->txtDados[5]->setText(QStringLiteral("1"));
        f->chkCapturaAutomatica->setChecked(true);
        QVERIFY(f->txtTempoEstavel->isEnabled());
        f->chkSons->setChecked(false);
        QVERIFY(f->cmdSalvar->isEnabled());
        // Out of range: refused with the field's name and range, the form stays open.
        f->txtTempoEstavel->setText(QStringLiteral("31"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
        recusado = f->isVisible() && avisos.mensagens.join('|').contains(QStringLiteral("\"Estável por (s)\""));
        QCOMPARE(f->txtTempoEstavel->text(), QStringLiteral("3"));
        f->txtTempoEstavel->setText(QStringLiteral("5"));
        QTest::mouseClick(f->cmdSalvar, Qt::LeftButton);
    };
    auto confere = [&](frmDadosCorrida* f) {
        visto = f->chkCapturaAutomatica->isChecked() && f->txtTempoEstavel->text() == QLatin1String("5") &&
                !f->chkSons->isChecked();
        QTest::mouseClick(f->cmdFechar, Qt::LeftButton);
    };
    for (int vez = 0; vez < 2; ++vez) {
        QTimer busca;
        busca.setInterval(100);
        connect(&busca, &QTimer::timeout, &janela, [&] {
            auto* f = janela.findChild<frmDadosCorrida*>();
            if (!f || !f->isVisible()) return;
            busca.stop();
            if (vez == 0) preenche(f);
            else confere(f);
        });
        busca.start();
        janela.NovoTeste();
    }
    QVERIFY(recusado);
    QVERIFY(visto);
    QVERIFY(s.CapturaAutomatica.Ativa());
    QCOMPARE(s.Config.MaosLivres.TempoEstavel, 5);
    QVERIFY(!s.Config.MaosLivres.Sons);
    QCOMPARE(LeBytes(CaminhoOpcoesMaosLivres()), QByteArray("1\r\n5\r\n0\r\n"));
    QVERIFY(s.FlagTeste.TesteEmAndamento);
    // The main settings file keeps its lines; closing the program writes it as before.
    janela.Encerra();
    QCOMPARE(LeBytes(CaminhoConfig()).count('\n'), configAntes.count('\n'));
    // The next start reads the options back.
    cAvisosRegistrados avisos2;
    cSistema s2(&avisos2);
    s2.PreparaInicio(QString());
    s2.CarregaInicio();
    QVERIFY(s2.CapturaAutomatica.Ativa());
    QCOMPARE(s2.Config.MaosLivres.TempoEstavel, 5);
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
}

void TstMaosLivres::sonsDaCapturaEDoTesteSalvo()
{
    for (const char* nome : {":/tavrino/sons/captura.wav", ":/tavrino/sons/salvo.wav"}) {
        const QByteArray wav = LeBytes(QString::fromLatin1(nome));
        QVERIFY2(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE" && wav.size() > 1000, nome);
    }
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Sequencia.NumPontos = 3;
    cSonsEnsaio sons(s.Sequencia, s.Config);
    emit s.Sequencia.pontoCapturado(1);
    QCOMPARE(sons.Pedidos, 1);
    QCOMPARE(sons.Ultimo, cSonsEnsaio::Som::Captura);
    // The last point's beep gives way to the chime of the saved test.
    emit s.Sequencia.pontoCapturado(3);
    QCOMPARE(sons.Pedidos, 1);
    emit s.Sequencia.testeSalvo();
    QCOMPARE(sons.Pedidos, 2);
    QCOMPARE(sons.Ultimo, cSonsEnsaio::Som::Salvo);
    // A test that could not be written gets no chime.
    emit s.Sequencia.fimTeste(false);
    QCOMPARE(sons.Pedidos, 2);
    s.Config.MaosLivres.Sons = false;
    emit s.Sequencia.pontoCapturado(1);
    emit s.Sequencia.testeSalvo();
    QCOMPARE(sons.Pedidos, 2);
}

void TstMaosLivres::promptNaoEscondeValoresAoVivo_data()
{
    QTest::addColumn<QSize>("tamanho");
    QTest::addColumn<int>("letraMinima");
    QTest::newRow("minimo") << QSize(1000, 660) << 24;
    QTest::newRow("1366x768") << QSize(1366, 768) << 30;
    QTest::newRow("tela cheia") << QSize(1920, 1080) << 40;
}

// The prompt of a running test: big, whole, and over no live value, from the smallest window up.
void TstMaosLivres::promptNaoEscondeValoresAoVivo()
{
    QFETCH(QSize, tamanho);
    QFETCH(int, letraMinima);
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
    SeparadorDecimal = 1;
    janela.resize(tamanho);
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QTRY_COMPARE(janela.size(), tamanho);
    cSistema& s = janela.Sistema();
    QVERIFY(janela.findChild<cSonsEnsaio*>());
    auto* prompt = janela.findChild<cPromptPonto*>();
    QVERIFY(prompt);
    QVERIFY(!prompt->isVisible());

    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Estático"));
    s.Sequencia.ArmaTeste(Estatico3());
    QTRY_VERIFY(prompt->isVisible());
    QCOMPARE(prompt->lblPonto->text(), QStringLiteral("Ponto 1 de 3"));
    QCOMPARE(prompt->lblAlvo->text(), QStringLiteral("Levante 1,50 mm   L/D 0,050"));
    QCOMPARE(prompt->lblContagem->text(), QStringLiteral("Banco sem resposta"));
    QWidget* centro = janela.centralWidget();
    const QRect r = NaJanela(prompt, centro);
    QVERIFY(centro->rect().contains(r));
    QList<QWidget*> vivos;
    vivos << janela.AoVivo().fraRT << janela.Gauges().picGauget << janela.Gauges().picGauge2
          << janela.Gauges().picVertical << janela.Status().lblFlagTeste << janela.Status().lblFlag[0]
          << janela.Status().lblFlag[1] << janela.Controles().fraPotMotor << janela.Controles().fraOrificios
          << janela.Controles().txtSetPoint;
    // Nor the slots, Cal/Zero and the test data: the prompt has its own band.
    vivos << janela.Comparacao().fraCorridas << janela.Comparacao().fraDadosEnsaio
          << janela.findChild<QPushButton*>(QStringLiteral("cmdCal")) << janela.Comparacao().Grid1
          << janela.Comparacao().picGrafico1;
    for (QWidget* w : vivos) QVERIFY2(!r.intersects(NaJanela(w, centro)), qPrintable(w->objectName()));
    // Readable from the bench, every line whole.
    for (QLabel* l : {prompt->lblPonto, prompt->lblAlvo, prompt->lblContagem}) {
        QVERIFY2(l->font().pixelSize() >= letraMinima, qPrintable(l->objectName() + QString::number(l->font().pixelSize())));
        QVERIFY2(QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->width(), qPrintable(l->text()));
        QVERIFY(prompt->contentsRect().contains(l->geometry()));
    }
    // A click puts it aside, so the slots under it can be used; the next point brings it back.
    QTest::mouseClick(prompt, Qt::LeftButton);
    QVERIFY(!prompt->isVisible());
    QTest::qWait(600);
    QVERIFY(!prompt->isVisible());
    s.Sequencia.PontoAtual = 1;
    QTRY_VERIFY(prompt->isVisible());
    QCOMPARE(prompt->lblPonto->text(), QStringLiteral("Ponto 2 de 3"));
    QCOMPARE(prompt->lblAlvo->text(), QStringLiteral("Levante 3,00 mm   L/D 0,100"));
    // A dynamic test names the pressure the sweep sets.
    PreparaProximo(s, pasta.path(), QStringLiteral("Dinâmico"));
    cDefinicaoTeste d;
    d.Dinamico = true;
    d.NumPontos = 2;
    d.ListaLevantesMM = {8};
    d.ListaPressoes = {12.5, 28};
    s.Sequencia.ArmaTeste(d);
    QTRY_COMPARE(prompt->lblAlvo->text(), QStringLiteral("Pressão 12,5 PolH2O"));
    QCOMPARE(prompt->lblPonto->text(), QStringLiteral("Ponto 1 de 2"));
    // A degrees test names an angle, never a length or an L/D.
    {
        PreparaProximo(s, pasta.path(), QStringLiteral("Estático"));
        cDefinicaoTeste g = Estatico3();
        g.LevanteEmGraus = true;
        g.ListaLevantesMM = {30, 60, 90};
        s.Sequencia.ArmaTeste(g);
        QTRY_COMPARE(prompt->lblAlvo->text(), QStringLiteral("Abertura 30,0 graus"));
        s.Sequencia.AbandonaTeste();
        PreparaProximo(s, pasta.path(), QStringLiteral("Dinâmico"));
        s.Sequencia.ArmaTeste(d);
        QTRY_COMPARE(prompt->lblAlvo->text(), QStringLiteral("Pressão 12,5 PolH2O"));
    }
    // Gone once the test is given up, and never on the visualisation screen.
    s.Sequencia.AbandonaTeste();
    QTRY_VERIFY(!prompt->isVisible());
    s.Sequencia.ArmaTeste(d);
    QTRY_VERIFY(prompt->isVisible());
    janela.Comparacao().MostraVisualizacao(true);
    QTRY_VERIFY(!prompt->isVisible());
    janela.Comparacao().MostraVisualizacao(false);
    janela.Encerra();
}

// A whole static test with no key: after each capture signal the operator turns the lift.
void TstMaosLivres::estaticoTresLevantesSemTecla()
{
    using C = cRegistrosTeste;
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("levante 1.5")));
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Estático"));
    cOpcoesMaosLivres opcoes = Automatica(1);
    opcoes.Sons = true;
    s.CapturaAutomatica.DefineOpcoes(opcoes, b.avisos);
    cSonsEnsaio sons(s.Sequencia, s.Config);
    const cDefinicaoTeste d = Estatico3();
    s.Sequencia.ArmaTeste(d);
    QVERIFY(b.PreparaDisco());
    int automaticas = 0;
    connect(&s.CapturaAutomatica, &cCapturaAutomatica::capturaAutomatica, &s, [&](int linha) {
        ++automaticas;
        if (linha >= 3) return;
        const QString levante = QString::number(d.ListaLevantesMM[size_t(linha)]);
        QTimer::singleShot(0, &s, [&sim, levante] { sim.Comando(QStringLiteral("levante ") + levante); });
    });
    QVERIFY(Ventilador(s, false));
    QVERIFY(Espera([&] { return !s.FlagTeste.TesteEmAndamento; }, 240000));
    QCOMPARE(automaticas, 3);
    // Two beeps and the chime of the saved test.
    QCOMPARE(sons.Pedidos, 3);
    QCOMPARE(sons.Ultimo, cSonsEnsaio::Som::Salvo);
    QVERIFY(!s.Controle.FluxoLigado);
    // Announced without covering the work, with the file's name.
    QCOMPARE(b.avisos.notificacoes, QStringList{QStringLiteral("Teste salvo: Cabecote_001.stf")});
    // The fan is off at the bench too, once the queued write went out.
    QVERIFY(Espera([&] { return int(sim.BlocoConfiguracao().at(1)) == 0; }, 2000));
    const auto lido = LeTeste(pasta.filePath(QStringLiteral("Cabecote_001.stf")));
    QVERIFY(lido);
    QCOMPARE(lido->UltimoPonto[0], 3.0);
    for (int p = 1; p <= 3; ++p) {
        QCOMPARE(lido->PontosTeste[0][29][size_t(p)], d.ListaLevantesMM[size_t(p - 1)]);
        QCOMPARE(lido->PontosTeste[0][31][size_t(p)], d.ListaLD[size_t(p - 1)]);
        QVERIFY(qAbs(lido->PontosTeste[0][27][size_t(p)] - 10) < 0.5);
    }
    // Each point measured its own lift: the head flows more at every higher lift.
    QVERIFY(lido->PontosTeste[0][28][2] > lido->PontosTeste[0][28][1] * 1.2);
    QVERIFY(lido->PontosTeste[0][28][3] > lido->PontosTeste[0][28][2] * 1.1);
    QCOMPARE(lido->DadosTeste[0][C::Modo], QStringLiteral("Estático"));
}

// A lift left as it was never gives a second point; turning it does.
void TstMaosLivres::levanteParadoNaoDaSegundoPonto()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("levante 1.5")));
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QTemporaryDir pasta;
    QVERIFY(EstaticoAutomaticoLigado(b, pasta.path(), 1));
    QVERIFY(Espera([&] { return s.Sequencia.PontoAtual == 1; }, 90000));
    // Stable again after about 12 s; 30 s with the same lift give nothing.
    QVERIFY(!Espera([&] { return s.Sequencia.PontoAtual != 1 || s.Sequencia.Capturando(); }, 30000));
    QCOMPARE(s.Controle.FluxoLigado, true);
    QVERIFY(s.Controle.Estabilizacao >= 10);
    QCOMPARE(s.CapturaAutomatica.EstadoAtual(), E::MudeOLevante);
    QVERIFY(sim.Comando(QStringLiteral("levante 3")));
    QVERIFY(Espera([&] { return s.Sequencia.PontoAtual == 2; }, 60000));
    QCOMPARE(s.Registros.PontosTeste[0][29][2], 3.0);
    // "O": nothing more is captured.
    QVERIFY(Ventilador(s, true));
    QCOMPARE(s.CapturaAutomatica.EstadoAtual(), E::SemVentilador);
    s.Sequencia.AbandonaTeste();
}

// A whole dynamic test with no key: each pressure of the sweep is captured once stable.
void TstMaosLivres::dinamicoTresPressoesSemTecla()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Dinâmico"));
    s.CapturaAutomatica.DefineOpcoes(Automatica(1), b.avisos);
    cDefinicaoTeste d;
    d.Dinamico = true;
    d.NumPontos = 3;
    d.AreaValvula = 6.786;
    d.ListaLevantesMM = {8};
    d.ListaPressoes = {8, 10, 12};
    s.Sequencia.ArmaTeste(d);
    QVERIFY(b.PreparaDisco());
    QStringList pressoesNaCaptura;
    connect(&s.CapturaAutomatica, &cCapturaAutomatica::capturaAutomatica, &s,
            [&] { pressoesNaCaptura << s.Controle.TextoSetPoint; });
    // A watchdog ends a sweep that would otherwise wait for ever.
    QTimer vigia;
    vigia.setSingleShot(true);
    vigia.callOnTimeout(&s, [&] {
        s.Sequencia.AbandonaTeste();
        Ventilador(s, true);
    });
    vigia.start(240000);
    // "I": the sweep runs inside the press, to its end.
    QVERIFY(Varredura(s));
    QVERIFY(vigia.isActive());
    vigia.stop();
    QCOMPARE(pressoesNaCaptura, (QStringList{QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")}));
    QVERIFY(!s.FlagTeste.TesteEmAndamento);
    QVERIFY(!s.Controle.FluxoLigado);
    const auto lido = LeTeste(pasta.filePath(QStringLiteral("Cabecote_001.stf")));
    QVERIFY(lido);
    QCOMPARE(lido->UltimoPonto[0], 3.0);
    for (int p = 1; p <= 3; ++p) {
        QCOMPARE(lido->PontosTeste[0][29][size_t(p)], 8.0);
        QVERIFY2(qAbs(lido->PontosTeste[0][27][size_t(p)] - d.ListaPressoes[size_t(p - 1)]) < 0.5, qPrintable(QString::number(p)));
    }
}

namespace {
// A sweep whose flow outgrows the small orifices: 2 mm of lift (about 36 Cfm at 5 PolH2O and
// 86 Cfm at 28) from the smallest orifice.
cDefinicaoTeste VarreduraCrescente()
{
    cDefinicaoTeste d;
    d.Dinamico = true;
    d.NumPontos = 4;
    d.AreaValvula = 6.786;
    d.ListaLevantesMM = {2};
    d.ListaPressoes = {5, 12, 20, 28};
    return d;
}
} // namespace

// Hands-free, one "I" runs the whole sweep: the overflow on the smallest orifice and the orifice
// chosen ahead for the highest pressure are both made with the fan off, and the fan comes back
// by itself at the same point.
void TstMaosLivres::dinamicoEscolheOrificioSemTecla()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("levante 2")));
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Dinâmico"));
    s.CapturaAutomatica.DefineOpcoes(Automatica(1), b.avisos);
    s.Sequencia.ArmaTeste(VarreduraCrescente());
    QVERIFY(b.DiscoParado());
    QCOMPARE(s.Disco.OrificioAtual, 1);
    s.Timer_StatusCondicoes.start();
    // The disc only ever turns with the fan off.
    int movesSobAr = 0;
    connect(&s.Disco, &cDiscoOrificios::orificioSelecionado, &s, [&] { movesSobAr += s.Controle.FluxoLigado ? 1 : 0; });
    QVERIFY(Varredura(s, 300000));
    QVERIFY2(!s.FlagTeste.TesteEmAndamento, qPrintable(b.avisos.avisos.join(u'|')));
    QCOMPARE(movesSobAr, 0);
    for (const QString& a : b.avisos.avisos) QVERIFY2(!a.contains(QStringLiteral("pressione \"I\"")), qPrintable(a));
    const auto lido = LeTeste(pasta.filePath(QStringLiteral("Cabecote_001.stf")));
    QVERIFY(lido);
    QCOMPARE(lido->UltimoPonto[0], 4.0);
    // Every point on an orifice that holds it; the last ones on the orifice chosen ahead.
    for (int p = 1; p <= 4; ++p) {
        const double q = lido->PontosTeste[0][28][size_t(p)];
        const double nominal = lido->PontosTeste[0][30][size_t(p)];
        QVERIFY2(q > 20 && q <= nominal, qPrintable(QStringLiteral("%1: %2 em %3").arg(p).arg(q).arg(nominal)));
    }
    QCOMPARE(lido->PontosTeste[0][30][4], 100.0);
    QCOMPARE(lido->PontosTeste[0][30][2], 100.0);
}

// Without hands-free capture the change chosen ahead stops the fan, turns the disc and pauses
// the sweep, saying which key goes on and at which point.
void TstMaosLivres::dinamicoSemMaosLivresPausaEDiz()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("levante 2")));
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Dinâmico"));
    cOpcoesMaosLivres manual;
    manual.CapturaAutomatica = false;
    s.CapturaAutomatica.DefineOpcoes(manual, b.avisos);
    s.Sequencia.ArmaTeste(VarreduraCrescente());
    QVERIFY(b.DiscoParado());
    s.Disco.SteperOrificio(2);
    QVERIFY(AguardaCondicao([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    s.Timer_StatusCondicoes.start();
    QVERIFY(s.Sequencia.IniciaSequenciaDinamica());
    QVERIFY(AguardaCondicao([&] {
        return s.Sequencia.EstadoDaVarredura() == cSequenciaTeste::EstadoVarredura::AguardandoCaptura &&
               s.Controle.Estabilizacao > 0 && s.Medicao.Medicoes.Calibrado[0] > 4.5;
    }, 30000));
    QVERIFY(AguardaCondicao([&] {
        s.Sequencia.SolicitaCaptura();
        return s.Sequencia.PontoAtual == 1;
    }, 30000));
    QVERIFY(AguardaCondicao([&] { return s.Sequencia.EstadoDaVarredura() == cSequenciaTeste::EstadoVarredura::Parada; }, 5000));
    QVERIFY(AguardaCondicao([&] { return !s.Controle.FluxoLigado; }, 3000));
    QCOMPARE(s.Disco.OrificioAtual, 3);
    QVERIFY(s.FlagTeste.TesteEmAndamento);
    QVERIFY(!b.avisos.avisos.isEmpty());
    QVERIFY2(b.avisos.avisos.last().contains(QStringLiteral("pressione \"I\" para continuar no ponto 2")),
             qPrintable(b.avisos.avisos.last()));
    s.Sequencia.AbandonaTeste();
}

void TstMaosLivres::semCapturaComDadosVelhos_data()
{
    QTest::addColumn<QString>("falha");
    QTest::addColumn<QString>("volta");
    QTest::newRow("adaptador desplugado") << QStringLiteral("desplugar") << QStringLiteral("replugar");
    QTest::newRow("banco mudo") << QStringLiteral("mudo 1") << QStringLiteral("mudo 0");
}

// The link goes while the stable time runs: no point from the frozen values.
void TstMaosLivres::semCapturaComDadosVelhos()
{
    QFETCH(QString, falha);
    QFETCH(QString, volta);
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("levante 1.5")));
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QTemporaryDir pasta;
    QVERIFY(EstaticoAutomaticoLigado(b, pasta.path(), 8));
    QVERIFY(Espera([&] { return s.CapturaAutomatica.EstadoAtual() == E::Contando; }, 90000));
    QVERIFY(s.CapturaAutomatica.SegundosRestantes() >= 6);
    QVERIFY(sim.Comando(falha));
    // Past the stable time: the count stopped with the data.
    QVERIFY(!Espera([&] { return s.Sequencia.PontoAtual > 0 || s.Sequencia.Capturando(); }, 12000));
    QCOMPARE(s.Registros.UltimoPonto[0], 0.0);
    QVERIFY(s.CapturaAutomatica.EstadoAtual() != E::Contando);
    QVERIFY(sim.Comando(volta));
    Ventilador(s, true);
    s.Sequencia.AbandonaTeste();
}

// While a message waits for the operator nothing is captured; once it closes the count runs.
void TstMaosLivres::avisoAbertoSuspendeCaptura()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("levante 1.5")));
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QTemporaryDir pasta;
    QVERIFY(EstaticoAutomaticoLigado(b, pasta.path(), 2));
    QVERIFY(Espera([&] { return s.CapturaAutomatica.EstadoAtual() == E::Contando; }, 90000));
    QList<E> estados;
    connect(&s.CapturaAutomatica, &cCapturaAutomatica::estadoMudou, &s,
            [&] { estados << s.CapturaAutomatica.EstadoAtual(); });
    b.avisos.demorar = true;
    // A notice that stays 6 s, three times the stable time; the call itself returns at once.
    s.Avisos().MostraAviso(QStringLiteral("Aviso qualquer"), 6);
    b.avisos.demorar = false;
    // The pause says why and what continues it, in the banner's words and on the state line.
    QVERIFY(Espera([&] { return s.CapturaAutomatica.EstadoAtual() == E::Pausada; }, 3000));
    QCOMPARE(s.CapturaAutomatica.Orientacao(true), QStringLiteral("Pausa: feche a mensagem"));
    AguardaProcessando(300);
    QVERIFY2(s.GuiaEstado.TextoEstado().contains(QStringLiteral("feche-a (OK) e a captura continua (ponto 1 de 3)")),
             qPrintable(s.GuiaEstado.TextoEstado()));
    QVERIFY(Espera([&] { return !s.Avisos().AvisoNaTela(); }, 8000));
    QCOMPARE(s.Sequencia.PontoAtual, 0);
    QVERIFY(estados.contains(E::Pausada));
    QVERIFY(!estados.contains(E::Capturando));
    // Resumed by itself once the notice is gone.
    QVERIFY(Espera([&] { return s.Sequencia.PontoAtual == 1; }, 30000));
    // Next: the lift; the state line says the same as the banner, never "Espaço captura".
    QVERIFY(Espera([&] { return s.CapturaAutomatica.EstadoAtual() == E::MudeOLevante; }, 10000));
    AguardaProcessando(300);
    QVERIFY2(s.GuiaEstado.TextoEstado().contains(QStringLiteral("Mude o levante: a captura é automática")),
             qPrintable(s.GuiaEstado.TextoEstado()));
    Ventilador(s, true);
    s.Sequencia.AbandonaTeste();
}

QTEST_MAIN(TstMaosLivres)
#include "tst_maoslivres.moc"
