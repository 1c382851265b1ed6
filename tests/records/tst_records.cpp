// Test record tables, the .stf test file, its numbering and the CSV export; the comparison
// slots, the test folders and the panels that show them.
#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/caminhos.h"
#include "settings/unidades.h"
#include "records/arquivoteste.h"
#include "records/corridas.h"
#include "records/derivadas.h"
#include "records/motor.h"
#include "records/ui/paginamotor.h"
#include "records/pastas.h"
#include "records/dadoscorrida.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/planos.h"
#include "records/ui/frmnotas.h"
#include "flow/sequencia.h"
#include "settings/config.h"
#include "records/registros.h"
#include "records/ui/navegadortestes.h"
#include "records/resumoarquivo.h"
#include "records/ui/painelcorridas.h"
#include "records/ui/paineldadosensaio.h"
#include "records/ui/rotuloelidido.h"
#include "settings/unidades.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <QCheckBox>
#include <QLabel>
#include <QFrame>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using C = cRegistrosTeste;

namespace {

// Qt Test suite for the test-record layer, driven through the free functions and the cCorridas,
// navigator, panel and form classes it constructs. The .stf file is checked byte for byte against
// a stored reference file: saving, loading, numbering of names, rejection of damaged files and
// tolerance of old or hand-edited ones, the number format, the CSV export and the side note beside
// a test file. Further groups cover the five comparison slots, test folders, the offscreen panels
// and forms, and the derived and engine figures. init() gives every test function a fresh
// temporary folder and a fresh record object, and m_avisos both records every warning, message,
// question and file dialog and returns scripted answers. The helpers below fill a slot with
// exactly the test the reference file holds, so a save of that slot must reproduce the reference
// bytes.
const QString SerieBanco = QStringLiteral("000000000012345");
// First line of every load-failure warning; the specific reasons in arquivoDanificadoRecusado_data
// are appended to it after a CR LF, and some rows expect this text alone.
const QString ErroCarregar = QStringLiteral("Erro ao carregar o arquivo selecionado.");
// Warning for files whose structure is read but whose content is refused, such as a renamed DADOS:
// title or a file cut inside the analog section.
const QString ErroInvalido = QStringLiteral("O Arquivo não foi carregado.\r\nContem informações inválidas");
// Prefix of save-failure texts: falhaDeGravacaoAvisa expects a numeric code after it, and
// pastaInexistente expects the folder question after it.
const QString ErroGravar = QStringLiteral("Ocorreu um erro ao gravar o arquivo.");
// Notes with a CR LF break and accented letters, so a save and load must carry both through the
// Windows-1252 file unchanged.
const QString NotasReferencia = QStringLiteral("Cabeçote 16V, preparação\r\nsegunda linha: válvula nova");

// Encodes text as the test files store it; the assertion catches test data holding a character
// outside Windows-1252, which would otherwise make the expected bytes differ silently.
QByteArray Cp1252(const QString& texto)
{
    QStringEncoder codificador("windows-1252");
    QByteArray bytes = codificador.encode(texto);
    Q_ASSERT(!codificador.hasError());
    return bytes;
}

// Joins lines with CR LF and ends with one more CR LF, the shape the writer gives every file;
// {"a", "b"} becomes "a\r\nb\r\n".
QByteArray Linhas(const QStringList& linhas) { return Cp1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }

// Returns the marker "<ausente>" instead of empty bytes when the file cannot be opened, so
// comparing a missing file against empty expected content still fails; initTestCase checks the
// reference is not this marker.
QByteArray LeBytes(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return "<ausente>";
    return f.readAll();
}

// Writes the bytes verbatim, replacing any file of that name, and verifies that the open succeeded
// and that every byte was written.
void GravaBytes(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The reference .stf file, found by QFINDTESTDATA next to the test sources or binary; most byte
// comparisons in the file tests are against it.
QByteArray Referencia() { return LeBytes(QFINDTESTDATA("dados/referencia.stf")); }

// The test the reference file holds, as the capture and the end of a test leave it.
void PreencheReferencia(C& r, int slot, const QString& pasta = QString())
{
    // The slot's fields are text as the record keeps them, with decimal commas such as "92,35";
    // the load tests compare fields as text.
    C::CamposSlot& c = r.DadosTeste[slot];
    c[C::PressaoAbs] = QStringLiteral("92,35");
    c[C::Temperatura] = QStringLiteral("24,6");
    c[C::Modo] = QStringLiteral("Estático");
    c[C::DataCriacao] = QStringLiteral("13/12/2026 - 08:46:23");
    c[C::DataModificacao] = QStringLiteral("13/12/2026 - 09:10:05");
    c[C::Tipo] = QStringLiteral("Admissão");
    c[C::DiametroValvula] = QStringLiteral("44,5");
    c[C::DiametroHaste] = QStringLiteral("7");
    c[C::AreaValvula] = QStringLiteral("15,553");
    c[C::Notas] = NotasReferencia;
    // Empty by default: arquivoAntigoCarrega fills an expected record only to compare points,
    // where the folder plays no part.
    c[C::Pasta] = pasta;
    c[C::NomeArquivo] = QStringLiteral("Teste.stf");
    // A serial unlike SerieBanco: a new save writes the bench serial from the inputs, so
    // gravaIgualAReferencia still matches the reference, while notasSoDeTesteGuardado shows a
    // notes rewrite keeping this one.
    c[C::Serie] = QStringLiteral("000000000000042");
    // Six analog values per row, rows 0 to 3; row 0 is the all-zero origin, and values such as
    // 1/3, 1e-5 and negatives exercise every branch of the number format the file uses.
    const double analogicas[4][6] = {{0, 0, 0, 0, 0, 0},
                                     {28, 10.5, 0.25, 2.5, -1.5, 0},
                                     {27.95, 11.125, 0.3, 1.0 / 3, 0.001, 120.5},
                                     {28.05, 9.75, -0.25, 1e-5, 4.2, 1234.5}};
    // Eight data values per row, the first being the row number; the third column is the flow,
    // which later tests read as variable 28.
    const double dados[4][8] = {{0, 0, 0, 0, 0, 0, 0, 0},
                                {1, 28, 55.5, 2, 100, 0.05, 0.0357, 12.5},
                                {2, 27.95, 110.25, 4, 200, 0.1, 0.0715, 25},
                                {3, 28.05, 160.75, 6, 200, 0.15, 0.1034, 37.5}};
    for (int linha = 0; linha < 4; ++linha) {
        // VariaveisAnalogicas and VariaveisDados map a column to its variable code; column 1 of
        // the analog table is variable 21, which variantesAceitas reads back as 10.5.
        for (int i = 0; i < 6; ++i) r.PontosTeste[slot][VariaveisAnalogicas[i]][linha] = analogicas[linha][i];
        for (int i = 0; i < 8; ++i) r.PontosTeste[slot][VariaveisDados[i]][linha] = dados[linha][i];
        // Because the saved file must equal the reference, a writer that emitted variable 33 would
        // break gravaIgualAReferencia; empurraCorridas checks this value still moves with its
        // slot.
        r.PontosTeste[slot][33][linha] = 99; // memory only
    }
    // The last row index, kept as a double: rows 0 to 3 make three points after the origin, which
    // the summary shows as "3".
    r.UltimoPonto[slot] = 3;
}

// Bench inputs a save or load takes: the serial it writes and six orifice factors, shown in the
// slot as "1,00 | 0,98 | 1,02 | 1,00 | 1,10 | 0,97 |".
EntradasArquivoTeste Entradas()
{
    EntradasArquivoTeste e;
    e.NumeroSerie = SerieBanco;
    e.FatoresOrificio = {1.0, 0.98, 1.02, 1.0, 1.1, 0.97};
    return e;
}

// Every value the file stores, rows 0..n, compared within the file's 15 digits.
void ComparaPontos(const C& a, int slotA, const C& b, int slotB, int n)
{
    // Rows 0 to n inclusive, so the origin is always compared; QCOMPARE on doubles is fuzzy, which
    // absorbs the rounding of numbers written as 15-digit text.
    for (int linha = 0; linha <= n; ++linha) {
        for (const int v : VariaveisAnalogicas) QCOMPARE(a.PontosTeste[slotA][v][linha], b.PontosTeste[slotB][v][linha]);
        for (const int v : VariaveisDados) QCOMPARE(a.PontosTeste[slotA][v][linha], b.PontosTeste[slotB][v][linha]);
    }
}

// One stored value a load must give: variable code, row, value.
struct Celula {
    int variavel;
    int linha;
    double valor;
};

// Within the tolerance, or both NaN (a figure that cannot be worked out).
bool Confere(double obtido, double esperado, double tolerancia)
{
    // A NaN expected value passes only when the result is NaN too; a NaN result against a finite
    // expectation fails because any comparison with NaN is false.
    return qIsNaN(esperado) ? qIsNaN(obtido) : qAbs(obtido - esperado) <= tolerancia;
}

// Checks with Confere and, on failure, prints the expression text and both values to 12
// significant digits, so a data row's mismatch names what was computed.
#define CONFERE(obtido, esperado, tolerancia)                                                                   \
    QVERIFY2(Confere(obtido, esperado, tolerancia),                                                             \
             qPrintable(QStringLiteral(#obtido " = %1, esperado %2").arg(obtido, 0, 'g', 12).arg(esperado, 0, 'g', 12)))

QByteArray TiraLinha(const QByteArray& bytes, int linha)
{
    QList<QByteArray> l = bytes.split('\n');
    l.removeAt(linha - 1);
    return l.join('\n');
}

} // namespace

// Registers the list of cells with the meta-type system so a QTest data column can hold it.
Q_DECLARE_METATYPE(QList<Celula>)

class TstRecords : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs these private slots in declaration order and calls init() before each one; every
    // slot ending in _data supplies the rows for the slot of the same name without that ending.
    void initTestCase();
    void init();

    void gravaIgualAReferencia();
    void leReferenciaERegravaIgual();
    void notasSobrevivem_data();
    void notasSobrevivem();
    void numeracao_data();
    void numeracao();
    void arquivoDanificadoRecusado_data();
    void arquivoDanificadoRecusado();
    void arquivoAntigoCarrega_data();
    void arquivoAntigoCarrega();
    void variantesAceitas_data();
    void variantesAceitas();
    void numeroInvariante_data();
    void numeroInvariante();
    void separadores_data();
    void separadores();
    void exportaCsv();
    void exportaCsvCanceladoOuRecusado();
    void pastaInexistente_data();
    void pastaInexistente();
    void falhaDeGravacaoAvisa();
    void caracteresForaDaCodificacao();
    void caminhos_data();
    void caminhos();

    // Comparison slots.
    void corridasNoInicio();
    void selecionaCorrida();
    void abrirSempreMostraDialogo();
    void duploClique_data();
    void duploClique();
    void empurraCorridas_data();
    void empurraCorridas();
    void apagaTesteEApagaTodos();
    void corSegueOTesteEFechaUm();
    void capturaProtegeSlotZero_data();
    void capturaProtegeSlotZero();
    void notasSoEmTesteGravado_data();
    void notasSoEmTesteGravado();
    void textosDoResumo();

    // Test folders.
    void nomesDePasta_data();
    void nomesDePasta();
    void novaPasta_data();
    void novaPasta();
    void renomeiaPasta_data();
    void renomeiaPasta();
    void apagaPasta_data();
    void apagaPasta();
    void garantePastaConfig();

    // Panels, offscreen.
    void navegadorListaTestes();
    void navegadorPastas();
    void painelAposCarregar();
    void nomeDoTeste_data();
    void nomeDoTeste();
    void nomeLivrePassaOsExistentes();
    void areaDasValvulas_data();
    void areaDasValvulas();
    void calculoEstatico_data();
    void calculoEstatico();
    void listasDasLinhasAceitas();
    void testeDinamico();
    void preencheNovoTeste();
    void formularioSalvaDefinicao();
    void formularioRecusaNomeEPontos();
    void formularioLembraOUltimoPlano();
    void formularioPlanosComNome();
    void formularioNomeExistentePergunta();
    void formularioModeloEArquivos();
    void notasSoDeTesteGuardado();
    void trabalhoAoLadoDoArquivo();
    void editorDeNotas();
    void grandezasDerivadas_data();
    void grandezasDerivadas();
    void variacaoInterpolaEntreLevantes();
    void referenciaAcompanhaOTeste();

    // Engine figures.
    void fluxoMedioCame_data();
    void fluxoMedioCame();
    void potenciaEstimada_data();
    void potenciaEstimada();
    void velocidadeDaPorta_data();
    void velocidadeDaPorta();
    void variacaoPercentual_data();
    void variacaoPercentual();
    void figurasMotor_data();
    void figurasMotor();

private:
    // Data root for the whole run; initTestCase points the data-root environment variable at it so
    // every path the records code derives lands in this temporary directory.
    QTemporaryDir m_raiz;
    // Replaced in init(), which deletes the previous test's directory and gives each test an empty
    // folder.
    std::unique_ptr<QTemporaryDir> m_pasta;
    // A fresh record object per test, so no slot, pending path or dialog folder leaks from one
    // test into the next.
    std::unique_ptr<C> m_r;
    cAvisosRegistrados m_avisos;

    // The test folder with a trailing slash, the form in which the records code stores and
    // compares folder fields.
    QString Pasta() const { return m_pasta->path() + QLatin1Char('/'); }
    // The reference test written under a name in the test folder; its path.
    QString GravaTeste(const QString& nome) const;
    // Slots loaded with the reference under the names A.stf, B.stf, ... where marcas has "1";
    // each slot's flow at row 1 is 10 × its slot number.
    void PreencheCorridas(cCorridas& c, const QString& marcas);
};

// Sets the environment before any test runs, so the data root and the settings paths resolve
// inside m_raiz, and stops the whole run early when the reference file cannot be found.
void TstRecords::initTestCase()
{
    QVERIFY(m_raiz.isValid());
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
    QVERIFY(!Referencia().startsWith("<ausente>"));
}

void TstRecords::init()
{
    // Value 1 selects the decimal comma, as separadores_data shows with "1,00" factors; tests that
    // set 3 for the point are put back here.
    SeparadorDecimal = 1;
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    m_r = std::make_unique<C>();
    m_avisos.Limpa();
    // Questions are answered "no" unless a test says otherwise, so an unexpected question cancels
    // instead of overwriting.
    m_avisos.resposta = false;
    // Each test starts with no plan and no engine kept.
    QFile::remove(CaminhoPlanos());
    QFile::remove(CaminhoPreferenciasMotor());
    // With no answering function the file dialogs are cancelled, which selecionaCorrida and
    // abrirSempreMostraDialogo rely on.
    m_avisos.respostaDialogo = nullptr;
}

// Saving slot 0 as a new test must produce exactly the reference bytes, with no warning or
// message, and must move the dialog's start folder to the saved test's folder.
void TstRecords::gravaIgualAReferencia()
{
    PreencheReferencia(*m_r, 0, Pasta());
    QCOMPARE(GravaArquivoTeste(*m_r, false, false, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QCOMPARE(LeBytes(Pasta() + QStringLiteral("Teste.stf")), Referencia());
    QVERIFY(m_avisos.avisos.isEmpty() && m_avisos.mensagens.isEmpty());
    QCOMPARE(m_r->PastaInicialDialogo, Pasta());
    // The slot now says which factors its file carries.
    QCOMPARE(m_r->DadosTeste[0][C::FatorCorrecao], QStringLiteral("1,00 | 0,98 | 1,02 | 1,00 | 1,10 | 0,97 |"));
}

void TstRecords::leReferenciaERegravaIgual()
{
    // The reference copied under another name, so the load must take the file name from the path,
    // not from anything inside the file.
    const QString caminho = Pasta() + QStringLiteral("Ensaio.stf");
    GravaBytes(caminho, Referencia());
    // Loading under the point separator must still read the comma-formatted header back as the
    // same text, which the field comparison below proves.
    SeparadorDecimal = 3;
    // CorridaAtual chooses the slot the load fills and ArquivoPendente the file it reads; a
    // finished load clears the pending path.
    m_r->CorridaAtual = 2;
    m_r->ArquivoPendente = caminho;
    QCOMPARE(CarregaArquivoTeste(*m_r, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QVERIFY(m_avisos.avisos.isEmpty());
    QVERIFY(m_r->ArquivoPendente.isEmpty());
    QCOMPARE(m_r->PastaInicialDialogo, Pasta());

    C esperado;
    PreencheReferencia(esperado, 0, Pasta());
    esperado.DadosTeste[0][C::NomeArquivo] = QStringLiteral("Ensaio.stf");
    esperado.DadosTeste[0][C::Serie] = SerieBanco;
    esperado.DadosTeste[0][C::FatorCorrecao] = QStringLiteral("1,00 | 0,98 | 1,02 | 1,00 | 1,10 | 0,97 |");
    // Fields 1 to 19 are the ones the file carries; after the load the slot holds the file's name,
    // the bench serial and the factors line.
    for (int campo = 1; campo <= 19; ++campo) QCOMPARE(m_r->DadosTeste[2][campo], esperado.DadosTeste[0][campo]);
    QCOMPARE(m_r->UltimoPonto[2], 3.0);
    ComparaPontos(*m_r, 2, esperado, 0, 3);
    QCOMPARE(m_r->LinhasCabecalho[15], QStringLiteral("SERIAL ; 000000000012345 ; "));

    // Editing a stored test rewrites it with its own factors and serial, whatever today's are.
    EntradasArquivoTeste hoje;
    // Inputs that differ in serial and have only two factors: the rewrite below still equals the
    // reference, so an edit keeps the serial and factors stored with the test.
    hoje.NumeroSerie = QStringLiteral("999999999999999");
    hoje.FatoresOrificio = {1.5, 1.5};
    QCOMPARE(GravaArquivoTeste(*m_r, true, true, hoje, m_avisos), ResultadoArquivo::Concluido);
    QCOMPARE(LeBytes(caminho), Referencia());
    // The rewrite replaces the file in place; no numbered copy appears beside it.
    QCOMPARE(QDir(Pasta()).entryList(QDir::Files), QStringList{QStringLiteral("Ensaio.stf")});
}

// Notes must survive a save and load unchanged, including bare LF breaks, accents, the field
// separator and words the file uses as keys; empty or blank notes read back as "Sem notas".
void TstRecords::notasSobrevivem_data()
{
    QTest::addColumn<QString>("notas");
    QTest::addColumn<QString>("lidas");
    QTest::newRow("CR LF") << QStringLiteral("primeira\r\nsegunda") << QStringLiteral("primeira\r\nsegunda");
    QTest::newRow("LF") << QStringLiteral("primeira\nsegunda\n") << QStringLiteral("primeira\nsegunda\n");
    QTest::newRow("acentos") << QStringLiteral("Ação, pressão, válvula — 30% «ok» €")
                             << QStringLiteral("Ação, pressão, válvula — 30% «ok» €");
    QTest::newRow("Õ e Ò") << QStringLiteral("PORÇÕES Ò fim Õ") << QStringLiteral("PORÇÕES Ò fim Õ");
    // Runs of Õ and Ò mixed with section words such as DADOS: and OBSERVAÇÃO must come back as
    // typed, so nothing in the notes can be taken for a section or a line-break marker.
    QTest::newRow("Õ seguido de Ò") << QStringLiteral("antesÕÒDADOS:ÕÒOBSERVAÇÃOÕÒdepois")
                                    << QStringLiteral("antesÕÒDADOS:ÕÒOBSERVAÇÃOÕÒdepois");
    QTest::newRow("ponto e vírgula") << QStringLiteral("a ; b;c ; ") << QStringLiteral("a ; b;c ; ");
    // The word SERIAL with separators inside the notes must not be taken for the serial key; the
    // load below still reports the bench serial.
    QTest::newRow("serial") << QStringLiteral("serial 777 ; SERIAL ; 888 ; ")
                            << QStringLiteral("serial 777 ; SERIAL ; 888 ; ");
    QTest::newRow("espaços nas pontas") << QStringLiteral("  x  ") << QStringLiteral("  x  ");
    QTest::newRow("vazia") << QString() << QStringLiteral("Sem notas");
    QTest::newRow("um espaço") << QStringLiteral(" ") << QStringLiteral("Sem notas");
}

// Saves slot 0 with the row's notes, loads the file into slot 1 of a separate record, and checks
// notes, serial, mode and every point.
void TstRecords::notasSobrevivem()
{
    QFETCH(QString, notas);
    QFETCH(QString, lidas);
    PreencheReferencia(*m_r, 0, Pasta());
    m_r->DadosTeste[0][C::Notas] = notas;
    QCOMPARE(GravaArquivoTeste(*m_r, false, false, Entradas(), m_avisos), ResultadoArquivo::Concluido);

    C lido;
    lido.CorridaAtual = 1;
    lido.ArquivoPendente = Pasta() + QStringLiteral("Teste.stf");
    QCOMPARE(CarregaArquivoTeste(lido, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QVERIFY2(m_avisos.avisos.isEmpty(), qPrintable(m_avisos.avisos.join(QLatin1Char('|'))));
    QCOMPARE(lido.DadosTeste[1][C::Notas], lidas);
    QCOMPARE(lido.DadosTeste[1][C::Serie], SerieBanco);
    QCOMPARE(lido.DadosTeste[1][C::Modo], QStringLiteral("Estático"));
    QCOMPARE(lido.UltimoPonto[1], 3.0);
    ComparaPontos(lido, 1, *m_r, 0, 3);
}

// Numbering when the name is taken: an unnumbered name gets _001, a numbered one counts up from
// its own number past every name in use, and digits grow past 999. "Teste_001" with _001 and _002
// present gives _003; a suffix that is not a number gets _001 after it.
void TstRecords::numeracao_data()
{
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("gravado");
    const QString t = QStringLiteral("Teste.stf"), t1 = QStringLiteral("Teste_001.stf"), t2 = QStringLiteral("Teste_002.stf");
    QTest::newRow("livre") << QStringList{} << t << t;
    QTest::newRow("Teste.stf existe") << QStringList{t} << t << t1;
    QTest::newRow("Teste e _001 existem") << QStringList{t, t1} << t << t2;
    QTest::newRow("_001 e _002 existem") << QStringList{t1, t2} << t1 << QStringLiteral("Teste_003.stf");
    QTest::newRow("depois de 999") << QStringList{QStringLiteral("X_999.stf")} << QStringLiteral("X_999.stf")
                                   << QStringLiteral("X_1000.stf");
    QTest::newRow("depois de 1000") << QStringList{QStringLiteral("X_999.stf"), QStringLiteral("X_1000.stf")}
                                    << QStringLiteral("X_999.stf") << QStringLiteral("X_1001.stf");
    QTest::newRow("nome curto") << QStringList{QStringLiteral("Ab.stf")} << QStringLiteral("Ab.stf")
                                << QStringLiteral("Ab_001.stf");
    QTest::newRow("sem número") << QStringList{QStringLiteral("Teste_abc.stf")} << QStringLiteral("Teste_abc.stf")
                                << QStringLiteral("Teste_abc_001.stf");
}

void TstRecords::numeracao()
{
    QFETCH(QStringList, existentes);
    QFETCH(QString, nome);
    QFETCH(QString, gravado);
    // Existing files hold the bytes "anterior", so the checks below prove none of them was
    // overwritten.
    for (const QString& e : existentes) GravaBytes(Pasta() + e, "anterior");
    PreencheReferencia(*m_r, 0, Pasta());
    m_r->DadosTeste[0][C::NomeArquivo] = nome;
    QCOMPARE(GravaArquivoTeste(*m_r, false, false, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QCOMPARE(m_r->DadosTeste[0][C::NomeArquivo], gravado);
    QCOMPARE(LeBytes(Pasta() + gravado), Referencia());
    for (const QString& e : existentes) QCOMPARE(LeBytes(Pasta() + e), QByteArray("anterior"));
    // Exactly one new file, the numbered one.
    QCOMPARE(QDir(Pasta()).entryList(QDir::Files).size(), existentes.size() + 1);
    // The existence check takes a wildcard pattern and gives a non-empty result when some file
    // matches it.
    QCOMPARE(ArquivoExiste(Pasta() + QStringLiteral("*.stf")).isEmpty(), false);
}

// Each row: the bytes on disk and the single warning the load must give, always starting with
// ErroCarregar or ErroInvalido.
void TstRecords::arquivoDanificadoRecusado_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("aviso");
    const QByteArray ref = Referencia();
    const QString incompleto = ErroCarregar + QStringLiteral("\r\nO arquivo está incompleto: a última linha não termina em CR LF.");
    const qsizetype fimLinha10 = ref.indexOf(Cp1252(QStringLiteral("FATOR_CORREÇÃO")));
    // Offset of the third analog row; cutting there leaves the file ending inside the analog
    // section with no DADOS: title, which gives ErroInvalido.
    const qsizetype fimAnalogica = ref.indexOf(" 28.05 ;  9.75");

    QTest::newRow("vazio") << QByteArray() << ErroCarregar + QStringLiteral("\r\nO arquivo está vazio.");
    // 200 bytes end in the middle of a header line without CR LF, hence the incomplete-file
    // reason.
    QTest::newRow("cortado no meio do cabeçalho") << ref.left(200) << incompleto;
    QTest::newRow("cortado no fim de uma linha do cabeçalho") << ref.left(fimLinha10) << ErroCarregar;
    QTest::newRow("cortado na seção analógica") << ref.left(fimAnalogica) << ErroInvalido;
    QTest::newRow("só LF") << QByteArray(ref).replace("\r\n", "\n")
                           << ErroCarregar + QStringLiteral("\r\nAs linhas do arquivo não terminam em CR LF.");
    const QString utf8 = ErroCarregar + QStringLiteral("\r\nO arquivo foi salvo em UTF-8; arquivos de teste usam a codificação Windows-1252.");
    // Decodes the reference and re-encodes it as UTF-8, so each accented letter becomes two bytes,
    // which the loader must recognise as UTF-8 rather than misread.
    QStringDecoder decodificador("windows-1252");
    const QString texto = decodificador.decode(ref);
    const QByteArray emUtf8 = texto.toUtf8();
    QTest::newRow("UTF-8") << emUtf8 << utf8;
    QTest::newRow("UTF-8 com BOM, só ASCII")
        << QByteArray("\xEF\xBB\xBFPRESSAO_ABS ; 1 ; \r\n") << utf8;
    const QString binario = ErroCarregar + QStringLiteral("\r\nO arquivo contém dados binários e não é um arquivo de teste.");
    QByteArray lixo;
    // 37 is odd and so coprime to 256, so every 256 bytes of this sequence take every byte value
    // once, NUL and other control bytes included.
    for (int i = 0; i < 4096; ++i) lixo += char((i * 37 + 11) & 0xFF);
    QTest::newRow("lixo binário") << lixo << binario;
    // One NUL byte inside otherwise valid notes is enough for the binary-data reason.
    QTest::newRow("NUL nas notas") << QByteArray(ref).replace("16V", QByteArray("16\0V", 4)) << binario;
    // 1 << 20 is 1 048 576 bytes of padding, so the file passes 1 MiB by the size of the
    // reference.
    QTest::newRow("grande demais") << ref + QByteArray(1 << 20, 'x')
                                   << ErroCarregar + QStringLiteral("\r\nO arquivo passa de 1 MiB e não é um arquivo de teste.");
    QTest::newRow("sem SERIAL") << TiraLinha(ref, 16) << ErroCarregar;
    // Starts at the DADOS: title, so no header key is present at all.
    QTest::newRow("só a seção de dados") << ref.mid(ref.indexOf("\r\nDADOS:\r\n") + 2) << ErroCarregar;
    QTest::newRow("chaves depois da linha 30")
        << QByteArray(ref).replace("Tavrino 1.52 ; \r\n", "Tavrino 1.52 ; \r\n" + QByteArray("X ; x ; \r\n").repeated(20))
        << ErroCarregar;
    // A misspelled data title means no data section, which is refused as invalid content.
    QTest::newRow("sem DADOS:") << QByteArray(ref).replace("\r\nDADOS:\r\n", "\r\nDADOZ:\r\n") << ErroInvalido;
    QByteArray longo = ref;
    // Rows 4 to 21 after rows 0 to 3 make 22 data rows, one more than the 21 that "21 linhas" in
    // arquivoAntigoCarrega_data shows are accepted.
    for (int i = 4; i < 22; ++i) longo += QByteArray::number(i) + " ;  28 ;  1 ;  1 ;  100 ;  .1 ;  .1 ;  1\r\n";
    QTest::newRow("22 linhas de dados") << longo << ErroCarregar;
    QByteArray analogicas = ref;
    // Eighteen analog rows inserted after the last of the four, before the blank line, make 22
    // analog rows.
    analogicas.insert(ref.indexOf("\r\n\r\nDADOS:") + 2, QByteArray(" 1 ;  1 ;  1 ;  1 ;  1 ;  1\r\n").repeated(18));
    QTest::newRow("22 linhas analógicas") << analogicas << ErroCarregar;
}

void TstRecords::arquivoDanificadoRecusado()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, aviso);
    const QString caminho = Pasta() + QStringLiteral("Danificado.stf");
    GravaBytes(caminho, bytes);
    // Slot 1, the slot the failed load targets, holds a full test, and the slot named SlotCarga,
    // the header lines and a point hold distinct values, so the equality checks below catch any
    // partial write.
    PreencheReferencia(*m_r, 1, Pasta());
    m_r->DadosTeste[C::SlotCarga][C::Notas] = QStringLiteral("carga anterior");
    m_r->PontosTeste[C::SlotCarga][28][2] = 7;
    m_r->LinhasCabecalho[0] = QStringLiteral("cabeçalho anterior");
    m_r->CorridaAtual = 1;
    m_r->ArquivoPendente = caminho;
    // A full copy to compare after the load: a failed load must leave every table exactly as it
    // was.
    const C antes = *m_r;

    QCOMPARE(CarregaArquivoTeste(*m_r, Entradas(), m_avisos), ResultadoArquivo::Falhou);
    QCOMPARE(m_avisos.avisos, QStringList{aviso});
    QVERIFY(m_r->DadosTeste == antes.DadosTeste);
    QVERIFY(m_r->PontosTeste == antes.PontosTeste);
    QVERIFY(m_r->UltimoPonto == antes.UltimoPonto);
    QVERIFY(m_r->LinhasCabecalho == antes.LinhasCabecalho);
    // The pending path is cleared even on failure, so the next load never retries the damaged file
    // by accident.
    QVERIFY(m_r->ArquivoPendente.isEmpty());
    QCOMPARE(LeBytes(caminho), bytes);
}

void TstRecords::arquivoAntigoCarrega_data()
{
    // Files of earlier versions or edited by hand: one odd cell or a cut end must not make the
    // test unloadable. Unlisted values are those of the reference.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<QList<Celula>>("celulas");
    const QByteArray ref = Referencia();
    // A row missing one separator is read as all zeros for that row's variables; this builds the
    // expected zero cells for one row.
    const auto linhaZerada = [](std::span<const int> variaveis, int linha) {
        QList<Celula> c;
        for (const int v : variaveis) c << Celula{v, linha, 0};
        return c;
    };

    // A letter O in place of a zero makes the cell no number: variable 28, row 2 loads as
    // NaoNumero while the rest of the file loads.
    QTest::newRow("célula que não é número") << QByteArray(ref).replace(" 110.25", " 11O.25") << 3
                                             << QList<Celula>{{28, 2, NaoNumero}};
    QTest::newRow("célula vazia") << QByteArray(ref).replace(" ;  55.5 ;", " ;  ;") << 3 << QList<Celula>{{28, 1, NaoNumero}};
    // One cell too many on the last row spoils only the last data column, variable 32, on that
    // row.
    QTest::newRow("separador a mais na última célula") << QByteArray(ref).replace(" 37.5\r\n", " 37.5 ; 9\r\n") << 3
                                                      << QList<Celula>{{32, 3, NaoNumero}};
    // Two commas in one number make it unreadable; variable 34 is the last analog column.
    QTest::newRow("analógica que não é número") << QByteArray(ref).replace(" 1234.5", " 12,34,5") << 3
                                                << QList<Celula>{{34, 3, NaoNumero}};
    // A data row with only two cells is read as zeros in all eight data variables.
    QTest::newRow("falta separador nos dados")
        << QByteArray(ref).replace(" 2 ;  27.95 ;  110.25 ;  4 ;  200 ;  .1 ;  .0715 ;  25", " 2 ;  27.95") << 3
        << linhaZerada(VariaveisDados, 2);
    QTest::newRow("falta separador na analógica") << QByteArray(ref).replace(" 11.125 ;  .3", " 11.125  .3") << 3
                                                  << linhaZerada(VariaveisAnalogicas, 2);
    // Cutting before data row 3 leaves three analog rows but only rows 0 to 2 of data; the last
    // point follows the data rows, so it is 2.
    QTest::newRow("menos dados que linhas analógicas") << ref.left(ref.lastIndexOf(" 3 ;  28.05")) << 2 << QList<Celula>{};
    // The data title with no rows gives zero points.
    QTest::newRow("seção de dados só com o título") << ref.left(ref.indexOf(" 0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0")) << 0
                                                    << QList<Celula>{};
    QTest::newRow("sem CR LF no fim") << ref.chopped(2) << 3 << QList<Celula>{};
    QTest::newRow("cortado entre CR e LF") << ref.chopped(1) << 3 << QList<Celula>{};
    // Removing five bytes drops "7.5\r\n" from the last row, whose final cell then reads " 3", so
    // variable 32 on row 3 is 3 instead of 37.5.
    QTest::newRow("cortado numa linha de dados") << ref.chopped(5) << 3 << QList<Celula>{{32, 3, 3}};
    // The fullest table, as the writer leaves it: 21 analog rows, the empty line, 21 data rows.
    // Rows 4..20 hold flow = row number, as an untouched slot does.
    QByteArray cheio = ref;
    // Each analog row goes in after the CR LF of the last analog row, before the blank line, so
    // the anchor moves and rows 4 to 20 stay in order; each data row is appended with the flow
    // column set to its row number.
    for (int r = 4; r <= 20; ++r) {
        cheio.insert(cheio.indexOf("\r\n\r\nDADOS:") + 2, " 0 ;  0 ;  0 ;  0 ;  0 ;  0\r\n");
        cheio += " 0 ;  0 ;  " + QByteArray::number(r) + " ;  0 ;  0 ;  0 ;  0 ;  0\r\n";
    }
    QTest::newRow("21 linhas") << cheio << 20 << QList<Celula>{};
}

// Loads each variant into slot 2 of the fresh record and checks the load completes, the warning
// expected for the case, the last point, notes, serial, name and every stored cell.
void TstRecords::arquivoAntigoCarrega()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, ultimo);
    QFETCH(QList<Celula>, celulas);
    const QString caminho = Pasta() + QStringLiteral("Antigo.stf");
    GravaBytes(caminho, bytes);
    m_r->CorridaAtual = 2;
    m_r->ArquivoPendente = caminho;
    QCOMPARE(CarregaArquivoTeste(*m_r, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    // Loaded as always; rows that could not be read (or a file cut short) are named in one line.
    static const QStringList comLinhasIlegiveis{
        QStringLiteral("célula que não é número"),     QStringLiteral("célula vazia"),
        QStringLiteral("separador a mais na última célula"), QStringLiteral("analógica que não é número"),
        QStringLiteral("falta separador nos dados"),   QStringLiteral("falta separador na analógica"),
        QStringLiteral("sem CR LF no fim"),            QStringLiteral("cortado entre CR e LF"),
        QStringLiteral("cortado numa linha de dados")};
    // The data tag picks the expectation: for rows that spoil a cell or cut the end, one warning
    // naming the unreadable lines; for the others, no warning.
    if (comLinhasIlegiveis.contains(QString::fromUtf8(QTest::currentDataTag()))) {
        QCOMPARE(m_avisos.avisos.size(), 1);
        QVERIFY(m_avisos.avisos.first().startsWith(QStringLiteral("Linhas do arquivo que não puderam ser lidas")));
    } else {
        QVERIFY2(m_avisos.avisos.isEmpty(), qPrintable(m_avisos.avisos.join(QLatin1Char('|'))));
    }
    QCOMPARE(m_r->UltimoPonto[2], double(ultimo));
    QCOMPARE(m_r->DadosTeste[2][C::Notas], NotasReferencia);
    QCOMPARE(m_r->DadosTeste[2][C::Serie], SerieBanco);
    QCOMPARE(m_r->DadosTeste[2][C::NomeArquivo], QStringLiteral("Antigo.stf"));

    C esperado;
    PreencheReferencia(esperado, 2);
    // The expected record is the reference with the row's changed cells written over it.
    for (const Celula& c : celulas) esperado.PontosTeste[2][c.variavel][c.linha] = c.valor;
    ComparaPontos(*m_r, 2, esperado, 2, ultimo);
}

// Variants a load must take without any warning: relaxed section titles, missing notes or analog
// section, and a decimal comma inside a cell.
void TstRecords::variantesAceitas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("ultimo");
    QTest::addColumn<QString>("notas");
    QTest::addColumn<double>("analogica1"); // variable 21, row 1
    const QByteArray ref = Referencia();
    // Section titles are matched without regard to letter case or surrounding spaces.
    QTest::newRow("seções em minúsculas e com espaços")
        << QByteArray(ref).replace("DADOS_ANALOGICOS:", "  dados_analogicos:  ").replace("\r\nDADOS:\r\n", "\r\n dados: \r\n")
        << 3 << NotasReferencia << 10.5;
    // Without the NOTAS line the notes read as "Sem notas".
    QTest::newRow("sem NOTAS") << TiraLinha(ref, 12) << 3 << QStringLiteral("Sem notas") << 10.5;
    // An extra CR LF at the end makes the last point 4, so an empty final line is taken as one
    // more data row.
    QTest::newRow("linha vazia no fim") << ref + "\r\n" << 4 << NotasReferencia << 10.5;
    QByteArray semAnalogica = ref;
    // Removes everything from the analog title up to the start of DADOS:, so the analog values
    // stay at zero.
    semAnalogica.remove(ref.indexOf("DADOS_ANALOGICOS:"), ref.indexOf("\r\nDADOS:") + 2 - ref.indexOf("DADOS_ANALOGICOS:"));
    QTest::newRow("sem seção analógica") << semAnalogica << 3 << NotasReferencia << 0.0;
    QByteArray soTitulos = ref;
    // Cuts at the first analog row, keeping the analog titles, then adds a DADOS: section holding
    // only a two-column title line: no points at all.
    soTitulos.truncate(ref.indexOf(" 0 ;  0 ;  0 ;  0 ;  0 ;  0\r\n"));
    soTitulos += "\r\nDADOS:\r\n" + Cp1252(QStringLiteral("NUMERO (uni) ; DEPRESSÃO (PolH2O) ;")) + "\r\n";
    QTest::newRow("só os títulos") << soTitulos << 0 << NotasReferencia << 0.0;
    // A comma inside one cell is read as the decimal mark, giving 10.5, while "12,34,5" in
    // arquivoAntigoCarrega_data cannot be read.
    QTest::newRow("vírgula decimal") << QByteArray(ref).replace(" 10.5 ;", " 10,5 ;") << 3 << NotasReferencia << 10.5;
}

// Loads into slot 4 and checks the last point, notes, serial, analog variable 21 at row 1 and,
// where row 3 exists, the flow 160.75.
void TstRecords::variantesAceitas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, ultimo);
    QFETCH(QString, notas);
    QFETCH(double, analogica1);
    const QString caminho = Pasta() + QStringLiteral("Variante.stf");
    GravaBytes(caminho, bytes);
    m_r->CorridaAtual = 4;
    m_r->ArquivoPendente = caminho;
    QCOMPARE(CarregaArquivoTeste(*m_r, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QVERIFY2(m_avisos.avisos.isEmpty(), qPrintable(m_avisos.avisos.join(QLatin1Char('|'))));
    QCOMPARE(m_r->UltimoPonto[4], double(ultimo));
    QCOMPARE(m_r->DadosTeste[4][C::Notas], notas);
    QCOMPARE(m_r->DadosTeste[4][C::Serie], SerieBanco);
    QCOMPARE(m_r->PontosTeste[4][21][1], analogica1);
    if (ultimo >= 3) QCOMPARE(m_r->PontosTeste[4][28][3], 160.75);
}

// Number text in point rows: a space before non-negatives and a minus otherwise, no leading zero
// (" .25"), at most 15 significant digits and E notation with two exponent digits. 0.1 + 0.2 is
// 0.30000000000000004, which 15 digits round to " .3"; -0.0 is written as " 0".
void TstRecords::numeroInvariante_data()
{
    QTest::addColumn<int>("separador");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("texto");
    const struct {
        double valor;
        const char* texto;
    } casos[] = {{3, " 3"},           {0, " 0"},          {-0.0, " 0"},        {0.25, " .25"},
                 {-0.25, "-.25"},     {-1.5, "-1.5"},     {1234.5, " 1234.5"}, {0.1 + 0.2, " .3"},
                 {1.0 / 3, " .333333333333333"},          {2.0 / 3 * 1000, " 666.666666666667"},
                 {1e-5, " 1E-05"},    {-2.5e-7, "-2.5E-07"}, {1e20, " 1E+20"},  {123456789012345.0, " 123456789012345"}};
    // Every case runs under both separator settings, with the setting and the expected text in the
    // row name.
    for (const int separador : {1, 3})
        for (const auto& c : casos)
            QTest::addRow("%s %s", separador == 1 ? "vírgula" : "ponto", c.texto) << separador << c.valor
                                                                                  << QString::fromLatin1(c.texto);
}

// The text must not depend on the separator, and reading it back must give the same value (fuzzily
// for doubles) and pass the validity check.
void TstRecords::numeroInvariante()
{
    QFETCH(int, separador);
    QFETCH(double, valor);
    QFETCH(QString, texto);
    SeparadorDecimal = static_cast<unsigned char>(separador);
    QCOMPARE(NumeroInvariante(valor), texto);
    QString lido = texto;
    QCOMPARE(LeNumero(lido), valor);
    QVERIFY(NumeroValido(lido));
}

// Saving under one separator and loading under another: the factors line follows the separator in
// use when saving, and its text comes back unchanged under either setting.
void TstRecords::separadores_data()
{
    QTest::addColumn<int>("gravacao");
    QTest::addColumn<int>("leitura");
    QTest::addColumn<QString>("fatores");
    const QString virgula = QStringLiteral("1,00 | 0,98 | 1,02 | 1,00 | 1,10 | 0,97 |");
    const QString ponto = QStringLiteral("1.00 | 0.98 | 1.02 | 1.00 | 1.10 | 0.97 |");
    QTest::newRow("vírgula, lido com ponto") << 1 << 3 << virgula;
    QTest::newRow("ponto, lido com vírgula") << 3 << 1 << ponto;
    QTest::newRow("ponto, lido com ponto") << 3 << 3 << ponto;
}

void TstRecords::separadores()
{
    QFETCH(int, gravacao);
    QFETCH(int, leitura);
    QFETCH(QString, fatores);
    SeparadorDecimal = static_cast<unsigned char>(gravacao);
    PreencheReferencia(*m_r, 0, Pasta());
    QCOMPARE(GravaArquivoTeste(*m_r, false, false, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    const QByteArray bytes = LeBytes(Pasta() + QStringLiteral("Teste.stf"));
    // The factors line as written: key, separator, the factors text, two spaces and a closing
    // separator, all in Windows-1252 bytes.
    QVERIFY(bytes.contains(Cp1252(QStringLiteral("\r\nFATOR_CORREÇÃO ; ") + fatores + QStringLiteral("  ; \r\n"))));
    // Point rows never depend on the locale.
    QCOMPARE(bytes.mid(bytes.indexOf("DADOS_ANALOGICOS:")), Referencia().mid(Referencia().indexOf("DADOS_ANALOGICOS:")));

    // The same record loads the file into slot 3, so slot 0 still holds the filled reference to
    // compare against.
    SeparadorDecimal = static_cast<unsigned char>(leitura);
    m_r->CorridaAtual = 3;
    m_r->ArquivoPendente = Pasta() + QStringLiteral("Teste.stf");
    QCOMPARE(CarregaArquivoTeste(*m_r, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QCOMPARE(m_r->DadosTeste[3][C::FatorCorrecao], fatores);
    ComparaPontos(*m_r, 3, *m_r, 0, 3);
}

// With ExportandoCsv set, the save asks for a CSV path, writes one table that joins the header
// with the data and analog columns per row, and leaves the slot's file name and factors as they
// were.
void TstRecords::exportaCsv()
{
    PreencheReferencia(*m_r, 3, Pasta());
    m_r->CorridaAtual = 3;
    m_r->ExportandoCsv = true;
    EntradasArquivoTeste e = Entradas();
    e.NumeroSerie = QStringLiteral("000000000099999");
    QStringList pedidos;
    // Records each dialog as its extension followed by the mode as a number, and answers with a
    // path without extension; the file appears as resumo.csv, so the extension is added.
    m_avisos.respostaDialogo = [&](const QString& extensao, ModoDialogo modo, const QString&) {
        pedidos << extensao + QString::number(int(modo));
        return Pasta() + QStringLiteral("resumo");
    };
    QCOMPARE(GravaArquivoTeste(*m_r, false, true, e, m_avisos), ResultadoArquivo::Concluido);
    QCOMPARE(pedidos, QStringList{QStringLiteral("csv0")});
    // The CSV header is the .stf header with the serial from the inputs; each row lists the eight
    // data values, then the six analog ones.
    const QByteArray esperado = Linhas({
        QStringLiteral("Tavrino 1.52 ; "),
        QStringLiteral("PRESSAO_ABS ; 92,35 ; kPa ; "),
        QStringLiteral("TEMPERATURA ; 24,6 ; Celcius ; "),
        QStringLiteral("MODO ; Estático ; "),
        QStringLiteral("DATA DA CRIACAO ; 13/12/2026 - 08:46:23 ; "),
        QStringLiteral("DATA DA MODIFICACAO ; 13/12/2026 - 09:10:05 ; "),
        QStringLiteral("TIPO ; Admissão ; "),
        QStringLiteral("DIÂMETRO_VALVULA ; 44,5 ; "),
        QStringLiteral("DIÂMETRO_HASTE ; 7 ; "),
        QStringLiteral("ÁREA_VÁLVULA ; 15,553 ; "),
        QStringLiteral("FATOR_CORREÇÃO ; 1,00 | 0,98 | 1,02 | 1,00 | 1,10 | 0,97 |  ; "),
        QStringLiteral("NOTAS ;Cabeçote 16V, preparação"),
        QStringLiteral("segunda linha: válvula nova ; "),
        QStringLiteral("OBSERVAÇÃO_1; ;"),
        QStringLiteral("OBSERVAÇÃO_2; ;"),
        QStringLiteral("OBSERVAÇÃO_3; ;"),
        QStringLiteral("SERIAL ; 000000000099999 ; "),
        QStringLiteral("SOBRA1 ;   ; "),
        QStringLiteral("SOBRA2 ;   ; "),
        QStringLiteral("NUMERO (uni) ; DEPRESSÃO (PolH2O) ; FLUXO (Cfm) ; ABERTURA (mm) ; ORIFÍCIO (uni) ; LEVANTE (uni) ; "
                       "FLUXO/AREA (Cfm/mm2) ; VELOCIDADE (m/s)  ; ANALÓGICA 0 (PolH2O) ; ANALÓGICA 1 (PolH2O) ; "
                       "ANALÓGICA 2 (PolH2O) ; ANALÓGICA 3 (V) ; ANALÓGICA 4 (V); SWIRL (RPM)"),
        QStringLiteral(" 0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0 ;  0"),
        QStringLiteral(" 1 ;  28 ;  55.5 ;  2 ;  100 ;  .05 ;  .0357 ;  12.5 ;  28 ;  10.5 ;  .25 ;  2.5 ; -1.5 ;  0"),
        QStringLiteral(" 2 ;  27.95 ;  110.25 ;  4 ;  200 ;  .1 ;  .0715 ;  25 ;  27.95 ;  11.125 ;  .3 ;  .333333333333333 ;  .001 ;  120.5"),
        QStringLiteral(" 3 ;  28.05 ;  160.75 ;  6 ;  200 ;  .15 ;  .1034 ;  37.5 ;  28.05 ;  9.75 ; -.25 ;  1E-05 ;  4.2 ;  1234.5"),
    });
    QCOMPARE(LeBytes(Pasta() + QStringLiteral("resumo.csv")), esperado);
    QCOMPARE(m_r->DadosTeste[3][C::NomeArquivo], QStringLiteral("Teste.stf"));
    // Unlike a .stf save, the export does not record the factors in the slot.
    QVERIFY(m_r->DadosTeste[3][C::FatorCorrecao].isEmpty());
}

// An empty dialog answer cancels with nothing written; an existing path raises one question, and
// "no" cancels with the old file kept while "yes" overwrites it.
void TstRecords::exportaCsvCanceladoOuRecusado()
{
    PreencheReferencia(*m_r, 0, Pasta());
    m_r->ExportandoCsv = true;
    EntradasArquivoTeste e = Entradas();
    QString resposta;
    m_avisos.respostaDialogo = [&](const QString&, ModoDialogo, const QString&) { return resposta; };

    QCOMPARE(GravaArquivoTeste(*m_r, false, false, e, m_avisos), ResultadoArquivo::Cancelado);
    QVERIFY(QDir(Pasta()).entryList(QDir::Files).isEmpty());

    const QString caminho = Pasta() + QStringLiteral("dados.csv");
    GravaBytes(caminho, "anterior");
    // The answer already ends in .csv, and the folder listing below shows no second extension is
    // added.
    resposta = caminho;
    m_avisos.resposta = false;
    QCOMPARE(GravaArquivoTeste(*m_r, false, false, e, m_avisos), ResultadoArquivo::Cancelado);
    QCOMPARE(m_avisos.perguntas, QStringList{QStringLiteral("Arquivo já existe. Deseja substituir?")});
    QCOMPARE(LeBytes(caminho), QByteArray("anterior"));

    m_avisos.resposta = true;
    QCOMPARE(GravaArquivoTeste(*m_r, false, false, e, m_avisos), ResultadoArquivo::Concluido);
    QVERIFY(LeBytes(caminho).startsWith("Tavrino 1.52 ; \r\n"));
    QCOMPARE(QDir(Pasta()).entryList(QDir::Files), QStringList{QStringLiteral("dados.csv")});
}

// The slot's folder does not exist: the save offers the data root instead, and OK saves there
// while Cancel saves nothing.
void TstRecords::pastaInexistente_data()
{
    QTest::addColumn<bool>("sobrescrever");
    QTest::addColumn<bool>("resposta");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("teste novo, OK") << false << true << QStringLiteral("Teste_001.stf");
    // The data root may hold another test of that name: it is numbered, not replaced.
    QTest::newRow("regravação, OK") << true << true << QStringLiteral("Teste_001.stf");
    QTest::newRow("Cancelar") << false << false << QString();
}

void TstRecords::pastaInexistente()
{
    QFETCH(bool, sobrescrever);
    QFETCH(bool, resposta);
    QFETCH(QString, gravado);
    // A data root of its own, already holding a Teste.stf, shows that the fallback numbers the new
    // file rather than replacing the one there.
    QTemporaryDir raiz;
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    const QString outro = raiz.path() + QStringLiteral("/Teste.stf");
    GravaBytes(outro, "outro teste");
    PreencheReferencia(*m_r, 0, Pasta() + QStringLiteral("sumiu/"));
    m_avisos.resposta = resposta;

    QCOMPARE(GravaArquivoTeste(*m_r, sobrescrever, false, Entradas(), m_avisos),
             resposta ? ResultadoArquivo::Concluido : ResultadoArquivo::Cancelado);
    // Restored right after the call, before any check that could end the test early, so later
    // tests never see the data root pointing at this directory, which is deleted at scope exit.
    qputenv("TAVRINO_RAIZ", m_raiz.path().toLocal8Bit());
    QCOMPARE(m_avisos.perguntas,
             QStringList{ErroGravar + QStringLiteral("\r\nPasta inválida!!\r\nClique em OK para o arquivo ser gravado em '") +
                         QDir::toNativeSeparators(raiz.path()) +
                         QStringLiteral("'.  Verifique a consistência da pasta escolhida anteriormente!!!")});
    // The slot's folder is switched to the root, with a trailing slash, even when the user
    // cancels.
    QCOMPARE(m_r->DadosTeste[0][C::Pasta], raiz.path() + QLatin1Char('/'));
    QCOMPARE(LeBytes(outro), QByteArray("outro teste"));
    if (!gravado.isEmpty()) QCOMPARE(LeBytes(raiz.path() + QLatin1Char('/') + gravado), Referencia());
    QCOMPARE(QDir(raiz.path()).entryList(QDir::Files).size(), gravado.isEmpty() ? 1 : 2);
}

// The warning carries a numeric code as its last word, the slot gets no factors line, and the
// listing includes hidden entries so a leftover temporary file would show.
void TstRecords::falhaDeGravacaoAvisa()
{
    // A folder where the file should go: the save cannot complete and nothing else changes.
    QVERIFY(QDir(Pasta()).mkdir(QStringLiteral("Teste.stf")));
    PreencheReferencia(*m_r, 0, Pasta());
    QCOMPARE(GravaArquivoTeste(*m_r, true, true, Entradas(), m_avisos), ResultadoArquivo::Falhou);
    QCOMPARE(m_avisos.avisos.size(), 1);
    const QString aviso = m_avisos.avisos.first();
    QVERIFY2(aviso.startsWith(ErroGravar + QStringLiteral("\r\nCodigo: ")), qPrintable(aviso));
    bool numero = false;
    aviso.section(QLatin1Char(' '), -1).toInt(&numero);
    QVERIFY(numero);
    QVERIFY(m_r->DadosTeste[0][C::FatorCorrecao].isEmpty());
    QCOMPARE(QDir(Pasta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Teste.stf")});
}

// Characters Windows-1252 lacks are written as "?", one per character, an emoji included; the
// message lists each such character once, in order of first appearance.
void TstRecords::caracteresForaDaCodificacao()
{
    PreencheReferencia(*m_r, 0, Pasta());
    m_r->DadosTeste[0][C::Notas] = QStringLiteral("Fórmula ∑ e 😀 ∑");
    QCOMPARE(GravaArquivoTeste(*m_r, false, false, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QCOMPARE(m_avisos.mensagens, QStringList{QStringLiteral(
                                     "Os caracteres ∑😀 não existem na codificação do arquivo e foram gravados como \"?\".")});
    const QByteArray bytes = LeBytes(Pasta() + QStringLiteral("Teste.stf"));
    QVERIFY(bytes.contains(Cp1252(QStringLiteral("NOTAS ;Fórmula ? e ? ? ; \r\n"))));
    // The 0x1A control byte must not appear, so "?" is the only replacement in the file.
    QVERIFY(!bytes.contains('\x1A'));
}

// Splitting paths: the folder keeps its trailing separator, and the root is the drive for a drive
// path, the server and share for a network path, "/" on Unix and empty for a bare name.
void TstRecords::caminhos_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("raiz");
    QTest::newRow("windows") << QStringLiteral("C:\\Ordavel Kelvarto\\Testes\\a.stf")
                             << QStringLiteral("C:\\Ordavel Kelvarto\\Testes\\") << QStringLiteral("a.stf")
                             << QStringLiteral("C:\\");
    QTest::newRow("rede") << QStringLiteral("\\\\servidor\\dados\\t\\a.stf") << QStringLiteral("\\\\servidor\\dados\\t\\")
                          << QStringLiteral("a.stf") << QStringLiteral("\\\\servidor\\dados\\");
    QTest::newRow("unix") << QStringLiteral("/home/u/testes/a.stf") << QStringLiteral("/home/u/testes/")
                          << QStringLiteral("a.stf") << QStringLiteral("/");
    QTest::newRow("só nome") << QStringLiteral("a.stf") << QString() << QStringLiteral("a.stf") << QString();
}

void TstRecords::caminhos()
{
    QFETCH(QString, caminho);
    QFETCH(QString, pasta);
    QFETCH(QString, nome);
    QFETCH(QString, raiz);
    QCOMPARE(PastaDoCaminho(caminho), pasta);
    QCOMPARE(NomeDoCaminho(caminho), nome);
    QCOMPARE(RaizDoCaminho(caminho), raiz);
}

// ---- Comparison slots ---------------------------------------------------------------------------

namespace {

// Text shown for a slot with no test.
const QString SemNome = QStringLiteral("------");
// Refusal shown whenever an operation would load a file into slot 0 while a capture is running
// there.
const QString AvisoCaptura = QStringLiteral(
    "Um teste está sendo adquirido na primeira posição.\r\nAguarde o fim do teste para carregar outro arquivo nela.");

// A.stf for slot 0, B.stf for slot 1 and so on, the names PreencheCorridas gives.
QString Nome(int slot) { return QString(QChar(u'A' + slot)) + QStringLiteral(".stf"); }

// One character per slot from a const predicate of cCorridas taken as a member pointer, '1' where
// it holds; only slot 0 visible gives "10000".
QString Marcas(const cCorridas& c, bool (cCorridas::*f)(int) const)
{
    QString s;
    for (int i = 0; i < cCorridas::NumCorridas; ++i) s += (c.*f)(i) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

// Writes the reference bytes under the name and returns the path; a failed open leaves no file,
// which the caller's later checks would reveal.
QString TstRecords::GravaTeste(const QString& nome) const
{
    const QString caminho = Pasta() + nome;
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly)) f.write(Referencia());
    return caminho;
}

// For each '1' the slot gets the reference test, its letter name and a flow of 10 × slot at row 1,
// and a matching file is written. The file holds the reference flow 55.5, so only a load from disk
// gives 55.5.
void TstRecords::PreencheCorridas(cCorridas& c, const QString& marcas)
{
    for (int i = 0; i < marcas.size(); ++i) {
        if (marcas.at(i) != QLatin1Char('1')) continue;
        PreencheReferencia(*m_r, i, Pasta());
        m_r->DadosTeste[i][C::NomeArquivo] = Nome(i);
        m_r->PontosTeste[i][28][1] = 10 * i;
        GravaTeste(Nome(i));
    }
    // Refreshing the names makes the loaded slots show as loaded; the warnings of this setup are
    // then cleared so they do not count in the test.
    c.AtualizaNomesTestes(false);
    m_avisos.Limpa();
}

// A new slot manager: only slot 0 ticked, slot 0 in use, no names, a fixed five-colour palette
// with a lighter right-hand colour per slot, and notes not editable.
void TstRecords::corridasNoInicio()
{
    cCorridas c(*m_r, m_avisos);
    QCOMPARE(Marcas(c, &cCorridas::Visivel), QStringLiteral("10000"));
    QCOMPARE(c.CorridaAtual(), 0);
    for (int i = 0; i < 5; ++i) QCOMPARE(c.NomeExibido(i), SemNome);
    const QColor esquerda[] = {{255, 0, 0}, {17, 170, 68}, {0, 0, 255}, {255, 68, 255}, {255, 128, 0}};
    const QColor direita[] = {{255, 128, 128}, {9, 236, 66}, {128, 128, 255}, {255, 128, 255}, {255, 192, 128}};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(c.CorEsquerda(i), esquerda[i]);
        QCOMPARE(c.CorDireita(i), direita[i]);
    }
    QVERIFY(!c.PodeEditarNotas());
}

void TstRecords::selecionaCorrida()
{
    cCorridas c(*m_r, m_avisos);
    // The slot manager takes the bench inputs from this function on every load.
    c.Entradas = Entradas;
    PreencheCorridas(c, QStringLiteral("10100"));
    const QString novo = GravaTeste(QStringLiteral("Novo.stf"));
    const QString velho = GravaTeste(QStringLiteral("Velho.stf"));
    // Spies count the chart and table refresh requests a selection makes.
    QSignalSpy grafico(&c, &cCorridas::graficoPedido);
    QSignalSpy tabela(&c, &cCorridas::tabelaPedida);

    // A loaded slot becomes the one in use without a question.
    QVERIFY(c.SelecionaCorrida(2));
    QCOMPARE(c.CorridaAtual(), 2);
    QVERIFY(m_avisos.dialogos.isEmpty());
    QCOMPARE(grafico.size(), 1);
    QCOMPARE(tabela.size(), 1);

    // An empty slot asks for a file; cancelling restores the slot in use.
    QVERIFY(!c.SelecionaCorrida(3));
    QCOMPARE(m_avisos.dialogos, QStringList{QStringLiteral("stf")});
    QCOMPARE(c.CorridaAtual(), 2);
    QCOMPARE(c.NomeExibido(3), SemNome);

    // A path some preview left pending never stands in for the dialog's answer.
    m_r->ArquivoPendente = velho;
    m_avisos.respostaDialogo = [&](const QString&, ModoDialogo, const QString&) { return novo; };
    QVERIFY(c.SelecionaCorrida(4));
    QCOMPARE(c.CorridaAtual(), 4);
    QCOMPARE(m_r->DadosTeste[4][C::NomeArquivo], QStringLiteral("Novo.stf"));
    QCOMPARE(c.NomeExibido(4), QStringLiteral("Novo.stf"));
    QVERIFY(c.Visivel(4));
    QVERIFY(m_r->ArquivoPendente.isEmpty());
}

// Abre always shows a dialog, whatever path is pending, and loads the answer into the slot in use.
void TstRecords::abrirSempreMostraDialogo()
{
    cCorridas c(*m_r, m_avisos);
    c.Entradas = Entradas;
    PreencheCorridas(c, QStringLiteral("11000"));
    const QString novo = GravaTeste(QStringLiteral("Novo.stf"));
    m_r->CorridaAtual = 1;

    // Cancelled: the pending file is dropped, not loaded.
    m_r->ArquivoPendente = GravaTeste(QStringLiteral("Velho.stf"));
    // Cancelled: the slot keeps its test and the pending path is dropped.
    QCOMPARE(c.Abre(), ResultadoArquivo::Cancelado);
    QCOMPARE(m_avisos.dialogos, QStringList{QStringLiteral("stf")});
    QCOMPARE(m_r->DadosTeste[1][C::NomeArquivo], Nome(1));
    QVERIFY(m_r->ArquivoPendente.isEmpty());

    // Answered: the dialog's file goes into the slot in use, which is shown again if hidden.
    c.ClicaCaixa(1, false);
    m_r->ArquivoPendente = Pasta() + QStringLiteral("Velho.stf");
    // Answers only a dialog opened in open mode at PastaInicialDialogo, so a dialog started
    // elsewhere gets a cancellation.
    m_avisos.respostaDialogo = [&](const QString&, ModoDialogo modo, const QString& pasta) {
        return modo == ModoDialogo::Abrir && pasta == m_r->PastaInicialDialogo ? novo : QString();
    };
    QCOMPARE(c.Abre(), ResultadoArquivo::Concluido);
    QCOMPARE(m_avisos.dialogos.size(), 2);
    QCOMPARE(c.NomeExibido(1), QStringLiteral("Novo.stf"));
    QVERIFY(c.Visivel(1));
    QVERIFY(m_r->ArquivoPendente.isEmpty());

    // A file click replaces the test of the slot in use; a vanished file is ignored silently.
    QCOMPARE(c.SubstituiPorArquivo(Pasta() + QStringLiteral("Velho.stf")), ResultadoArquivo::Concluido);
    QCOMPARE(c.NomeExibido(1), QStringLiteral("Velho.stf"));
    QCOMPARE(c.SubstituiPorArquivo(Pasta() + QStringLiteral("Sumiu.stf")), ResultadoArquivo::Cancelado);
    QCOMPARE(c.NomeExibido(1), QStringLiteral("Velho.stf"));
    QVERIFY(m_avisos.avisos.isEmpty());
}

// Target of a double click, by the rows: with slot 0 empty nothing happens; otherwise the first
// empty slot after the one in use, searching from slot 0 when slot 4 is in use; with no empty slot
// there, the one after it, wrapping to 0.
void TstRecords::duploClique_data()
{
    QTest::addColumn<QString>("carregadas");
    QTest::addColumn<int>("atual");
    QTest::addColumn<int>("esperado"); // -1: left to the single click
    QTest::newRow("slot 0 vazio: clique simples") << QStringLiteral("00000") << 0 << -1;
    QTest::newRow("atual 3, todos cheios") << QStringLiteral("11111") << 3 << 4;
    QTest::newRow("atual 4, todos cheios: troca o 0") << QStringLiteral("11111") << 4 << 0;
    QTest::newRow("atual 4, primeiro vazio a partir do 0") << QStringLiteral("11011") << 4 << 2;
    QTest::newRow("atual 0, próximo vazio") << QStringLiteral("10011") << 0 << 1;
    QTest::newRow("vazios abaixo não contam") << QStringLiteral("10110") << 2 << 4;
    QTest::newRow("sem vazio acima: troca o seguinte") << QStringLiteral("10111") << 2 << 3;
}

// Besides the target, every slot must keep its name; the target shows the new file, holds its flow
// 55.5 from disk, becomes the slot in use and is visible, all without a dialog.
void TstRecords::duploClique()
{
    QFETCH(QString, carregadas);
    QFETCH(int, atual);
    QFETCH(int, esperado);
    cCorridas c(*m_r, m_avisos);
    c.Entradas = Entradas;
    PreencheCorridas(c, carregadas);
    // CorridaAtual is an 8-bit field, hence the cast.
    m_r->CorridaAtual = quint8(atual);
    const QString novo = GravaTeste(QStringLiteral("Novo.stf"));

    QCOMPARE(c.AcrescentaArquivo(novo), esperado >= 0);
    QVERIFY(m_avisos.dialogos.isEmpty());
    for (int i = 0; i < 5; ++i) {
        if (i == esperado) continue;
        QCOMPARE(c.NomeExibido(i), carregadas.at(i) == QLatin1Char('1') ? Nome(i) : SemNome);
    }
    if (esperado < 0) {
        QCOMPARE(c.CorridaAtual(), atual);
        return;
    }
    QCOMPARE(c.CorridaAtual(), esperado);
    QCOMPARE(c.NomeExibido(esperado), QStringLiteral("Novo.stf"));
    QCOMPARE(m_r->PontosTeste[esperado][28][1], 55.5);
    QVERIFY(c.Visivel(esperado));
}

// EmpurraCorridas moves slots 0 to 3 down to 1 to 4, drops slot 4 and empties slot 0 for the new
// test; the rows also give the visibility afterwards and how many line-push signals it sends.
void TstRecords::empurraCorridas_data()
{
    QTest::addColumn<QString>("carregadas");
    QTest::addColumn<QString>("visiveis");
    QTest::addColumn<bool>("novosVisiveis");
    QTest::addColumn<QString>("visiveisDepois");
    QTest::addColumn<int>("linhasEmpurradas");
    QTest::newRow("cheios") << QStringLiteral("11111") << QStringLiteral("11111") << true << QStringLiteral("11111") << 1;
    // Boxes of empty slots move with their slots when the setting is on, and stay otherwise.
    QTest::newRow("caixas vazias, ajuste ligado") << QStringLiteral("11000") << QStringLiteral("10011") << true
                                                  << QStringLiteral("11100") << 1;
    QTest::newRow("caixas vazias, ajuste desligado") << QStringLiteral("11000") << QStringLiteral("10011") << false
                                                     << QStringLiteral("11111") << 1;
    // With slot 0 empty no lines are pushed, so linhasEmpurradas is not sent.
    QTest::newRow("slot 0 vazio") << QStringLiteral("01000") << QStringLiteral("11000") << true
                                  << QStringLiteral("10100") << 0;
}

void TstRecords::empurraCorridas()
{
    QFETCH(QString, carregadas);
    QFETCH(QString, visiveis);
    QFETCH(bool, novosVisiveis);
    QFETCH(QString, visiveisDepois);
    QFETCH(int, linhasEmpurradas);
    cCorridas c(*m_r, m_avisos);
    c.NovosEnsaiosVisiveis = novosVisiveis;
    PreencheCorridas(c, carregadas);
    for (int i = 0; i < 5; ++i) c.ClicaCaixa(i, visiveis.at(i) == QLatin1Char('1'));
    // The prepared new test's folder and name, which the title sent after the push is built from.
    m_r->DadosTeste[C::SlotNovoTeste][C::Pasta] = Pasta();
    m_r->DadosTeste[C::SlotNovoTeste][C::NomeArquivo] = QStringLiteral("Proximo.stf");
    // Copy taken before the push to check every slot arrived one place down.
    const C antes = *m_r;
    QSignalSpy linhas(&c, &cCorridas::linhasEmpurradas);
    QSignalSpy empurradas(&c, &cCorridas::corridasEmpurradas);
    QSignalSpy dados(&c, &cCorridas::dadosPedido);
    QSignalSpy titulo(&c, &cCorridas::tituloMudou);
    m_r->CorridaAtual = 1;

    c.EmpurraCorridas();
    // The test in use moves with it.
    QCOMPARE(c.CorridaAtual(), 2);

    // Points, last point, the memory-only variable 33 and fields 1 to 19 of old slot i must all be
    // in slot i + 1.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m_r->UltimoPonto[i + 1], antes.UltimoPonto[i]);
        QCOMPARE(m_r->PontosTeste[i + 1][28][1], antes.PontosTeste[i][28][1]);
        QCOMPARE(m_r->PontosTeste[i + 1][33][2], antes.PontosTeste[i][33][2]);
        for (int campo = 1; campo <= 19; ++campo) QCOMPARE(m_r->DadosTeste[i + 1][campo], antes.DadosTeste[i][campo]);
    }
    // Slot 0 starts the new test empty: no point, no field and no file of the test pushed down.
    QCOMPARE(m_r->UltimoPonto[0], 0.0);
    QCOMPARE(m_r->PontosTeste[0][28][1], 0.0);
    for (const QString& campo : m_r->DadosTeste[0]) QVERIFY(campo.isEmpty());
    QCOMPARE(c.NomeExibido(0), SemNome);
    if (carregadas.at(0) == QLatin1Char('1')) QCOMPARE(c.NomeExibido(1), Nome(0));
    QCOMPARE(Marcas(c, &cCorridas::Visivel), visiveisDepois);
    QCOMPARE(linhas.size(), linhasEmpurradas);
    QCOMPARE(empurradas.size(), 1);
    QCOMPARE(dados.size(), 1);
    // The title carries the folder and name of the test being prepared.
    QCOMPARE(titulo.last().at(0).toString(), QStringLiteral("Tavrino 1.52 - Ensaios ") + Pasta() + QStringLiteral("Proximo.stf"));
}

// ApagaTeste empties one slot's points and ApagaTodos empties them all; both refresh the ticks.
void TstRecords::apagaTesteEApagaTodos()
{
    cCorridas c(*m_r, m_avisos);
    PreencheCorridas(c, QStringLiteral("11010"));
    c.ClicaCaixa(0, false);
    c.ClicaCaixa(3, false);
    QCOMPARE(Marcas(c, &cCorridas::Visivel), QStringLiteral("01000"));
    // An unticked loaded slot shows its name greyed out.
    QVERIFY(!c.NomeHabilitado(3));

    // Emptying the only visible slot leaves slot 0's box ticked; the tables stay.
    c.ApagaTeste(1);
    QCOMPARE(c.NomeExibido(1), SemNome);
    QVERIFY(c.NomeHabilitado(1));
    // The field text stays, file name included; only the points go, and with no points the slot
    // shows as empty.
    QCOMPARE(m_r->DadosTeste[1][C::NomeArquivo], Nome(1));
    QCOMPARE(m_r->UltimoPonto[1], 0.0);
    // The name refresh shows every loaded slot again.
    QCOMPARE(Marcas(c, &cCorridas::Visivel), QStringLiteral("10010"));

    m_r->CorridaAtual = 3;
    QSignalSpy apagados(&c, &cCorridas::testesApagados);
    QSignalSpy resumo(&c, &cCorridas::resumoPedido);
    // Clearing all returns the selection to slot 0, unticks all but slot 0, leaves nothing loaded
    // and sends one cleared signal and one summary request.
    c.ApagaTodos();
    QCOMPARE(c.CorridaAtual(), 0);
    QCOMPARE(Marcas(c, &cCorridas::Visivel), QStringLiteral("10000"));
    QCOMPARE(Marcas(c, &cCorridas::Carregada), QStringLiteral("00000"));
    for (int i = 0; i < 5; ++i) QCOMPARE(c.NomeExibido(i), SemNome);
    QCOMPARE(apagados.size(), 1);
    QCOMPARE(resumo.size(), 1);
    // The summary of slot 0 is empty in all ten texts.
    for (const QString& t : TextosResumo(*m_r, 0)) QVERIFY(t.isEmpty());
}

// While a capture runs in slot 0 and slot 0 is in use, each way of loading a file there is refused
// with AvisoCaptura and no dialog; changing slot 1 is allowed.
void TstRecords::capturaProtegeSlotZero_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<bool>("recusada");
    QTest::newRow("Mudar Teste no slot 0") << QStringLiteral("mudar0") << true;
    QTest::newRow("clique no arquivo com o slot 0 em uso") << QStringLiteral("clique") << true;
    QTest::newRow("duplo clique que cai no slot 0") << QStringLiteral("duplo") << true;
    QTest::newRow("Abrir com o slot 0 em uso") << QStringLiteral("abrir") << true;
    QTest::newRow("clique no nome do slot 0 vazio") << QStringLiteral("nome0") << true;
    QTest::newRow("Mudar Teste no slot 1") << QStringLiteral("mudar1") << false;
}

void TstRecords::capturaProtegeSlotZero()
{
    QFETCH(QString, operacao);
    QFETCH(bool, recusada);
    cCorridas c(*m_r, m_avisos);
    c.Entradas = Entradas;
    bool capturando = false;
    // The capture hook reads the local flag, so setup can load slots freely before the capture is
    // switched on.
    c.CapturaEmAndamento = [&] { return capturando; };
    PreencheCorridas(c, QStringLiteral("11111"));
    // The push leaves slot 0 empty for the running test and slots 1 to 4 holding A to D.
    c.EmpurraCorridas();
    // The running test is the one in use.
    m_r->CorridaAtual = 0;
    capturando = true;
    // Two points mark the capture as under way; the "nome0" case clears them to test a click on an
    // empty slot 0.
    m_r->UltimoPonto[0] = 2; // two points captured so far
    const QString novo = GravaTeste(QStringLiteral("Novo.stf"));
    m_avisos.respostaDialogo = [&](const QString&, ModoDialogo, const QString&) { return novo; };
    m_avisos.Limpa();

    if (operacao == QLatin1String("mudar0")) c.MudaTeste(0);
    if (operacao == QLatin1String("mudar1")) c.MudaTeste(1);
    if (operacao == QLatin1String("clique")) c.SubstituiPorArquivo(novo);
    if (operacao == QLatin1String("abrir")) c.Abre();
    // Slot 0 gets a name so it counts as loaded; with slot 4 in use and all slots full the double
    // click falls on slot 0, and AcrescentaArquivo still reports the click as handled.
    if (operacao == QLatin1String("duplo")) {
        c.AtualizaNomesTestes(false);
        m_r->DadosTeste[0][C::NomeArquivo] = QStringLiteral("Capturando.stf");
        c.AtualizaNomesTestes(false);
        m_r->CorridaAtual = 4;
        QCOMPARE(c.SlotParaAcrescentar(), 0);
        QVERIFY(c.AcrescentaArquivo(novo));
    }
    if (operacao == QLatin1String("nome0")) {
        m_r->UltimoPonto[0] = 0;
        m_r->CorridaAtual = 3;
        QVERIFY(!c.SelecionaCorrida(0));
        QCOMPARE(c.CorridaAtual(), 3);
    }

    QVERIFY(m_r->ArquivoPendente.isEmpty());
    if (recusada) {
        QCOMPARE(m_avisos.avisos, QStringList{AvisoCaptura});
        QVERIFY(m_avisos.dialogos.isEmpty());
        QVERIFY(m_r->DadosTeste[0][C::NomeArquivo] != QLatin1String("Novo.stf"));
        // Three would mean the reference's points had been loaded over the capture's two.
        QVERIFY(m_r->UltimoPonto[0] != 3);
    } else {
        QVERIFY(m_avisos.avisos.isEmpty());
        QCOMPARE(m_r->DadosTeste[1][C::NomeArquivo], QStringLiteral("Novo.stf"));
        // Slot 1 took the new file and the capture's two points in slot 0 are untouched.
        QCOMPARE(m_r->UltimoPonto[0], 2.0);
    }
}

// Notes can be edited only for a test with points whose file is on disk, not while a new test is
// being prepared, and not in slot 0 right after a push.
void TstRecords::notasSoEmTesteGravado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("pode");
    QTest::newRow("teste gravado") << QStringLiteral("gravado") << true;
    QTest::newRow("sem pontos") << QStringLiteral("vazio") << false;
    QTest::newRow("arquivo apagado do disco") << QStringLiteral("sem arquivo") << false;
    QTest::newRow("novo teste preparado") << QStringLiteral("preparado") << false;
    QTest::newRow("slot 0 depois de empurrar") << QStringLiteral("empurrado 0") << false;
    QTest::newRow("slot 1 depois de empurrar") << QStringLiteral("empurrado 1") << true;
}

void TstRecords::notasSoEmTesteGravado()
{
    QFETCH(QString, caso);
    QFETCH(bool, pode);
    cCorridas c(*m_r, m_avisos);
    bool preparado = false;
    // The hook reports the prepared test, flipped by the "preparado" case.
    c.TesteEmAndamento = [&] { return preparado; };
    PreencheCorridas(c, QStringLiteral("11000"));
    if (caso == QLatin1String("vazio")) c.ApagaTeste(0);
    if (caso == QLatin1String("sem arquivo")) QVERIFY(QFile::remove(Pasta() + Nome(0)));
    if (caso == QLatin1String("preparado")) preparado = true;
    if (caso.startsWith(QLatin1String("empurrado"))) {
        c.EmpurraCorridas();
        // After the push, slot 0 is the empty new test and slot 1 holds the test that was in slot
        // 0.
        m_r->CorridaAtual = caso.endsWith(QLatin1Char('1')) ? 1 : 0;
    }
    QCOMPARE(c.PodeEditarNotas(), pode);
}

// Ten summary texts for a loaded slot: name, mode, date without the separator, type, point count,
// diameters with three decimals, a blank entry, notes, area and factors.
void TstRecords::textosDoResumo()
{
    cCorridas c(*m_r, m_avisos);
    c.Entradas = Entradas;
    m_r->CorridaAtual = 2;
    QCOMPARE(c.SubstituiPorArquivo(GravaTeste(QStringLiteral("Ensaio.stf"))), ResultadoArquivo::Concluido);
    const std::array<QString, 10> esperado{QStringLiteral("Ensaio.stf"),
                                           QStringLiteral("Estático"),
                                           QStringLiteral("13/12/2026 08:46:23"),
                                           QStringLiteral("Admissão"),
                                           QStringLiteral("3"),
                                           QStringLiteral("44,500  /  7,000"),
                                           QString(),
                                           NotasReferencia,
                                           QStringLiteral("15,553"),
                                           QStringLiteral("1,00 | 0,98 | 1,02 | 1,00 | 1,10 | 0,97 |")};
    QCOMPARE(TextosResumo(*m_r, 2), esperado);
    QCOMPARE(c.TituloResumo(), QStringLiteral("Tavrino 1.52 - Gráficos ") + Pasta() + QStringLiteral("Ensaio.stf"));

    // Inches: the diameters and the area convert, the captions name the units.
    DefineUnidadeComprimento(2);
    QCOMPARE(TextosResumo(*m_r, 2)[5], QStringLiteral("1,752  /  0,276"));
    QCOMPARE(TextosResumo(*m_r, 2)[8], QStringLiteral("2,411"));
    QCOMPARE(LegendasDadosEnsaio()[6], QStringLiteral("Diâm. Válvula / Haste (Pol):"));
    QCOMPARE(LegendasDadosEnsaio()[8], QStringLiteral("Área Válvula(Pol²):"));
    DefineUnidadeComprimento(0);
    // Diameters never typed show blank, not the parser's "not a number".
    QCOMPARE(TextosDados(*m_r, 6)[5], QString());
    m_r->DadosTeste[C::SlotNovoTeste][C::DiametroValvula] = QStringLiteral("40");
    // A valve diameter without a stem shows three decimals, then the separator with nothing after
    // it.
    QCOMPARE(TextosDados(*m_r, 6)[5], QStringLiteral("40,000  /  "));

    // The prepared test: its points from the sequence, an area that is no number shows "0".
    m_r->DadosTeste[C::SlotNovoTeste][C::AreaValvula] = QStringLiteral("abc");
    m_r->DadosTeste[C::SlotNovoTeste][C::NomeArquivo] = QStringLiteral("Teste_001.stf");
    const std::array<QString, 10> dados = TextosDados(*m_r, 7);
    QCOMPARE(dados[0], QStringLiteral("Teste_001.stf"));
    QCOMPARE(dados[4], QStringLiteral("7"));
    // An area text that is no number shows as "0".
    QCOMPARE(dados[8], QStringLiteral("0"));
}

// ---- Test folders -------------------------------------------------------------------------------

namespace {

// Exact warning for a refused folder name, quoting the name as typed.
QString NomeInvalido(const QString& nome)
{
    return QStringLiteral("O nome digitado <") + nome + QStringLiteral("> contém caracteres inválidos.");
}

// Sorted listing with hidden entries and without . and .., so any leftover shows in the
// comparison.
QStringList Conteudo(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

// Names refused: any with &, /, \, % or a control character, and any starting with a dot, "." and
// ".." included; dots inside a name are fine.
void TstRecords::nomesDePasta_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("valido");
    QTest::newRow("comum") << QStringLiteral("Testes 2026") << true;
    QTest::newRow("acentos") << QStringLiteral("Cabeçote Ação") << true;
    QTest::newRow("pontos no meio") << QStringLiteral("v1..2") << true;
    QTest::newRow("e comercial") << QStringLiteral("a&b") << false;
    QTest::newRow("barra") << QStringLiteral("a/b") << false;
    QTest::newRow("contrabarra") << QStringLiteral("a\\b") << false;
    QTest::newRow("porcento") << QStringLiteral("50%") << false;
    QTest::newRow("ponto") << QStringLiteral(".") << false;
    QTest::newRow("sobe") << QStringLiteral("..") << false;
    QTest::newRow("oculta") << QStringLiteral(".config") << false;
    QTest::newRow("tabulação") << QStringLiteral("a\tb") << false;
    QTest::newRow("quebra") << QStringLiteral("a\nb") << false;
}

void TstRecords::nomesDePasta()
{
    QFETCH(QString, nome);
    QFETCH(bool, valido);
    QCOMPARE(NomePastaValido(nome), valido);
}

// The answer is trimmed; a blank answer does nothing and warns nothing; names that climb out of
// the base or start with a dot are refused; an existing folder gives the generic creation error.
void TstRecords::novaPasta_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QString>("criada");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("válida") << QStringLiteral("Cabeçote 16V") << QStringLiteral("Cabeçote 16V") << QString();
    QTest::newRow("espaços em volta") << QStringLiteral("  Nova  ") << QStringLiteral("Nova") << QString();
    QTest::newRow("vazia") << QStringLiteral("   ") << QString() << QString();
    QTest::newRow("e comercial") << QStringLiteral("a&b") << QString() << NomeInvalido(QStringLiteral("a&b"));
    QTest::newRow("sobe") << QStringLiteral("..") << QString() << NomeInvalido(QStringLiteral(".."));
    QTest::newRow("sobe e desce") << QStringLiteral("../fora") << QString() << NomeInvalido(QStringLiteral("../fora"));
    QTest::newRow("oculta") << QStringLiteral(".oculta") << QString() << NomeInvalido(QStringLiteral(".oculta"));
    QTest::newRow("já existe") << QStringLiteral("Existe") << QString()
                               << QStringLiteral("Ocorreu um erro ao tentar criar a nova pasta.");
}

void TstRecords::novaPasta()
{
    QFETCH(QString, resposta);
    QFETCH(QString, criada);
    QFETCH(QString, aviso);
    const QString base = Pasta() + QStringLiteral("Base");
    QVERIFY(QDir().mkpath(base + QStringLiteral("/Existe")));
    QStringList perguntas, padroes;
    const CaixaTexto pede = [&](const QString& texto, const QString& padrao) {
        perguntas << texto;
        padroes << padrao;
        return resposta;
    };
    // A value to detect whether the dialog's start folder moves; it does only when a folder is
    // created.
    m_r->PastaInicialDialogo = QStringLiteral("/antes/");

    const QString nova = NovaPasta(base, pede, *m_r, m_avisos);

    QCOMPARE(perguntas, QStringList{QStringLiteral("Informe o nome da NOVA pasta que será criada dentro da pasta:\r\n") +
                                    base + QLatin1Char('/')});
    QCOMPARE(padroes, QStringList{QString()});
    QCOMPARE(m_avisos.avisos, aviso.isEmpty() ? QStringList() : QStringList{aviso});
    QStringList esperado{QStringLiteral("Existe")};
    if (!criada.isEmpty()) esperado << criada;
    esperado.sort();
    QCOMPARE(Conteudo(base), esperado);
    // The base holds only itself, so no folder escaped it.
    QCOMPARE(Conteudo(Pasta()), QStringList{QStringLiteral("Base")});
    QCOMPARE(nova, criada.isEmpty() ? QString() : base + QLatin1Char('/') + criada);
    QCOMPARE(m_r->PastaInicialDialogo, criada.isEmpty() ? QStringLiteral("/antes/") : nova + QLatin1Char('/'));
}

// Renaming: the answer is trimmed, a sibling's name or an invalid one is refused with a warning,
// blank or unchanged answers do nothing, and the root refuses with a message before any prompt.
void TstRecords::renomeiaPasta_data()
{
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<QStringList>("depois");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("mensagem");
    const QStringList intacta{QStringLiteral("Irma"), QStringLiteral("Velha")};
    QTest::newRow("válido") << QStringLiteral("Velha") << QStringLiteral(" Nova ")
                            << QStringList{QStringLiteral("Irma"), QStringLiteral("Nova")} << QString() << QString();
    QTest::newRow("nome de irmã") << QStringLiteral("Velha") << QStringLiteral("Irma") << intacta
                                  << QStringLiteral("O nome digitado para nova pasta <Irma> já existe no disco.") << QString();
    QTest::newRow("inválido") << QStringLiteral("Velha") << QStringLiteral("x|y") << intacta
                              << NomeInvalido(QStringLiteral("x|y")) << QString();
    QTest::newRow("sobe") << QStringLiteral("Velha") << QStringLiteral("..") << intacta << NomeInvalido(QStringLiteral(".."))
                          << QString();
    QTest::newRow("para fora") << QStringLiteral("Velha") << QStringLiteral("../Fora") << intacta
                               << NomeInvalido(QStringLiteral("../Fora")) << QString();
    QTest::newRow("vazio") << QStringLiteral("Velha") << QString() << intacta << QString() << QString();
    QTest::newRow("mesmo nome") << QStringLiteral("Velha") << QStringLiteral("Velha") << intacta << QString() << QString();
    QTest::newRow("raiz") << QString() << QStringLiteral("Outra") << intacta << QString()
                          << QStringLiteral("A pasta raiz não pode ser renomeada");
}

void TstRecords::renomeiaPasta()
{
    QFETCH(QString, atual);
    QFETCH(QString, resposta);
    QFETCH(QStringList, depois);
    QFETCH(QString, aviso);
    QFETCH(QString, mensagem);
    const QString base = m_pasta->path();
    QVERIFY(QDir().mkpath(base + QStringLiteral("/Irma")));
    QVERIFY(QDir().mkpath(base + QStringLiteral("/Velha")));
    GravaBytes(base + QStringLiteral("/Velha/a.stf"), Referencia());
    // The navigation roots; renaming one of them is refused.
    const QList<cRaizNavegacao> raizes{{base, QStringLiteral("Base")}};
    QStringList perguntas, padroes;
    const CaixaTexto pede = [&](const QString& texto, const QString& padrao) {
        perguntas << texto;
        padroes << padrao;
        return resposta;
    };
    const QString pasta = atual.isEmpty() ? base : base + QLatin1Char('/') + atual;

    const QString nova = RenomeiaPasta(pasta, raizes, pede, *m_r, m_avisos);

    QCOMPARE(Conteudo(base), depois);
    QCOMPARE(m_avisos.avisos, aviso.isEmpty() ? QStringList() : QStringList{aviso});
    QCOMPARE(m_avisos.mensagens, mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    if (!mensagem.isEmpty()) {
        QVERIFY(perguntas.isEmpty());
        return;
    }
    QCOMPARE(perguntas, QStringList{QStringLiteral("Informe o novo nome para a pasta:\r\nVelha")});
    QCOMPARE(padroes, QStringList{QStringLiteral("Velha")});
    if (depois.contains(QStringLiteral("Nova"))) {
        QCOMPARE(nova, base + QStringLiteral("/Nova"));
        // The folder's content moves with it.
        QVERIFY(QFileInfo::exists(base + QStringLiteral("/Nova/a.stf")));
        QCOMPARE(m_r->PastaInicialDialogo, nova + QLatin1Char('/'));
    } else {
        QVERIFY(nova.isEmpty());
    }
}

// A folder is deleted only when empty or holding nothing but .stf files, matched in any letter
// case; the question counts those files, singular or plural. Other files, hidden ones, subfolders
// or a missing folder are refused without a question.
void TstRecords::apagaPasta_data()
{
    QTest::addColumn<QStringList>("conteudo"); // names inside the folder; a final "/" makes a folder
    QTest::addColumn<bool>("resposta");
    QTest::addColumn<bool>("apagada");
    QTest::addColumn<QString>("complemento"); // what the question adds after "do disco ?"
    QTest::addColumn<QStringList>("avisos");
    const QStringList soVazias{QStringLiteral("Somente pastas vazias podem ser apagadas.")};
    QTest::newRow("vazia, sim") << QStringList() << true << true << QString() << QStringList();
    QTest::newRow("vazia, não") << QStringList() << false << false << QString() << QStringList();
    QTest::newRow("um teste") << QStringList{QStringLiteral("a.stf")} << true << true
                              << QStringLiteral("\r\n\r\nO arquivo de teste (.stf) que ela contém também será apagado.")
                              << QStringList();
    QTest::newRow("dois testes, não") << QStringList{QStringLiteral("a.stf"), QStringLiteral("B.STF")} << false << false
                                      << QStringLiteral("\r\n\r\nOs 2 arquivos de teste (.stf) que ela contém também serão apagados.")
                                      << QStringList();
    QTest::newRow("dois testes, sim") << QStringList{QStringLiteral("a.stf"), QStringLiteral("B.STF")} << true << true
                                      << QStringLiteral("\r\n\r\nOs 2 arquivos de teste (.stf) que ela contém também serão apagados.")
                                      << QStringList();
    QTest::newRow("outro arquivo") << QStringList{QStringLiteral("a.stf"), QStringLiteral("notas.txt")} << true << false
                                   << QString() << soVazias;
    QTest::newRow("arquivo oculto") << QStringList{QStringLiteral(".x")} << true << false << QString() << soVazias;
    QTest::newRow("subpasta") << QStringList{QStringLiteral("sub/")} << true << false << QString() << soVazias;
    QTest::newRow("inexistente") << QStringList{QStringLiteral("<ausente>")} << true << false << QString()
                                 << QStringList{QStringLiteral("A pasta não existe!"), soVazias.first()};
}

void TstRecords::apagaPasta()
{
    QFETCH(QStringList, conteudo);
    QFETCH(bool, resposta);
    QFETCH(bool, apagada);
    QFETCH(QString, complemento);
    QFETCH(QStringList, avisos);
    const QString base = m_pasta->path();
    const QString alvo = base + QStringLiteral("/Alvo");
    // The "<ausente>" marker means the folder is never created.
    if (!conteudo.contains(QStringLiteral("<ausente>"))) QVERIFY(QDir().mkpath(alvo));
    for (const QString& n : conteudo) {
        if (n == QLatin1String("<ausente>")) continue;
        if (n.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(alvo + QLatin1Char('/') + n));
        else
            GravaBytes(alvo + QLatin1Char('/') + n, Referencia());
    }
    m_avisos.resposta = resposta;
    const QList<cRaizNavegacao> raizes{{base, QStringLiteral("Base")}};

    // Returns the parent folder after a deletion and nothing otherwise.
    const QString pai = ApagaPasta(alvo, raizes, *m_r, m_avisos);

    QCOMPARE(m_avisos.avisos, avisos);
    QCOMPARE(QFileInfo(alvo).isDir(), !apagada && !conteudo.contains(QStringLiteral("<ausente>")));
    if (avisos.isEmpty())
        QCOMPARE(m_avisos.perguntas,
                 QStringList{QStringLiteral("Deseja realmente APAGAR a pasta:\r\n") + alvo + QStringLiteral("\r\ndo disco ?") + complemento});
    else
        QVERIFY(m_avisos.perguntas.isEmpty());
    if (apagada) {
        QCOMPARE(pai, base);
        QCOMPARE(m_r->PastaInicialDialogo, base + QLatin1Char('/'));
    } else {
        QVERIFY(pai.isEmpty());
        for (const QString& n : conteudo)
            if (n != QLatin1String("<ausente>")) QVERIFY(QFileInfo::exists(alvo + QLatin1Char('/') + n));
    }

    // A root is never deleted, empty or not.
    m_avisos.Limpa();
    // The same call on the root itself must refuse with a message, whatever it holds.
    QVERIFY(ApagaPasta(base, raizes, *m_r, m_avisos).isEmpty());
    QCOMPARE(m_avisos.mensagens, QStringList{QStringLiteral("A pasta raiz não pode ser excluída")});
    QVERIFY(QFileInfo(base).isDir());
}

// GarantePasta with creation off reports a missing folder and creates nothing; with it on it
// creates the folder, a CR LF read-me of eight lines and a .hidden file in the parent naming it,
// which SubpastasVisiveis honours.
void TstRecords::garantePastaConfig()
{
    const QString raiz = m_pasta->path() + QStringLiteral("/Dados");
    QVERIFY(!GarantePasta(raiz, QStringLiteral("Config"), false));
    QVERIFY(!QFileInfo::exists(raiz));

    QVERIFY(GarantePasta(raiz, QStringLiteral("Config"), true));
    QVERIFY(QFileInfo(raiz + QStringLiteral("/Config")).isDir());
    const QByteArray leiame = LeBytes(raiz + QStringLiteral("/Config/Leiame.txt"));
    QCOMPARE(leiame, Linhas(LinhasLeiame()));
    QCOMPARE(LinhasLeiame().size(), 8);
    QVERIFY(leiame.contains(Cp1252(QStringLiteral("\r\n \r\nO TAVRINO USA ESTES DIRETÓRIOS PARA CONSULTAS, A SUA ALERAÇÃO "
                                                  "TORNARÁ O PROGRAMA INSTÁVEL. \r\n \r\nQUALQUER ANOMALIA CONTATE O SUPORTE TÉCNICO.\r\n"))));
    QCOMPARE(LeBytes(raiz + QStringLiteral("/.hidden")), QByteArray("Config\n"));
    QVERIFY(SubpastasVisiveis(raiz).isEmpty());

    // A read-me already there stays; a missing one comes back; the hidden mark is not repeated.
    GravaBytes(raiz + QStringLiteral("/Config/Leiame.txt"), "meu");
    // A trailing slash in the name is accepted and the existing read-me is kept as it is.
    QVERIFY(GarantePasta(raiz, QStringLiteral("Config/"), true));
    QCOMPARE(LeBytes(raiz + QStringLiteral("/Config/Leiame.txt")), QByteArray("meu"));
    QVERIFY(QFile::remove(raiz + QStringLiteral("/Config/Leiame.txt")));
    QVERIFY(GarantePasta(raiz, QStringLiteral("Config"), true));
    QCOMPARE(LeBytes(raiz + QStringLiteral("/Config/Leiame.txt")), Linhas(LinhasLeiame()));
    // A second call does not add the name to .hidden again.
    QCOMPARE(LeBytes(raiz + QStringLiteral("/.hidden")), QByteArray("Config\n"));

    // The data root's settings folder is left out of the folder list even without the mark.
    QVERIFY(QDir().mkpath(RaizDados() + QStringLiteral("Config")));
    QVERIFY(QDir().mkpath(RaizDados() + QStringLiteral("Ensaios")));
    QCOMPARE(SubpastasVisiveis(RaizDados()), QStringList{QStringLiteral("Ensaios")});
}

// ---- Panels -------------------------------------------------------------------------------------

namespace {

// The items' texts in display order.
QStringList Itens(const QListWidget* lista)
{
    QStringList t;
    for (int i = 0; i < lista->count(); ++i) t << lista->item(i)->text();
    return t;
}

// First item with exactly this text, or null, which Clica turns into a failed check.
QListWidgetItem* Item(const QListWidget* lista, const QString& texto)
{
    const QList<QListWidgetItem*> achados = lista->findItems(texto, Qt::MatchExactly);
    return achados.isEmpty() ? nullptr : achados.first();
}

// A real mouse click on the viewport at the item's centre, so the list's own click handling runs
// as for a user.
void Clica(QListWidget* lista, QListWidgetItem* item, Qt::MouseButton botao = Qt::LeftButton)
{
    QVERIFY(item);
    const QPoint centro = lista->visualItemRect(item).center();
    QTest::mouseClick(lista->viewport(), botao, {}, centro);
}

} // namespace

// Only non-hidden files ending in .stf in any case are listed, sorted without regard to case;
// "stf", .bak files, a .txt file and a folder named d.stf stay out.
void TstRecords::navegadorListaTestes()
{
    cCorridas c(*m_r, m_avisos);
    c.Entradas = Entradas;
    cNavegadorTestes nav(c, m_avisos);
    for (const char* n : {"b.stf", "A.STF", "c.txt", ".oculto.stf", "stf", "x.stf.bak"}) GravaBytes(Pasta() + QLatin1String(n), Referencia());
    QVERIFY(QDir().mkpath(Pasta() + QStringLiteral("sub/d.stf")));

    QVERIFY(nav.DefinePasta(Pasta()));
    QCOMPARE(Itens(nav.File1), (QStringList{QStringLiteral("A.STF"), QStringLiteral("b.stf")}));
    QCOMPARE(m_r->PastaInicialDialogo, Pasta());
    // Subfolders follow the current folder's entry, which is selected; the root list shows "/".
    QCOMPARE(nav.Dir1->item(nav.Dir1->count() - 1)->text(), QStringLiteral("sub"));
    QCOMPARE(nav.Dir1->currentItem()->text(), QFileInfo(m_pasta->path()).fileName());
    QCOMPARE(nav.drive1->currentData().toString(), QStringLiteral("/"));
    QVERIFY(!nav.DefinePasta(Pasta() + QStringLiteral("nada")));

    // A test saved or copied into the folder shown appears in the list by itself.
    GravaBytes(Pasta() + QStringLiteral("novo.stf"), Referencia());
    // The list refreshes on its own some time after a change, hence the polling checks.
    QTRY_VERIFY(Itens(nav.File1).contains(QStringLiteral("novo.stf")));
    QFile::remove(Pasta() + QStringLiteral("novo.stf"));
    QTRY_VERIFY(!Itens(nav.File1).contains(QStringLiteral("novo.stf")));

    // What a file holds, read before it is opened.
    const QString resumo = ResumoArquivoTeste(Pasta() + QStringLiteral("b.stf"));
    QVERIFY2(resumo.contains(QStringLiteral("Pontos: 3")), qPrintable(resumo));
    QVERIFY(resumo.contains(QStringLiteral("Modo: Estático")));
    QVERIFY(resumo.contains(QStringLiteral("Válvula: 44,500")));
    QVERIFY(resumo.contains(QStringLiteral("Notas: Cabeçote 16V")));
    // A .txt file with test content still gets a summary, so the content decides, not the
    // extension.
    QVERIFY(ResumoArquivoTeste(Pasta() + QStringLiteral("c.txt")).isEmpty() == false);
    QVERIFY(ResumoArquivoTeste(Pasta() + QStringLiteral("nada.stf")).startsWith(QStringLiteral("Não é um teste")));

    // A click on a file loads it into the slot in use once no double click follows.
    nav.resize(200, 400);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    m_r->CorridaAtual = 1;
    // The click loads only after the double-click interval passes, hence the polling check; the
    // slot in use does not change.
    Clica(nav.File1, Item(nav.File1, QStringLiteral("b.stf")));
    QTRY_COMPARE(c.NomeExibido(1), QStringLiteral("b.stf"));
    QCOMPARE(c.CorridaAtual(), 1);

    // Slot 0 is empty: the double click leaves the work to the single click.
    QVERIFY(!nav.DuploCliqueArquivo(QStringLiteral("A.STF")));
    m_r->CorridaAtual = 0;
    nav.ClicaArquivo(QStringLiteral("A.STF"));
    // Slot 0 in use, slot 1 already holding b.stf: the first empty slot after 0 is 2, which takes
    // the file and becomes the slot in use.
    QVERIFY(nav.DuploCliqueArquivo(QStringLiteral("b.stf")));
    QCOMPARE(c.CorridaAtual(), 2);
    QCOMPARE(c.NomeExibido(0), QStringLiteral("A.STF"));
    QCOMPARE(c.NomeExibido(2), QStringLiteral("b.stf"));

    // cmdExplorer hands the folder to the platform as a file URL; cmdOpen asks for a file.
    QList<QUrl> abertas;
    // Hook replacing the platform call that opens a URL, so the test sees what would be opened.
    nav.AbreUrl = [&](const QUrl& url) {
        abertas << url;
        return true;
    };
    nav.cmdExplorer->click();
    QCOMPARE(abertas, QList<QUrl>{QUrl::fromLocalFile(m_pasta->path())});
    nav.cmdOpen->click();
    QCOMPARE(m_avisos.dialogos, QStringList{QStringLiteral("stf")});
}

void TstRecords::navegadorPastas()
{
    const QString raiz = RaizDados();
    // Creates the data root with its settings folder, which the list must hide.
    QVERIFY(GaranteRaizDados());
    QVERIFY(QDir().mkpath(raiz + QStringLiteral("Ensaios/Motor")));
    cCorridas c(*m_r, m_avisos);
    cNavegadorTestes nav(c, m_avisos);
    QSignalSpy titulo(&nav, &cNavegadorTestes::tituloMudou);
    QSignalSpy criada(&nav, &cNavegadorTestes::pastaCriada);
    nav.resize(200, 400);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));

    QVERIFY(nav.DefinePasta(raiz));
    // The place list holds the root path without its trailing separator and shows its last name.
    QCOMPARE(nav.drive1->currentData().toString(), SemSeparador(raiz));
    QCOMPARE(nav.drive1->currentText(), QFileInfo(SemSeparador(raiz)).fileName());
    // The settings folder stays hidden.
    QCOMPARE(Itens(nav.Dir1), (QStringList{QFileInfo(SemSeparador(raiz)).fileName(), QStringLiteral("Ensaios")}));

    // A click opens the folder; the next test is saved there.
    Clica(nav.Dir1, Item(nav.Dir1, QStringLiteral("Ensaios")));
    // A click on a folder opens it, lists its subfolders after it, makes it the folder of the next
    // test and of the dialogs, and sends the new title.
    QTRY_COMPARE(nav.Pasta(), raiz + QStringLiteral("Ensaios"));
    QCOMPARE(Itens(nav.Dir1).last(), QStringLiteral("Motor"));
    QCOMPARE(m_r->DadosTeste[C::SlotNovoTeste][C::Pasta], raiz + QStringLiteral("Ensaios/"));
    QCOMPARE(m_r->PastaInicialDialogo, raiz + QStringLiteral("Ensaios/"));
    QCOMPARE(titulo.last().at(0).toString(), QStringLiteral("Tavrino 1.52 - Ensaios ") + raiz + QStringLiteral("Ensaios/"));

    // The folder menu opens only over the open folder's entry.
    Clica(nav.Dir1, Item(nav.Dir1, QStringLiteral("Motor")), Qt::RightButton);
    QVERIFY(!nav.popMNU->isVisible());
    QCOMPARE(nav.Pasta(), raiz + QStringLiteral("Ensaios"));
    Clica(nav.Dir1, Item(nav.Dir1, QStringLiteral("Ensaios")), Qt::RightButton);
    QVERIFY(nav.popMNU->isVisible());
    nav.popMNU->hide();

    // "N" on the folder list makes a folder and moves into it.
    nav.PedeNome = [](const QString&, const QString&) { return QStringLiteral("Cabeçote"); };
    nav.Dir1->setFocus();
    QTest::keyClick(nav.Dir1, Qt::Key_N);
    QCOMPARE(nav.Pasta(), raiz + QStringLiteral("Ensaios/Cabeçote"));
    QCOMPARE(criada.size(), 1);

    // A place that cannot be read is refused and the lists stay where they were.
    nav.drive1->addItem(QStringLiteral("Pendrive"), QStringLiteral("/media/nao-montado"));
    nav.drive1->setCurrentIndex(nav.drive1->count() - 1);
    nav.EscolheRaiz(nav.drive1->count() - 1);
    QCOMPARE(m_avisos.mensagens, QStringList{QStringLiteral("O dispositivo selecionado não está pronto")});
    QCOMPARE(nav.Pasta(), raiz + QStringLiteral("Ensaios/Cabeçote"));
    QCOMPARE(nav.drive1->currentData().toString(), SemSeparador(raiz));
    m_avisos.Limpa();

    // Renaming the data root is refused; deleting the new empty folder returns to its parent.
    nav.DefinePasta(raiz);
    nav.cmdRenomeiaPasta->click();
    QCOMPARE(m_avisos.mensagens, QStringList{QStringLiteral("A pasta raiz não pode ser renomeada")});
    nav.DefinePasta(raiz + QStringLiteral("Ensaios/Cabeçote"));
    m_avisos.resposta = true;
    // The new empty folder is deleted after a "yes" and its parent opens.
    nav.mnuDelPasta->trigger();
    QCOMPARE(nav.Pasta(), raiz + QStringLiteral("Ensaios"));
    QVERIFY(!QFileInfo::exists(raiz + QStringLiteral("Ensaios/Cabeçote")));
}

// A test keeps its colour while it is open, on the slot panel as in the slots; one test closes
// from its own row, and clearing them all asks first.
void TstRecords::corSegueOTesteEFechaUm()
{
    cCorridas c(*m_r, m_avisos);
    c.Entradas = Entradas;
    QWidget janela;
    // Parented to the window, which owns and deletes it.
    auto* painel = new cPainelCorridas(c, &janela);
    painel->setGeometry(0, 0, 260, painel->minimumSizeHint().height());
    janela.resize(300, 140);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    PreencheCorridas(c, QStringLiteral("11000"));
    // Colours taken before the pushes, to check each test keeps its own as it moves down.
    const QColor corA = c.CorEsquerda(0), corB = c.CorEsquerda(1);
    c.EmpurraCorridas();
    c.EmpurraCorridas();
    QCOMPARE(c.CorEsquerda(2), corA);
    QCOMPARE(c.CorEsquerda(3), corB);
    QCOMPARE(painel->shpCorrida[2]->Cor(), corA);
    QCOMPARE(painel->shpCorridaD[3]->Cor(), c.CorDireita(3));
    // The lighter right-hand colour of the test from slot 1 is palette entry 1 in its right-hand
    // form.
    QCOMPARE(c.CorDireita(3), cCorridas::CorDaPaleta(1, true));
    // Every slot still shows a colour of its own.
    QSet<QRgb> cores;
    for (int i = 0; i < 5; ++i) cores.insert(c.CorEsquerda(i).rgb());
    // After the pushes the new slots took unused entries, so all five colours still differ.
    QCOMPARE(cores.size(), 5);

    // Close buttons appear only on loaded slots; slot 0 is the empty new test.
    QVERIFY(painel->cmdFechar[2]->isVisible());
    QVERIFY(!painel->cmdFechar[0]->isVisible());
    // Closing slot 2 empties only it; slot 3 keeps its test and its colour.
    painel->cmdFechar[2]->click();
    QVERIFY(!c.Carregada(2));
    QVERIFY(c.Carregada(3));
    QVERIFY(!painel->cmdFechar[2]->isVisible());
    QCOMPARE(c.CorEsquerda(3), corB);

    // The clear-all button asks first: "no" keeps the tests, "yes" clears them.
    m_avisos.resposta = false;
    painel->cmdX->click();
    QVERIFY(c.Carregada(3));
    QCOMPARE(m_avisos.perguntas.size(), 1);
    m_avisos.resposta = true;
    painel->cmdX->click();
    QVERIFY(!c.Carregada(3));
    // With every slot cleared the palette starts again, slot 0 taking entry 0.
    QCOMPARE(c.CorEsquerda(0), cCorridas::CorDaPaleta(0));
}

void TstRecords::painelAposCarregar()
{
    cCorridas c(*m_r, m_avisos);
    c.Entradas = Entradas;
    QWidget janela;
    auto* painel = new cPainelCorridas(c, &janela);
    auto* dados = new cPainelDadosEnsaio(c, &janela);
    painel->setGeometry(0, 0, 220, painel->minimumSizeHint().height());
    dados->setGeometry(230, 0, 385, dados->minimumSizeHint().height());
    janela.resize(640, 140);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    // Loading into slot 2 must update the panel: its name bold, slots 0 and 2 ticked, and palette
    // colours by slot.
    m_r->CorridaAtual = 2;
    QCOMPARE(c.SubstituiPorArquivo(GravaTeste(QStringLiteral("Ensaio.stf"))), ResultadoArquivo::Concluido);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(painel->lblCorridaS[i]->text(), i == 2 ? QStringLiteral("Ensaio.stf") : SemNome);
        QCOMPARE(painel->lblCorridaS[i]->font().bold(), i == 2);
        QCOMPARE(painel->chkCorrida[i]->isChecked(), i == 0 || i == 2);
        QCOMPARE(painel->shpCorrida[i]->Cor(), cCorridas::CorDaPaleta(i));
        QCOMPARE(painel->shpCorridaD[i]->Cor(), cCorridas::CorDaPaleta(i, true));
    }
    // TextoVisivel is the text actually drawn after eliding; the short name fits whole.
    QCOMPARE(painel->lblCorridaS[2]->TextoVisivel(), QStringLiteral("Ensaio.stf"));
    // Ten captions for the summary; entry 7 has none.
    const QStringList legendas{QStringLiteral("Arquivo:"), QStringLiteral("Modo: "), QStringLiteral("Data:"),
                               QStringLiteral("Tipo:"), QStringLiteral("Número de Pontos:"), QStringLiteral("Notas:"),
                               QStringLiteral("Diâm. Válvula / Haste (mm):"), QString(),
                               QStringLiteral("Área Válvula(cm²):"), QStringLiteral("Fator Correção Teste:")};
    const std::array<QString, 10> valores = TextosResumo(*m_r, 2);
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(dados->lblDadosNome[k]->text(), legendas[k]);
        QCOMPARE(dados->lblDados[k]->text(), valores[k]);
    }
    QCOMPARE(dados->lblDados[0]->text(), QStringLiteral("Ensaio.stf"));
    QCOMPARE(dados->lblDados[4]->text(), QStringLiteral("3"));
    // At the smallest window the short values are shown whole.
    for (int k : {0, 1, 2, 3, 4, 5, 8}) QCOMPARE(dados->lblDados[k]->TextoVisivel(), valores[k]);

    // The notes open only for the stored test in use.
    QSignalSpy notas(dados, &cPainelDadosEnsaio::notasPedidas);
    // A click on the notes value asks for the notes editor once, as slot 2 is a stored test.
    QTest::mouseClick(dados->lblDados[7], Qt::LeftButton);
    QCOMPARE(notas.size(), 1);
    // With a test being prepared the notes caption sends nothing.
    bool preparado = true;
    c.TesteEmAndamento = [&] { return preparado; };
    QTest::mouseClick(dados->lblDadosNome[5], Qt::LeftButton);
    QCOMPARE(notas.size(), 1);

    // A right click on a name opens its menu and selects nothing.
    QTest::mouseClick(painel->lblCorridaS[0], Qt::RightButton);
    QVERIFY(painel->popMNU4->isVisible());
    QCOMPARE(painel->MenuCorrida(), 0);
    QCOMPARE(c.CorridaAtual(), 2);
    QVERIFY(m_avisos.dialogos.isEmpty());
    painel->popMNU4->hide();

    // A left click on an empty name asks for a file; cancelled, the slot in use stays.
    QTest::mouseClick(painel->lblCorridaS[4], Qt::LeftButton);
    QCOMPARE(m_avisos.dialogos.size(), 1);
    QCOMPARE(c.CorridaAtual(), 2);

    // Unticking greys the name; "Apagar Teste" empties the slot and ticks slot 0 again.
    QTest::mouseClick(painel->chkCorrida[0], Qt::LeftButton);
    QVERIFY(!painel->chkCorrida[0]->isChecked());
    QTest::mouseClick(painel->chkCorrida[2], Qt::LeftButton);
    QVERIFY(!painel->lblCorridaS[2]->isEnabled());
    painel->AbreMenu(2);
    painel->menuApagarCurvaCorridasS->trigger();
    QCOMPARE(painel->lblCorridaS[2]->text(), SemNome);
    QVERIFY(painel->lblCorridaS[2]->isEnabled());
    QVERIFY(painel->chkCorrida[0]->isChecked());

    // cmdX: the summary shows the empty slot 0.
    painel->cmdX->click();
    QCOMPARE(c.CorridaAtual(), 0);
    for (int k = 0; k < 10; ++k) QVERIFY(dados->lblDados[k]->text().isEmpty());
}

void TstRecords::nomeDoTeste_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("nome");
    const int ok = int(ResultadoNome::Valido), ruim = int(ResultadoNome::Invalido), vazio = int(ResultadoNome::Vazio);
    QTest::newRow("sem numero") << QStringLiteral("Teste") << ok << QStringLiteral("Teste_001.stf");
    QTest::newRow("ja numerado") << QStringLiteral("Teste_007.stf") << ok << QStringLiteral("Teste_007.stf");
    QTest::newRow("extensao maiuscula") << QStringLiteral("Teste.STF") << ok << QStringLiteral("Teste_001.stf");
    QTest::newRow("numerado sem extensao") << QStringLiteral("Cab_012") << ok << QStringLiteral("Cab_012.stf");
    QTest::newRow("curto") << QStringLiteral("A") << ok << QStringLiteral("A_001.stf");
    QTest::newRow("espacos em volta") << QStringLiteral("  Teste  ") << ok << QStringLiteral("Teste_001.stf");
    QTest::newRow("barra") << QStringLiteral("../Teste") << ruim << QString();
    QTest::newRow("contrabarra") << QStringLiteral("a\\b") << ruim << QString();
    QTest::newRow("porcento") << QStringLiteral("Teste%1") << ruim << QString();
    QTest::newRow("vazio") << QString() << vazio << QStringLiteral("???.stf");
    QTest::newRow("so extensao") << QStringLiteral(".stf") << vazio << QStringLiteral("???.stf");
    QTest::newRow("so pontos") << QStringLiteral("..") << vazio << QStringLiteral("???.stf");
}

void TstRecords::nomeDoTeste()
{
    QFETCH(QString, digitado);
    QFETCH(int, resultado);
    QFETCH(QString, nome);
    QString obtido;
    QCOMPARE(int(NormalizaNomeTeste(digitado, obtido)), resultado);
    QCOMPARE(obtido, nome);
}

// NomeLivre returns the name itself when free and otherwise counts up past every number in use;
// _001 and _002 taken give _003.
void TstRecords::nomeLivrePassaOsExistentes()
{
    QCOMPARE(NomeLivre(Pasta(), QStringLiteral("Teste_001.stf")), QStringLiteral("Teste_001.stf"));
    GravaBytes(Pasta() + QStringLiteral("Teste_001.stf"), "x");
    GravaBytes(Pasta() + QStringLiteral("Teste_002.stf"), "x");
    QCOMPARE(NomeLivre(Pasta(), QStringLiteral("Teste_001.stf")), QStringLiteral("Teste_003.stf"));
    QCOMPARE(NomeLivre(Pasta(), QStringLiteral("Outro_001.stf")), QStringLiteral("Outro_001.stf"));
}

// Area of n valves, n π (d² - h²) / 4: 30 and 6 mm give π × 864 / 4 = 678.58 mm², shown as 6,786
// cm²; typed in cm or inches it shows four decimals in that unit squared, as 1.5 and 0.25 in give
// 1,7181.
void TstRecords::areaDasValvulas_data()
{
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("haste");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("area");
    QTest::newRow("30/6/1 mm") << QStringLiteral("mm") << QStringLiteral("30") << QStringLiteral("6") << QStringLiteral("1")
                               << QStringLiteral("6,786");
    QTest::newRow("duas valvulas") << QStringLiteral("mm") << QStringLiteral("30") << QStringLiteral("6")
                                   << QStringLiteral("2") << QStringLiteral("13,572");
    QTest::newRow("em cm, 4 casas") << QStringLiteral("cm") << QStringLiteral("3") << QStringLiteral("0,6")
                                    << QStringLiteral("1") << QStringLiteral("6,7858");
    QTest::newRow("em Pol, 4 casas") << QStringLiteral("Pol") << QStringLiteral("1,5") << QStringLiteral("0,25")
                                     << QStringLiteral("1") << QStringLiteral("1,7181");
}

void TstRecords::areaDasValvulas()
{
    QFETCH(QString, unidade);
    QFETCH(QString, d);
    QFETCH(QString, haste);
    QFETCH(QString, n);
    QFETCH(QString, area);
    // The unit index is the entry's position in the unit list.
    DefineUnidadeComprimento(int(ListaUnidadesComprimento().indexOf(unidade)));
    cEntradaDadosCorrida e;
    e.DiametroValvula = d, e.DiametroHaste = haste, e.QuantidadeValvulas = n, e.Tipo = QStringLiteral(" Admissão");
    // A test pressure and one ticked lift make the form computable, so Valido must hold.
    e.PressaoTeste = QStringLiteral("10");
    e.Levantes[0] = QStringLiteral("0,1");
    e.LevantesMarcados[0] = true;
    const cCalculoDadosCorrida c = CalculaDadosCorrida(e);
    // Restored before the checks, so a failing one never leaves later tests in another unit.
    DefineUnidadeComprimento(0);
    QCOMPARE(c.Area, area);
    QVERIFY(c.Valido);
}

// A valid static form needs a numeric valve count above zero, at least one ticked lift and a
// numeric test pressure; a type outside the list, or " Outro", sets TipoOutro with its text.
void TstRecords::calculoEstatico_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("pressao");
    QTest::addColumn<bool>("marcada");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("tipoOutro");
    const QString adm = QStringLiteral(" Admissão");
    QTest::newRow("valido") << QStringLiteral("1") << adm << QStringLiteral("10") << true << true << QString();
    QTest::newRow("zero valvulas") << QStringLiteral("0") << adm << QStringLiteral("10") << true << false << QString();
    QTest::newRow("valvulas nao numero") << QStringLiteral("x") << adm << QStringLiteral("10") << true << false << QString();
    QTest::newRow("sem ponto, admissao") << QStringLiteral("1") << adm << QStringLiteral("10") << false << false << QString();
    // A typed type no longer lets a test without points through.
    QTest::newRow("sem ponto, tipo digitado") << QStringLiteral("1") << QStringLiteral("Escape 2T")
                                              << QStringLiteral("10") << false << false << QStringLiteral("Escape 2T");
    QTest::newRow("tipo outro com ponto") << QStringLiteral("1") << QStringLiteral(" Outro") << QStringLiteral("10")
                                          << true << true << QStringLiteral(" Outro");
    QTest::newRow("pressao de teste invalida") << QStringLiteral("1") << adm << QStringLiteral("abc") << true << false
                                               << QString();
}

void TstRecords::calculoEstatico()
{
    QFETCH(QString, n);
    QFETCH(QString, tipo);
    QFETCH(QString, pressao);
    QFETCH(bool, marcada);
    QFETCH(bool, valido);
    QFETCH(QString, tipoOutro);
    cEntradaDadosCorrida e;
    e.DiametroValvula = QStringLiteral("30"), e.DiametroHaste = QStringLiteral("6"), e.QuantidadeValvulas = n;
    e.Tipo = tipo;
    e.PressaoTeste = pressao;
    e.Levantes[1] = QStringLiteral("0,1");
    e.LevantesMarcados[1] = marcada;
    const cCalculoDadosCorrida c = CalculaDadosCorrida(e);
    QCOMPARE(c.Valido, valido);
    // The reason is set exactly when the form is invalid.
    QCOMPARE(c.Valido, c.Motivo.isEmpty());
    QCOMPARE(c.TipoOutro ? c.TextoTipoOutro : QString(), tipoOutro);
    // The lift column is filled only for a form that can be saved.
    QCOMPARE(c.LevantesMM[1], valido ? QStringLiteral("3") : QString());
    // An invalid form yields no points.
    QCOMPARE(MontaListasTeste(e, c).NumPontos, valido ? 1 : 0);
}

void TstRecords::listasDasLinhasAceitas()
{
    // Rows 1..4 ticked, row 2 empty: the points are rows 1, 3, 4 and each keeps its own L/D.
    cEntradaDadosCorrida e;
    e.DiametroValvula = QStringLiteral("40"), e.DiametroHaste = QStringLiteral("7"), e.QuantidadeValvulas = QStringLiteral("1");
    e.Tipo = QStringLiteral(" Exaustão");
    e.PressaoTeste = QStringLiteral("28");
    e.Levantes = {QStringLiteral("0,05"), QString(), QStringLiteral("0,1"), QStringLiteral("0,15"), QStringLiteral("0,2")};
    e.LevantesMarcados = {true, true, true, true, false};
    const cCalculoDadosCorrida c = CalculaDadosCorrida(e);
    QVERIFY(c.Valido);
    // Indexes of the accepted rows: the empty row 1 and the unticked row 4 are dropped.
    QCOMPARE(c.LinhasAceitas, (std::vector<int>{0, 2, 3}));
    const cListasTeste l = MontaListasTeste(e, c);
    QCOMPARE(l.NumPontos, 3);
    QCOMPARE(l.ListaLD, (std::vector<double>{0.05, 0.1, 0.15}));
    QCOMPARE(l.ListaLevantesMM.size(), size_t(3));
    // Each lift in mm is 40 × its own L/D, 2, 4 and 6 mm.
    for (size_t i = 0; i < 3; ++i) QVERIFY(qAbs(l.ListaLevantesMM[i] - 40 * l.ListaLD[i]) < 1e-12);
    QCOMPARE(l.ListaPressoes, (std::vector<double>{28, 28, 28}));
    // (40² - 7²) π / 4 mm², divided by 100 for cm², is the area over 400: about 12.18 cm².
    QVERIFY(qAbs(l.AreaValvula - (40.0 * 40 - 49) * M_PI / 400) < 1e-9);

    // Lifts typed in inches reach the test in mm; degrees stay degrees.
    DefineUnidadeComprimento(2);
    e.Levante = TipoLevante::Levante;
    e.DiametroValvula = QStringLiteral("1,5"), e.DiametroHaste = QStringLiteral("0,25");
    const cListasTeste pol = MontaListasTeste(e, CalculaDadosCorrida(e));
    e.Levante = TipoLevante::Graus;
    const cListasTeste graus = MontaListasTeste(e, CalculaDadosCorrida(e));
    DefineUnidadeComprimento(0);
    QVERIFY(qAbs(pol.ListaLevantesMM[0] - 1.27) < 1e-6);
    // The area in cm²: the square-inch area times 6.4516.
    QVERIFY(qAbs(pol.AreaValvula - (1.5 * 1.5 - 0.0625) * M_PI / 4 * 6.4516) < 1e-9);
    QCOMPARE(graus.ListaLevantesMM[0], 0.05);
}

void TstRecords::testeDinamico()
{
    cEntradaDadosCorrida e;
    e.Dinamico = true;
    e.DiametroValvula = QStringLiteral("30"), e.DiametroHaste = QStringLiteral("6"), e.QuantidadeValvulas = QStringLiteral("1");
    e.Tipo = QStringLiteral(" Admissão");
    // Ticked pressures 5, "x", 8 and "0" give points 5 and 8; the unreadable and zero values are
    // skipped and 12 is not ticked.
    e.Pressoes = {QStringLiteral("5"), QStringLiteral("x"), QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("12")};
    e.PressoesMarcadas = {true, true, true, true, false};
    e.Abertura = QStringLiteral("0,4");
    DefineUnidadeComprimento(2);
    const cCalculoDadosCorrida c = CalculaDadosCorrida(e);
    const cListasTeste l = MontaListasTeste(e, c);
    DefineUnidadeComprimento(0);
    QVERIFY(c.Valido);
    QCOMPARE(l.NumPontos, 2);
    QCOMPARE(l.ListaPressoes, (std::vector<double>{5, 8}));
    // The opening is typed in the length unit and kept in mm.
    QCOMPARE(l.ListaLevantesMM.size(), size_t(2));
    // The opening 0.4 in is 10.16 mm, repeated for each point; a dynamic test has no L/D list.
    QVERIFY(qAbs(l.ListaLevantesMM[0] - 10.16) < 1e-6);
    QVERIFY(l.ListaLD.empty());

    e.Abertura = QStringLiteral("abc");
    QVERIFY(!CalculaDadosCorrida(e).Valido);
    // An opening of zero and only the unusable pressures ticked leave no valid point.
    e.Abertura = QStringLiteral("0");
    e.PressoesMarcadas = {false, true, false, true, false};
    QVERIFY(!CalculaDadosCorrida(e).Valido);
}

void TstRecords::preencheNovoTeste()
{
    // An existing Cab_001.stf makes the prepared test take Cab_002.stf.
    GravaBytes(Pasta() + QStringLiteral("Cab_001.stf"), "x");
    cEntradaDadosCorrida e;
    e.DiametroValvula = QStringLiteral("30,5"), e.DiametroHaste = QStringLiteral("6"), e.QuantidadeValvulas = QStringLiteral(" 2 ");
    e.Tipo = QStringLiteral("Escape 2T");
    e.PressaoTeste = QStringLiteral("10");
    e.Levantes[0] = QStringLiteral("0,1");
    e.LevantesMarcados[0] = true;
    const cCalculoDadosCorrida c = CalculaDadosCorrida(e);
    QVERIFY(c.Valido);
    PreencheNovoTeste(*m_r, e, c, Pasta(), QStringLiteral("Cab_001.stf"), QStringLiteral("notas"),
                      QDateTime(QDate(2026, 12, 13), QTime(9, 10, 5)));
    const auto& s = m_r->DadosTeste[C::SlotNovoTeste];
    QCOMPARE(s[C::NomeArquivo], QStringLiteral("Cab_002.stf"));
    QCOMPARE(s[C::Pasta], Pasta());
    QCOMPARE(s[C::Tipo], QStringLiteral("Escape 2T"));
    QCOMPARE(s[C::Modo], QStringLiteral("Estático"));
    QCOMPARE(s[C::Notas], QStringLiteral("notas"));
    QCOMPARE(s[C::DiametroValvula], QStringLiteral("30,5"));
    QCOMPARE(s[C::DiametroHaste], QStringLiteral("6"));
    QCOMPARE(s[C::QuantidadeValvulas], QStringLiteral("2"));
    // Two valves: 2 × (30.5² - 36) π / 400 cm², the quantity trimmed from " 2 ".
    QVERIFY(qAbs(LeNumero(s[C::AreaValvula]) - 2 * (30.5 * 30.5 - 36) * M_PI / 400) < 1e-9);
    QVERIFY(s[C::DataModificacao].contains(QStringLiteral(" - ")));

    // RestauraNovoTeste puts back the default name and notes of the prepared slot.
    RestauraNovoTeste(*m_r);
    QCOMPARE(s[C::NomeArquivo], QStringLiteral("Teste_001.stf"));
    QCOMPARE(s[C::Notas], QStringLiteral("Sem notas"));
}

namespace {
// Writes a small stored test whose header the form reads as a template.
void GravaTesteModelo(const QString& pasta, const QString& nome, const QString& notas)
{
    // A record and warnings of its own, so writing the template touches neither the test's record
    // nor its recorded warnings.
    auto r = std::make_unique<C>();
    PreencheReferencia(*r, 0, pasta);
    r->DadosTeste[0][C::NomeArquivo] = nome;
    r->DadosTeste[0][C::Notas] = notas;
    cAvisosRegistrados a;
    EntradasArquivoTeste e;
    e.NumeroSerie = SerieBanco;
    // Written directly under the given name; nothing in the folder is renumbered.
    QCOMPARE(GravaArquivoTeste(*r, true, true, e, a), ResultadoArquivo::Concluido);
}
} // namespace

void TstRecords::formularioSalvaDefinicao()
{
    cConfig config;
    GravaTesteModelo(Pasta(), QStringLiteral("Cab_001.stf"), QStringLiteral("nota antiga"));
    std::vector<cDefinicaoTeste> recebidas;
    // The callback receives each definition the form saves.
    frmDadosCorrida f(*m_r, config, m_avisos, [&](const cDefinicaoTeste& d) { recebidas.push_back(d); });
    f.DefinePasta(Pasta());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.PastaAtual(), Pasta());
    // "Salvar" stays disabled until the form computes to a valid test.
    QVERIFY(!f.cmdSalvar->isEnabled());
    // Opening with a template: the name box offers the name that will be used, the next free
    // one after the template's.
    QTest::mouseClick(f.File11->viewport(), Qt::LeftButton, {}, f.File11->visualItemRect(f.File11->item(0)).center());
    QCOMPARE(f.txtDados[0]->text(), QStringLiteral("Cab_002.stf"));
    QCOMPARE(f.txtNotas->toPlainText(), QStringLiteral("nota antiga"));

    QTest::mouseClick(f.tabPaginas->tabBar(), Qt::LeftButton, {}, f.tabPaginas->tabBar()->tabRect(1).center());
    QCOMPARE(f.Frame3[1]->isVisible(), true);
    // Diameter, stem and valve count boxes: 30, 6 and 1 give the area 6,786.
    f.txtDados[1]->setText(QStringLiteral("30"));
    f.txtDados[3]->setText(QStringLiteral("6"));
    f.txtDados[5]->setText(QStringLiteral("1"));
    // Rows 2, 4, 6 ticked, plus row 3 ticked but empty.
    for (int r = 1; r <= 15; ++r) f.chkLevantes[size_t(r)]->setChecked(r == 2 || r == 3 || r == 4 || r == 6);
    f.txtLevante[3]->clear();
    f.txtDepressU->setText(QStringLiteral("25"));
    QCOMPARE(f.txtArea->text(), QStringLiteral("6,786"));
    QCOMPARE(f.txtNumMedidas->text(), QStringLiteral("3"));
    QCOMPARE(f.txtLevanteMM[2]->text(), QStringLiteral("1,5"));
    QCOMPARE(f.txtLevanteMM[3]->text(), QString());
    QVERIFY(f.cmdSalvar->isEnabled());
    // The LF typed in the editor is stored in the slot as CR LF.
    f.txtNotas->setPlainText(QStringLiteral("linha 1\nlinha 2"));
    QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);

    QCOMPARE(recebidas.size(), size_t(1));
    const cDefinicaoTeste& d = recebidas.front();
    QVERIFY(!d.Dinamico);
    QCOMPARE(d.NumPontos, 3);
    QCOMPARE(d.ListaLD, (std::vector<double>{0.05, 0.1, 0.15}));
    QCOMPARE(d.ListaLevantesMM, (std::vector<double>{1.5, 3, 4.5}));
    QCOMPARE(d.ListaPressoes, (std::vector<double>{25, 25, 25}));
    // The area saved keeps more digits than the three shown.
    QVERIFY(qAbs(d.AreaValvula - 6.7858) < 1e-4);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    const auto& s = m_r->DadosTeste[C::SlotNovoTeste];
    // Renumbered past the file that is already there.
    QCOMPARE(s[C::NomeArquivo], QStringLiteral("Cab_002.stf"));
    QCOMPARE(s[C::Pasta], Pasta());
    QCOMPARE(s[C::Modo], QStringLiteral("Estático"));
    QCOMPARE(s[C::Tipo], QStringLiteral("Admissão"));
    QCOMPARE(s[C::Notas], QStringLiteral("linha 1\r\nlinha 2"));
    QCOMPARE(s[C::DiametroValvula], QStringLiteral("30"));
    QCOMPARE(s[C::AreaValvula].left(5), QStringLiteral("6,785"));
    QVERIFY(m_avisos.avisos.isEmpty());

    // A dynamic test: the opening typed in inches reaches the test in mm.
    DefineUnidadeComprimento(2);
    recebidas.clear();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.cmbModo->setCurrentIndex(1);
    QVERIFY(f.fraW1[1]->isVisibleTo(&f) && !f.fraW1[0]->isVisibleTo(&f));
    f.txtDados[1]->setText(QStringLiteral("1,2"));
    f.txtDados[3]->setText(QStringLiteral("0,25"));
    f.txtAberturaU->setText(QStringLiteral("0,5"));
    for (int r = 0; r < 10; ++r) f.chkPressPad[size_t(r)]->setChecked(r < 2);
    QCOMPARE(f.txtArea->text(), QStringLiteral("1,0819"));
    QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
    DefineUnidadeComprimento(0);
    QCOMPARE(recebidas.size(), size_t(1));
    QVERIFY(recebidas.front().Dinamico);
    QCOMPARE(recebidas.front().ListaPressoes, (std::vector<double>{5, 10}));
    QCOMPARE(recebidas.front().ListaLevantesMM.size(), size_t(2));
    QVERIFY(qAbs(recebidas.front().ListaLevantesMM[0] - 12.7) < 1e-6);
    QCOMPARE(s[C::Modo], QStringLiteral("Dinâmico"));
}

void TstRecords::formularioRecusaNomeEPontos()
{
    cConfig config;
    int salvos = 0;
    frmDadosCorrida f(*m_r, config, m_avisos, [&](const cDefinicaoTeste&) { ++salvos; });
    f.DefinePasta(Pasta());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.txtDados[1]->setText(QStringLiteral("30"));
    f.txtDados[3]->setText(QStringLiteral("6"));
    f.txtDados[5]->setText(QStringLiteral("1"));
    QVERIFY(f.cmdSalvar->isEnabled());
    const QString invalido = QStringLiteral("O nome do arquivo contém caracteres inválidos.");
    f.txtDados[0]->setText(QStringLiteral("../fora"));
    QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
    QCOMPARE(m_avisos.avisos, QStringList{invalido});
    f.txtDados[0]->setText(QString());
    QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
    QCOMPARE(f.txtDados[0]->text(), QStringLiteral("???.stf"));
    QCOMPARE(m_avisos.avisos.size(), 2);
    QCOMPARE(salvos, 0);
    QVERIFY(f.isVisible());
    QVERIFY(m_r->DadosTeste[C::SlotNovoTeste][C::Modo].isEmpty());

    // Boxes edited after "Calcular" are checked again: no point left, nothing saved.
    f.txtDados[0]->setText(QStringLiteral("Teste"));
    // Unticking every lift after the form was valid disables "Salvar", so the click saves nothing
    // and the reason is shown.
    for (int r = 1; r <= 15; ++r) f.chkLevantes[size_t(r)]->setChecked(false);
    f.cmbTipo->setEditText(QStringLiteral("Escape"));
    QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
    QCOMPARE(salvos, 0);
    QVERIFY(!f.cmdSalvar->isEnabled());
    QCOMPARE(f.lblMotivo->text(), QStringLiteral("Nenhum ponto válido foi marcado."));
    // Escape closes the form rejected.
    QTest::keyClick(&f, Qt::Key_Escape);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Rejected));
}

// The next "Novo Teste" opens with the plan of the last test saved, computed and ready: the
// mode, the lifts and their ticks, the pressure, the valve; a unit change shows the same plan.
void TstRecords::formularioLembraOUltimoPlano()
{
    cConfig config;
    // Lift texts for rows 1 to 7, compared when the form reopens in mm.
    const QStringList levantes{"1", "2", "3", "4,5", "6", "7,5", "9"};
    {
        frmDadosCorrida f(*m_r, config, m_avisos, {});
        f.DefinePasta(Pasta());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.optTipSta[2]->setChecked(true);
        for (int r = 1; r <= 15; ++r) {
            f.chkLevantes[size_t(r)]->setChecked(r <= 7);
            f.txtLevante[size_t(r)]->setText(r <= 7 ? levantes[r - 1] : QString());
        }
        f.txtDados[1]->setText(QStringLiteral("30"));
        f.txtDados[3]->setText(QStringLiteral("6"));
        f.txtDepressU->setText(QStringLiteral("25"));
        // Computed as typed: no button between the plan and "Salvar".
        QCOMPARE(f.txtNumMedidas->text(), QStringLiteral("7"));
        QCOMPARE(f.txtArea->text(), QStringLiteral("6,786"));
        QVERIFY(f.cmdSalvar->isEnabled());
        QVERIFY(f.lblMotivo->text().isEmpty());
        f.txtDados[0]->setText(QStringLiteral("V8"));
        // The job goes with the test and is offered again for the next one.
        f.txtCliente->setText(QStringLiteral("  Oficina  Norte "));
        f.txtOperador->setText(QStringLiteral("Ana"));
        // The engine page: a value out of range keeps the form open on that page.
        f.pagMotor->txtCilindros->setText(QStringLiteral("4"));
        f.pagMotor->txtDiametroCilindro->setText(QStringLiteral("81"));
        // 2,5 valves per cylinder is not a whole number: the save is refused, the form stays open
        // on the engine page and the warning names the field.
        f.pagMotor->txtValvulasPorCilindro->setText(QStringLiteral("2,5"));
        QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QCOMPARE(f.tabPaginas->currentWidget(), static_cast<QWidget*>(f.pagMotor));
        QVERIFY(m_avisos.avisos.last().contains(QStringLiteral("\"Válvulas por cilindro\"")));
        f.pagMotor->txtValvulasPorCilindro->setText(QStringLiteral("2"));
        QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(m_r->DadosTeste[C::SlotNovoTeste][C::DiametroCilindro], QStringLiteral("81"));
        // An engine box left blank stays blank in the slot.
        QCOMPARE(m_r->DadosTeste[C::SlotNovoTeste][C::Curso], QString());
        QCOMPARE(m_r->DadosTeste[C::SlotNovoTeste][C::Cliente], QStringLiteral("Oficina Norte"));
        QCOMPARE(m_r->DadosTeste[C::SlotNovoTeste][C::Operador], QStringLiteral("Ana"));
    }
    // Puts mm back even if a check ends the test early inside the loop.
    const auto volta = qScopeGuard([] { DefineUnidadeComprimento(0); });
    // The form reopens with the last plan in mm and in inches.
    for (int unidade : {0, 2}) {
        DefineUnidadeComprimento(unidade);
        frmDadosCorrida f(*m_r, config, m_avisos, {});
        f.DefinePasta(Pasta());
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.optTipSta[2]->isChecked());
        QCOMPARE(f.cmbModo->currentIndex(), 0);
        for (int r = 1; r <= 15; ++r) QCOMPARE(f.chkLevantes[size_t(r)]->isChecked(), r <= 7);
        QCOMPARE(f.txtNumMedidas->text(), QStringLiteral("7"));
        QCOMPARE(f.txtDepressU->text(), QStringLiteral("25"));
        QVERIFY(f.cmdSalvar->isEnabled());
        QCOMPARE(f.txtCliente->text(), QStringLiteral("Oficina Norte"));
        // The engine typed last, in the length unit in use.
        QCOMPARE(f.pagMotor->txtCilindros->text(), QStringLiteral("4"));
        // 81 mm shows as "81,00" in mm; in inches 81 / 25.4 = 3.18898, shown as "3,1890".
        QCOMPARE(f.pagMotor->txtDiametroCilindro->text(), unidade == 0 ? QStringLiteral("81,00") : QStringLiteral("3,1890"));
        QVERIFY(f.pagMotor->txtCurso->text().isEmpty());
        if (unidade == 0) {
            for (int r = 1; r <= 7; ++r) QCOMPARE(f.txtLevante[size_t(r)]->text(), levantes[r - 1]);
            QCOMPARE(f.txtDados[1]->text(), QStringLiteral("30"));
            QCOMPARE(f.txtArea->text(), QStringLiteral("6,786"));
        } else {
            // The same lifts, in inches.
            QCOMPARE(f.txtLevante[7]->text(), QStringLiteral("0,354330711"));
            QCOMPARE(f.txtDados[1]->text(), QStringLiteral("1,18110237"));
            QCOMPARE(f.lblMotivo->text(), QString());
        }
    }
    DefineUnidadeComprimento(0);
}

