// The measured valve lift: a sensor on an analog input or a serial dial gauge, end to end against
// the emulator: hands-free capture on the lift, the point's opening as measured, a lift off the
// plan or a gauge lost captures nothing, and the live readout never shows a frozen figure.
#include "app/sistema.h"
#include "aguarda.h"
#include "bancosimulado.h"
#include "display/tabelaresultados.h"
#include "flow/capturaautomatica.h"
#include "flow/sensorlevante.h"
#include "flow/sequencia.h"
#include "flow/ui/painelaovivo.h"
#include "flow/ui/promptponto.h"
#include "link/relogioserial.h"
#include "records/arquivoteste.h"
#include "records/planos.h"
#include "settings/opcoesmaoslivres.h"
#include "settings/opcoessensorlevante.h"
#include "settings/unidades.h"
#include "sistemaconectado.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

using C = cRegistrosTeste;
using E = cCapturaAutomatica::Estado;

// Connects a headless program to an emulator that is already running, so every test starts its
// cBancoSimulado first; ok records whether the connection worked. avisos is declared before s
// because members are built in declaration order, and s is given avisos' address.
struct cBanco {
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    bool ok = false;
    cBanco() { ok = ConectaAoBanco(s); }
    bool PreparaDisco()
    {
        // Waits for the disc to go idle, asks for orifice 4, waits for that move to show up as
        // pending steps, then waits for idle again. Without the middle wait, the second idle check
        // could pass before the move has even begun.
        auto parado = [this] { return s.Medicao.Medicoes.PassosPendentes == 0; };
        if (!AguardaCondicao(parado, 5000)) return false;
        s.Disco.SteperOrificio(4);
        AguardaCondicao([this] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000);
        if (!AguardaCondicao(parado, 5000)) return false;
        // The status timer starts only once the disc has stopped at the new orifice.
        s.Timer_StatusCondicoes.start();
        return true;
    }
};

// Picks both the emulator's options and the program's sensor type. Data columns carry it as an
// int, and each test casts it back.
enum class Sensor { Analogico, Relogio };

// The emulator's options for the sensor, and the program's settings that read it.
QStringList ExtrasEmulador(Sensor sensor)
{
    // The gauge answers on emulator port 2, the same number that EscolheSensor puts in
    // PortaRelogio.
    return sensor == Sensor::Analogico ? QStringList{QStringLiteral("--levante-analogica"), QStringLiteral("0"),
                                                     QStringLiteral("--volts-por-mm"), QStringLiteral("0.2")}
                                       : QStringList{QStringLiteral("--relogio"), QStringLiteral("2")};
}

// Configures the program side of the chosen sensor. The tolerance is the band around the planned
// lift; the prompt shows it as "2,000 mm ± 0,020 mm".
void EscolheSensor(cBanco& b, Sensor sensor, double toleranciaMM)
{
    cOpcoesSensorLevante o;
    o.Tipo = sensor == Sensor::Analogico ? TipoSensorLevante::Analogica0 : TipoSensorLevante::RelogioSerial;
    o.PortaRelogio = 2;
    o.ToleranciaMM = toleranciaMM;
    // 0.2 V per mm: 5 mm per volt on the analog input screen.
    b.s.Config.GanhoEntrada[3] = 5;
    // With a gain of 5 and no offset, the reading is volts × 5. For example, a 2 mm lift gives 0.4
    // V, and 0.4 × 5 = 2.000 mm.
    b.s.Config.OffsetEntrada[3] = 0;
    // UnidadeEntrada is a global rather than part of b.s, and init does not reset it, so this call
    // sets it again for every test.
    UnidadeEntrada[3] = QStringLiteral("mm");
    b.s.SensorLevante.DefineOpcoes(o, b.avisos);
}

