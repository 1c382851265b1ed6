// Feeds arbitrary bytes to the test file reader; what it accepts must write and read back.
#include "base/avisos.h"
#include "records/arquivoteste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static int argc = 1;
    static char nome[] = "fuzz_stf";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/fuzz_stf_XXXXXX"));
    const QString caminho = pasta.filePath(QStringLiteral("entrada.stf"));
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    }
    cAvisosRegistrados avisos;
    cRegistrosTeste r;
    r.Inicializa();
    r.CorridaAtual = 0;
    r.ArquivoPendente = caminho;
    EntradasArquivoTeste e;
    e.NumeroSerie = QStringLiteral("000000000012345");
    e.FatoresOrificio = {1, 1, 1, 1, 1, 1};
    if (CarregaArquivoTeste(r, e, avisos) != ResultadoArquivo::Concluido) return 0;
    // Written again under its own name, the test must load again.
    r.DadosTeste[0][cRegistrosTeste::Pasta] = pasta.path() + QLatin1Char('/');
    r.DadosTeste[0][cRegistrosTeste::NomeArquivo] = QStringLiteral("saida.stf");
    if (GravaArquivoTeste(r, true, true, e, avisos) != ResultadoArquivo::Concluido) return 0;
    cRegistrosTeste outro;
    outro.Inicializa();
    outro.CorridaAtual = 0;
    outro.ArquivoPendente = pasta.filePath(QStringLiteral("saida.stf"));
    if (CarregaArquivoTeste(outro, e, avisos) != ResultadoArquivo::Concluido) __builtin_trap();
    if (outro.UltimoPonto[0] != r.UltimoPonto[0]) __builtin_trap();
    return 0;
}
