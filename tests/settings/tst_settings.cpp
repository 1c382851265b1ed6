// Unit conversions and the two settings files.
#include "base/funcoes.h"
#include "app/sistema.h"
#include "base/caminhos.h"
#include "settings/config.h"
#include "settings/unidades.h"
#include "settings/faixas.h"
#include "settings/notificadorunidades.h"
#include "settings/ui/frmcalibentradas.h"
#include "settings/ui/frmconfigescalas.h"
#include "settings/ui/frmconfiggerais.h"
#include "settings/opcoessensorlevante.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <QSignalSpy>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>


// The settings file through a whole system, as the program does at start-up and shutdown.
static cResultadoCarga CarregaConfigDe(cSistema& s)
{
    // Hands the link's current port number to CarregaConfig through a local variable and then
    // applies that local with DefinePorta. A port read from the file, or the fallback chosen for a
    // bad one, therefore reaches the link only through this step. The round-trip test checks this
    // by expecting port 16 after loading.
    int porta = s.Enlace.PortaNumero;
    const cResultadoCarga r = CarregaConfig(s.Config, s.Variaveis, porta, s.Avisos());
    s.Enlace.DefinePorta(porta);
    return r;
}
// Writes the settings and variables together with the port the link holds now. A false result
// means nothing was written; the read-only folder test counts on that while staying silent.
static bool GravaConfigDe(cSistema& s) { return GravaConfig(s.Config, s.Variaveis, s.Enlace.PortaNumero, s.Avisos()); }

