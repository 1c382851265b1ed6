// Firmware update: the image loader, the maker's settings, the monitor protocol on its own, and
// whole updates against the bench emulator's resident monitor over a real pty.
#include "app/sistema.h"
#include "aguarda.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "base/textoarquivo.h"
#include "bancosimulado.h"
#include "sistemaconectado.h"
#include "firmware/atualizacao.h"
#include "firmware/fabricante.h"
#include "firmware/imagems19.h"
#include "firmware/padroesfabricante.h"
#include "firmware/protocolomonitor.h"
#include "firmware/ui/frmatualizafirmware.h"
#include "link/ui/frminf.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

using namespace ImagemS19;

namespace {

// The product code in the form the loader is handed, without the leading zeros of each group that
// the emulator's identity has. The "codigo longo com zeros" row below uses the same form for
// "017.302.090".
const QString CodigoBanco = QStringLiteral("17.302.93"); // the emulator's "017.302.093"

// A program image carrying its identity; `cheia` fills every block, otherwise only a few carry
// data (the erased rest is not sent).
QByteArray ImagemTeste(const QByteArray& codigo = "017.302.093", const QByteArray& revisao = "155",
                       const QList<QByteArray>& hardware = {"01", "03"}, bool cheia = false, quint32 semente = 7)
{
    // The image starts fully erased (0xFF), the state BlocosComDados treats as "not sent".
    QByteArray img(Tamanho, char(0xFF));
    // The same seed always gives the same bytes, so an image built twice compares equal.
    quint32 x = semente;
    for (int i = 0; i < Tamanho; ++i) {
        // When not `cheia`, only the first 64 bytes, the 256 bytes from offset 0x1000 and the last
        // 32 bytes get data; every other byte stays 0xFF.
        if (!cheia && !(i < 64 || (i >= 0x1000 && i < 0x1100) || i >= Tamanho - 32)) continue;
        // A linear congruential step. Only bits 16 to 22 are kept, so a data byte is at most 0x7F
        // and never 0xFF, and any block that received data is never taken for erased.
        x = x * 1103515245u + 12345u;
        img[i] = char((x >> 16) & 0x7F);
    }
    // Blanks the 256 bytes from OffsetCodigo before the identity is written, so no generated bytes
    // are left between the fields.
    img.replace(OffsetCodigo, 0x100, QByteArray(0x100, char(0xFF)));
    img.replace(OffsetCodigo, 11, codigo);
    // Each hardware entry takes two characters: entry e sits at OffsetHardware + 2*e. The 64-entry
    // list further down puts "7Z" at entry 63.
    for (int e = 0; e < hardware.size(); ++e) img.replace(OffsetHardware + 2 * e, 2, hardware[e]);
    img.replace(OffsetRevisao, 3, revisao);
    return img;
}

// Blocks of the image that carry data (the others are not sent), and the address of the n-th one.
QList<int> BlocosComDados(const QByteArray& img)
{
    // Walks the image in 16-byte steps. A block counts unless all 16 bytes are 0xFF, and its
    // absolute address (Inicio + offset) is stored. Element n is then the address of the n-th data
    // block, counted from zero.
    QList<int> r;
    for (int i = 0; i < img.size(); i += 16)
        if (img.mid(i, 16).count(char(0xFF)) != 16) r << Inicio + i;
    return r;
}

// Split and join on '\n' only, so any '\r' stays at the end of its line and Junta restores the
// text byte for byte.
QList<QByteArray> Linhas(const QByteArray& s19) { return s19.split('\n'); }
QByteArray Junta(const QList<QByteArray>& l) { return l.join('\n'); }

// Index of the line holding the S1 record at the address.
int LinhaDoEndereco(const QList<QByteArray>& l, int endereco)
{
    // Formats the address as four uppercase, zero-padded hex digits (0x4400 gives "4400"). mid(4,
    // 4) skips "S1" and the two-digit count. The result is -1 when no S1 line has that address.
    const QByteArray procura = QByteArray::number(endereco, 16).toUpper().rightJustified(4, '0');
    for (int i = 0; i < l.size(); ++i)
        if (l[i].startsWith("S1") && l[i].mid(4, 4) == procura) return i;
    return -1;
}

// Scrambles each line on its own with the default table and keeps the '\n' between lines, which is
// how a .ser file is laid out here.
QByteArray Embaralha(const QByteArray& texto)
{
    const TabelaEmbaralhamento t = EmbaralhamentoPadrao();
    QList<QByteArray> saida;
    for (const QByteArray& l : texto.split('\n')) saida << ScrambleSer(l, t);
    return saida.join('\n');
}

// S2 records (three address bytes) for the same data.
QByteArray ComoS2(const QByteArray& imagem)
{
    // One S2 record per 16 bytes, including erased blocks. The loader is expected to cover nothing
    // from these, as the "so S2" row shows.
    QByteArray s;
    for (int i = 0; i < imagem.size(); i += 16) {
        QByteArray b;
        // Count of 20 bytes: three address bytes, 16 data bytes and the checksum.
        b.append(char(16 + 4));
        // The top address byte is always zero, so the 24-bit address equals the S1 one.
        b.append(char(0));
        b.append(char(((Inicio + i) >> 8) & 0xFF));
        b.append(char((Inicio + i) & 0xFF));
        b.append(imagem.mid(i, 16));
        int soma = 0;
        for (char c : b) soma += quint8(c);
        // Checksum: 0xFF minus the low byte of the sum of count, address and data bytes.
        b.append(char(0xFF - (soma & 0xFF)));
        s += "S2" + b.toHex().toUpper() + "\r\n";
    }
    return s;
}

// True when any line of the event log holds the fragment. init() clears the log, so only the
// current test's lines are searched.
bool RegistroContem(const QString& trecho)
{
    for (const QString& l : cRegistroEventos::instancia().Linhas())
        if (l.contains(trecho)) return true;
    return false;
}

// Answers protocol requests as a monitor with armed flash would; `falha` may spoil one reply.
struct cMonitorFalso {
    // Simulated flash covering the image range, starting erased. A8 and B6 change it and A7 reads
    // it.
    QByteArray flash = QByteArray(Tamanho, char(0xFF));
    // Every request received, in order. The tests inspect the first, last and last-five entries,
    // and Contagem counts them by command.
    QList<QByteArray> pedidos;
    // Optional hook that receives each request with its normal reply and returns the reply
    // actually given. It is used to spoil, or to replace, replies.
    std::function<QByteArray(const QByteArray& pedido, QByteArray resposta)> falha;