// Fills the new-test slot with text as the data form would leave it. The area "6,786" uses the
// comma that init chose, and the folder gets a trailing '/'.
void PreparaProximo(cSistema& s, const QString& pasta)
{
    auto& n = s.Registros.DadosTeste[C::SlotNovoTeste];
    n[C::Pasta] = pasta + QLatin1Char('/');
    n[C::NomeArquivo] = QStringLiteral("Levante_001.stf");
    n[C::Modo] = QStringLiteral("Estático");
    n[C::Tipo] = QStringLiteral("Admissão");
    n[C::DiametroValvula] = QStringLiteral("30");
    n[C::DiametroHaste] = QStringLiteral("6");
    n[C::AreaValvula] = QStringLiteral("6,786");
}

// Builds one point per lift. Each L/D is taken against the 30 mm valve from PreparaProximo, so
// Plano({2, 4}) gives L/D 0.0667 and 0.1333. The plan has a single pressure of 10.
cDefinicaoTeste Plano(const std::vector<double>& levantes)
{
    cDefinicaoTeste d;
    d.NumPontos = int(levantes.size());
    d.AreaValvula = 6.786;
    for (double l : levantes) {
        d.ListaLevantesMM.push_back(l);
        d.ListaLD.push_back(l / 30);
    }
    d.ListaPressoes = {10};
    return d;
}

// Turns hands-free capture on with a 1 s stable time and sounds off, so a point needs only one
// stable second.
void MaosLivres(cBanco& b)
{
    cOpcoesMaosLivres o;
    o.CapturaAutomatica = true;
    o.TempoEstavel = 1;
    o.Sons = false;
    b.s.CapturaAutomatica.DefineOpcoes(o, b.avisos);
}

// Reads a saved test into a fresh record. Any result other than Concluido gives null, so
// QVERIFY(lido) stops the test instead of letting it inspect a half-loaded record.
std::unique_ptr<cRegistrosTeste> LeTeste(const QString& caminho)
{
    auto lido = std::make_unique<cRegistrosTeste>();
    lido->Inicializa();
    lido->ArquivoPendente = caminho;
    cAvisosRegistrados avisos;
    if (CarregaArquivoTeste(*lido, {}, avisos) != ResultadoArquivo::Concluido) return nullptr;
    return lido;
}

} // namespace

class TstLevante : public QObject
{
    Q_OBJECT
private:
    // TAVRINO_RAIZ points here for the whole run, so every settings file the program writes lands
    // in this directory, which is removed when the test object is destroyed.
    QTemporaryDir m_raiz;

private slots:
    void initTestCase() { qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit()); }
    // Deletes the plan, hands-free and sensor files so each test starts from the defaults. It also
    // resets the global units and separator that an earlier test may have changed.
    void init()
    {
        QFile::remove(CaminhoPlanos());
        QFile::remove(CaminhoOpcoesMaosLivres());
        QFile::remove(CaminhoOpcoesSensorLevante());
        // Expected texts such as "2,000" and "Medido ---" depend on this separator.
        SeparadorDecimal = 1;
        UnidadeFluxo = QStringLiteral("Cfm");
        UnidadePressaoTeste = QStringLiteral("PolH2O");
        DefineUnidadeComprimento(0);
        AjusteFinoSetPoint = 5;
    }

    void linhaDoRelogio_data();
    void linhaDoRelogio();
    void arquivoDoSensor();
    void cincoLevantesSemTecla_data();
    void cincoLevantesSemTecla();
    void foraDaToleranciaNaoCaptura();
    void relogioPerdidoMostraTracos_data();
    void relogioPerdidoMostraTracos();
    void espacoForaDaToleranciaPergunta();
};