// Named plans are kept beside the settings and picked in the form; "Último teste" is always
// there; a name kept again asks before replacing.
void TstRecords::formularioPlanosComNome()
{
    cConfig config;
    frmDadosCorrida f(*m_r, config, m_avisos, {});
    f.DefinePasta(Pasta());
    QString nome = QStringLiteral("Cabeçote AP 1.6");
    // Hook answering the plan-name prompt.
    f.PedeTexto = [&](const QString&, const QString&) { return nome; };
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.cmbModo->setCurrentIndex(1);
    f.txtDados[1]->setText(QStringLiteral("32"));
    f.txtDados[3]->setText(QStringLiteral("7"));
    f.txtAberturaU->setText(QStringLiteral("8"));
    for (int r = 0; r < 10; ++r) f.chkPressPad[size_t(r)]->setChecked(r == 1 || r == 3);
    // Keeping the plan writes the plans file and selects the plan by name.
    f.cmdGuardarPlano->click();
    QCOMPARE(f.cmbPlano->currentText(), nome);
    QVERIFY(f.cmdExcluirPlano->isEnabled());
    QVERIFY(QFileInfo::exists(CaminhoPlanos()));
    // Another plan typed over it, then the kept one picked again.
    f.cmbModo->setCurrentIndex(0);
    f.txtDados[1]->setText(QStringLiteral("40"));
    // setCurrentIndex alone does not send activated, which QComboBox sends only on a user's
    // choice, so it is sent by hand after each index change.
    f.cmbPlano->setCurrentIndex(0);
    emit f.cmbPlano->activated(0);
    f.cmbPlano->setCurrentIndex(1);
    emit f.cmbPlano->activated(1);
    QCOMPARE(f.cmbModo->currentIndex(), 1);
    QCOMPARE(f.txtDados[1]->text(), QStringLiteral("32"));
    QCOMPARE(f.txtAberturaU->text(), QStringLiteral("8"));
    for (int r = 0; r < 10; ++r) QCOMPARE(f.chkPressPad[size_t(r)]->isChecked(), r == 1 || r == 3);
    // The two ticked presets give two points.
    QCOMPARE(f.txtNumMedidas->text(), QStringLiteral("2"));
    // The same name again: asked, and refused keeps the old plan.
    f.txtDados[1]->setText(QStringLiteral("33"));
    // Keeping under the same name asks first; "no" leaves the stored diameter at 32.
    m_avisos.resposta = false;
    f.cmdGuardarPlano->click();
    QCOMPARE(m_avisos.perguntas.size(), 1);
    QCOMPARE(LePlano(nome)->DiametroValvula, 32.0);
    // Deleted after a question whose default is No.
    m_avisos.resposta = true;
    // After deletion only the "Último teste" entry remains.
    f.cmdExcluirPlano->click();
    QVERIFY(NomesPlanos().isEmpty());
    QCOMPARE(f.cmbPlano->count(), 1);
    QCOMPARE(f.cmbPlano->currentText(), QStringLiteral("Último teste"));
}