    QByteArray Responde(const QByteArray& p)
    {
        pedidos << p;
        QByteArray r;
        // Big-endian address from bytes 1 and 2. Requests shorter than three bytes (the probe) get
        // 0.
        const int a = p.size() >= 3 ? (quint8(p[1]) << 8 | quint8(p[2])) : 0;
        switch (quint8(p[0])) {
        // 0x0D is answered as a probe, A2 is always acknowledged, and the arming bytes are not
        // checked.
        case 0x0D: r = Monitor::RespostaSonda; break;
        case 0xA2: r = Monitor::RespostaOk; break;
        case 0xA7:
            // A7 reads p[3] + 1 bytes. Below Inicio there is no flash, so filler 'x' bytes come
            // back. The protocol's final "A7 08 00 0F" therefore gets 16 fillers and an OK.
            r = (a >= Inicio ? flash.mid(a - Inicio, quint8(p[3]) + 1) : QByteArray(quint8(p[3]) + 1, 'x')) + Monitor::RespostaOk;
            break;
        // A8 writes the payload after the four header bytes at the block's address.
        case 0xA8: flash.replace(a - Inicio, 16, p.mid(4)); r = Monitor::RespostaOk; break;
        // B6 erases the whole simulated flash at once.
        case 0xB6: flash.fill(char(0xFF)); r = Monitor::RespostaOk; break;
        // Any other command gets an empty reply, which the protocol sees as no answer.
        default: break;
        }
        return falha ? falha(p, r) : r;
    }
    // Runs the operation to its end; with `depois` called after every reply.
    void Executa(cProtocoloMonitor& p, const std::function<void()>& depois = {})
    {
        // Drives the protocol synchronously: each request is answered at once, and the loop ends
        // when the protocol has nothing more to send.
        while (p.TemPedido()) {
            const cProtocoloMonitor::Pedido pd = p.TomaPedido();
            p.Resposta(Responde(pd.Bytes));
            if (depois) depois();
        }
    }
    // Counts requests whose first byte is the command, for example how many A8 block writes went
    // out.
    int Contagem(quint8 comando) const
    {
        int n = 0;
        for (const QByteArray& p : pedidos) n += quint8(p[0]) == comando;
        return n;
    }
};

// A system on the emulator, connected and polling.
struct cBancada {
    // Unless `ritmo` is asked for, "--sem-ritmo" is appended to the emulator's arguments.
    cBancoSimulado sim;
    cAvisosRegistrados avisos;
    cSistema s{&avisos};
    QTemporaryDir pasta;
    explicit cBancada(const QStringList& extras = {}, bool ritmo = false)
        : sim(1, extras + (ritmo ? QStringList() : QStringList{QStringLiteral("--sem-ritmo")}))
    {
        // Descriptors loaded, reads enabled and the update timer started, so polling begins once a
        // port is open.
        s.Variaveis.CarregaDescritores();
        s.Enlace.HabilitaLeitura(true);
        s.TimerUpdate.start();
    }
    bool Conecta()
    {
        // Port 1, the same number the emulator is constructed with.
        s.Enlace.DefinePorta(1);
        s.Conexao.AbrePorta(false, false);
        // Waits up to 8 s until the link shows "Conectado", the line is free, no post-connection
        // work is pending and more than two blocks have been received, so each test starts with
        // polling under way.
        return AguardaCondicao([this] { return s.Conexao.StatusExibido == QLatin1String("Conectado") && s.Enlace.LinhaLivre() && !s.PosConexaoPendente() &&
                                               s.Enlace.BlocosRecebidos > 2; }, 8000);
    }
    // Writes an image file and has the file dialog answer it.
    QString Arquivo(const QByteArray& conteudo, const QString& nome = QStringLiteral("firmware.s19"))
    {
        // Writes the file into the bench's temporary folder and makes the next file dialog return
        // its path. SelecionaArquivo then picks this file with no user input.
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        f.close();
        avisos.respostaDialogo = [caminho](const QString&, ModoDialogo, const QString&) { return caminho; };
        return caminho;
    }
    QByteArray Flash()
    {
        const QString caminho = pasta.filePath(QStringLiteral("flash.bin"));
        if (!sim.Comando(QStringLiteral("despejo ") + caminho)) return {};
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString Estado()
    {
        sim.Comando(QStringLiteral("estado"));
        return sim.Resposta().join(QLatin1Char(' '));
    }
};

// The window opened as the product window opens it, its activation done.
bool Ativada(frmAtualizaFirmware& j)
{
    // Activation is taken as done when the window is not busy and its second status label has
    // text, waiting up to 8 s.
    return AguardaCondicao([&] { return !j.Ocupada() && !j.lblFlag[1]->text().isEmpty(); }, 8000);
}

// The action the window started has ended (a whole image at the emulator's speed included).
bool Concluida(frmAtualizaFirmware& j)
{
    // Sixty seconds allows for a full image written at the emulator's pace.
    return AguardaCondicao([&] { return !j.Ocupada(); }, 60000);
}

// The window closed: the monitor was told to leave and the port given back.
bool Fechada(frmAtualizaFirmware& j)
{
    // Hidden alone is not enough: the window must also be idle, because it stays busy while it
    // relocks and releases the port.
    return AguardaCondicao([&] { return !j.isVisible() && !j.Ocupada(); }, 60000);
}

bool MensagemContem(const cAvisosRegistrados& a, const QString& trecho)
{
    for (const QString& m : a.mensagens)
        if (m.contains(trecho)) return true;
    return false;
}

// The exact success message. The next two are the message prefix for a failed update and a
// fragment of the warning that the controller has no valid firmware.
const QString Sucesso = QStringLiteral("Firmware Atualizado com Sucesso!!");
const QString ErroAtualizacao = QStringLiteral("Erro durante a atualização do firmware! Execute novamente a atualizaçao.");
const QString SemFirmware = QStringLiteral("sem firmware válido");

} // namespace

class TstFirmware : public QObject
{
    Q_OBJECT
private:
    // Root folder handed to the program through TAVRINO_RAIZ, so files the program writes during
    // the run go to a temporary place.
    QTemporaryDir m_raiz;

private slots:
    void initTestCase() { qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit()); }
    void init()
    {
        // Runs before every test: resets the decimal separator, then clears and enables the event
        // log so RegistroContem and the novaLinha handler see only this test's lines.
        SeparadorDecimal = 1;
        cRegistroEventos::instancia().Limpa();
        cRegistroEventos::instancia().DefineAtivo(true);
    }

    // Image files.
    void carregaS19_data();
    void carregaS19();
    void srecCatConcordaComOCarregador();
    void embaralhamentoPreservaQuebrasDeLinha();

    // Maker's settings.
    void fabricanteCriaArquivoPadrao();
    void fabricanteLinhaInvalidaUsaPadrao_data();
    void fabricanteLinhaInvalidaUsaPadrao();

    // The protocol on its own.
    void gravaPulaBlocosApagadosEConta99();
    void respostaComSobraEhFalha_data();
    void respostaComSobraEhFalha();
    void interromperGravacaoAindaProtege();
    void verificaApontaEnderecoDivergente();
    void sondaParaNaPrimeiraResposta();
    void areaDeArmacao_data();
    void areaDeArmacao();

    // Against the emulator.
    void atualizacaoCompletaVoltaALeitura();
    void blocoRecusadoDeixaApagadaEPermiteRepetir();
    void verificacaoDivergenteNuncaRelataSucesso();
    void caboPuxadoNoMeioDaGravacao();
    void fecharDuranteGravacaoInterrompeEProtege();
    void mesmaRevisaoRecusadaNaoEntraNoMonitor();
    void monitorJaAtivoDispensaExclamacoes();
    void hardwareRevisao2ArmaEm0400();
    void palavrasDoFabricanteSeguemOArquivo();
    void chaveDeEmergenciaConecta();
    void janelaMostraArquivoEFechaLimpa();
    void cadaEtapaTerminaAoFecharOuDesplugar_data();
    void cadaEtapaTerminaAoFecharOuDesplugar();
};

void TstFirmware::carregaS19_data()
{
    // The columns are: the input, whether to descramble it, the product code and hardware, the
    // expected verdict, the rejected line (counted from 1, 0 when none), fragments of the detail
    // and log, the exact first message, and the expected image.
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<bool>("ser");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("hardware");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("detalhe");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("registro");
    QTest::addColumn<QByteArray>("imagem");

    const QByteArray img = ImagemTeste();
    const QByteArray s19 = GeraS19(img);
    const QList<QByteArray> l = Linhas(s19);
    // Index of the record at 0x4400, used as the line to spoil. Requiring it above zero proves it
    // was found and is not the first line.
    const int identidade = LinhaDoEndereco(l, 0x4400);
    QVERIFY(identidade > 0);

    // Coverage runs from 0x4000 to 0xF7FF, so a good file loads into exactly Tamanho bytes.
    QTest::newRow("boa") << s19 << false << CodigoBanco << "03" << true << 0 << "" << "" << "S19 lido. Faixa: 0x4000 - 0xF7FF" << img;
    QTest::newRow("boa .ser") << Embaralha(s19) << true << CodigoBanco << "03" << true << 0 << "" << "" << "" << img;
    // With its second argument true, GeraS19 also writes erased blocks. The loaded image must be
    // the same.
    QTest::newRow("todos os blocos") << GeraS19(img, true) << false << CodigoBanco << "03" << true << 0 << "" << "" << "" << img;

    QList<QByteArray> soma = l;
    // Changes one checksum character, 'A' to 'B' and anything else to 'A', so the sum no longer
    // matches. The line reported is identidade + 1 because lines count from 1.
    soma[identidade][soma[identidade].size() - 2] = soma[identidade].at(soma[identidade].size() - 2) == 'A' ? 'B' : 'A';
    QTest::newRow("soma errada") << Junta(soma) << false << CodigoBanco << "03" << false << identidade + 1
                                 << QStringLiteral("Linha %1: a soma de verificação").arg(identidade + 1) << "" << "" << QByteArray();

    QList<QByteArray> alem = l;
    alem.insert(1, RegistroS1(0xF7F8, QByteArray(16, 'x')));
    QTest::newRow("passa do fim") << Junta(alem) << false << CodigoBanco << "03" << false << 2 << "Linha 2: o registro do endereço 0xF7F8"
                                  << "" << "endereço fora da faixa 0xF7F8" << QByteArray();

    QList<QByteArray> abaixo = l;
    abaixo.insert(1, RegistroS1(0x3FF0, QByteArray(16, 'x')));
    QTest::newRow("antes do inicio") << Junta(abaixo) << false << CodigoBanco << "03" << false << 2 << "0x3FF0" << ""
                                     << "endereço fora da faixa 0x3FF0" << QByteArray();

    QList<QByteArray> curta = l;
    // Drops three characters, so the record is shorter than its byte count says.
    curta[identidade].chop(3);
    QTest::newRow("linha curta") << Junta(curta) << false << CodigoBanco << "03" << false << identidade + 1 << "não confere com a sua contagem"
                                 << "" << "" << QByteArray();

    QList<QByteArray> hex = l;
    // Index 12 is a digit of the third data byte (after "S1", two count digits and four address
    // digits). 'G' is not hexadecimal.
    hex[identidade][12] = 'G';
    QTest::newRow("nao hexadecimal") << Junta(hex) << false << CodigoBanco << "03" << false << identidade + 1 << "hexadecimais" << ""
                                     << "" << QByteArray();

    QTest::newRow("outro produto") << GeraS19(ImagemTeste("017.302.050")) << false << CodigoBanco << "03" << false << 0 << ""
                                   << "O Firmware selecionado não é compatível com este produto." << "" << QByteArray();
    // The file lists hardware 01 and 03, so a product on hardware 07 is refused.
    QTest::newRow("outro hardware") << s19 << false << CodigoBanco << "07" << false << 0 << ""
                                    << "O Firmware selecionado não é compativel com a versao de hardware deste produto." << ""
                                    << QByteArray();
    // A plain file read as .ser is descrambled into text with no usable records, so the image is
    // not covered. No single line is blamed.
    QTest::newRow(".ser sem embaralhar") << s19 << true << CodigoBanco << "03" << false << 0 << "não cobre toda a área" << "" << ""
                                         << QByteArray();
    QTest::newRow(".ser embaralhado lido puro") << Embaralha(s19) << false << CodigoBanco << "03" << false << 0 << "não cobre"
                                                << "" << "" << QByteArray();

    QList<QByteArray> f800 = l;
    // An F800 record placed right after the first line is accepted and the image is unchanged. The
    // same record as the first line, after removeFirst, is rejected as out of range.
    f800.insert(1, RegistroS1(0xF800, QByteArray(4, 'v')));
    QTest::newRow("cabecalho e F800") << Junta(f800) << false << CodigoBanco << "03" << true << 0 << "" << "" << "" << img;
    f800.removeFirst();
    QTest::newRow("F800 sem cabecalho") << Junta(f800) << false << CodigoBanco << "03" << false << 1 << "" << ""
                                        << "endereço fora da faixa 0xF800" << QByteArray();

    QList<QByteArray> curto = l;
    // Without the last record, coverage stops at 0xF7EF and the load fails even though the range
    // is still logged.
    curto.removeAt(LinhaDoEndereco(l, 0xF7F0));
    QTest::newRow("acaba em F7EF") << Junta(curto) << false << CodigoBanco << "03" << false << 0 << "não cobre" << ""
                                   << "S19 lido. Faixa: 0x4000 - 0xF7EF" << QByteArray();
    QTest::newRow("so S2") << ComoS2(img) << false << CodigoBanco << "03" << false << 0 << "não cobre" << "" << "" << QByteArray();

    QList<QByteArray> depois = l;
    // A garbage line after the 0xF7F0 record is accepted: reading ends once 0xF7FF is reached.
    depois.insert(LinhaDoEndereco(l, 0xF7F0) + 1, "S1 lixo que nunca e lido");
    QTest::newRow("para ao chegar em F7FF") << Junta(depois) << false << CodigoBanco << "03" << true << 0 << "" << "" << "" << img;

    QList<QByteArray> hw63;
    // Entries "10" to "72" fill slots 0 to 62, and "7Z" takes slot 63, the last one checked here.
    for (int e = 0; e < 63; ++e) hw63 << QByteArray::number(10 + e);
    hw63 << "7Z";
    const QByteArray img63 = ImagemTeste("017.302.093", "155", hw63);
    QTest::newRow("hardware na entrada 63") << GeraS19(img63) << false << CodigoBanco << "7Z" << true << 0 << "" << "" << "" << img63;

    const QByteArray img90 = ImagemTeste("017.302.090");
    QTest::newRow("codigo longo com zeros") << GeraS19(img90) << false << "17.302.90" << "03" << true << 0 << "" << "" << "" << img90;
    QTest::newRow("vazio") << QByteArray() << false << CodigoBanco << "03" << false << 0 << "vazio" << "" << "" << QByteArray();
}