namespace {

// Turns each line into Latin-1 followed by CRLF, including after the last line. The default lines
// are then framed exactly as the loader expects, and the damage rows can replace one line and keep
// the others byte for byte.
QByteArray Bytes(const QStringList& linhas)
{
    QByteArray b;
    for (const QString& l : linhas) b += l.toLatin1() + "\r\n";
    return b;
}

// Uses the same CRLF framing as Bytes, but passes each line through one windows-1252 encoder.
// Lines with characters such as "Ø" or "°" come out as the code page bytes the program itself
// writes.
QByteArray Cp1252(const QStringList& linhas)
{
    QStringEncoder codificador("windows-1252");
    QByteArray b;
    for (const QString& l : linhas) b += codificador.encode(l) + "\r\n";
    return b;
}

// Reverses Cp1252. The trailing CRLF leaves an empty last piece, which is dropped, so "a\r\nb\r\n"
// gives ["a", "b"]. A full settings file therefore gives 120 entries, the count the tests check.
QStringList LinhasGravadas(const QByteArray& bytes)
{
    QStringDecoder decodificador("windows-1252");
    const QString texto = decodificador.decode(bytes);
    QStringList l = texto.split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// Returns an empty array when the file cannot be opened. A missing file therefore compares equal
// to an empty one, so callers compare contents rather than test for existence.
QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, because the settings folder does not exist yet in a fresh
// root. A failed open records the failure and leaves only this helper, not the calling test.
void Grava(const QString& caminho, const QByteArray& dados)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// The defaults as the settings table lists them (line 29 is the data root).
QStringList Padrao(const QString& raiz)
{
    // Holds the 120 lines of the default file in order, so l[k] is line k + 1 and the tests
    // address lines that way. Index 28 holds the root passed in. Decimals keep whichever mark each
    // default uses, comma or point, because the written bytes are compared exactly.
    QStringList l = {"1", "2", "0", "1", "RPM", "8", "0", "0", "0", "0", "0", "28", "27", "31", "1",
                     "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "Estático", "Admissão", "", raiz,
                     "Teste_001.stf", "0", "0", "1", "0", "7.777", "61.111", "88.888", "0", "800", "9500", "15000",
                     "0", "1"};
    for (int k = 0; k < 6; ++k) l << "1" << "0" << (k < 3 ? "PolH2O" : "Volts") << (k < 3 ? "1" : "0");
    l << "0" << "0" << "0,6" << "0,0015" << "0" << "0" << "8" << "6" << "6" << "1" << "40" << "0.06" << "28" << "5"
      << "1" << "6" << "0" << "0" << "0" << "0" << "0" << "0" << "5" << "10" << "15" << "20" << "25" << "30" << "28"
      << "0" << "0" << "0" << "0.025" << "0.050" << "0.075" << "0.100" << "0.125" << "0.150" << "0.175" << "0.200"
      << "0.225" << "0.250" << "0.275" << "0.300" << "0" << "0" << "0" << "1,00" << "1,00" << "1,00" << "1,00"
      << "1,00" << "1,00";
    return l;
}

// Gives each test a fresh temporary data root and a message recorder. The members must stay in
// this order: avisos has to exist before s takes its address. The constructor resets the global
// units that the tests change, so leftovers from an earlier test do not leak in.
struct cAmbiente {
    QTemporaryDir raiz;
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    cAmbiente()
    {
        // Runs after s is built, so the root must come from the environment only when a file is
        // loaded or written. Each new cAmbiente sets the variable again, which also undoes the
        // override made in pastaForaDoWindows1252.
        qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
        s.Variaveis.CarregaDescritores();
        UnidadeFluxo = QStringLiteral("Cfm");
        UnidadePressaoTeste = QStringLiteral("PolH2O");
        DefineUnidadeComprimento(0);
    }
    // Cleans the path so that comparisons with paths the settings code builds do not fail on
    // doubled or trailing separators.
    QString Raiz() const { return QDir::cleanPath(raiz.path()); }
};

// Root writes anywhere: while this lives, file permissions hold for it as for an operator.
class cSemPassePermissoes
{
public:
    // Does nothing unless the effective user is root. Otherwise it saves the current capability
    // sets and clears the two that let root ignore file modes from the effective set. Both
    // capabilities are numbered below 32, so they sit in the first of the two data words.
    cSemPassePermissoes()
    {
        if (geteuid() != 0) return;
        if (syscall(SYS_capget, &m_cab, m_dados) != 0) return;
        __user_cap_data_struct reduzido[2] = {m_dados[0], m_dados[1]};
        reduzido[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Records whether the reduction took effect, so that the destructor restores only what was
        // actually changed.
        m_ativo = syscall(SYS_capset, &m_cab, reduzido) == 0;
    }
    ~cSemPassePermissoes()
    {
        // Puts back the capability sets saved before the reduction. A failed or skipped reduction
        // leaves nothing to undo.
        if (m_ativo) syscall(SYS_capset, &m_cab, m_dados);
    }

private:
    // Uses version 3 of the capability interface, which is why two data structs are read and
    // written. A pid of 0 names the calling thread.
    __user_cap_header_struct m_cab{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_dados[2]{};
    bool m_ativo = false;
};

} // namespace

// QtTest runs these slots in the order they are declared and calls init before every test function
// and every data row. Many tests change global units or AjusteFinoSetPoint and set them back at
// the end, because those globals outlive a single test.
class TstSettings : public QObject
{
    Q_OBJECT
private slots:
    // Makes every test start with separator 1, which the tolerance rows show writes decimals with
    // a comma ("0,06").
    void init() { SeparadorDecimal = 1; }
    void conversoes_data();
    void conversoes();
    void comprimentoDefineArea();
    void contagemEPontoDeAjuste();
    void variaveisDoPonto();

    void raizNovaGeraPadraoExato();
    void pastaForaDoWindows1252();
    void pastaSomenteLeituraDitaUmaVez();
    void idaEVoltaDeTodasAsLinhas();
    void arquivoDanificado_data();
    void arquivoDanificado();
    void pastaInexistenteUsaRaiz();
    void codificacaoLida_data();
    void codificacaoLida();
    void toleranciaComoFoiLida_data();
    void toleranciaComoFoiLida();
    void desisteApos30Tentativas();
    void gardo();

    // The settings screens.
    void validaDigitado_data();
    void validaDigitado();
    void geraisFaixas_data();
    void geraisFaixas();
    void geraisPosicaoELevanteVazio();
    void geraisSensorLevante();
    void escalasUnidadesEMaximo_data();
    void escalasUnidadesEMaximo();
    void calibracaoNaoArredondaAoAbrirTabESalvar();
    void calibracaoFaixasDoGanho_data();
    void calibracaoFaixasDoGanho();
    void calibracaoDesabilitarEntrada();
};

// Each row names the conversion, the unit string set before the call, the value in base units and
// the expected displayed figure. The expected figures are what the functions return, not exact
// conversions. For example, 1 cfm is about 0.4719 L/s, yet the row expects 0.471. An empty unit
// gives 0.
void TstSettings::conversoes_data()
{
    QTest::addColumn<QString>("funcao");
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("exibido");
    QTest::newRow("1 cfm L/s") << "fluxo" << "L/s" << 1.0 << 0.471;
    QTest::newRow("10 cfm L/s") << "fluxo" << "L/s" << 10.0 << 4.719;
    QTest::newRow("fluxo desconhecido") << "fluxo" << "" << 10.0 << 0.0;
    QTest::newRow("28 kPa") << "pressao" << "kPa" << 28.0 << 6.974;
    QTest::newRow("28 PSI") << "pressao" << "PSI" << 28.0 << 1.011;
    QTest::newRow("28 mBar") << "pressao" << "mBar" << 28.0 << 69.744;
    QTest::newRow("28 mmHg") << "pressao" << "mmHg" << 28.0 << 52.313;
    QTest::newRow("-1 kPa para baixo") << "pressao" << "kPa" << -1.0 << -0.25;
    QTest::newRow("101,3 atm") << "atm" << "atm" << 101.3 << 0.999;
    QTest::newRow("101,3 mBar") << "atm" << "mBar" << 101.3 << 1013.0;
    QTest::newRow("101,3 mmHg") << "atm" << "mmHg" << 101.3 << 759.8;
    QTest::newRow("25 C em F") << "temperatura" << "°F" << 25.0 << 77.0;
    QTest::newRow("25 C em K") << "temperatura" << "K" << 25.0 << 298.2;
    QTest::newRow("10 m/s km/h") << "velocidade" << "Km/h" << 10.0 << 36.0;
    // 25.4 mm gives 1.0000000066 inches rather than exactly 1, so the expected value pins the
    // factor the length conversion uses.
    QTest::newRow("25,4 mm Pol") << "comprimento" << "Pol" << 25.4 << 1.0000000066;
    // The inverse rows go the other way: 6.974 kPa back to inH2O gives 27.998, and 1.5 cm to
    // millimetres gives 15.
    QTest::newRow("inversa kPa") << "polh2o" << "kPa" << 6.974 << 27.998;
    QTest::newRow("inversa cm") << "mm" << "cm" << 1.5 << 15.0;
}

// r starts at -1, so a row whose function name matches no branch fails the check unless its
// expected value is also -1. Each branch sets the global unit first because the conversions read
// those globals. The failure message prints r with 12 digits.
void TstSettings::conversoes()
{
    QFETCH(QString, funcao);
    QFETCH(QString, unidade);
    QFETCH(double, base);
    QFETCH(double, exibido);
    double r = -1;
    if (funcao == "fluxo") { UnidadeFluxo = unidade; r = ConverteFluxo(base); }
    if (funcao == "pressao") { UnidadePressaoTeste = unidade; r = ConvertePressao(base); }
    if (funcao == "polh2o") { UnidadePressaoTeste = unidade; r = PressaoParaPolH2O(base); }
    if (funcao == "atm") { UnidadePressaoAtm = unidade; r = ConvertePressaoAtm(base); }
    if (funcao == "temperatura") { UnidadeTemperatura = unidade; r = ConverteTemperatura(base); }
    if (funcao == "velocidade") { UnidadeVelocidade = unidade; r = ConverteVelocidade(base); }
    if (funcao == "comprimento") { UnidadeComprimento = unidade; r = ConverteComprimento(base); }
    if (funcao == "mm") { UnidadeComprimento = unidade; r = ComprimentoParaMM(base); }
    QVERIFY2(qAbs(r - exibido) < 1e-6, qPrintable(QString::number(r, 'g', 12)));
}

// Setting the length unit also sets the area unit. In inches, ConvertePorArea(1) gives 6.4516, the
// number of square centimetres in a square inch. After the call with index 7, the unit is still
// "cm" from the call before.
void TstSettings::comprimentoDefineArea()
{
    DefineUnidadeComprimento(2);
    QCOMPARE(UnidadeArea, QStringLiteral("Pol²"));
    QCOMPARE(ConvertePorArea(1), 6.4516);
    DefineUnidadeComprimento(1);
    QCOMPARE(UnidadeComprimento, QStringLiteral("cm"));
    QCOMPARE(UnidadeArea, QStringLiteral("cm²"));
    DefineUnidadeComprimento(7);
    QCOMPARE(UnidadeComprimento, QStringLiteral("cm"));
}

// A count of 41 reads as about 0 inH2O. With fine adjustment 5, 10 inH2O maps to 271; with 0 it
// maps to 266, so here each step of AjusteFinoSetPoint moves the set point by one. The global is
// left at 5, the value the other tests assume.
void TstSettings::contagemEPontoDeAjuste()
{
    QVERIFY(qAbs(ContagemParaPolH2O(41)) < 0.001);
    AjusteFinoSetPoint = 5;
    QCOMPARE(PolH2OParaSetPoint(10), 271);
    AjusteFinoSetPoint = 0;
    QCOMPARE(PolH2OParaSetPoint(10), 266);
    AjusteFinoSetPoint = 5;
}

// Variable 28 follows UnidadeFluxo and variable 24 follows UnidadeEntrada[4]. Variable 30 stays
// "Cfm", 31 is "L/D", and 19 has no unit. ValorParaExibir converts 10 on variable 33 as a flow
// (4.719 L/s), keeps 10 on variable 30 as it is, and gives 0 for variable 36.
void TstSettings::variaveisDoPonto()
{
    UnidadeFluxo = QStringLiteral("L/s");
    UnidadeEntrada[4] = QStringLiteral("bar");
    QCOMPARE(UnidadeDaVariavel(28), QStringLiteral("L/s"));
    QCOMPARE(UnidadeDaVariavel(24), QStringLiteral("bar"));
    QCOMPARE(UnidadeDaVariavel(30), QStringLiteral("Cfm"));
    QCOMPARE(UnidadeDaVariavel(31), QStringLiteral("L/D"));
    QCOMPARE(UnidadeDaVariavel(19), QString());
    QCOMPARE(ValorParaExibir(10, 33), 4.719);
    QCOMPARE(ValorParaExibir(10, 30), 10.0);
    QCOMPARE(ValorParaExibir(10, 36), 0.0);
    UnidadeFluxo = QStringLiteral("Cfm");
}

// With an empty root, loading writes the defaults and loads them. It reports exactly one message
// and still returns carregado. The file must equal Padrao encoded in windows-1252 with CRLF after
// every line, and the Temp folder is created beside it.
void TstSettings::raizNovaGeraPadraoExato()
{
    cAmbiente a;
    const cResultadoCarga r = CarregaConfigDe(a.s);
    QVERIFY(r.carregado);
    QCOMPARE(a.avisos.mensagens,
             QStringList{"Arquivo de configuração não encontrado. Um arquivo padrão foi gerado e será carregado!"});
    QByteArray esperado;
    for (const QString& l : Padrao(a.Raiz())) esperado += l.toUtf8() == l.toLatin1() ? l.toLatin1() : QByteArray();
    QStringEncoder cp1252("windows-1252");
    QByteArray bytes;
    for (const QString& l : Padrao(a.Raiz())) bytes += cp1252.encode(l) + "\r\n";
    QCOMPARE(LeArquivo(CaminhoConfig()), bytes);
    QVERIFY(QFileInfo(a.Raiz() + "/Temp").isDir());
    // The defaults are in memory.
    QCOMPARE(a.s.Enlace.PortaNumero, 1);
    QCOMPARE(a.s.Variaveis.LeVariavel("PID_Kp", 0), 0.6);
    QCOMPARE(a.s.Variaveis.LeVariavel("PID_Ki", 0), 0.0015);
    QCOMPARE(a.s.Variaveis.LeVariavel("CargaAjustada", 0), 10.0);
    QCOMPARE(a.s.Config.FatorOrificio[6], 1.0);
    QCOMPARE(a.s.Config.LevantesPadrao[12], 0.3);
    QCOMPARE(a.s.Config.TextoSetPoint, QStringLiteral("10"));
    QCOMPARE(UnidadeVelocidade, QStringLiteral("m/s"));
}

// Sets every value the file holds to something other than its default, writes, and has a second
// system read the file. The notes contain CRLF, ";" and "Õ", so they must survive storage that
// uses one value per line.
void TstSettings::idaEVoltaDeTodasAsLinhas()
{
    cAmbiente a;
    CarregaConfigDe(a.s);
    cConfig& c = a.s.Config;
    a.s.Enlace.DefinePorta(16);
    c.IndiceFatorCorrecao = 4;
    // The unit indexes map as the checks below confirm: time 2 is "h", velocity 3 "ft/s", flow 1
    // "L/s", test pressure 3 "mBar", temperature 2 "K", atmospheric 3 "mmHg", and length 2 gives
    // "Pol²" for area.
    DefineUnidadeTempo(2);
    DefineUnidadeVelocidade(3);
    c.DentesSwirl = 12;
    DefineUnidadeFluxo(1);
    DefineUnidadePressaoTeste(3);
    DefineUnidadeTemperatura(2);
    DefineUnidadePressaoAtm(3);
    DefineUnidadeComprimento(2);
    c.EixoEsquerdo = 50;
    c.EixoDireito = 32;
    c.EixoHorizontal = 29;
    c.EspessuraTraco = 3;
    c.ModoProximo = QStringLiteral("Dinâmico");
    c.TipoProximo = QStringLiteral("Exaustão");
    c.NotasProximo = QStringLiteral("linha 1\r\nlinha 2; ação Õ");
    QDir().mkpath(a.Raiz() + "/Cabeçotes");
    c.PastaProximo = a.Raiz() + "/Cabeçotes/";
    c.NomeArquivoProximo = QStringLiteral("Motor_7.stf");
    c.DiametroValvulaProximo = QStringLiteral("31,5");
    c.DiametroHasteProximo = QStringLiteral("6");
    c.OrientacaoImpressao = 2;
    c.Gauge = {{{1, 2, 3, 4}, {10, 20, 30, 18500}}};
    c.MostrarMaximo = true;
    c.GradeGrafico = false;
    for (int k = 0; k < 6; ++k) {
        c.GanhoEntrada[size_t(k)] = 1.5 + k;
        c.OffsetEntrada[size_t(k)] = -0.25 * k;
        UnidadeEntrada[size_t(k)] = QStringLiteral("U%1").arg(k);
        c.EntradaHabilitada[size_t(k)] = k % 2;
    }
    a.s.Variaveis.EscreveVariavel("SetPointTorque", 271, 0, 0);
    a.s.Variaveis.EscreveVariavel("PID_Kp", 1.25, 0, 0);
    a.s.Variaveis.EscreveVariavel("PID_Ki", 0.002, 0, 0);
    a.s.Variaveis.EscreveVariavel("PID_Kd", 0.5, 0, 0);
    c.ArredondarEscalas = true;
    c.DivisoesGauge = {10, 12, 20};
    c.NovosEnsaiosVisiveis = false;
    c.MaximoEscalaPressao = 60;
    c.ToleranciaSetPoint = 0.1f;
    c.PressaoTesteAlvo = 10;
    AjusteFinoSetPoint = 7;
    c.ImprimirTabela = false;
    c.NumMedidasPadrao = 9;
    for (int i = 1; i <= 6; ++i) c.CorrecaoPosicaoOrificio[size_t(i)] = i * 10 - 30;
    for (int i = 0; i < 10; ++i) c.PressoesPadrao[size_t(i)] = i * 4.5;
    for (int i = 1; i <= 15; ++i) c.LevantesPadrao[size_t(i)] = i / 20.0;
    for (int i = 1; i <= 6; ++i) c.FatorOrificio[size_t(i)] = 0.9 + i / 50.0;
    QVERIFY(GravaConfigDe(a.s));
    // Copies the settings before reading them back, so every comparison below is against what was
    // actually written.
    const cConfig escrito = c;

    // A fresh system reads back what was written.
    cAvisosRegistrados avisos;
    cSistema outro(&avisos);
    outro.Variaveis.CarregaDescritores();
    // Moves the global units and fine adjustment away from what was written, so matching values
    // afterwards can only have come from the file.
    DefineUnidadeFluxo(0);
    DefineUnidadeComprimento(0);
    AjusteFinoSetPoint = 5;
    QVERIFY(CarregaConfigDe(outro).carregado);
    QVERIFY2(avisos.mensagens.isEmpty(), qPrintable(avisos.mensagens.join('|')));
    const cConfig& l = outro.Config;
    QCOMPARE(outro.Enlace.PortaNumero, 16);
    QCOMPARE(l.IndiceFatorCorrecao, 4);
    QCOMPARE(UnidadeTempo, QStringLiteral("h"));
    QCOMPARE(UnidadeVelocidade, QStringLiteral("ft/s"));
    QCOMPARE(UnidadeSwirl, QStringLiteral("RPM"));
    QCOMPARE(l.DentesSwirl, 12);
    QCOMPARE(UnidadeFluxo, QStringLiteral("L/s"));
    QCOMPARE(UnidadePressaoTeste, QStringLiteral("mBar"));
    QCOMPARE(UnidadeTemperatura, QStringLiteral("K"));
    QCOMPARE(UnidadePressaoAtm, QStringLiteral("mmHg"));
    QCOMPARE(UnidadeArea, QStringLiteral("Pol²"));
    QCOMPARE(l.EixoEsquerdo, 50);
    QCOMPARE(l.EixoDireito, 32);
    QCOMPARE(l.EixoHorizontal, 29);
    QCOMPARE(l.EspessuraTraco, 3);
    QCOMPARE(l.ModoProximo, escrito.ModoProximo);
    QCOMPARE(l.TipoProximo, escrito.TipoProximo);
    QCOMPARE(l.NotasProximo, escrito.NotasProximo);
    QCOMPARE(l.PastaProximo, escrito.PastaProximo);
    QCOMPARE(l.NomeArquivoProximo, escrito.NomeArquivoProximo);
    QCOMPARE(l.DiametroValvulaProximo, escrito.DiametroValvulaProximo);
    QCOMPARE(l.DiametroHasteProximo, escrito.DiametroHasteProximo);
    QCOMPARE(l.OrientacaoImpressao, 2);
    QVERIFY(l.Gauge == escrito.Gauge);
    QCOMPARE(l.MostrarMaximo, true);
    QCOMPARE(l.GradeGrafico, false);
    QVERIFY(l.GanhoEntrada == escrito.GanhoEntrada);
    QVERIFY(l.OffsetEntrada == escrito.OffsetEntrada);
    QVERIFY(l.EntradaHabilitada == escrito.EntradaHabilitada);
    QCOMPARE(UnidadeEntrada[5], QStringLiteral("U5"));
    QCOMPARE(outro.Variaveis.LeVariavel("CargaAjustada", 0), 10.0);
    QCOMPARE(outro.Variaveis.LeVariavel("SetPointTorque", 0), 271.0);
    QCOMPARE(outro.Variaveis.LeVariavel("PID_Kp", 0), 1.25);
    QCOMPARE(outro.Variaveis.LeVariavel("PID_Ki", 0), 0.002);
    QCOMPARE(outro.Variaveis.LeVariavel("PID_Kd", 0), 0.5);
    QCOMPARE(l.ArredondarEscalas, true);
    QVERIFY(l.DivisoesGauge == escrito.DivisoesGauge);
    QCOMPARE(l.NovosEnsaiosVisiveis, false);
    QCOMPARE(l.MaximoEscalaPressao, 60);
    QCOMPARE(l.ToleranciaSetPoint, 0.1f);
    QCOMPARE(l.PressaoTesteAlvo, 10);
    QCOMPARE(AjusteFinoSetPoint, 7);
    QCOMPARE(l.ImprimirTabela, false);
    QCOMPARE(l.NumMedidasPadrao, 9);
    QVERIFY(l.CorrecaoPosicaoOrificio == escrito.CorrecaoPosicaoOrificio);
    QVERIFY(l.PressoesPadrao == escrito.PressoesPadrao);
    QVERIFY(l.LevantesPadrao == escrito.LevantesPadrao);
    // The orifice factors are compared with qFuzzyCompare. Values such as 0.9 + i / 50 may not
    // come back bit for bit from their text form, while the other values are compared exactly.
    for (int i = 1; i <= 6; ++i) QVERIFY(qFuzzyCompare(l.FatorOrificio[size_t(i)], escrito.FatorOrificio[size_t(i)]));
    // Writing again gives the same bytes.
    const QByteArray antes = LeArquivo(CaminhoConfig());
    QVERIFY(GravaConfigDe(outro));
    QCOMPARE(LeArquivo(CaminhoConfig()), antes);
    // Sets the global units back, since later tests expect these defaults.
    DefineUnidadeFluxo(0);
    DefineUnidadePressaoTeste(0);
    DefineUnidadeComprimento(0);
    DefineUnidadeTemperatura(0);
    DefineUnidadePressaoAtm(0);
    DefineUnidadeVelocidade(1);
    AjusteFinoSetPoint = 5;
}

// "linha" is the 1-based line replaced by "texto". Negative values choose whole-file damage in the
// switch. "mensagens" lists the expected messages in order; its last entry is only a prefix,
// because the path of the saved copy is appended to it. An empty list means the load must stay
// silent.
void TstSettings::arquivoDanificado_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("mensagens");
    const QString falhas = QStringLiteral("Arquivo de configuração com falhas. Um arquivo padrão será gerado e carregado!");
    QTest::newRow("pressao alvo 0") << 80 << "0" << QStringList{"Erro no arquivo de Configuração. Pressão de Teste Alvo = 28PolH2O!", falhas};
    QTest::newRow("pressao alvo 81") << 80 << "81" << QStringList{"Erro no arquivo de Configuração. Pressão de Teste Alvo = 28PolH2O!", falhas};
    QTest::newRow("ganho abc") << 44 << "abc" << QStringList{"Erro no arquivo de Configuração. Fator A da Entrada0 = 1!", falhas};
    QTest::newRow("ganho canal 3") << 56 << "x" << QStringList{"Erro no arquivo de Configuração. Fator A da Entrada3 = 1!", falhas};
    QTest::newRow("gauge 1 fora de ordem") << 39 << "9600" << QStringList{falhas};
    QTest::newRow("levante 101 com 114 bom") << 101 << "7" << QStringList{falhas};
    QTest::newRow("fator 120") << 120 << "3" << QStringList{"Erro no arquivo de Configuração. Fator de Calibração recalculado!", falhas};
    // Port 16 is accepted further down but 17 is refused. The loader then falls back to COM1 and
    // says so.
    QTest::newRow("porta 17") << 1 << "17" << QStringList{"Erro no arquivo de Configuração. Utilizando porta serial COM1!", falhas};
    QTest::newRow("eixo 44") << 12 << "44" << QStringList{"Erro no arquivo de Configuração. Eixo esquerdo .....!", falhas};
    // The derived quantities (40..43) belong to the vertical axes only.
    QTest::newRow("eixo derivado 43") << 13 << "43" << QStringList{};
    QTest::newRow("horizontal derivado 40") << 14 << "40" << QStringList{"Erro no arquivo de Configuração. Eixo horizontal .....!", falhas};
    // Line 16 keeps the standard temperature; whatever else an old file holds there is ignored.
    QTest::newRow("padrão 20 C") << 16 << "1" << QStringList{};
    QTest::newRow("reservada antiga") << 16 << "x" << QStringList{};
    QTest::newRow("flag 2") << 43 << "2" << QStringList{"Erro no arquivo de Configuração. Grade ativada!", falhas};
    QTest::newRow("Kp acima") << 70 << "700" << QStringList{"Erro no arquivo de Configuração. Ganho Proporcional Ajustado 0!", falhas};
    QTest::newRow("tolerância 2") << 79 << "2" << QStringList{"Erro no arquivo de Configuração.!", falhas};
    QTest::newRow("ajuste fino 11") << 81 << "11" << QStringList{"Erro no arquivo de Configuração.!", falhas};
    QTest::newRow("119 linhas") << -1 << "" << QStringList{falhas};
    QTest::newRow("vazio") << -2 << "" << QStringList{falhas};
    const QString porta = QStringLiteral("Erro no arquivo de Configuração. Utilizando porta serial COM1!");
    // A file joined with LF alone has no CRLF at all, so its first line holds the whole text. That
    // first line fails as a port, and the port message comes before the general one.
    QTest::newRow("so LF") << -3 << "" << QStringList{porta, falhas};
    QTest::newRow("binario") << -4 << "" << QStringList{porta, falhas};
    // The grande demais row is a sound file followed by 2 << 20 = 2,097,152 extra bytes. It is
    // refused only for its size.
    QTest::newRow("grande demais") << -5 << "" << QStringList{falhas};
    // Good variations: no message at all.
    QTest::newRow("flag abc vale desligado") << 42 << "abc" << QStringList{};
    QTest::newRow("carga 55 carrega 10") << 68 << "55" << QStringList{};
    QTest::newRow("porta 16") << 1 << "16" << QStringList{};
    QTest::newRow("eixo Nenhum") << 13 << "50" << QStringList{};
    QTest::newRow("ponto decimal") << 79 << "0,07" << QStringList{};
}

// Every row must still end with settings loaded. A silent row must also leave no saved copy
// behind. A damaged row must keep a byte-exact copy of what was written and name that copy at the
// end of the last message.
void TstSettings::arquivoDanificado()
{
    QFETCH(int, linha);
    QFETCH(QString, texto);
    QFETCH(QStringList, mensagens);
    cAmbiente a;
    QStringList l = Padrao(a.Raiz());
    QByteArray dados;
    switch (linha) {
    case -1: l.removeLast(); dados = Bytes(l); break;
    // Leaves dados empty, so an empty file is written and its saved copy must also be empty.
    case -2: break;
    case -3: dados = l.join('\n').toLatin1() + '\n'; break;
    case -4: for (int i = 0; i < 4000; ++i) dados += char((i * 37) & 0xFF); break;
    case -5: dados = Bytes(l) + QByteArray(2 << 20, 'x'); break;
    // Subtracts one because the rows count lines from 1 while the list counts from 0.
    default: l[linha - 1] = texto; dados = Bytes(l); break;
    }
    Grava(CaminhoConfig(), dados);
    const cResultadoCarga r = CarregaConfigDe(a.s);
    QVERIFY(r.carregado);
    if (mensagens.isEmpty()) {
        QVERIFY2(a.avisos.mensagens.isEmpty(), qPrintable(a.avisos.mensagens.join('|')));
        QVERIFY(r.copiaDanificada.isEmpty());
        if (linha == 68) QCOMPARE(a.s.Variaveis.LeVariavel("CargaAjustada", 0), 10.0);
        if (linha == 42) QCOMPARE(a.s.Config.MostrarMaximo, false);
        if (linha == 1) QCOMPARE(a.s.Enlace.PortaNome, QStringLiteral("COM16"));
        if (linha == 13 && texto == QStringLiteral("43")) QCOMPARE(a.s.Config.EixoDireito, 43);
        if (linha == 16) QCOMPARE(a.s.Config.IndiceTemperaturaPadrao, texto == QStringLiteral("1") ? 1 : 0);
        return;
    }
    // The last message names where the damaged file was kept.
    QCOMPARE(a.avisos.mensagens.size(), mensagens.size());
    // Compares all messages but the last exactly. The last one carries the copy's path, so it is
    // checked by prefix and suffix below.
    for (int i = 0; i + 1 < mensagens.size(); ++i) QCOMPARE(a.avisos.mensagens[i], mensagens[i]);
    QVERIFY(a.avisos.mensagens.last().startsWith(mensagens.last() + "\nO arquivo com falhas foi guardado em: "));
    QVERIFY(QFile::exists(r.copiaDanificada));
    QCOMPARE(LeArquivo(r.copiaDanificada), dados);
    QVERIFY(a.avisos.mensagens.last().endsWith(r.copiaDanificada));
    // A sound defaults file replaced it: loading again says nothing.
    a.avisos.Limpa();
    QVERIFY(CarregaConfigDe(a.s).carregado);
    QVERIFY(a.avisos.mensagens.isEmpty());
    QCOMPARE(a.s.Config.PressaoTesteAlvo, 28);
    QCOMPARE(a.s.Config.FatorOrificio[1], 1.0);
}

void TstSettings::pastaInexistenteUsaRaiz()
{
    cAmbiente a;
    QStringList l = Padrao(a.Raiz());
    l[28] = a.Raiz() + "/sumiu";
    l[29] = "Motor";
    Grava(CaminhoConfig(), Bytes(l));
    QVERIFY(CarregaConfigDe(a.s).carregado);
    QCOMPARE(a.avisos.mensagens, QStringList{"A pasta selecionada para gravação não existe.\r\nSerá utilizada a pasta:\r\n" + RaizDados()});
    QCOMPARE(a.s.Config.PastaProximo, RaizDados());
    QCOMPARE(a.s.Config.NomeArquivoProximo, QStringLiteral("Motor.stf"));
}

// Gives the same content as windows-1252, plain UTF-8 and UTF-8 preceded by a byte-order mark. The
// loader must read each one without a message.
void TstSettings::codificacaoLida_data()
{
    QTest::addColumn<QString>("codificacao");
    QTest::newRow("Windows-1252") << "windows-1252";
    QTest::newRow("UTF-8 de um editor") << "utf-8";
    QTest::newRow("UTF-8 com BOM") << "utf-8 bom";
}

void TstSettings::codificacaoLida()
{
    QFETCH(QString, codificacao);
    cAmbiente a;
    QDir().mkpath(a.Raiz() + "/Cabeçotes");
    QStringList l = Padrao(a.Raiz());
    l[25] = "Dinâmico";
    l[26] = "Exaustão";
    l[27] = "Ação: válvula Ø 31";
    l[28] = a.Raiz() + "/Cabeçotes";
    l[29] = "Cabeçote_007.stf";
    l[57] = "°C";
    QByteArray dados;
    if (codificacao == "windows-1252") {
        dados = Cp1252(l);
    } else {
        // The three bytes are the UTF-8 byte-order mark. The plain UTF-8 row starts with nothing.
        dados = codificacao == "utf-8 bom" ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (const QString& linha : l) dados += linha.toUtf8() + "\r\n";
    }
    Grava(CaminhoConfig(), dados);
    QVERIFY(CarregaConfigDe(a.s).carregado);
    QVERIFY2(a.avisos.mensagens.isEmpty(), qPrintable(a.avisos.mensagens.join('|')));
    const cConfig& c = a.s.Config;
    QCOMPARE(a.s.Enlace.PortaNumero, 1);
    QCOMPARE(c.ModoProximo, QStringLiteral("Dinâmico"));
    QCOMPARE(c.TipoProximo, QStringLiteral("Exaustão"));
    QCOMPARE(c.NotasProximo, QStringLiteral("Ação: válvula Ø 31"));
    // On loading, the folder gains a trailing separator, so the comparison adds "/".
    QCOMPARE(c.PastaProximo, a.Raiz() + "/Cabeçotes/");
    QCOMPARE(c.NomeArquivoProximo, QStringLiteral("Cabeçote_007.stf"));
    QCOMPARE(UnidadeEntrada[3], QStringLiteral("°C"));

    // Written back in the file's own encoding, whatever it was read from.
    QVERIFY(GravaConfigDe(a.s));
    const QStringList gravadas = LinhasGravadas(LeArquivo(CaminhoConfig()));
    QCOMPARE(gravadas.size(), 120);
    for (const int i : {25, 26, 27, 28, 29, 57}) QCOMPARE(gravadas[i], l[i]);
    QVERIFY(LeArquivo(CaminhoConfig()).contains(Cp1252({"Dinâmico", "Exaustão", "Ação: válvula Ø 31"})));
    // Sets input 3's unit back so that the next test starts from the default.
    UnidadeEntrada[3] = QStringLiteral("Volts");
}

void TstSettings::toleranciaComoFoiLida_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<QString>("lida");
    QTest::addColumn<QString>("gravada");
    QTest::newRow("padrão, vírgula") << 1 << "0.06" << "0,06";
    QTest::newRow("padrão, ponto") << 3 << "0.06" << "0.06";
    QTest::newRow("vírgula lida com ponto") << 3 << "0,035" << "0.035";
    QTest::newRow("0,1") << 1 << "0,1" << "0,1";
    QTest::newRow("1") << 1 << "1" << "1";
    QTest::newRow("0") << 3 << "0" << "0";
}

void TstSettings::toleranciaComoFoiLida()
{
    QFETCH(int, separador);
    QFETCH(QString, lida);
    QFETCH(QString, gravada);
    SeparadorDecimal = static_cast<unsigned char>(separador);
    cAmbiente a;
    QStringList l = Padrao(a.Raiz());
    l[78] = lida;
    Grava(CaminhoConfig(), Cp1252(l));
    QVERIFY(CarregaConfigDe(a.s).carregado);
    QVERIFY2(a.avisos.mensagens.isEmpty(), qPrintable(a.avisos.mensagens.join('|')));
    QVERIFY(GravaConfigDe(a.s));
    const QStringList gravadas = LinhasGravadas(LeArquivo(CaminhoConfig()));
    QCOMPARE(gravadas.size(), 120);
    QCOMPARE(gravadas[78], gravada);
    // And it reads back as the same single-precision value.
    const float antes = a.s.Config.ToleranciaSetPoint;
    QVERIFY(CarregaConfigDe(a.s).carregado);
    QCOMPARE(a.s.Config.ToleranciaSetPoint, antes);
}

// A plain file sits where the settings folder belongs, so the folder cannot be made. Loading still
// gives carregado, with gravavel false and one message. The defaults, such as pressure 28, are
// used in memory only.
void TstSettings::desisteApos30Tentativas()
{
    cAmbiente a;
    // A file where the settings folder should be: nothing can be written there.
    Grava(a.Raiz() + "/Config", "x");
    // One message saying where and why; the defaults stay in memory only.
    const cResultadoCarga r = CarregaConfigDe(a.s);
    QVERIFY(r.carregado && !r.gravavel);
    QCOMPARE(a.avisos.mensagens.size(), 1);
    QVERIFY(a.avisos.mensagens.first().startsWith(QStringLiteral("Não foi possível gravar Config.ini na pasta ")));
    QCOMPARE(a.s.Config.PressaoTesteAlvo, 28);
}

// With no Gardo.ini, loading writes a five-line default file with CRLF endings and reports once.
// Values at the top of what is accepted, such as 255 and a 15-digit series, then make a silent
// round trip.
void TstSettings::gardo()
{
    cAmbiente a;
    QVERIFY(CarregaGardo(a.s.Config, a.s.Avisos()).carregado);
    QCOMPARE(a.avisos.mensagens, QStringList{"Arquivo Gardo.ini não encontrado. Um arquivo padrão foi gerado e será carregado!"});
    QCOMPARE(LeArquivo(CaminhoGardo()), QByteArray("10\r\n1\r\n1\r\n17.302.090\r\n00000000000000\r\n"));

    // Values the live blocks can bring back are accepted.
    a.avisos.Limpa();
    a.s.Config.Momento = 65.535;
    a.s.Config.Ressaltos = 255;
    a.s.Config.SerieBloco = QStringLiteral("398105527002004");
    QVERIFY(GravaGardo(a.s.Config, a.s.Avisos()));
    QVERIFY(CarregaGardo(a.s.Config, a.s.Avisos()).carregado);
    QVERIFY(a.avisos.mensagens.isEmpty());
    QCOMPARE(a.s.Config.Ressaltos, 255);

    const QString falhas = QStringLiteral("Arquivo Gardo.ini com falhas. Um arquivo padrão será gerado e carregado!");
    // A first value of 150 is refused with its own message, followed by the general failure;
    // Momento falls back to 10. A file one line short gets only the general message, as the count
    // of 1 below shows.
    Grava(CaminhoGardo(), "150\r\n1\r\n1\r\n17.302.090\r\n0\r\n");
    QVERIFY(CarregaGardo(a.s.Config, a.s.Avisos()).carregado);
    QCOMPARE(a.avisos.mensagens.first(), QStringLiteral("Erro no arquivo Gardo.ini - Momento de Inérica!"));
    QVERIFY(a.avisos.mensagens[1].startsWith(falhas));
    QCOMPARE(a.s.Config.Momento, 10.0);
    a.avisos.Limpa();
    Grava(CaminhoGardo(), "1\r\n1\r\n1\r\n17.302.090\r\n");
    QVERIFY(CarregaGardo(a.s.Config, a.s.Avisos()).carregado);
    QCOMPARE(a.avisos.mensagens.size(), 1);
    QVERIFY(a.avisos.mensagens[0].startsWith(falhas));
}

namespace {

// Types a text into a box and leaves it with Return, as the operator does.
void Digita(QLineEdit* caixa, const QString& texto)
{
    // Selects all the text first, as the operator would, and sends Return so that the box's
    // validation runs as it does when the operator confirms a value.
    caixa->selectAll();
    caixa->setText(texto);
    QTest::keyClick(caixa, Qt::Key_Return);
}

// The settings the general screen edits, as one comparable text.
QString ResumoGerais(const cConfig& c)
{
    // Doubles are printed with 17 significant digits and the tolerance float with 9. Those are
    // enough for each value to round-trip, so any stored change, however small, alters the
    // summary. AjusteFinoSetPoint is a global, yet it is included because the screen saves it.
    QStringList l;
    for (int i = 1; i <= 15; ++i) l << QString::number(c.LevantesPadrao[size_t(i)], 'g', 17);
    for (double p : c.PressoesPadrao) l << QString::number(p, 'g', 17);
    for (int i = 1; i <= 6; ++i) l << QString::number(c.CorrecaoPosicaoOrificio[size_t(i)]);
    l << QString::number(c.NumMedidasPadrao) << QString::number(c.PressaoTesteAlvo) << QString::number(c.DentesSwirl)
      << QString::number(double(c.ToleranciaSetPoint), 'g', 9) << QString::number(AjusteFinoSetPoint);
    return l.join(QLatin1Char(';'));
}

} // namespace

// Each row gives the text, the range {min, max}, whether only integers pass, the expected outcome
// and a piece of the expected message. "8,5" fails under the integer rule even though it lies
// between 1 and 32, and "0.5" with a point is accepted as a decimal.
void TstSettings::validaDigitado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("inteiro");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("parteMensagem");
    QTest::newRow("dentro") << "12" << 1.0 << 32.0 << true << true << "";
    QTest::newRow("borda alta") << "32" << 1.0 << 32.0 << true << true << "";
    QTest::newRow("borda baixa") << "1" << 1.0 << 32.0 << true << true << "";
    QTest::newRow("acima") << "33" << 1.0 << 32.0 << true << false << "Valor fora da faixa: 33. \"Campo\" aceita números inteiros entre 1 e 32.";
    QTest::newRow("fração num inteiro") << "8,5" << 1.0 << 32.0 << true << false << "números inteiros entre 1 e 32";
    QTest::newRow("não número") << "abc" << 1.0 << 32.0 << true << false << "\"abc\" não é um número. \"Campo\" aceita";
    QTest::newRow("vazio") << "" << 1.0 << 32.0 << true << false << "O campo está vazio.";
    QTest::newRow("ponto aceito") << "0.5" << 0.0 << 1.0 << false << true << "";
    QTest::newRow("decimal fora") << "1,01" << 0.0 << 1.0 << false << false << "valores entre 0 e 1.";
    QTest::newRow("negativo") << "-17999" << -17999.0 << 18000.0 << false << true << "";
    QTest::newRow("negativo fora") << "-18000" << -17999.0 << 18000.0 << false << false << "entre -17999 e 18000";
    QTest::newRow("valor sentinela") << "-100000" << -17999.0 << 18000.0 << false << false << "fora da faixa";
}

