/*
 * Implements the notice window and the cAvisos service that drives it. Timed notices pass through
 * the queue m_fila: MostraAviso adds one, MostraProximo puts the front one on screen whenever the
 * window is free, a 100 ms timer calls ContaRegressiva to update the button's countdown, and
 * TerminaAviso hides the window and moves on to the next notice. MostraTexto holds the same window
 * with a buttonless text until FechaAviso releases it, and pushes any timed notice back into the
 * queue. While another modal window is open, notices go to a standard box that does not block.
 * Permanent notices, questions and file dialogs use their own windows.
 */
#include "app/ui/frmmsgbox.h"

#include "base/funcoes.h"
#include "base/registro.h"
#include "base/ui/icone.h"
#include "records/resumoarquivo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {
constexpr int Twips = 15;
}

// The flags ask for a customised frame with only a title hint, so the notice closes through its OK
// button or through the program rather than through window buttons.
frmMsgbox::frmMsgbox(QWidget* dono) : QDialog(dono, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMsgbox"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Aviso"));
    setModal(false);
    AplicaIcone(this);
    MsgTexto = new QLabel(this);
    MsgTexto->setObjectName(QStringLiteral("MsgTexto"));
    MsgTexto->setAlignment(Qt::AlignCenter);
    MsgTexto->move(20, 20);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // At 15 twips per pixel the button is 81 by 25 pixels.
    OKButton->resize(1215 / Twips, 375 / Twips);
    // cAvisosJanela connects its own handler to this same click, so both this handler and that one
    // run.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Clicado = true;
        hide();
    });
}

// Worked sizes for a label 300 by 40 placed at y 20. With a button, the button goes to y 70
// (20+40+10) and the window height is 70+25+11 = 106. Without a button the height is 20+40+24 = 84
// (365/15 truncates to 24). The width is max(300+20, 266) = 320.
void frmMsgbox::Dispoe(const QString& texto, bool comBotao)
{
    MsgTexto->setText(texto);
    MsgTexto->adjustSize();
    const int ajuste = 0; // the window system adds its own caption outside the client area
    OKButton->setVisible(comBotao);
    OKButton->setEnabled(comBotao);
    int altura;
    if (comBotao) {
        OKButton->move(OKButton->x(), MsgTexto->y() + MsgTexto->height() + 150 / Twips);
        altura = OKButton->y() + OKButton->height() + (450 - 285) / Twips + ajuste;
    } else {
        altura = MsgTexto->y() + MsgTexto->height() + (650 - 285) / Twips + ajuste;
    }
    const int largura = qMax(MsgTexto->width() + 300 / Twips, 4000 / Twips);
    setFixedSize(largura, altura);
    // Both widgets are centred only after the final width is known. This replaces the label's
    // initial x of 20, and the button moves even while it is hidden.
    MsgTexto->move((largura - MsgTexto->width()) / 2, MsgTexto->y());
    OKButton->move((largura - OKButton->width()) / 2, OKButton->y());
    // Centred on the owner, or on the screen without one.
    const QWidget* dono = parentWidget();
    // The owner's frame is used only while the owner is visible. Otherwise the screen's free area
    // is used, and a fixed 1024 by 768 rectangle when there is no screen.
    const QRect area = dono && dono->isVisible() ? dono->frameGeometry()
                                                 : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    move(area.center() - QPoint(largura / 2, altura / 2));
}

// When there is an owner, both windows are its Qt children and are deleted along with it.
cAvisosJanela::~cAvisosJanela()
{
    m_contagem.stop();
    // Without an owner nobody else deletes the window.
    if (m_janela && !m_dono) delete m_janela;
    if (m_permanente && !m_dono) delete m_permanente;
}

frmMsgbox* cAvisosJanela::Janela()
{
    // Created on first use and then reused. Because the same window object persists, the
    // connections made once in MostraProximo stay valid.
    if (!m_janela) m_janela = new frmMsgbox(m_dono);
    return m_janela;
}

// Any active modal widget other than the notice window itself counts as a modal window that is
// open.
bool cAvisosJanela::JanelaModalAberta() const
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != m_janela;
}

