// Time of the printed report: composing one page with five slots of 20 points (into an image at
// the page's pixels and into a PDF), and the print window's first preview on screen.
#include "base/avisos.h"
#include "base/funcoes.h"
#include "print/pagina.h"
#include "print/ui/frmprint.h"
#include "records/registros.h"
#include "settings/config.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The first call is timed on its own and kept out of the statistics; the vezes calls after it give
// the mean and, after sorting, the maximum as the last element.
void Mede(const char* nome, int vezes, const std::function<void()>& chamada)
{
    QElapsedTimer t;
    t.start();
    chamada(); // first call: fonts and caches cold
    const double primeira = t.nsecsElapsed() / 1e6;
    std::vector<double> ms;
    for (int i = 0; i < vezes; ++i) {
        t.restart();
        chamada();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    double soma = 0;
    for (double m : ms) soma += m;
    std::sort(ms.begin(), ms.end());
    std::printf("%-48s first %7.2f ms   mean %7.2f ms   max %7.2f ms   (%d calls)\n", nome, primeira, soma / vezes,
                ms.back(), vezes);
}

// Fills points 0 to 20 of columns 26, 31, 29, 28 and 27 in five slots, each named Teste_1.stf to
// Teste_5.stf with the same note; slot 0 point 10 has column 29 = 6.
void PreencheCincoSlots(cRegistrosTeste& r)
{
    for (int s = 0; s < 5; ++s) {
        auto& p = r.PontosTeste[size_t(s)];
        for (int l = 0; l <= 20; ++l) {
            p[26][size_t(l)] = l;
            p[31][size_t(l)] = 0.015 * l;
            p[29][size_t(l)] = 0.6 * l;
            p[28][size_t(l)] = l == 0 ? 0 : 12.0 * l + 7.0 * s - 0.2 * l * l;
            p[27][size_t(l)] = 27.5 + 0.1 * s + 0.05 * (l % 3);
        }
        r.UltimoPonto[size_t(s)] = 20;
        r.DadosTeste[size_t(s)][cRegistrosTeste::NomeArquivo] = QStringLiteral("Teste_%1.stf").arg(s + 1);
        r.DadosTeste[size_t(s)][cRegistrosTeste::Notas] = QStringLiteral("Cabeçote de teste, admissão");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SeparadorDecimal = 1;
    // At least 5 calls per measure; without an argument, 50.
    const int vezes = argc > 1 ? std::max(5, atoi(argv[1])) : 50;

    cRegistrosTeste r;
    PreencheCincoSlots(r);
    cEntradaPagina e;
    // All five slots are visible and the table is printed.
    e.Visivel = {true, true, true, true, true};
    e.ImprimirTabela = true;

    // The first preview is measured before anything else has warmed the fonts.
    {
        // The window and its config live only in this block, so it is destroyed before the page
        // timings.
        cAvisosRegistrados avisos;
        cConfig cfg;
        frmPrint janela(r, cfg, avisos);
        // Both questions get fixed answers: the page entry e and false.
        janela.EntradaAtual = [&] { return e; };
        janela.PerguntaApenasUltimo = [] { return false; };
        QElapsedTimer t;
        // Timed from just before Abre until the window is exposed and pending events are
        // processed; if the exposure wait gives up, the time still prints with a note.
        t.start();
        janela.Abre();
        const bool exposta = QTest::qWaitForWindowExposed(&janela);
        QCoreApplication::processEvents();
        std::printf("%-48s %7.2f ms%s\n", "print window: first preview on screen", t.nsecsElapsed() / 1e6,
                    exposta ? "" : " (window not exposed)");
    }

    for (auto o : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        // A4 with zero margins per orientation; TamanhoPagina gives the pixel size both
        // compositions use.
        const QPageLayout layout(QPageSize(QPageSize::A4), o, QMarginsF());
        const QSize pagina = TamanhoPagina(layout);
        const char* nome = o == QPageLayout::Portrait ? "portrait" : "landscape";
        // The composed image is discarded; only the time counts.
        Mede(qPrintable(QStringLiteral("compose page into image, %1").arg(QLatin1String(nome))), vezes,
             [&] { ImagemPagina(pagina, r, e); });
        // Buffer, writer and painter are made inside the call, so their setup and the painter's
        // end at scope exit, which finishes the PDF, are timed too.
        Mede(qPrintable(QStringLiteral("compose page into PDF (memory), %1").arg(QLatin1String(nome))), vezes, [&] {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            pdf.setPageLayout(layout);
            QPainter p(&pdf);
            // The target is the full page rectangle at the writer's own resolution, from the
            // origin.
            ComporNoDispositivo(p, QRect(QPoint(0, 0), layout.fullRectPixels(pdf.resolution()).size()), pagina, r, e);
        });
    }
    // A second argument names a folder where the composed pages are left to look at.
    if (argc > 2) {
        const QString pasta = QString::fromLocal8Bit(argv[2]);
        for (auto o : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            const QSize pagina = TamanhoPagina(QPageLayout(QPageSize(QPageSize::A4), o, QMarginsF()));
            const QString nome = o == QPageLayout::Portrait ? QStringLiteral("retrato") : QStringLiteral("paisagem");
            // Saves pagina_5x20_retrato.png and pagina_5x20_paisagem.png in the folder named by
            // argv[2].
            ImagemPagina(pagina, r, e, 1.5).save(pasta + QStringLiteral("/pagina_5x20_") + nome + QStringLiteral(".png"));
        }
    }
    return 0;
}
