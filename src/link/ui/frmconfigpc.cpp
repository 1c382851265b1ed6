/*
 * A serial-port dialog that lists COM1 to COM15 and offers a test of the chosen port and an
 * automatic search, with a status line that follows the connection object. A choice in the list
 * asks cConexao to select that port number. A test runs asynchronously through cConexao, and its
 * verdict lands in the result label. A search is handed to cConexao, and when it ends the list
 * shows the port that cEnlace settled on. The status label is refreshed on show, on reactivation
 * and on every statusConexaoMudou signal.
 */
#include "link/ui/frmconfigpc.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"
#include "link/conexao.h"
#include "link/enlace.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

frmConfigPC::frmConfigPC(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, QWidget* pai)
    : QDialog(pai), m_enlace(enlace), m_conexao(conexao), m_avisos(avisos)
{
    setObjectName(QStringLiteral("frmConfigPC"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Porta Serial"));
    setModal(false);
    AplicaIcone(this);

    auto* quadroPorta = new QGroupBox(QStringLiteral("Porta Serial"), this);
    SelPorta = new QComboBox(quadroPorta);
    SelPorta->setObjectName(QStringLiteral("SelPorta"));
    // The list text is the only record of the number: later code takes mid(3), so "COM12" becomes
    // 12.
    for (int n = 1; n <= 15; ++n) SelPorta->addItem(QStringLiteral("COM%1").arg(n));
    Testar = new QPushButton(QStringLiteral("Testar comunicação com o Banco"), quadroPorta);
    Testar->setObjectName(QStringLiteral("Testar_0"));
    AutoLocButtom = new QPushButton(QStringLiteral("Localizar Automaticamente"), quadroPorta);
    AutoLocButtom->setObjectName(QStringLiteral("AutoLocButtom_0"));
    auto* lp = new QVBoxLayout(quadroPorta);
    lp->addWidget(SelPorta);
    lp->addWidget(Testar);
    lp->addWidget(AutoLocButtom);

    auto* quadroStatus = new QGroupBox(QStringLiteral("Status"), this);
    auto* rotulo = new QLabel(QStringLiteral("COMUNICAÇÃO:"), quadroStatus);
    lblFlag = new QLabel(quadroStatus);
    lblFlag->setObjectName(QStringLiteral("lblFlag_0"));
    lblFlag->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    lblResultadoTeste = new QLabel(quadroStatus);
    lblResultadoTeste->setObjectName(QStringLiteral("lblResultadoTeste"));
    lblResultadoTeste->setWordWrap(true);
    lblResultadoTeste->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblResultadoTeste->setMinimumWidth(260);
    auto* ls = new QGridLayout(quadroStatus);
    ls->addWidget(rotulo, 0, 0);
    ls->addWidget(lblFlag, 0, 1);
    ls->setColumnStretch(1, 1);
    // The test verdict spans both columns of the second row, under the label and the flag.
    ls->addWidget(lblResultadoTeste, 1, 0, 1, 2);

    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    cmdFechar = new QPushButton(QStringLiteral("Fechar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdFechar);
    botoes->addWidget(cmdAjuda);

    auto* l = new QVBoxLayout(this);
    l->addWidget(quadroPorta);
    l->addWidget(quadroStatus);
    l->addLayout(botoes);

    // activated fires only on a user's choice, not when the list text is set from code.
    connect(SelPorta, &QComboBox::activated, this, [this] { EscolhePorta(false); });
    connect(Testar, &QPushButton::clicked, this, &frmConfigPC::TestaComunicacao);
    connect(AutoLocButtom, &QPushButton::clicked, this, &frmConfigPC::Localiza);
    // Fechar only hides the dialog. The object lives on, and showEvent brings the list and the
    // status up to date again on the next show.
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::hide);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { AbreManual(SecaoManual::Porta, m_avisos); });
    // Status changes made anywhere reach the label while this dialog exists, visible or not.
    connect(&m_conexao, &cConexao::statusConexaoMudou, this, &frmConfigPC::AtualizaStatus);
}

void frmConfigPC::EscolhePorta(bool forcar)
{
    const QString texto = SelPorta->currentText();
    // Unless forced, picking the entry that already matches the link's port name does nothing, so
    // re-choosing the open port does not reopen it.
    if (!forcar && texto == m_enlace.PortaNome) return;
    // For example, "COM7" selects port 7.
    m_conexao.SelecionaPorta(texto.mid(3).toInt());
}

void frmConfigPC::TestaComunicacao()
{
    const int numero = SelPorta->currentText().mid(3).toInt();
    // Clears the red or green left by the last verdict, so the "Testando" line shows in the
    // default colour.
    lblResultadoTeste->setStyleSheet(QString());
    lblResultadoTeste->setText(QStringLiteral("Testando a porta COM%1...").arg(numero));
    // The button stays disabled until the callback arrives, so a second test cannot be started on
    // top of a pending one.
    Testar->setEnabled(false);
    // The window stays usable while the bench is given its time to answer.
    QPointer<frmConfigPC> janela(this);
    m_conexao.TestaComunicacao(numero, [janela](const cResultadoTesteComunicacao& r) {
        // The callback may run after the dialog has been destroyed. The QPointer is then null and
        // the verdict is dropped.
        if (!janela) return;
        janela->Testar->setEnabled(true);
        janela->lblResultadoTeste->setText(r.texto);
        // Green when r.ok, red otherwise.
        janela->lblResultadoTeste->setStyleSheet(
            QStringLiteral("color:%1;").arg(CorVB(r.ok ? CorVerde : CorVermelha).name()));
    });
}

void frmConfigPC::Localiza()
{
    // On a false return no listener is added. Qt::SingleShotConnection removes the listener after
    // the first buscaTerminada, so repeated searches do not pile up handlers.
    if (!m_conexao.LocalizaBanco(true)) return;
    // The list shows the port the scan ended on.
    connect(&m_conexao, &cConexao::buscaTerminada, this, [this] { SelPorta->setCurrentText(m_enlace.PortaNome); },
            Qt::SingleShotConnection);
}

void frmConfigPC::AtualizaStatus()
{
    // Both the text and the colour come from cConexao. This window only displays them.
    lblFlag->setText(m_conexao.TextoStatusConexao);
    lblFlag->setStyleSheet(QStringLiteral("color:%1;").arg(CorVB(m_conexao.CorStatusConexao).name()));
}

void frmConfigPC::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AtualizaStatus();
    // When the link's number is not in the list (below 1 or above 15), findText gives -1 and the
    // list keeps its previous entry.
    const int i = SelPorta->findText(QStringLiteral("COM%1").arg(m_enlace.PortaNumero));
    if (i >= 0) SelPorta->setCurrentIndex(i);
    // Every show passes the link's current port number back to DefinePorta.
    m_enlace.DefinePorta(m_enlace.PortaNumero);
}

void frmConfigPC::changeEvent(QEvent* e)
{
    // Only gaining activation refreshes the status, for example on returning from another window.
    // Losing it does not.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) AtualizaStatus();
    QDialog::changeEvent(e);
}