void TstFirmware::carregaS19()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, ser);
    QFETCH(QString, codigo);
    QFETCH(QString, hardware);
    QFETCH(bool, ok);
    QFETCH(int, linha);
    QFETCH(QString, detalhe);
    QFETCH(QString, mensagem);
    QFETCH(QString, registro);
    QFETCH(QByteArray, imagem);

    // The pair in braces is the connected product's code and hardware revision that the file must
    // match.
    const cCargaS19 c = CarregaS19(conteudo, ser, EmbaralhamentoPadrao(), {codigo, hardware});
    QVERIFY2(c.Ok == ok, qPrintable(c.Detalhe + QLatin1Char('|') + c.Mensagens.join(QLatin1Char('|'))));
    QCOMPARE(c.LinhaRejeitada, linha);
    if (!detalhe.isEmpty()) QVERIFY2(c.Detalhe.contains(detalhe), qPrintable(c.Detalhe));
    if (!mensagem.isEmpty()) QCOMPARE(c.Mensagens.value(0), mensagem);
    // An empty message column demands no messages at all, not just any messages.
    if (mensagem.isEmpty()) QVERIFY2(c.Mensagens.isEmpty(), qPrintable(c.Mensagens.join(QLatin1Char('|'))));
    if (!registro.isEmpty()) QVERIFY2(c.Registro.contains(registro), qPrintable(c.Registro.join(QLatin1Char('|'))));
    if (!imagem.isEmpty()) QVERIFY(c.Imagem == imagem);
    // The image has Tamanho bytes whether or not the load succeeded.
    QCOMPARE(c.Imagem.size(), Tamanho);
    if (ok) {
        QVERIFY(c.HardwareCompativel);
        QCOMPARE(c.RevisaoFirmware, QStringLiteral("155"));
    }
}

