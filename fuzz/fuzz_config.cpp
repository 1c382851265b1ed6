// Feeds arbitrary bytes to the Config.ini reader in memory. Whatever a good file holds must be
// written and read back unchanged; a faulty one leaves the defaults, which must read cleanly.
#include "base/avisos.h"
#include "base/textoarquivo.h"
#include "settings/config.h"
#include "link/enlace.h"
#include "vars/variaveis.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>

namespace {
QByteArray Codifica(const QStringList& linhas)
{
    QString trocados;
    bool ok = false;
    return CodificaWindows1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                               CaracteresInvalidos::Substitui, trocados, ok);
}

bool Utf8ComAcentos(const QByteArray& b)
{
    if (std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return false;
    QStringDecoder d(QStringDecoder::Utf8);
    const QString texto = d.decode(b);
    return !d.hasError();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static int argc = 1;
    static char nome[] = "fuzz_config";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication app(argc, argv);
    // The folder line is checked against the disk: a data root of its own.
    static QTemporaryDir raiz(QDir::tempPath() + QStringLiteral("/fuzz_config_XXXXXX"));
    static cVariaveis* variaveis = [] {
        qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
        // The controller lines are checked against the descriptors; nothing is ever sent.
        static cAvisosRegistrados silencio;
        static cEnlace enlace(silencio);
        auto* v = new cVariaveis(enlace, silencio);
        v->CarregaDescritores();
        // The defaults, written and read back, load without a message.
        cAvisosRegistrados avisos;
        cConfig c;
        int porta = 1;
        if (!LeConfigBytes(Codifica(LinhasConfigPadrao()), c, *v, porta, avisos) || !avisos.mensagens.isEmpty())
            __builtin_trap();
        return v;
    }();

    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    cAvisosRegistrados avisos;
    cConfig c;
    int porta = 1;
    if (!LeConfigBytes(bytes, c, *variaveis, porta, avisos)) return 0;
    // Written as the program writes it, it reads back as good, silently, and writes the same.
    const QByteArray gravado = Codifica(LinhasConfig(c, *variaveis, porta));
    // A file this program writes is never valid UTF-8 (its mode line holds "á" or "â" before a
    // letter); texts that make it so would be read as an editor's UTF-8 file, as intended.
    if (Utf8ComAcentos(gravado)) return 0;
    avisos.Limpa();
    cConfig lido;
    int portaLida = 1;
    if (!LeConfigBytes(gravado, lido, *variaveis, portaLida, avisos)) __builtin_trap();
    if (!avisos.mensagens.isEmpty()) __builtin_trap();
    if (Codifica(LinhasConfig(lido, *variaveis, portaLida)) != gravado) __builtin_trap();
    return 0;
}
