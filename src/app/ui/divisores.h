// The two handles of the acquisition screen the operator can drag: between the results table
// and the graph, and between the table/graph column and the dials. Where they were left is
// kept beside the window's geometry; a double click gives the layout back its own proportions.
#pragma once

#include <QObject>
#include <functional>

class QFrame;
class QWidget;

class cDivisoresAquisicao : public QObject
{
    Q_OBJECT
public:
    explicit cDivisoresAquisicao(QWidget* centro);

    QFrame* linhaTabela = nullptr;  // horizontal: the table above, the graph below
    QFrame* linhaColuna = nullptr;  // vertical: the table and graph left, the dials right

    // Share of the span given to the table (height) and to the table/graph column (width);
    // negative while the layout's own proportion holds.
    double RazaoTabela() const { return m_razaoTabela; }
    double RazaoColuna() const { return m_razaoColuna; }
    // The spans the ratios are taken of, set by the layout every time it places the handles.
    void DefineFaixaTabela(int de, int ate) { m_faixaTabela = {de, ate}; }
    void DefineFaixaColuna(int de, int ate) { m_faixaColuna = {de, ate}; }

    // Reads where the handles were left; Guarda writes it after every drag when remembering.
    void Carrega();
    bool lembra = false;

    std::function<void()> Dispoe;

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void Guarda() const;

    double m_razaoTabela = -1;
    double m_razaoColuna = -1;
    std::pair<int, int> m_faixaTabela{0, 1};
    std::pair<int, int> m_faixaColuna{0, 1};
    int m_pega = 0;
};