void TstFirmware::srecCatConcordaComOCarregador()
{
    // The test is skipped when the external tool is missing.
    const QString srec = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    if (srec.isEmpty()) QSKIP("srec_cat (package srecord) is not installed");
    QTemporaryDir d;
    const QByteArray img = ImagemTeste("017.302.093", "155", {"03"}, true);
    // Our records read by the standard tool give the image back.
    QFile s19(d.filePath(QStringLiteral("nosso.s19")));
    QVERIFY(s19.open(QIODevice::WriteOnly));
    s19.write(GeraS19(img));
    s19.close();
    QProcess p;
    // Fills gaps with 0xFF over 0x4000 up to, but not including, 0xF800, then shifts to offset 0.
    // The binary equals `img` only if our records place every byte correctly.
    p.start(srec, {s19.fileName(), QStringLiteral("-fill"), QStringLiteral("0xFF"), QStringLiteral("0x4000"),
                   QStringLiteral("0xF800"), QStringLiteral("-offset"), QStringLiteral("-0x4000"), QStringLiteral("-o"),
                   d.filePath(QStringLiteral("img.bin")), QStringLiteral("-binary")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QFile bin(d.filePath(QStringLiteral("img.bin")));
    QVERIFY(bin.open(QIODevice::ReadOnly));
    QVERIFY(bin.readAll() == img);
    // And its records, checksums and 32-byte lines included, load here.
    p.start(srec, {bin.fileName(), QStringLiteral("-binary"), QStringLiteral("-offset"), QStringLiteral("0x4000"),
                   QStringLiteral("-o"), d.filePath(QStringLiteral("deles.s19")), QStringLiteral("-motorola"),
                   QStringLiteral("-address-length=2")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    const cCargaS19 c = CarregaArquivoS19(d.filePath(QStringLiteral("deles.s19")), EmbaralhamentoPadrao(), {CodigoBanco, QStringLiteral("03")});
    QVERIFY2(c.Ok, qPrintable(c.Detalhe));
    QVERIFY(c.Imagem == img);
}

void TstFirmware::embaralhamentoPreservaQuebrasDeLinha()
{
    const TabelaEmbaralhamento t = EmbaralhamentoPadrao();
    QVERIFY(EmbaralhamentoValido(t));
    QByteArray todos;
    // All 256 byte values, so the round trip is checked for every entry of the table.
    for (int i = 0; i < 256; ++i) todos.append(char(i));
    const QByteArray e = ScrambleSer(todos, t);
    QCOMPARE(DescrambleSer(e, t), todos);
    // Indexing by '\r' and '\n' reads what those two bytes became. Both must map to themselves, so
    // a scrambled file keeps its line breaks.
    QCOMPARE(e.at('\r'), '\r');
    QCOMPARE(e.at('\n'), '\n');
    // A record stays one printable line without spaces, and it does change.
    const QByteArray r = RegistroS1(0x4000, "0123456789abcdef");
    const QByteArray er = ScrambleSer(r, t);
    QVERIFY(er != r);
    // Every scrambled character of the record is printable and not a space (0x21 to 0x7E).
    for (char c : er) QVERIFY(quint8(c) > 0x20 && quint8(c) < 0x7F);
}

void TstFirmware::fabricanteCriaArquivoPadrao()
{
    QTemporaryDir d;
    // The file does not exist yet. Loading must create it, including its Config folder, without
    // reporting a problem.
    const QString caminho = d.filePath(QStringLiteral("Config/Fabricante.ini"));
    QStringList problemas;
    const cFabricante f = CarregaFabricante(caminho, &problemas);
    QVERIFY(problemas.isEmpty());
    QCOMPARE(f.PalavraApagamento, QByteArray(PadraoFabricante::PalavraApagamento));
    QCOMPARE(f.PalavraEscrita, QByteArray(PadraoFabricante::PalavraEscrita));
    QCOMPARE(f.PalavraProtecao, QByteArray(PadraoFabricante::PalavraProtecao));
    QStringList linhas;
    QVERIFY(LeLinhasTexto(caminho, linhas));
    QCOMPARE(linhas, LinhasFabricante(cFabricante::Padrao()));
    // Read back as written.
    QVERIFY(CarregaFabricante(caminho, &problemas).Embaralhamento == EmbaralhamentoPadrao());
    QVERIFY(problemas.isEmpty());
}

void TstFirmware::fabricanteLinhaInvalidaUsaPadrao_data()
{
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("valor");
    // Each row sets one of the four lines. Row 3 gives the write line the erase word "Kq5%" used
    // by the test. Row 5 is a table whose entries are all equal, and row 6 is a table far too
    // short.
    QTest::newRow("palavra curta") << 1 << "abc";
    QTest::newRow("palavra com espaco") << 2 << "ab c";
    QTest::newRow("escrita igual ao apagamento") << 2 << "Kq5%";
    QTest::newRow("protecao sem repetir") << 3 << "abcd";
    QTest::newRow("tabela que nao se inverte") << 4 << QString(QLatin1Char('0')).repeated(512);
    QTest::newRow("tabela curta") << 4 << "00";
}

void TstFirmware::fabricanteLinhaInvalidaUsaPadrao()
{
    QFETCH(int, linha);
    QFETCH(QString, valor);
    QTemporaryDir d;
    const QString caminho = d.filePath(QStringLiteral("Fabricante.ini"));
    cFabricante proprio = cFabricante::Padrao();
    // Words differing from the defaults, so the test can tell a kept line from one replaced by its
    // default.
    proprio.PalavraApagamento = "Kq5%";
    proprio.PalavraEscrita = "Zz9&";
    proprio.PalavraProtecao = "@@@@";
    QStringList linhas = LinhasFabricante(proprio);
    linhas[linha - 1] = valor;
    QVERIFY(GravaLinhasTexto(caminho, linhas).isEmpty());
    QStringList problemas;
    const cFabricante f = CarregaFabricante(caminho, &problemas);
    // Exactly one problem, naming the bad line. The other three lines are still read.
    QCOMPARE(problemas, QStringList{QStringLiteral("Arquivo Fabricante.ini: linha %1 inválida; usado o valor padrão.").arg(linha)});
    const QStringList lidas = LinhasFabricante(f);
    const QStringList padrao = LinhasFabricante(cFabricante::Padrao());
    // The bad line comes back as the default, and each other line keeps its own value.
    for (int i = 0; i < 4; ++i) QCOMPARE(lidas[i], i == linha - 1 ? padrao[i] : LinhasFabricante(proprio)[i]);
    // The file now holds what is in use.
    QStringList gravadas;
    QVERIFY(LeLinhasTexto(caminho, gravadas));
    QCOMPARE(gravadas, lidas);
}

void TstFirmware::gravaPulaBlocosApagadosEConta99()
{
    QByteArray img = ImagemTeste("017.302.093", "155", {"03"}, true);
    // Erases the second half, so only blocks in the first half should be written.
    img.replace(Tamanho / 2, Tamanho / 2, QByteArray(Tamanho / 2, char(0xFF)));
    cMonitorFalso m;
    cProtocoloMonitor p;
    const cFabricante f = cFabricante::Padrao();
    p.Grava(0x08, f, img);
    QList<int> progresso;
    // Progress is sampled after every reply. It must never go back and must end at 99 rather than
    // 100.
    m.Executa(p, [&] { progresso << p.Progresso(); });
    QCOMPARE(p.estado(), cProtocoloMonitor::Estado::Sucesso);
    QCOMPARE(m.Contagem(0xA8), BlocosComDados(img).size());
    QVERIFY(BlocosComDados(img).last() < Inicio + Tamanho / 2);
    QVERIFY(m.flash == img);
    QCOMPARE(progresso.last(), 99);
    QVERIFY(std::is_sorted(progresso.begin(), progresso.end()));
    // Armed with the write word before the first block, locked after the last.
    QCOMPARE(m.pedidos.first(), QByteArray("\xA2\x08\x00", 3) + f.PalavraEscrita.left(1));
    QByteArray ultimaPalavra;
    // Of the last five requests, the first four each carry one character of the protection word in
    // byte 3. The fifth is the closing read below.
    for (const QByteArray& q : m.pedidos.mid(m.pedidos.size() - 5, 4)) ultimaPalavra += q.at(3);
    QCOMPARE(ultimaPalavra, f.PalavraProtecao);
    // A 16-byte read at 0x0800 closes every run in these tests. cMonitorFalso answers it with
    // filler bytes.
    QCOMPARE(m.pedidos.last(), QByteArray("\xA7\x08\x00\x0F", 4));
    QVERIFY(!p.ApagamentoEnviado());
}

void TstFirmware::respostaComSobraEhFalha_data()
{
    QTest::addColumn<int>("comando");
    QTest::newRow("apagamento") << 0xB6;
    QTest::newRow("bloco") << 0xA8;
}

void TstFirmware::respostaComSobraEhFalha()
{
    QFETCH(int, comando);
    cMonitorFalso m;
    bool estragou = false;
    // Adds one byte to the first reply to the chosen command. A reply longer than expected must
    // count as a failure.
    m.falha = [&](const QByteArray& p, QByteArray r) {
        if (quint8(p[0]) == comando && !estragou) {
            estragou = true;
            return r + 'x';
        }
        return r;
    };
    cProtocoloMonitor p;
    const cFabricante f = cFabricante::Padrao();
    if (comando == 0xB6)
        p.Apaga(0x08, f);
    else
        p.Grava(0x08, f, ImagemTeste());
    bool limpouAposFalha = false;
    while (p.TemPedido()) {
        const cProtocoloMonitor::Pedido pd = p.TomaPedido();
        // Records whether, after the spoiled reply, an arming request went out with Limpar set, so
        // the relock starts from a cleared input.
        if (estragou && quint8(pd.Bytes[0]) == 0xA2 && pd.Limpar) limpouAposFalha = true;
        p.Resposta(m.Responde(pd.Bytes));
    }
    QCOMPARE(p.estado(), cProtocoloMonitor::Estado::Falha);
    QCOMPARE(p.motivo(), cProtocoloMonitor::Motivo::RespostaErrada);
    QVERIFY(limpouAposFalha);
    // The flash is locked again in either case.
    QByteArray fim;
    for (const QByteArray& q : m.pedidos.mid(m.pedidos.size() - 5, 4)) fim += q.at(3);
    QCOMPARE(fim, f.PalavraProtecao);
    if (comando == 0xA8) {
        // The first block's reply was spoiled, so only one block went out and the failure points
        // at Inicio.
        QCOMPARE(m.Contagem(0xA8), 1);
        QCOMPARE(p.EnderecoFalha(), Inicio);
    }
}

void TstFirmware::interromperGravacaoAindaProtege()
{
    cMonitorFalso m;
    cProtocoloMonitor p;
    const cFabricante f = cFabricante::Padrao();
    p.Grava(0x04, f, ImagemTeste("017.302.093", "155", {"03"}, true));
    int blocos = 0;
    m.Executa(p, [&] {
        // Interrupts right after the reply to the tenth block write.
        if (quint8(m.pedidos.last()[0]) == 0xA8 && ++blocos == 10) p.Interrompe();
    });
    QCOMPARE(m.Contagem(0xA8), 10);
    QCOMPARE(p.motivo(), cProtocoloMonitor::Motivo::Interrompido);
    // Even when interrupted, the relock arms area 0x04 (the area passed to Grava) with the first
    // protection character, fifth from the end.
    QCOMPARE(m.pedidos.at(m.pedidos.size() - 5), QByteArray("\xA2\x04\x00", 3) + f.PalavraProtecao.left(1));
}

void TstFirmware::verificaApontaEnderecoDivergente()
{
    const QByteArray img = ImagemTeste();
    cMonitorFalso m;
    m.flash = img;
    // Flips the low bit of one byte, so only offset 0x1234 differs.
    m.flash[0x1234] = char(m.flash.at(0x1234) ^ 1);
    cProtocoloMonitor p;
    p.Verifica(img);
    m.Executa(p);
    QCOMPARE(p.motivo(), cProtocoloMonitor::Motivo::Divergencia);
    QCOMPARE(p.EnderecoFalha(), Inicio + 0x1234);
    // Reads stop at the first difference; reads are the monitor's largest.
    QCOMPARE(m.pedidos.size(), 0x1234 / Monitor::LeituraMaxima + 1);
    // A length byte of 0xFF asks cMonitorFalso for 0xFF + 1 = 256 bytes.
    QCOMPARE(quint8(m.pedidos.first().at(3)), 0xFF);
}

void TstFirmware::sondaParaNaPrimeiraResposta()
{
    cMonitorFalso m;
    cProtocoloMonitor p;
    // Ten is the number of tries. A correct first answer ends the probe after one request.
    p.Sonda(10);
    m.Executa(p);
    QCOMPARE(p.estado(), cProtocoloMonitor::Estado::Sucesso);
    QCOMPARE(m.pedidos.size(), 1);
    // A probe answered by something else fails after ten tries.
    m.falha = [](const QByteArray&, const QByteArray&) { return QByteArray("\xE0\x00\x3E\x00", 4); };
    m.pedidos.clear();
    p.Sonda(10);
    m.Executa(p);
    QCOMPARE(p.estado(), cProtocoloMonitor::Estado::Falha);
    QCOMPARE(m.pedidos.size(), 10);
}

void TstFirmware::areaDeArmacao_data()
{
    QTest::addColumn<QString>("revisao");
    QTest::addColumn<int>("area");
    // Only these pairs are checked: "03" and "19" arm at 0x08, while "02", "1A" and an empty
    // revision arm at 0x04.
    QTest::newRow("02") << "02" << 0x04;
    QTest::newRow("03") << "03" << 0x08;
    QTest::newRow("19") << "19" << 0x08;
    QTest::newRow("1A") << "1A" << 0x04;
    QTest::newRow("vazia") << "" << 0x04;
}

void TstFirmware::areaDeArmacao()
{
    QFETCH(QString, revisao);
    QFETCH(int, area);
    QCOMPARE(int(cAtualizacaoFirmware::AreaArmacao(revisao)), area);
}

void TstFirmware::atualizacaoCompletaVoltaALeitura()
{
    cBancada b;
    QVERIFY(b.sim.Pronto());
    QVERIFY(b.Conecta());
    // A full image, so every block is written at the emulator's pace.
    const QByteArray img = ImagemTeste("017.302.093", "155", {"01", "03"}, true);
    b.Arquivo(GeraS19(img));
    b.s.FlagTeste.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);

    // Opened the way the product window opens it.
    frmInf inf(b.s.Enlace, b.s.Conexao, b.avisos, [] { return true; });
    bool conferido = false;
    inf.AbreFirmware = [&] {
        frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path(), &inf);
        // A failed QVERIFY inside this lambda only returns from the lambda. `conferido` then stays
        // false and the check after the click reports it.
        auto passos = [&] {
            QVERIFY(Ativada(j));
            QCOMPARE(j.lblFlag[1]->text(), QStringLiteral("Dados Lidos"));
            // The emulator runs revision 154 before the update.
            QCOMPARE(j.txtRevSoft->text(), QStringLiteral("154"));
            j.cmdSelecionar->click();
            QCOMPARE(j.txtCodigoAt->text(), CodigoBanco);
            QCOMPARE(j.txtRevHardAt->text(), QStringLiteral("Compatível"));
            QCOMPARE(j.emer->text(), QStringLiteral("Arquivo Carregado com Êxito!!"));
            QVERIFY(j.cmdAtualizar->isEnabled());
            QStringList status;
            // Collects every status text, to check the 50% and 99% write steps and the 99% verify
            // step.
            connect(&j.Atualizacao, &cAtualizacaoFirmware::statusMudou, &j, [&](const QString& t) { status << t; });
            j.cmdAtualizar->click();
            QVERIFY(Concluida(j));
            QCOMPARE(b.avisos.mensagens, QStringList{Sucesso});
            QVERIFY(status.contains(QStringLiteral("Gravando novo Firmware... 50%")));
            QVERIFY(status.contains(QStringLiteral("Gravando novo Firmware... 99%")));
            QVERIFY(status.contains(QStringLiteral("Verificando Firmware... 99%")));
            QCOMPARE(j.Atualizacao.Flash, cAtualizacaoFirmware::EstadoFlash::Atualizada);
            QVERIFY(j.cmdFechar->isEnabled());
            // The window follows the controller's restart and reads its new revision.
            QVERIFY(AguardaCondicao([&] { return j.lblFlag[1]->text() == QLatin1String("Dados Lidos"); }, 8000));
            QCOMPARE(j.lblFlag[0]->text(), QStringLiteral("Conectado"));
            QCOMPARE(j.txtRevSoft->text(), QStringLiteral("155"));
            conferido = true;
        };
        // Zero-delay single shot, so the checks run inside exec()'s event loop. The window is then
        // closed through its own button.
        QTimer::singleShot(0, &j, [&] {
            passos();
            j.cmdFechar->click();
        });
        j.exec();
        j.FinalizarForm();
    };
    inf.Command1->click();
    QVERIFY(conferido);
    QCOMPARE(b.avisos.mensagens, QStringList{Sucesso});
    QVERIFY(b.Flash() == img);
    // The monitor was entered through the application ("!!!"), armed at 0x08 for revision 03.
    QVERIFY(!b.sim.ComandosRecebidos(QStringLiteral("!")).isEmpty());
    QVERIFY(!b.sim.ComandosRecebidos(QStringLiteral("B6")).isEmpty());
    QCOMPARE(b.sim.ComandosRecebidos(QStringLiteral("A8")).size(), BlocosComDados(img).size());
    // Counts the arming requests at area 0x08 seen by the emulator. The check expects exactly 16.
    QCOMPARE(b.sim.Transcricao().filter(QStringLiteral(" A2 A2 08 0")).size(), 16);

    // The new firmware runs and the bench is polled again.
    QCOMPARE(b.s.Enlace.ModoFirmware(), 0);
    QVERIFY(!b.s.Enlace.PortaBrutaAtiva());
    QVERIFY(AguardaCondicao([&] { return !b.s.Enlace.BancoDesconectado() && b.s.Enlace.LeituraHabilitada(); }, 5000));
    const quint64 blocos = b.s.Enlace.BlocosRecebidos;
    QVERIFY(AguardaCondicao([&] { return b.s.Enlace.BlocosRecebidos > blocos + 5; }, 3000));
    QCOMPARE(b.s.Conexao.StatusExibido, QStringLiteral("Conectado"));
    QVERIFY(b.Estado().contains(QStringLiteral("modo=normal")));
    QVERIFY(AguardaCondicao([&] { return b.s.Enlace.LinhaLivre(); }, 3000));
    // Reads the revision through the link again, confirming the new firmware answers.
    QVERIFY(Resultado([&](auto f) { b.s.Enlace.ECU_Ler_RevSoft(f); }));
    QCOMPARE(b.s.Enlace.RevisaoFirmware, QStringLiteral("155"));
}

void TstFirmware::blocoRecusadoDeixaApagadaEPermiteRepetir()
{
    cBancada b;
    QVERIFY(b.Conecta());
    const QByteArray img = ImagemTeste("017.302.093", "155", {"03"}, true);
    b.Arquivo(GeraS19(img));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
    j.show();
    QVERIFY(Ativada(j));
    j.SelecionaArquivo();
    // The emulator refuses its 100th block write.
    QVERIFY(b.sim.Comando(QStringLiteral("falhagravacao 100")));
    j.Atualizar();
    QVERIFY(Concluida(j));
    QCOMPARE(b.avisos.mensagens.size(), 1);
    const QString m = b.avisos.mensagens.first();
    QVERIFY2(m.startsWith(ErroAtualizacao), qPrintable(m));
    // The message names the 100th data block, at index 99 of the zero-based list.
    const QString bloco = QString::number(BlocosComDados(img).at(99), 16).toUpper();
    QVERIFY2(m.contains(QStringLiteral("recusou o bloco do endereço 0x") + bloco), qPrintable(m));
    QVERIFY2(m.contains(SemFirmware), qPrintable(m));
    QVERIFY(RegistroContem(QStringLiteral("Erro na gravacao deste bloco.")));
    // The flash was erased before the refused block, so the state is Apagada rather than
    // untouched.
    QCOMPARE(j.Atualizacao.Flash, cAtualizacaoFirmware::EstadoFlash::Apagada);
    // The controller stays in its monitor with the port held; the window is ready again.
    QCOMPARE(b.s.Enlace.ModoFirmware(), 1);
    QVERIFY(j.Atualizacao.NoMonitor());
    QVERIFY(j.cmdAtualizar->isEnabled() && j.cmdFechar->isEnabled());
    QVERIFY(j.emer->text().isEmpty());
    QVERIFY(b.Estado().contains(QStringLiteral("modo=monitor")));
    // Nothing of the application reached it meanwhile.
    AguardaProcessando(300);
    // While the monitor holds the port, the emulator may get at most one "MON" command.
    QVERIFY(b.sim.ComandosRecebidos(QStringLiteral("MON")).size() <= 1);

    // A second attempt from the same window must succeed and leave the monitor.
    b.avisos.Limpa();
    j.Atualizar();
    QVERIFY(Concluida(j));
    QCOMPARE(b.avisos.mensagens, QStringList{Sucesso});
    QVERIFY(b.Flash() == img);
    QVERIFY(!j.Atualizacao.NoMonitor());
    QCOMPARE(b.s.Enlace.ModoFirmware(), 0);
}

void TstFirmware::verificacaoDivergenteNuncaRelataSucesso()
{
    cBancada b;
    QVERIFY(b.Conecta());
    const QByteArray img = ImagemTeste();
    b.Arquivo(GeraS19(img));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
    j.show();
    QVERIFY(Ativada(j));
    j.SelecionaArquivo();
    // A flash cell that takes the wrong value while the monitor acknowledges the block.
    QVERIFY(b.sim.Comando(QStringLiteral("defeito 0x5010")));
    j.Atualizar();
    QVERIFY(Concluida(j));
    QVERIFY(!MensagemContem(b.avisos, Sucesso));
    QCOMPARE(b.avisos.mensagens.size(), 1);
    QVERIFY2(b.avisos.mensagens.first().contains(QStringLiteral("não confere com o arquivo (endereço 0x5010)")),
             qPrintable(b.avisos.mensagens.first()));
    QVERIFY(b.avisos.mensagens.first().contains(SemFirmware));
    QVERIFY(RegistroContem(QStringLiteral("Flash difere do arquivo no endereço 0x5010")));
    QVERIFY(j.cmdAtualizar->isEnabled());

    // "defeito -1" removes the fault and the next attempt succeeds.
    QVERIFY(b.sim.Comando(QStringLiteral("defeito -1")));
    b.avisos.Limpa();
    j.Atualizar();
    QVERIFY(Concluida(j));
    QCOMPARE(b.avisos.mensagens, QStringList{Sucesso});
    QVERIFY(b.Flash() == img);
}

void TstFirmware::caboPuxadoNoMeioDaGravacao()
{
    cBancada b;
    QVERIFY(b.Conecta());
    const QByteArray img = ImagemTeste("017.302.093", "155", {"03"}, true);
    b.Arquivo(GeraS19(img));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
    j.show();
    QVERIFY(Ativada(j));
    j.SelecionaArquivo();
    bool puxou = false;
    connect(&j.Atualizacao, &cAtualizacaoFirmware::statusMudou, &j, [&](const QString& t) {
        // Unplugs once, at the 30% status, in the middle of writing.
        if (!puxou && t == QLatin1String("Gravando novo Firmware... 30%")) puxou = b.sim.Comando(QStringLiteral("desplugar"));
    });
    j.Atualizar();
    QVERIFY(Concluida(j));
    QVERIFY(puxou);
    QCOMPARE(b.avisos.mensagens.size(), 1);
    const QString m = b.avisos.mensagens.first();
    QVERIFY2(m.startsWith(ErroAtualizacao), qPrintable(m));
    QVERIFY2(m.contains(QStringLiteral("A comunicação com a eletrônica foi perdida")), qPrintable(m));
    QVERIFY(m.contains(SemFirmware));
    // The link's own recovery runs behind, as it does for polling.
    QVERIFY(AguardaCondicao([&] { return !b.avisos.permanentes.isEmpty(); }, 2000));
    QCOMPARE(b.avisos.permanentes, QStringList{TextoErroUSB});
    QVERIFY(!j.Ocupada());
    QVERIFY(j.cmdAtualizar->isEnabled());
    // The window shows the link as it is, and nothing read before.
    QVERIFY(AguardaCondicao([&] { return j.lblFlag[0]->text() == QLatin1String("Desconectado"); }, 2000));
    QVERIFY(j.lblFlag[1]->text().isEmpty());
    QCOMPARE(j.txtRevSoft->text(), QStringLiteral("N/A"));

    // Plugged back, the same window finishes the job.
    QVERIFY(b.sim.Comando(QStringLiteral("replugar")));
    // After replugging, the port reopens in mode 1, so the controller is still taken to be in its
    // monitor and the same window can write again.
    QVERIFY(AguardaCondicao([&] { return b.s.Enlace.Serial.PortOpen(); }, 3000));
    QCOMPARE(b.s.Enlace.ModoFirmware(), 1);
    b.avisos.Limpa();
    j.Atualizar();
    QVERIFY(Concluida(j));
    QCOMPARE(b.avisos.mensagens, QStringList{Sucesso});
    QVERIFY(b.Flash() == img);
}

void TstFirmware::fecharDuranteGravacaoInterrompeEProtege()
{
    cBancada b;
    QVERIFY(b.Conecta());
    b.Arquivo(GeraS19(ImagemTeste("017.302.093", "155", {"03"}, true)));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
    j.show();
    QVERIFY(Ativada(j));
    j.SelecionaArquivo();
    // Answers yes to the question that closing asks.
    b.avisos.resposta = true;
    bool fechou = false;
    connect(&j.Atualizacao, &cAtualizacaoFirmware::statusMudou, &j, [&](const QString& t) {
        if (!fechou && t == QLatin1String("Gravando novo Firmware... 20%")) {
            fechou = true;
            j.close();
            // Right after close() the window is still visible: it waits until the flash is locked.
            QVERIFY(j.isVisible()); // it goes only once the flash is locked
        }
    });
    j.Atualizar();
    QVERIFY(Fechada(j));
    QVERIFY(fechou);
    QCOMPARE(b.avisos.perguntas.size(), 1);
    QVERIFY(b.avisos.perguntas.first().contains(QStringLiteral("Interromper a gravação?")));
    QVERIFY(!j.isVisible());
    QVERIFY(!MensagemContem(b.avisos, Sucesso));
    QVERIFY(MensagemContem(b.avisos, QStringLiteral("A atualização foi interrompida.")));
    QVERIFY(MensagemContem(b.avisos, QStringLiteral("Atenção: A eletrônica está sem firmware válido")));
    // Locked before leaving; told to leave the monitor; the port is back with the link.
    const QStringList t = b.sim.Transcricao();
    // Transcript positions of the last block write, the relock at 0x0803 and the RESET. Their
    // order shows the relock came after the last write and the reset after the relock.
    int ultimaGravacao = -1, protecao = -1, saida = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i].contains(QLatin1String(" A8 "))) ultimaGravacao = i;
        if (t[i].contains(QLatin1String(" A2 A2 08 03 23"))) protecao = i;
        if (t[i].contains(QLatin1String(" RESET "))) saida = i;
    }
    QVERIFY(ultimaGravacao > 0 && protecao > ultimaGravacao && saida > protecao);
    QCOMPARE(b.s.Enlace.ModoFirmware(), 0);
    // An erased controller cannot start its application: it stays in the monitor.
    QVERIFY(AguardaCondicao([&] { return b.Estado().contains(QStringLiteral("modo=monitor")); }, 1000));
}

