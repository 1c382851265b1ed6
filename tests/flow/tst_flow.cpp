// Flow maths, the live pipeline's decoding and filters, and fan and disc control end to end.
#include "aguarda.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "app/sistema.h"
#include "bancosimulado.h"
#include "sistemaconectado.h"
#include "flow/calibracao.h"
#include "flow/fluxo.h"
#include "flow/sequencia.h"
#include "records/arquivoteste.h"
#include "settings/unidades.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include "flow/ui/botoescalibracao.h"
#include "flow/ui/frmdebug.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <QApplication>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Returns whatever AguardaCondicao reports for the condition and the limit in milliseconds; every
// caller reads true as "the condition held before the time ran out", and several callers
// deliberately ignore the result and judge the outcome afterwards.
bool Espera(const std::function<bool()>& c, int ms) { return AguardaCondicao(c, ms); }

// A cSistema joined to the simulated bench. The fixture does not build the simulator itself: each
// test declares its cBancoSimulado before this object, so the simulator is up before
// ConectaAoBanco runs and outlives the system on destruction.
struct cBancoConectado {
    // Declared before s on purpose: members are built in declaration order, and s receives this
    // object's address in its initializer, so avisos must already exist.
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    bool ok = false;
    // Port 1 by default. ok only records whether ConectaAoBanco succeeded; tests check it with
    // QVERIFY before touching the bench, because nothing else stops a test from running against an
    // unconnected system.
    explicit cBancoConectado(int porta = 1)
    {
        ok = ConectaAoBanco(s, porta);
    }
    // Waits until the disc has stopped.
    bool DiscoParado() { return AguardaCondicao([this] { return s.Medicao.Medicoes.PassosPendentes == 0; }, 5000); }
};

} // namespace

// QtTest runs each private slot as a test, in declaration order. init runs before every one of
// them, and before every row of a data-driven test; initTestCase runs once before all of them.
class TstFlow : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the folder named in TAVRINO_RAIZ stays valid for the
    // whole run. testeInterrompidoEhOferecidoDeNovo points the variable at another folder and sets
    // it back to this one at its end.
    QTemporaryDir m_raiz;

private slots:
    // Set before any cSistema is built, so everything the tests write under the program's root
    // goes into the temporary folder and not into a real installation.
    void initTestCase() { qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit()); }
    // Resets the process-wide unit and format settings before each test. setPointEPassos changes
    // UnidadePressaoTeste per row, and later tests compare formatted text such as "21,5" and
    // "2,49", so they rely on a fresh decimal comma and PolH2O.
    void init()
    {
        SeparadorDecimal = 1;
        UnidadeFluxo = QStringLiteral("Cfm");
        UnidadePressaoTeste = QStringLiteral("PolH2O");
        AjusteFinoSetPoint = 5;
    }

    // Each name_data slot fills a table with columns and rows, and the slot of the same name runs
    // once per row; the QFETCH names and types there must match the addColumn calls exactly, or
    // the fetch fails at run time.
    void fluxoDaPressao_data();
    void fluxoDaPressao();
    void fluxoAlvoAreaVelocidade();
    void constanteDeExaustao();
    void filtroRespondeAoDegrau();
    void estabilidadeSobeDevagarECai();
    void semJanelaChegaAoSetPointAntesEDepoisDeTrocarOrificio();
    void perderOBancoDesligaOVentiladorSemJanela();
    void tipoDoProximoTesteUsaOOrificioAtual();
    void ventiladorDesligadoSemBancoEhReenviado();
    void encerrarDesligaOVentilador();
    void transbordamentoNoMaiorOrificioDesligaEAvisa();
    void desligarDuranteAEsperaCancelaORelig();
    void passoDeUmMantemOsDecimos();
    void fluxoAlvoDosPontosGuardados();
    void leiturasPorSegundoContaBlocos();
    void testeEstaticoCompleto();
    void testeDinamicoRetomaNoPontoSeguinte();
    void testeInterrompidoEhOferecidoDeNovo();
    void decodificaBloco();
    void setPointEPassos_data();
    void setPointEPassos();
    void passoDoGanhoIntegral();

    // These three tests and most of those below need a running cBancoSimulado; the tests above
    // them use only functions or a cSistema with no bench.
    void ventiladorSegueOSetPointDePressao();
    void trocaDeOrificioMoveODisco();
    void transbordamentoDesligaETrocaOrificio();

    // Calibration tests build a cCalibracao over the system's parts through cCalibracaoNoSistema,
    // defined further down.
    void fimDaCalibracao_data();
    void fimDaCalibracao();
    void fatoresSalvosNaConexao_data();
    void fatoresSalvosNaConexao();
    void zeraSensores();
    void calibracaoNoBanco();
    void desligarCancelaACalibracao();
    void botoesDeCalibracao();

    void janelaDeEngenharia();
};

// The rows pin down FluxoDaPressao as constant × √pressure, then a correction that depends on the
// orifice and on the size of that product.
void TstFlow::fluxoDaPressao_data()
{
    QTest::addColumn<int>("orificio");
    QTest::addColumn<double>("constante");
    QTest::addColumn<double>("pressao");
    QTest::addColumn<double>("fluxo");
    // 33.3 × √4 = 66.6, and the expected 68.265 is 66.6 × 1.025.
    QTest::newRow("orificio 3, 66,6 -> x1.025") << 3 << 33.3 << 4.0 << 68.265;
    // 45 × √4 = 90 is expected unchanged, so 90 on orifice 3 takes a factor of exactly 1.
    QTest::newRow("orificio 3, 90 exato -> x1") << 3 << 45.0 << 4.0 << 90.0;
    // 10 × √4 = 20, and the expected 20.6 is 20 × 1.03.
    QTest::newRow("orificio 3, abaixo de 60") << 3 << 10.0 << 4.0 << 20.6;
    QTest::newRow("orificio 4, 115") << 4 << 57.5 << 4.0 << 115 * 1.025;
    QTest::newRow("orificio 5, 215") << 5 << 107.5 << 4.0 << 215 * 1.01;
    // 10 × √9 = 30 is expected unchanged: orifice 1 gets no correction in this row.
    QTest::newRow("orificio 1 sem fator") << 1 << 10.0 << 9.0 << 30.0;
    // Zero and negative pressure both give 0 flow, so a negative reading never reaches the square
    // root.
    QTest::newRow("pressao zero") << 3 << 33.3 << 0.0 << 0.0;
    QTest::newRow("pressao negativa") << 3 << 33.3 << -1.0 << 0.0;
}

// Compared within 1e-9 rather than exactly, because the expected values are themselves products of
// doubles.
void TstFlow::fluxoDaPressao()
{
    QFETCH(int, orificio);
    QFETCH(double, constante);
    QFETCH(double, pressao);
    QFETCH(double, fluxo);
    QVERIFY(qAbs(FluxoDaPressao(pressao, constante, orificio) - fluxo) < 1e-9);
}

// FluxoAlvo scales a flow by √(target ÷ pressure): 100 × √(28 ÷ 10) = 100 × 1.67332 = 167.332. A
// pressure of zero or below gives 0.
void TstFlow::fluxoAlvoAreaVelocidade()
{
    QVERIFY(qAbs(FluxoAlvo(10, 28, 100) - 167.332) < 0.001);
    QCOMPARE(FluxoAlvo(0, 28, 100), 0.0);
    QCOMPARE(FluxoAlvo(-2, 28, 100), 0.0);
    // FluxoPorArea divides flow by area (100 ÷ 12.5 = 8) and gives 0 for a zero area, not
    // infinity.
    QCOMPARE(FluxoPorArea(100, 0), 0.0);
    QCOMPARE(FluxoPorArea(100, 12.5), 8.0);
    // Pitot: the same value at 16 °C; absolute temperature elsewhere, nothing at 0 kPa.
    QVERIFY(qAbs(VelocidadeDaPressao(1, 100, 16) - 20.3753) < 1e-9);
    // 305.15 and 289.15 are 32 °C and 16 °C in kelvin: the velocity grows with the square root of
    // the absolute-temperature ratio.
    QVERIFY(qAbs(VelocidadeDaPressao(1, 100, 32) - 20.3753 * std::sqrt(305.15 / 289.15)) < 1e-9);
    // At 0 °C the factor is √(273.15 ÷ 289.15) ≈ 0.972, about 19.80, so the value is still
    // positive and above 19.
    QVERIFY(VelocidadeDaPressao(1, 100, 0) > 19);
    QCOMPARE(VelocidadeDaPressao(1, 0, 16), 0.0);
    QCOMPARE(VelocidadeDaPressao(0, 100, 16), 0.0);
    // 80 ÷ 8 = 10.
    QCOMPARE(VelocidadeSwirl(80, 8), 10.0);
}

// IndiceConstante adds 6 to the orifice only when both flags are true, so orifice 3 becomes index
// 9. Below, the same shift shows up through the system: an exhaust test on orifice 2 takes table
// entry 8 with the first serial number and entry 2 with the second.
void TstFlow::constanteDeExaustao()
{
    QCOMPARE(IndiceConstante(3, true, true), 9);
    QCOMPARE(IndiceConstante(3, false, true), 3);
    QCOMPARE(IndiceConstante(3, true, false), 3);
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    // Filling entry i with i × 10 makes the chosen constant reveal its index directly: 80 means
    // entry 8.
    for (int i = 1; i <= 18; ++i) s.Enlace.TabelaConstantes[size_t(i)] = i * 10;
    s.Enlace.CodigoProduto = QStringLiteral("17.302.93");
    s.Enlace.NumeroSerie = QStringLiteral("000000000012345");
    s.Registros.DefineTipoProximoTeste(QStringLiteral("Exaustão"));
    s.Disco.OrificioAtual = 2;
    s.Disco.EscolheConstanteFluxo();
    QCOMPARE(s.Disco.ConstanteFluxo, 80.0);
    s.Enlace.NumeroSerie = QStringLiteral("398105527002004");
    s.Disco.EscolheConstanteFluxo();
    QCOMPARE(s.Disco.ConstanteFluxo, 20.0);
}

