// What the program keeps on disk: test files loaded into a clean record and rewritten with only
// their own data, the settings files written whatever was typed, at once, and read strictly,
// and the pictures and firmware files the operator picks.
#include "app/sistema.h"
#include "app/ui/frmgauges.h"
#include "app/ui/painelcomparacao.h"
#include "bancosimulado.h"
#include "aguarda.h"
#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/textoarquivo.h"
#include "firmware/imagems19.h"
#include "firmware/ui/frmatualizafirmware.h"
#include "print/logos.h"
#include "records/arquivoteste.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/ui/frmnotas.h"
#include "records/ui/navegadortestes.h"
#include "settings/config.h"
#include "settings/unidades.h"
#include "settings/ui/frmcalibentradas.h"
#include "settings/ui/frmconfiggerais.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <zlib.h>

using C = cRegistrosTeste;

namespace {

// Builds the bytes the program's files are compared against. The text is encoded as Windows-1252,
// so accented Portuguese letters take one byte each.
QByteArray Cp1252(const QString& texto)
{
    QStringEncoder codificador("windows-1252");
    return codificador.encode(texto);
}

// An unreadable or missing file gives an empty array, so a comparison against expected bytes fails
// instead of stopping the test.
QByteArray LeArquivo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool GravaArquivo(const QString& caminho, const QByteArray& dados)
{
    // Creates the parent folders first, so a test can write into a fresh temporary root. The test
    // that blocks the Config folder relies on this too: it writes a plain file named "Config"
    // where the folder would go.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    // True only when the file opened and every byte was written; a short write counts as failure.
    return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
}

QStringList Linhas(const QByteArray& bytes)
{
    // Inverse of Junta: decodes Windows-1252 and splits on CRLF only, so a bare LF stays inside
    // its line.
    QStringDecoder d("windows-1252");
    QStringList l = QString(d.decode(bytes)).split(QStringLiteral("\r\n"));
    // The final CRLF leaves an empty last element, which is dropped. For example "a\r\nb\r\n"
    // gives ["a","b"], so list indexes match file line numbers minus one.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// Typing, key by key, characters a keyboard layout may give (not only ASCII).
void Digita(QWidget* caixa, const QString& texto)
{
    // Each character is sent as its own key event, so the widget's per-keystroke filtering is what
    // gets tested, not a bulk setText.
    for (const QChar c : texto) {
        // ASCII goes through keyClick. Any other character is sent as a key with no key code that
        // carries only its text, the way a layout-produced character arrives.
        if (c.unicode() < 0x80)
            QTest::keyClick(caixa, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Always ends with a CRLF after the last line, matching how the program writes its files, so whole
// files compare byte for byte.
QByteArray Junta(const QStringList& linhas) { return Cp1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }

// A stored test in the writer's own layout; analogicas empty leaves the analog section out.
QStringList LinhasTeste(const QString& notas, const QString& modificacao, const QStringList& analogicas,
                        const QStringList& dados)
{
    // The header lines in the writer's order. The modification date lands at list index 5, which
    // is where the notes test looks for it. The NOTAS line has no space after its separator, so
    // the notes text follows ";" directly.
    QStringList l{QStringLiteral("Tavrino 1.52 ; "),
                  QStringLiteral("PRESSAO_ABS ; 92,35 ; kPa ; "),
                  QStringLiteral("TEMPERATURA ; 24,6 ; Celcius ; "),
                  QStringLiteral("MODO ; Estático ; "),
                  QStringLiteral("DATA DA CRIACAO ; 13/12/2026 - 08:46:23 ; "),
                  QStringLiteral("DATA DA MODIFICACAO ; ") + modificacao + QStringLiteral(" ; "),
                  QStringLiteral("TIPO ; Admissão ; "),
                  QStringLiteral("DIÂMETRO_VALVULA ; 44,5 ; "),
                  QStringLiteral("DIÂMETRO_HASTE ; 7 ; "),
                  QStringLiteral("ÁREA_VÁLVULA ; 15,553 ; "),
                  QStringLiteral("FATOR_CORREÇÃO ; 1,00 | 0,98 | 1,02 | 1,00 | 1,10 | 0,97 |  ; "),
                  QStringLiteral("NOTAS ;") + notas + QStringLiteral(" ; "),
                  QStringLiteral("OBSERVAÇÃO_1; ;"),
                  QStringLiteral("OBSERVAÇÃO_2; ;"),
                  QStringLiteral("OBSERVAÇÃO_3; ;"),
                  QStringLiteral("SERIAL ; 000000000012345 ; "),
                  QStringLiteral("SOBRA1 ;   ; "),
                  QStringLiteral("SOBRA2 ;   ; ")};
    // The analog section is closed by an empty line before DADOS. With no analog rows, both the
    // section and that empty line are left out.
    if (!analogicas.isEmpty()) l << QStringLiteral("DADOS_ANALOGICOS:") << analogicas << QString();
    // Column header of the data rows. Each row's third field is the flow, which slot variable 28
    // takes when loaded.
    l << QStringLiteral("DADOS:")
      << QStringLiteral("NUMERO (uni) ; DEPRESSÃO (PolH2O) ; FLUXO (Cfm) ; ABERTURA (mm) ; ORIFÍCIO (uni) ; "
                        "LEVANTE (uni) ; FLUXO/AREA (Cfm/mm2) ; VELOCIDADE (m/s) ;")
      << dados;
    return l;
}

// Four rows, the first being the origin with every field zero. Rows 1 to 3 use '.' decimals,
// unlike the header's commas.
const QStringList DadosB{QStringLiteral(" 0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0"),
                         QStringLiteral(" 1 ;  28 ;  60 ;  2 ;  100 ;  .05 ;  .0357 ;  12.5"),
                         QStringLiteral(" 2 ;  28 ;  120 ;  4 ;  200 ;  .1 ;  .0715 ;  25"),
                         QStringLiteral(" 3 ;  28 ;  170 ;  6 ;  200 ;  .15 ;  .1034 ;  37.5")};
// Only the first row differs from column to column. In rows 1 to 3 every column holds the same
// value (5, 10, 15), so any analog variable of those rows reads that number.
const QStringList AnalogicasA{QStringLiteral(" 1 ;  2 ;  3 ;  4 ;  5 ;  6"),
                              QStringLiteral(" 5 ;  5 ;  5 ;  5 ;  5 ;  5"),
                              QStringLiteral(" 10 ;  10 ;  10 ;  10 ;  10 ;  10"),
                              QStringLiteral(" 15 ;  15 ;  15 ;  15 ;  15 ;  15")};
// Row written for a point that had no analog values in its source file.
const QString ZerosAnalogicos = QStringLiteral(" 0 ;  0 ;  0 ;  0 ;  0 ;  0");

// A 7000 x 7000 PNG (one colour, so the file stays small), written with zlib row by row: RGB, or
// RGBA with its left half transparent; 8 or 16 bits a sample.
bool GravaPngGrande(const QString& caminho, int lado, int bits = 8, bool alfa = false)
{
    // The whole image is streamed to the file without ever building it in memory.
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Writes one PNG chunk: a 4-byte big-endian data length, the 4-byte type, the data, then a
    // CRC-32 computed over type plus data, as the PNG format requires.
    auto bloco = [&f](const char tipo[4], const QByteArray& dados) {
        QByteArray b;
        const quint32 n = quint32(dados.size());
        b.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
        const QByteArray corpo = QByteArray(tipo, 4) + dados;
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(corpo.constData()), uInt(corpo.size()));
        b += corpo;
        b.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
        f.write(b);
    };
    // The fixed PNG file signature.
    f.write("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr;
    // Width and height, each as a 4-byte big-endian integer.
    for (int v : {lado, lado}) ihdr.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    // Bit depth, then colour type 6 (RGBA) or 2 (RGB), then zero for compression, filter method
    // and interlace.
    ihdr.append(char(bits)).append(char(alfa ? 6 : 2)).append(char(0)).append(char(0)).append(char(0));
    bloco("IHDR", ihdr);
    // Zero-initialised so zlib uses its default allocators.
    z_stream z{};
    deflateInit(&z, 9);
    // RGB at 8 bits gives 3 bytes a pixel, RGBA at 8 bits 4, RGB at 16 bits 6, and RGBA at 16 bits
    // 8.
    const int bytesPixel = (alfa ? 4 : 3) * bits / 8;
    // Every sample byte is 0x60. A 16-bit sample therefore reads 0x6060, which scales back to 0x60
    // at 8 bits, so both variants expect the same grey.
    QByteArray linha(1 + bytesPixel * lado, char(0x60));
    linha[0] = 0; // no filter
    if (alfa)
        for (int x = 0; x < lado; ++x) {
            // Start of pixel x: the row's filter byte is skipped first.
            char* p = linha.data() + 1 + x * bytesPixel;
            // Alpha: none on the left half, full on the right.
            for (int k = 3 * bits / 8; k < bytesPixel; ++k) p[k] = x < lado / 2 ? char(0) : char(0xFF);
            // The transparent left half is also black in colour. The expected white there can only
            // come from compositing onto white, not from the stored colour.
            if (x < lado / 2) std::fill(p, p + 3 * bits / 8, char(0));
        }
    QByteArray saida;
    // The output is drained through a 64 KiB buffer.
    std::vector<char> buffer(1 << 16);
    // All rows are identical, so the same buffer is fed once per row and deflate compresses the
    // repeats to almost nothing.
    for (int y = 0; y < lado; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(linha.data());
        z.avail_in = uInt(linha.size());
        // Only the last row finishes the stream.
        const int modo = y + 1 == lado ? Z_FINISH : Z_NO_FLUSH;
        // Deflate is called again while it fills the whole output buffer, or on the final row
        // while input remains, so no compressed bytes are left behind.
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer.data());
            z.avail_out = uInt(buffer.size());
            deflate(&z, modo);
            saida.append(buffer.data(), qsizetype(buffer.size() - z.avail_out));
        } while (z.avail_out == 0 || (modo == Z_FINISH && z.avail_in > 0));
    }
    deflateEnd(&z);
    // The complete compressed stream goes into a single IDAT chunk, followed by the empty IEND
    // chunk that ends the file.
    bloco("IDAT", saida);
    bloco("IEND", {});
    return true;
}

// A firmware image carrying the emulator's identity (the rest erased).
QByteArray ImagemFirmware()
{
    using namespace ImagemS19;
    // Starts with every byte at 0xFF, the erased value.
    QByteArray img(Tamanho, char(0xFF));
    quint32 x = 7;
    // Only the first 64 bytes, the range 0x1000 to 0x10FF, and the last 32 bytes are filled. Their
    // values come from a fixed-seed linear congruential generator, so each run yields the same
    // image and every value fits in 7 bits.
    for (int i = 0; i < Tamanho; ++i) {
        if (!(i < 64 || (i >= 0x1000 && i < 0x1100) || i >= Tamanho - 32)) continue;
        x = x * 1103515245u + 12345u;
        img[i] = char((x >> 16) & 0x7F);
    }
    // The 0x100 bytes at the code offset are erased again before the identity text is written
    // there, so the fill above cannot leak into that field.
    img.replace(OffsetCodigo, 0x100, QByteArray(0x100, char(0xFF)));
    img.replace(OffsetCodigo, 11, QByteArray("017.302.093"));
    img.replace(OffsetHardware, 4, QByteArray("0103"));
    img.replace(OffsetRevisao, 3, QByteArray("155"));
    return img;
}

// Opens the main window the way a user would, but without the splash screen. Warnings go to
// avisos.
struct cJanela {
    cAvisosRegistrados avisos;
    std::unique_ptr<frmGauges> janela;
    cJanela()
    {
        cOpcoesInicio opcoes;
        opcoes.mostrarAbertura = false;
        janela = std::make_unique<frmGauges>(opcoes);
        janela->DefineAvisos(&avisos);
        // The program's finishing hook is replaced by a no-op before anything can call it, so
        // Encerra in the destructor leaves the test process running.
        janela->FinalizaPrograma = [] {};
        janela->show();
        janela->Carrega();
        // Messages from startup are cleared, so the test's "no warnings" checks see only what the
        // test itself caused.
        avisos.Limpa();
    }
    ~cJanela() { janela->Encerra(); }
    cSistema& s() { return janela->Sistema(); }
};

// A system started the way the program starts, without windows.
struct cSistemaIniciado {
    cAvisosRegistrados avisos;
    // Declared after avisos: members are built in declaration order, so avisos exists before s
    // takes its address.
    cSistema s{&avisos};
    explicit cSistemaIniciado(const QString& pastaPrograma)
    {
        // Preparation must come before loading. Together they create or read Config.ini under
        // TAVRINO_RAIZ, as a real start does.
        s.PreparaInicio(pastaPrograma);
        s.CarregaInicio();
    }
};

} // namespace

class TstArquivos : public QObject
{
    Q_OBJECT
    QTemporaryDir m_portas;
    // Replaced in init, so each test function gets a new empty data root and the previous folder
    // is removed with its object.
    std::unique_ptr<QTemporaryDir> m_raiz;
    QString Raiz() const { return m_raiz->path() + QLatin1Char('/'); }
    QString Config() const { return Raiz() + QStringLiteral("Config/Config.ini"); }

private slots:
    // The ports folder is set once for the whole class and lives as long as the test object.
    void initTestCase() { qputenv("TAVRINO_PORTAS", m_portas.path().toLocal8Bit()); }
    void init()
    {
        m_raiz = std::make_unique<QTemporaryDir>();
        qputenv("TAVRINO_RAIZ", m_raiz->path().toLocal8Bit());
        // A global that each test resets, so a change in one test cannot leak into the next.
        SeparadorDecimal = 1;
    }

    void cargaComecaDeRegistroVazio_data();
    void cargaComecaDeRegistroVazio();
    void empurraoDeixaPrimeiraPosicaoVazia();
    void leituraEmMemoriaIgualADoArquivo();

    void configGravadaComCaracteresForaDoCp1252();
    void caixasRecusamCaracteresForaDoCp1252();

    void pastaConfigImpossivel();

    void linhasInteirasRecusamFracao_data();
    void linhasInteirasRecusamFracao();

    void toleranciaIntocadaFicaComoLida_data();
    void toleranciaIntocadaFicaComoLida();

    void configGravadaAoSalvarDadosDoTeste();
    void configGravadaAoSalvarTelasDeConfiguracao();

    void firmwareRecusadoApagaExito();
    void logoGrandeCarrega_data();
    void logoGrandeCarrega();
};

// ---- Test files -------------------------------------------------------------------------------

void TstArquivos::cargaComecaDeRegistroVazio_data()
{
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QStringList>("analogicasB");
    QTest::addColumn<int>("slotB");
    // Double click: B goes into slot 1 after A in slot 0; single click: B replaces A in slot 0.
    QTest::newRow("duplo clique, sem seção analógica") << "duplo" << QStringList() << 1;
    QTest::newRow("clique, sem seção analógica") << "clique" << QStringList() << 0;
    // B's analog section has only two rows, so rows 2 and 3 must read zero rather than A's 10 and
    // 15.
    QTest::newRow("duplo clique, seção analógica curta") << "duplo" << QStringList{ZerosAnalogicos, QStringLiteral(" 7 ;  7 ;  7 ;  7 ;  7 ;  7")} << 1;
}

void TstArquivos::cargaComecaDeRegistroVazio()
{
    QFETCH(QString, acao);
    QFETCH(QStringList, analogicasB);
    QFETCH(int, slotB);
    const QString pasta = Raiz() + QStringLiteral("Ensaios/");
    QVERIFY(GravaArquivo(pasta + QStringLiteral("A.stf"),
                         Junta(LinhasTeste(QStringLiteral("teste A"), QStringLiteral("13/12/2026 - 09:10:05"), AnalogicasA, DadosB))));
    const QStringList linhasB = LinhasTeste(QStringLiteral("teste B"), QStringLiteral("13/12/2026 - 09:10:05"), analogicasB, DadosB);
    QVERIFY(GravaArquivo(pasta + QStringLiteral("B.stf"), Junta(linhasB)));

    cJanela j;
    cSistema& s = j.s();
    cNavegadorTestes* nav = j.janela->Comparacao().Navegador;
    QVERIFY(nav->DefinePasta(pasta));
    nav->ClicaArquivo(QStringLiteral("A.stf"));
    // Confirms A is loaded: variable 20 at point 2 is the 10 of AnalogicasA's third row.
    QCOMPARE(s.Registros.PontosTeste[0][20][2], 10.0);
    if (acao == QLatin1String("duplo"))
        QVERIFY(nav->DuploCliqueArquivo(QStringLiteral("B.stf")));
    else
        nav->ClicaArquivo(QStringLiteral("B.stf"));
    QCOMPARE(int(s.Registros.CorridaAtual), slotB);
    QCOMPARE(s.Registros.DadosTeste[slotB][C::NomeArquivo], QStringLiteral("B.stf"));
    // B's rows carry only what B's file holds, in the slot and in the staging slot.
    for (const int slot : {slotB, int(C::SlotCarga)})
        for (int linha = 0; linha <= 3; ++linha)
            for (const int v : VariaveisAnalogicas) {
                // The first field of B's analog row stands for all six, since B's rows are
                // uniform. Past B's section the value must be zero: a leftover of A there would
                // read 5, 10 or 15.
                const double esperado =
                    analogicasB.size() > linha ? analogicasB[linha].split(QLatin1Char(';'))[0].trimmed().toDouble() : 0;
                QCOMPARE(s.Registros.PontosTeste[slot][size_t(v)][size_t(linha)], esperado);
            }

    // The notes editor rewrites B: its own rows, zeros where it had no analog values.
    QString modificacao;
    // Queued before the modal dialog opens, so it runs inside the dialog's event loop. It fills
    // the notes and confirms, which lets AbreNotas return.
    QTimer::singleShot(0, j.janela.get(), [&] {
        auto* notas = qobject_cast<frmNotas*>(QApplication::activeModalWidget());
        QVERIFY(notas);
        notas->txtN->setPlainText(QStringLiteral("nota nova"));
        notas->cmdOK->click();
    });
    j.janela->AbreNotas();
    QVERIFY2(j.avisos.avisos.isEmpty() && j.avisos.mensagens.isEmpty(), qPrintable(j.avisos.avisos.join('|') + j.avisos.mensagens.join('|')));
    const QByteArray gravado = LeArquivo(pasta + QStringLiteral("B.stf"));
    const QStringList l = Linhas(gravado);
    QVERIFY(l.size() > 5);
    // The modification date is the moment of writing and cannot be predicted, so it is read back
    // from the file and put into the expected lines.
    const QRegularExpression data(QStringLiteral("^DATA DA MODIFICACAO ; (.+ - .+) ; $"));
    const auto m = data.match(l[5]);
    QVERIFY2(m.hasMatch(), qPrintable(l[5]));
    QStringList analogicasEsperadas;
    for (int linha = 0; linha <= 3; ++linha)
        analogicasEsperadas << (analogicasB.size() > linha ? analogicasB[linha] : ZerosAnalogicos);
    const QByteArray esperado = Junta(LinhasTeste(QStringLiteral("nota nova"), m.captured(1), analogicasEsperadas, DadosB));
    // Compared byte for byte: the rewrite must not contain any of A's values.
    QCOMPARE(gravado, esperado);
    // And A's file is as it was written.
    QCOMPARE(LeArquivo(pasta + QStringLiteral("A.stf")),
             Junta(LinhasTeste(QStringLiteral("teste A"), QStringLiteral("13/12/2026 - 09:10:05"), AnalogicasA, DadosB)));
}

void TstArquivos::empurraoDeixaPrimeiraPosicaoVazia()
{
    // A test whose first row is not the origin (hand-edited), then the push of a new test.
    const QString pasta = Raiz() + QStringLiteral("Ensaios/");
    QStringList dados = DadosB;
    // Row 0 now has flow 30 and opening 1 instead of the origin.
    dados[0] = QStringLiteral(" 0 ;  28 ;  30 ;  1 ;  100 ;  .025 ;  .02 ;  6");
    QVERIFY(GravaArquivo(pasta + QStringLiteral("A.stf"),
                         Junta(LinhasTeste(QStringLiteral("teste A"), QStringLiteral("13/12/2026 - 09:10:05"), AnalogicasA, dados))));
    cJanela j;
    cSistema& s = j.s();
    QVERIFY(j.janela->Comparacao().Navegador->DefinePasta(pasta));
    j.janela->Comparacao().Navegador->ClicaArquivo(QStringLiteral("A.stf"));
    // UltimoPonto counts points 1 to 3; row 0 is not counted.
    QCOMPARE(s.Registros.UltimoPonto[0], 3.0);
    // Shifts the slots down one place and frees slot 0 for the live test.
    s.Corridas.EmpurraCorridas();
    // A moved down whole; the live test starts from nothing of A.
    QCOMPARE(s.Registros.UltimoPonto[1], 3.0);
    // A's non-origin row 0 moved with it: flow 30 in variable 28, and variable 20 reads the 1 of
    // AnalogicasA's first row.
    QCOMPARE(s.Registros.PontosTeste[1][28][0], 30.0);
    QCOMPARE(s.Registros.PontosTeste[1][20][0], 1.0);
    QCOMPARE(s.Registros.UltimoPonto[0], 0.0);
    // Every variable and row of slot 0 must be zero and every field empty, so no part of A
    // survives into the new test.
    for (int v = 0; v < C::NumVariaveis; ++v)
        for (int linha = 0; linha < C::NumLinhas; ++linha) QCOMPARE(s.Registros.PontosTeste[0][size_t(v)][size_t(linha)], 0.0);
    for (const QString& campo : s.Registros.DadosTeste[0]) QVERIFY(campo.isEmpty());
    QVERIFY(s.Corridas.Visivel(0));
}

void TstArquivos::leituraEmMemoriaIgualADoArquivo()
{
    // The file path reads through the in-memory entry: both give the same record.
    const QString caminho = QStringLiteral(QT_TESTCASE_SOURCEDIR "/records/dados/referencia.stf");
    const QByteArray bytes = LeArquivo(caminho);
    QVERIFY(!bytes.isEmpty());
    cAvisosRegistrados avisos;
    auto doArquivo = std::make_unique<C>();
    doArquivo->ArquivoPendente = caminho;
    // The file is read through ArquivoPendente. Its bytes are then given directly, and both paths
    // must fill slot 0 identically.
    QCOMPARE(CarregaArquivoTeste(*doArquivo, {}, avisos), ResultadoArquivo::Concluido);
    auto daMemoria = std::make_unique<C>();
    QCOMPARE(CarregaBytesArquivoTeste(*daMemoria, bytes, caminho, avisos), ResultadoArquivo::Concluido);
    QCOMPARE(daMemoria->DadosTeste[0], doArquivo->DadosTeste[0]);
    QVERIFY(daMemoria->PontosTeste[0] == doArquivo->PontosTeste[0]);
    // Rewritten as it is, the reference file is byte for byte the same.
    QCOMPARE(Cp1252(TextoArquivoTeste(*daMemoria, 0)), bytes);
    // Bytes that cannot be a test file change nothing and say why.
    QCOMPARE(CarregaBytesArquivoTeste(*daMemoria, QByteArray("a\0b\r\n", 5), caminho, avisos), ResultadoArquivo::Falhou);
    QCOMPARE(daMemoria->DadosTeste[0], doArquivo->DadosTeste[0]);
    QVERIFY(avisos.avisos.last().contains(QStringLiteral("dados binários")));

    // Config.ini: the same settings from the file and from its bytes.
    cAvisosRegistrados a1, a2;
    // Each system has its own warning sink. The variable descriptors are loaded before any
    // settings are read.
    cSistema s1(&a1), s2(&a2);
    s1.Variaveis.CarregaDescritores();
    s2.Variaveis.CarregaDescritores();
    const QByteArray exemplo = LeArquivo(QStringLiteral(QT_TESTCASE_SOURCEDIR "/settings/dados/Config_exemplo.ini"));
    QVERIFY(GravaArquivo(Config(), exemplo));
    int p1 = 1, p2 = 1;
    QVERIFY(CarregaConfig(s1.Config, s1.Variaveis, p1, a1).carregado);
    // Each load's settings are serialised to lines and compared, so any setting read differently
    // shows up as a differing line.
    const QStringList l1 = LinhasConfig(s1.Config, s1.Variaveis, p1);
    QVERIFY(LeConfigBytes(exemplo, s2.Config, s2.Variaveis, p2, a2));
    QCOMPARE(LinhasConfig(s2.Config, s2.Variaveis, p2), l1);
}

// ---- Config.ini -------------------------------------------------------------------------------

void TstArquivos::configGravadaComCaracteresForaDoCp1252()
{
    cSistemaIniciado i(m_raiz->path() + QStringLiteral("/programa/"));
    cSistema& s = i.s;
    // Starting the system writes Config.ini when none exists.
    QVERIFY(QFileInfo::exists(Config()));
    auto& proximo = s.Registros.DadosTeste[C::SlotNovoTeste];
    proximo[C::Modo] = QStringLiteral("Estático");
    proximo[C::Pasta] = Raiz();
    proximo[C::NomeArquivo] = QStringLiteral("Teste_001.stf");
    proximo[C::DiametroValvula] = QStringLiteral("40");
    proximo[C::DiametroHaste] = QStringLiteral("7");
    proximo[C::Notas] = QStringLiteral("folga <= 0,2 mm");
    s.GravaConfiguracao();
    const QByteArray antes = LeArquivo(Config());
    QStringList esperado = Linhas(antes);
    // The settings file has 120 lines. Index 27 holds the next test's notes, index 30 its valve
    // diameter, and index 57 the unit of input 3.
    QCOMPARE(esperado.size(), 120);
    QCOMPARE(esperado[27], QStringLiteral("folga <= 0,2 mm"));
    QCOMPARE(esperado[57], QStringLiteral("Volts"));

    // The notes and an input's unit with characters the code page lacks: written, with "?".
    i.avisos.Limpa();
    // "≤" and "Ω" have no Windows-1252 byte, and each is written as "?".
    proximo[C::Notas] = QStringLiteral("folga ≤ 0,2 mm");
    UnidadeEntrada[3] = QStringLiteral("kΩ");
    // The diameter also changes, showing the rest of the file is still written.
    proximo[C::DiametroValvula] = QStringLiteral("41");
    s.GravaConfiguracao();
    esperado[27] = QStringLiteral("folga ? 0,2 mm");
    esperado[57] = QStringLiteral("k?");
    esperado[30] = QStringLiteral("41");
    QCOMPARE(LeArquivo(Config()), Junta(esperado));
    // A single message lists every dropped character together with the field it came from.
    QCOMPARE(i.avisos.mensagens.size(), 1);
    const QString aviso = i.avisos.mensagens.first();
    QVERIFY2(aviso.contains(QStringLiteral("Notas do próximo teste: ≤")), qPrintable(aviso));
    QVERIFY2(aviso.contains(QStringLiteral("Unidade da entrada 3: Ω")), qPrintable(aviso));

    // Said once: the next write of the same texts is silent; the shutdown writes too.
    proximo[C::DiametroValvula] = QStringLiteral("42");
    // Shutdown writes the settings too. The same unrepresentable texts are not reported again, so
    // the count stays at one.
    s.Encerra();
    esperado[30] = QStringLiteral("42");
    QCOMPARE(LeArquivo(Config()), Junta(esperado));
    QCOMPARE(i.avisos.mensagens.size(), 1);
    // UnidadeEntrada is global, so its default is restored for the tests that follow.
    UnidadeEntrada[3] = QStringLiteral("Volts");
}

void TstArquivos::caixasRecusamCaracteresForaDoCp1252()
{
    cAvisosRegistrados avisos;
    cConfig config;
    auto r = std::make_unique<C>();
    frmDadosCorrida f(*r, config, avisos, {});
    f.DefinePasta(Raiz());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.txtNotas->setFocus();
    Digita(f.txtNotas, QStringLiteral("folga ≤ 0,2"));
    // The typed "≤" is refused, which leaves the two spaces around it.
    QCOMPARE(f.txtNotas->toPlainText(), QStringLiteral("folga  0,2"));
    // The warning is waited for, up to 3 seconds, rather than expected at once.
    QVERIFY(AguardaCondicao([&] { return avisos.avisos.size() == 1; }, 3000));
    QVERIFY2(avisos.avisos.first().contains(QStringLiteral("≤")), qPrintable(avisos.avisos.first()));
    // Pasted text: only the foreign character goes.
    f.txtDados[0]->setText(QStringLiteral("Cabeçote→A.stf"));
    // Pasted text loses only "→"; "ç" exists in the code page and stays.
    QCOMPARE(f.txtDados[0]->text(), QStringLiteral("CabeçoteA.stf"));
    QVERIFY(AguardaCondicao([&] { return avisos.avisos.size() == 2; }, 3000));
    f.reject();

    // The unit text of an analog input ends up in Config.ini too.
    config.EntradaHabilitada[3] = true;
    // The reading source returns six zeros, so the form needs no bench.
    frmCalibEntradas e(config, avisos, [] { return std::array<double, 6>{}; });
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.txtUnidade[3]->clear();
    Digita(e.txtUnidade[3], QStringLiteral("kΩ"));
    QCOMPARE(e.txtUnidade[3]->text(), QStringLiteral("k"));
    QVERIFY(AguardaCondicao([&] { return avisos.avisos.size() == 3; }, 3000));
    e.reject();
}

void TstArquivos::pastaConfigImpossivel()
{
    // A plain file takes the name the settings folder needs, so the folder cannot be created.
    QVERIFY(GravaArquivo(Raiz() + QStringLiteral("Config"), QByteArray("não sou uma pasta\r\n")));
    cSistemaIniciado i(m_raiz->path() + QStringLiteral("/programa/"));
    // One message, saying where and why, and that nothing will be kept.
    QCOMPARE(i.avisos.mensagens.size(), 1);
    const QString m = i.avisos.mensagens.first();
    QVERIFY2(m.contains(QDir::toNativeSeparators(Raiz() + QStringLiteral("Config"))), qPrintable(m));
    QVERIFY2(m.contains(QStringLiteral("arquivo chamado \"Config\"")), qPrintable(m));
    QVERIFY2(m.contains(QStringLiteral("não serão guardadas")), qPrintable(m));
    // The message must not claim that a default file was generated, since none could be written.
    QVERIFY(!m.contains(QStringLiteral("foi gerado")));
    // The defaults are in use.
    QCOMPARE(i.s.Config.PressaoTesteAlvo, 28);
    QCOMPARE(i.s.Config.NumMedidasPadrao, 6);
    QCOMPARE(i.s.Config.FatorOrificio[1], 1.0);
    QCOMPARE(UnidadeFluxo, QStringLiteral("Cfm"));
    QCOMPARE(i.s.Config.Momento, 10.0);
    // Nothing tries to write there again: no box at a settings change, none at shutdown.
    i.s.GravaConfiguracao();
    i.s.Encerra();
    QCOMPARE(i.avisos.mensagens.size(), 1);
    QCOMPARE(LeArquivo(Raiz() + QStringLiteral("Config")), QByteArray("não sou uma pasta\r\n"));
}

void TstArquivos::linhasInteirasRecusamFracao_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("aceito");
    const QString erro = QStringLiteral("Erro no arquivo de Configuração.");
    // The integer in the row is a 1-based line number in the file. The row's value replaces that
    // line of an otherwise default file.
    QTest::newRow("porta 1.5") << "Config.ini" << 1 << "1.5" << erro + QStringLiteral(" Utilizando porta serial COM1!") << false;
    // "2,0" is accepted as the whole number 2 and leaves the file untouched.
    QTest::newRow("porta 2,0") << "Config.ini" << 1 << "2,0" << QString() << true;
    QTest::newRow("dentes 8,5") << "Config.ini" << 6 << "8,5" << erro + QStringLiteral(" Utilizando 8 dentes por Swirl!") << false;
    QTest::newRow("eixo 28.5") << "Config.ini" << 12 << "28.5" << erro + QStringLiteral(" Eixo esquerdo .....!") << false;
    QTest::newRow("pontos 6.4") << "Config.ini" << 83 << "6.4" << erro + QStringLiteral(" Número de medidas por teste = 6!") << false;
    QTest::newRow("correção 0.5 (fim do grupo)") << "Config.ini" << 89 << "0.5" << erro + QStringLiteral(" Correção da posição dos orifícios!") << false;
    // Gardo.ini gets no message of its own for this line, only the general one about the file.
    QTest::newRow("ressaltos 1.5") << "Gardo.ini" << 3 << "1.5" << QString() << false;
}

void TstArquivos::linhasInteirasRecusamFracao()
{
    QFETCH(QString, arquivo);
    QFETCH(int, linha);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    QFETCH(bool, aceito);
    const bool config = arquivo == QLatin1String("Config.ini");
    // Gardo.ini's default lines are written out here; Config.ini's come from the program.
    const QStringList padrao = config ? LinhasConfigPadrao()
                                      : QStringList{QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1"),
                                                    QStringLiteral("17.302.090"), QStringLiteral("00000000000000")};
    QStringList l = padrao;
    l[linha - 1] = valor;
    const QString caminho = Raiz() + QStringLiteral("Config/") + arquivo;
    QVERIFY(GravaArquivo(caminho, Junta(l)));
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    int porta = 1;
    const cResultadoCarga r = config ? CarregaConfig(s.Config, s.Variaveis, porta, avisos) : CarregaGardo(s.Config, avisos);
    // Even a faulty file counts as loaded, because the defaults are loaded in its place.
    QVERIFY(r.carregado);
    if (aceito) {
        QVERIFY(avisos.mensagens.isEmpty());
        QCOMPARE(porta, 2);
        QCOMPARE(LeArquivo(caminho), Junta(l));
        return;
    }
    // A faulty line: its message, then the defaults replace the file, byte for byte.
    QStringList esperadas;
    if (!mensagem.isEmpty()) esperadas << mensagem;
    esperadas << (config ? QStringLiteral("Arquivo de configuração com falhas. Um arquivo padrão será gerado e carregado!")
                         : QStringLiteral("Arquivo Gardo.ini com falhas. Um arquivo padrão será gerado e carregado!"));
    QCOMPARE(avisos.mensagens.size(), esperadas.size());
    // Compared by prefix, since a message may go on past the part that is checked.
    for (int k = 0; k < esperadas.size(); ++k) QVERIFY2(avisos.mensagens[k].startsWith(esperadas[k]), qPrintable(avisos.mensagens[k]));
    // The faulty file is replaced by the defaults.
    QCOMPARE(LeArquivo(caminho), Junta(padrao));
}

void TstArquivos::toleranciaIntocadaFicaComoLida_data()
{
    QTest::addColumn<float>("lida");
    // -1 means the slider is never moved.
    QTest::addColumn<int>("movida");
    QTest::addColumn<float>("gravada");
    QTest::newRow("0,01 intocada") << 0.01f << -1 << 0.01f;
    QTest::newRow("0,5 intocada") << 0.5f << -1 << 0.5f;
    QTest::newRow("0,065 intocada") << 0.065f << -1 << 0.065f;
    QTest::newRow("0 intocada") << 0.0f << -1 << 0.0f;
    QTest::newRow("1 intocada") << 1.0f << -1 << 1.0f;
    // The bar steps by 0.01: moving it to 80 stores 0.80, and moving it to 0 stores 0.
    QTest::newRow("0,065 movida para 0,80") << 0.065f << 80 << 0.8f;
    QTest::newRow("0,06 movida para 0") << 0.06f << 0 << 0.0f;
}

void TstArquivos::toleranciaIntocadaFicaComoLida()
{
    QFETCH(float, lida);
    QFETCH(int, movida);
    QFETCH(float, gravada);
    cAvisosRegistrados avisos;
    cConfig c;
    c.ToleranciaSetPoint = lida;
    frmConfigGerais g(c, avisos, cContextoGerais{});
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // The bar covers what the settings file accepts.
    QCOMPARE(g.hscAjuste[0]->minimum(), 0);
    QCOMPARE(g.hscAjuste[0]->maximum(), 100);
    // The label shows the value as read, compared exactly or within 1e-6.
    QVERIFY2(LeNumero(g.lblNivelEstab->text()) == double(lida) || qAbs(LeNumero(g.lblNivelEstab->text()) - double(lida)) < 1e-6,
             qPrintable(g.lblNivelEstab->text()));
    if (movida >= 0) g.hscAjuste[0]->setValue(movida);
    QTest::mouseClick(g.cmdSalvar, Qt::LeftButton);
    QVERIFY(avisos.mensagens.isEmpty());
    // An untouched value keeps what was read even off the bar's steps. For example, 0.065 falls
    // between steps 6 and 7 yet is saved as 0.065.
    QCOMPARE(c.ToleranciaSetPoint, gravada);
}

void TstArquivos::configGravadaAoSalvarDadosDoTeste()
{
    cSistemaIniciado i(m_raiz->path() + QStringLiteral("/programa/"));
    cSistema& s = i.s;
    s.IniciaLeitura(QString());
    const QByteArray antes = LeArquivo(Config());
    QVERIFY(!antes.isEmpty());
    // "Salvar" of the test data form, as the main window opens it.
    frmDadosCorrida f(s.Registros, s.Config, s.Avisos(), [](const cDefinicaoTeste&) {});
    f.DefinePasta(Raiz());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.tabPaginas->setCurrentIndex(1);
    f.txtDados[1]->setText(QStringLiteral("40"));
    f.txtDados[3]->setText(QStringLiteral("7"));
    f.txtDados[5]->setText(QStringLiteral("1"));
    // Lifts 1 to 3 are checked and 4 to 15 cleared.
    for (int r = 1; r <= 15; ++r) f.chkLevantes[size_t(r)]->setChecked(r <= 3);
    f.txtDepressU->setText(QStringLiteral("28"));
    f.txtNotas->setPlainText(QStringLiteral("válvula nova"));
    QVERIFY(f.cmdSalvar->isEnabled());
    QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
    // Saving closes the form.
    QVERIFY(!f.isVisible());
    // On disk at once: a kill now loses nothing.
    const QStringList l = Linhas(LeArquivo(Config()));
    QCOMPARE(l.size(), 120);
    QCOMPARE(l[27], QStringLiteral("válvula nova"));
    QCOMPARE(l[30], QStringLiteral("40"));
    QCOMPARE(l[31], QStringLiteral("7"));
    // A new run reads them back.
    cSistemaIniciado outra(m_raiz->path() + QStringLiteral("/programa/"));
    QCOMPARE(outra.s.Config.DiametroValvulaProximo, QStringLiteral("40"));
    QCOMPARE(outra.s.Config.DiametroHasteProximo, QStringLiteral("7"));
    QCOMPARE(outra.s.Config.NotasProximo, QStringLiteral("válvula nova"));
    QVERIFY(outra.avisos.mensagens.isEmpty());
    // Stops the system's two timers before it goes out of scope.
    s.TimerUpdate.stop();
    s.Timer_StatusCondicoes.stop();
}

void TstArquivos::configGravadaAoSalvarTelasDeConfiguracao()
{
    cSistemaIniciado i(m_raiz->path() + QStringLiteral("/programa/"));
    cSistema& s = i.s;
    // Startup messages are cleared, so the empty check below concerns only this form's save.
    i.avisos.Limpa();
    // "Gerais do Banco": "Salvar e Fechar".
    frmConfigGerais g(s.Config, s.Avisos(), cContextoGerais{});
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.txtNumMedidas->setText(QStringLiteral("9"));
    g.txtDentesSwirl->setText(QStringLiteral("12"));
    QTest::mouseClick(g.cmdSalvar, Qt::LeftButton);
    QVERIFY(i.avisos.mensagens.isEmpty());
    QStringList l = Linhas(LeArquivo(Config()));
    QCOMPARE(l.size(), 120);
    QCOMPARE(l[82], QStringLiteral("9"));
    QCOMPARE(l[5], QStringLiteral("12"));
    // "Entradas Analógicas": "Salvar".
    frmCalibEntradas e(s.Config, s.Avisos(), [] { return std::array<double, 6>{}; });
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.chkEnable[4]->setChecked(true);
    e.txtUnidade[4]->setText(QStringLiteral("bar"));
    QTest::mouseClick(e.cmdSalvar, Qt::LeftButton);
    l = Linhas(LeArquivo(Config()));
    // The unit of input 4 sits at index 61.
    QCOMPARE(l[61], QStringLiteral("bar"));
    // Restores the global unit for later tests.
    UnidadeEntrada[4] = QStringLiteral("Volts");
}

// ---- Firmware and logos -----------------------------------------------------------------------

void TstArquivos::firmwareRecusadoApagaExito()
{
    cBancoSimulado sim(1, {QStringLiteral("--sem-ritmo")});
    QVERIFY(sim.Pronto());
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    s.Enlace.HabilitaLeitura(true);
    s.TimerUpdate.start();
    s.Enlace.DefinePorta(1);
    s.Conexao.AbrePorta(false, false);
    // Waits up to 8 seconds until the link shows connected, is free, has finished its
    // post-connection work, and has received more than two blocks.
    QVERIFY(AguardaCondicao([&] { return s.Conexao.StatusExibido == QLatin1String("Conectado") && s.Enlace.LinhaLivre() && !s.PosConexaoPendente() &&
                                         s.Enlace.BlocosRecebidos > 2; }, 8000));
    const QString bom = Raiz() + QStringLiteral("firmware.s19");
    const QString ruim = Raiz() + QStringLiteral("outro.s19");
    QVERIFY(GravaArquivo(bom, GeraS19(ImagemFirmware())));
    // Starts like an S-record line but is not firmware.
    QVERIFY(GravaArquivo(ruim, QByteArray("S1 isto não é firmware\r\n")));
    frmAtualizaFirmware j(s.Enlace, s.Conexao, avisos, false, m_raiz->path());
    j.show();
    // Waits until the form is idle and its second flag label has text.
    QVERIFY(AguardaCondicao([&] { return !j.Ocupada() && !j.lblFlag[1]->text().isEmpty(); }, 8000));
    // The dialog answer is fixed to a path, so no file dialog opens.
    avisos.respostaDialogo = [&](const QString&, ModoDialogo, const QString&) { return bom; };
    j.SelecionaArquivo();
    QCOMPARE(j.emer->text(), QStringLiteral("Arquivo Carregado com Êxito!!"));
    QVERIFY(j.cmdAtualizar->isEnabled());
    avisos.respostaDialogo = [&](const QString&, ModoDialogo, const QString&) { return ruim; };
    // A rejected file disables the update button and removes the earlier success text, so the good
    // file's "Êxito" cannot linger.
    j.SelecionaArquivo();
    QVERIFY(!avisos.mensagens.isEmpty());
    QVERIFY(avisos.mensagens.last().startsWith(QStringLiteral("Arquivo de atualizacao invalido!")));
    QVERIFY(!j.cmdAtualizar->isEnabled());
    QVERIFY2(!j.emer->text().contains(QStringLiteral("Êxito")), qPrintable(j.emer->text()));
    j.FinalizarForm();
    s.TimerUpdate.stop();
}

void TstArquivos::logoGrandeCarrega_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<bool>("alfa");
    QTest::newRow("RGB 8 bits") << 8 << false;
    QTest::newRow("RGBA 16 bits") << 16 << true;
}

