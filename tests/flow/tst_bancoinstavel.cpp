// A bench that misbehaves under a running test: a controller that restarts, a noisy cable, a
// fan-off that is lost or not acted on, a calibration started in the middle of a test.
#include "app/sistema.h"
#include "bancosimulado.h"
#include "sistemaconectado.h"
#include "aguarda.h"
#include "base/funcoes.h"
#include "display/grafico.h"
#include "display/tabelaresultados.h"
#include "print/pagina.h"
#include "records/arquivoteste.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/planos.h"
#include <QLabel>
#include "settings/notificadorunidades.h"
#include "settings/unidades.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <QTemporaryDir>
#include <QtTest>

namespace {

using C = cRegistrosTeste;

bool Espera(const std::function<bool()>& c, int ms) { return AguardaCondicao(c, ms); }

struct cBanco {
    cBancoSimulado sim;
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    bool ok = false;
    explicit cBanco(double placa, const QStringList& extras = {}) : sim(1, extras)
    {
        ok = sim.Pronto() && sim.Comando(QStringLiteral("placa %1").arg(placa)) && ConectaAoBanco(s) &&
             Espera([this] { return s.Medicao.DadosValidos() && !s.Medicao.FirmwareDesatualizado; }, 3000);
    }
    bool Disco(int n)
    {
        s.Disco.SteperOrificio(n);
        Espera([this] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000);
        return Espera([this] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 8000);
    }
    // A three-point static test in a folder of its own, armed as the test form arms it.
    void ArmaEstatico(const QString& pasta)
    {
        auto& n = s.Registros.DadosTeste[C::SlotNovoTeste];
        n[C::Pasta] = pasta + QLatin1Char('/');
        n[C::NomeArquivo] = QStringLiteral("Cabecote_001.stf");
        n[C::Modo] = QStringLiteral("Estático");
        n[C::Tipo] = QStringLiteral("Admissão");
        n[C::DiametroValvula] = QStringLiteral("30");
        n[C::DiametroHaste] = QStringLiteral("6");
        n[C::AreaValvula] = QStringLiteral("6,786");
        cDefinicaoTeste d;
        d.NumPontos = 3;
        d.AreaValvula = 6.786;
        d.ListaLD = {0.05, 0.1, 0.15};
        d.ListaLevantesMM = {1.5, 3, 4.5};
        d.ListaPressoes = {10};
        s.Sequencia.ArmaTeste(d);
        s.Timer_StatusCondicoes.start();
    }
    // Space once the flow is stable; true when the point was kept.
    bool Captura(int ponto)
    {
        if (!Espera([this] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 40000)) return false;
        s.Sequencia.SolicitaCaptura();
        return Espera([this, ponto] { return s.Registros.UltimoPonto[0] == ponto && !s.Sequencia.Capturando(); }, 8000);
    }
    bool ContemAviso(const QString& parte) const
    {
        return std::any_of(avisos.avisos.begin(), avisos.avisos.end(), [&](const QString& a) { return a.contains(parte); });
    }
};

} // namespace

