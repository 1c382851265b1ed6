// A drawing surface with a persistent picture: everything is drawn into an image that the
// widget only copies to the screen, so gauges draw the same way on and off screen.
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

class cPictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit cPictureBox(QWidget* pai = nullptr);

    // The surface, always the widget's size; a new size starts filled with CorFundo.
    QImage& Imagem();
    // Size including any frame (the bar's arrow and scale top are sized from it).
    QSize TamanhoExterno() const { return size(); }
    // Shows what was drawn into the image.
    void Atualiza() { update(); }

    QColor CorFundo() const { return m_corFundo; }
    void DefineCorFundo(const QColor& cor) { m_corFundo = cor; }

signals:
    void MouseDown(Qt::MouseButton botao, QPointF posicao);
    void DblClick();
    void Redimensionado(QSize tamanho);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QImage m_imagem;
    QColor m_corFundo;
};

// Surface image of a given size: opaque, 96 dpi so point sizes give the same pixels everywhere.
QImage NovaImagemSuperficie(QSize tamanho, const QColor& fundo);