// The notice is logged as a programming problem, then shown with open() rather than exec(). The
// call returns at once, and the box deletes itself when closed.
void cAvisosJanela::ModoDireto(const QString& texto)
{
    RegistraEvento(QStringLiteral("PROBLEMA DE PROGRAMACAO:. O texto <") + texto +
                   QStringLiteral("> teve que ser aberto via modo direto."));
    RegistraEvento(QStringLiteral("PROBLEMA DE PROGRAMACAO:  Foi tentato abrir o SUPERMSGBOX dentro de form modal"));
    // Above the modal window, which it must not hold up either.
    auto* caixa = new QMessageBox(QMessageBox::NoIcon, NomePrograma, texto, QMessageBox::Ok, QApplication::activeModalWidget());
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    caixa->open();
}

// A timed notice is dropped when the same text is already counting down or already waiting in the
// queue, so repeated calls do not pile up.
void cAvisosJanela::MostraAviso(const QString& texto, double tempo)
{
    if (JanelaModalAberta()) {
        ModoDireto(texto);
        return;
    }
    // The same notice already showing or waiting is not repeated.
    if (m_contando && m_textoAtual == texto) return;
    for (const auto& a : m_fila)
        if (a.first == texto) return;
    // tempo is in seconds; the notice is shown at once only if MostraProximo finds the window
    // free.
    m_fila.emplace_back(texto, tempo);
    MostraProximo();
}

// Every notification is logged. Without an owner window it falls back to a 4-second timed notice.
void cAvisosJanela::Notifica(const QString& texto)
{
    RegistraEvento(QStringLiteral("Notificacao: ") + texto);
    if (!m_dono) {
        MostraAviso(texto, 4);
        return;
    }
    // The label and its single-shot timer are set up once. Later calls replace the text and
    // restart the 6-second timer.
    if (!m_notificacao) {
        m_notificacao = new QLabel(m_dono);
        m_notificacao->setObjectName(QStringLiteral("lblNotificacao"));
        m_notificacao->setStyleSheet(QStringLiteral("QLabel { background: #1f5f2a; color: white; border-radius: 6px;"
                                                    " padding: 6px 12px; font-weight: bold; }"));
        // Mouse clicks pass through to the widgets beneath the label.
        m_notificacao->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_fimNotificacao.setSingleShot(true);
        QObject::connect(&m_fimNotificacao, &QTimer::timeout, m_notificacao, &QWidget::hide);
    }
    m_notificacao->setText(texto);
    m_notificacao->adjustSize();
    // Bottom right, above the state line: over no value, no curve and no button for long.
    const QRect area = m_dono->rect();
    // The label sits 16 px from the right edge and 48 px from the bottom, clamped to 0 when the
    // owner is smaller than the label.
    m_notificacao->move(qMax(0, area.right() - m_notificacao->width() - 16),
                        qMax(0, area.bottom() - m_notificacao->height() - 48));
    m_notificacao->show();
    m_notificacao->raise();
    m_fimNotificacao.start(6000);
}

// Waiting notices also count, so this stays true even while MostraTexto holds the window and
// nothing is counting down.
bool cAvisosJanela::AvisoNaTela() const { return m_contando || !m_fila.empty(); }

void cAvisosJanela::MostraProximo()
{
    // Nothing is shown while a countdown is running, while a fixed text holds the window, or when
    // the queue is empty.
    if (m_contando || m_textoFixo || m_fila.empty()) return;
    const auto [texto, tempo] = m_fila.front();
    m_fila.pop_front();
    frmMsgbox* j = Janela();
    // The timer and click connections are made only once, because the window they use as context
    // is created once and reused.
    if (!m_contagemLigada) {
        m_contagemLigada = true;
        // Counted by a timer: the countdown ends on time whatever else runs.
        m_contagem.setInterval(100);
        QObject::connect(&m_contagem, &QTimer::timeout, j, [this] { ContaRegressiva(); });
        QObject::connect(j->OKButton, &QPushButton::clicked, j, [this] {
            if (m_contando) TerminaAviso();
        });
    }
    j->Dispoe(texto, true);
    m_textoAtual = texto;
    // Example: tempo 3.4 gives a limit of 3400 ms and a first label of "OK (3)", since int(3.9) is
    // 3. Tempo 2.5 gives 2500 ms and "OK (3)".
    m_limiteMs = qint64(tempo * 1000);
    m_ultimoSegundo = int(tempo + 0.5);
    j->OKButton->setText(QStringLiteral("OK (%1)").arg(m_ultimoSegundo));
    j->Clicado = false;
    j->show();
    j->raise();
    m_contando = true;
    // The clock restarts before the timer, so the first tick measures time from this notice
    // onward.
    m_relogio.start();
    m_contagem.start();
}

