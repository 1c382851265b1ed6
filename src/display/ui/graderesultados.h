// The results table on the main window (Grid1): a view of cTabelaResultados with the grid's
// column widths, a two-line fixed title (titles and units) and centred cells.
#pragma once

#include <QTableView>

class cTabelaResultados;

class cGradeResultados : public QTableView
{
    Q_OBJECT
public:
    explicit cGradeResultados(cTabelaResultados* modelo, QWidget* pai = nullptr);

    cTabelaResultados* Modelo() const { return m_modelo; }

private:
    void AjustaColunas();

    cTabelaResultados* m_modelo;
};
