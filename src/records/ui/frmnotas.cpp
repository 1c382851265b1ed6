/*
 * Builds a frameless, modal editor for the notes, job fields (customer, head, port, operator) and
 * engine data of the test slot at CorridaAtual, and saves them back. The constructor fills every
 * box from that slot's stored data. Enter in the notes box or "OK" runs Grava; "x" rejects without
 * saving. Grava saves through GravaNotas, stores the engine preferences if the speed limit
 * changed, then emits notasGravadas. The mouse handlers let the window be dragged, since it has no
 * system frame.
 */
#include "records/ui/frmnotas.h"

#include "records/motor.h"
#include "records/ui/paginamotor.h"
#include "base/ui/filtrocp1252.h"

#include "base/avisos.h"
#include "records/dadoscorrida.h"
#include "records/registros.h"

#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The frameless flag removes the system title bar, so the "x" button and the mouse handlers below
// take over closing and moving.
frmNotas::frmNotas(cRegistrosTeste& registros, const EntradasArquivoTeste& entradas, cAvisos& avisos, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint), m_registros(registros), m_entradas(entradas),
      m_avisos(avisos)
{
    setObjectName(QStringLiteral("frmNotas"));
    setWindowTitle(QStringLiteral("Editor de Notas"));
    setModal(true);

    auto* moldura = new QFrame(this);
    moldura->setFrameShape(QFrame::Box);
    lblTitulo = new QLabel(QStringLiteral("Editor de Notas"), moldura);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont negrito = lblTitulo->font();
    negrito.setBold(true);
    lblTitulo->setFont(negrito);
    cmdFechar = new QPushButton(QStringLiteral("x"), moldura);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdFechar->setFixedSize(22, 22);
    cmdFechar->setAutoDefault(false);
    txtN = new QPlainTextEdit(moldura);
    txtN->setObjectName(QStringLiteral("txtN"));
    txtN->installEventFilter(this);
    // Tab leaves the box for "OK" (keyboard users would be trapped otherwise).
    txtN->setTabChangesFocus(true);
    txtN->setMinimumSize(320, 110);
    RecusaForaDoCp1252(txtN, m_avisos);
    cmdOK = new QPushButton(QStringLiteral("OK"), moldura);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(lblTitulo, 1);
    topo->addWidget(cmdFechar);
    cmdMotor = new QPushButton(QStringLiteral("Dados do &motor..."), moldura);
    cmdMotor->setObjectName(QStringLiteral("cmdMotor"));
    cmdMotor->setCheckable(true);
    cmdMotor->setAutoDefault(false);
    auto* base = new QHBoxLayout;
    base->addWidget(cmdMotor);
    base->addStretch();
    base->addWidget(cmdOK);
    auto* trabalho = new QGridLayout;
    // CorridaAtual is clamped to the last data slot, so an index past the end reads slot
    // NumSlotsDados - 1 instead of overrunning DadosTeste.
    const int slotAtual = qMin<int>(m_registros.CorridaAtual, cRegistrosTeste::NumSlotsDados - 1);
    const auto& dados = m_registros.DadosTeste[size_t(slotAtual)];
    const std::array<std::pair<const char*, QString>, 4> rotulos{{{"txtCliente", QStringLiteral("Cliente:")},
                                                                 {"txtCabecote", QStringLiteral("Cabeçote:")},
                                                                 {"txtPorta", QStringLiteral("Porta:")},
                                                                 {"txtOperador", QStringLiteral("Operador:")}}};
    const int campos[4] = {cRegistrosTeste::Cliente, cRegistrosTeste::Cabecote, cRegistrosTeste::Porta,
                           cRegistrosTeste::Operador};
    // Lays out two label and box pairs per row: i / 2 picks the row and (i % 2) * 2 the column, so
    // i = 3 puts its label at row 1, column 2 and its box at column 3.
    for (int i = 0; i < 4; ++i) {
        txtTrabalho[size_t(i)] = new QLineEdit(dados[campos[i]], moldura);
        txtTrabalho[size_t(i)]->setObjectName(QLatin1String(rotulos[size_t(i)].first));
        txtTrabalho[size_t(i)]->setMaxLength(60);
        trabalho->addWidget(new QLabel(rotulos[size_t(i)].second, moldura), i / 2, (i % 2) * 2);
        trabalho->addWidget(txtTrabalho[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    // Tab in reading order: the notes, the job, then "OK".
    QWidget::setTabOrder(txtN, txtTrabalho[0]);
    for (int i = 0; i < 3; ++i) QWidget::setTabOrder(txtTrabalho[size_t(i)], txtTrabalho[size_t(i + 1)]);
    pagMotor = new cPaginaMotor(moldura);
    pagMotor->Preenche(DadosMotorDosCampos(dados), LePreferenciasMotor().LimiteVelocidadeMS);
    // The engine page starts shown only when the slot already holds engine data, and the checkable
    // button is set to match so toggling stays in step.
    pagMotor->setVisible(!DadosMotorDosCampos(dados).Vazio());
    cmdMotor->setChecked(pagMotor->isVisible());
    connect(cmdMotor, &QPushButton::toggled, this, [this](bool ver) {
        pagMotor->setVisible(ver);
        // Resizes the dialog so it grows or shrinks as the engine page appears or hides.
        adjustSize();
    });
    QWidget::setTabOrder(txtTrabalho[3], cmdMotor);
    QWidget::setTabOrder(cmdMotor, cmdOK);
    auto* v = new QVBoxLayout(moldura);
    v->addLayout(topo);
    v->addWidget(txtN, 1);
    v->addLayout(trabalho);
    v->addWidget(pagMotor);
    v->addLayout(base);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(moldura);

    const int slot = qMin<int>(m_registros.CorridaAtual, cRegistrosTeste::NumSlotsDados - 1);
    // Stored notes use CRLF line breaks; they become plain "\n" for the editor, and Grava turns
    // them back before writing.
    txtN->setPlainText(QString(m_registros.DadosTeste[size_t(slot)][cRegistrosTeste::Notas])
                           .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    connect(cmdOK, &QPushButton::clicked, this, &frmNotas::Grava);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmNotas::eventFilter(QObject* alvo, QEvent* e)
{
    // Enter saves; it never breaks the line.
    if (alvo == txtN && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            Grava();
            // Returning true consumes the key, so the text box never receives the line break.
            return true;
        }
    }
    return QDialog::eventFilter(alvo, e);
}

// A borderless window is moved by its title line.
void frmNotas::mousePressEvent(QMouseEvent* e)
{
    // Keeps the cursor's offset from the window's top-left corner, so the grabbed point stays
    // under the cursor while dragging.
    m_arrasto = e->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(e);
}

void frmNotas::mouseMoveEvent(QMouseEvent* e)
{
    // The window moves only while the left button is held.
    if (e->buttons() & Qt::LeftButton) move(e->globalPosition().toPoint() - m_arrasto);
    QDialog::mouseMoveEvent(e);
}

void frmNotas::Grava()
{
    const QString notas = txtN->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // If the notes can no longer be edited, the dialog closes as rejected and nothing is written.
    if (!PodeEditarNotas(m_registros)) {
        reject();
        return;
    }
    std::array<QString, 4> trabalho;
    for (int i = 0; i < 4; ++i) trabalho[size_t(i)] = txtTrabalho[size_t(i)]->text();
    cPreferenciasMotor preferencias = LePreferenciasMotor();
    const double limiteAntes = preferencias.LimiteVelocidadeMS;
    cDadosMotor motor;
    QString erro;
    // Le may change the speed limit in preferences. When it fails, the engine page is opened so
    // the bad field can be seen, the error is shown, and the dialog stays open.
    if (!pagMotor->Le(motor, preferencias.LimiteVelocidadeMS, erro)) {
        cmdMotor->setChecked(true);
        m_avisos.MostraAviso(erro, 4);
        return;
    }
    // On any result other than Concluido the dialog stays open, no preferences are stored and no
    // signal is sent.
    if (GravaNotas(m_registros, notas, QDateTime::currentDateTime(), m_entradas, m_avisos, &trabalho, &motor) !=
        ResultadoArquivo::Concluido)
        return;
    // Preferences are written only when Le changed the limit, comparing against the value read
    // before the call.
    if (preferencias.LimiteVelocidadeMS != limiteAntes) GravaPreferenciasMotor(preferencias);
    // The emitted text is the CRLF form that was saved.
    emit notasGravadas(notas);
    accept();
}
