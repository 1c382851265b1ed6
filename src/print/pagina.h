// The printed report page: two header pictures, the graph of the shown slots, one data block
// per printed slot with an optional table of its points, and the print date. Composed on any
// QPainter in page pixels (96 per inch, origin at the paper's top-left corner), so the preview,
// the picture export, the printer and the PDF share one drawing.
#pragma once

#include "display/grafico.h"
#include "records/registros.h"

#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

class QPainter;
class QPaintDevice;

// Fixed sizes of the two header pictures on the page.
inline constexpr QSize TamanhoHeader{289, 77};
inline constexpr QSize TamanhoHeaderUsuario{340, 85};
// Distance between two text lines of the block stack at the normal size.
inline constexpr int PassoLinha = 14;
// The plot keeps at least this height; the blocks are drawn smaller before it gets less.
inline constexpr int AlturaMinimaPlot = 180;

// What the page shows; the caller copies it from the main window.
struct cEntradaPagina {
    std::array<bool, NumCurvas> Visivel{true, false, false, false, false};
    std::array<QColor, NumCurvas> Cor = CoresCorrida;
    std::array<QColor, NumCurvas> CorD = CoresCorridaD;
    int VariavelX = 31;
    int VariavelYE = 28;
    int VariavelYD = 27;
    int EspessuraTraco = 1;
    bool Grade = true;
    bool ImprimirTabela = true;
    // Only slot 0 gets a data block.
    bool ApenasUltimo = false;
    QImage Header;
    QImage HeaderUsuario;
    QDateTime Momento;
};

// Where things fell on the page (for the tests and the preview).
struct cBlocoPagina {
    int slot = 0;
    // Lines of the block, top line first.
    int linhas = 0;
    bool tabela = false;
    QRect quadrado; // the colour square beside the top line
    QRect caixa;    // the whole block's text area
};

struct cGeometriaPagina {
    QSize pagina;
    QRect header, headerUsuario;
    cRetanguloPlot plot;
    int yGrafico = 0;
    int passo = PassoLinha;
    // True when the points tables were left out because the page could not hold them.
    bool tabelasOmitidas = false;
    QVector<cBlocoPagina> blocos;
    QRect impresso;
};

// The texts of one slot's block: the left column (lines L..L+4), the right column (L+1..L+4),
// and with the table its header and rows 1..N, each row as its five columns.
struct cTextosBloco {
    std::array<QString, 5> esquerda;
    std::array<QString, 4> direita;
    QStringList cabecalhoTabela;
    QVector<QStringList> linhasTabela;
};
// extras: derived quantities chosen on the graph's axes, printed as columns after the flow.
cTextosBloco TextosBloco(const cRegistrosTeste& r, int slot, bool tabela, const QVector<int>& extras = {});
// The derived quantities among the graph's vertical axes, in axis order, each once.
QVector<int> ColunasDerivadas(int variavelYE, int variavelYD);

// Slots that get a block, from the bottom of the page up (4..0, or only 0).
QVector<int> SlotsImpressos(const cRegistrosTeste& r, const cEntradaPagina& e);

// Size in page pixels of a page layout's whole paper.
QSize TamanhoPagina(const QPageLayout& layout);

// Composes the page of the given size on p (p already maps page pixels to the device).
cGeometriaPagina ComporPagina(QPainter& p, QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e);

// The page drawn into an image, escala device pixels per page pixel.
QImage ImagemPagina(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e, double escala = 1.0,
                    cGeometriaPagina* geometria = nullptr);

// The page on a paint device whose paper spans alvo (device pixels): scaled from page pixels,
// drawn as vectors and text.
cGeometriaPagina ComporNoDispositivo(QPainter& p, const QRect& alvo, QSize pagina, const cRegistrosTeste& r,
                                     const cEntradaPagina& e);

// Writes a one-page PDF of the given layout. False with a reason when the file cannot be written.
bool GravaPdf(const QString& caminho, const QPageLayout& layout, const cRegistrosTeste& r, const cEntradaPagina& e,
              QString& erro);

// Name proposed for a saved report: the test's file name with the given extension, or "Relatorio".
QString NomeRelatorio(const cRegistrosTeste& r, int slot, const QString& extensao);