void TstArquivos::logoGrandeCarrega()
{
    QFETCH(int, bits);
    QFETCH(bool, alfa);
    const QString caminho = Raiz() + QStringLiteral("logo_grande.png");
    QVERIFY(GravaPngGrande(caminho, 7000, bits, alfa));
    // The file stays under 800 KiB despite its 7000 × 7000 size, because every row is the same.
    QVERIFY(QFileInfo(caminho).size() < 800 * 1024);
    QString erro;
    const QImage img = LeImagemLogo(caminho, erro);
    QVERIFY2(!img.isNull(), qPrintable(erro));
    QVERIFY(erro.isEmpty());
    QCOMPARE(img.width(), img.height());
    // Three quarters across lies in the opaque half, so the pixel must be the 0x60 grey.
    QCOMPARE(img.pixel(img.width() * 3 / 4, img.height() / 2), qRgb(0x60, 0x60, 0x60));
    // Transparency is drawn on white, never black.
    if (alfa) QCOMPARE(img.pixel(img.width() / 4, img.height() / 2), qRgb(0xFF, 0xFF, 0xFF));
    // Past the program's own rule it is still refused with its message.
    const QString enorme = Raiz() + QStringLiteral("logo_enorme.png");
    // 8001 pixels is past the 8000-pixel limit that the refusal message names.
    QVERIFY(GravaPngGrande(enorme, 8001));
    QVERIFY(LeImagemLogo(enorme, erro).isNull());
    QVERIFY2(erro.contains(QStringLiteral("8000 pixels")), qPrintable(erro));
}

// Creates the application and runs every private slot in declaration order. Each test function is
// preceded by init, and each data row is run as its own case.
QTEST_MAIN(TstArquivos)
#include "tst_arquivos.moc"
