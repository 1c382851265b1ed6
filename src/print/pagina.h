// The printed report: on its first page two header pictures, the graph of the shown slots, one
// data block per printed slot with an optional table of its points, and the print date. What
// does not fit under the graph continues on further pages. Composed on any QPainter in page
// pixels (96 per inch, origin at the paper's top-left corner), so the preview, the picture
// export, the printer and the PDF share one drawing.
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
// The plot keeps at least this height; what does not fit under it continues on the next page.
inline constexpr int AlturaMinimaPlot = 180;
// Lines are drawn at most this much closer before the tables move to a further page.
inline constexpr int PassoMinimoTabelas = 12;
// Notes print on at most this many lines; a longer note ends in "...".
inline constexpr int MaxLinhasNotas = 6;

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
    // Columns of the results table (as the screen's table numbers them, 1..17) printed after
    // "Nº"; empty: the fixed columns and the graph's derived quantities.
    QVector<int> ColunasTabela;
    // Target pressure of the "Fluxo Alvo" column, PolH2O.
    int PressaoTesteAlvo = 28;
};

// The report's columns when the operator has chosen none: lift opening, L/D, flow, flow at the
// target pressure, Cd of the valve and the change against the reference.
QVector<int> ColunasRelatorioPadrao();
// The chosen columns kept beside the settings; the default when none were kept.
QVector<int> LeColunasRelatorio();
void GravaColunasRelatorio(const QVector<int>& colunas);

// Where things fell on the page (for the tests and the preview).
struct cBlocoPagina {
    int slot = 0;
    // Lines of the block, top line first.
    int linhas = 0;
    bool tabela = false;
    // Only the points table, under a line naming its test (on a continuation page).
    bool soTabela = false;
    // Lines the notes took.
    int linhasNotas = 1;
    QRect quadrado; // the colour square beside the top line
    QRect caixa;    // the whole block's text area
};

struct cGeometriaPagina {
    QSize pagina;
    // This page (0 the first) and the report's page count.
    int indice = 0;
    int paginas = 1;
    QRect header, headerUsuario;
    cRetanguloPlot plot;
    QRect legenda; // the graph's legend over the plot
    int yGrafico = 0;
    int passo = PassoLinha;
    // True when the points tables (or whole blocks) continue on the following pages.
    bool continua = false;
    QVector<cBlocoPagina> blocos;
    QRect impresso;
    QRect numeroPagina; // "Página n de m", on a report of more than one page
};

// The texts of one slot's block: the left column (the notes line, then four lines), the right
// column beside those four, and with the table its header and rows 1..N, each row as its five
// columns. The notes keep their line breaks ("\n"); they are wrapped when printed.
struct cTextosBloco {
    std::array<QString, 5> esquerda;
    std::array<QString, 4> direita;
    // The job's lines above the others, bottom up (none when the test has no job data).
    QStringList trabalhoEsquerda, trabalhoDireita;
    QStringList cabecalhoTabela;
    QVector<QStringList> linhasTabela;
};
// extras: derived quantities chosen on the graph's axes, printed as columns after the flow.
cTextosBloco TextosBloco(const cRegistrosTeste& r, int slot, bool tabela, const QVector<int>& extras = {});
// The block with the table's columns chosen by the operator: the screen table's own texts.
cTextosBloco TextosBlocoColunas(const cRegistrosTeste& r, int slot, const QVector<int>& colunas, int pressaoAlvo);
// Lines of "NOTAS  : " and the notes as printed within largura: a line break starts a new line,
// a long paragraph wraps at spaces, at most MaxLinhasNotas lines (the last ending in "..." when
// the note is longer). Lines after the first are indented by recuo pixels.
QStringList LinhasNotas(const QString& esquerda0, const QFont& fonte, double largura, double* recuo = nullptr);
// The derived quantities among the graph's vertical axes, in axis order, each once.
QVector<int> ColunasDerivadas(int variavelYE, int variavelYD);

// Slots that get a block, from the bottom of the page up (4..0, or only 0).
QVector<int> SlotsImpressos(const cRegistrosTeste& r, const cEntradaPagina& e);

// Size in page pixels of a page layout's whole paper.
QSize TamanhoPagina(const QPageLayout& layout);

// Pages the report takes on paper of the given size.
int ContaPaginas(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e);

// Composes page indice (0 the first) of the given size on p (p already maps page pixels to the
// device). A page past the last is blank.
cGeometriaPagina ComporPagina(QPainter& p, QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e,
                              int indice = 0);

// A page drawn into an image, escala device pixels per page pixel.
QImage ImagemPagina(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e, double escala = 1.0,
                    cGeometriaPagina* geometria = nullptr, int indice = 0);
// Every page, one under the other with a gap of espaco page pixels (for the preview and the
// picture export).
QImage ImagemPaginas(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e, double escala, int espaco,
                     QColor fundo, QVector<cGeometriaPagina>* geometrias = nullptr);

// A page on a paint device whose paper spans alvo (device pixels): scaled from page pixels,
// drawn as vectors and text.
cGeometriaPagina ComporNoDispositivo(QPainter& p, const QRect& alvo, QSize pagina, const cRegistrosTeste& r,
                                     const cEntradaPagina& e, int indice = 0);

// Writes the report as a PDF of the given layout, one PDF page per report page. False with a
// reason when the file cannot be written.
bool GravaPdf(const QString& caminho, const QPageLayout& layout, const cRegistrosTeste& r, const cEntradaPagina& e,
              QString& erro);

// Name proposed for a saved report: the test's file name with the given extension, or "Relatorio".
QString NomeRelatorio(const cRegistrosTeste& r, int slot, const QString& extensao);
