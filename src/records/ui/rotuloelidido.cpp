/*
 * Implements the eliding label and the colour marker. The label draws through TextoVisivel, which
 * turns line breaks into spaces and cuts the text at the contents width. Its tool-tip handling
 * compares that drawn text with the flattened whole to decide whether to show the full text. The
 * marker paints its colour inside a one-pixel black frame and repaints when DefineCor changes it.
 */
#include "records/ui/rotuloelidido.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace {

QString UmaLinha(QString t)
{
    // CR LF is replaced first, so it becomes one space and not two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

} // namespace

cRotuloElidido::cRotuloElidido(QWidget* pai) : QLabel(pai)
{
    setTextFormat(Qt::PlainText);
    // An Ignored width lets the layout shrink the label below its text, and a Fixed height keeps
    // it one line high.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString cRotuloElidido::TextoVisivel() const
{
    return fontMetrics().elidedText(UmaLinha(text()), Qt::ElideRight, contentsRect().width());
}

QSize cRotuloElidido::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // At its narrowest the label still holds the ellipsis, plus 4 pixels.
    return {fm.horizontalAdvance(QStringLiteral("…")) + 4, fm.height()};
}

QSize cRotuloElidido::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(UmaLinha(text())) + 4, fm.height()};
}

void cRotuloElidido::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(), TextoVisivel(),
                          foregroundRole());
}

bool cRotuloElidido::event(QEvent* e)
{
    // The whole text when part of it is hidden; any tool tip set by hand otherwise.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* ajuda = static_cast<QHelpEvent*>(e);
        if (TextoVisivel() != UmaLinha(text()))
            QToolTip::showText(ajuda->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

cMarcaCor::cMarcaCor(const QColor& cor, QWidget* pai) : QWidget(pai), m_cor(cor)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void cMarcaCor::DefineCor(const QColor& cor)
{
    m_cor = cor;
    update();
}

void cMarcaCor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // The black rect is drawn first; the colour then covers all of it except a one-pixel frame.
    p.fillRect(rect().adjusted(1, 1, -1, -1), m_cor);
}