// cFiltro.Aplica(x, N) behaves as an exponential average with weight 1/N. With n = N = 10 the
// expected share of the step is 1 − 0.9¹⁰ ≈ 0.651, so 65.1 of 100.
void TstFlow::filtroRespondeAoDegrau()
{
    // After n blocks of a step the filter holds 1 - (1 - 1/N)^n of it.
    for (int n : {10, 20, 35}) {
        cFiltro f;
        double a = 0;
        for (int i = 0; i < n; ++i) a = f.Aplica(100, n);
        QVERIFY(qAbs(a - 100 * (1 - std::pow(1 - 1.0 / n, n))) < 1e-9);
    }
    // A steady count of 41 settles at the sensor zero.
    cFiltro f;
    double a = 0;
    // 400 blocks is far more than the roughly 35 blocks the filter needs to settle, so the output
    // is effectively 41, which ContagemParaPolH2O must map to within 0.002 of zero.
    for (int i = 0; i < 400; ++i) a = f.Aplica(41, 35);
    QVERIFY(qAbs(ContagemParaPolH2O(a)) < 0.002);
}

void TstFlow::estabilidadeSobeDevagarECai()
{
    // buffer holds recent flows; index 19 is written below, so it has at least 20 entries. Filling
    // it with one value makes the flow perfectly steady.
    cEstabilidade e;
    int publicado = 0;
    e.buffer.fill(5.0);
    // Steady flow: one step up per evaluation, reaching 10 after ten evaluations.
    for (int i = 1; i <= 10; ++i) {
        // Arguments after the buffer: the value published last time, the test pressure, the
        // pressure target, the tolerance on it, and whether the fan runs. Here 3 is far from the
        // target 10, so only the steady flow can count as stable.
        publicado = AvaliaEstabilidade(e, publicado, 3, 10, 0.06, true);
        QCOMPARE(publicado, i);
    }
    // A step in the flow, away from the set-point: falls by 2 per comparison, not below 3.
    e.buffer[19] = 6.0;
    // One changed reading drops the published value from 10 to 3 in a single evaluation.
    publicado = AvaliaEstabilidade(e, publicado, 3, 10, 0.06, true);
    QCOMPARE(publicado, 3);
    // Pressure on target counts as stable even while the flow moves.
    publicado = AvaliaEstabilidade(e, publicado, 10.02, 10, 0.06, true);
    QCOMPARE(publicado, 4);
    // Fan off: 0.
    QCOMPARE(AvaliaEstabilidade(e, publicado, 10, 10, 0.06, false), 0);
}

// The live block is 51 bytes. The helper par writes 16-bit values high byte first, the order
// DecodificaBloco reads them in. Several fields are divided before use: swirl by 20, flow pressure
// by 20, test pressure by 35, auxiliary by 10, and 12345 becomes 12.345.
void TstFlow::decodificaBloco()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    std::array<int, 51> b{};
    auto par = [&b](int i, int v) {
        b[size_t(i)] = v >> 8;
        b[size_t(i + 1)] = v & 0xFF;
    };
    par(2, 800);   // swirl count
    b[6] = 3;
    b[7] = 0x05;
    par(8, 12345); // 12.345
    par(10, 456);  // 45.6 %
    par(12, 500);  // flow pressure count
    par(14, 271);  // test pressure count
    par(16, 41);   // auxiliary: sensor zero
    par(18, 935);  // 93.5 kPa
    par(20, 253);  // 25.3 °C
    par(22, 1000);
    par(24, 2051);
    // A single alarm byte at 26 sits between 16-bit fields, so the third analogue input lives at
    // 27, not 26.
    b[26] = 0x81;
    par(27, 10);
    par(29, 1500);
    par(31, 640);
    // Byte 35 is the firmware level checked below; bytes 36 to 50 carry the 15-character serial
    // number.
    b[35] = 53;
    const char* serie = "398105527002004";
    for (int i = 0; i < 15; ++i) b[size_t(36 + i)] = serie[i];
    s.Enlace.BlocoTempoReal = b;
    // Gain 2 and offset 0.5 on input 1 give Calibrado[1] = 2 × raw flow pressure + 0.5, as checked
    // below.
    s.Config.GanhoEntrada[1] = 2;
    s.Config.OffsetEntrada[1] = 0.5;
    s.Medicao.DecodificaBloco(s.Disco.OrificioAtual, s.Disco.ConstanteFluxo);
    const auto& m = s.Medicao.Medicoes;
    QCOMPARE(m.ContagemSwirl, 800.0 / 20);
    QCOMPARE(m.Ressaltos, 3);
    QCOMPARE(m.Status, 5);
    QCOMPARE(m.Momento, 12.345);
    QCOMPARE(m.PotenciaMotor, 45.6);
    QVERIFY(qAbs(m.PressaoFluxoBruta - ContagemParaPolH2O(500.0 / 20)) < 1e-12);
    QVERIFY(qAbs(m.PressaoTesteBruta - ContagemParaPolH2O(271.0 / 35)) < 1e-12);
    QVERIFY(qAbs(m.PressaoAuxBruta - ContagemParaPolH2O(41.0 / 10)) < 1e-12);
    QCOMPARE(m.Calibrado[1], 2 * m.PressaoFluxoBruta + 0.5);
    QCOMPARE(m.PressaoAtm, 93.5);
    QCOMPARE(m.TemperaturaAmbiente, 25.3);
    QCOMPARE(m.AnalogicaBruta[0], 1000 * 0.00487585533);
    QCOMPARE(m.AnalogicaBruta[1], 2051 * 0.00487585533);
    // The third analogue value comes from the pair at 27 and 28, after the alarm byte.
    QCOMPARE(m.AnalogicaBruta[2], 10 * 0.00487585533);
    QCOMPARE(m.Alarmes, 0x81);
    QCOMPARE(m.Circunferencia, 1.5);
    QCOMPARE(m.PassosPendentes, 640);
    QCOMPARE(m.SerieBanco, QStringLiteral("398105527002004"));
    // The firmware level is decided by two blocks in a row, never by one odd block.
    QVERIFY(!s.Medicao.FirmwareDesatualizado);
    s.Medicao.DecodificaBloco(s.Disco.OrificioAtual, s.Disco.ConstanteFluxo);
    QVERIFY(s.Medicao.FirmwareDesatualizado);
    s.Enlace.BlocoTempoReal[35] = 54;
    s.Medicao.DecodificaBloco(s.Disco.OrificioAtual, s.Disco.ConstanteFluxo);
    QVERIFY(s.Medicao.FirmwareDesatualizado);
    s.Medicao.DecodificaBloco(s.Disco.OrificioAtual, s.Disco.ConstanteFluxo);
    QVERIFY(!s.Medicao.FirmwareDesatualizado);
    // The controller settings file follows the block.
    QCOMPARE(s.Config.Ressaltos, 3);
    QCOMPARE(s.Config.SerieBloco, QStringLiteral("398105527002004"));
}

// Steps are 0.1 in kPa and 1 in PolH2O. Power mode (0) is held within 0 to 100, and pressure mode
// (3) stops at 40 PolH2O.
void TstFlow::setPointEPassos_data()
{
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<bool>("menos");
    QTest::addColumn<QString>("depois");
    QTest::newRow("kPa 2,4 + 0,1") << "kPa" << 3 << "2,4" << false << "2,5";
    QTest::newRow("PolH2O 24 + 1") << "PolH2O" << 3 << "24" << false << "25";
    QTest::newRow("potencia 100 +") << "PolH2O" << 0 << "100" << false << "100";
    QTest::newRow("potencia 0 -") << "PolH2O" << 0 << "0" << true << "0";
    QTest::newRow("pressao 40 + limite") << "PolH2O" << 3 << "40" << false << "40";
}

void TstFlow::setPointEPassos()
{
    QFETCH(QString, unidade);
    QFETCH(int, modo);
    QFETCH(QString, antes);
    QFETCH(bool, menos);
    QFETCH(QString, depois);
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    UnidadePressaoTeste = unidade;
    s.Controle.ModoControle = modo;
    s.Controle.TextoSetPoint = antes;
    s.Controle.PassoSetPoint(menos);
    QCOMPARE(s.Controle.TextoSetPoint, depois);
    // 10 PolH2O with no offset and fine adjustment 5 is the count 271.
    s.Controle.ModoControle = 3;
    UnidadePressaoTeste = QStringLiteral("PolH2O");
    s.Controle.TextoSetPoint = QStringLiteral("10");
    s.Controle.AplicaSetPoint();
    QCOMPARE(s.Variaveis.LeVariavel(QStringLiteral("SetPointTorque"), 0), 271.0);
    QCOMPARE(s.Controle.AlvoPressao, 10.0);
}

// With the integral gain at 0.0015, PassoPID(4) leaves TextoPID(1) showing "0,0014", and
// PassoPID(0) leaves TextoPID(0) showing "0,10".
void TstFlow::passoDoGanhoIntegral()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    s.Variaveis.EscreveVariavel(QStringLiteral("PID_Ki"), 0.0015, 0, 0);
    s.Controle.PassoPID(4);
    QCOMPARE(s.Controle.TextoPID(1), QStringLiteral("0,0014"));
    s.Controle.PassoPID(0);
    QCOMPARE(s.Controle.TextoPID(0), QStringLiteral("0,10"));
}

