/*
 * Builds the dialog that picks what the selectable dial shows and lists gauge 0's range from the
 * settings. It has four read-only range boxes, thirteen radio buttons whose group ids are the
 * panel's quantity codes, and the apply, close and help buttons. Preenche fills the boxes at
 * construction and on every show. A radio click writes its code straight into the panel, while
 * apply asks the panel, through code 33, to redraw the face before the dialog hides.
 */
#include "display/ui/frmconfgauge.h"

#include "settings/notificadorconfig.h"

#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"
#include "display/ui/painelgauges.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmConfGauge::frmConfGauge(cPainelGauges& gauges, const cConfig& config, cAvisos* avisos, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_gauges(gauges), m_config(config), m_avisos(avisos)
{
    setObjectName(QStringLiteral("frmConfGauge"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Gauges"));
    AplicaIcone(this);
    setStyleSheet(QStringLiteral("QDialog#frmConfGauge{background:rgb(192,202,192)}"));
    auto* principal = new QVBoxLayout(this);
    lblGauge = new QLabel(this);
    lblGauge->setObjectName(QStringLiteral("lblGauge"));
    lblGauge->setAlignment(Qt::AlignCenter);
    lblGauge->setStyleSheet(QStringLiteral("background:rgb(255,128,128)"));
    lblGauge->setMinimumHeight(fontMetrics().height() + 6);
    principal->addWidget(lblGauge);

    auto* dados = new QGridLayout;
    const char* const nomes[] = {"Máximo", "Limite Superior", "Limite Inferior", "Mínimo"};
    // Built from the last box down: box k sits on row 3 - k, so box 3 (Mínimo) heads the column
    // and box 0 (Máximo) ends it.
    for (int k = 3; k >= 0; --k) {
        txtDados[size_t(k)] = new QLineEdit(this);
        txtDados[size_t(k)]->setObjectName(QStringLiteral("txtDados_%1").arg(k));
        // Shown, not edited: read only keeps the numbers as legible as any other box.
        txtDados[size_t(k)]->setReadOnly(true);
        txtDados[size_t(k)]->setFocusPolicy(Qt::NoFocus);
        txtDados[size_t(k)]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000,00")) + 14);
        dados->addWidget(new QLabel(QString::fromUtf8(nomes[k]), this), 3 - k, 0);
        dados->addWidget(txtDados[size_t(k)], 3 - k, 1);
    }
    dados->setColumnStretch(2, 1);
    principal->addLayout(dados);

    auto* quadro = new QFrame(this);
    quadro->setFrameShape(QFrame::Box);
    auto* opcoes = new QGridLayout(quadro);
    const char* const escolhas[] = {"Nenhum", "Pressão de Teste", "Pressão de Fluxo", "Fluxo", "Pressão Auxiliar",
                                    "Velocidade", "Analógico 0", "Analógico 1", "Analógico 2", "Abertura de Válvula",
                                    "Fluxo à Diferença\nde Pressão Alvo", "RPM Swirl", "Fluxo Padrão"};
    m_grupo = new QButtonGroup(this);
    for (int k = 0; k < int(optVariavel.size()); ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(escolhas[k]), quadro);
        b->setObjectName(QStringLiteral("optVariavel_%1").arg(k));
        optVariavel[size_t(k)] = b;
        m_grupo->addButton(b, k);
        // Seven per column: codes 0 to 6 fill the left column and 7 to 12 the right; code 9, for
        // example, lands on row 2 of column 1.
        opcoes->addWidget(b, k < 7 ? k : k - 7, k < 7 ? 0 : 1);
    }
    // The quantity the dial shows now is the one marked.
    optVariavel[size_t(qBound(0, m_gauges.VariavelGauge, int(optVariavel.size()) - 1))]->setChecked(true);
    principal->addWidget(quadro);
    // The live pipeline shows the new quantity from its next update; the face waits for "Aplica".
    connect(m_grupo, &QButtonGroup::idClicked, this, [this](int k) {
        // Group ids equal the codes, so the clicked id is the code itself; code 0 leaves caption
        // and unit as they were, since SelecionaVarGauge ignores it.
        m_gauges.VariavelGauge = k;
        m_gauges.SelecionaVarGauge(k);
        cNotificadorConfig::instancia().AnunciaMudanca();
    });

    auto* botoes = new QHBoxLayout;
    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    cmdSalva = new QPushButton(QStringLiteral("Aplicar no Gauge"), this);
    cmdSalva->setObjectName(QStringLiteral("cmdSalva"));
    cmdSalva->setStyleSheet(QStringLiteral("background:rgb(255,224,192)"));
    cmdFechar = new QPushButton(QStringLiteral("Fechar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    // With auto-default off, no button becomes the default as focus moves, so Enter presses none
    // of them.
    for (QPushButton* b : {cmdAjuda, cmdSalva, cmdFechar}) b->setAutoDefault(false);
    // Action, close, help: the order of every settings window.
    botoes->addStretch();
    botoes->addWidget(cmdSalva);
    botoes->addWidget(cmdFechar);
    botoes->addWidget(cmdAjuda);
    principal->addLayout(botoes);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] {
        // Help opens only when a notices object was given; otherwise the click does nothing.
        if (m_avisos) AbreManual(SecaoManual::Gauges, *m_avisos);
    });
    connect(cmdSalva, &QPushButton::clicked, this, [this] {
        // Code 33 is no quantity: it makes the panel recompute the range for the current code,
        // redraw the face and then the needle or dashes, and does nothing before the window has
        // its layout.
        m_gauges.SelecionaVarGauge(33);
        // The scales just applied are kept at once.
        cNotificadorConfig::instancia().AnunciaMudanca();
        hide();
    });
    // Hiding keeps the dialog alive, so the panel reopens it with the same marked choice.
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::hide);
    Preenche();
}

void frmConfGauge::Preenche()
{
    // Box k takes entry 3 - k of gauge 0's settings, converted to the velocity unit with two
    // decimals: box 0 shows entry 3.
    for (int k = 0; k < 4; ++k)
        txtDados[size_t(k)]->setText(FormataNumero(ConverteVelocidade(m_config.Gauge[0][size_t(3 - k)]), 2));
}

void frmConfGauge::showEvent(QShowEvent* e)
{
    // Refilled on each show so the boxes follow settings or units changed while the dialog was
    // hidden.
    Preenche();
    QDialog::showEvent(e);
}
