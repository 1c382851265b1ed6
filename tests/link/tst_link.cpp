// The serial link end to end against the bench emulator over a real pty.
#include "aguarda.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "app/sistema.h"
#include "bancosimulado.h"
#include "sistemaconectado.h"
#include "link/montagemresposta.h"
#include "link/ui/frmconfigpc.h"
#include "link/ui/frminf.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QSerialPort>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

bool Espera(const std::function<bool()>& c, int ms) { return AguardaCondicao(c, ms); }

// A system with the descriptor lists loaded and the port of the emulator opened, marked
// connected without the connection check (the transaction layer on its own).
struct cEnlaceDireto {
    // Declared before s because s is built from &avisos; members are initialised in declaration
    // order, so swapping them would hand the system a pointer to an object not yet built.
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    // The port defaults to 1, which these tests pair with a cBancoSimulado built without a port
    // argument.
    explicit cEnlaceDireto(int porta = 1)
    {
        // Descriptors are loaded before anything names a variable, as EscreveVariavel, LeVariavel
        // and LeTabelaBanco do in the tests below.
        s.Variaveis.CarregaDescritores();
        s.Enlace.DefinePorta(porta);
        s.Conexao.AbrePorta(false, true);
        s.Enlace.DefineBancoConectado(true);
    }
};

// Runs the port scan to its end; true when it found a flow bench.
bool Localiza(cSistema& s, bool mensagens)
{
    // The spy is made before LocalizaBanco is called so that a buscaTerminada emitted inside the
    // call itself is still caught.
    QSignalSpy fim(&s.Conexao, &cConexao::buscaTerminada);
    // A false return means no scan started, for instance while LocalizacaoAtiva is already set, so
    // there is no signal to wait for.
    if (!s.Conexao.LocalizaBanco(mensagens)) return false;
    // The spy is checked first because wait only sees emissions that come after it starts; 40 s
    // leaves room for a scan that visits several ports in turn.
    if (fim.isEmpty() && !fim.wait(40000)) return false;
    // The first argument of the first emission carries whether a bench was found.
    return fim.first().first().toBool();
}

// Substring search over every line the event log holds; init clears the log before each test, so
// only lines from the running test can match.
bool RegistroContem(const QString& trecho)
{
    for (const QString& l : cRegistroEventos::instancia().Linhas())
        if (l.contains(trecho)) return true;
    return false;
}

} // namespace

// QtTest runs initTestCase once, then init before each private slot, and each private slot as one
// test; a slot ending in _data supplies the rows its namesake fetches.
class TstLink : public QObject
{
    Q_OBJECT
private:
    // Lives as long as the test object, so the path placed in TAVRINO_RAIZ stays valid for every
    // test; QTemporaryDir removes it when the object is destroyed.
    QTemporaryDir m_raiz;

private slots:
    // Set once, before any test builds a cSistema, so each system made below is built after the
    // variable points at the temporary directory.
    void initTestCase() { qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit()); }

    void init()
    {
        // Reset before each test because the text comparisons below, such as "1,50", are written
        // against this separator setting.
        SeparadorDecimal = 1;
        // Clearing and enabling the log here is what keeps RegistroContem from matching a line
        // left by an earlier test.
        cRegistroEventos::instancia().Limpa();
        cRegistroEventos::instancia().DefineAtivo(true);
    }

    void montagemByteAByteIgualAEmBloco_data();
    void montagemByteAByteIgualAEmBloco();
    void montagemSobraDescartaTudo();
    void respostaEmPedacosCompletaNoUltimoByte();
    void respostaCurtaFalhaAposQuatroTicks();
    void byteSobrandoDescartaEPedeParada();
    void bytesSemComandoPendenteSaoSobra();
    void tresFalhasSeguidasDerrubamOBanco();
    void respostaCompletaEntreFalhasZeraContagem();
    void blocoDoTickLidoNoProprioTick_data();
    void blocoDoTickLidoNoProprioTick();
    void adaptadorDesplugadoReabreSozinho();
    void identidadeEAtrito();

    // Discovery and connection.
    void localizaEmOutraPortaEConecta();
    void posConexaoEscreveEmOrdemELeTabela();
    void controladorEmMonitorEhReiniciado();
    void produtoQueNaoEhBancoNaoConecta();
    void bancoQueVoltaNaoRefazPosConexao();
    void portaOcupadaMostraAviso();
    void semPermissaoNaoEhPortaOcupada();
    void desplugarNaIdentificacaoRefazPosConexaoInteira();
    void respostasAtrasadasNuncaMisturamBlocos();
    void umaTransacaoPorVez();
    void buscaParaAVerificacaoDeConexao();

    // Writing variables to the controller.
    void escreveVariavelEnviaBytes();
    void leituraFalhaMantemCopiaAnterior();

    // Windows.
    void janelaDaPortaTrocaTestaELocaliza();
    void janelaDeInformacoesMostraIdentidade();
    void janelaDeInformacoesReportaFalha();
};

// Two rows: the full 27 bytes, and the same bytes one short, so both the completed and the
// still-waiting paths are compared.
void TstLink::montagemByteAByteIgualAEmBloco_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("estado");
    // The explicit length 26 fixes the array to exactly the characters shown; appending 'x' in the
    // first row brings it to the 27 that Inicia expects.
    const QByteArray p("017.302.093000000000012345", 26);
    QTest::newRow("completa") << (p + 'x') << int(cMontagemResposta::Estado::Completa);
    QTest::newRow("falta um") << p << int(cMontagemResposta::Estado::Incompleta);
}

// Checks that feeding the same bytes as one block or one byte at a time ends in the same state,
// reply and missing-byte count.
void TstLink::montagemByteAByteIgualAEmBloco()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, estado);
    cMontagemResposta emBloco, byteAByte;
    emBloco.Inicia(27);
    byteAByte.Inicia(27);
    const auto final = emBloco.Acrescenta(bytes);
    auto ultimo = cMontagemResposta::Estado::Incompleta;
    // Only the state after the last byte is kept; intermediate states are not compared.
    for (char b : bytes) ultimo = byteAByte.Acrescenta(QByteArray(1, b));
    QCOMPARE(int(final), estado);
    QCOMPARE(int(ultimo), estado);
    QCOMPARE(byteAByte.Resposta(), emBloco.Resposta());
    QCOMPARE(byteAByte.Faltando(), emBloco.Faltando());
}

