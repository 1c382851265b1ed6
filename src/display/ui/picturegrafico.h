// The main window's graph surface picGrafico1: the graph drawn into its persistent picture, the
// cursor line and readouts painted over that picture, the axis captions and their menus.
#pragma once

#include "display/grafico.h"
#include "display/ui/picturebox.h"

#include <QWidget>
#include <array>

class QAction;
class QMenu;
class cRegistrosTeste;

// A clickable caption; 0 draws the text level, 90 reading upwards, 270 reading downwards.
class cRotuloEixo : public QWidget
{
    Q_OBJECT
public:
    cRotuloEixo(int angulo, QWidget* pai);

    QString Texto() const { return m_texto; }
    void DefineTexto(const QString& texto);
    QSize sizeHint() const override;

signals:
    void Clicado();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    int m_angulo;
    QString m_texto;
};

class cPictureGrafico : public cPictureBox
{
    Q_OBJECT
public:
    explicit cPictureGrafico(const cRegistrosTeste& registros, QWidget* pai = nullptr);

    // Variables, visible slots, colours, line width and grid: set them, then PlotaMatriz().
    cGrafico Grafico;

    cRotuloEixo* rlblYE = nullptr;
    cRotuloEixo* rlblYD = nullptr;
    cRotuloEixo* lblX = nullptr;
    QMenu* popMNUY = nullptr;
    QMenu* popMNUX = nullptr;
    // mnuV: 0 "Nenhum", 21..35 and the derived 40..43; mnuvX: 27..31. Other entries are null.
    std::array<QAction*, 44> mnuV{};
    std::array<QAction*, 32> mnuvX{};

    // Redraws the whole graph for the screen and refreshes the captions.
    void PlotaMatriz();
    // Moves the cursor to surface x; only the left button moves it.
    void Exibe_dados_Cursor(int y, int x, Qt::MouseButton botao);
    // Captions of the three axes (name and unit) from the current variables.
    void AtualizaTitulos();
    // Menu entries from the variable names.
    void AtualizaMenus();
    // False when the left caption names no variable (a saved selection that is not a variable).
    bool EixosIdentificados() const;

    bool CursorVisivel() const { return m_xCursor >= 0; }
    int XCursor() const { return m_xCursor; }
    // What the readout labels show for the current cursor.
    cLeiturasCursor Leituras() const { return Grafico.LeiturasCursor(m_xCursor); }

signals:
    // An axis variable was chosen from a menu (codes; 50 is "Nenhum").
    void VariaveisMudaram(int variavelX, int variavelYE, int variavelYD);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void EscolheVertical(int indice);
    void EscolheHorizontal(int indice);
    void PosicionaTitulos();

    const cRegistrosTeste& m_registros;
    bool m_menuEsquerdo = true;
    int m_xCursor = -1;
};