// A typed name that exists is asked about before anything is done: "Não" keeps the form open
// with nothing saved, "Sim" saves under the free name shown.
void TstRecords::formularioNomeExistentePergunta()
{
    cConfig config;
    GravaTesteModelo(Pasta(), QStringLiteral("Cab_001.stf"), QStringLiteral("antigo"));
    int salvos = 0;
    frmDadosCorrida f(*m_r, config, m_avisos, [&](const cDefinicaoTeste&) { ++salvos; });
    f.DefinePasta(Pasta());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.txtDados[1]->setText(QStringLiteral("30"));
    f.txtDados[3]->setText(QStringLiteral("6"));
    // Typed without extension; the name in use makes the form ask, quoting it and the free name
    // that would be used.
    f.txtDados[0]->setText(QStringLiteral("Cab_001"));
    m_avisos.Limpa();
    m_avisos.resposta = false;
    // "No" saves nothing and keeps the form open with the prepared slot untouched.
    QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
    QCOMPARE(m_avisos.perguntas.size(), 1);
    QVERIFY(m_avisos.perguntas[0].contains(QStringLiteral("\"Cab_001.stf\"")));
    QVERIFY(m_avisos.perguntas[0].contains(QStringLiteral("\"Cab_002.stf\"")));
    QCOMPARE(salvos, 0);
    QVERIFY(f.isVisible());
    QVERIFY(m_r->DadosTeste[C::SlotNovoTeste][C::Modo].isEmpty());
    m_avisos.resposta = true;
    // "Yes" saves under the free name, which the name box then shows.
    QTest::mouseClick(f.cmdSalvar, Qt::LeftButton);
    QCOMPARE(salvos, 1);
    QCOMPARE(f.txtDados[0]->text(), QStringLiteral("Cab_002.stf"));
    QCOMPARE(m_r->DadosTeste[C::SlotNovoTeste][C::NomeArquivo], QStringLiteral("Cab_002.stf"));
}

