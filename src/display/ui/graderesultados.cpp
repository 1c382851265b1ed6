#include "display/ui/graderesultados.h"

#include "display/tabelaresultados.h"

#include <QHeaderView>

namespace {

// Widths in pixels (15 twips to the pixel): 650 for the number, 1200 for the test pressure,
// 1450 for the target pressure, 1400 for the standard flow and the change, 1100 for the others.
int LarguraColuna(int coluna)
{
    switch (coluna) {
    case 0: return 650 / 15;
    case 1: return 1200 / 15;
    case 9: return 1450 / 15;
    // The derived quantities' titles are longer.
    case PrimeiraColunaDerivada:
    case PrimeiraColunaDerivada + 3: return 1400 / 15;
    default: return 1100 / 15;
    }
}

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
    AjustaColunas();
}

void cGradeResultados::AjustaColunas()
{
    for (int c = 0; c < m_modelo->columnCount(); ++c) setColumnWidth(c, LarguraColuna(c));
}
