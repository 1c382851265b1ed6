/*
 * Turns mouse drags on two separator lines into shares of spans that the layout sets. The layout
 * callback Dispoe then places the widgets from those shares. One event filter on both lines
 * handles press, move, release and double click. The shares are read from the window-geometry INI
 * file under two keys, and a negative share means that none is set.
 */
#include "app/ui/divisores.h"

#include "app/ui/geometriajanela.h"

#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QSettings>

namespace {
const QString ChaveTabela = QStringLiteral("Principal/DivisorTabela");
const QString ChaveColuna = QStringLiteral("Principal/DivisorColuna");

QFrame* NovaLinha(QWidget* centro, const char* nome, bool horizontal)
{
    auto* l = new QFrame(centro);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    l->setFrameShadow(QFrame::Sunken);
    l->setCursor(horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    l->setToolTip(QStringLiteral("Arraste para mudar os tamanhos; clique duas vezes para voltar ao normal"));
    return l;
}

// A stored ratio that is not a share (a hand-edited file) is the layout's own.
double RazaoLida(const QVariant& v)
{
    bool ok = false;
    const double r = v.toDouble(&ok);
    // Only values strictly between 0 and 1 are kept: "0.4" gives 0.4, while "1.2", "0" or text
    // give -1.
    return ok && r > 0 && r < 1 ? r : -1;
}
} // namespace

cDivisoresAquisicao::cDivisoresAquisicao(QWidget* centro) : QObject(centro)
{
    linhaTabela = NovaLinha(centro, "linhaDivisorTabela", true);
    linhaColuna = NovaLinha(centro, "linhaDivisorColuna", false);
    // The object filters its own lines' mouse events.
    linhaTabela->installEventFilter(this);
    linhaColuna->installEventFilter(this);
}

void cDivisoresAquisicao::Carrega()
{
    QSettings s(CaminhoGeometriaJanela(), QSettings::IniFormat);
    m_razaoTabela = RazaoLida(s.value(ChaveTabela));
    m_razaoColuna = RazaoLida(s.value(ChaveColuna));
}

void cDivisoresAquisicao::Guarda() const
{
    // When not remembering, nothing is written, but the dragged shares still hold for this run.
    if (!lembra) return;
    QSettings s(CaminhoGeometriaJanela(), QSettings::IniFormat);
    for (const auto& [chave, razao] : {std::pair{ChaveTabela, m_razaoTabela}, std::pair{ChaveColuna, m_razaoColuna}}) {
        // A negative share removes the key, so the next Carrega reads -1.
        if (razao > 0) s.setValue(chave, razao);
        else s.remove(chave);
    }
    s.sync();
}

bool cDivisoresAquisicao::eventFilter(QObject* alvo, QEvent* e)
{
    const bool tabela = alvo == linhaTabela;
    // Events for any other watched object take the default path.
    if (!tabela && alvo != linhaColuna) return QObject::eventFilter(alvo, e);
    auto* linha = static_cast<QFrame*>(alvo);
    const auto t = e->type();
    // Non-mouse events on the lines, such as paint, are not consumed.
    if (t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonPress && t != QEvent::MouseMove &&
        t != QEvent::MouseButtonRelease)
        return false;
    auto* m = static_cast<QMouseEvent*>(e);
    switch (t) {
    case QEvent::MouseButtonDblClick:
        (tabela ? m_razaoTabela : m_razaoColuna) = -1;
        Guarda();
        if (Dispoe) Dispoe();
        return true;
    case QEvent::MouseButtonPress:
        // m_pega is where the line was grabbed, measured from its own edge, along the axis it
        // moves on.
        m_pega = tabela ? int(m->position().y()) : int(m->position().x());
        return true;
    case QEvent::MouseMove: {
        // Hover moves without the left button pass on.
        if (!(m->buttons() & Qt::LeftButton)) return false;
        const auto [de, ate] = tabela ? m_faixaTabela : m_faixaColuna;
        // Spans under 20 px are too small to divide; the move is consumed and changes nothing.
        if (ate - de < 20) return true;
        // Example: line at y = 300, grabbed at 2, pointer at 12 gives pos = 310; with a span of
        // 140..540 the share is (310 - 140) / 400 = 0.425.
        const int pos = tabela ? linha->y() + int(m->position().y()) - m_pega
                               : linha->x() + int(m->position().x()) - m_pega;
        // The layout bounds the result; here only a share strictly inside the span is kept.
        (tabela ? m_razaoTabela : m_razaoColuna) = qBound(0.01, double(pos - de) / (ate - de), 0.99);
        if (Dispoe) Dispoe();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Writing only on release stores the final place once rather than on every move.
        Guarda();
        return true;
    default:
        return false;
    }
}