// On success the value must equal LeNumero of the same text. On failure only a part of the message
// is checked, so wording outside that part can change freely.
void TstSettings::validaDigitado()
{
    QFETCH(QString, texto);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, inteiro);
    QFETCH(bool, ok);
    QFETCH(QString, parteMensagem);
    const cValorDigitado r = ValidaDigitado(texto, {min, max, inteiro}, QStringLiteral("Campo"));
    QCOMPARE(r.ok, ok);
    if (ok)
        QCOMPARE(r.valor, LeNumero(texto));
    else
        QVERIFY2(r.mensagem.contains(parteMensagem), qPrintable(r.mensagem));
}

// "caixa" is the object name looked up in the window. The orifice rows depend on the base position
// 808 given to orifice 3: 1008 − 808 = 200 and 608 − 808 = −200 are accepted, while 1009 gives 201
// and is refused.
void TstSettings::geraisFaixas_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QString>("campo");
    QTest::newRow("dentes dentro") << "txtDentesSwirl" << "12" << true << "";
    QTest::newRow("dentes borda") << "txtDentesSwirl" << "32" << true << "";
    QTest::newRow("dentes fora") << "txtDentesSwirl" << "33" << false << "Número de Dentes do Swirl";
    QTest::newRow("dentes texto") << "txtDentesSwirl" << "abc" << false << "Número de Dentes do Swirl";
    QTest::newRow("pontos borda") << "txtNumMedidas" << "10" << true << "";
    QTest::newRow("pontos zero") << "txtNumMedidas" << "0" << false << "Número de Pontos Padrão por Teste";
    QTest::newRow("alvo borda") << "txtDepressAlvo" << "80" << true << "";
    QTest::newRow("alvo fora") << "txtDepressAlvo" << "81" << false << "Pressão de Teste para Fluxo Alvo Simulado";
    QTest::newRow("alvo texto") << "txtDepressAlvo" << "x1" << false << "Pressão de Teste para Fluxo Alvo Simulado";
    QTest::newRow("levante borda") << "txtLevante_3" << "1" << true << "";
    QTest::newRow("levante fora") << "txtLevante_3" << "1,2" << false << "Levante Padrão 3";
    QTest::newRow("levante texto") << "txtLevante_3" << "L/D" << false << "Levante Padrão 3";
    QTest::newRow("pressão borda") << "txtPressPad_1" << "42" << true << "";
    // The box named txtPressPad_1 is labelled "Pressão de Teste Padrão 2". Pressure boxes count
    // from 0 in their names but from 1 in the messages, while the lift boxes are named from 1.
    QTest::newRow("pressão fora") << "txtPressPad_1" << "-1" << false << "Pressão de Teste Padrão 2";
    QTest::newRow("posição correção 200") << "txtPassosDoOrificio_3" << "1008" << true << "";
    QTest::newRow("posição correção -200") << "txtPassosDoOrificio_3" << "608" << true << "";
    QTest::newRow("posição correção 201") << "txtPassosDoOrificio_3" << "1009" << false << "Orifício 3";
    QTest::newRow("posição texto") << "txtPassosDoOrificio_3" << "abc" << false << "Orifício 3";
}