// Each row is a raw gauge line, whether the gauge is set to inches, and the expected millimetres;
// NaN means the line is rejected. For example, "+0.5000" in inches gives 0.5 × 25.4 = 12.7, and a
// line that says "mm" wins over the inch setting.
void TstLevante::linhaDoRelogio_data()
{
    QTest::addColumn<QByteArray>("linha");
    QTest::addColumn<bool>("polegadas");
    QTest::addColumn<double>("mm");
    QTest::newRow("mm") << QByteArray("+012.345") << false << 12.345;
    QTest::newRow("negativo") << QByteArray("-0.120 mm") << false << -0.12;
    QTest::newRow("polegadas na linha") << QByteArray("-0.1234 in") << false << -0.1234 * 25.4;
    QTest::newRow("polegadas pela escolha") << QByteArray("+0.5000") << true << 12.7;
    QTest::newRow("mm na linha vence a escolha") << QByteArray("+1.000mm") << true << 1.0;
    QTest::newRow("virgula") << QByteArray("+3,250") << false << 3.25;
    QTest::newRow("lixo") << QByteArray("\xff\x12zz") << false << qQNaN();
    QTest::newRow("texto") << QByteArray("ERR 04") << false << qQNaN();
    QTest::newRow("dois numeros") << QByteArray("1.0 2.0") << false << qQNaN();
}

void TstLevante::linhaDoRelogio()
{
    QFETCH(QByteArray, linha);
    QFETCH(bool, polegadas);
    QFETCH(double, mm);
    const double v = cRelogioSerial::InterpretaLinha(linha, polegadas);
    // NaN never compares equal, so a rejected line is checked with isnan; any other value must
    // match within 1e-9.
    if (std::isnan(mm)) QVERIFY(std::isnan(v));
    else QVERIFY2(qAbs(v - mm) < 1e-9, qPrintable(QString::number(v)));
}

// Kept as chosen; a damaged file gives no sensor at all rather than a half-read one.
void TstLevante::arquivoDoSensor()
{
    // Round trip: the options are written to lines, read back and compared whole.
    cOpcoesSensorLevante o;
    o.Tipo = TipoSensorLevante::RelogioSerial;
    o.PortaRelogio = 3;
    o.VelocidadeRelogio = 4800;
    o.PedidoRelogio = QStringLiteral("?\\r");
    o.RelogioEmPolegadas = true;
    o.ToleranciaMM = 0.05;
    cOpcoesSensorLevante lido;
    QVERIFY(InterpretaOpcoesSensorLevante(LinhasOpcoesSensorLevante(o), lido));
    QCOMPARE(lido, o);
    // The request is stored with a literal backslash-r, and BytesPedido turns it into '?' followed
    // by a carriage return.
    QCOMPARE(BytesPedido(lido.PedidoRelogio), QByteArray("?\r"));
    QStringList ruim = LinhasOpcoesSensorLevante(o);
    ruim[2] = QStringLiteral("1234");
    // The earlier read left 4800 in lido. After this failed read it holds 9600, so a failure
    // resets the object instead of keeping old or half-read values.
    QVERIFY(!InterpretaOpcoesSensorLevante(ruim, lido));
    QCOMPARE(lido.VelocidadeRelogio, 9600);
}

void TstLevante::cincoLevantesSemTecla_data()
{
    QTest::addColumn<int>("sensor");
    // How close the point's opening is to the simulated lift: one count of the 10-bit input at
    // 0.2 V/mm, or the gauge's last digit.
    QTest::addColumn<double>("resolucao");
    QTest::addColumn<double>("tolerancia");
    // The planned lifts are at most 0.015 mm away from the real ones (1.985 against 2), well
    // inside both 0.05 and 0.02.
    QTest::newRow("entrada analógica") << int(Sensor::Analogico) << 0.025 << 0.05;
    QTest::newRow("relógio serial") << int(Sensor::Relogio) << 0.0011 << 0.02;
}

