// A lost bench, whatever the cause (an unplugged adapter, a silent controller), end to end against
// the bench emulator over a real pty: nothing frozen is shown or captured, the disc never turns
// under air, the saved-factors question waits for no tick, and one transaction holds the line.
#include "app/sistema.h"
#include "app/ui/frmgauges.h"
#include "app/ui/frmmsgbox.h"
#include "app/ui/painelstatus.h"
#include "bancosimulado.h"
#include "sistemaconectado.h"
#include "aguarda.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "display/ui/cmontafundogauge.h"
#include "display/ui/painelgauges.h"
#include "display/ui/picturebox.h"
#include "flow/ui/painelaovivo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

bool Espera(const std::function<bool()>& c, int ms) { return AguardaCondicao(c, ms); }

// Fan on at 30 % power, asked again should an acknowledgement go missing.
bool LigaVentilador(cSistema& s)
{
    s.Controle.ModoControle = 0;
    s.Controle.TextoSetPoint = QStringLiteral("30");
    s.Controle.AplicaSetPoint();
    for (int i = 0; i < 3 && !s.Controle.FluxoLigado; ++i) Ventilador(s, false);
    return s.Controle.FluxoLigado &&
           Espera([&] { return s.Medicao.DadosValidos() && s.Medicao.Medicoes.PotenciaMotor > 5; }, 5000);
}

bool RegistroContem(const QString& trecho)
{
    for (const QString& l : cRegistroEventos::instancia().Linhas())
        if (l.contains(trecho)) return true;
    return false;
}

// A system connected to the emulator through the connection check, polling as the program does.
struct cBancoConectado {
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    bool ok = false;
    explicit cBancoConectado(cAvisos* outros = nullptr, const std::function<void(cSistema&)>& antes = {})
    {
        if (outros) s.DefineAvisos(outros);
        if (antes) antes(s);
        ok = ConectaAoBanco(s, 1, 30);
    }
    bool BlocosNovos(int n, int ms = 4000)
    {
        const quint64 antes = s.Enlace.BlocosRecebidos;
        return Espera([&] { return s.Enlace.BlocosRecebidos >= antes + quint64(n) && s.Medicao.DadosValidos(); }, ms);
    }
    bool DiscoParado() { return Espera([this] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 8000); }
    bool LigaVentilador() { return ::LigaVentilador(s); }
};

// The main window live on the emulator.
struct cJanelaConectada {
    cAvisosRegistrados avisos;
    frmGauges janela{[] {
        cOpcoesInicio o;
        o.mostrarAbertura = false;
        return o;
    }()};
    bool ok = false;
    explicit cJanelaConectada(cAvisos* outros = nullptr)
    {
        janela.DefineAvisos(outros ? outros : &avisos);
        janela.FinalizaPrograma = [] {};
        janela.show();
        janela.Carrega();
        cSistema& s = janela.Sistema();
        ok = Espera([&] { return janela.Status().lblFlag[0]->text() == QLatin1String("Conectado") && s.Enlace.LinhaLivre() && !s.PosConexaoPendente(); },
                    8000) &&
             Espera([&] { return s.Medicao.DadosValidos(); }, 3000);
    }
    ~cJanelaConectada() { janela.Encerra(); }
};

// The dial shows no figure: its picture is what the no-data drawing makes of it.
bool SemNumero(cPictureBox* quadro, cMontaFundoGauge& gauge)
{
    const QImage agora = quadro->Imagem().copy();
    gauge.MontaSemDados();
    return quadro->Imagem() == agora;
}

} // namespace

class TstBancoPerdido : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_raiz;

private slots:
    void initTestCase() { qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit()); }
    void init()
    {
        SeparadorDecimal = 1;
        cRegistroEventos::instancia().Limpa();
        cRegistroEventos::instancia().DefineAtivo(true);
    }

    // A lost adapter is a lost bench.
    void desplugarComVentiladorEhBancoPerdido();
    void desplugarNaCapturaNaoGuardaPonto();
    // No fresh block, no number.
    void semBlocoNovoNadaEhDecodificado();
    void restaurarPadraoNaoDeixaPonteiro();
    // Re-identification and the disc.
    void reidentificacaoSoRetornaDiscoSemAr_data();
    void reidentificacaoSoRetornaDiscoSemAr();
    // The saved-factors question.
    void perguntaDosFatoresForaDoTickUmaVez();
    void perguntaDosFatoresPadraoNao();
    // One transaction on the line.
    void respostasAtrasadasOuDivididas_data();
    void respostasAtrasadasOuDivididas();
};