// Covers the three ways a reply can go wrong: too many bytes in one block, a byte after
// completion, and a count that runs out on dropped bytes.
void TstLink::montagemSobraDescartaTudo()
{
    using E = cMontagemResposta::Estado;
    // Exactly 27 bytes, a full reply for Inicia(27), so adding 'x' makes 28.
    const QByteArray resposta("017.302.0930000000000123456", 27);
    cMontagemResposta m;
    m.Inicia(27);
    // When the block overshoots, nothing of it is kept: Sobra with an excess of 1, an empty reply
    // and nothing missing.
    QCOMPARE(m.Acrescenta(resposta + 'x'), E::Sobra);
    QCOMPARE(m.Excesso(), 1);
    QVERIFY(m.Resposta().isEmpty());
    QCOMPARE(m.Faltando(), 0);
    // Delivered one byte at a time the reply completes first, and the extra byte is surplus.
    m.Inicia(27);
    // Here the 27th byte completes the reply before the extra byte exists, so the surplus is
    // judged on its own after Descarta.
    for (char b : resposta) m.Acrescenta(QByteArray(1, b));
    m.Descarta();
    QCOMPARE(m.Acrescenta("x"), E::Sobra);
    QCOMPARE(m.Excesso(), 1);
    // The count ran out on bytes that do not make a reply (some were dropped meanwhile).
    m.Inicia(27);
    // Worked count: 10 bytes held, then dropped by Descarta, then the remaining 17 arrive; 10 + 17
    // = 27 exhausts the count with only 17 bytes in hand, which is Truncada.
    m.Acrescenta(resposta.left(10));
    m.Descarta();
    QCOMPARE(m.Acrescenta(resposta.mid(10)), E::Truncada);
}

// The emulator is told to split its replies, so the link must keep counting down and decode only
// when the last byte of the 27 arrives.
void TstLink::respostaEmPedacosCompletaNoUltimoByte()
{
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    QVERIFY(sim.Comando(QStringLiteral("dividir 3 25")));
    cEnlaceDireto e;
    bool fim = false;
    // A hand-built request for "P": 27 reply bytes, a 30 ms link interval, and a callback that
    // records whether it ended as Concluido.
    cComandoEnlace c;
    c.nome = QStringLiteral("P");
    c.bytes = "P";
    c.tamanho = 27;
    c.intervaloMs = 30;
    c.aoConcluir = [&](ResultadoComando r) { fim = r == ResultadoComando::Concluido; };
    e.s.Enlace.EnviaComando(std::move(c));
    QList<int> faltando;
    bool decodificadaCedo = false;
    // The result of this wait is not checked directly; the assertions after it decide, and the
    // lambda doubles as a sampler.
    Espera([&] {
        // Records each distinct value of BytesFaltando in turn, so the list traces the countdown
        // as pieces arrive.
        if (faltando.isEmpty() || faltando.last() != e.s.Enlace.BytesFaltando()) faltando << e.s.Enlace.BytesFaltando();
        // While bytes are missing the reply is not decoded.
        if (e.s.Enlace.BytesFaltando() > 0 && !e.s.Enlace.UltimoComandoCompleto().isEmpty()) decodificadaCedo = true;
        return e.s.Enlace.UltimoComandoCompleto() == QLatin1String("P");
    }, 2000);
    QVERIFY(!decodificadaCedo);
    QCOMPARE(e.s.Enlace.UltimoComandoCompleto(), QStringLiteral("P"));
    // aoConcluir is waited for separately from UltimoComandoCompleto, so the test does not depend
    // on which of the two is set first.
    QVERIFY(Espera([&] { return fim; }, 1000));
    // At least three distinct counts show the reply came in several pieces rather than all at
    // once.
    QVERIFY2(faltando.size() >= 3, qPrintable(QString::number(faltando.size())));
    QCOMPARE(e.s.Enlace.NumeroSerie, QStringLiteral("000000000012345"));
    QCOMPARE(e.s.Enlace.CodigoProduto, QStringLiteral("17.302.93"));
    QCOMPARE(e.s.Enlace.FalhasSeguidas(), 0);
}

// A reply one byte short must fail by time-out, not hang, and must be counted as one failure with
// the timer stopped afterwards.
void TstLink::respostaCurtaFalhaAposQuatroTicks()
{
    cBancoSimulado sim;
    QVERIFY(sim.Comando(QStringLiteral("curto 1")));
    cEnlaceDireto e;
    QElapsedTimer relogio;
    relogio.start();
    // Transacao sends "P" expecting 27 bytes at a 30 ms interval and returns how the command
    // ended.
    QCOMPARE(Transacao(e.s.Enlace, QStringLiteral("P"), 27, 30, "P"), ResultadoComando::SemResposta);
    const qint64 decorrido = relogio.elapsed();
    // Four ticks of 30 ms without a byte; the reply's own bytes arrive within the first.
    QVERIFY2(decorrido >= 115 && decorrido < 400, qPrintable(QString::number(decorrido)));
    QVERIFY(e.s.Enlace.UltimoComandoCompleto() != QLatin1String("P"));
    QCOMPARE(e.s.Enlace.FalhasSeguidas(), 1);
    // The one byte still missing is left in the count after the failure, matching the "curto 1"
    // setting.
    QCOMPARE(e.s.Enlace.BytesFaltando(), 1);
    QVERIFY(!e.s.Enlace.TimerCOMMAtivo());
    // The log line names the command and the bytes still missing, which is what a maintainer would
    // grep for.
    QVERIFY(RegistroContem(QStringLiteral("Comando Falhou. Comando: <P> Bytes restantes : 1 numero: 3  FALHA: 0")));
}

// One byte too many after an "F" reply must make the command fail, log the surplus, ask the
// controller to stop, and leave the link free.
void TstLink::byteSobrandoDescartaEPedeParada()
{
    cBancoSimulado sim;
    QVERIFY(sim.Comando(QStringLiteral("sobra 1")));
    cEnlaceDireto e;
    // "F" expects 3 bytes; the surplus byte makes the result anything but Concluido, and the
    // firmware revision is left empty.
    QVERIFY(Transacao(e.s.Enlace, QStringLiteral("F"), 3, 30, "F") != ResultadoComando::Concluido);
    QVERIFY(e.s.Enlace.RevisaoFirmware.isEmpty());
    QVERIFY(RegistroContem(QStringLiteral("Apos o comando<F> foram recebidos  1 bytes sem destino especifico.")));
    // The stop request shows up on the emulator side as exactly 22 commands named "j".
    QVERIFY(Espera([&] { return sim.ComandosRecebidos(QStringLiteral("j")).size() == 22; }, 1000));
    // The link is usable again at once.
    QCOMPARE(Transacao(e.s.Enlace, QStringLiteral("F"), 3, 30, "F"), ResultadoComando::Concluido);
    QCOMPARE(e.s.Enlace.RevisaoFirmware, QStringLiteral("154"));
}