void TstSettings::geraisFaixas()
{
    QFETCH(QString, caixa);
    QFETCH(QString, texto);
    QFETCH(bool, aceito);
    QFETCH(QString, campo);
    cConfig c;
    AjusteFinoSetPoint = 5;
    cAvisosRegistrados avisos;
    cContextoGerais ctx;
    // The context supplies each orifice's base position. The screen shows base plus stored
    // correction and stores the typed value minus the base.
    ctx.PosicaoBase = [](int i) { return i == 3 ? 808.0 : 100.0 * i; };
    frmConfigGerais j(c, avisos, ctx);
    j.show();
    const QString antes = ResumoGerais(c);
    auto* box = j.findChild<QLineEdit*>(caixa);
    QVERIFY(box);
    // setText without Return leaves the value unconfirmed, so clicking Salvar must validate the
    // box that is still being edited.
    box->setText(texto);
    // "Salvar e Fechar" with the value still in its box.
    j.cmdSalvar->click();
    if (aceito) {
        QVERIFY(avisos.mensagens.isEmpty());
        QCOMPARE(j.result(), int(QDialog::Accepted));
        // Either the summary changed, or the typed text equals what the box already showed, as
        // with boxes whose default is at the range edge.
        QVERIFY(ResumoGerais(c) != antes || texto == box->text());
    } else {
        QCOMPARE(avisos.mensagens.size(), 1);
        QVERIFY2(avisos.mensagens[0].contains(QStringLiteral("\"") + campo + QStringLiteral("\"")), qPrintable(avisos.mensagens[0]));
        QVERIFY(avisos.mensagens[0].contains(QStringLiteral("entre")));
        // Nothing stored, the window stays open with the last good text.
        QCOMPARE(ResumoGerais(c), antes);
        QVERIFY(j.isVisible());
        // The refused text is replaced by the last valid one, so it no longer matches what was
        // typed.
        QVERIFY(box->text() != texto);
    }
}