void TstRecords::formularioModeloEArquivos()
{
    cConfig config;
    GravaTesteModelo(Pasta(), QStringLiteral("A_001.stf"), QStringLiteral("primeiro"));
    GravaTesteModelo(Pasta(), QStringLiteral("B_001.stf"), QStringLiteral("segundo"));
    QVERIFY(QDir(Pasta()).mkdir(QStringLiteral("vazia")));
    frmDadosCorrida f(*m_r, config, m_avisos, {});
    f.DefinePasta(Pasta());
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Only the two test files are listed; the empty folder is not a file.
    QCOMPARE(f.File11->count(), 2);

    // F2: an invalid name is refused, an existing one too, a good one renames.
    QString resposta;
    // Hook answering the rename prompt with the current value of resposta.
    f.PedeTexto = [&](const QString&, const QString&) { return resposta; };
    f.File11->setCurrentRow(0);
    f.File11->setFocus();
    resposta = QStringLiteral("x/y");
    QTest::keyClick(f.File11, Qt::Key_F2);
    QCOMPARE(m_avisos.avisos.last(), QStringLiteral("O nome digitado <x/y> contém caracteres inválidos."));
    resposta = QStringLiteral("B_001");
    QTest::keyClick(f.File11, Qt::Key_F2);
    QCOMPARE(m_avisos.avisos.last(), QStringLiteral("O nome digitado <B_001.stf> já existe no disco."));
    // The new name is trimmed and gets the .stf extension; the renamed file stays selected.
    resposta = QStringLiteral(" C_001 ");
    QTest::keyClick(f.File11, Qt::Key_F2);
    QVERIFY(QFile::exists(Pasta() + QStringLiteral("C_001.stf")));
    QVERIFY(!QFile::exists(Pasta() + QStringLiteral("A_001.stf")));
    QCOMPARE(f.File11->currentItem()->text(), QStringLiteral("C_001.stf"));

    // Delete asks first; No keeps the file, Yes removes it.
    f.File11->setCurrentRow(1);
    m_avisos.resposta = false;
    QTest::keyClick(f.File11, Qt::Key_Delete);
    QCOMPARE(m_avisos.perguntas.last(), QStringLiteral("Deseja apagar o arquivo do disco?"));
    QVERIFY(QFile::exists(Pasta() + QStringLiteral("C_001.stf")));
    m_avisos.resposta = true;
    QTest::keyClick(f.File11, Qt::Key_Delete);
    QVERIFY(!QFile::exists(Pasta() + QStringLiteral("C_001.stf")));
    QCOMPARE(f.File11->count(), 1);
    QCOMPARE(f.File11->currentRow(), 0);

    // An empty folder resets the name and the notes.
    const auto achados = f.Dir11->findItems(QStringLiteral("vazia"), Qt::MatchEndsWith);
    QCOMPARE(achados.size(), 1);
    QTest::mouseClick(f.Dir11->viewport(), Qt::LeftButton, {}, f.Dir11->visualItemRect(achados.first()).center());
    // An empty folder resets the name box and the notes, and the prepared slot takes the default
    // name.
    QCOMPARE(f.PastaAtual(), Pasta() + QStringLiteral("vazia/"));
    QCOMPARE(f.File11->count(), 0);
    QCOMPARE(f.txtDados[0]->text(), QStringLiteral("Teste_001.stf"));
    QCOMPARE(f.txtNotas->toPlainText(), QStringLiteral("Sem notas"));
    QCOMPARE(m_r->DadosTeste[C::SlotNovoTeste][C::NomeArquivo], QStringLiteral("Teste_001.stf"));
}