void TstFirmware::mesmaRevisaoRecusadaNaoEntraNoMonitor()
{
    cBancada b;
    QVERIFY(b.Conecta());
    // The file has revision 154, the bench's own, so a question is asked first.
    b.Arquivo(GeraS19(ImagemTeste("017.302.093", "154")));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
    j.show();
    QVERIFY(Ativada(j));
    j.SelecionaArquivo();
    const int antes = b.sim.Transcricao().size();
    // Answers no, so nothing after the question may run.
    b.avisos.resposta = false;
    j.Atualizar();
    QCOMPARE(b.avisos.perguntas, QStringList{QStringLiteral("A versão do Firmware é a mesma do Banco, continuar assim mesmo ?")});
    QCOMPARE(b.s.Enlace.ModoFirmware(), 0);
    QVERIFY(b.sim.ComandosRecebidos(QStringLiteral("!")).isEmpty());
    // Polling went on meanwhile; nothing else was sent.
    for (const QString& l : b.sim.Transcricao().mid(antes)) QVERIFY2(l.contains(QLatin1String(" LER ")), qPrintable(l));
}

void TstFirmware::monitorJaAtivoDispensaExclamacoes()
{
    // The bench is found in its monitor: the window takes its identity from there.
    cBancada b({QStringLiteral("--monitor"), QStringLiteral("--serie"), QStringLiteral("123456789012345")});
    // Polling is stopped and reads are disabled. The port is opened with the second flag set, and
    // the link then sees the bench as disconnected.
    b.s.TimerUpdate.stop();
    b.s.Enlace.HabilitaLeitura(false);
    b.s.Enlace.DefinePorta(1);
    QVERIFY(b.s.Conexao.AbrePorta(false, true));
    QVERIFY(b.s.Enlace.BancoDesconectado());
    const QByteArray img = ImagemTeste();
    b.Arquivo(GeraS19(img), QStringLiteral("firmware.ser"));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
    j.show();
    // The window fills the identity from the monitor. The application revision stays "N/A" because
    // the application is not running.
    QVERIFY(AguardaCondicao([&] { return j.txtSerial->text() != QLatin1String("N/A"); }, 8000));
    QCOMPARE(j.txtCodigo->text(), CodigoBanco);
    QCOMPARE(j.txtSerial->text(), QStringLiteral("123456789012345"));
    QCOMPARE(j.txtRevHard->text(), QStringLiteral("03"));
    QCOMPARE(j.txtRevSoft->text(), QStringLiteral("N/A"));
    QCOMPARE(j.lblFlag[0]->text(), QStringLiteral("Desconectado"));
    QVERIFY(b.avisos.mensagens.isEmpty());
    QVERIFY(b.sim.ComandosRecebidos(QStringLiteral("!")).isEmpty());
    // A plain file named .ser is descrambled and so rejected.
    j.SelecionaArquivo();
    QVERIFY(!j.cmdAtualizar->isEnabled());
    QVERIFY(b.avisos.mensagens.value(0).startsWith(QStringLiteral("Arquivo de atualizacao invalido!")));
    QCOMPARE(j.txtArquivo->text(), QStringLiteral(" Nenhum Arquivo de Atualização Selecionado!!"));
    b.avisos.Limpa();
    b.Arquivo(Embaralha(GeraS19(img)), QStringLiteral("firmware.ser"));
    j.SelecionaArquivo();
    QVERIFY(j.cmdAtualizar->isEnabled());
    j.Atualizar();
    QVERIFY(Concluida(j));
    QCOMPARE(b.avisos.mensagens, QStringList{Sucesso});
    // The monitor was already active, so no "!" was ever sent.
    QVERIFY(b.sim.ComandosRecebidos(QStringLiteral("!")).isEmpty());
    QVERIFY(b.Flash() == img);
}

