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
    // Height that shows the titles and this many whole rows at the given width.
    int AlturaParaLinhas(int linhas, int largura) const;
    // Width that shows every column at its least width, the frame and a vertical bar included.
    int LarguraNecessaria() const;
    // Column widths for the table's width: the grid's own, or stretched to fill the room.
    void AjustaColunas();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    int AlturaLinhaFonte() const;
    int LarguraBase() const;
    int LarguraColuna(int coluna) const;

    cTabelaResultados* m_modelo;
};