// The lift sensor: the gauge's boxes only for the gauge, the tolerance in the length unit, a port
// out of range refused, and what is saved handed over to be put to use.
void TstSettings::geraisSensorLevante()
{
    // The length unit is set to inches, so tolerances are shown and typed in inches but handed
    // over in millimetres.
    cConfig c;
    AjusteFinoSetPoint = 5;
    DefineUnidadeComprimento(2);
    cAvisosRegistrados avisos;
    cContextoGerais ctx;
    std::optional<cOpcoesSensorLevante> usado;
    ctx.DefineSensorLevante = [&](const cOpcoesSensorLevante& o) { usado = o; };
    frmConfigGerais j(c, avisos, ctx);
    j.show();
    QCOMPARE(j.cmbSensorLevante->currentText(), QStringLiteral("Nenhum"));
    QVERIFY(!j.txtPortaRelogio->isEnabled());
    QVERIFY(!j.txtToleranciaLevante->isEnabled());
    // 0.02 mm in inches.
    QCOMPARE(j.txtToleranciaLevante->text(), QStringLiteral("0,0008"));
    j.cmbSensorLevante->setCurrentIndex(int(TipoSensorLevante::RelogioSerial));
    QVERIFY(j.txtPortaRelogio->isEnabled() && j.txtPedidoRelogio->isEnabled());
    j.txtPortaRelogio->setText(QStringLiteral("17"));
    j.cmdSalvar->click();
    QCOMPARE(avisos.mensagens.size(), 1);
    QVERIFY(avisos.mensagens[0].contains(QStringLiteral("\"Porta do relógio\"")));
    // The refused port stops the save entirely, so the callback that would apply the sensor
    // options is never called.
    QVERIFY(!usado);
    j.txtPortaRelogio->setText(QStringLiteral("3"));
    j.txtToleranciaLevante->setText(QStringLiteral("0,002"));
    j.txtPedidoRelogio->setText(QStringLiteral("?\\r"));
    j.cmdSalvar->click();
    // The count stays at 1, so the second save raises no message of its own.
    QCOMPARE(avisos.mensagens.size(), 1);
    QVERIFY(usado);
    QCOMPARE(usado->Tipo, TipoSensorLevante::RelogioSerial);
    QCOMPARE(usado->PortaRelogio, 3);
    // The 0,002 inches typed become 0.002 × 25.4 = 0.0508 mm.
    QVERIFY(qAbs(usado->ToleranciaMM - 0.0508) < 1e-9);
    // The typed "?\r" keeps a backslash and an r as two characters, and BytesPedido turns that
    // escape into a single carriage-return byte.
    QCOMPARE(BytesPedido(usado->PedidoRelogio), QByteArray("?\r"));
    // An analog input whose unit is no length is said so.
    UnidadeEntrada[4] = QStringLiteral("V");
    j.show();
    j.cmbSensorLevante->setCurrentIndex(int(TipoSensorLevante::Analogica1));
    QVERIFY(j.lblSensorLevante->text().contains(QStringLiteral("deve ser mm ou pol")));
    // Sets the length unit back to millimetres. UnidadeEntrada[4] is still "V" afterwards.
    DefineUnidadeComprimento(0);
}

