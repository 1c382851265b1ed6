/*
 * Builds the summary group box: ten caption and value pairs laid on a grid with a vertical
 * separator, filled from cCorridas. The constructor connects resumoPedido to AtualizaResumo and
 * dadosPedido to AtualizaDados, and then fills the panel once with AtualizaDados. Both update
 * slots hand ten value texts to Mostra, which also resets every caption. The event filter turns a
 * left click on the notes caption or the notes value into notasPedidas, and only when cCorridas
 * allows the notes to be edited.
 */
#include "records/ui/paineldadosensaio.h"

#include "records/corridas.h"
#include "records/ui/rotuloelidido.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Where each caption and its value sit: rows 0..2 in a left (60 %) and a right column, the
// longer values below on whole rows.
struct Posicao {
    int legenda;
    int valor;
    int linha;
    int coluna; // 0 left, 1 right, 2 the whole width
};
// Nine pairs are placed here: captions 0-4, 8, 6, 9 and 5 with values 0-5, 7, 8 and 9, so caption
// 7 and value 6 never enter the grid. For example, {6, 5, 3, 2} puts the diameters caption with
// value 5 across the whole of row 3.
constexpr Posicao Posicoes[] = {{0, 0, 0, 0}, {1, 1, 0, 1}, {2, 2, 1, 0}, {3, 3, 1, 1}, {4, 4, 2, 0},
                                {8, 8, 2, 1}, {6, 5, 3, 2}, {9, 9, 4, 2}, {5, 7, 5, 2}};

} // namespace

cPainelDadosEnsaio::cPainelDadosEnsaio(cCorridas& corridas, QWidget* pai)
    : QGroupBox(QStringLiteral("Dados do Ensaio"), pai), m_corridas(corridas)
{
    setObjectName(QStringLiteral("fraDadosEnsaio"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    for (int k = 0; k < 10; ++k) {
        lblDadosNome[k] = new QLabel(this);
        lblDadosNome[k]->setObjectName(QStringLiteral("lblDadosNome_%1").arg(k));
        lblDadosNome[k]->setTextFormat(Qt::PlainText);
        lblDados[k] = new cRotuloElidido(this);
        lblDados[k]->setObjectName(QStringLiteral("lblDados_%1").arg(k));
        QFont f = lblDados[k]->font();
        f.setBold(true);
        lblDados[k]->setFont(f);
    }
    // Both are hidden because Posicoes never places them; Mostra still sets their texts.
    lblDadosNome[7]->hide();
    lblDados[6]->hide();

    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setFrameShape(QFrame::VLine);
    Line2->setFrameShadow(QFrame::Sunken);

    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(6, 1, 6, 3);
    grade->setHorizontalSpacing(6);
    grade->setVerticalSpacing(0);
    for (const Posicao& p : Posicoes) {
        QLabel* legenda = lblDadosNome[p.legenda];
        legenda->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A value starts right after its caption and takes what is left of its cell.
        auto* linha = new QHBoxLayout;
        linha->setSpacing(4);
        linha->addWidget(legenda);
        linha->addWidget(lblDados[p.valor], 1);
        if (p.coluna == 2)
            grade->addLayout(linha, p.linha, 0, 1, 3);
        else
            grade->addLayout(linha, p.linha, p.coluna == 0 ? 0 : 2);
    }
    // The separator fills column 1 over rows 0-2, between the two columns; the whole-width rows
    // below span columns 0-2.
    grade->addWidget(Line2, 0, 1, 3, 1);
    // Stretches of 3 and 2 give the left column 3/5 of the spare width, which is the 60 %.
    grade->setColumnStretch(0, 3);
    grade->setColumnStretch(2, 2);

    // The notes value and the notes caption both accept the click, so each gets the filter and a
    // hand cursor.
    for (QWidget* w : {static_cast<QWidget*>(lblDados[7]), static_cast<QWidget*>(lblDadosNome[5])}) {
        w->setCursor(Qt::PointingHandCursor);
        w->installEventFilter(this);
    }
    lblDadosNome[5]->setToolTip(QStringLiteral("Editar as notas do teste"));

    connect(&m_corridas, &cCorridas::resumoPedido, this, &cPainelDadosEnsaio::AtualizaResumo);
    connect(&m_corridas, &cCorridas::dadosPedido, this, &cPainelDadosEnsaio::AtualizaDados);
    AtualizaDados();
}

void cPainelDadosEnsaio::Mostra(const std::array<QString, 10>& textos)
{
    // Captions are set again on every call, together with the values.
    const std::array<QString, 10> legendas = LegendasDadosEnsaio();
    for (int k = 0; k < 10; ++k) {
        lblDadosNome[k]->setText(legendas[k]);
        lblDados[k]->setText(textos[k]);
    }
}

void cPainelDadosEnsaio::AtualizaResumo() { Mostra(TextosResumo(m_corridas.Registros(), m_corridas.CorridaAtual())); }

void cPainelDadosEnsaio::AtualizaDados()
{
    // When NumPontos is unset, 0 points are passed.
    Mostra(TextosDados(m_corridas.Registros(), m_corridas.NumPontos ? m_corridas.NumPontos() : 0));
}

bool cPainelDadosEnsaio::eventFilter(QObject* alvo, QEvent* e)
{
    // Every release on the two notes widgets is consumed, whatever the button. Only a left click
    // with editable notes emits the signal.
    if ((alvo == lblDados[7] || alvo == lblDadosNome[5]) && e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && m_corridas.PodeEditarNotas()) emit notasPedidas();
        return true;
    }
    return QGroupBox::eventFilter(alvo, e);
}

QSize cPainelDadosEnsaio::sizeHint() const
{
    const int linha = fontMetrics().height();
    // Six rows plus one more font height and 12 pixels; a 13-pixel font gives 6·13 + 13 + 12 =
    // 103.
    return {385, 6 * linha + fontMetrics().height() + 12};
}

QSize cPainelDadosEnsaio::minimumSizeHint() const
{
    const int linha = fontMetrics().height();
    return {300, 6 * linha + fontMetrics().height() + 12};
}