void TstFirmware::hardwareRevisao2ArmaEm0400()
{
    // The emulator reports hardware revision 02, for which arming uses area 0x04.
    cBancada b({QStringLiteral("--revhard"), QStringLiteral("02")});
    QVERIFY(b.Conecta());
    const QByteArray img = ImagemTeste("017.302.093", "155", {"02"});
    b.Arquivo(GeraS19(img));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
    j.show();
    QVERIFY(Ativada(j));
    j.SelecionaArquivo();
    j.Atualizar();
    QVERIFY(Concluida(j));
    QCOMPARE(b.avisos.mensagens, QStringList{Sucesso});
    // At least four arming requests at 0x0400 and none at area 0x08.
    QVERIFY(b.sim.Transcricao().filter(QStringLiteral(" A2 A2 04 00 ")).size() >= 4);
    QVERIFY(b.sim.Transcricao().filter(QStringLiteral(" A2 A2 08 ")).isEmpty());
    QVERIFY(b.Flash() == img);
}

void TstFirmware::palavrasDoFabricanteSeguemOArquivo()
{
    // A maker's file with its own words, and an emulator that knows them.
    const QString caminho = CaminhoFabricante();
    cFabricante f = cFabricante::Padrao();
    f.PalavraApagamento = "Kq5%";
    f.PalavraEscrita = "Zz9&";
    f.PalavraProtecao = "@@@@";
    QVERIFY(QDir().mkpath(QFileInfo(caminho).absolutePath()));
    QVERIFY(GravaLinhasTexto(caminho, LinhasFabricante(f)).isEmpty());
    const QByteArray img = ImagemTeste();
    {
        // The emulator is given the same file, so it accepts these words.
        cBancada b({QStringLiteral("--fabricante"), caminho});
        QVERIFY(b.Conecta());
        b.Arquivo(GeraS19(img));
        frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
        j.show();
        QVERIFY(Ativada(j));
        j.SelecionaArquivo();
        j.Atualizar();
        QVERIFY(Concluida(j));
        QCOMPARE(b.avisos.mensagens, QStringList{Sucesso});
        // Exactly one arming request at 0x0800 carries 0x4B, the ASCII 'K' that starts the erase
        // word "Kq5%".
        QVERIFY(b.sim.Transcricao().filter(QStringLiteral(" A2 A2 08 00 4B")).size() == 1);
    }
    {
        // The emulator with the built-in words refuses the erase: nothing is reported done.
        cBancada b;
        QVERIFY(b.Conecta());
        b.Arquivo(GeraS19(img));
        frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
        j.show();
        QVERIFY(Ativada(j));
        j.SelecionaArquivo();
        j.Atualizar();
        QVERIFY(Concluida(j));
        QCOMPARE(b.avisos.mensagens.size(), 1);
        QVERIFY(b.avisos.mensagens.first().startsWith(ErroAtualizacao));
        QVERIFY(RegistroContem(QStringLiteral("MCU retornou erro ao apagar flash...")));
        QVERIFY(b.sim.ComandosRecebidos(QStringLiteral("A8")).isEmpty());
    }
    QFile::remove(caminho);
}

