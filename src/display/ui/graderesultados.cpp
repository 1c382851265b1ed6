#include "display/ui/graderesultados.h"

#include "display/tabelaresultados.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace {

constexpr int AlturaTitulos = (300 + 280) / 15;
constexpr int AlturaLinha = 280 / 15;

} // namespace

cGradeResultados::cGradeResultados(cTabelaResultados* modelo, QWidget* pai) : QTableView(pai), m_modelo(modelo)
{
    setObjectName(QStringLiteral("Grid1"));
    setModel(modelo);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(AlturaLinha);
    verticalHeader()->setMinimumSectionSize(AlturaLinha);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setFixedHeight(AlturaTitulos);
    // Rows as tall as the font needs (a larger font setting must not cut the numbers).
    verticalHeader()->setDefaultSectionSize(AlturaLinhaFonte());
    verticalHeader()->setMinimumSectionSize(AlturaLinhaFonte());
    connect(modelo, &QAbstractItemModel::columnsInserted, this, &cGradeResultados::AjustaColunas);
    connect(modelo, &QAbstractItemModel::columnsRemoved, this, &cGradeResultados::AjustaColunas);
    connect(modelo, &QAbstractItemModel::modelReset, this, &cGradeResultados::AjustaColunas);
    // A test's name row spans the table; the listing starts at its top, where the test in use is.
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
        // A lift sensor test's planned lift and difference only when one is listed.
        for (int c : {ColunaLevantePlanejado, ColunaDiferencaLevante}) setColumnHidden(c, !m_modelo->ComLevanteMedido());
        clearSpans();
        for (int r = 0; r < m_modelo->rowCount(); ++r)
            if (m_modelo->LinhaDeNome(r + LinhasFixasTabela)) setSpan(r, 0, 1, NumColunasTabela);
        scrollToTop();
    });
    // Unit changes rename the titles.
    connect(modelo, &QAbstractItemModel::headerDataChanged, this, &cGradeResultados::AjustaColunas);
    AjustaColunas();
}

int cGradeResultados::AlturaLinhaFonte() const { return qMax(AlturaLinha, fontMetrics().height() + 4); }

int cGradeResultados::LarguraColuna(int coluna) const
{
    // As wide as its two title lines and a long value ("-1234,567"); the number column as
    // wide as a three-digit row number.
    const QFontMetrics celula(font());
    const QFontMetrics titulo(horizontalHeader()->font());
    int w = celula.horizontalAdvance(coluna == 0 ? QStringLiteral("000") : QStringLiteral("-1234,567"));
    for (const QString& l : m_modelo->headerData(coluna, Qt::Horizontal).toString().split(QLatin1Char('\n')))
        w = qMax(w, titulo.horizontalAdvance(l));
    return w + 12;
}

int cGradeResultados::LarguraBase() const
{
    int total = 0;
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        if (!isColumnHidden(c)) total += LarguraColuna(c);
    return total;
}

int cGradeResultados::LarguraNecessaria() const
{
    return LarguraBase() + 2 * frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 1;
}

int cGradeResultados::AlturaParaLinhas(int linhas, int largura) const
{
    const int quadro = 2 * frameWidth();
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The sideways bar shows only when the columns cannot all fit (a vertical bar is allowed for).
    const bool comBarra = LarguraBase() > largura - quadro - barra;
    return quadro + horizontalHeader()->height() + linhas * AlturaLinhaFonte() + (comBarra ? barra : 0);
}

void cGradeResultados::AjustaColunas()
{
    // The grid's widths are the least each column needs; a wider table shares its room among
    // them, so every column shows without a sideways scroll bar.
    const int n = m_modelo->columnCount();
    const int base = LarguraBase();
    int livre = viewport()->width();
    // Keep room for the vertical bar whether or not it shows, so widths do not flip with it.
    if (verticalScrollBar() && !verticalScrollBar()->isVisible())
        livre -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const double escala = base > 0 && livre > base ? double(livre) / base : 1.0;
    int usado = 0, ultima = -1;
    for (int c = 0; c < n; ++c) {
        if (isColumnHidden(c)) continue;
        const int w = int(LarguraColuna(c) * escala);
        setColumnWidth(c, w);
        usado += w;
        ultima = c;
    }
    // Rounding leftovers go to the last column.
    if (escala > 1 && ultima >= 0 && usado < livre) setColumnWidth(ultima, columnWidth(ultima) + livre - usado);
}

void cGradeResultados::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    AjustaColunas();
}
