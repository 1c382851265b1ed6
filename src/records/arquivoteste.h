// Test files (.stf), the CSV export and the path and text helpers of the test records.
// The .stf bytes are Windows-1252 with CR LF line ends on every platform.
#pragma once

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "records/registros.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

// What the test file takes from the bench and the settings; the file dialog is asked through
// cAvisos.
struct EntradasArquivoTeste
{
    // Serial number of the connected bench (NumeroSerie).
    QString NumeroSerie;
    // Today's orifice calibration factors FatorOrificio(1..NumOrificios); at most 6 are used.
    QList<double> FatoresOrificio;
};

enum class ResultadoArquivo { Concluido, Cancelado, Falhou };

// Where a spreadsheet export goes: the file dialog from pasta, ".csv" added to a bare name, and
// an existing file replaced only when the user agrees. Empty when cancelled.
QString EscolheArquivoCsv(const QString& pasta, cAvisos& avisos);

// Writes slot CorridaAtual (0..5): the CSV export while ExportandoCsv is set, else the test
// file. sobrescrever: replace Pasta + NomeArquivo of the slot; otherwise a free name is found by
// numbering and kept in the slot. serieDoTeste: the SERIAL line carries the slot's Serie instead
// of the connected bench's.
ResultadoArquivo GravaArquivoTeste(cRegistrosTeste& registros, bool sobrescrever, bool serieDoTeste,
                                   const EntradasArquivoTeste& entradas, cAvisos& avisos);

// Reads ArquivoPendente (or the file the dialog gives) through SlotCarga into slot CorridaAtual.
// Odd rows load as in older versions (see LeLinhaDados); a file that cannot be a test (binary,
// too large, header keys missing, no "DADOS:", more rows than the table holds) is refused and
// changes no slot.
ResultadoArquivo CarregaArquivoTeste(cRegistrosTeste& registros, const EntradasArquivoTeste& entradas,
                                     cAvisos& avisos);

// In-memory entry of the reader (the file path and the fuzz target use it): the bytes of a test
// file into slot CorridaAtual (and the staging slot), each starting from an empty record;
// caminho gives the folder and name fields. Messages go through avisos.
ResultadoArquivo CarregaBytesArquivoTeste(cRegistrosTeste& registros, const QByteArray& bytes, const QString& caminho,
                                          cAvisos& avisos);
// The test file text of a stored slot rewritten as it is (its own factors and serial).
QString TextoArquivoTeste(const cRegistrosTeste& registros, int slot);
// At most 1 MiB + 1 bytes of a file; false with a short Portuguese reason.
bool LeBytesArquivoTeste(const QString& caminho, QByteArray& bytes, QString& erro);
// The checks and the split of LeLinhasArquivoTeste on bytes already read.
bool DivideLinhasArquivoTeste(const QByteArray& bytes, QStringList& linhas, QString& erro, bool* terminado = nullptr);

// Reads a test file whole and splits it into lines (ending only at CR LF), refusing what cannot
// be a test file. On failure erro holds a short Portuguese reason. terminado tells whether the
// last line ended in CR LF (a cut file still reads up to its last byte).
bool LeLinhasArquivoTeste(const QString& caminho, QStringList& linhas, QString& erro, bool* terminado = nullptr);

// Looks the header keys of the first 30 lines up into fields 1..10, 13 and 14 (NOTAS may be
// missing: "Sem notas"). False when any other key is missing; campos is then partly filled.
bool PreencheCabecalho(std::span<const QString> linhas, cRegistrosTeste::CamposSlot& campos);

enum class LeituraLinha { Valida, Vazia, Incompleta, NaoNumerica };

// Parse one row of the analog (6 values) or data (8 values) section into row `linha` (0..20)
// of a slot. The row's variables are zeroed first; a line short of separators (an empty one
// included) leaves them at 0, and a value that is not a number is stored as NaoNumero.
LeituraLinha LeLinhaAnalogica(const QString& texto, cRegistrosTeste::PontosSlot& pontos, int linha);
LeituraLinha LeLinhaDados(const QString& texto, cRegistrosTeste::PontosSlot& pontos, int linha);

// Value of a header key in the first 30 lines: a line starting with the key wins, then any
// line holding it (the notes line only for NOTAS). A single space when the value is empty,
// empty only when no line holds the key.
QString ValorDoCabecalho(std::span<const QString> linhas, const QString& chave);
// Text between the first and the second ";", without surrounding spaces.
QString ValorEntreSeparadores(const QString& linha);
// Number form of the point rows: "." decimal point, up to 15 significant digits, no leading
// "0" below 1, a space in front of values that are not negative (" 3", " .25", "-1.5").
QString NumeroInvariante(double valor);

// Next name of the automatic numbering: Teste.stf -> Teste_001.stf -> Teste_002.stf.
QString ProximoNome(const QString& nome);

// The note kept beside a test file for what its format has no place for (openings in degrees).
QString CaminhoNotaTeste(const QString& caminhoTeste);