// Bytes that arrive with no command pending are surplus too, logged with an empty command name.
void TstLink::bytesSemComandoPendenteSaoSobra()
{
    cBancoSimulado sim;
    cEnlaceDireto e;
    QVERIFY(sim.Comando(QStringLiteral("lixo 5")));
    QVERIFY(Espera([&] { return RegistroContem(QStringLiteral("bytes sem destino especifico.")); }, 1000));
    QVERIFY(RegistroContem(QStringLiteral("Apos o comando<> foram recebidos ")));
    // Garbage may arrive in more than one piece: each piece asks the controller to stop.
    QVERIFY(Espera([&] { return sim.ComandosRecebidos(QStringLiteral("j")).size() >= 22; }, 1000));
    // A short pause so any stop request still on its way is counted before the check below.
    AguardaProcessando(100);
    // A multiple of 22 means only whole stop requests went out, one per piece of garbage, never a
    // partial one.
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("j")).size() % 22, 0);
}

// Three failures in a row must mark the bench lost, start the connection check at 200 ms and stop
// the block polling.
void TstLink::tresFalhasSeguidasDerrubamOBanco()
{
    cBancoSimulado sim;
    cEnlaceDireto e;
    e.s.Enlace.HabilitaLeitura(true);
    e.s.TimerUpdate.start();
    // Waiting for three blocks first ensures polling is live before the bench goes silent.
    QVERIFY(Espera([&] { return e.s.Enlace.BlocosRecebidos >= 3; }, 2000));
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QVERIFY(Espera([&] { return e.s.Enlace.BancoDesconectado(); }, 3000));
    // Exactly three, so the bench is dropped at the third failure and no further failures are
    // counted after it.
    QCOMPARE(e.s.Enlace.FalhasSeguidas(), 3);
    QVERIFY(e.s.Conexao.Connect_Check.isActive());
    QCOMPARE(e.s.Conexao.Connect_Check.interval(), 200);
    QVERIFY(RegistroContem(QStringLiteral("Comunicacao caiu. Ocorreram 3 falhas em sequencia")));
    // No block requests go out while the bench is lost.
    const int pedidos = sim.ComandosRecebidos(QStringLiteral("LER")).size();
    AguardaProcessando(300);
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("LER")).size(), pedidos);
}

// The emulator drops some requests; a complete reply between drops must reset the failure count so
// the bench is never lost.
void TstLink::respostaCompletaEntreFalhasZeraContagem()
{
    cBancoSimulado sim;
    QVERIFY(sim.Comando(QStringLiteral("descartar 3")));
    cEnlaceDireto e;
    e.s.Enlace.HabilitaLeitura(true);
    e.s.TimerUpdate.start();
    int maximo = 0;
    // Each dropped request costs four link intervals before the next one goes: about 16 blocks
    // come in 2.5 s, too close to the bound on a loaded machine, so the look lasts 3.5 s.
    Espera([&] {
        maximo = qMax(maximo, e.s.Enlace.FalhasSeguidas());
        return false;
    }, 3500);
    QVERIFY(!e.s.Enlace.BancoDesconectado());
    // A maximum of 1 means no two failures were ever consecutive: each drop was followed by a
    // reply that reset the count.
    QVERIFY(maximo <= 1);
    QVERIFY(e.s.Enlace.BlocosRecebidos > 15);
}

// One row at line speed and one with the emulator answering 20 ms late.
void TstLink::blocoDoTickLidoNoProprioTick_data()
{
    QTest::addColumn<int>("atraso");
    QTest::newRow("ritmo da linha") << 0;
    QTest::newRow("20 ms atrasado") << 20;
}

void TstLink::blocoDoTickLidoNoProprioTick()
{
    // At line speed the block a tick asks for is read whole before that tick ends, so the
    // screen never shows a block one tick old; a block that comes late is taken when it comes,
    // and the tick does not wait for it.
    QFETCH(int, atraso);
    cBancoSimulado sim;
    QVERIFY(sim.Pronto());
    if (atraso > 0) QVERIFY(sim.Comando(QStringLiteral("atraso %1").arg(atraso)));
    cEnlaceDireto e;
    int ticks = 0, lidosNoTick = 0;
    // Runs on each tick signal; when no reply is owed at that moment, the block the tick asked for
    // has already been read.
    QObject::connect(&e.s, &cSistema::tickAtualizacao, &e.s, [&] {
        ++ticks;
        if (!e.s.Enlace.RespostaDevida()) ++lidosNoTick;
    });
    e.s.Enlace.HabilitaLeitura(true);
    e.s.TimerUpdate.start();
    AguardaProcessando(3000);
    e.s.TimerUpdate.stop();
    // More than 30 ticks in 3 s shows the update timer kept firing throughout.
    QVERIFY(ticks > 30);
    QCOMPARE(e.s.Enlace.FalhasSeguidas(), 0);
    // ticks is above 30 here, so quint64(ticks) - 2 cannot wrap; the blocks may trail the ticks by
    // at most two.
    QVERIFY2(e.s.Enlace.BlocosRecebidos >= quint64(ticks) - 2, qPrintable(QString::number(e.s.Enlace.BlocosRecebidos)));
    // At line speed at least a quarter of the ticks must find their block already in; with the
    // delay, at most a tenth.
    if (atraso == 0)
        QVERIFY2(lidosNoTick * 4 >= ticks, qPrintable(QStringLiteral("%1 de %2").arg(lidosNoTick).arg(ticks)));
    else
        // A tick that itself runs 20 ms late (a loaded machine) may find its block in: rare.
        QVERIFY2(lidosNoTick * 10 <= ticks, qPrintable(QStringLiteral("%1 de %2").arg(lidosNoTick).arg(ticks)));
}