void TstSettings::geraisPosicaoELevanteVazio()
{
    cConfig c;
    AjusteFinoSetPoint = 5;
    cAvisosRegistrados avisos;
    cContextoGerais ctx;
    // Only orifice 3 has a base position, 808. With a stored correction of 0, its box opens
    // showing 808.
    ctx.PosicaoBase = [](int i) { return i == 3 ? 808.0 : 0.0; };
    int pontos = 0;
    // Forbidding a change of points means DefinePontos must not be called, while the default count
    // is still stored.
    ctx.PodeMudarPontos = [] { return false; };
    ctx.DefinePontos = [&](int n) { pontos = n; };
    frmConfigGerais j(c, avisos, ctx);
    QSignalSpy tabela(&j, &frmConfigGerais::tabelaMudou);
    j.show();
    QCOMPARE(j.txtPassosDoOrificio[3]->text(), QStringLiteral("808"));
    j.txtPassosDoOrificio[3]->setText(QStringLiteral("820"));
    j.txtLevante[2]->clear();
    j.txtNumMedidas->setText(QStringLiteral("8"));
    // Fine adjustment at its middle shows 0 and stores 5.
    j.hscAjuste[1]->setValue(5);
    QCOMPARE(j.lblAdjFino->text(), QStringLiteral("0"));
    j.hscAjuste[0]->setValue(10);
    QCOMPARE(j.lblNivelEstab->text(), QStringLiteral("0,10"));
    j.cmdSalvar->click();
    QVERIFY(avisos.mensagens.isEmpty());
    // 820 typed minus the base of 808 gives a correction of 12.
    QCOMPARE(c.CorrecaoPosicaoOrificio[3], 12);
    // An emptied lift box is stored as 0 and shown empty again when the window reopens.
    QCOMPARE(c.LevantesPadrao[2], 0.0);
    QCOMPARE(c.NumMedidasPadrao, 8);
    // A test in progress keeps its own number of points.
    QCOMPARE(pontos, 0);
    QCOMPARE(AjusteFinoSetPoint, 5);
    QCOMPARE(c.ToleranciaSetPoint, 0.1f);
    // A save that changes the table settings emits tabelaMudou exactly once.
    QCOMPARE(tabela.size(), 1);
    j.show();
    QVERIFY(j.txtLevante[2]->text().isEmpty());
    QCOMPARE(j.txtPassosDoOrificio[3]->text(), QStringLiteral("820"));
    // "Cancelar" stores nothing.
    const QString antes = ResumoGerais(c);
    j.txtDentesSwirl->setText(QStringLiteral("20"));
    j.cmdFechar->click();
    QCOMPARE(ResumoGerais(c), antes);
    // Going from a bad value to "Cancelar" shows no message.
    j.show();
    // The window has to be active for focus changes to send focus events. Without them the check
    // on leaving a box would never run.
    QApplication::setActiveWindow(&j);
    QVERIFY(QTest::qWaitForWindowActive(&j));
    j.txtDentesSwirl->setFocus();
    j.txtDentesSwirl->setText(QStringLiteral("abc"));
    // Moving focus from a bad value to Cancelar must stay silent, so the operator can abandon the
    // edit without a message.
    j.cmdFechar->setFocus();
    QVERIFY(avisos.mensagens.isEmpty());
    // Going anywhere else does.
    j.txtDentesSwirl->setFocus();
    j.txtDentesSwirl->setText(QStringLiteral("abcd"));
    // Moving focus to any other control validates the box, which raises one message.
    j.txtNumMedidas->setFocus();
    QCOMPARE(avisos.mensagens.size(), 1);
    j.cmdFechar->click();
    QCOMPARE(ResumoGerais(c), antes);
}