void cAvisosJanela::ContaRegressiva()
{
    if (!m_contando) return;
    const qint64 decorrido = m_relogio.elapsed();
    if (decorrido >= m_limiteMs) {
        TerminaAviso();
        return;
    }
    // Remaining seconds are rounded to the nearest whole second. With a limit of 3400 ms, 900 ms
    // elapsed gives 3 and 1000 ms gives 2. The label is rewritten only when this whole number
    // changes.
    const int resta = int(std::floor((m_limiteMs - decorrido) / 1000.0 + 0.5));
    if (resta != m_ultimoSegundo) {
        m_ultimoSegundo = resta;
        m_janela->OKButton->setText(QStringLiteral("OK (%1)").arg(qMax(resta, 0)));
    }
}

// Calling MostraProximo at the end means queued notices follow one another with no further calls.
void cAvisosJanela::TerminaAviso()
{
    m_contagem.stop();
    m_contando = false;
    m_textoAtual.clear();
    if (m_janela) m_janela->hide();
    MostraProximo();
}

// The fixed text has no button and no countdown. It holds the window through m_textoFixo until
// FechaAviso.
void cAvisosJanela::MostraTexto(const QString& texto)
{
    if (JanelaModalAberta()) {
        ModoDireto(texto);
        return;
    }
    // A timed notice on screen gives way and comes back after, for its whole time.
    if (m_contando) {
        m_contagem.stop();
        m_contando = false;
        // The interrupted notice goes back to the front of the queue with its full time, not the
        // time it had left.
        m_fila.emplace_front(m_textoAtual, m_limiteMs / 1000.0);
        m_textoAtual.clear();
    }
    m_textoFixo = true;
    frmMsgbox* j = Janela();
    j->Dispoe(texto, false);
    j->show();
    j->raise();
}

// A separate window that is created once. Its OK only hides it, and it takes no part in the queue
// or the countdown.
void cAvisosJanela::MostraAvisoPermanente(const QString& texto)
{
    if (!m_permanente) {
        m_permanente = new frmMsgbox(m_dono);
        m_permanente->setObjectName(QStringLiteral("frmMsgboxPermanente"));
        QObject::connect(m_permanente->OKButton, &QPushButton::clicked, m_permanente, &QWidget::hide);
    }
    m_permanente->Dispoe(texto, true);
    m_permanente->OKButton->setText(QStringLiteral("OK"));
    m_permanente->show();
    m_permanente->raise();
}

void cAvisosJanela::FechaAvisoPermanente()
{
    if (m_permanente) m_permanente->hide();
}

// Only the label's text and size change. The window keeps the size and position that Dispoe gave
// it.
void cAvisosJanela::AtualizaTexto(const QString& texto)
{
    if (!m_janela || !m_janela->isVisible()) return;
    m_janela->MsgTexto->setText(texto);
    m_janela->MsgTexto->adjustSize();
}

// Janela() creates the window if none exists yet. The button hidden by MostraTexto is restored
// before the queue is resumed.
void cAvisosJanela::FechaAviso()
{
    frmMsgbox* j = Janela();
    m_textoFixo = false;
    // TerminaAviso already calls MostraProximo; the later call covers the case where no countdown
    // was running.
    if (m_contando) TerminaAviso();
    else j->hide();
    j->OKButton->setVisible(true);
    j->OKButton->setEnabled(true);
    MostraProximo();
}

