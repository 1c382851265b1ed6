/*
 * Shows engine-analysis estimates in a frame holding a bold title over a read-only table, hidden
 * when built. Atualiza rebuilds the whole table from a list of lines and keeps AlgumComMotor's
 * result in m_temDados; AlturaIdeal then gives the height that shows the title, the titles row and
 * every row.
 */
#include "display/ui/painelmotor.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

cPainelMotor::cPainelMotor(QWidget* pai) : QFrame(pai)
{
    setObjectName(QStringLiteral("fraAnaliseMotor"));
    auto* l = new QVBoxLayout(this);
    // Top margin 2 and spacing 2 make the 4 pixels AlturaIdeal adds between title and table.
    l->setContentsMargins(0, 2, 0, 0);
    l->setSpacing(2);
    lblTitulo = new QLabel(QStringLiteral("Análise do motor (estimativas; veja o manual)"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTituloMotor"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    lblTitulo->setFont(f);
    grdMotor = new QTableWidget(this);
    grdMotor->setObjectName(QStringLiteral("grdMotor"));
    grdMotor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMotor->setSelectionMode(QAbstractItemView::NoSelection);
    grdMotor->verticalHeader()->hide();
    grdMotor->horizontalHeader()->setStretchLastSection(true);
    grdMotor->setTextElideMode(Qt::ElideMiddle);
    grdMotor->setWordWrap(false);
    l->addWidget(lblTitulo);
    l->addWidget(grdMotor, 1);
    hide();
}

void cPainelMotor::Atualiza(const QVector<cLinhaMotor>& linhas, const std::array<QColor, NumCurvas>& cores)
{
    m_temDados = AlgumComMotor(linhas);
    const QStringList titulos = TitulosMotor();
    grdMotor->setColumnCount(int(titulos.size()));
    grdMotor->setHorizontalHeaderLabels(titulos);
    grdMotor->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList textos = TextosLinhaMotor(linhas[i]);
        // The line's slot picks its colour, clamped into the palette: a slot of -1 takes colour 0,
        // one past the end the last colour.
        const QColor cor = cores[size_t(qBound(0, linhas[i].slot, NumCurvas - 1))];
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            item->setForeground(cor);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            grdMotor->setItem(i, c, item);
        }
    }
    grdMotor->resizeRowsToContents();
    // A long file name gives way to the figures.
    grdMotor->resizeColumnsToContents();
    // Capped at 170 pixels after sizing to content; the middle elide mode set in the constructor
    // cuts the middle of a longer name.
    grdMotor->setColumnWidth(0, qMin(grdMotor->columnWidth(0), 170));
}

int cPainelMotor::AlturaIdeal() const
{
    int h = lblTitulo->sizeHint().height() + 4 + grdMotor->horizontalHeader()->sizeHint().height() + 2 * grdMotor->frameWidth();
    for (int r = 0; r < grdMotor->rowCount(); ++r) h += grdMotor->rowHeight(r);
    // A horizontal scroll bar on a narrow table.
    return h + grdMotor->horizontalScrollBar()->sizeHint().height();
}