// The maximum of the pressure scale takes whole numbers from 0 to 3000. Both edges are accepted,
// while 3001, a fraction and text are refused.
void TstSettings::escalasUnidadesEMaximo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("dentro") << "600" << true;
    QTest::newRow("borda") << "3000" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("fora") << "3001" << false;
    QTest::newRow("fração") << "40,5" << false;
    QTest::newRow("texto") << "abc" << false;
}

void TstSettings::escalasUnidadesEMaximo()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceito);
    cConfig c;
    cAvisosRegistrados avisos;
    UnidadeFluxo = QStringLiteral("Cfm");
    DefineUnidadeComprimento(0);
    frmConfigEscalas j(c, avisos);
    // The spies count the announcements on the shared notifier: one per unit change, and one for
    // the scales when the window closes.
    QSignalSpy mudou(&cNotificadorUnidades::instancia(), &cNotificadorUnidades::unidadesMudaram);
    QSignalSpy aplicadas(&cNotificadorUnidades::instancia(), &cNotificadorUnidades::escalasAplicadas);
    j.show();
    QCOMPARE(j.cmbFluxo->currentIndex(), 0);
    // A choice takes effect at once and is announced.
    j.cmbFluxo->setCurrentIndex(1);
    QCOMPARE(UnidadeFluxo, QStringLiteral("L/s"));
    j.cmbTamanho->setCurrentIndex(2);
    QCOMPARE(UnidadeComprimento, QStringLiteral("Pol"));
    QCOMPARE(UnidadeArea, QStringLiteral("Pol²"));
    // Each of the two combo changes is announced once, and nothing about the scales is announced
    // while the window is still open.
    QCOMPARE(mudou.size(), 2);
    QCOMPARE(aplicadas.size(), 0);

    Digita(j.txtMaxCarga, texto);
    if (aceito) {
        QVERIFY(avisos.mensagens.isEmpty());
        QCOMPARE(c.MaximoEscalaPressao, int(LeNumero(texto)));
    } else {
        QCOMPARE(avisos.mensagens.size(), 1);
        QVERIFY(avisos.mensagens[0].contains(QStringLiteral("\"Máximo da Escala da Pressão de Teste\" aceita números inteiros entre 0 e 3000.")));
        // A fresh cConfig holds 40 here. A refused entry keeps that value and puts "40" back in
        // the box.
        QCOMPARE(c.MaximoEscalaPressao, 40);
        QCOMPARE(j.txtMaxCarga->text(), QStringLiteral("40"));
    }
    j.cmdFechar->click();
    QVERIFY(!j.isVisible());
    // Closing the window announces the applied scales exactly once, whether or not the typed
    // maximum was accepted.
    QCOMPARE(aplicadas.size(), 1);
    UnidadeFluxo = QStringLiteral("Cfm");
    DefineUnidadeComprimento(0);
}

void TstSettings::calibracaoNaoArredondaAoAbrirTabESalvar()
{
    cConfig c;
    c.GanhoEntrada = {1.23456789012, 0.987654321987, 2.5, -3.000000123, 1, 17999.9999999};
    c.OffsetEntrada = {0.0000004, -0.123456789, 0, 5.55555555, 0, -17998.12345678};
    const auto ganho = c.GanhoEntrada;
    const auto offset = c.OffsetEntrada;
    cAvisosRegistrados avisos;
    // The lambda supplies the raw input readings that the window shows beside each row.
    frmCalibEntradas j(c, avisos, [] { return std::array<double, 6>{10, 2, 0, 1.5, 0, 0}; });
    j.show();
    QApplication::setActiveWindow(&j);
    QVERIFY(QTest::qWaitForWindowActive(&j));
    // Every row, the flow pressure's included, with 6 decimals.
    QCOMPARE(j.txtMult[1]->text(), QStringLiteral("0,987654"));
    QCOMPARE(j.txtSomar[1]->text(), QStringLiteral("-0,123457"));
    QCOMPARE(j.txtMult[0]->text(), QStringLiteral("1,234568"));
    // Tab through every box and Return on some of them, then "Salvar".
    j.txtMult[0]->setFocus();
    // Thirty steps are enough to visit every box at least once. Return is pressed only on line
    // edits; other controls just receive Tab.
    for (int i = 0; i < 30; ++i) {
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        if (auto* e = qobject_cast<QLineEdit*>(foco)) QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    j.cmdSalvar->click();
    QVERIFY(avisos.mensagens.isEmpty());
    QCOMPARE(c.GanhoEntrada, ganho);
    QCOMPARE(c.OffsetEntrada, offset);
    // Only the box the operator changes is stored, as typed.
    j.show();
    Digita(j.txtMult[2], QStringLiteral("1,0000001234"));
    // A changed box is stored with full precision as soon as Return confirms it, before Salvar is
    // clicked.
    QCOMPARE(c.GanhoEntrada[2], 1.0000001234);
    j.cmdSalvar->click();
    QCOMPARE(c.GanhoEntrada[0], ganho[0]);
    QCOMPARE(c.GanhoEntrada[2], 1.0000001234);
}

// Gains and offsets share the range -17999 to 18000. Both edges are accepted and 18000,5 is
// refused.
void TstSettings::calibracaoFaixasDoGanho_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("dentro") << "2,5" << true;
    QTest::newRow("borda alta") << "18000" << true;
    QTest::newRow("borda baixa") << "-17999" << true;
    QTest::newRow("fora") << "18000,5" << false;
    QTest::newRow("texto") << "abc" << false;
}

