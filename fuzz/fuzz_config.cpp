// Feeds arbitrary bytes to the Config.ini loader as the file on disk.
#include "app/sistema.h"
#include "settings/config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>


// The settings file through a whole system, as the program does at start-up and shutdown.
static cResultadoCarga CarregaConfigDe(cSistema& s)
{
    int porta = s.Enlace.PortaNumero;
    const cResultadoCarga r = CarregaConfig(s.Config, s.Variaveis, porta, s.Avisos());
    s.Enlace.DefinePorta(porta);
    return r;
}
static bool GravaConfigDe(cSistema& s) { return GravaConfig(s.Config, s.Variaveis, s.Enlace.PortaNumero, s.Avisos()); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static int argc = 1;
    static char nome[] = "fuzz_config";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir raiz(QDir::tempPath() + QStringLiteral("/fuzz_config_XXXXXX"));
    static bool pronto = [] {
        qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
        return QDir().mkpath(raiz.path() + QStringLiteral("/Config"));
    }();
    (void)pronto;
    {
        QFile f(CaminhoConfig());
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(reinterpret_cast<const char*>(dados), qint64(tamanho));
    }
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    CarregaConfigDe(s);
    // Whatever was read, the file left behind must load cleanly.
    avisos.Limpa();
    CarregaConfigDe(s);
    if (!avisos.mensagens.isEmpty()) __builtin_trap();
    // Old damaged copies would pile up.
    for (const QString& n : QDir(raiz.path() + QStringLiteral("/Config")).entryList({QStringLiteral("*danificado*")}))
        QFile::remove(raiz.path() + QStringLiteral("/Config/") + n);
    return 0;
}