// Five lifts hands-free: each is taken once the measured lift is within the tolerance of the
// plan's, and its opening is the lift measured, not the plan's.
void TstLevante::cincoLevantesSemTecla()
{
    QFETCH(int, sensor);
    QFETCH(double, resolucao);
    QFETCH(double, tolerancia);
    const std::vector<double> plano{1, 2, 3, 4, 5};
    // Where the operator leaves each lift: off the plan, inside the tolerance.
    const std::vector<double> real{1.012, 1.985, 3.01, 4.0, 4.988};
    // The emulator starts at the first real lift, so point 1 needs no signal from the test.
    cBancoSimulado sim(1, ExtrasEmulador(Sensor(sensor)));
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("levante %1").arg(real[0])));
    cBanco b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    EscolheSensor(b, Sensor(sensor), tolerancia);
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path());
    MaosLivres(b);
    s.Sequencia.ArmaTeste(Plano(plano));
    // A configured sensor makes the sequence store the measured lift as each point's opening.
    QVERIFY(s.Sequencia.UsaLevanteMedido());
    QVERIFY(b.PreparaDisco());
    // After each automatic capture the emulator moves to real[linha], the next lift. Posting with
    // singleShot(0) runs the command after the signal's handlers return. Once linha reaches 5
    // there is no next lift.
    connect(&s.CapturaAutomatica, &cCapturaAutomatica::capturaAutomatica, &s, [&](int linha) {
        if (linha >= 5) return;
        const QString l = QString::number(real[size_t(linha)]);
        QTimer::singleShot(0, &s, [&sim, l] { sim.Comando(QStringLiteral("levante ") + l); });
    });
    QVERIFY(Ventilador(s, false));
    QVERIFY(AguardaCondicao([&] { return !s.FlagTeste.TesteEmAndamento; }, 300000));
    const QString caminho = pasta.filePath(QStringLiteral("Levante_001.stf"));
    const auto lido = LeTeste(caminho);
    QVERIFY(lido);
    QCOMPARE(lido->UltimoPonto[0], 5.0);
    for (int p = 1; p <= 5; ++p) {
        // Column 29 holds the opening and column 31 the L/D; points are numbered from 1.
        const double abertura = lido->PontosTeste[0][29][size_t(p)];
        QVERIFY2(qAbs(abertura - real[size_t(p - 1)]) <= resolucao,
                 qPrintable(QStringLiteral("ponto %1: %2").arg(p).arg(abertura)));
        // Its L/D on the same valve.
        QVERIFY(qAbs(lido->PontosTeste[0][31][size_t(p)] - abertura / 30) < 1e-6);
        // The plan comes back from beside the file, and the table shows it and the difference.
        QCOMPARE(lido->LevantePlanejado(0, p), plano[size_t(p - 1)]);
    }
    cTabelaResultados tabela(*lido);
    // Point 2 was planned at 2 and measured near 1.985, so the difference is about -0.015. Only
    // its sign and leading "0," are checked.
    const QStringList linha2 = tabela.TextosDoPonto(0, 2);
    QCOMPARE(linha2[ColunaLevantePlanejado], QStringLiteral("2,000"));
    QVERIFY2(linha2[ColunaDiferencaLevante].startsWith(QStringLiteral("-0,0")), qPrintable(linha2[ColunaDiferencaLevante]));
    // The plan is kept in a side file named after the test plus ".ini", with CRLF line endings.
    QFile nota(caminho + QStringLiteral(".ini"));
    QVERIFY(nota.open(QIODevice::ReadOnly));
    QVERIFY(nota.readAll().contains("Planejado=1;2;3;4;5\r\n"));
}

