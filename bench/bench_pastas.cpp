// Wall time of the test browser on a folder of 5,000 test files (File1 listed, then painted) and
// of loading one test into a comparison slot without the graph. The folder is made afresh in a
// temporary place from the reference test file.
#include "base/avisos.h"
#include "base/funcoes.h"
#include "records/corridas.h"
#include "records/pastas.h"
#include "records/registros.h"
#include "records/ui/navegadortestes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median, worst and mean of n runs, in milliseconds.
void Mede(const char* nome, int vezes, const std::function<void(int)>& chamada)
{
    // Prints the sorted middle run as median, the last as max and the mean over vezes.
    std::vector<double> ms;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer t;
        t.start();
        chamada(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    double soma = 0;
    for (double m : ms) soma += m;
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s median %8.2f ms   max %8.2f ms   mean %8.2f ms   (%d runs)\n", nome, ms[ms.size() / 2], ms.back(),
                soma / vezes, vezes);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SeparadorDecimal = 1;
    // Number of test files to create: at least 1, and 5000 without an argument.
    const int arquivos = argc > 1 ? std::max(1, atoi(argv[1])) : 5000;

    // TAVRINO_REFERENCIA must expand to a path string; if it cannot be opened the run exits with
    // 1.
    QFile ref(QStringLiteral(TAVRINO_REFERENCIA));
    if (!ref.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "reference test file missing: %s\n", TAVRINO_REFERENCIA);
        return 1;
    }
    const QByteArray bytes = ref.readAll();
    QTemporaryDir raiz;
    // The data root points at the temporary folder; the test files go into its Ensaios subfolder.
    qputenv("TAVRINO_RAIZ", raiz.path().toLocal8Bit());
    const QString pasta = raiz.path() + QStringLiteral("/Ensaios");
    QDir().mkpath(pasta);
    QElapsedTimer geracao;
    geracao.start();
    for (int i = 0; i < arquivos; ++i) {
        // Names are zero-padded to at least four digits: i = 7 gives Teste_0007.stf; from 10000
        // they have five.
        QFile f(pasta + QStringLiteral("/Teste_%1.stf").arg(i, 4, 10, QLatin1Char('0')));
        // A failed open or a short write stops the run with exit code 1.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "could not write test files\n");
            return 1;
        }
    }
    std::printf("folder of %d test files made in %.0f ms\n", arquivos, geracao.nsecsElapsed() / 1e6);

    cRegistrosTeste registros;
    cAvisosRegistrados avisos;
    cCorridas corridas(registros, avisos);
    // The browser works over corridas, which loads into registros; both report through the same
    // avisos.
    cNavegadorTestes nav(corridas, avisos);
    nav.resize(160, 415);
    nav.show();
    // Lets the first paint after show finish before the timings.
    app.processEvents();

    // Alternating folders so each run lists the big folder anew.
    Mede("File1: open the folder (Dir1 + File1)", 11, [&](int) {
        nav.DefinePasta(raiz.path());
        nav.DefinePasta(pasta);
    });
    // Rereads the listing without changing folder.
    Mede("File1: list read again", 11, [&](int) { nav.AtualizaArquivos(); });
    Mede("File1: open the folder and paint", 11, [&](int) {
        nav.DefinePasta(raiz.path());
        nav.DefinePasta(pasta);
        // repaint paints at once; processEvents runs anything still queued, so the figure includes
        // painting.
        nav.repaint();
        app.processEvents();
    });
    std::printf("File1 lists %d files\n", int(nav.File1->count()));

    // Cycles slots 0 to 4 and files i % arquivos; i = 203 loads Teste_0203.stf into slot 3 with
    // 5000 files, and with one file every load is Teste_0000.stf.
    Mede("load one test into a slot (no graph)", 200, [&](int i) {
        registros.CorridaAtual = quint8(i % 5);
        corridas.SubstituiPorArquivo(pasta + QStringLiteral("/Teste_%1.stf").arg(i % arquivos, 4, 10, QLatin1Char('0')));
    });
    // Only the first recorded notice is printed.
    if (!avisos.avisos.isEmpty()) std::printf("load failed: %s\n", qPrintable(avisos.avisos.first()));
    // Slot 4 was last loaded at i = 199 (199 % 5 = 4), with Teste_0199.stf when there are 5000
    // files.
    std::printf("slot 4 holds %s with %d points\n", qPrintable(corridas.NomeExibido(4)), registros.Pontos(4));
    return 0;
}