void TstSettings::calibracaoFaixasDoGanho()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceito);
    cConfig c;
    cAvisosRegistrados avisos;
    frmCalibEntradas j(c, avisos, [] { return std::array<double, 6>{}; });
    j.show();
    // The same text goes into input 1's gain box and input 0's offset box. Each is checked against
    // its own stored value and the field name its refusal message uses.
    for (QLineEdit* caixa : {j.txtMult[1], j.txtSomar[0]}) {
        const bool ganho = caixa == j.txtMult[1];
        const double antes = ganho ? c.GanhoEntrada[1] : c.OffsetEntrada[0];
        const QString textoAntes = caixa->text();
        Digita(caixa, texto);
        const double depois = ganho ? c.GanhoEntrada[1] : c.OffsetEntrada[0];
        if (aceito) {
            QCOMPARE(depois, LeNumero(texto));
        } else {
            QCOMPARE(depois, antes);
            QCOMPARE(caixa->text(), textoAntes);
            QVERIFY(avisos.mensagens.last().contains(ganho ? QStringLiteral("\"Multiplicar por (Pressão de Fluxo)\"")
                                                           : QStringLiteral("\"e somar (Pressão de Teste)\"")));
            QVERIFY(avisos.mensagens.last().contains(QStringLiteral("entre -17999 e 18000")));
        }
    }
    // "Cancelar" keeps what was taken when leaving the box.
    j.cmdCancelar->click();
    // The accepted value was stored when Return confirmed it, so Cancelar does not undo it.
    if (aceito) QCOMPARE(c.GanhoEntrada[1], LeNumero(texto));
}

void TstSettings::calibracaoDesabilitarEntrada()
{
    cConfig c;
    cAvisosRegistrados avisos;
    UnidadePressaoTeste = QStringLiteral("PolH2O");
    c.GanhoEntrada[2] = 2;
    c.OffsetEntrada[2] = 1;
    frmCalibEntradas j(c, avisos, [] { return std::array<double, 6>{0, 0, 3, 0, 0, 0}; });
    j.show();
    // Input 2 reads 3 raw, shown as "3,00". With gain 2 and offset 1 this gives 3 × 2 + 1 = 7,
    // shown as "7,00".
    QCOMPARE(j.lblNumOri[2]->text(), QStringLiteral("3,00"));
    QCOMPARE(j.lblNum[2]->text(), QStringLiteral("7,00"));
    j.chkEnable[2]->setChecked(false);
    j.AtualizaLeituras();
    // Once the input is unchecked, its calibrated reading shows "0" and its gain box is disabled,
    // but the stored flag is still unchanged.
    QCOMPARE(j.lblNum[2]->text(), QStringLiteral("0"));
    QVERIFY(!j.txtMult[2]->isEnabled());
    // Readings that are not live show dashes.
    j.DadosValidos = [] { return false; };
    j.AtualizaLeituras();
    QCOMPARE(j.lblNumOri[2]->text(), QStringLiteral("---"));
    QCOMPARE(j.lblNum[0]->text(), QStringLiteral("---"));
    j.DadosValidos = [] { return true; };
    // The stored flag changes only on "Salvar".
    QVERIFY(c.EntradaHabilitada[2]);
    j.cmdSalvar->click();
    QVERIFY(!c.EntradaHabilitada[2]);
}


// A data root and a test folder named outside Windows-1252 survive a restart: Config.ini keeps
// its bytes ("?"), the whole name is kept beside it, and nothing is said about it.
void TstSettings::pastaForaDoWindows1252()
{
    // The root is named with characters that windows-1252 cannot hold. This override stays in
    // force until the next cAmbiente sets the root again.
    QTemporaryDir base;
    const QString raiz = base.filePath(QStringLiteral("Łódź"));
    QVERIFY(QDir().mkpath(raiz));
    qputenv("TAVRINO_RAIZ", raiz.toUtf8());
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    // The first load writes the defaults. Its messages are cleared so that the checks below see
    // only what the later loads and writes report.
    CarregaConfigDe(s);
    avisos.Limpa();
    // The first start: the default folder is the data root itself.
    {
        cSistema outra(&avisos);
        outra.Variaveis.CarregaDescritores();
        CarregaConfigDe(outra);
        QCOMPARE(QDir::cleanPath(outra.Config.PastaProximo), QDir::cleanPath(raiz));
    }
    const QString pasta = raiz + QStringLiteral("/Cabeçotes Łukasz");
    QVERIFY(QDir().mkpath(pasta));
    s.Config.PastaProximo = pasta + QLatin1Char('/');
    // Writes twice, so that rewriting a folder name which cannot be encoded also has to stay
    // silent and succeed.
    QVERIFY(GravaConfigDe(s));
    QVERIFY(GravaConfigDe(s));
    cSistema depois(&avisos);
    depois.Variaveis.CarregaDescritores();
    CarregaConfigDe(depois);
    QCOMPARE(QDir::cleanPath(depois.Config.PastaProximo), QDir::cleanPath(pasta));
    QVERIFY2(avisos.mensagens.isEmpty() && avisos.avisos.isEmpty(),
             qPrintable(avisos.mensagens.join(u'|') + avisos.avisos.join(u'|')));
    // The settings file itself keeps the code page's bytes.
    QFile f(raiz + QStringLiteral("/Config/Config.ini"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("Cabe\xE7otes ?ukasz"));
}


// A settings folder that keeps nothing is found at start and named once; changes made meanwhile
// say nothing more, and are written again once the folder takes them.
void TstSettings::pastaSomenteLeituraDitaUmaVez()
{
    cAmbiente a;
    // Starting up creates Config.ini, so the folder is then made read-only with a file already in
    // it.
    a.s.CarregaInicio();
    const QString pasta = a.Raiz() + QStringLiteral("/Config");
    QVERIFY(QFileInfo::exists(pasta + QStringLiteral("/Config.ini")));
    const QFileDevice::Permissions rw = QFile::permissions(pasta);
    QVERIFY(QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    {
        // The block keeps the capability reduction alive for the checks inside it and restores the
        // capabilities when it ends.
        cSemPassePermissoes semPasse;
        // If a probe file can still be created despite the read-only mode, the folder cannot show
        // the read-only case. The permissions are put back and the test is skipped.
        QTemporaryFile sonda(pasta + QStringLiteral("/sondaXXXXXX"));
        if (sonda.open()) {
            QFile::setPermissions(pasta, rw);
            QSKIP("this process writes into a read-only folder");
        }
        cAvisosRegistrados avisos;
        cSistema s(&avisos);
        s.CarregaInicio();
        // Starting up against the read-only folder gives exactly one message, naming the folder
        // with native separators.
        QCOMPARE(avisos.mensagens.size(), 1);
        QVERIFY2(avisos.mensagens.first().contains(QDir::toNativeSeparators(pasta)), qPrintable(avisos.mensagens.first()));
        // Change after change, nothing more is said.
        s.Config.DentesSwirl = 12;
        // Writing the settings or Gardo.ini fails again and again, yet the message count stays at
        // 1 and nothing is added to avisos.
        QVERIFY(!GravaConfigDe(s));
        QVERIFY(!GravaGardo(s.Config, s.Avisos()));
        QVERIFY(!GravaConfigDe(s));
        QCOMPARE(avisos.mensagens.size(), 1);
        QVERIFY(avisos.avisos.isEmpty());
        // Writable again: the next change is kept, silently.
        QVERIFY(QFile::setPermissions(pasta, rw));
        s.Config.DentesSwirl = 13;
        QVERIFY(GravaConfigDe(s));
        QCOMPARE(avisos.mensagens.size(), 1);
        cSistema depois(&avisos);
        depois.Variaveis.CarregaDescritores();
        CarregaConfigDe(depois);
        QCOMPARE(depois.Config.DentesSwirl, 13);
    }
    // Sets the folder's permissions back so that the temporary root can be removed.
    QFile::setPermissions(pasta, rw);
}

// QTEST_MAIN builds the application object that the widget tests need and runs every slot. The moc
// include is needed because TstSettings is declared with Q_OBJECT in this .cpp.
QTEST_MAIN(TstSettings)
#include "tst_settings.moc"