// Unplugging the adapter must close the port, show a non-blocking notice, invalidate measurements,
// and reopen by itself on replug.
void TstLink::adaptadorDesplugadoReabreSozinho()
{
    cBancoSimulado sim;
    cEnlaceDireto e;
    e.s.Enlace.HabilitaLeitura(true);
    e.s.TimerUpdate.start();
    // The colour spy is made before the unplug so both the red and the later green emissions are
    // recorded.
    QSignalSpy cores(&e.s.Enlace, &cEnlace::corLinkMudou);
    QVERIFY(Espera([&] { return e.s.Enlace.BlocosRecebidos >= 2; }, 2000));
    QVERIFY(sim.Comando(QStringLiteral("desplugar")));
    QVERIFY(Espera([&] { return e.s.Enlace.RecuperandoUSB(); }, 2000));
    QVERIFY(!e.s.Enlace.Serial.PortOpen());
    // The notice stays up, without blocking, for as long as the adapter is gone.
    QCOMPARE(e.avisos.permanentes, QStringList{TextoErroUSB});
    QCOMPARE(cores.first().first().toUInt(), CorVermelha);
    // After 300 ms the recovery is still running, the notice still open and the measurement data
    // still invalid.
    AguardaProcessando(300);
    QVERIFY(e.s.Enlace.RecuperandoUSB());
    QVERIFY(e.avisos.permanenteAberto);
    QVERIFY(!e.s.Medicao.DadosValidos());
    QVERIFY(sim.Comando(QStringLiteral("replugar")));
    QVERIFY(Espera([&] { return !e.s.Enlace.RecuperandoUSB(); }, 2000));
    QVERIFY(e.s.Enlace.Serial.PortOpen());
    QVERIFY(!e.avisos.permanenteAberto);
    // The last colour emitted, not the first, is green, since red was emitted earlier in the same
    // spy.
    QCOMPARE(cores.last().first().toUInt(), CorVerde);
    QVERIFY(RegistroContem(QStringLiteral("USB desconectado")));
    QVERIFY(RegistroContem(QStringLiteral("Abriu ")));
    // Polling goes on through the new device.
    const quint64 antes = e.s.Enlace.BlocosRecebidos;
    QVERIFY(Espera([&] { return e.s.Enlace.BlocosRecebidos >= antes + 3; }, 2000));
    QVERIFY(e.s.Medicao.DadosValidos());
}

// Reads the identity and the friction table, then shows that a silent bench fails each read after
// retries and clears the friction constant.
void TstLink::identidadeEAtrito()
{
    cBancoSimulado sim(1, {QStringLiteral("--serie"), QStringLiteral("398105527002004")});
    cEnlaceDireto e;
    // Resultado hands the call a completion callback and returns the outcome it reports.
    QVERIFY(Resultado([&](auto f) { e.s.Enlace.ECU_Ler_CodigoESerial(f); }));
    QVERIFY(Resultado([&](auto f) { e.s.Enlace.ECU_Ler_Nome(f); }));
    QVERIFY(Resultado([&](auto f) { e.s.Enlace.ECU_Ler_RevSoft(f); }));
    QVERIFY(Resultado([&](auto f) { e.s.Enlace.ECU_Ler_RevHard(f); }));
    QCOMPARE(e.s.Enlace.NumeroSerie, QStringLiteral("398105527002004"));
    // The tests pin the lengths the emulator returns: a 50-character name and a 2-character
    // hardware revision.
    QCOMPARE(e.s.Enlace.NomeProduto.size(), 50);
    QCOMPARE(e.s.Enlace.RevisaoHardware.size(), 2);
    QVERIFY(Resultado([&](auto f) { e.s.Enlace.LeAtrito(f); }));
    // Only the signs and order of entries 1 and 6 are checked, not their values.
    QVERIFY(e.s.Enlace.TabelaConstantes[1] > 0);
    QVERIFY(e.s.Enlace.TabelaConstantes[6] > e.s.Enlace.TabelaConstantes[1]);
    QVERIFY(e.s.Enlace.LinhaLivre());
    // A silent "F" is tried three times, about a second each.
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!Resultado([&](auto f) { e.s.Enlace.ECU_Ler_RevSoft(f); }));
    // Each try ends when the link timer gives it up (four 30 ms intervals), not at a second.
    QVERIFY(relogio.elapsed() >= 3 * 115);
    // Four "F" in total: the one that succeeded before the bench went mute plus the three silent
    // tries.
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("F")).size(), 4);
    QVERIFY(!Resultado([&](auto f) { e.s.Enlace.LeAtrito(f); }));
    // Unlike the variable table, a failed friction read does not keep the old copy: entry 1 goes
    // back to 0.0.
    QCOMPARE(e.s.Enlace.TabelaConstantes[1], 0.0);
}

namespace {
// A system with polling started but the port not yet opened; Conecta goes through the full
// connection path, not the direct marking used by cEnlaceDireto.
struct cConexaoTeste {
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    // Declared after s so the system exists when the spy attaches; it counts portaDefinida
    // emissions from construction on.
    QSignalSpy gravacoes{&s.Conexao, &cConexao::portaDefinida};
    cConexaoTeste()
    {
        s.Variaveis.CarregaDescritores();
        s.Enlace.HabilitaLeitura(true);
        s.TimerUpdate.start();
    }
    bool Conecta(int porta)
    {
        s.Enlace.DefinePorta(porta);
        s.Conexao.AbrePorta(false, false);
        // Success means the displayed status reached "Conectado" within 5 s, not merely that the
        // port opened.
        return AguardaCondicao([this] { return s.Conexao.StatusExibido == QLatin1String("Conectado"); }, 5000);
    }
};
} // namespace

// With the emulator on port 4, opening port 1 fails and the scan must settle on port 4, announce
// it once and connect.
void TstLink::localizaEmOutraPortaEConecta()
{
    cBancoSimulado sim(4);
    cConexaoTeste c;
    c.s.Enlace.DefinePorta(1);
    QVERIFY(!c.s.Conexao.AbrePorta(false, false));
    QVERIFY(Localiza(c.s, true));
    QCOMPARE(c.s.Enlace.PortaNumero, 4);
    QCOMPARE(c.s.Enlace.PortaNome, QStringLiteral("COM4"));
    // One portaDefinida emission for the port the scan settled on.
    QCOMPARE(c.gravacoes.size(), 1);
    QCOMPARE(c.avisos.avisos, QStringList{QStringLiteral("Banco de Fluxo encontrado na porta COM4")});
    QVERIFY(c.avisos.textos.contains(QStringLiteral("Procurando Eletrônica na porta COM4")));
    QVERIFY(Espera([&] { return c.s.Conexao.StatusExibido == QLatin1String("Conectado"); }, 5000));
    QCOMPARE(c.s.Conexao.CorStatusConexao, CorVerde);
    QVERIFY(!c.s.Enlace.BancoDesconectado());
    QVERIFY(Espera([&] { return c.s.Enlace.BlocosRecebidos > 5; }, 3000));
    // A scan while one runs is refused.
    c.s.Conexao.LocalizacaoAtiva = true;
    QVERIFY(!c.s.Conexao.LocalizaBanco(true));
}