// Byte 1 of the bench's configuration block carries the fan command: 4 here in pressure mode, 1 in
// the tests that keep the default mode, and 0 when off. Ventilador(s, true) switches the fan off,
// as the zero read after it shows.
void TstFlow::ventiladorSegueOSetPointDePressao()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    // An orifice large enough for the head, so the test pressure can reach the set-point.
    b.s.Disco.SteperOrificio(4);
    QVERIFY(Espera([&] { return b.s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    b.s.Controle.ModoControle = 3;
    b.s.Controle.TextoSetPoint = QStringLiteral("10");
    b.s.Controle.AplicaSetPoint();
    QVERIFY(Ventilador(b.s, false));
    QVERIFY(b.s.Controle.FluxoLigado);
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(4));
    // The controller holds the pressure; the filtered reading settles on it.
    const bool chegou = Espera([&] { return qAbs(b.s.Medicao.Medicoes.Calibrado[0] - 10) < 0.3; }, 10000);
    // On failure the message shows the pressure, the motor power and the configuration block in
    // hex, enough to tell a controller that did not move from one that moved the wrong way.
    QVERIFY2(chegou, qPrintable(QStringLiteral("pressao %1 potencia %2 bloco %3").arg(b.s.Medicao.Medicoes.Calibrado[0]).arg(b.s.Medicao.Medicoes.PotenciaMotor).arg(QString::fromLatin1(sim.BlocoConfiguracao().toHex()))));
    // "Aguarde" is the flag text while the fan runs with no test armed; after the fan is switched
    // off it reads "Aguardando Novo Teste".
    QVERIFY(Espera([&] { return b.s.FlagTeste.TextoFlagTeste == QLatin1String("Aguarde"); }, 3000));
    QVERIFY(Ventilador(b.s, true));
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(0));
    QCOMPARE(b.s.FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Novo Teste"));
}

// Orifice 3's step position comes from entry 15 of the constants table. Moving the disc sends two
// W writes, the step count and then the direction, followed here by the hex text the simulator
// logged for each command.
void TstFlow::trocaDeOrificioMoveODisco()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    const int base3 = int(b.s.Enlace.TabelaConstantes[15]);
    const int antes = sim.ComandosRecebidos(QStringLiteral("W")).size();
    b.s.Disco.SteperOrificio(3);
    QCOMPARE(b.s.Disco.OrificioAtual, 3);
    QCOMPARE(b.s.Disco.PosicaoStepper, base3);
    QCOMPARE(b.s.Disco.MaximoGaugeFluxo, 100);
    QCOMPARE(b.s.Disco.DivisoesGaugeFluxo, 10);
    // The two writes are queued; the bench has them a moment later.
    QVERIFY(Espera([&] { return sim.ComandosRecebidos(QStringLiteral("W")).size() >= antes + 2 && b.s.Enlace.LinhaLivre(); }, 2000));
    const QStringList w = sim.ComandosRecebidos(QStringLiteral("W")).mid(antes);
    QCOMPARE(w.size(), 2);
    // The disc starts at position 0 on orifice 1, so the steps to orifice 3 are its position minus
    // 0. The format pads each byte to two upper-case hex digits: 300 steps would give "01 2C".
    const int passos = base3 - 0;
    QVERIFY2(w[0].endsWith(QStringLiteral("57 00 17 00 02 %1 %2")
                               .arg(passos >> 8, 2, 16, QLatin1Char('0'))
                               .arg(passos & 0xFF, 2, 16, QLatin1Char('0'))
                               .toUpper()),
             qPrintable(w[0]));
    QVERIFY(w[1].endsWith(QStringLiteral("57 00 16 00 01 01")));
    // The disc reports the steps still to go, then stops.
    QVERIFY(Espera([&] { return b.s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    // Back to orifice 1: anticlockwise, past the stop by 600 steps.
    b.s.Disco.SteperOrificio(1);
    QVERIFY(Espera([&] { return sim.ComandosRecebidos(QStringLiteral("W")).size() >= antes + 4 && b.s.Enlace.LinhaLivre(); }, 2000));
    const QStringList w2 = sim.ComandosRecebidos(QStringLiteral("W")).mid(antes + 2);
    // The way back to orifice 1 turns the other way and overshoots by 600 steps, so the count is
    // the current position plus 600 and the direction byte becomes 02.
    const int volta = base3 + 600;
    QVERIFY(!w2.isEmpty());
    QVERIFY(w2[0].endsWith(QStringLiteral("57 00 17 00 02 %1 %2")
                               .arg(volta >> 8, 2, 16, QLatin1Char('0'))
                               .arg(volta & 0xFF, 2, 16, QLatin1Char('0'))
                               .toUpper()));
    // A slow acknowledgement may bring the step count's second try first; the direction follows.
    QVERIFY2(std::any_of(w2.begin() + 1, w2.end(),
                         [](const QString& l) { return l.endsWith(QLatin1String("57 00 16 00 01 02")); }),
             qPrintable(w2.join(QLatin1String(" | "))));
}

void TstFlow::transbordamentoDesligaETrocaOrificio()
{
    cBancoSimulado sim;
    // Sent before connecting, so the simulated head already passes more air than orifice 1 can
    // measure when the fan first starts.
    QVERIFY(sim.Comando(QStringLiteral("levante 12")));
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    // The event log is switched on so the overflow line checked at the end is actually recorded.
    cRegistroEventos::instancia().DefineAtivo(true);
    b.s.Controle.ModoControle = 0;
    b.s.Controle.TextoSetPoint = QStringLiteral("80");
    b.s.Controle.AplicaSetPoint();
    QVERIFY(Ventilador(b.s, false));
    // The small orifice overflows: fan off, then the next orifice and the fan on again.
    QVERIFY(Espera([&] { return b.s.Disco.DesligadoPorOverflow || b.s.Disco.OrificioAtual == 2; }, 10000));
    QVERIFY(Espera([&] { return b.s.Disco.OrificioAtual == 2; }, 10000));
    QVERIFY(Espera([&] { return b.s.Controle.FluxoLigado; }, 5000));
    QVERIFY(cRegistroEventos::instancia().Linhas().join('\n').contains(QStringLiteral("Mandou desligar motor em overFlow")));
    Ventilador(b.s, true);
}

void TstFlow::semJanelaChegaAoSetPointAntesEDepoisDeTrocarOrificio()
{
    // The components alone, as the owner builds and wires them: no window anywhere.
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cSistema& s = b.s;
    auto chegaA = [&](double alvo) {
        return Espera([&] { return qAbs(s.Medicao.Medicoes.Calibrado[0] - alvo) < 0.3; }, 10000);
    };
    s.Disco.SteperOrificio(4);
    QVERIFY(Espera([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    s.Controle.ModoControle = 3;
    s.Controle.TextoSetPoint = QStringLiteral("10");
    s.Controle.AplicaSetPoint();
    QVERIFY(Ventilador(s, false));
    QVERIFY(chegaA(10));
    const double fluxo4 = s.Medicao.Medicoes.FluxoMedido;
    QVERIFY(fluxo4 > 0);

    QVERIFY(Ventilador(s, true));
    s.Disco.SteperOrificio(5);
    // The constant switches to entry 5 as soon as the move is requested, before the disc has
    // finished moving.
    QCOMPARE(s.Disco.ConstanteFluxo, s.Enlace.TabelaConstantes[5]);
    QVERIFY(Espera([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    s.Controle.TextoSetPoint = QStringLiteral("12");
    s.Controle.AplicaSetPoint();
    QVERIFY(Ventilador(s, false));
    QVERIFY(chegaA(12));
    // The same head at a higher pressure through another orifice: more flow, still measured.
    QVERIFY(Espera([&] { return s.Medicao.Medicoes.FluxoMedido > fluxo4; }, 5000));
    QVERIFY(Ventilador(s, true));
}

void TstFlow::perderOBancoDesligaOVentiladorSemJanela()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    b.s.Disco.SteperOrificio(4);
    QVERIFY(b.DiscoParado());
    QVERIFY(Ventilador(b.s, false));
    // The spy is created after the fan is on, so it counts only the change that losing the bench
    // causes: exactly one signal.
    QSignalSpy ventilador(&b.s.Controle, &cControlePressao::fluxoLigadoMudou);
    // "mudo 1" makes the simulator stop answering. The system must notice on its own, show
    // "Desconectado", clear its fan flag and put MododeOperacao back to 0.
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QVERIFY(Espera([&] { return b.s.Conexao.StatusExibido == QLatin1String("Desconectado"); }, 5000));
    QVERIFY(!b.s.Controle.FluxoLigado);
    QCOMPARE(ventilador.size(), 1);
    QCOMPARE(b.s.Variaveis.LeVariavel(QStringLiteral("MododeOperacao"), 0), 0.0);
}

// No bench is attached: the constants, product code and serial number are set by hand. On orifice
// 5 an exhaust test takes entry 11 (110, orifice 5 + 6) and admission takes entry 5 (50), and each
// change of type emits tipoProximoTesteMudou once.
void TstFlow::tipoDoProximoTesteUsaOOrificioAtual()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    for (int i = 1; i <= 18; ++i) s.Enlace.TabelaConstantes[size_t(i)] = i * 10;
    s.Enlace.CodigoProduto = QStringLiteral("17.302.93");
    s.Enlace.NumeroSerie = QStringLiteral("000000000012345");
    s.Disco.SteperOrificio(5);
    QCOMPARE(s.Disco.ConstanteFluxo, 50.0);
    QSignalSpy mudou(&s, &cSistema::tipoProximoTesteMudou);
    s.DefineTipoProximoTeste(QStringLiteral("Exaustão"));
    QCOMPARE(s.Disco.ConstanteFluxo, 110.0);
    QCOMPARE(s.Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::Tipo], QStringLiteral("Exaustão"));
    s.DefineTipoProximoTeste(QStringLiteral("Admissão"));
    QCOMPARE(s.Disco.ConstanteFluxo, 50.0);
    QCOMPARE(mudou.size(), 2);
}

void TstFlow::ventiladorDesligadoSemBancoEhReenviado()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    b.s.Disco.SteperOrificio(4);
    QVERIFY(b.DiscoParado());
    QVERIFY(Ventilador(b.s, false));
    // The bench has the fan on (byte 1 = 1) before it goes silent.
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(1));
    // The bench stops answering; "O" pressed meanwhile cannot reach it.
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QVERIFY(Espera([&] { return b.s.Enlace.BancoDesconectado(); }, 3000));
    // The screen turns off at once while the silent bench keeps byte 1 = 1. The fan-off has to be
    // sent again when the bench answers, which the wait for 0 below checks.
    Ventilador(b.s, true);
    QVERIFY(!b.s.Controle.FluxoLigado);
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(1));
    // It answers again: screen and bench agree, the fan is off.
    QVERIFY(sim.Comando(QStringLiteral("mudo 0")));
    QVERIFY(Espera([&] { return sim.BlocoConfiguracao().at(1) == 0; }, 5000));
    QVERIFY(!b.s.Controle.FluxoLigado);
}

void TstFlow::encerrarDesligaOVentilador()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    b.s.Disco.SteperOrificio(4);
    QVERIFY(b.DiscoParado());
    QVERIFY(Ventilador(b.s, false));
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(1));
    bool terminou = false;
    // Encerra takes a callback that runs once shutdown has finished. Right after the call the port
    // is still open, because the fan-off has not yet been taken by the bench.
    b.s.Encerra([&] { terminou = true; });
    // The port stays open until the bench took the fan-off.
    QVERIFY(b.s.Enlace.Serial.PortOpen());
    QVERIFY(Espera([&] { return terminou; }, 3000));
    QVERIFY(!b.s.Enlace.Serial.PortOpen());
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(0));
}