// Blocks in exec() until the operator closes the box; it is parented to the active window.
void cAvisosJanela::Mensagem(const QString& texto)
{
    QMessageBox caixa(QMessageBox::NoIcon, NomePrograma, texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.exec();
}

bool cAvisosJanela::Pergunta(const QString& texto)
{
    QMessageBox caixa(QMessageBox::Question, NomePrograma, texto, QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    return caixa.exec() == QMessageBox::Yes;
}

// Returns at once. The box is parented to the active modal widget, or to the owner when there is
// none.
void cAvisosJanela::PerguntaSemEsperar(const QString& texto, bool padraoNao, QObject* contexto,
                                       std::function<void(bool)> resposta)
{
    QWidget* pai = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : m_dono;
    auto* caixa = new QMessageBox(QMessageBox::Question, NomePrograma, texto, QMessageBox::Yes | QMessageBox::No, pai);
    caixa->setObjectName(QStringLiteral("perguntaSemEsperar"));
    caixa->setAttribute(Qt::WA_DeleteOnClose);
    if (padraoNao) caixa->setDefaultButton(QMessageBox::No);
    // The answer arrives only while contexto exists, because Qt drops the connection when its
    // context object is destroyed. An empty callback is tolerated.
    QObject::connect(caixa, &QMessageBox::finished, contexto,
                     [resposta = std::move(resposta)](int r) {
                         if (resposta) resposta(r == QMessageBox::Yes);
                     });
    caixa->open();
}

bool cAvisosJanela::PerguntaPadraoNao(const QString& texto)
{
    QMessageBox caixa(QMessageBox::Question, NomePrograma, texto, QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    // With No as the default button, pressing Enter answers No.
    caixa.setDefaultButton(QMessageBox::No);
    return caixa.exec() == QMessageBox::Yes;
}

QString cAvisosJanela::DialogoArquivo(const QString& extensao, ModoDialogo modo, const QString& pasta)
{
    const QString filtro = QStringLiteral("*.") + extensao;
    // The filter is "*." plus the extension; cancelling returns an empty string.
    return modo == ModoDialogo::Salvar ? QFileDialog::getSaveFileName(m_dono, NomePrograma, pasta, filtro)
                                       : QFileDialog::getOpenFileName(m_dono, NomePrograma, pasta, filtro);
}

QStringList cAvisosJanela::DialogoArquivos(const QString& extensao, const QString& pasta)
{
    QFileDialog d(m_dono, NomePrograma, pasta, QStringLiteral("Testes (*.") + extensao + QLatin1Char(')'));
    d.setObjectName(QStringLiteral("dlgAbrirTestes"));
    // Qt's own dialog: the header panel goes into its layout.
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setFileMode(QFileDialog::ExistingFiles);
    d.setViewMode(QFileDialog::Detail);
    d.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    d.setLabelText(QFileDialog::FileName, QStringLiteral("Arquivos:"));
    d.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    auto* resumo = new QLabel(&d);
    resumo->setObjectName(QStringLiteral("lblResumoTeste"));
    resumo->setWordWrap(true);
    resumo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    resumo->setMinimumWidth(240);
    resumo->setFrameShape(QFrame::StyledPanel);
    resumo->setMargin(8);
    resumo->setText(QStringLiteral("Selecione um teste para ver seus dados.\nCtrl ou Shift: vários de uma vez."));
    if (auto* grade = qobject_cast<QGridLayout*>(d.layout()))
        grade->addWidget(resumo, 0, grade->columnCount(), grade->rowCount(), 1);
    QObject::connect(&d, &QFileDialog::currentChanged, resumo, [resumo](const QString& caminho) {
        // Only files update the panel; selecting a folder leaves the previous text in place.
        if (QFileInfo(caminho).isFile()) resumo->setText(QFileInfo(caminho).fileName() + QStringLiteral("\n\n") + ResumoArquivoTeste(caminho));
    });
    // Large enough that names, dates and sizes are not cut.
    const QScreen* tela = m_dono && m_dono->screen() ? m_dono->screen() : QGuiApplication::primaryScreen();
    const QSize livre = tela ? tela->availableGeometry().size() : QSize(1000, 700);
    // Example: a free area of 1366 by 728 gives 1000 by 620, and 900 by 600 gives 860 by 540.
    d.resize(qMin(1000, livre.width() - 40), qMin(620, livre.height() - 60));
    // A cancelled dialog returns an empty list.
    if (d.exec() != QDialog::Accepted) return {};
    return d.selectedFiles();
}

int cAvisosJanela::Escolha(const QString& texto, const QStringList& opcoes)
{
    // No dialog is shown for an empty list. Both this case and a cancel give -1.
    if (opcoes.isEmpty()) return -1;
    bool ok = false;
    const QString item = QInputDialog::getItem(QApplication::activeWindow() ? QApplication::activeWindow() : m_dono,
                                               NomePrograma, texto, opcoes, 0, false, &ok);
    // The choice is mapped back by its text, so if two options are equal the first index is
    // returned.
    return ok ? int(opcoes.indexOf(item)) : -1;
}