void TstBancoPerdido::desplugarComVentiladorEhBancoPerdido()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    cJanelaConectada j;
    QVERIFY(j.ok);
    cSistema& s = j.janela.Sistema();
    QVERIFY(LigaVentilador(s));
    // Wait until the state text has settled after the start-up phase.
    QVERIFY(Espera([&] { return s.FlagTeste.TextoFlagTeste != QLatin1String("Iniciando"); }, 15000));

    int decodificacoes = 0;
    QStringList estados;
    QObject::connect(&s, &cSistema::medicoesAtualizadas, &s, [&] { ++decodificacoes; });
    QObject::connect(&s.FlagTeste, &cFlagTeste::flagTesteMudou, &s, [&] { estados << s.FlagTeste.TextoFlagTeste; });

    QVERIFY(sim.Comando(QStringLiteral("desplugar")));
    QVERIFY(Espera([&] { return s.Enlace.RecuperandoUSB(); }, 3000));
    // Everywhere the bench is lost: the flag every reader uses, the link label, the state text.
    QVERIFY(s.Enlace.BancoDesconectado());
    QTRY_COMPARE_WITH_TIMEOUT(j.janela.Status().lblFlag[0]->text(), QStringLiteral("Desconectado"), 2000);
    QVERIFY(!j.janela.Status().lblFlag[0]->styleSheet().contains(QStringLiteral("#008000")));
    QCOMPARE(s.FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Banco"));
    QVERIFY(!s.Medicao.DadosValidos());
    QCOMPARE(s.Controle.Estabilizacao, 0);
    QVERIFY(SemNumero(j.janela.Gauges().picGauget, *j.janela.Gauges().GaugeFluxo));
    QCOMPARE(j.janela.AoVivo().lblNum[4]->text(), QStringLiteral("---"));

    // Unplugged for a while: no frozen block is decoded, the state text waits for the bench.
    const int antes = decodificacoes;
    AguardaProcessando(1500);
    QCOMPARE(decodificacoes, antes);
    QVERIFY2(!estados.contains(QStringLiteral("Iniciando")) && !estados.contains(QStringLiteral("Aguardando Novo Teste")),
             qPrintable(estados.join(QLatin1String(" | "))));
    QCOMPARE(j.janela.Status().lblFlag[0]->text(), QStringLiteral("Desconectado"));
    QVERIFY(SemNumero(j.janela.Gauges().picGauget, *j.janela.Gauges().GaugeFluxo));

    // Back: identified again before anything is shown.
    QVERIFY(sim.Comando(QStringLiteral("replugar")));
    QVERIFY(Espera([&] { return j.janela.Status().lblFlag[0]->text() == QLatin1String("Conectado"); }, 8000));
    QVERIFY(j.janela.Status().lblFlag[0]->styleSheet().contains(QStringLiteral("#008000")));
    QVERIFY(!s.Enlace.BancoDesconectado());
    QVERIFY(Espera([&] { return s.Medicao.DadosValidos() && decodificacoes > antes + 3; }, 5000));
}