// A lift left off the plan by more than the tolerance never gives a point, nor one that slips out
// while the point is sampled; turned right, it does.
void TstLevante::foraDaToleranciaNaoCaptura()
{
    cBancoSimulado sim(1, ExtrasEmulador(Sensor::Relogio));
    QVERIFY(sim.Pronto());
    // 2.1 is 0.1 mm off the planned 2, five times the 0.02 tolerance.
    QVERIFY(sim.Comando(QStringLiteral("levante 2.1")));
    cBanco b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    EscolheSensor(b, Sensor::Relogio, 0.02);
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path());
    MaosLivres(b);
    s.Sequencia.ArmaTeste(Plano({2, 4}));
    QVERIFY(b.PreparaDisco());
    QVERIFY(Ventilador(s, false));
    // The flow is stable first, so the 6 s without a point, longer than the 1 s stable time, can
    // only come from the lift.
    QVERIFY(AguardaCondicao([&] { return s.Controle.Estabilizacao >= 10; }, 60000));
    QVERIFY(!AguardaCondicao([&] { return s.Sequencia.Capturando() || s.Sequencia.PontoAtual > 0; }, 6000));
    QCOMPARE(s.CapturaAutomatica.EstadoAtual(), E::AjusteOLevante);
    QVERIFY(s.CapturaAutomatica.Orientacao(false).contains(QStringLiteral("ajuste o levante para 2,000 mm (medido 2,100 mm)")));
    // Turned right, sampling starts; the lift slipping out meanwhile ends it without a point.
    QSignalSpy semPonto(&s.Sequencia, &cSequenciaTeste::capturaSemPonto);
    QVERIFY(sim.Comando(QStringLiteral("levante 2.005")));
    QVERIFY(AguardaCondicao([&] { return s.Sequencia.Capturando(); }, 60000));
    // 2.005 is inside the tolerance and starts sampling. 2.08 is 0.08 off, which ends sampling
    // with one capturaSemPonto and no point.
    QVERIFY(sim.Comando(QStringLiteral("levante 2.08")));
    QVERIFY(AguardaCondicao([&] { return !s.Sequencia.Capturando(); }, 5000));
    QCOMPARE(s.Sequencia.PontoAtual, 0);
    QCOMPARE(semPonto.size(), 1);
    QVERIFY(AguardaCondicao([&] {
        return s.CapturaAutomatica.Orientacao(false).startsWith(
            QStringLiteral("O levante saiu da tolerância durante a amostragem: o ponto não foi registrado. — ajuste o levante"));
    }, 1000));
    QVERIFY(sim.Comando(QStringLiteral("levante 2.005")));
    QVERIFY(AguardaCondicao([&] { return s.Sequencia.PontoAtual == 1; }, 60000));
    // The stored opening is the measured 2.005, within the gauge's last digit.
    QVERIFY(qAbs(s.Registros.PontosTeste[0][29][1] - 2.005) < 0.0011);
    // Stops the fan and abandons the unfinished test, so nothing keeps running into the next test.
    QVERIFY(Ventilador(s, true));
    s.Sequencia.AbandonaTeste();
}

void TstLevante::relogioPerdidoMostraTracos_data()
{
    QTest::addColumn<QString>("falha");
    // Emulator commands for "relogio <falha>": the gauge either stops answering or sends
    // unreadable lines.
    QTest::newRow("mudo") << QStringLiteral("mudo");
    QTest::newRow("lixo") << QStringLiteral("lixo");
}

