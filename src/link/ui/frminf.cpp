/*
 * A product-information dialog that shows the connected bench's identity, as held by cEnlace, in
 * read-only fields. Each show schedules Ativa through a zero-delay timer. Ativa blanks the fields
 * to "-" and calls Le, and "Reler Dados" calls Le as well. Le queues four asynchronous identity
 * reads on the link and counts their successes in a shared counter. Only the fourth callback
 * updates the window, and m_lendo blocks a new round while one is pending. The firmware button
 * calls the externally set AbreFirmware, then asks the link and the connection to start over.
 */
#include "link/ui/frminf.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"
#include "link/conexao.h"
#include "link/enlace.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint asks for a title bar without the default window
// buttons.
frmInf::frmInf(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, std::function<bool()> podeLer, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_enlace(enlace), m_conexao(conexao),
      m_avisos(avisos), m_podeLer(std::move(podeLer))
{
    setObjectName(QStringLiteral("frmInf"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Informações do Produto"));
    setModal(false);
    AplicaIcone(this);

    // Each identity field is read-only and centred, and its object name is the given name.
    auto campo = [this](const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        return e;
    };
    txtDescricao = new QPlainTextEdit(this);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setReadOnly(true);
    // Room for two text lines plus 12 pixels of frame and margin.
    txtDescricao->setFixedHeight(2 * fontMetrics().lineSpacing() + 12);
    txtCodigo = campo("txtCodigo");
    txtRevSoft = campo("txtRevSoft");
    txtRevHard = campo("txtRevHard");
    txtSerial = campo("txtSerial");

    auto* quadro = new QGroupBox(QStringLiteral("Informações do Produto"), this);
    auto* f = new QFormLayout(quadro);
    // Row order on screen. Each label is kept in m_rotulos so HabilitaCampos can grey it with its
    // field.
    const std::pair<const char*, QWidget*> linhas[] = {{"Descrição do Produto", txtDescricao},
                                                       {"Código do Produto", txtCodigo},
                                                       {"Revisão do Firmware", txtRevSoft},
                                                       {"Revisão do Hardware", txtRevHard},
                                                       {"Número de Série", txtSerial}};
    for (const auto& [texto, w] : linhas) {
        auto* r = new QLabel(QString::fromUtf8(texto), quadro);
        m_rotulos.push_back(r);
        f->addRow(r, w);
    }

    for (int i = 0; i < 2; ++i) {
        lblFlag[i] = new QLabel(this);
        lblFlag[i]->setObjectName(QStringLiteral("lblFlag_%1").arg(i));
        lblFlag[i]->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    }
    // lblFlag[0] is a fixed green "Conectado". lblFlag[1] carries the reading status set by Le.
    lblFlag[0]->setText(QStringLiteral("Conectado"));
    lblFlag[0]->setStyleSheet(QStringLiteral("color:%1;").arg(CorVB(CorVerde).name()));

    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    cmdLer = new QPushButton(QStringLiteral("Reler Dados"), this);
    cmdLer->setObjectName(QStringLiteral("cmdLer"));
    Command1 = new QPushButton(QStringLiteral("Atualizar Firmware"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    cmdFechar = new QPushButton(QStringLiteral("Fechar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));

    auto* estado = new QHBoxLayout;
    estado->addWidget(lblFlag[0]);
    estado->addStretch();
    estado->addWidget(lblFlag[1]);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {cmdLer, Command1, cmdFechar, cmdAjuda}) botoes->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(quadro);
    l->addLayout(estado);
    l->addLayout(botoes);
    resize(460, 320);

    connect(cmdLer, &QPushButton::clicked, this, &frmInf::Reler);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::hide);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { AbreManual(SecaoManual::Informacoes, m_avisos); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // AbreFirmware may be unset. The restart calls then run anyway.
        if (AbreFirmware) AbreFirmware();
        m_enlace.ReiniciaAposFirmware();
        m_conexao.VerificaNovamente();
    });
}

void frmInf::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Read once the window is on screen; re-activation after a message box must not read again.
    QTimer::singleShot(0, this, &frmInf::Ativa);
}

void frmInf::Ativa()
{
    // "-" placeholders keep the values from the last opening off screen while the new reads are
    // pending.
    for (QLineEdit* c : {txtCodigo, txtRevSoft, txtRevHard, txtSerial}) c->setText(QStringLiteral("-"));
    txtDescricao->setPlainText(QStringLiteral("-"));
    Le(true);
}

void frmInf::MostraIdentidade()
{
    txtCodigo->setText(m_enlace.CodigoProduto);
    txtDescricao->setPlainText(m_enlace.NomeProduto.trimmed());
    txtRevSoft->setText(m_enlace.RevisaoFirmware);
    txtRevHard->setText(m_enlace.RevisaoHardware);
    txtSerial->setText(m_enlace.NumeroSerie);
}

void frmInf::HabilitaCampos(bool sim)
{
    // The casts give the initializer list a single element type, since the box is a QPlainTextEdit
    // and the others are QLineEdits.
    for (QWidget* w : {static_cast<QWidget*>(txtDescricao), static_cast<QWidget*>(txtCodigo),
                       static_cast<QWidget*>(txtRevSoft), static_cast<QWidget*>(txtRevHard),
                       static_cast<QWidget*>(txtSerial)})
        w->setEnabled(sim);
    for (QWidget* r : m_rotulos) r->setEnabled(sim);
}

// A reread, unlike the read on opening, reports its outcome in the status line and with a message
// on failure.
void frmInf::Reler() { Le(false); }

void frmInf::Le(bool aoAbrir)
{
    // A pending round is never doubled. The flag is cleared only in the last read's callback.
    if (m_lendo) return;
    // With a podeLer that answers false and a connected bench, the window hides instead of
    // reading. An empty podeLer skips this check.
    if (m_podeLer && !m_podeLer() && !m_enlace.BancoDesconectado()) {
        hide();
        return;
    }
    // With the bench disconnected nothing is read. On opening, the fields show whatever identity
    // the link already holds and the status is cleared. A reread does nothing.
    if (m_enlace.BancoDesconectado()) {
        if (aoAbrir) {
            lblFlag[1]->clear();
            HabilitaCampos(true);
            MostraIdentidade();
        }
        return;
    }
    m_lendo = true;
    const QString verde = QStringLiteral("color:%1;").arg(CorVB(CorVerde).name());
    lblFlag[1]->setText(QStringLiteral("Lendo Dados..."));
    lblFlag[1]->setStyleSheet(verde);
    // The four reads are queued together; the window hears how they went once the last ends.
    auto lidos = std::make_shared<int>(0);
    // The counter is shared so it outlives Le, which returns before any callback runs. Each
    // successful read adds one.
    auto conta = [lidos](bool ok) {
        if (ok) ++*lidos;
    };
    m_enlace.ECU_Ler_CodigoESerial(conta);
    m_enlace.ECU_Ler_Nome(conta);
    m_enlace.ECU_Ler_RevSoft(conta);
    QPointer<frmInf> janela(this);
    // The fourth read's callback reports for all four. It reads the counter at the moment it runs.
    m_enlace.ECU_Ler_RevHard([janela, lidos, verde, aoAbrir](bool ok) {
        if (!janela) return;
        if (ok) ++*lidos;
        janela->m_lendo = false;
        // On opening, the outcome is not reported. The fields show what the link holds, and the
        // status line ends empty.
        if (aoAbrir) {
            janela->lblFlag[1]->clear();
            janela->HabilitaCampos(true);
            janela->MostraIdentidade();
            return;
        }
        // All four reads succeeded only when the count is 4. A count of 3, for example, means one
        // failed: red status, greyed fields and a message box.
        if (*lidos == 4) {
            janela->lblFlag[1]->setText(QStringLiteral("Dados Lidos"));
            janela->lblFlag[1]->setStyleSheet(verde);
            janela->MostraIdentidade();
            janela->HabilitaCampos(true);
        } else {
            janela->lblFlag[1]->setText(QStringLiteral("Erro ao Ler Produto!!!"));
            janela->lblFlag[1]->setStyleSheet(QStringLiteral("color:%1;").arg(CorVB(CorVermelha).name()));
            janela->HabilitaCampos(false);
            janela->m_avisos.Mensagem(QStringLiteral("ERRO AO LER DADOS DO PRODUTO."));
        }
    });
}
