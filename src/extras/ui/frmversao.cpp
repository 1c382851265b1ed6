/*
 * About dialog. Fixed labels are placed from a table; a press on the background, Fechar, Enter or
 * Esc hides the dialog. Two labels are active through the event filter: the version label counts
 * clicks and opens the game on the third, and the address label opens the home page. All the other
 * labels are transparent to the mouse, so a press on them reaches the dialog's mousePressEvent.
 */
#include "extras/ui/frmversao.h"

#include "base/funcoes.h"
#include "extras/lancamentos.h"
#include "extras/ui/frmoculto.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

frmVersao::frmVersao(cAvisos& avisos, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint),
      m_avisos(avisos)
{
    setObjectName(QStringLiteral("frmVersao"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Versão"));
    // Room below the texts for the close button.
    setFixedSize(3810 / 15, 4695 / 15 + 40);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    // indice picks the object name (Label%1) and the Label slot; topo / 15 gives the y in pixels,
    // so 2385 puts Label10 at 159.
    const struct {
        int indice, topo;
        QString texto;
    } linhas[] = {
        {0, 180, NomePrograma},
        {1, 600, QStringLiteral("Versão: 1.52.a")},
        {3, 1560, QStringLiteral("Kelvarto Equipamentos Ltda.")},
        {6, 1800, QStringLiteral("Campinas - SP - Brasil")},
        {10, 2385, QStringLiteral("www.kelvarto.com.br")},
        {5, 2820, QString()},
        {2, 3435, QStringLiteral("Desenvolvido por:")},
        {8, 3720, QStringLiteral("© Kelvarto - Todos os direitos reservados")},
        {9, 4260, QStringLiteral("suporte@kelvarto.com.br")},
    };
    for (const auto& l : linhas) {
        auto* r = new QLabel(l.texto, this);
        r->setObjectName(QStringLiteral("Label%1").arg(l.indice));
        r->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        r->setFont(QFont(QStringLiteral("Arial"), 10));
        // Each label spans the dialog's width less 4 px on each side and is 22 px high.
        r->setGeometry(4, l.topo / 15, width() - 8, 22);
        Label[l.indice] = r;
    }
    QFont titulo(QStringLiteral("Arial"), 12, QFont::Bold);
    Label[0]->setFont(titulo);
    QFont negrito(QStringLiteral("Arial"), 10, QFont::Bold);
    Label[1]->setFont(negrito);
    Label[1]->setCursor(Qt::PointingHandCursor);
    Label[1]->setToolTip(QStringLiteral("Clique!!!!!"));
    // The filter sends presses on the version and address labels to eventFilter.
    Label[1]->installEventFilter(this);
    Label[10]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); text-decoration: underline;"));
    Label[10]->setCursor(Qt::PointingHandCursor);
    Label[10]->installEventFilter(this);
    // Labels other than the two active ones let clicks through to the background.
    for (QLabel* r : Label)
        if (r && r != Label[1] && r != Label[10]) r->setAttribute(Qt::WA_TransparentForMouseEvents);

    // A visible way out besides a click anywhere and the close box (Enter and Esc too).
    cmdFechar = new QPushButton(QStringLiteral("Fechar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdFechar->setDefault(true);
    cmdFechar->setGeometry((width() - 88) / 2, height() - 36, 88, 28);
    // The button only hides the dialog, so the same object, and its click count, serves the next
    // showing.
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::hide);
}

void frmVersao::mousePressEvent(QMouseEvent* e)
{
    // Accepted, the press does not reach the parent.
    e->accept();
    hide();
}

bool frmVersao::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (o == Label[1]) {
            CliqueVersao();
            // Returning true stops the label itself from handling the press.
            return true;
        }
        if (o == Label[10]) {
            // The page is opened, then the dialog hides; any failure is reported through m_avisos.
            AbrePaginaInicial(m_avisos);
            hide();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmVersao::CliqueVersao()
{
    // The count is never reset. Clicks 1 and 2 do nothing; from the third on, each click hides the
    // dialog and opens the game, including after the dialog is shown again.
    ++m_cliques;
    if (m_cliques > 2) {
        hide();
        // No avisos is passed, so the game ends with a standard message box. Its parent is the
        // dialog's parent, so the game stays up after the dialog hides.
        AbreJogo(parentWidget());
    }
}