// A gauge that falls silent or talks garbage: dashes on the live panel and the prompt, nothing
// captured, and the bench link untouched; talking again, it is read again.
void TstLevante::relogioPerdidoMostraTracos()
{
    QFETCH(QString, falha);
    cBancoSimulado sim(1, ExtrasEmulador(Sensor::Relogio));
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("levante 2")));
    cBanco b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    EscolheSensor(b, Sensor::Relogio, 0.02);
    QWidget janela;
    // The panel is never shown, but its labels still update. isVisibleTo checks the frame relative
    // to fraRT rather than on screen.
    cPainelAoVivo painel(s.Medicao, s.Controle, s.Disco, s.Config, &janela);
    painel.DefineSensorLevante(&s.SensorLevante);
    QVERIFY(AguardaCondicao([&] { return painel.lblNumLevante->text() == QStringLiteral("2,000"); }, 3000));
    QVERIFY(painel.fraLevanteMedido->isVisibleTo(painel.fraRT));
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path());
    MaosLivres(b);
    s.Sequencia.ArmaTeste(Plano({2, 4}));
    cPromptPonto prompt(s.Sequencia, s.CapturaAutomatica, s.Controle, s.FlagTeste, s.Registros, &janela);
    prompt.Posiciona(QRect(0, 0, 900, 160), true);
    QVERIFY(b.PreparaDisco());
    // The fault is injected after the disc is ready and before the fan starts, so no point has
    // been taken yet.
    QVERIFY(sim.Comando(QStringLiteral("relogio ") + falha));
    QVERIFY(Ventilador(s, false));
    QVERIFY(AguardaCondicao([&] { return painel.lblNumLevante->text() == QStringLiteral("---"); }, 3000));
    QVERIFY(std::isnan(s.SensorLevante.LevanteMM()));
    // Twenty seconds of stable flow with no lift reading give no point, and the state stays
    // SemLevante.
    QVERIFY(!AguardaCondicao([&] { return s.Sequencia.Capturando() || s.Sequencia.PontoAtual > 0; }, 20000));
    QCOMPARE(s.CapturaAutomatica.EstadoAtual(), E::SemLevante);
    QCOMPARE(prompt.lblLevanteMedido->text(), QStringLiteral("Medido ---"));
    // The bench went on all along.
    QVERIFY(s.Medicao.DadosValidos());
    QVERIFY(s.Controle.Estabilizacao >= 10);
    // Once the gauge answers again, point 1 is taken without any other step, and the panel reads
    // "2,000" again.
    QVERIFY(sim.Comando(QStringLiteral("relogio normal")));
    QVERIFY(AguardaCondicao([&] { return s.Sequencia.PontoAtual == 1; }, 60000));
    QCOMPARE(painel.lblNumLevante->text(), QStringLiteral("2,000"));
    QVERIFY(Ventilador(s, true));
    s.Sequencia.AbandonaTeste();
}

// Space with the lift off the plan asks first: "Não" takes nothing, "Sim" takes the point at the
// lift measured.
void TstLevante::espacoForaDaToleranciaPergunta()
{
    cBancoSimulado sim(1, ExtrasEmulador(Sensor::Relogio));
    QVERIFY(sim.Pronto());
    // 2.3 is 0.3 mm off the planned 2. init removed the hands-free file, so capturing is left to
    // the operator.
    QVERIFY(sim.Comando(QStringLiteral("levante 2.3")));
    cBanco b;
    QVERIFY(b.ok);
    cSistema& s = b.s;
    EscolheSensor(b, Sensor::Relogio, 0.02);
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path());
    s.Sequencia.ArmaTeste(Plano({2, 4}));
    QVERIFY(b.PreparaDisco());
    QVERIFY(Ventilador(s, false));
    // CapturaDoOperador is called only once the flow is stable and capture is released.
    QVERIFY(AguardaCondicao([&] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 60000));
    // The recorded notices answer the question with resposta. false stands for "Não", so the call
    // returns false after exactly one question.
    b.avisos.resposta = false;
    QVERIFY(!s.Sequencia.CapturaDoOperador());
    // Lets queued events run before checking that no sampling has started.
    QTest::qWait(50);
    QCOMPARE(b.avisos.perguntas.size(), 1);
    QVERIFY(b.avisos.perguntas[0].contains(QStringLiteral("O levante medido (2,300 mm) está fora da tolerância do planejado "
                                                          "(2,000 mm ± 0,020 mm)")));
    QVERIFY(!s.Sequencia.Capturando());
    b.avisos.resposta = true;
    QVERIFY(AguardaCondicao([&] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 30000));
    // With resposta now true, the same question is answered "Sim". The point is stored at the
    // measured 2.3, not the planned 2.
    s.Sequencia.CapturaDoOperador();
    QVERIFY(AguardaCondicao([&] { return s.Sequencia.PontoAtual == 1; }, 30000));
    QVERIFY(qAbs(s.Registros.PontosTeste[0][29][1] - 2.3) < 0.0011);
    QVERIFY(Ventilador(s, true));
    s.Sequencia.AbandonaTeste();
}

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included below.
QTEST_MAIN(TstLevante)
#include "tst_levante.moc"
