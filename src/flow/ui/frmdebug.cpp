/*
 * Builds the engineering window and ties its fields to the live bench objects handed to Liga. The
 * constructor only lays out widgets and hooks up the event log. Liga must run before anything
 * else, because it creates the validated fields and sets the pointers that PreencheConstantes and
 * AtualizaTempoReal check first. Accepted edits write straight into the link's constant table, the
 * disc and the measurement offsets, then refresh the readouts. The log is shown newest first, is
 * trimmed in large chunks, and is recorded only while the window is open in debug mode.
 */
#include "flow/ui/frmdebug.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "base/textoarquivo.h"
#include "base/ui/icone.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/flagteste.h"
#include "flow/medicao.h"
#include "link/enlace.h"
#include "settings/ui/campovalidado.h"
#include "vars/variaveis.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Engineering entries: wide enough for any constant the bench reports.
constexpr cFaixa FaixaConstante{-1e6, 1e6, false};
// The overflow margin is a fraction from 0 to 1, offsets lie within ±1000, and OP_Calc takes the
// range of a signed 16-bit integer.
constexpr cFaixa FaixaMargem{0, 1, false};
constexpr cFaixa FaixaOffset{-1000, 1000, false};
constexpr cFaixa FaixaOpCalc{-32768, 32767, false};

// Removes trailing zeros from the six-decimal text, and the separator too when nothing follows it:
// "2,500000" becomes "2,5" and "3,000000" becomes "3".
QString Texto(double v) { return FormataNumero(v, 6).remove(QRegularExpression(QStringLiteral("[.,]?0+$"))); }
} // namespace

