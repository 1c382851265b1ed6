#include "app/ui/teclasaquisicao.h"

#include "app/ui/frmgauges.h"
#include "app/ui/painelcomparacao.h"
#include "flow/ui/painelcontrole.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/ui/painelcorridas.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Widgets the operator types into: every key is theirs.
bool CaixaDeTexto(const QWidget* w)
{
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo && combo->isEditable();
}

// Widgets that move through their own contents with the arrows (lists, tables, sliders).
bool NavegaComSetas(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w) ||
            qobject_cast<const QAbstractSlider*>(w))
            return true;
        if (w->isWindow()) break;
    }
    return false;
}

} // namespace

cTeclasAquisicao::cTeclasAquisicao(frmGauges& janela, QWidget* centro) : QObject(centro), m_janela(janela)
{
    setObjectName(QStringLiteral("teclasAquisicao"));
    cmdLocal = new QPushButton(QStringLiteral("Novo Teste"), centro);
    cmdLocal->setObjectName(QStringLiteral("cmdLocal"));
    cmdLocal->setToolTip(QStringLiteral("Novo Teste (Ctrl+N)"));
    connect(cmdLocal, &QPushButton::clicked, &janela, &frmGauges::NovoTeste);

    // "I" or "O" clicked: the focus leaves the fan buttons for the first slot's box, so a later
    // key does not press them again. Only after the click: taking the focus from a button that is
    // still down would cancel the click.
    cPainelControle& k = janela.Controles();
    for (QPushButton* b : k.optLigaDesliga) {
        connect(b, &QPushButton::clicked, this, [this] {
            QCheckBox* caixa = m_janela.Comparacao().fraCorridas->chkCorrida[0];
            if (caixa->isVisible() && m_janela.Controles().optLigaDesliga[0]->isVisible())
                caixa->setFocus(Qt::OtherFocusReason);
        });
    }
}

bool cTeclasAquisicao::TeclasLivres(QObject* alvo) const
{
    const auto* w = qobject_cast<const QWidget*>(alvo);
    if (!w || w->window() != &m_janela) return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    const QWidget* foco = QApplication::focusWidget();
    return !(foco && foco->window() == &m_janela && CaixaDeTexto(foco));
}

bool cTeclasAquisicao::TrataTecla(QObject* alvo, QKeyEvent* e)
{
    if (e->type() != QEvent::KeyPress || !TeclasLivres(alvo)) return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool semModificador = mods == Qt::NoModifier;
    cSistema& s = m_janela.Sistema();
    cPainelControle& k = m_janela.Controles();
    switch (e->key()) {
    case Qt::Key_Space:
        if (!semModificador) return false;
        if (!e->isAutoRepeat()) m_janela.TeclaEspaco();
        return true;
    case Qt::Key_0:
        if (!semModificador) return false;
        // Refused, with a message, while the fan runs.
        if (!e->isAutoRepeat()) s.Calibracao.ZeraSensores();
        return true;
    default:
        break;
    }
    // The rest belong to the acquisition screen.
    if (m_janela.Comparacao().TelaVisualizacao) return false;
    const QWidget* foco = QApplication::focusWidget();
    switch (e->key()) {
    case Qt::Key_F:
        if (mods & ~Qt::ShiftModifier) return false;
        // Held down it would switch the fan on and off over and over.
        if (!e->isAutoRepeat()) AlternaVentilador();
        return true;
    case Qt::Key_A:
        if (mods != Qt::ShiftModifier) return false;
        if (!e->isAutoRepeat()) frmDadosCorrida::InicioFim = !frmDadosCorrida::InicioFim;
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!semModificador || NavegaComSetas(foco)) return false;
        QPushButton* passo = k.cmdSetPointMaisMenos[e->key() == Qt::Key_Up ? 0 : 1];
        if (passo->isEnabled()) passo->click();
        return true;
    }
    case Qt::Key_Right:
    case Qt::Key_Left: {
        // A widget that steps with them (the graph's cursor) keeps them while it has the focus.
        if (!semModificador || NavegaComSetas(foco) || (foco && foco->property("setasHorizontais").toBool())) return false;
        const int modo = s.Controle.ModoControle + (e->key() == Qt::Key_Right ? 1 : -1);
        if (modo >= 0 && modo <= 3) s.Controle.DefineModoControle(modo);
        return true;
    }
    default:
        return false;
    }
}

void cTeclasAquisicao::AlternaVentilador()
{
    cPainelControle& k = m_janela.Controles();
    QPushButton* b = k.optLigaDesliga[m_janela.Sistema().Controle.FluxoLigado ? 1 : 0];
    if (!b->isEnabled() || !b->isVisible()) return;
    b->setFocus(Qt::ShortcutFocusReason);
    b->click();
}