void TstFirmware::chaveDeEmergenciaConecta()
{
    cBancada b;
    QVERIFY(b.Conecta());
    b.Arquivo(GeraS19(ImagemTeste()));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, false, b.pasta.path());
    j.show();
    QVERIFY(Ativada(j));
    j.SelecionaArquivo();
    // The application hangs: neither the probe nor "!!!" gets through until the key is turned.
    QVERIFY(b.sim.Comando(QStringLiteral("travado 1")));
    bool girou = false;
    connect(&j.Atualizacao, &cAtualizacaoFirmware::statusMudou, &j, [&](const QString& t) {
        // When the prompt to turn the key appears, the key is turned half a second later, once.
        if (!girou && t.startsWith(QLatin1String("Alterne a chave")))
            QTimer::singleShot(500, &j, [&] { girou = b.sim.Comando(QStringLiteral("chave")); });
    });
    // Eight seconds is the limit this test sets for the key-switch loop.
    j.Atualizacao.SegundosEmergencia = 8;
    j.Atualizar();
    QVERIFY(Concluida(j));
    QVERIFY(girou);
    // In order: the notice that the emergency mode starts, the connection notice, then success.
    QCOMPARE(b.avisos.mensagens.size(), 3);
    QVERIFY(b.avisos.mensagens[0].startsWith(QStringLiteral("Eletrônica não responde. Tentando iniciar via modo de emergencia.")));
    QCOMPARE(b.avisos.mensagens[1], QStringLiteral("Conectado!"));
    QCOMPARE(b.avisos.mensagens[2], Sucesso);

    // Closing during the loop ends it without the failure message.
    b.avisos.Limpa();
    // Hangs the application again. Once it is back in normal mode, closing while the prompt is
    // shown must end the loop.
    QVERIFY(b.sim.Comando(QStringLiteral("travado 1")));
    QVERIFY(AguardaCondicao([&] { return b.Estado().contains(QStringLiteral("modo=normal")); }, 3000));
    b.avisos.resposta = true;
    // The handler from the first part stays connected, but `girou` is already true, so only this
    // one acts.
    connect(&j.Atualizacao, &cAtualizacaoFirmware::statusMudou, &j, [&](const QString& t) {
        if (t.startsWith(QLatin1String("Alterne a chave"))) QTimer::singleShot(300, &j, [&] { j.close(); });
    });
    j.Atualizar();
    QVERIFY(Fechada(j));
    // Only the emergency notice is shown. The loop ending by close gives no failure message.
    QCOMPARE(b.avisos.mensagens.size(), 1);
    QVERIFY(!MensagemContem(b.avisos, QStringLiteral("Nao foi possivel se conectar ao Banco.")));
    QVERIFY(!j.isVisible());
    QCOMPARE(b.s.Enlace.ModoFirmware(), 0);
}

void TstFirmware::janelaMostraArquivoEFechaLimpa()
{
    cBancada b;
    QVERIFY(b.Conecta());
    // The flag is true here, and the flash-read button is visible.
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, true, b.pasta.path());
    QCOMPARE(j.windowTitle(), QStringLiteral("Tavrino 1.52 - Atualização do Firmware (Software da Eletrônica) do Banco."));
    j.show();
    QVERIFY(Ativada(j));
    QVERIFY(j.cmdLerFlash->isVisible());
    QCOMPARE(j.txtArquivo->text(), QStringLiteral(" Nenhum Arquivo de Atualização Selecionado!!"));
    QVERIFY(!j.cmdAtualizar->isEnabled());
    // A missing file and a cancelled dialog leave the empty state.
    b.avisos.respostaDialogo = [](const QString&, ModoDialogo, const QString&) { return QStringLiteral("/nao/existe.ser"); };
    j.SelecionaArquivo();
    QCOMPARE(b.avisos.mensagens, QStringList{QStringLiteral("Arquivo não Encontrado!")});
    // A null answer acts as a cancelled dialog. Both dialogs asked for the "ser" type.
    b.avisos.respostaDialogo = nullptr;
    j.SelecionaArquivo();
    QCOMPARE(b.avisos.dialogos, (QStringList{QStringLiteral("ser"), QStringLiteral("ser")}));
    QCOMPARE(j.txtCodigoAt->text(), QStringLiteral("N/A"));

    b.Arquivo(GeraS19(ImagemTeste()), QStringLiteral("novo.s19"));
    j.SelecionaArquivo();
    QVERIFY(j.cmdAtualizar->isEnabled());
    QCOMPARE(j.txtArquivo->text(), b.pasta.filePath(QStringLiteral("novo.s19")));
    QCOMPARE(j.txtRevSoftAt->text(), QStringLiteral("155"));
    // Screenshot saved in the temporary folder, and also at TAVRINO_FIRMWARE_PNG when that
    // variable is set.
    j.grab().save(b.pasta.filePath(QStringLiteral("janela.png")));
    const QString png = qEnvironmentVariable("TAVRINO_FIRMWARE_PNG");
    if (!png.isEmpty()) j.grab().save(png);

    // The engineering dump: every block read, each request and reply in the file.
    const QString dump = b.pasta.filePath(QStringLiteral("flash"));
    b.avisos.respostaDialogo = [dump](const QString&, ModoDialogo, const QString&) { return dump; };
    j.LerFlash();
    QVERIFY(Concluida(j));
    QStringList linhas;
    QVERIFY(LeLinhasTexto(dump + QStringLiteral(".csv"), linhas));
    // One 16-byte read per block: Tamanho / 16 reads, each with one TX and one RX line.
    QCOMPARE(linhas.filter(QStringLiteral("TX: A7 ")).size(), Tamanho / 16);
    QCOMPARE(linhas.filter(QStringLiteral("RX: ")).size(), Tamanho / 16);
    // The dump leaves the controller in its monitor until the window closes.
    QVERIFY(j.Atualizacao.NoMonitor());

    // Closing sends the controller back to its application and returns the port.
    j.cmdFechar->click();
    QVERIFY(Fechada(j));
    QVERIFY(!j.isVisible());
    QCOMPARE(b.s.Enlace.ModoFirmware(), 0);
    QVERIFY(b.s.Enlace.LinhaLivre());
    QVERIFY(!b.sim.ComandosRecebidos(QStringLiteral("RESET")).isEmpty());
    QVERIFY(AguardaCondicao([&] { return b.Estado().contains(QStringLiteral("modo=normal")); }, 1000));
    QVERIFY(b.avisos.mensagens.size() == 1);
}