void TstBancoPerdido::desplugarNaCapturaNaoGuardaPonto()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cSistema& s = b.s;
    QTemporaryDir pasta;
    using C = cRegistrosTeste;
    auto& n = s.Registros.DadosTeste[C::SlotNovoTeste];
    n[C::Pasta] = pasta.path() + QLatin1Char('/');
    n[C::NomeArquivo] = QStringLiteral("Cabecote_001.stf");
    n[C::Modo] = QStringLiteral("Estático");
    n[C::Tipo] = QStringLiteral("Admissão");
    cDefinicaoTeste d;
    d.NumPontos = 3;
    d.AreaValvula = 6.786;
    d.ListaLD = {0.05, 0.1, 0.15};
    d.ListaLevantesMM = {1.5, 3, 4.5};
    d.ListaPressoes = {10};
    s.Sequencia.ArmaTeste(d);
    QVERIFY(b.DiscoParado());
    s.Disco.SteperOrificio(4);
    QVERIFY(Espera([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    s.Timer_StatusCondicoes.start();
    for (int i = 0; i < 3 && !s.Controle.FluxoLigado; ++i) Ventilador(s, false);
    QVERIFY(s.Controle.FluxoLigado);
    QVERIFY(Espera([&] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 40000));

    // The adapter goes away half-way through the ten samples.
    bool desplugou = false;
    QObject::connect(&s.Sequencia, &cSequenciaTeste::amostra, &s, [&](int i) {
        if (i == 3 && !desplugou) desplugou = sim.Comando(QStringLiteral("desplugar"));
    });
    s.Sequencia.SolicitaCaptura();
    QVERIFY(s.Sequencia.Capturando());
    QVERIFY(Espera([&] { return !s.Sequencia.Capturando(); }, 10000));
    QVERIFY(desplugou);
    QCOMPARE(s.Registros.UltimoPonto[0], 0.0);
    QCOMPARE(s.Sequencia.PontoAtual, 0);
    QVERIFY(b.avisos.avisos.contains(QStringLiteral("Captura interrompida: o ponto não foi registrado.")));
    QVERIFY(!QFile::exists(cSequenciaTeste::CaminhoRecuperacao()));

    // Space while unplugged takes nothing from the frozen values.
    s.Sequencia.CapturaLiberada = true;
    s.Sequencia.SolicitaCaptura();
    QVERIFY(!s.Sequencia.Capturando());
    QCOMPARE(s.Registros.UltimoPonto[0], 0.0);
    QVERIFY(sim.Comando(QStringLiteral("replugar")));
    QVERIFY(Espera([&] { return s.Conexao.StatusExibido == QLatin1String("Conectado"); }, 8000));
}

void TstBancoPerdido::semBlocoNovoNadaEhDecodificado()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QVERIFY(b.BlocosNovos(5));
    // Every decode the displays are told of comes from a block received since the one before.
    quint64 ultimo = 0;
    int repetidos = 0, decodificacoes = 0;
    QObject::connect(&s, &cSistema::medicoesAtualizadas, &s, [&] {
        if (decodificacoes++ > 0 && s.Enlace.BlocosRecebidos == ultimo) ++repetidos;
        ultimo = s.Enlace.BlocosRecebidos;
    });
    QVERIFY(b.BlocosNovos(5));
    QVERIFY(decodificacoes > 0);
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QVERIFY(Espera([&] { return s.Enlace.BancoDesconectado(); }, 4000));
    QVERIFY(!s.Medicao.DadosValidos());
    QCOMPARE(s.Controle.Estabilizacao, 0);
    QCOMPARE(repetidos, 0);
    QVERIFY(sim.Comando(QStringLiteral("mudo 0")));
    QVERIFY(Espera([&] { return !s.Enlace.BancoDesconectado(); }, 4000));
    QVERIFY(b.BlocosNovos(5));
    QCOMPARE(repetidos, 0);
}

void TstBancoPerdido::restaurarPadraoNaoDeixaPonteiro()
{
    // The rescan after the defaults are written: while it runs every display is without figures.
    struct cAvisosNaBusca : cAvisosRegistrados {
        std::function<void()> naBusca;
        void MostraTexto(const QString& texto) override
        {
            cAvisosRegistrados::MostraTexto(texto);
            if (naBusca && texto.startsWith(QLatin1String("Procurando"))) naBusca();
        }
    } avisos;
    avisos.resposta = true;
    cBancoSimulado sim;
    cJanelaConectada j(&avisos);
    QVERIFY(j.ok);
    cSistema& s = j.janela.Sistema();
    QVERIFY(LigaVentilador(s));
    // The flow dial shows a figure.
    QVERIFY(Espera([&] { return !SemNumero(j.janela.Gauges().picGauget, *j.janela.Gauges().GaugeFluxo); }, 6000));
    int buscas = 0, comNumero = 0;
    avisos.naBusca = [&] {
        ++buscas;
        if (!SemNumero(j.janela.Gauges().picGauget, *j.janela.Gauges().GaugeFluxo)) ++comNumero;
        if (!SemNumero(j.janela.Gauges().picGauge2, *j.janela.Gauges().GaugeVariavel)) ++comNumero;
        if (j.janela.AoVivo().lblNum[3]->text() != QLatin1String("---")) ++comNumero;
    };
    j.janela.menuRestaurar->trigger();
    QVERIFY(buscas > 0);
    QCOMPARE(comNumero, 0);
    Ventilador(s, true);
}

void TstBancoPerdido::reidentificacaoSoRetornaDiscoSemAr_data()
{
    QTest::addColumn<bool>("ventilador");
    QTest::newRow("ventilador ligado: disco fica") << true;
    QTest::newRow("sem ar: disco volta ao ponto zero") << false;
}

void TstBancoPerdido::reidentificacaoSoRetornaDiscoSemAr()
{
    QFETCH(bool, ventilador);
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    QVERIFY(b.DiscoParado());
    s.Disco.SteperOrificio(3);
    QVERIFY(Espera([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    if (ventilador) QVERIFY(b.LigaVentilador());
    QVERIFY(b.BlocosNovos(5));
    QSignalSpy orificios(&s.Disco, &cDiscoOrificios::orificioSelecionado);
    const int passosAntes = sim.ComandosRecebidos(QStringLiteral("W")).filter(QLatin1String(" 57 00 ")).size();

    // A silence of under a second: the bench is marked lost and identified again.
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QVERIFY(Espera([&] { return s.Enlace.BancoDesconectado(); }, 4000));
    QVERIFY(sim.Comando(QStringLiteral("mudo 0")));
    QVERIFY(Espera([&] { return !s.Enlace.BancoDesconectado(); }, 4000));
    QVERIFY(b.BlocosNovos(10));
    AguardaProcessando(300);

    if (ventilador) {
        QCOMPARE(orificios.size(), 0);
        QCOMPARE(s.Disco.OrificioAtual, 3);
        QVERIFY(s.Controle.FluxoLigado);
        QVERIFY(s.Medicao.Medicoes.PotenciaMotor > 5);
        QCOMPARE(s.Medicao.Medicoes.PassosPendentes, 0);
        QVERIFY(RegistroContem(QStringLiteral("mantido no orifício 3")));
    } else {
        QCOMPARE(orificios.size(), 1);
        QCOMPARE(orificios.first().first().toInt(), 1);
        QCOMPARE(s.Disco.OrificioAtual, 1);
        QVERIFY(sim.ComandosRecebidos(QStringLiteral("W")).filter(QLatin1String(" 57 00 ")).size() > passosAntes);
    }
    if (ventilador) Ventilador(s, true);
}

void TstBancoPerdido::perguntaDosFatoresForaDoTickUmaVez()
{
    // The question stays open for a while, as an operator reading it would keep it.
    struct cAvisosLentos : cAvisosRegistrados {
        cSistema* s = nullptr;
        QStringList estadosDurante;
        int abertas = 0, maximoAbertas = 0;
        bool pediuDeNovo = false;
        QTimer relogio;
        void PerguntaSemEsperar(const QString& texto, bool, QObject* contexto, std::function<void(bool)> r) override
        {
            perguntas << texto;
            ++abertas;
            maximoAbertas = qMax(maximoAbertas, abertas);
            // Asked again while it is open (a loss and return meanwhile): never a second box.
            if (s && !pediuDeNovo) {
                pediuDeNovo = true;
                s->Calibracao.PerguntaFatoresSalvos();
            }
            // Answered after 1.5 s; the program runs on meanwhile.
            relogio.setInterval(100);
            QObject::connect(&relogio, &QTimer::timeout, contexto, [this, r] {
                if (s) estadosDurante << s->FlagTeste.TextoFlagTeste;
                if (estadosDurante.size() < 15) return;
                relogio.stop();
                --abertas;
                r(resposta);
            });
            relogio.start();
        }
    } avisos;
    avisos.resposta = true;
    cBancoSimulado sim;
    cBancoConectado b(&avisos, [&](cSistema& s) {
        s.Config.FatorOrificio[2] = 1.2;
        avisos.s = &s;
    });
    cSistema& s = b.s;
    QVERIFY(b.ok);
    QStringList estados;
    QObject::connect(&s.FlagTeste, &cFlagTeste::flagTesteMudou, &s, [&] { estados << s.FlagTeste.TextoFlagTeste; });
    auto historia = [&] {
        QStringList l = cRegistroEventos::instancia().Linhas();
        return (estados.join(QLatin1String(" | ")) + QLatin1Char('\n') + l.mid(qMax(0, int(l.size()) - 40)).join(QLatin1Char('\n')));
    };
    QVERIFY(Espera([&] { return !avisos.perguntas.isEmpty(); }, 5000));
    QVERIFY(Espera([&] { return avisos.abertas == 0; }, 5000));
    QCOMPARE(avisos.perguntas.size(), 1);
    QCOMPARE(avisos.maximoAbertas, 1);
    QVERIFY(avisos.estadosDurante.size() == 15);
    QCOMPARE(avisos.estadosDurante.filter(QStringLiteral("Iniciando")).size(), 15);
    // The start-up phase lasts its 10 s after the answer.
    AguardaProcessando(3000);
    QCOMPARE(s.FlagTeste.TextoFlagTeste, QStringLiteral("Iniciando"));
    QVERIFY(Espera([&] { return s.FlagTeste.TextoFlagTeste == QLatin1String("Aguardando Novo Teste"); }, 12000));
    QCOMPARE(s.Config.FatorOrificio[2], 1.2);

    // The bench lost and back (the adapter unplugged): the choice made stands, nothing is
    // asked again.
    QVERIFY(sim.Comando(QStringLiteral("desplugar")));
    QVERIFY(Espera([&] { return s.FlagTeste.TextoFlagTeste == QLatin1String("Aguardando Banco"); }, 4000));
    QVERIFY(sim.Comando(QStringLiteral("replugar")));
    QVERIFY2(Espera([&] { return s.FlagTeste.TextoFlagTeste == QLatin1String("Iniciando"); }, 8000), qPrintable(historia()));
    AguardaProcessando(500);
    QCOMPARE(avisos.perguntas.size(), 1);
}

void TstBancoPerdido::perguntaDosFatoresPadraoNao()
{
#ifdef TST_ANTES
    QSKIP("no default-No question before");
#else
    // Enter on the question answers "Não".
    QWidget dono;
    dono.show();
    cAvisosJanela avisos(&dono);
    QString botaoPadrao;
    QTimer::singleShot(100, &dono, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa) return;
        if (caixa->defaultButton()) botaoPadrao = caixa->defaultButton()->text();
        QTest::keyClick(caixa, Qt::Key_Return);
    });
    QVERIFY(!avisos.PerguntaPadraoNao(QStringLiteral("Usar Fatores de Calibração Salvos:")));
    QVERIFY(!botaoPadrao.isEmpty());
#endif
}

void TstBancoPerdido::respostasAtrasadasOuDivididas_data()
{
    QTest::addColumn<QStringList>("comandos");
    QTest::newRow("atrasadas 40 ms") << QStringList{QStringLiteral("atraso 40")};
    QTest::newRow("em 4 pedacos") << QStringList{QStringLiteral("dividir 4 12")};
    QTest::newRow("atrasadas e em pedacos") << QStringList{QStringLiteral("atraso 25"), QStringLiteral("dividir 3 10")};
}

void TstBancoPerdido::respostasAtrasadasOuDivididas()
{
    QFETCH(QStringList, comandos);
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    s.Enlace.DefinePorta(1);
    s.Conexao.AbrePorta(false, true);
    s.Enlace.DefineBancoConectado(true);
    for (const QString& c : comandos) QVERIFY(sim.Comando(c));
    s.Enlace.HabilitaLeitura(true);
    s.TimerUpdate.start();
    QVERIFY(Espera([&] { return s.Enlace.BlocosRecebidos >= 5; }, 3000));

    // Writes asked for at every point of the polling cycle, as the operator's clicks come.
    const int escritasAntes = sim.ComandosRecebidos(QStringLiteral("W")).size();
    const quint64 blocosAntes = s.Enlace.BlocosRecebidos;
    const int vezes = 12;
    QList<int> resultados;
    for (int i = 0; i < vezes; ++i) {
        cEnvioVariavel envio;
        envio.aoConcluir = [&resultados](bool ok) { resultados << (ok ? 1 : 0); };
        s.Variaveis.EscreveVariavel(QStringLiteral("PID_Kp"), 0.5 + 0.01 * i, 0, 1, envio);
        AguardaProcessando(17 + 7 * (i % 5));
    }
    QVERIFY(Espera([&] { return resultados.size() == vezes; }, 3000));
    // The writes return at once and queue up; polling goes on once they are through.
    AguardaProcessando(600);
    // Every acknowledgement came, no byte was left over, nothing was written twice.
    QCOMPARE(resultados, QList<int>(vezes, 1));
    QVERIFY(!RegistroContem(QStringLiteral("sem destino especifico")));
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("W")).size() - escritasAntes, vezes);
    QCOMPARE(s.Enlace.FalhasSeguidas(), 0);
    QVERIFY2(s.Enlace.BlocosRecebidos > blocosAntes + 5, qPrintable(QString::number(s.Enlace.BlocosRecebidos - blocosAntes)));
    QCOMPARE(sim.BlocoConfiguracao().mid(12, 2), QByteArray("\x00\x3D", 2));
}

QTEST_MAIN(TstBancoPerdido)
#include "tst_bancoperdido.moc"
