#include "base/ui/arearolavel.h"

#include <QScreen>
#include <QScrollBar>
#include <QStyle>

cAreaRolavel::cAreaRolavel(QWidget* pai) : QScrollArea(pai)
{
    setObjectName(QStringLiteral("areaRolavel"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The controls take the focus; Tab to one out of sight scrolls it into view.
    setFocusPolicy(Qt::NoFocus);
    auto* corpo = new QWidget;
    corpo->setObjectName(QStringLiteral("corpoRolavel"));
    setWidget(corpo);
    // The body keeps the window's own background.
    viewport()->setAutoFillBackground(false);
    corpo->setAutoFillBackground(false);
}

QSize cAreaRolavel::sizeHint() const
{
    const QSize corpo = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) : QSize(0, 0);
    const int quadro = 2 * frameWidth();
    return corpo + QSize(quadro, quadro);
}

QSize cAreaRolavel::minimumSizeHint() const
{
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return QSize(4 * barra, 4 * barra);
}

void LimitaATela(QWidget* janela)
{
    const QScreen* tela = janela->screen();
    if (!tela) return;
    // Title bar and frame, which the window manager adds around the window.
    const QRect livre = tela->availableGeometry().adjusted(0, 0, -8, -36);
    // Whole wherever the screen allows (Qt would open a window with a scrolling body at two
    // thirds of the screen), smaller and scrolling where it does not.
    const QSize tamanho = janela->sizeHint().boundedTo(livre.size()).expandedTo(janela->minimumSize());
    if (tamanho != janela->size()) janela->resize(tamanho);
    QRect r = janela->geometry();
    if (!livre.contains(r)) {
        r.moveRight(qMin(r.right(), livre.right()));
        r.moveBottom(qMin(r.bottom(), livre.bottom()));
        r.moveLeft(qMax(r.left(), livre.left()));
        r.moveTop(qMax(r.top(), livre.top() + 28));
        janela->move(r.topLeft());
    }
}