// The post-connection sequence must write the operating mode and the PC-side values in a fixed
// order, then read the whole block back.
void TstLink::posConexaoEscreveEmOrdemELeTabela()
{
    cBancoSimulado sim;
    cConexaoTeste c;
    // PC-side values as the settings file would leave them.
    c.s.Variaveis.EscreveVariavel(QStringLiteral("CargaAjustada"), 50, 0, 0);
    c.s.Variaveis.EscreveVariavel(QStringLiteral("SetPointVelocidade"), 1234, 0, 0);
    c.s.Variaveis.EscreveVariavel(QStringLiteral("SetPointRotacao"), 3000, 0, 0);
    c.s.Variaveis.EscreveVariavel(QStringLiteral("SetPointTorque"), 271, 0, 0);
    c.s.Variaveis.EscreveVariavel(QStringLiteral("PID_Kp"), 1.5, 0, 0);
    c.s.Variaveis.EscreveVariavel(QStringLiteral("PID_Ki"), 0.02, 0, 0);
    c.s.Variaveis.EscreveVariavel(QStringLiteral("PID_Kd"), 0.5, 0, 0);
    QSignalSpy conectado(&c.s, &cSistema::conectado);
    QVERIFY(c.Conecta(1));
    // The signal may already have been emitted during Conecta, in which case wait times out but
    // the spy still holds one emission.
    QVERIFY(conectado.wait(5000) || conectado.size() == 1);

    QStringList escritas;
    // section from field 2 drops the first two space-separated fields of each transcript line,
    // leaving the bytes sent.
    for (const QString& l : sim.ComandosRecebidos(QStringLiteral("W"))) escritas << l.section(QLatin1Char(' '), 2);
    const QStringList esperadas{
        "57 00 01 00 01 00",    // MododeOperacao 0
        "57 00 02 00 02 01 F4", // CargaAjustada 50 % (raw 500)
        "57 00 06 00 02 04 D2", // SetPointVelocidade 1234
        "57 00 08 00 02 0B B8", // SetPointRotacao 3000
        "57 00 0A 00 02 01 0F", // SetPointTorque 271
        "57 00 0C 00 02 00 96", // PID_Kp 1.5
        "57 00 0E 00 02 00 C8", // PID_Ki 0.02
        "57 00 10 00 02 00 32", // PID_Kd 0.5
    };
    // A subsequence match: the expected writes must appear in this order, though other writes may
    // come between them.
    int k = 0;
    for (const QString& w : escritas)
        if (k < esperadas.size() && w == esperadas[k]) ++k;
    QVERIFY2(k == esperadas.size(), qPrintable(escritas.join(QLatin1String(" | "))));
    // Then the whole block is read back, and the identity and coefficients.
    const QStringList todas = sim.Transcricao();
    int ultimaEscrita = -1, leitura = -1;
    for (int i = 0; i < todas.size(); ++i) {
        // ultimaEscrita keeps moving to the latest write to that address, while leitura is fixed
        // at the first block read seen after any such write.
        if (todas[i].contains(QLatin1String(" W 57 00 10 "))) ultimaEscrita = i;
        if (todas[i].contains(QLatin1String(" r 72 00 00 00 1E")) && leitura < 0 && ultimaEscrita >= 0) leitura = i;
    }
    // So no write to that address may follow the block read that came after it.
    QVERIFY(leitura > ultimaEscrita);
    QVERIFY(!sim.ComandosRecebidos(QStringLiteral("l")).isEmpty());
    // Bytes 12 to 17 of the emulator's configuration block hold the three PID values written
    // above.
    QCOMPARE(sim.BlocoConfiguracao().mid(12, 6), QByteArray("\x00\x96\x00\xC8\x00\x32", 6));
    QVERIFY(c.s.Controle.MenuPidHabilitado);
    QVERIFY(c.s.Disco.ConstanteFluxo > 0);
    QCOMPARE(c.s.Disco.ConstanteFluxo, c.s.Enlace.TabelaConstantes[1]);
    QCOMPARE(c.s.Disco.NumOrificios, 6);
    // The disc table the tests pin: six orifices, with entry 6 at 420.
    QCOMPARE(c.s.Disco.FluxoNominalOrificio[6], 420);
    QVERIFY(c.s.Enlace.LinhaLivre());
    QVERIFY(c.s.Enlace.LeituraHabilitada());
}

// A controller found in monitor mode must be sent a reset during the automatic connection.
void TstLink::controladorEmMonitorEhReiniciado()
{
    cBancoSimulado sim(1, {QStringLiteral("--monitor")});
    cConexaoTeste c;
    QVERIFY(c.Conecta(1));
    QVERIFY(!sim.ComandosRecebidos(QStringLiteral("RESET")).isEmpty());
    QVERIFY(RegistroContem(QStringLiteral("Detectou monitor no timer de conexao automatica...Enviando Comando de Reset...")));
}

// A product with another code answers the scan, but the connection check must reject it and keep
// asking.
void TstLink::produtoQueNaoEhBancoNaoConecta()
{
    cBancoSimulado sim(2, {QStringLiteral("--codigo"), QStringLiteral("017.302.050")});
    cConexaoTeste c;
    c.s.Enlace.DefinePorta(1);
    QVERIFY(Localiza(c.s, false));
    QCOMPARE(c.s.Enlace.PortaNumero, 2);
    // No notice is shown, because this scan was started with messages off.
    QVERIFY(c.avisos.avisos.isEmpty());
    QVERIFY(Espera([] { return RegistroContem(QStringLiteral("Produto localizado, porém não é um Banco de Fluxo.")); }, 3000));
    AguardaProcessando(600);
    QVERIFY(c.s.Enlace.BancoDesconectado());
    QCOMPARE(c.s.Conexao.StatusExibido, QStringLiteral("Desconectado"));
    QCOMPARE(c.s.FlagTeste.TextoFlagTeste, QStringLiteral("Aguardando Banco"));
    // The check keeps asking.
    const int antes = sim.ComandosRecebidos(QStringLiteral("P")).size();
    AguardaProcessando(600);
    QVERIFY(sim.ComandosRecebidos(QStringLiteral("P")).size() >= antes + 2);
}