void TstFlow::transbordamentoNoMaiorOrificioDesligaEAvisa()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    // Any flow at all is too much: the protection must not cascade, and the last orifice stops.
    b.s.Disco.MargemOverflow = -1.2;
    b.s.Disco.SteperOrificio(5);
    QVERIFY(Espera([&] { return b.s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    QList<int> orificios;
    // Connected before the fan starts, so the list records every orifice the protection selects,
    // in order.
    QObject::connect(&b.s.Disco, &cDiscoOrificios::orificioSelecionado, &b.s, [&](int n) { orificios << n; });
    b.s.Controle.ModoControle = 0;
    b.s.Controle.TextoSetPoint = QStringLiteral("40");
    b.s.Controle.AplicaSetPoint();
    QVERIFY(Ventilador(b.s, false));
    QVERIFY(Espera([&] { return orificios.contains(6); }, 5000));
    QVERIFY(Espera([&] { return orificios.size() >= 2; }, 15000));
    AguardaProcessando(1000);
    // Exactly 6 and then 1: after overflowing on the largest orifice the protection stops the fan
    // and sends the disc home instead of stepping on again. The extra second of processing catches
    // any further selection.
    QCOMPARE(orificios, (QList<int>{6, 1}));
    QVERIFY(!b.s.Controle.FluxoLigado);
    QVERIFY(Espera([&] { return !b.avisos.avisos.isEmpty(); }, 2000));
    QCOMPARE(b.avisos.avisos.last(), QStringLiteral("O fluxo passou da capacidade do maior orifício.\nO ventilador foi desligado."));
}

void TstFlow::desligarDuranteAEsperaCancelaORelig()
{
    cBancoSimulado sim;
    QVERIFY(sim.Comando(QStringLiteral("levante 12")));
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    b.s.Controle.ModoControle = 0;
    b.s.Controle.TextoSetPoint = QStringLiteral("80");
    b.s.Controle.AplicaSetPoint();
    QVERIFY(Ventilador(b.s, false));
    // The overflow has stopped the fan and the system is waiting to switch it back on.
    QVERIFY(Espera([&] { return b.s.Disco.DesligadoPorOverflow; }, 10000));
    // "O" during the wait is the operator's word: no restart.
    QVERIFY(Ventilador(b.s, true));
    // Three seconds leaves room for the automatic restart that would have followed, which must not
    // come, either on screen or in the bench's byte 1.
    AguardaProcessando(3000);
    QVERIFY(!b.s.Controle.FluxoLigado);
    QCOMPARE(b.s.Disco.OrificioAtual, 2);
    QCOMPARE(sim.BlocoConfiguracao().at(1), char(0));
}

// A step of 1 keeps the tenths that were typed and adds none that were not: 20,5 becomes 21,5 and
// 20 becomes 21.
void TstFlow::passoDeUmMantemOsDecimos()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    s.Controle.ModoControle = 3;
    s.Controle.TextoSetPoint = QStringLiteral("20,5");
    s.Controle.PassoSetPoint(false);
    QCOMPARE(s.Controle.TextoSetPoint, QStringLiteral("21,5"));
    s.Controle.TextoSetPoint = QStringLiteral("20");
    s.Controle.PassoSetPoint(false);
    QCOMPARE(s.Controle.TextoSetPoint, QStringLiteral("21"));
}

void TstFlow::fluxoAlvoDosPontosGuardados()
{
    // Allocated on the heap and zero-filled column by column. Column 27 is the point's pressure,
    // 28 its flow and 33 the target flow that CalculaFluxoAlvo writes for rows 1 to 3 at target
    // pressure 28.
    auto pontos = std::make_unique<cRegistrosTeste::PontosSlot>();
    auto& p = *pontos;
    for (auto& v : p) v.fill(0);
    p[27][1] = 25, p[28][1] = 100; // below the target: scaled up
    p[27][2] = 28, p[28][2] = 150; // at the target: unchanged
    p[27][3] = 0, p[28][3] = 80;   // no pressure: 0
    p[27][4] = 25, p[28][4] = 90;  // beyond the last row: untouched
    p[33][4] = -1;
    CalculaFluxoAlvo(p, 3, 28);
    // √(28 ÷ 25) × 100 ≈ 105.83. Row 2 is already at 28, so it stays 150; row 3 has no pressure
    // and gets 0.
    QCOMPARE(p[33][1], std::sqrt(28.0 / 25.0) * 100);
    QCOMPARE(p[33][2], 150.0);
    QCOMPARE(p[33][3], 0.0);
    // Row 4 lies past the three rows asked for, so its -1 marker shows it was never written.
    QCOMPARE(p[33][4], -1.0);
}

void TstFlow::leiturasPorSegundoContaBlocos()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    // leiturasPorSegundo carries the number of blocks counted in the last second as its first
    // argument; a connected simulator yields at least 5.
    QSignalSpy leituras(&b.s, &cSistema::leiturasPorSegundo);
    QVERIFY(leituras.wait(2500));
    QVERIFY(leituras.last().first().toInt() >= 5);
    // A silent bench reads nothing, whatever the tick does.
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    // After the bench goes silent the count must come down to 0 while the tick keeps firing, and
    // the flag then reads "Aguardando Banco".
    QVERIFY(Espera([&] { return !leituras.isEmpty() && leituras.last().first().toInt() == 0; }, 4000));
    QVERIFY(!b.s.Medicao.DadosValidos());
    QCOMPARE(b.s.FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Banco"));
}

namespace {
// Builds a cCalibracao over the system's config, measurement, control, disc and flag, with its own
// warnings object. On a live bench each tickAtualizacao advances the calibration by one step; the
// unit tests call PassoCalibracao directly instead.
struct cCalibracaoNoSistema {
    cCalibracao c;
    explicit cCalibracaoNoSistema(cSistema& s, cAvisos& avisos)
        : c(s.Config, s.Medicao, s.Controle, s.Disco, s.FlagTeste, avisos)
    {
        QObject::connect(&s, &cSistema::tickAtualizacao, &c, &cCalibracao::PassoCalibracao);
    }
};
} // namespace

// The new factor is nominal ÷ measured on the 100 Cfm orifice: 100 ÷ 95 ≈ 1.053. 100 ÷ 50 = 2 is
// still accepted, while 100 ÷ 40 = 2.5 and a flow of 0 are refused. Refused or declined results
// leave the old 1.2.
void TstFlow::fimDaCalibracao_data()
{
    QTest::addColumn<double>("medido");
    QTest::addColumn<double>("fator");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<bool>("usar");
    QTest::newRow("95 de 100 Cfm: 1,053") << 95.0 << 100.0 / 95 << true << true;
    QTest::newRow("1,053 recusado: fica 1,200") << 95.0 << 1.2 << true << false;
    QTest::newRow("no limite 2") << 50.0 << 2.0 << true << true;
    QTest::newRow("acima de 2") << 40.0 << 1.2 << false << false;
    QTest::newRow("sem fluxo") << 0.0 << 1.2 << false << false;
}

void TstFlow::fimDaCalibracao()
{
    QFETCH(double, medido);
    QFETCH(double, fator);
    QFETCH(bool, aceito);
    QFETCH(bool, usar);
    cAvisosRegistrados avisos;
    avisos.resposta = usar;
    cSistema s(&avisos);
    cCalibracaoNoSistema cal(s, avisos);
    s.Disco.OrificioAtual = 3; // 100 Cfm
    s.Config.FatorOrificio[3] = 1.2;
    QSignalSpy fatores(&cal.c, &cCalibracao::fatorMudou);
    QSignalSpy gravar(&cal.c, &cCalibracao::configuracaoMudou);
    // Three counted steps end the calibration; the counter starts at 1, as a calibration that has
    // just begun.
    cal.c.PassosCalibracao = 3;
    s.FlagTeste.ContadorCalibracao = 1;
    // The calibration counts a step only when Estabilizacao is above 10.
    s.Controle.Estabilizacao = 11;
    s.Medicao.Medicoes.FluxoOrificio = medido;
    cal.c.PassoCalibracao();
    QCOMPARE(s.FlagTeste.TextoFlagTeste, QStringLiteral("Calibrando"));
    // Unstable ticks do not count.
    s.Controle.Estabilizacao = 10;
    cal.c.PassoCalibracao();
    QCOMPARE(s.FlagTeste.ContadorCalibracao, 2);
    s.Controle.Estabilizacao = 11;
    // While it runs the state line shows the plate, the live flow and how far it is.
    QVERIFY2(s.GuiaEstado.TextoEstado().contains(QStringLiteral("placa de 100 Cfm a 10,0 PolH2O: fluxo medido")),
             qPrintable(s.GuiaEstado.TextoEstado()));
    // The third counted step ends the run: the counter goes back to 0 and the flag to "Aguardando
    // Novo Teste".
    cal.c.PassoCalibracao();
    QCOMPARE(s.FlagTeste.ContadorCalibracao, 0);
    QCOMPARE(s.FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Novo Teste"));
    if (aceito) {
        // The result is shown beside the old factor; the operator keeps one of them.
        QCOMPARE(avisos.perguntas.size(), 1);
        QVERIFY2(avisos.perguntas.first().startsWith(QStringLiteral("Calibração do orifício de 100 Cfm concluída: fator ") +
                                                     FormataNumero(100.0 / medido, 3) + QStringLiteral(" (anterior 1,200).")),
                 qPrintable(avisos.perguntas.first()));
        QVERIFY(avisos.perguntas.first().contains(QStringLiteral("\"Sim\" usa o novo fator; \"Não\" mantém o anterior.")));
        // The answer to the question comes through the event loop, so the factor is only set once
        // DecidindoFator turns false.
        QVERIFY(Espera([&] { return !cal.c.DecidindoFator(); }, 2000));
        QVERIFY(qAbs(s.Config.FatorOrificio[3] - fator) < 1e-12);
        QCOMPARE(avisos.avisos.size(), 1);
        // fatorMudou and configuracaoMudou fire only when the operator takes the new factor;
        // keeping the old one saves nothing.
        QCOMPARE(fatores.size(), usar ? 1 : 0);
        QCOMPARE(gravar.size(), usar ? 1 : 0);
        QVERIFY(avisos.avisos.first().contains(usar ? QStringLiteral("gravada: fator ") : QStringLiteral("mantido: 1,200")));
    } else {
        QVERIFY(qAbs(s.Config.FatorOrificio[3] - fator) < 1e-12);
        QCOMPARE(avisos.avisos.size(), 1);
        QVERIFY(avisos.avisos.first().startsWith(QStringLiteral("Falha na calibração do orifício 100Cfm")));
        QCOMPARE(fatores.size(), 0);
        QCOMPARE(gravar.size(), 0);
    }
}

// A question is asked only when some orifice's saved factor differs from 1, and that includes the
// last orifice, 6. "Não" sets the factor back to 1 and emits fatorMudou; "Sim" keeps the saved
// value and emits nothing.
void TstFlow::fatoresSalvosNaConexao_data()
{
    QTest::addColumn<int>("orificio");
    QTest::addColumn<double>("fator");
    QTest::addColumn<bool>("resposta");
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<double>("depois");
    QTest::newRow("todos 1") << 3 << 1.0 << false << false << 1.0;
    QTest::newRow("um diferente, Nao") << 3 << 1.02 << false << true << 1.0;
    QTest::newRow("um diferente, Sim") << 3 << 1.02 << true << true << 1.02;
    QTest::newRow("so o ultimo, Nao") << 6 << 1.01 << false << true << 1.0;
}

void TstFlow::fatoresSalvosNaConexao()
{
    QFETCH(int, orificio);
    QFETCH(double, fator);
    QFETCH(bool, resposta);
    QFETCH(bool, pergunta);
    QFETCH(double, depois);
    cAvisosRegistrados avisos;
    avisos.resposta = resposta;
    cSistema s(&avisos);
    cCalibracaoNoSistema cal(s, avisos);
    QSignalSpy fatores(&cal.c, &cCalibracao::fatorMudou);
    s.Config.FatorOrificio[size_t(orificio)] = fator;
    cal.c.PerguntaFatoresSalvos();
    QCOMPARE(avisos.perguntas.size(), pergunta ? 1 : 0);
    // The answer comes from the event loop; nothing waits for it.
    QCOMPARE(cal.c.PerguntandoFatores(), pergunta);
    QVERIFY(Espera([&] { return !cal.c.PerguntandoFatores(); }, 2000));
    if (pergunta) {
        const QString texto = avisos.perguntas.first();
        QVERIFY(texto.startsWith(QStringLiteral("Usar Fatores de Calibração Salvos:\r\n25Cfm = 1,000\r\n")));
        QVERIFY(texto.contains(QStringLiteral("%1Cfm = %2\r\n").arg(s.Disco.FluxoNominalOrificio[size_t(orificio)]).arg(FormataNumero(fator, 3))));
        // The question lists all six orifices, one "Cfm = " line each, starting with the 25 Cfm
        // one.
        QCOMPARE(texto.count(QStringLiteral("Cfm = ")), 6);
    }
    QCOMPARE(s.Config.FatorOrificio[size_t(orificio)], depois);
    QCOMPARE(fatores.size(), pergunta && !resposta ? 1 : 0);
}

void TstFlow::zeraSensores()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    cCalibracaoNoSistema cal(s, avisos);
    // Gains 2, 0.5 and 1.5 and non-zero offsets make the new offsets easy to check: each must be
    // −gain × raw, for example −2 × 0.4 = −0.8 for the test pressure.
    s.Config.GanhoEntrada = {2, 0.5, 1.5, 1, 1, 1};
    s.Config.OffsetEntrada = {0.1, 0.2, 0.3, 0, 0, 0};
    s.Medicao.Medicoes.PressaoTesteBruta = 0.4;
    s.Medicao.Medicoes.PressaoFluxoBruta = -0.2;
    s.Medicao.Medicoes.PressaoAuxBruta = 0.05;
    s.Medicao.DefineDadosValidos(true);
    // Refused while air flows, said with the figure (the button goes the same way as the key).
    s.Controle.FluxoLigado = true;
    s.Medicao.Medicoes.PotenciaMotor = 35;
    QVERIFY(!cal.c.ZeraSensores());
    QCOMPARE(s.Config.OffsetEntrada[0], 0.1);
    QCOMPARE(avisos.avisos.size(), 1);
    QVERIFY2(avisos.avisos.first().startsWith(QStringLiteral("Há ar passando pelo banco (potência do ventilador 35,0 %).")),
             qPrintable(avisos.avisos.first()));
    // A fan shown on that does not run (0 % power) does not stop it; the zero is confirmed.
    s.Medicao.Medicoes.PotenciaMotor = 0;
    QSignalSpy gravar(&cal.c, &cCalibracao::configuracaoMudou);
    QVERIFY(cal.c.ZeraSensores());
    QCOMPARE(avisos.avisos.size(), 2);
    QVERIFY2(avisos.avisos.last().startsWith(QStringLiteral("Sensores zerados: pressão de teste, pressão de fluxo e pressão auxiliar.")),
             qPrintable(avisos.avisos.last()));
    const auto& m = s.Medicao.Medicoes;
    const double bruto[3] = {m.PressaoTesteBruta, m.PressaoFluxoBruta, m.PressaoAuxBruta};
    // For each input gain × raw + offset must be exactly 0, with the gains left unchanged: the
    // zero moves only the offsets.
    for (size_t k = 0; k < 3; ++k) QCOMPARE(s.Config.GanhoEntrada[k] * bruto[k] + s.Config.OffsetEntrada[k], 0.0);
    QCOMPARE(s.Config.GanhoEntrada[0], 2.0);
    QCOMPARE(gravar.size(), 1);
    // Stale readings are not a zero.
    s.Medicao.DefineDadosValidos(false);
    s.Medicao.Medicoes.PressaoTesteBruta = 3;
    QVERIFY(!cal.c.ZeraSensores());
    QCOMPARE(s.Config.OffsetEntrada[0], -0.8);
}

void TstFlow::calibracaoNoBanco()
{
    cBancoSimulado sim;
    // The simulated bench holds a 100 Cfm plate, so the calibration measures a known flow on
    // orifice 3.
    QVERIFY(sim.Comando(QStringLiteral("placa 100")));
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cCalibracaoNoSistema cal(b.s, b.avisos);
    b.s.Disco.SteperOrificio(3);
    QVERIFY(b.DiscoParado());
    // Live blocks first: a fan start on a block not yet read looks like old firmware.
    QVERIFY(Espera([&] { return b.s.Medicao.DadosValidos() && !b.s.Medicao.FirmwareDesatualizado; }, 3000));
    cal.c.PassosCalibracao = 40;
    b.avisos.Limpa();
    // Cancel on the plate question changes nothing.
    b.avisos.resposta = false;
    QVERIFY(cal.c.IniciaCalibracao());
    // The start returns true while the question is still open; the state only reaches Parada after
    // the answer, "Não" here, arrives through the event loop.
    QCOMPARE(cal.c.EstadoCalibracao(), cCalibracao::Estado::PerguntandoPlaca);
    // A second "Cal" while the question is open asks nothing more.
    QVERIFY(!cal.c.IniciaCalibracao());
    QVERIFY(Espera([&] { return cal.c.EstadoCalibracao() == cCalibracao::Estado::Parada; }, 2000));
    QCOMPARE(b.avisos.perguntas.size(), 1);
    QVERIFY(!b.s.Controle.FluxoLigado);
    QCOMPARE(b.s.FlagTeste.ContadorCalibracao, 0);
    b.avisos.resposta = true;
    QVERIFY2(cal.c.IniciaCalibracao(), qPrintable(b.avisos.avisos.join(QLatin1Char('|'))));
    // The question names the plate and pressure of the selected orifice.
    QCOMPARE(b.avisos.perguntas.last(), QStringLiteral("Posicione a placa de 100 Cfm / 10 PolH2O no banco.\n\n\"Sim\" começa a "
                                                       "calibração com a placa posicionada; \"Não\" cancela."));
    QVERIFY(Espera([&] { return b.s.Controle.FluxoLigado; }, 2000));
    QCOMPARE(cal.c.EstadoCalibracao(), cCalibracao::Estado::Calibrando);
    // The calibration runs at 10 PolH2O and sets the set-point text to match.
    QCOMPARE(b.s.Controle.TextoSetPoint, QStringLiteral("10"));
    QVERIFY(Espera([&] { return b.s.FlagTeste.TextoFlagTeste == QLatin1String("Calibrando"); }, 2000));
    QVERIFY(Espera([&] { return !cal.c.Calibrando() && !cal.c.DecidindoFator(); }, 30000));
    QVERIFY(!b.s.Controle.FluxoLigado);
    QVERIFY2(b.avisos.avisos.last().startsWith(QStringLiteral("Calibração do orifício de 100 Cfm gravada: fator ")),
             qPrintable(b.avisos.avisos.last()));
    const double fator = b.s.Config.FatorOrificio[3];
    // The factor is judged by range only, because the simulated flow through the plate is not
    // exact.
    QVERIFY2(fator > 0.8 && fator < 1.2, qPrintable(QString::number(fator)));
    QCOMPARE(b.s.FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Novo Teste"));
    QVERIFY(Espera([&] { return sim.BlocoConfiguracao().at(1) == 0; }, 2000));
}

void TstFlow::desligarCancelaACalibracao()
{
    cBancoSimulado sim;
    QVERIFY(sim.Comando(QStringLiteral("placa 100")));
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cCalibracaoNoSistema cal(b.s, b.avisos);
    b.s.Disco.SteperOrificio(3);
    QVERIFY(b.DiscoParado());
    // Live blocks first: a fan start on a block not yet read looks like old firmware.
    QVERIFY(Espera([&] { return b.s.Medicao.DadosValidos() && !b.s.Medicao.FirmwareDesatualizado; }, 3000));
    // A known old factor, so the check after the cancel can show it was kept.
    b.s.Config.FatorOrificio[3] = 1.1;
    b.avisos.resposta = true;
    QVERIFY2(cal.c.IniciaCalibracao(), qPrintable(b.avisos.avisos.join(QLatin1Char('|'))));
    QVERIFY(Espera([&] { return b.s.FlagTeste.TextoFlagTeste == QLatin1String("Calibrando"); }, 2000));
    // "O" before the end.
    QVERIFY(Ventilador(b.s, true));
    // Switching the fan off during the run clears the counter at once; the flag needs the event
    // loop before it changes back.
    QCOMPARE(b.s.FlagTeste.ContadorCalibracao, 0);
    AguardaProcessando(500);
    QCOMPARE(b.s.FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Novo Teste"));
    QCOMPARE(b.s.Config.FatorOrificio[3], 1.1);
    // No success message may appear after a cancelled run.
    QVERIFY(!b.avisos.avisos.filter(QStringLiteral("efetuada com sucesso")).size());
    // Zeroing is refused while the fan runs, done once it is off: the reading goes to 0.
    QVERIFY(Ventilador(b.s, false));
    // Waits for real motor power, since the refusal to zero depends on the power reading and not
    // only on the fan flag.
    QVERIFY(Espera([&] { return b.s.Medicao.Medicoes.PotenciaMotor > 5; }, 5000));
    QVERIFY(!cal.c.ZeraSensores());
    QVERIFY(Ventilador(b.s, true));
    // Once the pressure has settled at rest.
    double anterior = 1e9;
    QVERIFY(Espera([&] {
        // Each check lets 500 ms of events run, so two readings less than 0.005 apart mean the
        // pressure has stayed put for half a second.
        AguardaProcessando(500);
        const double agora = b.s.Medicao.Medicoes.PressaoTesteBruta;
        const bool parado = qAbs(agora - anterior) < 0.005;
        anterior = agora;
        return parado;
    }, 20000));
    // A gain other than 1 is set before zeroing, to show the new offset allows for the gain.
    b.s.Config.GanhoEntrada[0] = 1.5;
    QVERIFY(cal.c.ZeraSensores());
    AguardaProcessando(300);
    QVERIFY2(qAbs(b.s.Medicao.Medicoes.Calibrado[0]) < 0.05, qPrintable(QString::number(b.s.Medicao.Medicoes.Calibrado[0])));
}

void TstFlow::botoesDeCalibracao()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    cCalibracaoNoSistema cal(s, avisos);
    QWidget janela;
    cBotoesCalibracao botoes(cal.c, s.Config, s.Disco, &janela);
    janela.resize(300, 100);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    // Both buttons carry their keyboard shortcut in the tooltip.
    QCOMPARE(botoes.cmdCal->toolTip(), QStringLiteral("Calibrar Banco (Alt+L)"));
    QCOMPARE(botoes.cmdZerar->toolTip(), QStringLiteral("Zera Sensores (Alt+Z)"));
    QCOMPARE(botoes.lblFator->text(), QStringLiteral("1,000"));
    // Cancel on the plate question: nothing starts.
    QTest::mouseClick(botoes.cmdCal, Qt::LeftButton);
    QCOMPARE(avisos.perguntas.size(), 1);
    QVERIFY(Espera([&] { return cal.c.EstadoCalibracao() == cCalibracao::Estado::Parada; }, 2000));
    QVERIFY(!cal.c.Calibrando());
    // The button refuses zeroing with air flowing, as the key does.
    s.Controle.FluxoLigado = true;
    s.Medicao.DefineDadosValidos(true);
    s.Medicao.Medicoes.PotenciaMotor = 40;
    QTest::mouseClick(botoes.cmdZerar, Qt::LeftButton);
    QCOMPARE(avisos.avisos.size(), 1);
    QVERIFY(avisos.avisos.first().startsWith(QStringLiteral("Há ar passando pelo banco (potência do ventilador 40,0 %).")));
    // The display follows the selected orifice and a new factor.
    s.Config.FatorOrificio[2] = 1.0526;
    emit s.Disco.orificioSelecionado(2);
    QCOMPARE(botoes.lblFator->text(), QStringLiteral("1,000"));
    s.Disco.OrificioAtual = 2;
    emit s.Disco.orificioSelecionado(2);
    QCOMPARE(botoes.lblFator->text(), QStringLiteral("1,053"));
}


namespace {

// Prepares the next test in a folder of its own, as the test data form does.
void PreparaProximo(cSistema& s, const QString& pasta, const QString& modo)
{
    using C = cRegistrosTeste;
    // SlotNovoTeste holds the data of the test about to be run; the folder gets a trailing slash
    // because the file name is appended to it.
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

// Waits for stability and the status timer, then asks for the capture, as Space does.
bool Captura(cSistema& s, int linha)
{
    // CapturaLiberada depends on the status timer, which every caller starts beforehand. Without
    // it the 40-second wait runs out.
    if (!Espera([&] { return s.Controle.Estabilizacao >= 10 && s.Sequencia.CapturaLiberada; }, 40000)) return false;
    s.Sequencia.SolicitaCaptura();
    // The outcome of this wait is not used; the result is judged on the line below.
    Espera([&] { return !s.Sequencia.Capturando(); }, 20000);
    // On the last point the test may already be saved and reset, so the row number need not match;
    // a finished test with the last point asked for counts as kept.
    return int(s.Registros.UltimoPonto[0]) == linha || (linha == s.Sequencia.NumPontos && !s.FlagTeste.TesteEmAndamento);
}

} // namespace

void TstFlow::testeEstaticoCompleto()
{
    using C = cRegistrosTeste;
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cSistema& s = b.s;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Estático"));
    int inicios = 0;
    QObject::connect(&s.Sequencia, &cSequenciaTeste::inicioTeste, &s, [&] { ++inicios; });
    cDefinicaoTeste d;
    d.NumPontos = 3;
    d.AreaValvula = 6.786;
    d.ListaLD = {0.05, 0.1, 0.15};
    d.ListaLevantesMM = {1.5, 3, 4.5};
    d.ListaPressoes = {10};
    // Arming alone starts the test and switches to pressure mode (3), before the fan is on.
    s.Sequencia.ArmaTeste(d);
    QVERIFY(s.FlagTeste.TesteEmAndamento);
    QCOMPARE(s.Controle.ModoControle, 3);
    QVERIFY(b.DiscoParado());
    // The operator picks an orifice the head fits, then switches the fan on.
    s.Disco.SteperOrificio(4);
    QVERIFY(Espera([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    s.Timer_StatusCondicoes.start();
    QVERIFY(Ventilador(s, false));
    for (int p = 1; p <= 3; ++p) {
        QVERIFY2(Captura(s, p), qPrintable(QString::number(p)));
        if (p < 3) {
            // Each point is kept on disk until the test is saved.
            QVERIFY(QFile::exists(cSequenciaTeste::CaminhoRecuperacao()));
            // Column 29 holds the lift in mm, and point rows start at 1: row p holds the lift
            // typed as entry p − 1.
            QCOMPARE(s.Registros.PontosTeste[0][29][size_t(p)], d.ListaLevantesMM[size_t(p - 1)]);
        }
    }
    // inicioTeste fires once for the whole test, not once per point.
    QCOMPARE(inicios, 1);
    QVERIFY(!s.Controle.FluxoLigado);
    QVERIFY(!s.FlagTeste.TesteEmAndamento);
    // Announced without covering the work, with the file's name.
    QCOMPARE(b.avisos.notificacoes, QStringList{QStringLiteral("Teste salvo: Cabecote_001.stf")});
    QVERIFY(!QFile::exists(cSequenciaTeste::CaminhoRecuperacao()));
    // After the save the disc is sent back to orifice 1.
    QCOMPARE(s.Disco.OrificioAtual, 1);
    // The bench has the fan off and the disc going home.
    QVERIFY(Espera([&] { return sim.BlocoConfiguracao().at(1) == 0 && s.Enlace.LinhaLivre(); }, 3000));
    // The file reads back with the points as captured.
    auto lido = std::make_unique<C>();
    lido->Inicializa();
    lido->ArquivoPendente = pasta.filePath(QStringLiteral("Cabecote_001.stf"));
    cAvisosRegistrados avisos;
    QCOMPARE(CarregaArquivoTeste(*lido, {}, avisos), ResultadoArquivo::Concluido);
    QCOMPARE(lido->UltimoPonto[0], 3.0);
    QCOMPARE(lido->DadosTeste[0][C::Modo], QStringLiteral("Estático"));
    for (int p = 1; p <= 3; ++p) {
        // Column 26 is the point number, 31 the L/D typed and 27 the test pressure near the 10
        // asked for. Column 30 is expected to read 200 for every point.
        QCOMPARE(lido->PontosTeste[0][26][size_t(p)], double(p));
        QCOMPARE(lido->PontosTeste[0][29][size_t(p)], d.ListaLevantesMM[size_t(p - 1)]);
        QCOMPARE(lido->PontosTeste[0][31][size_t(p)], d.ListaLD[size_t(p - 1)]);
        QVERIFY(qAbs(lido->PontosTeste[0][27][size_t(p)] - 10) < 0.5);
        QVERIFY(lido->PontosTeste[0][28][size_t(p)] > 0);
        QCOMPARE(lido->PontosTeste[0][30][size_t(p)], 200.0);
    }
}

void TstFlow::testeDinamicoRetomaNoPontoSeguinte()
{
    cBancoSimulado sim;
    cBancoConectado b;
    QVERIFY(b.ok);
    QVERIFY(b.DiscoParado());
    cSistema& s = b.s;
    QTemporaryDir pasta;
    PreparaProximo(s, pasta.path(), QStringLiteral("Dinâmico"));
    cDefinicaoTeste d;
    d.Dinamico = true;
    d.NumPontos = 2;
    d.AreaValvula = 6.786;
    d.ListaLevantesMM = {8};
    // Two pressures at one lift make a two-point sweep.
    d.ListaPressoes = {8, 12};
    s.Sequencia.ArmaTeste(d);
    QVERIFY(b.DiscoParado());
    s.Disco.SteperOrificio(4);
    QVERIFY(Espera([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000));
    QVERIFY(b.DiscoParado());
    s.Timer_StatusCondicoes.start();
    // The sweep runs inside the "I" press; the operator, played by a timer, captures while it
    // waits. A watchdog ends a sweep that would otherwise wait for ever.
    QString pressaoNaCaptura;
    bool pararDepois = true;
    QTimer operador;
    operador.setInterval(100);
    // With &s as context the lambda runs in the system's thread, and it runs while Varredura is
    // still looping inside its call.
    operador.callOnTimeout(&s, [&] {
        // Does nothing while a capture is in progress, while the fan is off, or before the sweep
        // has reached a point (PontoDinamico 0).
        if (s.Sequencia.Capturando() || !s.Controle.FluxoLigado || s.Sequencia.PontoDinamico == 0) return;
        if (s.Controle.Estabilizacao < 10 || !s.Sequencia.CapturaLiberada) return;
        // Stops itself before capturing, so the nested wait below cannot fire the timer again and
        // request a second capture.
        operador.stop();
        pressaoNaCaptura = s.Controle.TextoSetPoint;
        s.Sequencia.SolicitaCaptura();
        Espera([&] { return !s.Sequencia.Capturando(); }, 20000);
        // "O" after the first point: the sweep ends, the test stays.
        if (pararDepois) Ventilador(s, true);
    });
    QTimer vigia;
    vigia.setSingleShot(true);
    // Fires only when a sweep hangs: it abandons the test and turns the fan off so Varredura can
    // return. The isActive check after each sweep proves it never fired.
    vigia.callOnTimeout(&s, [&] {
        s.Sequencia.AbandonaTeste();
        Ventilador(s, true);
    });
    operador.start();
    vigia.start(120000);
    QVERIFY(Varredura(s));
    QVERIFY(vigia.isActive());
    QCOMPARE(pressaoNaCaptura, QStringLiteral("8"));
    QVERIFY(s.FlagTeste.TesteEmAndamento);
    // Only the first of the two points is stored while the test stays open, so the next "I" must
    // pick up from point 2.
    QCOMPARE(s.Sequencia.PontoAtual, 1);
    // "I" again: the sweep goes on at the second pressure, not back at the first.
    pararDepois = false;
    operador.start();
    vigia.start(120000);
    QVERIFY(Varredura(s));
    QVERIFY(vigia.isActive());
    QCOMPARE(pressaoNaCaptura, QStringLiteral("12"));
    QVERIFY(!s.FlagTeste.TesteEmAndamento);
    QVERIFY(Espera([&] { return sim.BlocoConfiguracao().at(1) == 0 && s.Enlace.LinhaLivre(); }, 3000));
    QVERIFY(QFile::exists(pasta.filePath(QStringLiteral("Cabecote_001.stf"))));
    // Row 2 has the single lift of the list and a pressure near 12, the second of the sweep.
    QCOMPARE(s.Registros.PontosTeste[0][29][2], 8.0);
    QVERIFY(qAbs(s.Registros.PontosTeste[0][27][2] - 12) < 0.5);
}

namespace {

// The child of the recovery test: a headless program that captures three points of a five-point
// test, says so, and waits to be killed.
int FilhoRecuperacao(int argc, char** argv)
{
    // Runs in a child process with no GUI. init never runs here, so the unit and format settings
    // are set by hand.
    QCoreApplication app(argc, argv);
    SeparadorDecimal = 1;
    UnidadeFluxo = QStringLiteral("Cfm");
    UnidadePressaoTeste = QStringLiteral("PolH2O");
    cBancoConectado b;
    // Exit codes 2, 3 and 4 tell apart failing to connect, failing to start the fan, and a missed
    // capture; the parent shows the code when "tres" never comes.
    if (!b.ok || !b.DiscoParado()) return 2;
    cSistema& s = b.s;
    // The folder is the one the parent put in TAVRINO_RAIZ, so the test file and recovery data
    // land where the parent will look.
    PreparaProximo(s, QString::fromLocal8Bit(qgetenv("TAVRINO_RAIZ")), QStringLiteral("Estático"));
    cDefinicaoTeste d;
    d.NumPontos = 5;
    d.AreaValvula = 6.786;
    d.ListaLD = {0.05, 0.1, 0.15, 0.2, 0.25};
    d.ListaLevantesMM = {1.5, 3, 4.5, 6, 7.5};
    d.ListaPressoes = {10};
    s.Sequencia.ArmaTeste(d);
    b.DiscoParado();
    s.Disco.SteperOrificio(4);
    Espera([&] { return s.Medicao.Medicoes.PassosPendentes > 0; }, 2000);
    b.DiscoParado();
    s.Timer_StatusCondicoes.start();
    if (!Ventilador(s, false)) return 3;
    for (int p = 1; p <= 3; ++p)
        if (!Captura(s, p)) return 4;
    std::printf("tres\n");
    // Flushed at once: when stdout goes to a pipe the C library buffers it fully, and the word
    // would otherwise not reach the parent before the kill.
    std::fflush(stdout);
    // Stays alive without closing the test, so the recovery data is left exactly as it was after
    // three points.
    AguardaProcessando(600000);
    return 0;
}

} // namespace

void TstFlow::testeInterrompidoEhOferecidoDeNovo()
{
    cBancoSimulado sim;
    QTemporaryDir raiz;
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVRINO_RAIZ"), raiz.path());
    filho.setProcessEnvironment(env);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--filho-recuperacao")});
    QVERIFY(filho.waitForStarted());
    bool tres = false;
    QVERIFY(Espera([&] {
        // readAllStandardOutput consumes what it reads, so the flag accumulates across checks; the
        // loop also ends early if the child exits.
        tres = tres || filho.readAllStandardOutput().contains("tres");
        return tres || filho.state() == QProcess::NotRunning;
    }, 120000));
    QVERIFY2(tres, qPrintable(QString::number(filho.exitCode())));
    // Killed as a crash or a power cut would: no shutdown step runs.
    ::kill(pid_t(filho.processId()), SIGKILL);
    filho.waitForFinished();

    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    QTemporaryDir portas;
    // Points the port list at an empty folder and opens the port "nada", so the restarted system
    // runs its start-up without a bench.
    qputenv("TAVRINO_PORTAS", portas.path().toLocal8Bit());
    cAvisosRegistrados avisos;
    avisos.resposta = true;
    cSistema s(&avisos);
    s.PreparaInicio(QString());
    s.CarregaInicio();
    s.IniciaLeitura(QStringLiteral("nada"));
    // At start-up the system offers the interrupted test and states its three points; avisos
    // answers yes.
    QVERIFY(avisos.perguntas.join('|').contains(QStringLiteral("(3 ponto(s))")));
    // While the question is open the test waits aside: a test begun meanwhile keeps its own.
    QVERIFY(!QFile::exists(cSequenciaTeste::CaminhoRecuperacao()));
    // While the question is open the data moves from the recovery path to the offered path, so a
    // test begun in the meantime writes a recovery file of its own without mixing with this one.
    QVERIFY(QFile::exists(cSequenciaTeste::CaminhoRecuperacaoOferecida()));
    QStringList guardados;
    QVERIFY(Espera([&] {
        guardados = QDir(raiz.path()).entryList({QStringLiteral("Teste_Recuperado*.stf")});
        return !guardados.isEmpty();
    }, 3000));
    // Accepting saves exactly one file named Teste_Recuperado… in the root folder and removes the
    // offered data.
    QCOMPARE(guardados.size(), 1);
    QVERIFY(!QFile::exists(cSequenciaTeste::CaminhoRecuperacaoOferecida()));
    auto lido = std::make_unique<cRegistrosTeste>();
    lido->Inicializa();
    lido->ArquivoPendente = raiz.filePath(guardados.first());
    cAvisosRegistrados silencio;
    QCOMPARE(CarregaArquivoTeste(*lido, {}, silencio), ResultadoArquivo::Concluido);
    QCOMPARE(lido->UltimoPonto[0], 3.0);
    // Point 3 carries the third lift of the child's list, 4.5 mm.
    QCOMPARE(lido->PontosTeste[0][29][3], 4.5);
    s.Encerra();
    // Puts the root back for the tests that follow.
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
}

void TstFlow::janelaDeEngenharia()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    frmDEBUG d;
    d.Liga(s.Enlace, s.Variaveis, s.Medicao, s.Disco, s.Controle, s.FlagTeste, avisos);
    d.show();
    // Raw bytes and the CRC row from the block as it arrived.
    auto& b = s.Enlace.BlocoTempoReal;
    // A zeroed block, then the bump count at 6, the status byte at 7, a flow-pressure count of 1 ×
    // 256 + 244 = 500, bytes 33 and 34, and level 54 at 35.
    b.fill(0);
    b[6] = 3;
    b[7] = 0xA5;
    b[12] = 1; // flow pressure count, high byte
    b[13] = 244;
    b[33] = 17;
    b[34] = 99;
    b[35] = 54;
    s.Medicao.DecodificaBloco(s.Disco.OrificioAtual, s.Disco.ConstanteFluxo);
    d.AtualizaTempoReal();
    int soma = 0;
    // The CRC row is the sum of bytes 0 to 33 modulo 128: 3 + 165 + 1 + 244 + 17 = 430, and 430
    // mod 128 = 46.
    for (int i = 0; i <= 33; ++i) soma += b[size_t(i)];
    // Label 0 shows byte 34, label 4 byte 33, label 8 the level byte and label 1 the bump count.
    QCOMPARE(d.lblDebug[0]->text(), QStringLiteral("99"));
    QCOMPARE(d.lblDebug[3]->text(), QString::number(soma % 128));
    QCOMPARE(d.lblDebug[4]->text(), QStringLiteral("17"));
    QCOMPARE(d.lblDebug[8]->text(), QStringLiteral("54"));
    QCOMPARE(d.lblDebug[1]->text(), QStringLiteral("3"));
    // Each of the eight boxes shows one bit of the status byte, lowest bit first: 0xA5 checks
    // boxes 0, 2, 5 and 7.
    for (int i = 0; i < 8; ++i) QCOMPARE(d.chkOP7[size_t(i)]->isChecked(), bool((0xA5 >> i) & 1));
    // Each byte is listed as index:value with the value padded to three characters, hence "34:
    // 99".
    QVERIFY(d.lblBytes->text().contains(QStringLiteral("07:165")));
    QVERIFY(d.lblBytes->text().contains(QStringLiteral("34: 99")));

    // An offset typed shows with the value it moves (offsets act in debug mode).
    s.Medicao.ModoDepuracao = true;
    QLineEdit* offset = d.txtDebug[2];
    offset->setText(QStringLiteral("2"));
    QTest::keyClick(offset, Qt::Key_Return);
    QCOMPARE(d.lblDebug[1]->text(), QStringLiteral("5"));

    // Constants: the typed one is the constant in use, whatever orifice is selected.
    for (int i = 1; i <= 18; ++i) s.Enlace.TabelaConstantes[size_t(i)] = i * 10;
    s.Disco.OrificioAtual = 5;
    s.Disco.EscolheConstanteFluxo();
    d.PreencheConstantes();
    QCOMPARE(d.txtCteFluxO[3]->text(), QStringLiteral("30"));
    QCOMPARE(d.txtConstanteAtual->text(), QStringLiteral("50"));
    // Typing 34 in field 3 and pressing Return changes entry 3 of the table and also the constant
    // in use, even though orifice 5 is selected.
    d.txtCteFluxO[3]->setText(QStringLiteral("34"));
    QTest::keyClick(d.txtCteFluxO[3], Qt::Key_Return);
    QCOMPARE(s.Disco.ConstanteFluxo, 34.0);
    QCOMPARE(s.Enlace.TabelaConstantes[3], 34.0);
    QCOMPARE(d.txtConstanteAtual->text(), QStringLiteral("34"));
    s.Medicao.DecodificaBloco(s.Disco.OrificioAtual, s.Disco.ConstanteFluxo);
    const auto& m = s.Medicao.Medicoes;
    QVERIFY(m.FluxoOrificio > 0);
    // The next decode uses the typed constant with orifice 5's correction.
    QCOMPARE(m.FluxoOrificio, FluxoDaPressao(m.Calibrado[1], 34, 5));
    // Not a number: refused with the field named, nothing changes.
    d.txtCteFluxO[3]->setText(QStringLiteral("abc"));
    QTest::keyClick(d.txtCteFluxO[3], Qt::Key_Return);
    QCOMPARE(s.Disco.ConstanteFluxo, 34.0);
    QCOMPARE(d.txtCteFluxO[3]->text(), QStringLiteral("34"));
    QCOMPARE(avisos.mensagens.size(), 1);
    QVERIFY(avisos.mensagens[0].contains(QStringLiteral("\"CTE_ORIF_3 (in)\"")));

    // The overflow margin: 0.1 raises the 100 Cfm orifice's limit from 109 to 116.
    QCOMPARE(s.Disco.MargemOverflow, 0.03);
    d.txtOverFlow->setText(QStringLiteral("0,1"));
    QTest::keyClick(d.txtOverFlow, Qt::Key_Return);
    QCOMPARE(s.Disco.MargemOverflow, 0.1);
    // A margin of 5 is refused and the previous 0.1 stays.
    d.txtOverFlow->setText(QStringLiteral("5"));
    QTest::keyClick(d.txtOverFlow, Qt::Key_Return);
    QCOMPARE(s.Disco.MargemOverflow, 0.1);
    s.Disco.SteperOrificio(3);
    s.Controle.FluxoLigado = true;
    // 112 Cfm is under orifice 3's limit of 116 at margin 0.1 and over its limit of 109 at 0.03.
    s.Medicao.Medicoes.FluxoOrificio = 112;
    // The protection acts on an overflow seen in consecutive fresh blocks.
    for (int i = 0; i < cDiscoOrificios::BlocosOverflow; ++i) s.Disco.VerificaOverflow();
    QCOMPARE(s.Disco.OrificioAtual, 3);
    d.txtOverFlow->setText(QStringLiteral("0,03"));
    QTest::keyClick(d.txtOverFlow, Qt::Key_Return);
    // One check short of BlocosOverflow does not switch; the next check moves the disc to orifice
    // 4.
    for (int i = 0; i < cDiscoOrificios::BlocosOverflow - 1; ++i) s.Disco.VerificaOverflow();
    QCOMPARE(s.Disco.OrificioAtual, 3);
    s.Disco.VerificaOverflow();
    QCOMPARE(s.Disco.OrificioAtual, 4);

    QSignalSpy jogo(&d, &frmDEBUG::jogoPedido);
    // One click asks for a single jog.
    d.cmdJogo->click();
    QCOMPARE(jogo.size(), 1);
}

// Its own main instead of QTEST_MAIN, so the same program can run as the recovery child; that
// branch is taken before any QApplication is built and creates only a QCoreApplication.
int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--filho-recuperacao") return FilhoRecuperacao(argc, argv);
    QApplication app(argc, argv);
    TstFlow teste;
    // Records the source folder so QtTest can find test data relative to this file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_flow.moc"