class TstBancoInstavel : public QObject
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
        AjusteFinoSetPoint = 5;
    }

    // The key switch turned for 0.3 s with the fan on during a test, then "I" and the next point.
    void reinicioPausaOTesteERefazOBanco()
    {
        cBanco b(100);
        QVERIFY(b.ok);
        cSistema& s = b.s;
        QTemporaryDir pasta;
        b.ArmaEstatico(pasta.path());
        QVERIFY(b.Disco(4));
        QVERIFY(Ventilador(s, false));
        QVERIFY(b.Captura(1));
        const QByteArray antes = b.sim.BlocoConfiguracao();
        const double constante = s.Disco.ConstanteFluxo;
        const double fluxo = s.Medicao.Medicoes.FluxoOrificio;

        QVERIFY(b.sim.Comando(QStringLiteral("chave 300")));
        QVERIFY(Espera([&] { return s.FlagTeste.TextoFlagTeste == QLatin1String("Banco reiniciado"); }, 8000));
        QVERIFY(!s.Controle.FluxoLigado);
        // The test keeps its point and waits; the state line says what happened and what continues.
        QVERIFY(s.FlagTeste.TesteEmAndamento);
        QCOMPARE(s.Registros.UltimoPonto[0], 1.0);
        QVERIFY2(s.GuiaEstado.TextoEstado().contains(QStringLiteral("\"I\" para continuar no ponto 2 de 3")),
                 qPrintable(s.GuiaEstado.TextoEstado()));
        // What the restarted controller forgot is written again (set-points, gains), fan off.
        QVERIFY(Espera([&] { return !s.PosConexaoPendente() && s.Enlace.LinhaLivre(); }, 5000));
        const QByteArray depois = b.sim.BlocoConfiguracao();
        QCOMPARE(depois.at(1), char(0));
        QCOMPARE(depois.mid(2, 18).toHex(), antes.mid(2, 18).toHex());
        QCOMPARE(s.Conexao.StatusExibido, QStringLiteral("Conectado"));
        // The disc did not move: the flow is still measured with its orifice's constant.
        QCOMPARE(s.Disco.ConstanteFluxo, constante);

        QVERIFY(Ventilador(s, false));
        QVERIFY(b.Captura(2));
        QVERIFY2(qAbs(s.Medicao.Medicoes.FluxoOrificio - fluxo) < 0.2 * fluxo,
                 qPrintable(QStringLiteral("%1 / %2").arg(s.Medicao.Medicoes.FluxoOrificio).arg(fluxo)));
        QVERIFY(s.FlagTeste.TesteEmAndamento);
        Ventilador(s, true);
    }

    // A noisy cable (split, late, dropped and garbage replies) with 78 Cfm on the 100 Cfm orifice:
    // the protection never acts; a real overflow still stops the fan and turns the disc.
    void linhaRuidosaNaoAcionaProtecao()
    {
        cBanco b(78);
        QVERIFY(b.ok);
        cSistema& s = b.s;
        QVERIFY(b.Disco(3));
        s.Controle.ModoControle = 3;
        s.Controle.TextoSetPoint = QStringLiteral("10");
        s.Controle.AplicaSetPoint();
        QVERIFY(Ventilador(s, false));
        for (const char* c : {"dividir 4", "atraso 25", "descartar 13", "lixocada 9"})
            QVERIFY(b.sim.Comando(QString::fromLatin1(c)));
        const quint64 blocos = s.Enlace.BlocosRecebidos;
        AguardaProcessando(20000);
        QCOMPARE(s.Disco.OrificioAtual, 3);
        QCOMPARE(s.Disco.PausasPorOverflow, 0);
        QVERIFY(!s.Disco.DesligadoPorOverflow);
        QVERIFY(s.Controle.FluxoLigado);
        QVERIFY(!s.Medicao.FirmwareDesatualizado);
        const double q = s.Medicao.Medicoes.FluxoOrificio;
        QVERIFY2(q > 60 && q < 95, qPrintable(QString::number(q)));
        QVERIFY(s.Enlace.BlocosRecusados > 0);
        QVERIFY(s.Enlace.BlocosRecebidos > blocos + 100);

        QVERIFY(b.sim.Comando(QStringLiteral("placa 300")));
        QVERIFY(Espera([&] { return s.Disco.OrificioAtual == 4; }, 10000));
        Ventilador(s, true);
    }

    // "O" whose write is lost or not acted on: shown off at once, sent until the bench
    // acknowledges it and its blocks show the fan stopped, the operator told when it failed.
    void desligamentoConfirmadoPeloBanco_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("eco perdido duas vezes") << QStringLiteral("perdeescrita 2") << QString();
        QTest::newRow("eco perdido tres vezes") << QStringLiteral("perdeescrita 3") << FalhaComandoBanco;
        QTest::newRow("confirmado e ignorado") << QStringLiteral("ignoraescrita 1")
                                               << QStringLiteral("O banco não desligou o ventilador");
    }
    void desligamentoConfirmadoPeloBanco()
    {
        QFETCH(QString, falha);
        QFETCH(QString, aviso);
        cBanco b(100);
        QVERIFY(b.ok);
        cSistema& s = b.s;
        QVERIFY(Ventilador(s, false));
        QVERIFY(Espera([&] { return s.Medicao.BitVentiladorConhecido(); }, 3000));
        QVERIFY(b.sim.Comando(falha));
        s.Controle.LigaDesligaFluxo(true);
        QVERIFY(!s.Controle.FluxoLigado);
        QVERIFY(Espera([&] { return b.sim.BlocoConfiguracao().at(1) == 0; }, 12000));
        QVERIFY(Espera([&] { return s.Medicao.DadosValidos() && s.Medicao.VentiladorParadoNoBloco(); }, 8000));
        QVERIFY(!s.Controle.FluxoLigado);
        if (aviso.isEmpty()) QVERIFY2(b.avisos.avisos.isEmpty(), qPrintable(b.avisos.avisos.join(u'|')));
        else QVERIFY2(b.ContemAviso(aviso), qPrintable(b.avisos.avisos.join(u'|')));
    }

    // "Cal" during a hands-free test with the plate on: no point from the plate's flow, the
    // calibration runs to its end, the test waits for "I".
    void calibracaoDuranteTesteNaoCaptura()
    {
        cBanco b(100);
        QVERIFY(b.ok);
        cSistema& s = b.s;
        QTemporaryDir pasta;
        b.ArmaEstatico(pasta.path());
        cOpcoesMaosLivres o;
        o.CapturaAutomatica = true;
        o.TempoEstavel = 1;
        o.Sons = false;
        s.CapturaAutomatica.DefineOpcoes(o, b.avisos);
        QVERIFY(b.Disco(3));
        s.Calibracao.PassosCalibracao = 60;
        b.avisos.resposta = true;
        QVERIFY(s.Calibracao.IniciaCalibracao());
        QVERIFY(Espera([&] { return s.Calibracao.Calibrando() && s.Controle.FluxoLigado; }, 5000));
        // Space while it runs is refused too.
        QVERIFY(Espera([&] { return s.Controle.Estabilizacao >= 10; }, 40000));
        s.Sequencia.CapturaLiberada = true;
        s.Sequencia.SolicitaCaptura();
        QVERIFY(!s.Sequencia.Capturando());
        QVERIFY(Espera([&] { return !s.Calibracao.Calibrando() && !s.Calibracao.DecidindoFator(); }, 60000));
        AguardaProcessando(2500);
        QCOMPARE(s.Registros.UltimoPonto[0], 0.0);
        QVERIFY2(b.ContemAviso(QStringLiteral("gravada: fator")), qPrintable(b.avisos.avisos.join(u'|')));
        QVERIFY(!b.ContemAviso(QStringLiteral("cancelada")));
        QVERIFY(s.FlagTeste.TesteEmAndamento);
        QVERIFY(!s.Controle.FluxoLigado);
    }

    // A degrees test run, saved and reopened in every length unit stays in degrees: on the graph,
    // in the table, on the report and in the file; it is never given an L/D.
    void testeEmGrausRodadoEReaberto_data()
    {
        QTest::addColumn<int>("comprimento");
        QTest::newRow("mm") << 0;
        QTest::newRow("cm") << 1;
        QTest::newRow("Pol") << 2;
    }
    void testeEmGrausRodadoEReaberto()
    {
        QFETCH(int, comprimento);
        DefineUnidadeComprimento(comprimento);
        cBanco b(100);
        QVERIFY(b.ok);
        cSistema& s = b.s;
        QTemporaryDir pasta;
        b.ArmaEstatico(pasta.path());
        cDefinicaoTeste d;
        d.LevanteEmGraus = true;
        d.NumPontos = 2;
        d.AreaValvula = 6.786;
        d.ListaLD = {30, 60};
        d.ListaLevantesMM = {30, 60};
        d.ListaPressoes = {10};
        s.Sequencia.ArmaTeste(d);
        QVERIFY(b.Disco(4));
        QVERIFY(Ventilador(s, false));
        QVERIFY(b.Captura(1));
        QVERIFY(b.Captura(2));
        const QString arquivo = pasta.filePath(QStringLiteral("Cabecote_001.stf"));
        QVERIFY(Espera([&] { return QFile::exists(arquivo) && !s.FlagTeste.TesteEmAndamento; }, 8000));
        // The file holds the numbers typed, as its format has it; the note beside it says degrees.
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        QVERIFY(linhas.at(linhas.size() - 3).split(';').at(3).trimmed().toDouble() == 30);
        QVERIFY(QFile::exists(CaminhoNotaTeste(arquivo)));

        // Reopened into another slot.
        QVERIFY(s.Corridas.AcrescentaArquivo(arquivo));
        QVERIFY(s.Corridas.Carregada(1));
        const cRegistrosTeste& r = s.Registros;
        for (int slot : {0, 1}) {
            QVERIFY(r.EmGraus(slot));
            QCOMPARE(ValorExibido(r, 1, 29, slot), 30.0);
            QCOMPARE(ValorExibido(r, 2, 29, slot), 60.0);
        }
        const std::array<bool, NumCurvas> so1{false, true, false, false, false};
        QVERIFY(SlotsTracados(r, so1, 29)[1]);
        QVERIFY(!SlotsTracados(r, so1, 31)[1]);
        QCOMPARE(TituloEixo(r, 29, EixoAberturaEmGraus(r, so1, 29)), r.NomesVariaveis[29] + QStringLiteral(" (Graus)"));
        QVERIFY(MotivoNaoTracado(r, 1, 31).curto.contains(QStringLiteral("Graus")));

        cTabelaResultados t(r);
        t.CheckCorrida = so1;
        t.AtualizaTabela();
        QCOMPARE(t.Texto(1, 3), QStringLiteral("Graus"));
        // Row 2 names the test; its points follow.
        QVERIFY(t.LinhaDeNome(2));
        QCOMPARE(t.Texto(3, 3), QStringLiteral("30,000"));
        QCOMPARE(t.Texto(4, 3), QStringLiteral("60,000"));
        QCOMPARE(t.Texto(3, 2), QString());

        const cTextosBloco bloco = TextosBloco(r, 1, true);
        QCOMPARE(bloco.cabecalhoTabela.at(3), QStringLiteral("Abertura (Graus)"));
        QCOMPARE(bloco.linhasTabela.at(1).at(3), QStringLiteral("60,000"));
        QCOMPARE(bloco.linhasTabela.at(1).at(2), QString());
        DefineUnidadeComprimento(0);
    }

    // A pressure unit chosen on "Escalas" keeps every stored pressure the same pressure: the
    // set-point and its target, the "+" limit, the next test's pressures; nothing reaches the bench.
    void unidadeNaoMudaAlvo()
    {
        cBanco b(100);
        QVERIFY(b.ok);
        cSistema& s = b.s;
        cNotificadorUnidades::instancia().Sincroniza();
        s.Controle.ModoControle = 3;
        s.Controle.TextoSetPoint = QStringLiteral("20");
        s.Controle.AplicaSetPoint();
        QVERIFY(Espera([&] { return s.Enlace.LinhaLivre(); }, 3000));
        const QByteArray antes = b.sim.BlocoConfiguracao();

        // As the units screen's list does it.
        DefineUnidadePressaoTeste(1);
        cNotificadorUnidades::instancia().AnunciaMudanca();
        QCOMPARE(s.Controle.TextoSetPoint, QStringLiteral("4,98"));
        QVERIFY(qAbs(s.Controle.AlvoPressao - 4.98178) < 1e-3);
        AguardaProcessando(500);
        QCOMPARE(b.sim.BlocoConfiguracao().mid(10, 2).toHex(), antes.mid(10, 2).toHex());
        // "+" stops at the scale's maximum, 40 PolH2O, in kPa.
        s.Controle.TextoSetPoint = QStringLiteral("9,8");
        s.Controle.PassoSetPoint(false);
        s.Controle.PassoSetPoint(false);
        QCOMPARE(s.Controle.TextoSetPoint, QStringLiteral("9,9"));

        // The next test is planned in kPa: ten inches of water, the default pressures converted,
        // a pressure past the scale refused.
        s.Config.PressoesPadrao.fill(0);
        s.Config.PressoesPadrao[0] = 5;
        s.Config.PressoesPadrao[1] = 30;
        frmDadosCorrida f(s.Registros, s.Config, b.avisos, {});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.txtDepressU->text(), QStringLiteral("2,49"));
        QCOMPARE(f.txtPressPad[0]->text(), QStringLiteral("1,25"));
        QCOMPARE(f.txtPressPad[1]->text(), QStringLiteral("7,47"));
        f.txtDados[1]->setText(QStringLiteral("30"));
        f.txtDados[3]->setText(QStringLiteral("6"));
        f.txtDados[5]->setText(QStringLiteral("1"));
        f.txtDepressU->setText(QStringLiteral("12"));
        QVERIFY(!f.cmdSalvar->isEnabled());
        QVERIFY2(f.lblMotivo->text().contains(QStringLiteral("acima do máximo da escala (9,96 kPa)")),
                 qPrintable(f.lblMotivo->text()));
        f.txtDepressU->setText(QStringLiteral("2,49"));
        QVERIFY(f.cmdSalvar->isEnabled());
        f.close();

        // Back to PolH2O: the same pressure again.
        DefineUnidadePressaoTeste(0);
        cNotificadorUnidades::instancia().AnunciaMudanca();
        QCOMPARE(s.Controle.TextoSetPoint, QStringLiteral("39,7"));
        QVERIFY(qAbs(s.Controle.AlvoPressao - 39.745) < 0.01);
    }
};

QTEST_MAIN(TstBancoInstavel)
#include "tst_bancoinstavel.moc"
