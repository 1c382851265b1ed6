/*
 * Builds one grid row per test slot (visibility check box, left and right colour marks, elided
 * name, close button), plus a clear-all button and a per-slot context menu, and passes every user
 * action to cCorridas by slot index. Apart from its widgets, the panel keeps only per-slot warning
 * texts and the slot its menu was opened for. Atualiza reads everything else back from cCorridas
 * each time nomesMudaram fires. The name labels are handled in eventFilter: a left release selects
 * the slot and a right release opens the menu.
 */
#include "records/ui/painelcorridas.h"

#include "records/corridas.h"
#include "records/ui/rotuloelidido.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QToolButton>

cPainelCorridas::cPainelCorridas(cCorridas& corridas, QWidget* pai) : QFrame(pai), m_corridas(corridas)
{
    setObjectName(QStringLiteral("fraCorridas"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // The whole panel uses an 8-point Arial font.
    setFont(QFont(QStringLiteral("Arial"), 8));

    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(4, 3, 3, 3);
    grade->setHorizontalSpacing(4);
    grade->setVerticalSpacing(1);
    for (int i = 0; i < cCorridas::NumCorridas; ++i) {
        chkCorrida[i] = new QCheckBox(this);
        chkCorrida[i]->setObjectName(QStringLiteral("chkCorrida_%1").arg(i));
        chkCorrida[i]->setToolTip(QStringLiteral("Mostrar as curvas deste teste"));
        // clicked fires only on a user click, so Atualiza's setChecked never calls ClicaCaixa.
        connect(chkCorrida[i], &QCheckBox::clicked, this, [this, i](bool marcada) { m_corridas.ClicaCaixa(i, marcada); });

        shpCorrida[i] = new cMarcaCor(m_corridas.CorEsquerda(i), this);
        shpCorrida[i]->setObjectName(QStringLiteral("shpCorrida_%1").arg(i));
        shpCorridaD[i] = new cMarcaCor(m_corridas.CorDireita(i), this);
        shpCorridaD[i]->setObjectName(QStringLiteral("shpCorridaD_%1").arg(i));

        lblCorridaS[i] = new cRotuloElidido(this);
        lblCorridaS[i]->setObjectName(QStringLiteral("lblCorridaS_%1").arg(i));
        lblCorridaS[i]->setCursor(Qt::PointingHandCursor);
        // Mouse events on the name go through eventFilter, which selects the slot or opens the
        // menu.
        lblCorridaS[i]->installEventFilter(this);

        cmdFechar[i] = new QToolButton(this);
        cmdFechar[i]->setObjectName(QStringLiteral("cmdFechar_%1").arg(i));
        cmdFechar[i]->setText(QStringLiteral("×"));
        cmdFechar[i]->setToolTip(QStringLiteral("Fechar este teste (o arquivo continua gravado)"));
        cmdFechar[i]->setAutoRaise(true);
        cmdFechar[i]->setFixedSize(14, 14);
        connect(cmdFechar[i], &QToolButton::clicked, this, [this, i] { m_corridas.ApagaTeste(i); });

        grade->addWidget(chkCorrida[i], i, 0);
        grade->addWidget(shpCorrida[i], i, 1);
        grade->addWidget(shpCorridaD[i], i, 2);
        grade->addWidget(lblCorridaS[i], i, 3);
        grade->addWidget(cmdFechar[i], i, 4);
    }
    grade->setColumnStretch(3, 1);

    cmdX = new QToolButton(this);
    cmdX->setObjectName(QStringLiteral("cmdX"));
    cmdX->setText(QStringLiteral("X"));
    cmdX->setToolTip(QStringLiteral("Limpa Testes da Tela"));
    cmdX->setFixedSize(20, 20);
    QFont f = cmdX->font();
    f.setBold(true);
    cmdX->setFont(f);
    // The clear-all button spans rows 0 and 1 in an extra column, held at the top right.
    grade->addWidget(cmdX, 0, 5, 2, 1, Qt::AlignTop | Qt::AlignRight);
    // Clearing every test asks first; one test closes from its own row.
    auto apagaTodos = [this] {
        if (m_corridas.ConfirmaApagaTodos()) m_corridas.ApagaTodos();
    };
    connect(cmdX, &QToolButton::clicked, this, apagaTodos);

    popMNU4 = new QMenu(this);
    popMNU4->setObjectName(QStringLiteral("popMNU4"));
    menuNovaCurvaCorridasS = popMNU4->addAction(QStringLiteral("&Mudar Teste..."));
    menuNovaCurvaCorridasS->setObjectName(QStringLiteral("menuNovaCurvaCorridasS"));
    menuApagarCurvaCorridasS = popMNU4->addAction(QStringLiteral("&Apagar Teste"));
    menuApagarCurvaCorridasS->setObjectName(QStringLiteral("menuApagarCurvaCorridasS"));
    menuApagarTdCurvasCorridasS = popMNU4->addAction(QStringLiteral("Apagar &Todos os Testes"));
    menuApagarTdCurvasCorridasS->setObjectName(QStringLiteral("menuApagarTdCurvasCorridasS"));
    popMNU4->addSeparator();
    menuReferenciaS = popMNU4->addAction(QStringLiteral("Usar como &Referência da Variação (%)"));
    menuReferenciaS->setObjectName(QStringLiteral("menuReferenciaS"));
    // Checkable so the menu shows whether the slot is the reference.
    menuReferenciaS->setCheckable(true);
    // m_menuCorrida is set by AbreMenu before the popup, so each menu action applies to the slot
    // it was opened for.
    connect(menuReferenciaS, &QAction::triggered, this, [this] { m_corridas.DefineReferencia(m_menuCorrida); });
    connect(menuNovaCurvaCorridasS, &QAction::triggered, this, [this] { m_corridas.MudaTeste(m_menuCorrida); });
    connect(menuApagarCurvaCorridasS, &QAction::triggered, this, [this] { m_corridas.ApagaTeste(m_menuCorrida); });
    connect(menuApagarTdCurvasCorridasS, &QAction::triggered, this, apagaTodos);

    connect(&m_corridas, &cCorridas::nomesMudaram, this, &cPainelCorridas::Atualiza);
    Atualiza();
}

void cPainelCorridas::Atualiza()
{
    for (int i = 0; i < cCorridas::NumCorridas; ++i) {
        // Blocked so the programmatic check does not pass as a user change.
        const QSignalBlocker bloqueio(chkCorrida[i]);
        chkCorrida[i]->setChecked(m_corridas.Visivel(i));
        const bool referencia = m_corridas.MostraReferencia(i);
        // The name, then " (Ref.)" when this slot is the reference, then the trimmed short warning
        // after a space; "T1" as the reference with warning "!" reads "T1 (Ref.) !".
        lblCorridaS[i]->setText(m_corridas.NomeExibido(i) + (referencia ? QStringLiteral(" (Ref.)") : QString()) +
                                (m_avisoCurto[size_t(i)].isEmpty() ? QString() : QStringLiteral(" ") + m_avisoCurto[size_t(i)].trimmed()));
        // The tooltip appears only when there is an explanation, which is shown with the name on
        // the next line.
        lblCorridaS[i]->setToolTip(m_avisoExplicacao[size_t(i)].isEmpty()
                                       ? QString()
                                       : m_avisoExplicacao[size_t(i)] + QStringLiteral("\n") + m_corridas.NomeExibido(i));
        QFont f = lblCorridaS[i]->font();
        // The current slot's name is bold.
        f.setBold(i == m_corridas.CorridaAtual());
        lblCorridaS[i]->setFont(f);
        lblCorridaS[i]->setEnabled(m_corridas.NomeHabilitado(i));
        shpCorrida[i]->DefineCor(m_corridas.CorEsquerda(i));
        shpCorridaD[i]->DefineCor(m_corridas.CorDireita(i));
        // Kept in the layout when hidden, so the names do not shift as tests come and go.
        QSizePolicy politica = cmdFechar[i]->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        cmdFechar[i]->setSizePolicy(politica);
        // The close button shows only for slots with a loaded test.
        cmdFechar[i]->setVisible(m_corridas.Carregada(i));
    }
}

void cPainelCorridas::DefineAvisoCurva(int slot, const QString& curto, const QString& explicacao)
{
    // Out-of-range slots are ignored.
    if (slot < 0 || slot >= cCorridas::NumCorridas) return;
    // Unchanged texts skip the full Atualiza pass.
    if (m_avisoCurto[size_t(slot)] == curto && m_avisoExplicacao[size_t(slot)] == explicacao) return;
    m_avisoCurto[size_t(slot)] = curto;
    m_avisoExplicacao[size_t(slot)] = explicacao;
    Atualiza();
}

void cPainelCorridas::AbreMenu(int slot)
{
    m_menuCorrida = slot;
    // The reference item is ticked for the reference slot and can be used only on a loaded slot.
    menuReferenciaS->setChecked(slot == m_corridas.Referencia());
    menuReferenciaS->setEnabled(m_corridas.Carregada(slot));
    // The menu opens 100 pixels from the panel's left, level with the top of the slot's name.
    const QPoint ponto(100, lblCorridaS[slot]->y());
    popMNU4->popup(mapToGlobal(ponto));
}

bool cPainelCorridas::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() != QEvent::MouseButtonRelease && e->type() != QEvent::MouseButtonPress &&
        e->type() != QEvent::MouseButtonDblClick)
        return QFrame::eventFilter(alvo, e);
    for (int i = 0; i < cCorridas::NumCorridas; ++i) {
        if (alvo != lblCorridaS[i]) continue;
        auto* m = static_cast<QMouseEvent*>(e);
        // Acts only on a release still inside the label, so dragging off cancels; press and double
        // click are swallowed.
        if (e->type() == QEvent::MouseButtonRelease && lblCorridaS[i]->rect().contains(m->position().toPoint())) {
            // Only the left button selects: the right one opens the menu and nothing else.
            if (m->button() == Qt::LeftButton) m_corridas.SelecionaCorrida(i);
            if (m->button() == Qt::RightButton) AbreMenu(i);
        }
        // Every mouse event on a name label is consumed, including ones from the middle button.
        return true;
    }
    return QFrame::eventFilter(alvo, e);
}

QSize cPainelCorridas::sizeHint() const
{
    // Each row is at least 16 pixels plus 1; with a 13-pixel font a row takes 17 pixels, and the
    // height is 17 per slot plus 8.
    const int linha = qMax(fontMetrics().height(), 16) + 1;
    return {200, linha * cCorridas::NumCorridas + 8};
}

QSize cPainelCorridas::minimumSizeHint() const
{
    const int linha = qMax(fontMetrics().height(), 16) + 1;
    // The same row height as sizeHint, with a narrower minimum width.
    return {130, linha * cCorridas::NumCorridas + 8};
}