// A bench lost and found again must resume polling without repeating the post-connection writes
// and reads or changing the shown status.
void TstLink::bancoQueVoltaNaoRefazPosConexao()
{
    cBancoSimulado sim;
    cConexaoTeste c;
    QVERIFY(c.Conecta(1));
    QVERIFY(Espera([&] { return c.s.Enlace.BlocosRecebidos > 3 && c.s.Enlace.LinhaLivre(); }, 5000));
    // Made after the first connection, so it counts only status changes during the loss and
    // return.
    QSignalSpy status(&c.s.Conexao, &cConexao::statusConexaoMudou);
    // The post-connection sequence writes the fan power (address 2) and reads the block;
    // re-identification only homes the disc again and sends the fan state.
    auto posConexao = [&] {
        int n = 0;
        for (const QString& l : sim.Transcricao())
            if (l.contains(QLatin1String(" W 57 00 02 00 02 ")) || l.contains(QLatin1String(" r 72 00 00 00 1E"))) ++n;
        return n;
    };
    const int escritas = posConexao();
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QVERIFY(Espera([&] { return c.s.Enlace.BancoDesconectado(); }, 3000));
    QVERIFY(sim.Comando(QStringLiteral("mudo 0")));
    QVERIFY(Espera([&] { return !c.s.Enlace.BancoDesconectado(); }, 3000));
    const quint64 blocos = c.s.Enlace.BlocosRecebidos;
    QVERIFY(Espera([&] { return c.s.Enlace.BlocosRecebidos > blocos + 3; }, 3000));
    QCOMPARE(status.size(), 0);
    QCOMPARE(posConexao(), escritas);
    QCOMPARE(c.s.Conexao.StatusExibido, QStringLiteral("Conectado"));
}

// A second system already holds port 1; opening it again must report a busy port, not an absent
// one.
void TstLink::portaOcupadaMostraAviso()
{
    cBancoSimulado sim;
    cAvisosRegistrados avisos;
    cSistema outro(&avisos);
    outro.Enlace.DefinePorta(1);
    QVERIFY(outro.Conexao.AbrePorta(false, true));
    cConexaoTeste c;
    c.s.Enlace.DefinePorta(1);
    QSignalSpy status(&c.s.Conexao, &cConexao::statusConexaoMudou);
    const bool abriu = c.s.Conexao.AbrePorta(true, true);
    // Some systems allow the same device to be opened twice, in which case the busy case cannot be
    // reached.
    if (abriu) QSKIP("this machine lets the same device be opened twice");
    QCOMPARE(c.avisos.avisos, QStringList{QStringLiteral("Porta COM1 em uso por outro aplicativo.")});
    QCOMPARE(c.s.Conexao.TextoStatusConexao, QStringLiteral("Porta Ocupada"));
    // Exactly one status change, to "Porta Ocupada".
    QCOMPARE(status.size(), 1);
}

// The mapping alone: a permission error counts as a busy port only when the second argument is
// true; a missing device is its own case.
void TstLink::semPermissaoNaoEhPortaOcupada()
{
    QCOMPARE(cPortaSerial::ErroDeAbertura(QSerialPort::PermissionError, true), int(cPortaSerial::ErroPortaOcupada));
    QCOMPARE(cPortaSerial::ErroDeAbertura(QSerialPort::PermissionError, false), int(cPortaSerial::ErroSemPermissao));
    QCOMPARE(cPortaSerial::ErroDeAbertura(QSerialPort::DeviceNotFoundError, false), int(cPortaSerial::ErroPortaInexistente));
}

// An unplug during identification must abandon the sequence without emitting conectado, then run
// it whole, once, after the replug.
void TstLink::desplugarNaIdentificacaoRefazPosConexaoInteira()
{
    cBancoSimulado sim;
    cConexaoTeste c;
    QSignalSpy conectado(&c.s, &cSistema::conectado);
    // The adapter goes away just as the post-connection sequence starts asking who the bench is.
    bool desplugou = false;
    QObject::connect(&c.s.Conexao, &cConexao::bancoIdentificado, &c.s, [&] {
        // The flag makes the unplug happen only once, even if bancoIdentificado is emitted again
        // after recovery.
        if (!desplugou) desplugou = sim.Comando(QStringLiteral("desplugar"));
    });
    c.s.Enlace.DefinePorta(1);
    c.s.Conexao.AbrePorta(false, false);
    QVERIFY(Espera([&] { return desplugou && c.s.Enlace.RecuperandoUSB(); }, 5000));
    AguardaProcessando(300);
    QCOMPARE(conectado.size(), 0);
    // Writes are counted before the replug so the rerun of the sequence can be measured apart from
    // the partial first run.
    const int escritasAntes = sim.ComandosRecebidos(QStringLiteral("W")).size();
    QVERIFY(sim.Comando(QStringLiteral("replugar")));
    QElapsedTimer relogio;
    relogio.start();
    // Back within a second: the whole sequence once, then live polling.
    QVERIFY(Espera([&] { return conectado.size() == 1; }, 5000));
    const quint64 blocos = c.s.Enlace.BlocosRecebidos;
    QVERIFY(Espera([&] { return c.s.Enlace.BlocosRecebidos > blocos + 5; }, 2000));
    QVERIFY2(relogio.elapsed() < 4000, qPrintable(QString::number(relogio.elapsed())));
    // At least eight new writes, as many as the post-connection sequence sends in
    // posConexaoEscreveEmOrdemELeTabela.
    QVERIFY(sim.ComandosRecebidos(QStringLiteral("W")).size() >= escritasAntes + 8);
    AguardaProcessando(500);
    // Still one after another 500 ms, so the sequence was not run a second time.
    QCOMPARE(conectado.size(), 1);
}

// Late replies must be drained so no block ever holds bytes from two different replies.
void TstLink::respostasAtrasadasNuncaMisturamBlocos()
{
    // Replies 55 ms late arrive while the next request goes out: the flush must drain them.
    cBancoSimulado sim(1, {QStringLiteral("--serie"), QStringLiteral("398105527002004")});
    cEnlaceDireto e;
    int misturados = 0, blocos = 0;
    QObject::connect(&e.s.Enlace, &cEnlace::blocoRecebido, &e.s, [&] {
        ++blocos;
        QString serie;
        // Bytes 36 to 50 inclusive are 15 characters, the length of the serial the emulator was
        // given.
        for (int i = 36; i <= 50; ++i) serie += QChar(e.s.Enlace.BlocoTempoReal[size_t(i)]);
        if (serie != QLatin1String("398105527002004")) ++misturados;
    });
    QVERIFY(sim.Comando(QStringLiteral("atraso 55")));
    e.s.Enlace.HabilitaLeitura(true);
    e.s.TimerUpdate.start();
    AguardaProcessando(6000);
    e.s.TimerUpdate.stop();
    QVERIFY(blocos > 10);
    QCOMPARE(misturados, 0);
}

