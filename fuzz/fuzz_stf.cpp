// Feeds arbitrary bytes to the test file reader in memory; what it accepts must write and read
// back as the same test, and write the same bytes again.
#include "base/avisos.h"
#include "base/textoarquivo.h"
#include "records/arquivoteste.h"

#include <QCoreApplication>

namespace {
QByteArray Codifica(const QString& texto)
{
    QString trocados;
    bool ok = false;
    return CodificaWindows1252(texto, CaracteresInvalidos::Substitui, trocados, ok);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static int argc = 1;
    static char nome[] = "fuzz_stf";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication app(argc, argv);
    static const QString caminho = QStringLiteral("/testes/entrada.stf");
    static cRegistrosTeste* r = new cRegistrosTeste;
    static cRegistrosTeste* outro = new cRegistrosTeste;

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    cAvisosRegistrados avisos;
    r->Inicializa();
    r->CorridaAtual = 0;
    if (CarregaBytesArquivoTeste(*r, bytes, caminho, avisos) != ResultadoArquivo::Concluido) return 0;
    const QByteArray gravado = Codifica(TextoArquivoTeste(*r, 0));
    outro->Inicializa();
    outro->CorridaAtual = 0;
    if (CarregaBytesArquivoTeste(*outro, gravado, caminho, avisos) != ResultadoArquivo::Concluido) __builtin_trap();
    if (outro->UltimoPonto[0] != r->UltimoPonto[0]) __builtin_trap();
    if (Codifica(TextoArquivoTeste(*outro, 0)) != gravado) __builtin_trap();
    return 0;
}
