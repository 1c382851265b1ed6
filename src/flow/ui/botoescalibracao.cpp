/*
 * Builds the main window's two calibration buttons and the orifice-factor readout as children of
 * the given widget, and leaves their placement to the caller. Clicks go straight to the
 * calibration object. The readout refreshes whenever calibration changes a factor or the disc
 * selects an orifice, and once at construction so it is never blank.
 */
#include "flow/ui/botoescalibracao.h"

#include "flow/calibracao.h"
#include "flow/disco.h"
#include "settings/config.h"

#include <QLabel>
#include <QPushButton>

cBotoesCalibracao::cBotoesCalibracao(cCalibracao& calibracao, const cConfig& config, const cDiscoOrificios& disco,
                                     QWidget* centro)
    : QObject(centro), m_config(config), m_disco(disco)
{
    // Alt+L and Alt+Z press them; Tab reaches them (Space stays the capture key on this window).
    cmdCal = new QPushButton(QStringLiteral("Ca&l"), centro);
    cmdCal->setObjectName(QStringLiteral("cmdCal"));
    cmdCal->setToolTip(QStringLiteral("Calibrar Banco (Alt+L)"));
    cmdZerar = new QPushButton(QStringLiteral("&Zero"), centro);
    cmdZerar->setObjectName(QStringLiteral("cmdZerar"));
    cmdZerar->setToolTip(QStringLiteral("Zera Sensores (Alt+Z)"));
    for (QPushButton* b : {cmdCal, cmdZerar}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->resize(b->sizeHint());
    }
    lblFator = new QLabel(centro);
    lblFator->setObjectName(QStringLiteral("lblNum_8"));
    lblFator->setToolTip(QStringLiteral("Fator de calibração do orifício"));
    lblFator->setAlignment(Qt::AlignCenter);
    lblFator->setFrameShape(QFrame::Panel);
    lblFator->setFrameShadow(QFrame::Sunken);

    connect(cmdCal, &QPushButton::clicked, &calibracao, [&calibracao] { calibracao.IniciaCalibracao(); });
    connect(cmdZerar, &QPushButton::clicked, &calibracao, [&calibracao] { calibracao.ZeraSensores(); });
    connect(&calibracao, &cCalibracao::fatorMudou, this, [this](double) { AtualizaFator(); });
    connect(&disco, &cDiscoOrificios::orificioSelecionado, this, [this](int) { AtualizaFator(); });
    AtualizaFator();
}

void cBotoesCalibracao::AtualizaFator()
{
    // The orifice number is clamped to 1..6 before it indexes the factor table, so an orifice of 0
    // shows orifice 1's factor.
    const int n = qBound(1, m_disco.OrificioAtual, 6);
    lblFator->setText(cCalibracao::TextoFator(m_config.FatorOrificio[size_t(n)]));
    // The label grows with its text but never shrinks below 56 by 22 pixels.
    lblFator->resize(lblFator->sizeHint().expandedTo(QSize(56, 22)));
}