void TstFirmware::cadaEtapaTerminaAoFecharOuDesplugar_data()
{
    using E = cAtualizacaoFirmware::Etapa;
    QTest::addColumn<QString>("cenario");
    QTest::addColumn<int>("etapa");
    QTest::addColumn<bool>("fechar");
    // Each expected message is matched by fragment, in the order shown.
    QTest::addColumn<QStringList>("mensagens"); // a fragment of each message, in order
    QTest::addColumn<bool>("portaRetida");      // the controller stays in its monitor, the port held
    QTest::addColumn<bool>("saida");            // the monitor is told to leave after the event

    const QString chave = QStringLiteral("Eletrônica não responde.");
    const QString naoConectou = QStringLiteral("Nao foi possivel se conectar ao Banco.");
    const QString perdida = QStringLiteral("foi perdida (cabo desconectado?).\n\nO firmware anterior continua gravado");
    const QString perdidaApagada = QStringLiteral("foi perdida (cabo desconectado?).\n\nA eletrônica está sem firmware válido");
    const QString interrompida = QStringLiteral("foi interrompida.\n\nO firmware anterior continua gravado");
    const QString interrompidaApagada = QStringLiteral("foi interrompida.\n\nA eletrônica está sem firmware válido");
    const QString atencao = QStringLiteral("Atenção: A eletrônica está sem firmware válido");

    // The row name joins the scenario, the stage's enum key and the event, for example "atualizar
    // Gravando fechar".
    auto linha = [](const char* cenario, E etapa, bool fechar, const QStringList& mensagens, bool retida, bool saida) {
        const QByteArray nome = QMetaEnum::fromType<E>().valueToKey(int(etapa));
        QTest::addRow("%s %s %s", cenario, nome.constData(), fechar ? "fechar" : "desplugar")
            << QString::fromLatin1(cenario) << int(etapa) << fechar << mensagens << retida << saida;
    };
    // Entering the monitor: the port goes back; a lost one cannot reach the controller.
    for (E e : {E::AguardandoLinha, E::ProcurandoMonitor, E::ChamandoMonitor}) {
        linha("atualizar", e, true, {}, false, false);
        linha("atualizar", e, false, {naoConectou}, false, false);
    }
    // The application hangs: the probes after "!!!" fail and the key-switch loop follows.
    linha("chave", E::ConfirmandoMonitor, true, {}, false, false);
    linha("chave", E::ConfirmandoMonitor, false, {naoConectou}, false, false);
    linha("chave", E::AguardandoChave, true, {chave}, false, false);
    linha("chave", E::AguardandoChave, false, {chave, naoConectou}, false, false);
    // In the monitor: closing tells it to leave; a lost port leaves it there, the port held.
    for (E e : {E::LendoRevisaoMonitor, E::LendoCodigo, E::LendoSerie, E::LendoRevHardware}) {
        linha("atualizar", e, true, {}, false, true);
        linha("atualizar", e, false, {perdida}, true, false);
    }
    // Closed as the erase begins, the flash is locked again before anything is erased.
    linha("atualizar", E::Apagando, true, {interrompida}, false, true);
    linha("atualizar", E::Apagando, false, {perdida}, true, false);
    // From writing on, the old firmware is gone. Closing adds the warning that no valid firmware
    // is left.
    for (E e : {E::Gravando, E::Verificando}) {
        linha("atualizar", e, true, {interrompidaApagada, atencao}, false, true);
        linha("atualizar", e, false, {perdidaApagada}, true, false);
    }
    // The leave command already went out and is never cut short.
    linha("atualizar", E::SaindoDoMonitor, true, {Sucesso}, false, false);
    linha("atualizar", E::SaindoDoMonitor, false, {Sucesso}, false, false);
    linha("despejo", E::LendoFlash, true, {}, false, true);
    linha("despejo", E::LendoFlash, false, {}, true, false);
    // The window opened on a bench already in its monitor reads the identity from there.
    linha("abertura", E::LendoSerie, true, {}, false, true);
    linha("abertura", E::LendoSerie, false, {}, true, false);
}

void TstFirmware::cadaEtapaTerminaAoFecharOuDesplugar()
{
    using E = cAtualizacaoFirmware::Etapa;
    QFETCH(QString, cenario);
    QFETCH(int, etapa);
    QFETCH(bool, fechar);
    QFETCH(QStringList, mensagens);
    QFETCH(bool, portaRetida);
    QFETCH(bool, saida);

    // For "abertura" the bench starts in its monitor, polling is stopped and the port is opened
    // with the second flag set, as in monitorJaAtivoDispensaExclamacoes.
    const bool abertura = cenario == QLatin1String("abertura");
    cBancada b(abertura ? QStringList{QStringLiteral("--monitor")} : QStringList());
    if (abertura) {
        b.s.TimerUpdate.stop();
        b.s.Enlace.HabilitaLeitura(false);
        b.s.Enlace.DefinePorta(1);
        QVERIFY(b.s.Conexao.AbrePorta(false, true));
    } else {
        QVERIFY(b.Conecta());
    }
    b.Arquivo(GeraS19(ImagemTeste()));
    frmAtualizaFirmware j(b.s.Enlace, b.s.Conexao, b.avisos, cenario == QLatin1String("despejo"), b.pasta.path());
    // A loop that outlived a lost port or a close would outlast every wait below.
    j.Atualizacao.SegundosEmergencia = 600;
    b.avisos.resposta = true;

    // The event comes as the state's first request is on its way.
    bool feito = false;
    QStringList depois;
    // Log lines after the event, without their first eight characters, so each begins with the
    // text checked below, such as "TX: ".
    connect(&cRegistroEventos::instancia(), &cRegistroEventos::novaLinha, &j, [&](const QString& l) {
        if (feito) depois << l.mid(8);
    });
    // The first time the chosen stage starts, the window is closed or the emulator unplugged.
    // `feito` keeps it from happening again.
    connect(&j.Atualizacao, &cAtualizacaoFirmware::etapaMudou, &j, [&](E e) {
        if (feito || int(e) != etapa) return;
        feito = true;
        if (fechar)
            j.close();
        else
            b.sim.Comando(QStringLiteral("desplugar"));
    });
    j.show();
    if (!abertura) {
        QVERIFY(Ativada(j));
        if (cenario == QLatin1String("despejo")) {
            const QString dump = b.pasta.filePath(QStringLiteral("flash.csv"));
            b.avisos.respostaDialogo = [dump](const QString&, ModoDialogo, const QString&) { return dump; };
            j.LerFlash();
        } else {
            j.SelecionaArquivo();
            if (cenario == QLatin1String("chave")) QVERIFY(b.sim.Comando(QStringLiteral("travado 1")));
            j.Atualizar();
        }
    }
    // Fails if the stage was never reached within 60 s.
    QVERIFY(AguardaCondicao([&] { return feito; }, 60000));
    // A close is waited on until the window is hidden and idle. An unplug only until the action
    // ends.
    QVERIFY(fechar ? Fechada(j) : Concluida(j));

    QVERIFY2(b.avisos.mensagens.size() == mensagens.size(), qPrintable(b.avisos.mensagens.join(QLatin1String(" | "))));
    for (int i = 0; i < mensagens.size(); ++i)
        QVERIFY2(b.avisos.mensagens[i].contains(mensagens[i]), qPrintable(b.avisos.mensagens[i]));
    // Stopping the programming is asked first; nothing else is.
    const bool gravando = E(etapa) == E::Apagando || E(etapa) == E::Gravando || E(etapa) == E::Verificando;
    QCOMPARE(b.avisos.perguntas.size(), fechar && gravando ? 1 : 0);
    QCOMPARE(j.isVisible(), !fechar);
    // Whatever happened, the updater ends in Parada, not writing, with an empty status.
    QCOMPARE(j.Atualizacao.etapa(), E::Parada);
    QVERIFY(!j.Atualizacao.Gravando());
    QVERIFY2(j.Atualizacao.Status.isEmpty(), qPrintable(j.Atualizacao.Status));
    QCOMPARE(j.Atualizacao.NoMonitor(), portaRetida);
    QCOMPARE(b.s.Enlace.PortaBrutaAtiva(), portaRetida);
    QCOMPARE(b.s.Enlace.ModoFirmware(), portaRetida ? 1 : 0);
    // A "TX: B4" line after the event is expected exactly in the rows where `saida` is true.
    QCOMPARE(!depois.filter(QStringLiteral("TX: B4")).isEmpty(), saida);
    // No further step began.
    QVERIFY(depois.filter(QStringLiteral("Verificando se modo monitor")).isEmpty());
    QVERIFY(depois.filter(QStringLiteral("Tentando entrar no modo monitor")).isEmpty());
    if (fechar) {
        // Only what locks the flash again and the leave command went out after the close.
        for (const QString& l : depois) {
            if (!l.startsWith(QLatin1String("TX: "))) continue;
            // After a close, only arming requests, the 16-byte read at 0x0800 and B4 may be
            // transmitted.
            QVERIFY2(l.startsWith(QLatin1String("TX: A2 ")) || l.startsWith(QLatin1String("TX: A7 08 00 0F ")) ||
                         l.startsWith(QLatin1String("TX: B4 ")),
                     qPrintable(l));
        }
    } else {
        // After an unplug the window stays open and can still be closed.
        QVERIFY(j.cmdFechar->isEnabled());
    }
}

QTEST_MAIN(TstFirmware)
#include "tst_firmware.moc"
