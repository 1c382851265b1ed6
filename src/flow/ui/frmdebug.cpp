#include "flow/ui/frmdebug.h"

#include "base/funcoes.h"
#include "base/ui/icone.h"
#include "base/registro.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

frmDEBUG::frmDEBUG(QWidget* pai) : QWidget(pai, Qt::Window)
{
    setObjectName(QStringLiteral("frmDEBUG"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Engenharia"));
    AplicaIcone(this);
    DEBUGText = new QPlainTextEdit(this);
    DEBUGText->setObjectName(QStringLiteral("DEBUGText"));
    DEBUGText->setReadOnly(true);
    DEBUGText->viewport()->installEventFilter(this);
    DEBUGText->setFont(QFont(QStringLiteral("Courier New"), 9));
    auto* l = new QVBoxLayout(this);
    l->addWidget(DEBUGText);
    resize(640, 480);
    auto& registro = cRegistroEventos::instancia();
    connect(&registro, &cRegistroEventos::novaLinha, this, &frmDEBUG::AcrescentaLinha);
    connect(&registro, &cRegistroEventos::limpo, DEBUGText, &QPlainTextEdit::clear);
}

void frmDEBUG::AcrescentaLinha(const QString& linha)
{
    // Newest line on top.
    QTextCursor c(DEBUGText->document());
    c.movePosition(QTextCursor::Start);
    c.insertText(linha + QLatin1Char('\n'));
    // Keep the log bounded: drop the oldest lines at the bottom.
    if (DEBUGText->blockCount() > 20000) {
        QTextCursor fim(DEBUGText->document());
        fim.movePosition(QTextCursor::End);
        fim.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 1000);
        fim.removeSelectedText();
    }
}

void frmDEBUG::showEvent(QShowEvent* e)
{
    cRegistroEventos::instancia().DefineAtivo(property("ModoDepuracao").toBool());
    QWidget::showEvent(e);
}

void frmDEBUG::hideEvent(QHideEvent* e)
{
    // A minimised window still counts as visible for the log.
    if (!isMinimized()) cRegistroEventos::instancia().DefineAtivo(false);
    QWidget::hideEvent(e);
}

bool frmDEBUG::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        cRegistroEventos::instancia().Limpa();
        return true;
    }
    return QWidget::eventFilter(alvo, e);
}