void TstRecords::notasSoDeTesteGuardado()
{
    PreencheReferencia(*m_r, 2, Pasta());
    m_r->UltimoPonto[2] = 3;
    m_r->CorridaAtual = 2;
    // Not on disk yet: nothing to rewrite.
    QVERIFY(!PodeEditarNotas(*m_r));
    QCOMPARE(GravaNotas(*m_r, QStringLiteral("x"), QDateTime::currentDateTime(), Entradas(), m_avisos),
             ResultadoArquivo::Cancelado);
    QCOMPARE(m_r->DadosTeste[2][C::Notas], NotasReferencia);
    GravaBytes(Pasta() + QStringLiteral("Teste.stf"), Referencia());
    QVERIFY(PodeEditarNotas(*m_r));
    // No points, or the prepared slot in use, also forbid editing.
    m_r->UltimoPonto[2] = 0;
    QVERIFY(!PodeEditarNotas(*m_r));
    m_r->UltimoPonto[2] = 3;
    m_r->CorridaAtual = C::SlotNovoTeste;
    QVERIFY(!PodeEditarNotas(*m_r));
    m_r->CorridaAtual = 2;

    // Rewritten in place with the slot's own serial, even while a CSV export is flagged.
    m_r->ExportandoCsv = true;
    QCOMPARE(GravaNotas(*m_r, QStringLiteral("nova\r\nnota"), QDateTime(QDate(2026, 12, 14), QTime(8, 0)), Entradas(),
                        m_avisos),
             ResultadoArquivo::Concluido);
    QVERIFY(m_r->ExportandoCsv);
    QCOMPARE(QDir(Pasta()).entryList(QDir::Files), QStringList{QStringLiteral("Teste.stf")});
    auto lido = std::make_unique<C>();
    // Loads into slot 0, the slot in use of the fresh record.
    lido->ArquivoPendente = Pasta() + QStringLiteral("Teste.stf");
    QCOMPARE(CarregaArquivoTeste(*lido, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QCOMPARE(lido->DadosTeste[0][C::Notas], QStringLiteral("nova\r\nnota"));
    QCOMPARE(lido->DadosTeste[0][C::Serie].trimmed(), QStringLiteral("000000000000042"));
    // The modification time written is the one the save set in the slot; the file's text is
    // trimmed before comparing.
    QCOMPARE(lido->DadosTeste[0][C::DataModificacao].trimmed(), m_r->DadosTeste[2][C::DataModificacao]);
}

// The job (customer, head, port, operator) goes in the note beside the test file: the test
// file keeps its bytes, the job comes back on load, and a test without one leaves no note.
void TstRecords::trabalhoAoLadoDoArquivo()
{
    PreencheReferencia(*m_r, 2, Pasta());
    m_r->UltimoPonto[2] = 3;
    m_r->CorridaAtual = 2;
    const QString arquivo = Pasta() + QStringLiteral("Teste.stf");
    GravaBytes(arquivo, Referencia());
    const QDateTime quando(QDate(2026, 12, 14), QTime(8, 0));
    // Without job data no side note is written.
    QCOMPARE(GravaNotas(*m_r, NotasReferencia, quando, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    const QByteArray semTrabalho = [&] { QFile f(arquivo); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QVERIFY(!QFile::exists(CaminhoNotaTeste(arquivo)));

    const std::array<QString, 4> trabalho{QStringLiteral("Oficina São José"), QStringLiteral("VW AP 1.8, fundição 026"),
                                          QStringLiteral("Admissão cil. 1"), QStringLiteral("Ana = turno 2")};
    // With job data the .stf keeps its bytes and the job goes into the side note, which a load
    // reads back into the fields.
    QCOMPARE(GravaNotas(*m_r, NotasReferencia, quando, Entradas(), m_avisos, &trabalho), ResultadoArquivo::Concluido);
    const QByteArray comTrabalho = [&] { QFile f(arquivo); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    QCOMPARE(comTrabalho, semTrabalho);
    QVERIFY(QFile::exists(CaminhoNotaTeste(arquivo)));
    auto lido = std::make_unique<C>();
    lido->ArquivoPendente = arquivo;
    QCOMPARE(CarregaArquivoTeste(*lido, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    QCOMPARE(lido->DadosTeste[0][C::Cliente], trabalho[0]);
    QCOMPARE(lido->DadosTeste[0][C::Cabecote], trabalho[1]);
    QCOMPARE(lido->DadosTeste[0][C::Porta], trabalho[2]);
    QCOMPARE(lido->DadosTeste[0][C::Operador], trabalho[3]);
    QVERIFY(lido->DadosTeste[0][C::AberturaGraus].isEmpty());

    // The engine data goes beside the file too; a hand-edited value that is no number is left out.
    cDadosMotor motor;
    motor.Cilindros = 4;
    motor.DiametroCilindroMM = 81;
    motor.CursoMM = 86.4;
    motor.ValvulasPorCilindro = 2;
    motor.RotacaoPotencia = 6500;
    motor.LevanteCameMM = 10.5;
    motor.DuracaoCameGraus = 272;
    motor.ReferenciaDuracao = 1;
    motor.AreaPortaCm2 = 9.5;
    // Engine figures stored into the slot's fields, which the notes save then writes beside the
    // file.
    DefineDadosMotorNosCampos(m_r->DadosTeste[2], motor);
    QCOMPARE(GravaNotas(*m_r, NotasReferencia, quando, Entradas(), m_avisos, &trabalho), ResultadoArquivo::Concluido);
    QCOMPARE([&] { QFile f(arquivo); f.open(QIODevice::ReadOnly); return f.readAll(); }(), semTrabalho);
    {
        QFile nota(CaminhoNotaTeste(arquivo));
        QVERIFY(nota.open(QIODevice::ReadWrite));
        const QByteArray texto = nota.readAll();
        // The side note is key=value text under a [Motor] section with CR LF endings and a decimal
        // point.
        QVERIFY(texto.contains("[Motor]\r\nCilindros=4\r\nDiametroCilindro=81\r\nCurso=86.4\r\n"));
        nota.resize(0);
        nota.write(QByteArray(texto).replace("Curso=86.4", "Curso=longo"));
    }
    lido = std::make_unique<C>();
    lido->ArquivoPendente = arquivo;
    QCOMPARE(CarregaArquivoTeste(*lido, Entradas(), m_avisos), ResultadoArquivo::Concluido);
    const cDadosMotor lidoMotor = DadosMotorDosCampos(lido->DadosTeste[0]);
    QCOMPARE(lidoMotor.Cilindros, 4);
    // The value that is no number loads as 0, while the other keys still load.
    QCOMPARE(lidoMotor.CursoMM, 0.0);
    QCOMPARE(lidoMotor.AreaPortaCm2, 9.5);
    QCOMPARE(lidoMotor.ReferenciaDuracao, 1);
    // Engine data cleared so the empty job below leaves nothing to keep.
    DefineDadosMotorNosCampos(m_r->DadosTeste[2], cDadosMotor{});

    // Cleared again: the note goes.
    const std::array<QString, 4> nenhum{};
    // Empty job and engine data remove the side note.
    QCOMPARE(GravaNotas(*m_r, NotasReferencia, quando, Entradas(), m_avisos, &nenhum), ResultadoArquivo::Concluido);
    QVERIFY(!QFile::exists(CaminhoNotaTeste(arquivo)));
}

void TstRecords::editorDeNotas()
{
    PreencheReferencia(*m_r, 1, Pasta());
    m_r->UltimoPonto[1] = 3;
    m_r->CorridaAtual = 1;
    GravaBytes(Pasta() + QStringLiteral("Teste.stf"), Referencia());
    {
        // Esc closes without saving.
        frmNotas f(*m_r, Entradas(), m_avisos);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The editor shows the notes with LF breaks.
        QCOMPARE(f.txtN->toPlainText(), QStringLiteral("Cabeçote 16V, preparação\nsegunda linha: válvula nova"));
        f.txtN->setPlainText(QStringLiteral("descartada"));
        // Escape closes with nothing saved: the file and the slot's notes are unchanged.
        QTest::keyClick(f.txtN, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(LeBytes(Pasta() + QStringLiteral("Teste.stf")), Referencia());
        QCOMPARE(m_r->DadosTeste[1][C::Notas], NotasReferencia);
    }
    frmNotas f(*m_r, Entradas(), m_avisos);
    QSignalSpy gravadas(&f, &frmNotas::notasGravadas);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.txtN->setFocus();
    f.txtN->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.txtN, QStringLiteral(" ok"));
    // Enter saves and closes; it does not break the line.
    QTest::keyClick(f.txtN, Qt::Key_Return);
    QVERIFY(!f.isVisible());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    const QString esperado = NotasReferencia + QStringLiteral(" ok");
    QCOMPARE(m_r->DadosTeste[1][C::Notas], esperado);
    QCOMPARE(gravadas.size(), 1);
    // The file holds the notes in the form EscapaQuebras gives them, encoded as Windows-1252.
    QVERIFY(LeBytes(Pasta() + QStringLiteral("Teste.stf")).contains(Cp1252(EscapaQuebras(esperado))));

    // A saved test gets its engine data afterwards: beside the file, the test file's bytes kept.
    const QByteArray antes = LeBytes(Pasta() + QStringLiteral("Teste.stf"));
    frmNotas g(*m_r, Entradas(), m_avisos);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // The engine page opens only from its button.
    QVERIFY(!g.pagMotor->isVisible());
    QTest::mouseClick(g.cmdMotor, Qt::LeftButton);
    QVERIFY(g.pagMotor->isVisible());
    g.pagMotor->txtCilindros->setText(QStringLiteral("6"));
    // A stroke of 9000 mm is refused: the dialog stays open and the warning names the field.
    g.pagMotor->txtCurso->setText(QStringLiteral("9000"));
    QTest::mouseClick(g.cmdOK, Qt::LeftButton);
    QVERIFY(g.isVisible());
    QVERIFY(m_avisos.avisos.last().contains(QStringLiteral("\"Curso (mm)\"")));
    g.pagMotor->txtCurso->setText(QStringLiteral("86"));
    QTest::mouseClick(g.cmdOK, Qt::LeftButton);
    QCOMPARE(g.result(), int(QDialog::Accepted));
    QCOMPARE(DadosMotorDosCampos(m_r->DadosTeste[1]).Cilindros, 6);
    QVERIFY(LeBytes(CaminhoNotaTeste(Pasta() + QStringLiteral("Teste.stf"))).contains("Cilindros=6\r\n"));
    // The engine data goes to the side note; the test file keeps its size.
    QCOMPARE(LeBytes(Pasta() + QStringLiteral("Teste.stf")).size(), antes.size());
}

// Worked examples computed by hand: Q_std = Q x (P / 101.325) x (T_std + 273.15) / (T + 273.15);
// rho = P / (287.058 x T_abs); Q_ideal = A x sqrt(2 x dp x 249.0889 / rho) / 4.719474e-4 cfm.
void TstRecords::grandezasDerivadas_data()
{
    QTest::addColumn<double>("fluxo");       // cfm
    QTest::addColumn<double>("queda");       // inH2O
    QTest::addColumn<QString>("pressao");    // kPa, header text
    QTest::addColumn<QString>("temperatura"); // °C, header text
    QTest::addColumn<QString>("area");       // cm2, header text
    QTest::addColumn<QString>("diametro");   // mm
    QTest::addColumn<QString>("haste");      // mm
    QTest::addColumn<double>("abertura");    // mm
    QTest::addColumn<int>("padrao");         // standard temperature index
    QTest::addColumn<double>("padraoEsperado");
    QTest::addColumn<double>("cdValvula");
    QTest::addColumn<double>("cdCortina");
    // NaN stands for a figure that cannot be worked out.
    const double nada = qQNaN();
    // At the standard itself the flow is unchanged; 10 cm2 at 28 inH2O passes 226.11 cfm ideally.
    QTest::newRow("padrao") << 100.0 << 28.0 << "101,325" << "15" << "10" << "45" << "0" << 10.0 << 0 << 100.0
                            << 0.44227 << 0.31284;
    // 150 × (94 / 101.325) × (293.15 / 303.15) = 150 × 0.92771 × 0.96701 = 134.566 cfm at the 20
    // °C standard, index 1.
    QTest::newRow("quente e alto, 20 C") << 150.0 << 28.0 << "94" << "30" << "12,5" << "40" << "0" << 8.0 << 1
                                         << 134.5658 << 0.49837 << 0.61968;
    // Index 2 is 25 °C: 80 × (98.5 / 101.325) × (298.15 / 295.15) = 78.560; a header pressure with
    // a point is read too, and a zero area leaves only the valve Cd empty.
    QTest::newRow("sem area, 25 C") << 80.0 << 10.0 << "98.5" << "22" << "0" << "36" << "0" << 5.0 << 2 << 78.5600
                                    << nada << 1.01995;
    // Two valves of 30 mm with a 6 mm stem: the area says n = 2, so the curtain counts both.
    QTest::newRow("duas valvulas") << 120.0 << 28.0 << "100" << "20" << "13,5717" << "30" << "6" << 7.5 << 0
                                   << 120.0 * (100 / 101.325) * (288.15 / 293.15) << 0.38516 << 0.36975;
    // Pressure and temperature that cannot be read leave every figure empty.
    QTest::newRow("cabecalho sem ambiente") << 100.0 << 28.0 << "" << "abc" << "10" << "45" << "0" << 10.0 << 0 << nada
                                            << nada << nada;
    QTest::newRow("pressao implausivel") << 100.0 << 28.0 << "0" << "20" << "10" << "45" << "0" << 10.0 << 0 << nada
                                         << nada << nada;
    // With no pressure drop the ideal flow is zero, so both Cd figures are empty while the
    // standard flow is still worked out.
    QTest::newRow("sem queda de pressao") << 100.0 << 0.0 << "101,325" << "15" << "10" << "45" << "0" << 10.0 << 0
                                          << 100.0 << nada << nada;
}

void TstRecords::grandezasDerivadas()
{
    QFETCH(double, fluxo);
    QFETCH(double, queda);
    QFETCH(QString, pressao);
    QFETCH(QString, temperatura);
    QFETCH(QString, area);
    QFETCH(QString, diametro);
    QFETCH(QString, haste);
    QFETCH(double, abertura);
    QFETCH(int, padrao);
    QFETCH(double, padraoEsperado);
    QFETCH(double, cdValvula);
    QFETCH(double, cdCortina);

    cRegistrosTeste& r = *m_r;
    // The standard temperature for the row's index, in °C, which the standard flow formula uses.
    r.Derivadas.TemperaturaPadraoC = TemperaturaPadrao(padrao);
    auto& d = r.DadosTeste[2];
    d[C::PressaoAbs] = pressao;
    d[C::Temperatura] = temperatura;
    d[C::AreaValvula] = area;
    d[C::DiametroValvula] = diametro;
    d[C::DiametroHaste] = haste;
    r.UltimoPonto[2] = 1;
    // Row 1 of slot 2: variable 27 is the pressure drop, 28 the flow and 29 the opening.
    r.PontosTeste[2][27][1] = queda;
    r.PontosTeste[2][28][1] = fluxo;
    r.PontosTeste[2][29][1] = abertura;

    // Like Confere, but names the figure in the failure message and prints six decimals.
    auto confere = [](double obtido, double esperado, double tolerancia, const char* nome) {
        if (qIsNaN(esperado)) {
            QVERIFY2(qIsNaN(obtido), qPrintable(QStringLiteral("%1 = %2, esperado vazio").arg(nome).arg(obtido)));
            return;
        }
        QVERIFY2(qAbs(obtido - esperado) <= tolerancia,
                 qPrintable(QStringLiteral("%1 = %2, esperado %3").arg(nome).arg(obtido, 0, 'f', 6).arg(esperado, 0, 'f', 6)));
    };
    confere(ValorDerivado(r, 2, VarFluxoPadrao, 1), padraoEsperado, 1e-3, "Fluxo Padrão");
    confere(ValorDerivado(r, 2, VarCdValvula, 1), cdValvula, 1e-4, "Cd Válvula");
    confere(ValorDerivado(r, 2, VarCdCortina, 1), cdCortina, 1e-4, "Cd Cortina");
    // The origin row is never derived.
    QVERIFY(qIsNaN(ValorDerivado(r, 2, VarFluxoPadrao, 0)));

    // The unit conversions the formulas stand on.
    QCOMPARE(PascalPorPolH2O, 249.0889);
    QCOMPARE(M3sPorCfm, 4.719474e-4);
}

void TstRecords::variacaoInterpolaEntreLevantes()
{
    cRegistrosTeste& r = *m_r;
    // Sets a slot's mode and fills rows 1 onward with the x variable and the flow, making the last
    // point the count of pairs.
    auto poe = [&r](int slot, const char* modo, std::initializer_list<std::pair<double, double>> pontos, int x) {
        r.DadosTeste[size_t(slot)][C::Modo] = QString::fromUtf8(modo);
        int l = 0;
        for (const auto& [xv, q] : pontos) {
            ++l;
            r.PontosTeste[size_t(slot)][size_t(x)][size_t(l)] = xv;
            r.PontosTeste[size_t(slot)][28][size_t(l)] = q;
        }
        r.UltimoPonto[size_t(slot)] = l;
    };
    // Reference lifts 1..4 mm; the modified port was measured at other lifts.
    poe(0, "Estático", {{1, 50}, {2, 90}, {3, 120}, {4, 140}}, 29);
    poe(1, "Estático", {{1.5, 75}, {3, 126}, {4.5, 150}, {0.5, 30}}, 29);
    r.Derivadas.SlotReferencia = 0;
    // Lift 1.5 lies halfway between 1 mm (50) and 2 mm (90), so the reference gives 70 and (75 -
    // 70) / 70 × 100 = 7.14%.
    QVERIFY(qAbs(ValorDerivado(r, 1, VarVariacao, 1) - (75.0 - 70.0) / 70.0 * 100) < 1e-9); // halfway 50..90
    QVERIFY(qAbs(ValorDerivado(r, 1, VarVariacao, 2) - 5.0) < 1e-9);                        // same lift
    // 4.5 mm is above the reference's highest lift and 0.5 mm below its lowest: no extrapolation,
    // so empty.
    QVERIFY(qIsNaN(ValorDerivado(r, 1, VarVariacao, 3)));                                   // above the reference
    QVERIFY(qIsNaN(ValorDerivado(r, 1, VarVariacao, 4)));                                   // below it
    // A slot against itself as reference gives nothing.
    QVERIFY(qIsNaN(ValorDerivado(r, 0, VarVariacao, 2)));                                   // the reference itself
    // The other way round: the reference's points against the modified port, lifts out of order.
    r.Derivadas.SlotReferencia = 1;
    // The modified port's lifts sorted are 0.5, 1.5, 3 and 4.5; 2 mm is a third of the way from
    // 1.5 (75) to 3 (126), giving 92, so (90 - 92) / 92 × 100 = -2.17%.
    QVERIFY(qAbs(ValorDerivado(r, 0, VarVariacao, 2) - (90.0 - 92.0) / 92.0 * 100) < 1e-9); // 2 mm: a third of 1.5..3
    QVERIFY(qIsNaN(ValorDerivado(r, 0, VarVariacao, 0)));

    // Dynamic tests are matched on test pressure; a static reference does not compare with them.
    poe(2, "Dinâmico", {{10, 60}, {20, 85}, {30, 104}}, 27);
    poe(3, "Dinâmico", {{15, 80}, {25, 90}}, 27);
    r.Derivadas.SlotReferencia = 2;
    // Matched on test pressure, variable 27: 15 is halfway between 60 and 85, giving 72.5; 25 is
    // halfway between 85 and 104, giving 94.5.
    QVERIFY(qAbs(ValorDerivado(r, 3, VarVariacao, 1) - (80.0 - 72.5) / 72.5 * 100) < 1e-9);
    QVERIFY(qAbs(ValorDerivado(r, 3, VarVariacao, 2) - (90.0 - 94.5) / 94.5 * 100) < 1e-9);
    // Slot 1 is static and the reference dynamic, so the variation is empty.
    QVERIFY(qIsNaN(ValorDerivado(r, 1, VarVariacao, 1)));
    // An empty reference slot gives nothing.
    r.Derivadas.SlotReferencia = 4;
    // Slot 4 has no points, so nothing compares with it.
    QVERIFY(qIsNaN(ValorDerivado(r, 3, VarVariacao, 1)));
}

void TstRecords::referenciaAcompanhaOTeste()
{
    cCorridas corridas(*m_r, m_avisos);
    cPainelCorridas painel(corridas);
    // Points in slots 0 and 1 make both show as loaded after the refresh.
    m_r->UltimoPonto[0] = 3;
    m_r->UltimoPonto[1] = 3;
    corridas.AtualizaNomesTestes(false);
    QSignalSpy grafico(&corridas, &cCorridas::graficoPedido);
    // The menu for slot 1 offers the reference option, unticked; choosing it makes slot 1 the
    // reference, asks for one chart refresh and marks its name.
    painel.AbreMenu(1);
    QVERIFY(painel.menuReferenciaS->isEnabled());
    QVERIFY(!painel.menuReferenciaS->isChecked());
    painel.menuReferenciaS->trigger();
    painel.popMNU4->close();
    QCOMPARE(corridas.Referencia(), 1);
    QCOMPARE(grafico.count(), 1);
    QVERIFY(painel.lblCorridaS[1]->text().endsWith(QStringLiteral(" (Ref.)")));
    QVERIFY(!painel.lblCorridaS[0]->text().contains(QStringLiteral("(Ref.)")));
    // A new test pushes the slots down; the reference stays with its test.
    corridas.EmpurraCorridas();
    QCOMPARE(corridas.Referencia(), 2);
}

// Cam profile h + (L - h)(1 - cos(2 pi theta / D)) / 2 has mean lift (L + h) / 2, so a flow of
// k x lift averages k (L + h) / 2. Above the highest tested lift x the flow is held; the profile is
// above x for a fraction acos((c - x) / r) / pi of the duration (c, r: middle and half range).
void TstRecords::fluxoMedioCame_data()
{
    QTest::addColumn<QVector<QPointF>>("pontos"); // lift mm, flow cfm
    QTest::addColumn<double>("levante");          // mm
    QTest::addColumn<double>("duracao");          // degrees
    QTest::addColumn<int>("referencia");
    QTest::addColumn<double>("esperado");
    const double nada = qQNaN();
    // 20 cfm per mm up to 12 mm.
    const QVector<QPointF> linear{{2, 40}, {4, 80}, {6, 120}, {8, 160}, {10, 200}, {12, 240}};
    // h = 0 here, so the mean lift is 11 / 2 = 5.5 mm and the mean flow 20 × 5.5 = 110.
    QTest::newRow("linear cobre o came") << linear << 11.0 << 280.0 << 0 << 20 * 11.0 / 2; // 110
    // 6 mm twice averages to 120.
    QTest::newRow("fora de ordem, repetidos e NaN")
        << QVector<QPointF>{{12, 240}, {6, 110}, {nada, 50}, {2, 40}, {10, 200}, {6, 130}, {4, 80}, {3, nada}, {8, 160}}
        << 11.0 << 280.0 << 0 << 110.0;
    // Reference 1 puts h at 0.050 in, 1.27 mm: 20 × (11 + 1.27) / 2 = 122.7.
    QTest::newRow("duracao a 0,050 pol") << linear << 11.0 << 280.0 << 1 << 20 * (11 + 1.27) / 2; // 122.7
    QTest::newRow("duracao a 1 mm") << linear << 11.0 << 280.0 << 2 << 20 * (11 + 1.0) / 2;       // 120
    // Tested to 6 mm of a 12 mm cam: the lift passes 6 mm at phi = pi/2, so
    // [20 x 6 (pi/2 - sin pi/2) + 120 x pi/2] / pi = 120 (1 - 1/pi) = 81.80281.
    QTest::newRow("acima do maior levante") << QVector<QPointF>{{1, 20}, {3, 60}, {6, 120}} << 12.0 << 260.0 << 0
                                            << 120 * (1 - 1 / M_PI);
    // (0, 0)-(3, 60) then held: 3 mm at phi = pi/3, [120 (pi/3 - sqrt3/2) + 60 x 2pi/3] / pi
    // = 80 - 60 sqrt3 / pi = 46.92027.
    QTest::newRow("um ponto") << QVector<QPointF>{{3, 60}} << 12.0 << 260.0 << 0 << 80 - 60 * std::sqrt(3.0) / M_PI;
    // The measured 10 cfm at lift 0 is used: 10 + 20 x 6 = 130.
    QTest::newRow("levante zero medido") << QVector<QPointF>{{0, 10}, {12, 250}} << 12.0 << 260.0 << 0 << 130.0;
    // Typed in inches: 500 cfm per inch, cam 0.450 in at 0.050 in, mean lift 0.250 in: 125 cfm.
    QTest::newRow("polegadas") << QVector<QPointF>{{2.54, 50}, {5.08, 100}, {7.62, 150}, {10.16, 200}, {12.7, 250}}
                               << 0.450 * 25.4 << 270.0 << 1 << 125.0;
    // No cam lift, no duration, a lift below the duration reference, no point with a lift, or no
    // points at all: empty.
    QTest::newRow("sem levante do came") << linear << 0.0 << 280.0 << 0 << nada;
    QTest::newRow("sem duracao") << linear << 11.0 << nada << 0 << nada;
    QTest::newRow("levante abaixo da referencia") << linear << 1.2 << 280.0 << 1 << nada;
    QTest::newRow("sem ponto com levante") << QVector<QPointF>{{0, 0}, {nada, 30}} << 11.0 << 280.0 << 0 << nada;
    QTest::newRow("sem pontos") << QVector<QPointF>{} << 11.0 << 280.0 << 0 << nada;
}

void TstRecords::fluxoMedioCame()
{
    QFETCH(QVector<QPointF>, pontos);
    QFETCH(double, levante);
    QFETCH(double, duracao);
    QFETCH(int, referencia);
    QFETCH(double, esperado);
    cDadosMotor m;
    m.LevanteCameMM = levante;
    m.DuracaoCameGraus = duracao;
    m.ReferenciaDuracao = referencia;
    CONFERE(FluxoMedioCame(pontos, m), esperado, 1e-9);
    if (qIsNaN(esperado)) return;
    // The profile the mean is taken over.
    const double h = LevanteReferenciaMM(referencia);
    // The profile starts and ends at h, is halfway at a quarter of the duration, where (1 -
    // cos(π/2)) / 2 = 1/2, and reaches L at half; outside the duration it is empty.
    CONFERE(LevanteDoCame(m, 0), h, 1e-12);
    CONFERE(LevanteDoCame(m, duracao / 4), (h + levante) / 2, 1e-12);
    CONFERE(LevanteDoCame(m, duracao / 2), levante, 1e-12);
    CONFERE(LevanteDoCame(m, duracao), h, 1e-12);
    QVERIFY(qIsNaN(LevanteDoCame(m, duracao + 1)));
}

// 0.257 hp per cfm at 28 inH2O per cylinder, times the cylinder's ports over the tested ones.
void TstRecords::potenciaEstimada_data()
{
    QTest::addColumn<double>("fluxo");   // cfm at the test pressure
    QTest::addColumn<double>("pressao"); // inH2O
    QTest::addColumn<int>("cilindros");
    QTest::addColumn<int>("valvulas"); // per cylinder
    QTest::addColumn<int>("testadas");
    QTest::addColumn<double>("esperado"); // hp
    const double nada = qQNaN();
    // 0.257 × 250 × 2 ports per tested port × 4 cylinders = 514 hp.
    QTest::newRow("uma de duas valvulas") << 250.0 << 28.0 << 4 << 2 << 1 << 514.0; // 0.257 x 250 x 2 x 4
    QTest::newRow("todas testadas") << 250.0 << 28.0 << 4 << 2 << 2 << 257.0;
    // No count, or more than the cylinder has, counts as every valve tested.
    QTest::newRow("testadas nao informadas") << 250.0 << 28.0 << 4 << 2 << 0 << 257.0;
    QTest::newRow("mais testadas que no cilindro") << 250.0 << 28.0 << 4 << 2 << 3 << 257.0;
    // 0.257 × 300 × (4 / 2) × 8 = 1233.6 hp.
    QTest::newRow("V8, duas de quatro") << 300.0 << 28.0 << 8 << 4 << 2 << 1233.6; // 0.257 x 300 x 2 x 8
    // 100 cfm at 10 inH2O is 100 sqrt(2.8) = 167.33201 at 28: 0.257 x 167.33201 x 2 x 4 = 344.03460.
    QTest::newRow("medido a 10 polH2O") << 100.0 << 10.0 << 4 << 2 << 1 << 0.257 * 100 * std::sqrt(2.8) * 8;
    // No cylinders, pressure or flow: empty.
    QTest::newRow("sem cilindros") << 250.0 << 28.0 << 0 << 2 << 1 << nada;
    QTest::newRow("sem pressao") << 250.0 << 0.0 << 4 << 2 << 1 << nada;
    QTest::newRow("sem fluxo") << 0.0 << 28.0 << 4 << 2 << 1 << nada;
}

void TstRecords::potenciaEstimada()
{
    QFETCH(double, fluxo);
    QFETCH(double, pressao);
    QFETCH(int, cilindros);
    QFETCH(int, valvulas);
    QFETCH(int, testadas);
    QFETCH(double, esperado);
    cDadosMotor m;
    m.Cilindros = cilindros;
    m.ValvulasPorCilindro = valvulas;
    // The flow is first brought to 28 inH2O, then turned into power.
    CONFERE(PotenciaEstimadaHp(FluxoA28(fluxo, pressao), m, testadas), esperado, 1e-9);
}

// Piston area x mean piston speed / (port area x ports per tested port). 86 x 86 mm at 6500 rpm:
// 58.0880 cm2 x 18.6333 m/s / 9.5 cm2 = 113.9341 m/s; 240 ft/s is reached at
// 6500 x 73.152 / 113.9341 = 4173.36 rpm.
void TstRecords::velocidadeDaPorta_data()
{
    QTest::addColumn<double>("diametro"); // mm
    QTest::addColumn<double>("curso");    // mm
    QTest::addColumn<double>("rpm");
    QTest::addColumn<double>("area"); // cm2
    QTest::addColumn<int>("valvulas");
    QTest::addColumn<double>("esperado");    // m/s
    QTest::addColumn<double>("rpmNoLimite");
    const double nada = qQNaN();
    // π × 8.6² / 4 = 58.088 cm² × 18.633 m/s / 9.5 cm² = 113.934 m/s.
    QTest::newRow("86 x 86") << 86.0 << 86.0 << 6500.0 << 9.5 << 1 << 113.93410 << 4173.360;
    // Two valves per cylinder halve the speed and double the speed limit's rpm.
    QTest::newRow("uma de duas valvulas") << 86.0 << 86.0 << 6500.0 << 9.5 << 2 << 56.96705 << 8346.720;
    // 4.000 x 3.480 in at 6000 rpm, 2.000 in2 per port: 4pi in2 / (2 x 2.000 in2) x 17.6784 m/s.
    QTest::newRow("polegadas") << 4.0 * 25.4 << 3.48 * 25.4 << 6000.0 << 2.0 * 6.4516 << 2 << M_PI * 17.6784
                               << 6000 * 73.152 / (M_PI * 17.6784); // 55.53833 m/s, 7902.87 rpm
    // No bore, stroke or rpm, or a negative port area: both figures empty.
    QTest::newRow("sem diametro") << 0.0 << 86.0 << 6500.0 << 9.5 << 1 << nada << nada;
    QTest::newRow("sem curso") << 86.0 << nada << 6500.0 << 9.5 << 1 << nada << nada;
    QTest::newRow("sem rotacao") << 86.0 << 86.0 << 0.0 << 9.5 << 1 << nada << nada;
    QTest::newRow("sem area da porta") << 86.0 << 86.0 << 6500.0 << -1.0 << 1 << nada << nada;
}

void TstRecords::velocidadeDaPorta()
{
    QFETCH(double, diametro);
    QFETCH(double, curso);
    QFETCH(double, rpm);
    QFETCH(double, area);
    QFETCH(int, valvulas);
    QFETCH(double, esperado);
    QFETCH(double, rpmNoLimite);
    cDadosMotor m;
    m.DiametroCilindroMM = diametro;
    m.CursoMM = curso;
    m.RotacaoPotencia = rpm;
    m.AreaPortaCm2 = area;
    m.ValvulasPorCilindro = valvulas;
    CONFERE(VelocidadeMediaPortaMS(m, 1), esperado, 1e-5);
    CONFERE(RotacaoNoLimite(m, 1, LimiteVelocidadePortaPadraoMS), rpmNoLimite, 1e-3);
    if (qIsNaN(esperado)) return;
    // At that speed the port runs exactly at the limit.
    m.RotacaoPotencia = RotacaoNoLimite(m, 1, LimiteVelocidadePortaPadraoMS);
    CONFERE(VelocidadeMediaPortaMS(m, 1), LimiteVelocidadePortaPadraoMS, 1e-9);
}

void TstRecords::variacaoPercentual_data()
{
    QTest::addColumn<double>("valor");
    QTest::addColumn<double>("referencia");
    QTest::addColumn<double>("esperado");
    const double nada = qQNaN();
    QTest::newRow("ganho") << 110.0 << 100.0 << 10.0;
    QTest::newRow("perda") << 85.0 << 100.0 << -15.0;
    // A zero reference gives empty rather than an infinite change.
    QTest::newRow("referencia zero") << 100.0 << 0.0 << nada;
    QTest::newRow("sem valor") << nada << 100.0 << nada;
    QTest::newRow("sem referencia") << 100.0 << nada << nada;
}

void TstRecords::variacaoPercentual()
{
    QFETCH(double, valor);
    QFETCH(double, referencia);
    QFETCH(double, esperado);
    CONFERE(VariacaoPercentual(valor, referencia), esperado, 1e-12);
}

// Slot 3 holds lifts 3..12 mm at 20 cfm per mm (flow at the target pressure): mean flow over a
// 12 mm cam is 20 x 6 = 120 cfm. Highest flow at 28 inH2O: 150 cfm at 25 is 158.74508 cfm; a 4
// cylinder engine with two valves per cylinder, one tested, gets 0.257 x 158.74508 x 2 x 4 =
// 326.37988 hp, and the port of 9.5 cm2 runs at 113.93410 / 2 = 56.96705 m/s.
void TstRecords::figurasMotor_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("graus");
    QTest::addColumn<QString>("testadas");
    QTest::addColumn<double>("area"); // port, cm2
    QTest::addColumn<double>("fluxo");
    QTest::addColumn<double>("potencia");
    QTest::addColumn<double>("velocidade");
    QTest::addColumn<double>("rotacao");
    const double nada = qQNaN();
    const QString admissao = QStringLiteral("Admissão");
    // Highest flow at 28 inH2O is 150 × √(28 / 25) = 158.745 cfm, times 0.257, 2 and 4 cylinders.
    const double potencia = 0.257 * 150 * std::sqrt(28.0 / 25) * 8;
    // Piston area in cm² times mean piston speed in m/s, over 9.5 cm² and two ports per tested
    // port.
    const double velocidade = M_PI * 86 * 86 / 400 * (2 * 0.086 * 6500 / 60) / 9.5 / 2;
    const double rotacao = 6500 * LimiteVelocidadePortaPadraoMS / velocidade; // 8346.72
    QTest::newRow("admissao, uma de duas valvulas") << admissao << false << "1" << 9.5 << 120.0 << potencia << velocidade
                                                    << rotacao;
    // Nothing typed counts as one valve tested.
    QTest::newRow("admissao, valvulas em branco") << admissao << false << "" << 9.5 << 120.0 << potencia << velocidade
                                                  << rotacao;
    // Both valves tested: power halves, speed doubles and the rpm at the limit halves.
    QTest::newRow("admissao, as duas valvulas") << admissao << false << "2" << 9.5 << 120.0 << potencia / 2
                                                << velocidade * 2 << rotacao / 2;
    // Without a port area only the speed figures are empty.
    QTest::newRow("admissao sem area da porta") << admissao << false << "1" << 0.0 << 120.0 << potencia << nada << nada;
    // Exhaust keeps the mean flow but gives no power or port speed.
    QTest::newRow("exaustao") << QStringLiteral("Exaustão") << false << "1" << 9.5 << 120.0 << nada << nada << nada;
    // An opening in degrees gives no engine figure at all.
    QTest::newRow("em graus") << admissao << true << "1" << 9.5 << nada << nada << nada << nada;
}

void TstRecords::figurasMotor()
{
    QFETCH(QString, tipo);
    QFETCH(bool, graus);
    QFETCH(QString, testadas);
    QFETCH(double, area);
    QFETCH(double, fluxo);
    QFETCH(double, potencia);
    QFETCH(double, velocidade);
    QFETCH(double, rotacao);

    cRegistrosTeste& r = *m_r;
    auto& d = r.DadosTeste[3];
    d[C::Tipo] = tipo;
    // Any non-empty text marks the opening as degrees.
    d[C::AberturaGraus] = graus ? QStringLiteral("1") : QString();
    d[C::QuantidadeValvulas] = testadas;
    // Opening, flow at the target pressure, flow, test pressure. Row 5 was cut short: no opening,
    // no test pressure.
    const double linhas[5][4] = {
        {3, 60, 40, 28}, {6, 120, 95, 28}, {9, 180, 140, 28}, {12, 240, 150, 25}, {qQNaN(), 500, 900, 0}};
    // Variable 29 holds the opening, 33 the flow at the target pressure, 28 the flow and 27 the
    // test pressure; row 5 has no opening and no pressure, so none of its figures count.
    for (int l = 1; l <= 5; ++l) {
        r.PontosTeste[3][29][l] = linhas[l - 1][0];
        r.PontosTeste[3][33][l] = linhas[l - 1][1];
        r.PontosTeste[3][28][l] = linhas[l - 1][2];
        r.PontosTeste[3][27][l] = linhas[l - 1][3];
    }
    r.UltimoPonto[3] = 5;
    cDadosMotor m;
    m.Cilindros = 4;
    m.DiametroCilindroMM = 86;
    m.CursoMM = 86;
    m.ValvulasPorCilindro = 2;
    m.RotacaoPotencia = 6500;
    m.LevanteCameMM = 12;
    m.DuracaoCameGraus = 260;
    m.AreaPortaCm2 = area;

    // Mean flow over the 12 mm cam uses variable 33: 20 cfm per mm × 12 / 2 = 120.
    const cFigurasMotor f = FigurasMotor(r, 3, m, LimiteVelocidadePortaPadraoMS);
    CONFERE(f.FluxoMedioCfm, fluxo, 1e-9);
    CONFERE(f.PotenciaHp, potencia, 1e-9);
    CONFERE(f.VelocidadePortaMS, velocidade, 1e-9);
    CONFERE(f.RotacaoLimite, rotacao, 1e-6);

    // No engine data, an empty slot or no slot at all: nothing to show.
    QVERIFY(cDadosMotor().Vazio());
    QVERIFY(!m.Vazio());
    // Empty engine data, an empty slot, slot -1 and the preview slot all give four empty figures.
    for (const cFigurasMotor& g : {FigurasMotor(r, 3, cDadosMotor(), LimiteVelocidadePortaPadraoMS),
                                   FigurasMotor(r, 4, m, LimiteVelocidadePortaPadraoMS),
                                   FigurasMotor(r, -1, m, LimiteVelocidadePortaPadraoMS),
                                   FigurasMotor(r, C::SlotPrevia, m, LimiteVelocidadePortaPadraoMS)}) {
        QVERIFY(qIsNaN(g.FluxoMedioCfm));
        QVERIFY(qIsNaN(g.PotenciaHp));
        QVERIFY(qIsNaN(g.VelocidadePortaMS));
        QVERIFY(qIsNaN(g.RotacaoLimite));
    }
}

// QTEST_MAIN builds the application object and runs the test slots; the moc include supplies the
// meta-object code for the class declared in this source file.
QTEST_MAIN(TstRecords)
#include "tst_records.moc"
