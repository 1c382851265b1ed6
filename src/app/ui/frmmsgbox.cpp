#include "app/ui/frmmsgbox.h"

#include "base/aguarda.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "base/ui/icone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {
constexpr int Twips = 15;
}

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
    OKButton->resize(1215 / Twips, 375 / Twips);
    connect(OKButton, &QPushButton::clicked, this, [this] {
        Clicado = true;
        hide();
    });
}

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
    MsgTexto->move((largura - MsgTexto->width()) / 2, MsgTexto->y());
    OKButton->move((largura - OKButton->width()) / 2, OKButton->y());
    // Centred on the owner, or on the screen without one.
    const QWidget* dono = parentWidget();
    const QRect area = dono && dono->isVisible() ? dono->frameGeometry()
                                                 : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768));
    move(area.center() - QPoint(largura / 2, altura / 2));
}

cAvisosJanela::~cAvisosJanela()
{
    // Without an owner nobody else deletes the window.
    if (m_janela && !m_dono) delete m_janela;
    if (m_permanente && !m_dono) delete m_permanente;
}

frmMsgbox* cAvisosJanela::Janela()
{
    if (!m_janela) m_janela = new frmMsgbox(m_dono);
    return m_janela;
}

bool cAvisosJanela::JanelaModalAberta() const
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != m_janela;
}

void cAvisosJanela::ModoDireto(const QString& texto)
{
    RegistraEvento(QStringLiteral("PROBLEMA DE PROGRAMACAO:. O texto <") + texto +
                   QStringLiteral("> teve que ser aberto via modo direto."));
    RegistraEvento(QStringLiteral("PROBLEMA DE PROGRAMACAO:  Foi tentato abrir o SUPERMSGBOX dentro de form modal"));
    Mensagem(texto);
}

void cAvisosJanela::MostraAviso(const QString& texto, double tempo)
{
    if (JanelaModalAberta()) {
        ModoDireto(texto);
        return;
    }
    frmMsgbox* j = Janela();
    j->Dispoe(texto, true);
    j->OKButton->setText(QStringLiteral("OK (%1)").arg(int(tempo + 0.5)));
    j->show();
    j->raise();
    j->Clicado = false;
    QElapsedTimer relogio;
    relogio.start();
    const qint64 limite = qint64(tempo * 1000);
    int ultimo = -1;
    // A nested notice reuses the window; this loop keeps counting its own time.
    while (relogio.elapsed() < limite && !j->Clicado) {
        AguardaCondicao([j] { return j->Clicado; }, 50);
        const int resta = int(std::floor((limite - relogio.elapsed()) / 1000.0 + 0.5));
        if (resta != ultimo) {
            ultimo = resta;
            j->OKButton->setText(QStringLiteral("OK (%1)").arg(qMax(resta, 0)));
        }
    }
    j->hide();
}

void cAvisosJanela::MostraTexto(const QString& texto)
{
    if (JanelaModalAberta()) {
        ModoDireto(texto);
        return;
    }
    frmMsgbox* j = Janela();
    j->Dispoe(texto, false);
    j->show();
    j->raise();
    QCoreApplication::processEvents();
}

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

void cAvisosJanela::AtualizaTexto(const QString& texto)
{
    if (!m_janela || !m_janela->isVisible()) return;
    m_janela->MsgTexto->setText(texto);
    m_janela->MsgTexto->adjustSize();
}

void cAvisosJanela::FechaAviso()
{
    frmMsgbox* j = Janela();
    j->hide();
    j->OKButton->setVisible(true);
    j->OKButton->setEnabled(true);
}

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

bool cAvisosJanela::PerguntaPadraoNao(const QString& texto)
{
    QMessageBox caixa(QMessageBox::Question, NomePrograma, texto, QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    caixa.setDefaultButton(QMessageBox::No);
    return caixa.exec() == QMessageBox::Yes;
}

QString cAvisosJanela::DialogoArquivo(const QString& extensao, ModoDialogo modo, const QString& pasta)
{
    const QString filtro = QStringLiteral("*.") + extensao;
    return modo == ModoDialogo::Salvar ? QFileDialog::getSaveFileName(m_dono, NomePrograma, pasta, filtro)
                                       : QFileDialog::getOpenFileName(m_dono, NomePrograma, pasta, filtro);
}

int cAvisosJanela::Escolha(const QString& texto, const QStringList& opcoes)
{
    if (opcoes.isEmpty()) return -1;
    bool ok = false;
    const QString item = QInputDialog::getItem(QApplication::activeWindow() ? QApplication::activeWindow() : m_dono,
                                               NomePrograma, texto, opcoes, 0, false, &ok);
    return ok ? int(opcoes.indexOf(item)) : -1;
}
