#include "display/ui/picturebox.h"

#include "display/geometriagauge.h"

#include <QMouseEvent>
#include <QPainter>

QImage NovaImagemSuperficie(QSize tamanho, const QColor& fundo)
{
    QImage img(tamanho.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    // 3780 dots per metre reads back as 96 dpi.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(fundo);
    return img;
}

cPictureBox::cPictureBox(QWidget* pai) : QWidget(pai), m_corFundo(CorFundoJanela)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage& cPictureBox::Imagem()
{
    // A hidden widget gets its resize event only when shown; its size is already right.
    if (m_imagem.size() != size()) m_imagem = NovaImagemSuperficie(size(), m_corFundo);
    return m_imagem;
}

void cPictureBox::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    p.drawImage(e->rect().topLeft(), Imagem(), e->rect());
}

void cPictureBox::resizeEvent(QResizeEvent* e)
{
    Imagem();
    emit Redimensionado(e->size());
}

void cPictureBox::mousePressEvent(QMouseEvent* e) { emit MouseDown(e->button(), e->position()); }

// The second press of a double click is not a MouseDown.
void cPictureBox::mouseDoubleClickEvent(QMouseEvent*) { emit DblClick(); }