// A write asked for while a table read is queued must wait for the whole read, and live polling
// must not slip in between.
void TstLink::umaTransacaoPorVez()
{
    cBancoSimulado sim;
    cEnlaceDireto e;
    // A first full read, done before the timer starts, so the timed part begins from a known
    // table.
    QVERIFY(Resultado([&](auto f) { e.s.Variaveis.LeTabelaBanco(f); }));
    // A write asked for while a table read is queued (a click on "+") goes out after the whole
    // read, and the live tick does not poll in between.
    e.s.TimerUpdate.start();
    const int antes = sim.Transcricao().size();
    bool lido = false;
    int escrita = -1;
    e.s.Variaveis.LeTabelaBanco([&](bool ok) { lido = ok; });
    cEnvioVariavel envio;
    envio.aoConcluir = [&](bool ok) { escrita = ok ? 1 : 0; };
    e.s.Variaveis.EscreveVariavel(QStringLiteral("PID_Kp"), 1.5, 0, 1, envio);
    // The line is busy right after both requests are queued.
    QVERIFY(!e.s.Enlace.LinhaLivre());
    QVERIFY(Espera([&] { return escrita >= 0; }, 3000));
    QVERIFY(lido);
    QCOMPARE(escrita, 1);
    QStringList nomes;
    // The second field of each transcript line is the command name.
    for (const QString& l : sim.Transcricao().mid(antes)) nomes << l.section(QLatin1Char(' '), 1, 1);
    const int primeiroW = int(nomes.indexOf(QStringLiteral("W")));
    QVERIFY(primeiroW > 0);
    // Every request before the first write is a read, so the write never cut into the table read.
    for (int i = 0; i < primeiroW; ++i) QCOMPARE(nomes[i], QStringLiteral("r"));
    QVERIFY(Espera([&] { return e.s.Enlace.LinhaLivre(); }, 1000));
    // The new value reaches bytes 12 and 13 of the configuration block once the write has gone
    // through.
    QVERIFY(Espera([&] { return sim.BlocoConfiguracao().mid(12, 2) == QByteArray("\x00\x96", 2); }, 3000));
    e.s.TimerUpdate.stop();
}

// The scan must take over from a pending connection check without the check sending another "P" or
// judging the old one.
void TstLink::buscaParaAVerificacaoDeConexao()
{
    // The emulator on port 3; the check keeps asking on port 1 (nothing there) until the scan.
    cBancoSimulado sim(3);
    cConexaoTeste c;
    c.s.Enlace.DefinePorta(2);
    QVERIFY(!c.s.Conexao.AbrePorta(false, false));
    c.s.Enlace.DefinePorta(3);
    QVERIFY(c.s.Conexao.AbrePorta(false, false));
    // A "P" of the check goes out, then the scan starts before its reply is judged.
    QVERIFY(Espera([&] { return c.s.Conexao.PassoConexao == 1; }, 2000));
    const int antes = sim.ComandosRecebidos(QStringLiteral("P")).size();
    QVERIFY(Localiza(c.s, false));
    // The scan sends its own "P" only; the check's time-out and next "P" never interleave.
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("P")).size(), antes + 1);
    QVERIFY(Espera([&] { return c.s.Conexao.StatusExibido == QLatin1String("Conectado"); }, 5000));
}

// Writing a variable returns its text at once and reports the outcome later; out-of-range and
// non-numeric values are handled without taking the new value.
void TstLink::escreveVariavelEnviaBytes()
{
    cBancoSimulado sim;
    cEnlaceDireto e;
    // The copy's text comes back at once; the write's outcome when the bench acknowledged it.
    auto escreve = [&](const QString& nome, double valor) {
        int ok = -1;
        cEnvioVariavel envio;
        envio.aoConcluir = [&](bool r) { ok = r ? 1 : 0; };
        const QString texto = e.s.Variaveis.EscreveVariavel(nome, valor, 0, 1, envio);
        Espera([&] { return ok >= 0; }, 3000);
        return texto;
    };
    QCOMPARE(escreve(QStringLiteral("PID_Kp"), 1.5), QStringLiteral("1,50"));
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("W")).last().section(QLatin1Char(' '), 2),
             QStringLiteral("57 00 0C 00 02 00 96"));
    // The last written bytes are kept in the echo buffer; byte 1 holds the low byte sent.
    QCOMPARE(e.s.Enlace.BufferEcoEscrita[1], 0x96);
    // Above the maximum: the copy stays and its old bytes are sent again.
    escreve(QStringLiteral("SetPointTorque"), 100);
    // 2000 is above the maximum: the text stays "100" and the bytes for 100 are sent again.
    QCOMPARE(escreve(QStringLiteral("SetPointTorque"), 2000), QStringLiteral("100"));
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("W")).last().section(QLatin1Char(' '), 2),
             QStringLiteral("57 00 0A 00 02 00 64"));
    // Not a number: nothing is sent.
    const int n = sim.ComandosRecebidos(QStringLiteral("W")).size();
    // Uses the overload without a completion record; a non-number returns the current text and
    // sends nothing.
    QCOMPARE(e.s.Variaveis.EscreveVariavel(QStringLiteral("SetPointTorque"), NaoNumero, 0, 1), QStringLiteral("100"));
    AguardaProcessando(100);
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("W")).size(), n);
    // Read back the whole block.
    QVERIFY(Resultado([&](auto f) { e.s.Variaveis.LeTabelaBanco(f); }));
    // After a full read-back the table gives 1.5 again.
    QCOMPARE(e.s.Variaveis.LeVariavel(QStringLiteral("PID_Kp"), 0), 1.5);
}

// A failed table read must leave the previous image untouched, and with the bench not connected
// the read fails without sending.
void TstLink::leituraFalhaMantemCopiaAnterior()
{
    cBancoSimulado sim;
    cEnlaceDireto e;
    QVERIFY(Resultado([&](auto f) { e.s.Variaveis.LeTabelaBanco(f); }));
    // A copy, taken after a good read, to compare with after the failed one.
    const std::vector<int> antes = e.s.Variaveis.ImagemInpRam;
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    QVERIFY(!Resultado([&](auto f) { e.s.Variaveis.LeTabelaBanco(f); }));
    QVERIFY(e.s.Variaveis.ImagemInpRam == antes);
    // The count of "r" requests so far, which must not change when the read is refused below.
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("r")).size(), 4);
    // Not connected: a read reports failure at once, without sending.
    e.s.Enlace.DefineBancoConectado(false);
    bool chamado = false, ok = true;
    e.s.Variaveis.LeTabelaBanco([&](bool r) {
        chamado = true;
        ok = r;
    });
    // No wait: with the bench not connected the callback runs before LeTabelaBanco returns.
    QVERIFY(chamado);
    QVERIFY(!ok);
    QCOMPARE(sim.ComandosRecebidos(QStringLiteral("r")).size(), 4);
}