frmDEBUG::frmDEBUG(QWidget* pai) : QWidget(pai, Qt::Window)
{
    setObjectName(QStringLiteral("frmDEBUG"));
    setWindowTitle(QStringLiteral("DEBUG"));
    AplicaIcone(this);
    DEBUGText = new QPlainTextEdit(this);
    DEBUGText->setObjectName(QStringLiteral("DEBUGText"));
    DEBUGText->setReadOnly(true);
    // The filter sits on the viewport so that it catches double-clicks on the log text, which
    // clear the log (see eventFilter).
    DEBUGText->viewport()->installEventFilter(this);
    DEBUGText->setFont(QFont(QStringLiteral("Courier New"), 9));
    DEBUGText->setMinimumHeight(60);
    auto* l = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    QMenu* config = menu->addMenu(QStringLiteral("&Config"));
    QAction* trocas = config->addAction(QStringLiteral("&trocas"));
    trocas->setShortcut(QKeySequence(Qt::Key_F7));
    connect(trocas, &QAction::triggered, this, &frmDEBUG::janelaPrincipalPedida);
    // One calculation method: the entry stays without an action.
    config->addAction(QStringLiteral("Trocar &método de Cálculo MLS -> Básico"));
    l->setMenuBar(menu);

    auto* topo = new QHBoxLayout;
    l->addLayout(topo);

    // Flow constants: intake and exhaust per orifice.
    auto* constantes = new QGroupBox(QStringLiteral("Constantes"), this);
    auto* gc = new QGridLayout(constantes);
    gc->addWidget(new QLabel(QStringLiteral("in:"), constantes), 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("out:"), constantes), 0, 2);
    // Every numeric box gets the width of the widest constant text plus a margin, so the columns
    // line up.
    const int largura = fontMetrics().horizontalAdvance(QStringLiteral("-00000,000000")) + 12;
    for (int i = 1; i <= 12; ++i) {
        auto* c = new QLineEdit(constantes);
        c->setObjectName(QStringLiteral("txtCteFluxO_%1").arg(i));
        c->setFixedWidth(largura);
        txtCteFluxO[size_t(i)] = c;
        // Entries 1..6 fill the "in" column and entries 7..12 the "out" column on the same orifice
        // rows; for example, entry 9 lands on row 3, column 2. Only the first pass over a row adds
        // its CTE_ORIF label.
        const int orificio = i <= 6 ? i : i - 6;
        if (i <= 6) gc->addWidget(new QLabel(QStringLiteral("CTE_ORIF_%1").arg(orificio), constantes), orificio, 0);
        gc->addWidget(c, orificio, i <= 6 ? 1 : 2);
    }
    txtConstanteAtual = new QLineEdit(constantes);
    txtConstanteAtual->setObjectName(QStringLiteral("txtConstanteAtual"));
    // Shows the constant in use; in this window it changes only through an accepted edit or
    // PreencheConstantes.
    txtConstanteAtual->setReadOnly(true);
    txtConstanteAtual->setFixedWidth(largura);
    gc->addWidget(new QLabel(QStringLiteral("Atual:"), constantes), 7, 0);
    gc->addWidget(txtConstanteAtual, 7, 1);
    // Starts at 0.03, the same value Liga gives the disc.
    txtOverFlow = new QLineEdit(QStringLiteral("0.03"), constantes);
    txtOverFlow->setObjectName(QStringLiteral("txtOverFlow"));
    txtOverFlow->setFixedWidth(largura);
    gc->addWidget(new QLabel(QStringLiteral("OverFlow:"), constantes), 8, 0);
    gc->addWidget(txtOverFlow, 8, 1);
    gc->setRowStretch(9, 1);
    topo->addWidget(constantes);

    // Real-time values.
    auto* tempoReal = new QGroupBox(QStringLiteral("Tempo Real"), this);
    auto* gt = new QGridLayout(tempoReal);
    for (int i = 0; i < 9; ++i) {
        lblDebug[size_t(i)] = new QLabel(QStringLiteral("0"), tempoReal);
        lblDebug[size_t(i)]->setObjectName(QStringLiteral("lblDebug_%1").arg(i));
        lblDebug[size_t(i)]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    for (int i = 0; i < 4; ++i) {
        txtDebug[size_t(i)] = new QLineEdit(QStringLiteral("0"), tempoReal);
        txtDebug[size_t(i)]->setObjectName(QStringLiteral("txtDebug_%1").arg(i));
        txtDebug[size_t(i)]->setFixedWidth(largura);
    }
    int linha = 0;
    gt->addWidget(new QLabel(QStringLiteral("CRC:"), tempoReal), linha, 0);
    auto* crc = new QHBoxLayout;
    // The CRC row shows byte 34, the sum of bytes 0..33 modulo 128, and byte 33 side by side (see
    // AtualizaTempoReal).
    for (int i : {0, 3, 4}) crc->addWidget(lblDebug[size_t(i)]);
    crc->addStretch();
    gt->addLayout(crc, linha++, 1, 1, 2);
    // Adds one row: the caption, the live value and, where one is given, the offset box beside it.
    auto fila = [&](const QString& rotulo, QLabel* valor, QLineEdit* caixa) {
        gt->addWidget(new QLabel(rotulo, tempoReal), linha, 0);
        gt->addWidget(valor, linha, 1);
        if (caixa) gt->addWidget(caixa, linha, 2);
        ++linha;
    };
    // The offset boxes are txtDebug 0 Momento, 1 Circunf, 2 Ressaltos and 3 OP_Calc; the rows show
    // them in a different order, which is why the tab order is set explicitly below.
    fila(QStringLiteral("Ressaltos:"), lblDebug[1], txtDebug[2]);
    fila(QStringLiteral("Serial:"), lblDebug[2], nullptr);
    fila(QStringLiteral("Momento:"), lblDebug[5], txtDebug[0]);
    fila(QStringLiteral("Circunf:"), lblDebug[6], txtDebug[1]);
    fila(QStringLiteral("OP_Calc:"), lblDebug[7], txtDebug[3]);
    // Tab goes down the rows as they are shown.
    setTabOrder(txtDebug[2], txtDebug[0]);
    setTabOrder(txtDebug[0], txtDebug[1]);
    setTabOrder(txtDebug[1], txtDebug[3]);
    fila(QStringLiteral("Fixo:"), lblDebug[8], nullptr);
    lblEstabiliz = new QLabel(QStringLiteral("0"), tempoReal);
    lblEstabiliz->setObjectName(QStringLiteral("lblEstabiliz"));
    fila(QStringLiteral("Estabilizado:"), lblEstabiliz, nullptr);
    Text1 = new QLineEdit(QStringLiteral("0"), tempoReal);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFixedWidth(largura);
    gt->addWidget(new QLabel(QStringLiteral("Passos:"), tempoReal), linha, 0);
    gt->addWidget(Text1, linha++, 1);
    txtC = new QLineEdit(QStringLiteral("0"), tempoReal);
    txtC->setObjectName(QStringLiteral("txtC"));
    txtC->setReadOnly(true);
    txtC->setFixedWidth(largura);
    gt->addWidget(new QLabel(QStringLiteral("SetPoint:"), tempoReal), linha, 0);
    gt->addWidget(txtC, linha++, 1);
    for (int i = 0; i < 2; ++i) {
        Label1[size_t(i)] = new QLabel(i == 0 ? QStringLiteral("FluxoOFF") : QStringLiteral("T_EN = False"), tempoReal);
        Label1[size_t(i)]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        gt->addWidget(Label1[size_t(i)], linha, i);
    }
    ++linha;
    auto* op7 = new QGroupBox(QStringLiteral("Outpc(7)"), tempoReal);
    auto* lo = new QHBoxLayout(op7);
    for (int i = 0; i < 8; ++i) {
        chkOP7[size_t(i)] = new QCheckBox(QString::number(i), op7);
        chkOP7[size_t(i)]->setObjectName(QStringLiteral("chkOP7_%1").arg(i));
        // The bits of byte 7 are for display only: the boxes ignore the mouse and take no focus,
        // so a click cannot change what the bench reported.
        chkOP7[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        chkOP7[size_t(i)]->setFocusPolicy(Qt::NoFocus);
        lo->addWidget(chkOP7[size_t(i)]);
    }
    gt->addWidget(op7, linha++, 0, 1, 3);
    topo->addWidget(tempoReal, 1);

    lblBytes = new QLabel(tempoReal);
    lblBytes->setObjectName(QStringLiteral("lblBytes"));
    lblBytes->setFont(QFont(QStringLiteral("Courier New"), 9));
    lblBytes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(new QLabel(QStringLiteral("Bloco de tempo real (bytes 0 a 50):"), this));
    l->addWidget(lblBytes);

    auto* botoes = new QHBoxLayout;
    cmdEncerra = new QPushButton(QStringLiteral("ENCERRA TESTE"), this);
    cmdEncerra->setObjectName(QStringLiteral("Command2"));
    cmdJogo = new QPushButton(QStringLiteral("jogo"), this);
    cmdJogo->setObjectName(QStringLiteral("Command1"));
    cmdCarrega = new QPushButton(QStringLiteral("Carrega Teste"), this);
    cmdCarrega->setObjectName(QStringLiteral("Command4"));
    auto* dummy = new QPushButton(QStringLiteral("DUMMY"), this);
    auto* atrito = new QCheckBox(QStringLiteral("Teste de Atrito"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdEncerra, cmdJogo, cmdCarrega, dummy, atrito}) botoes->addWidget(w);
    botoes->addStretch();
    l->addLayout(botoes);
    l->addWidget(DEBUGText, 1);
    connect(cmdJogo, &QPushButton::clicked, this, &frmDEBUG::jogoPedido);
    connect(cmdCarrega, &QPushButton::clicked, this, &frmDEBUG::CarregaTeste);
    // Only shows the firmware notice, and only when the measurement reports outdated firmware;
    // otherwise the button does nothing here.
    connect(cmdEncerra, &QPushButton::clicked, this, [this] {
        if (m_medicao && m_avisos && m_medicao->FirmwareDesatualizado)
            m_avisos->MostraAviso(QStringLiteral("ATUALIZAÇÃO DE FIRMWARE NECESSÁRIA\r\nENSAIO CANCELADO"), 15);
    });

    auto& registro = cRegistroEventos::instancia();
    // Every logged line arrives through AcrescentaLinha, and clearing the registry empties the
    // view.
    connect(&registro, &cRegistroEventos::novaLinha, this, &frmDEBUG::AcrescentaLinha);
    connect(&registro, &cRegistroEventos::limpo, DEBUGText, &QPlainTextEdit::clear);
    // Never taller or wider than the screen: the log gives way first.
    QSize tamanho = sizeHint().expandedTo(QSize(640, 480));
    if (const QScreen* tela = screen()) tamanho = tamanho.boundedTo(tela->availableGeometry().size());
    resize(tamanho);
}

void frmDEBUG::Liga(cEnlace& enlace, cVariaveis& variaveis, cMedicao& medicao, cDiscoOrificios& disco,
                    const cControlePressao& controle, const cFlagTeste& flag, cAvisos& avisos)
{
    // The pointers are stored, not owned, so the bench objects must outlive this window. Until
    // this call, the refresh methods and the button handlers return early on their null checks.
    m_enlace = &enlace;
    m_variaveis = &variaveis;
    m_medicao = &medicao;
    m_disco = &disco;
    m_controle = &controle;
    m_flag = &flag;
    m_avisos = &avisos;
    for (int i = 1; i <= 12; ++i) {
        // One validated field per constant, limited to ±1e6 and named after its orifice and side;
        // for example, entry 8 becomes "CTE_ORIF_2 (out)".
        m_constantes[size_t(i)] = new cCampoValidado(txtCteFluxO[size_t(i)], FaixaConstante,
                                                     QStringLiteral("CTE_ORIF_%1 (%2)").arg(i <= 6 ? i : i - 6).arg(i <= 6 ? QStringLiteral("in") : QStringLiteral("out")),
                                                     avisos);
        // The typed constant is the one in use until the next orifice selection picks again.
        connect(m_constantes[size_t(i)], &cCampoValidado::aceito, this, [this, i](double v) {
            // Writes the table entry and the disc's current constant, then shows the value in its
            // trimmed form and records the change in the event log.
            m_enlace->TabelaConstantes[size_t(i)] = v;
            m_disco->ConstanteFluxo = v;
            txtConstanteAtual->setText(Texto(v));
            m_constantes[size_t(i)]->Define(txtCteFluxO[size_t(i)]->text());
            RegistraEvento(QStringLiteral("Constante %1 alterada para ").arg(i) + Texto(v));
        });
    }
    m_margem = new cCampoValidado(txtOverFlow, FaixaMargem, QStringLiteral("OverFlow"), avisos);
    // The disc's margin is set here to match the box, so it holds 0.03 even if the window is never
    // shown or edited.
    m_margem->Define(QStringLiteral("0.03"));
    disco.MargemOverflow = 0.03;
    connect(m_margem, &cCampoValidado::aceito, this, [this](double v) {
        m_disco->MargemOverflow = v;
        m_margem->Define(txtOverFlow->text());
    });
    const char* const nomes[] = {"Momento", "Circunf", "Ressaltos", "OP_Calc"};
    for (int i = 0; i < 4; ++i) {
        // Index 3 takes the integer range and the others the offset range. The names follow nomes,
        // so txtDebug[i] and OffsetDepuracao[i] hold the same quantity.
        m_offsets[size_t(i)] = new cCampoValidado(txtDebug[size_t(i)], i == 3 ? FaixaOpCalc : FaixaOffset,
                                                  QString::fromLatin1(nomes[i]), avisos);
        m_offsets[size_t(i)]->Define(QStringLiteral("0"));
        connect(m_offsets[size_t(i)], &cCampoValidado::aceito, this, [this, i](double v) {
            if (i < 3) {
                m_medicao->OffsetDepuracao[size_t(i)] = v;
                m_offsets[size_t(i)]->Define(Texto(v));
            } else {
                // OP_Calc is rounded to the nearest integer, with ties going to even in the
                // default rounding mode: 2.5 gives 2 and 3.7 gives 4. The box then shows the
                // rounded value.
                OpCalc = int(std::nearbyint(v));
                m_offsets[size_t(i)]->Define(QString::number(OpCalc));
            }
            // Refreshes at once, so the new value shows without waiting for the next block.
            AtualizaTempoReal();
        });
    }
    // Fills the constants from the link table and draws the readouts now that the pointers exist.
    PreencheConstantes();
    AtualizaTempoReal();
}

void frmDEBUG::PreencheConstantes()
{
    // Does nothing until Liga has run, because the fields are created there.
    if (!m_enlace) return;
    for (int i = 1; i <= 12; ++i) m_constantes[size_t(i)]->Define(Texto(m_enlace->TabelaConstantes[size_t(i)]));
    txtConstanteAtual->setText(Texto(m_disco->ConstanteFluxo));
}

void frmDEBUG::AtualizaTempoReal()
{
    if (!m_enlace) return;
    const auto& b = m_enlace->BlocoTempoReal;
    const cMedicoes& m = m_medicao->Medicoes;
    int soma = 0;
    // The sum of bytes 0..33 is shown modulo 128 beside bytes 34 and 33; for example, a sum of 300
    // shows 44.
    for (int i = 0; i <= 33; ++i) soma += b[size_t(i)];
    lblDebug[0]->setText(QString::number(b[34]));
    lblDebug[3]->setText(QString::number(soma % 128));
    lblDebug[4]->setText(QString::number(b[33]));
    // These three rows show the measurement's effective values, not raw bytes of the block.
    lblDebug[1]->setText(Texto(m_medicao->RessaltosEfetivos()));
    lblDebug[2]->setText(m.SerieBanco);
    lblDebug[5]->setText(Texto(m_medicao->MomentoEfetivo()));
    lblDebug[6]->setText(Texto(m_medicao->CircunferenciaEfetiva()));
    lblDebug[7]->setText(QString::number(OpCalc));
    lblDebug[8]->setText(QString::number(b[35]));
    // Checkbox i shows bit i of byte 7; a byte value of 5 checks boxes 0 and 2.
    for (int i = 0; i < 8; ++i) chkOP7[size_t(i)]->setChecked((b[7] >> i) & 1);
    Text1->setText(QString::number(m.PassosPendentes));
    txtC->setText(QString::number(m_variaveis->ContadorEscritasTorque));
    lblEstabiliz->setText(QString::number(m_controle->Estabilizacao));
    Label1[0]->setText(m_controle->FluxoLigado ? QStringLiteral("FluxoON") : QStringLiteral("FluxoOFF"));
    // "T_EN": whether the tick polls the bench.
    Label1[1]->setText(m_enlace->LeituraHabilitada() ? QStringLiteral("T_EN = TRUE") : QStringLiteral("T_EN = False"));
    QString bytes;
    // Shows all 51 bytes as "NN:VVV " in three lines of 17, breaking before bytes 17 and 34; byte
    // 5 holding 7 reads "05:  7 ".
    for (int i = 0; i <= 50; ++i) {
        if (i % 17 == 0 && i > 0) bytes += QLatin1Char('\n');
        bytes += QStringLiteral("%1:%2 ").arg(i, 2, 10, QLatin1Char('0')).arg(b[size_t(i)], 3, 10, QLatin1Char(' '));
    }
    lblBytes->setText(bytes);
}

void frmDEBUG::CarregaTeste()
{
    if (!m_avisos) return;
    // Asks for a file through the notices object with the "rol" filter. A cancelled dialog, a path
    // that is not a file, or a failed read ends quietly.
    const QString caminho = m_avisos->DialogoArquivo(QStringLiteral("rol"), ModoDialogo::Abrir, QString());
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) return;
    QStringList linhas;
    if (!LeLinhasTexto(caminho, linhas)) return;
    // Only counts the lines that do not start with '#', then records that count and the path in
    // the event log; nothing else is loaded.
    int n = 0;
    for (const QString& l : linhas)
        if (!l.startsWith(QLatin1Char('#'))) ++n;
    RegistraEvento(QStringLiteral("Carrega Teste: %1 linhas em ").arg(n) + caminho);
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
    // Recording is switched on only while the window is shown and its ModoDepuracao property is
    // true; otherwise it is switched off.
    cRegistroEventos::instancia().DefineAtivo(property("ModoDepuracao").toBool());
    AtualizaTempoReal();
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
    // A double-click on the log clears the shared registry, which empties the view through its
    // limpo signal. Returning true keeps the double-click from also selecting text.
    if (e->type() == QEvent::MouseButtonDblClick) {
        cRegistroEventos::instancia().Limpa();
        return true;
    }
    return QWidget::eventFilter(alvo, e);
}