// The port window lists the ports, tests the current one on request, reports an unavailable port
// and follows the automatic search.
void TstLink::janelaDaPortaTrocaTestaELocaliza()
{
    cBancoSimulado sim(3);
    cConexaoTeste c;
    QVERIFY(c.Conecta(3));
    frmConfigPC janela(c.s.Enlace, c.s.Conexao, c.avisos);
    janela.show();
    // Fifteen entries, where index i stands for COM(i+1): index 2 is COM3 and index 6 is COM7.
    QCOMPARE(janela.SelPorta->count(), 15);
    QCOMPARE(janela.SelPorta->currentText(), QStringLiteral("COM3"));
    QCOMPARE(janela.lblFlag->text(), QStringLiteral("Conectado"));
    QCOMPARE(janela.windowTitle(), QStringLiteral("Tavrino 1.52 - Porta Serial"));

    // Choosing the port already selected does nothing.
    emit janela.SelPorta->activated(2);
    QVERIFY(c.avisos.avisos.isEmpty());
    QVERIFY(!c.s.Enlace.BancoDesconectado());

    // "Testar" reopens it anyway, connects again and says how the bench answered.
    QTest::mouseClick(janela.Testar, Qt::LeftButton);
    // The button is disabled while the test runs and enabled again when it ends.
    QVERIFY(!janela.Testar->isEnabled());
    QVERIFY(Espera([&] { return janela.Testar->isEnabled(); }, 5000));
    QVERIFY(c.avisos.avisos.isEmpty());
    QVERIFY2(janela.lblResultadoTeste->text().startsWith(QStringLiteral("O banco respondeu na porta COM3 em ")),
             qPrintable(janela.lblResultadoTeste->text()));
    QCOMPARE(c.gravacoes.size(), 1);
    QVERIFY(Espera([&] { return !c.s.Enlace.BancoDesconectado(); }, 3000));

    // Another port that does not exist: the port is unavailable.
    janela.SelPorta->setCurrentIndex(6);
    emit janela.SelPorta->activated(6);
    QCOMPARE(c.s.Enlace.PortaNumero, 7);
    QCOMPARE(c.avisos.avisos.last(), QStringLiteral("Nao foi possivel abrir a porta selecionada (COM7)"));
    QCOMPARE(janela.lblFlag->text(), QStringLiteral("Serial Indisp."));

    // The automatic search finds the emulator again and the list follows.
    QTest::mouseClick(janela.AutoLocButtom, Qt::LeftButton);
    QVERIFY(Espera([&] { return !c.s.Conexao.LocalizacaoAtiva; }, 10000));
    QCOMPARE(janela.SelPorta->currentText(), QStringLiteral("COM3"));
    QVERIFY(Espera([&] { return c.s.Conexao.StatusExibido == QLatin1String("Conectado") && !c.s.Enlace.BancoDesconectado(); }, 5000));
    QCOMPARE(janela.lblFlag->text(), QStringLiteral("Conectado"));
}

// The information window must show the identity read from the bench and report a manual reread.
void TstLink::janelaDeInformacoesMostraIdentidade()
{
    cBancoSimulado sim(1, {QStringLiteral("--codigo"), QStringLiteral("017.302.091"), QStringLiteral("--serie"),
                           QStringLiteral("123456789012345")});
    cConexaoTeste c;
    QVERIFY(c.Conecta(1));
    QVERIFY(Espera([&] { return c.s.Enlace.LinhaLivre(); }, 5000));
    c.s.FlagTeste.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
    // The window asks this function whether it may read; here it may only while the flag says a
    // new test is awaited.
    frmInf janela(c.s.Enlace, c.s.Conexao, c.avisos, [&] {
        return c.s.FlagTeste.TextoFlagTeste == QLatin1String("Aguardando Novo Teste");
    });
    janela.show();
    QVERIFY(Espera([&] { return janela.txtCodigo->text().size() > 1; }, 5000));
    QVERIFY(janela.lblFlag[1]->text().isEmpty());
    QCOMPARE(janela.txtCodigo->text(), QStringLiteral("17.302.91"));
    QCOMPARE(janela.txtSerial->text(), QStringLiteral("123456789012345"));
    QCOMPARE(janela.txtRevSoft->text().size(), 3);
    QCOMPARE(janela.txtRevHard->text().size(), 2);
    QVERIFY(!janela.txtDescricao->toPlainText().isEmpty());
    QVERIFY(janela.txtCodigo->isEnabled());
    QVERIFY(c.avisos.mensagens.isEmpty());
    QTest::mouseClick(janela.cmdLer, Qt::LeftButton);
    // The text changes at once on the click, before any reply arrives.
    QCOMPARE(janela.lblFlag[1]->text(), QStringLiteral("Lendo Dados..."));
    QVERIFY(Espera([&] { return janela.lblFlag[1]->text() == QLatin1String("Dados Lidos"); }, 3000));
    QTest::mouseClick(janela.cmdFechar, Qt::LeftButton);
    QVERIFY(!janela.isVisible());
}

// A failed read must show an error and disable the fields; while a test runs the window hides
// instead of reading.
void TstLink::janelaDeInformacoesReportaFalha()
{
    cBancoSimulado sim;
    cConexaoTeste c;
    QVERIFY(c.Conecta(1));
    QVERIFY(Espera([&] { return c.s.Enlace.LinhaLivre(); }, 5000));
    c.s.FlagTeste.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
    c.s.TimerUpdate.stop();
    frmInf janela(c.s.Enlace, c.s.Conexao, c.avisos, [&] {
        return c.s.FlagTeste.TextoFlagTeste == QLatin1String("Aguardando Novo Teste");
    });
    QVERIFY(sim.Comando(QStringLiteral("mudo 1")));
    janela.Reler();
    QVERIFY(Espera([&] { return janela.lblFlag[1]->text() == QLatin1String("Erro ao Ler Produto!!!"); }, 8000));
    // Exactly one message, so the failure is reported once, not once per retry.
    QCOMPARE(c.avisos.mensagens, QStringList{QStringLiteral("ERRO AO LER DADOS DO PRODUTO.")});
    QVERIFY(!janela.txtCodigo->isEnabled());
    // A test running: the window hides itself instead of reading.
    QVERIFY(sim.Comando(QStringLiteral("mudo 0")));
    // Polling restarts so the bench is seen as connected again before the next reread.
    c.s.TimerUpdate.start();
    QVERIFY(Espera([&] { return !c.s.Enlace.BancoDesconectado(); }, 8000));
    // With the flag now "Aguarde", the permission function returns false.
    c.s.FlagTeste.DefineFlagTeste(QStringLiteral("Aguarde"), 0);
    janela.show();
    janela.Reler();
    // The window hides at once, without reading.
    QVERIFY(!janela.isVisible());
}

// Creates the application object and runs every test slot of TstLink.
QTEST_MAIN(TstLink)
#include "tst_link.moc"
