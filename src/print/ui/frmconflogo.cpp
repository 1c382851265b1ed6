/*
 * Builds and runs the logo window for either the screen or the printed report, depending on the
 * TipoLogo given at construction. The working picture is kept in m_picLoad at its own size.
 * Showing the window stages the target's current picture through LeAlvo, and loading a file or
 * pressing the default button replaces it; each change redraws the preview stretched into the
 * framed label. Applying hands AplicaAlvo a copy stretched to TamanhoLogo. Saving applies first,
 * then writes a copy that may be reduced to the user's file and hides the window.
 */
#include "print/ui/frmconflogo.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

namespace {
// Pictures larger than this are kept smaller when saved: the logo is always stretched to a
// holder of a few hundred pixels, and a smaller file loads fast at every start.
constexpr int LadoMaximoGravado = 2000;
} // namespace

frmConfLogo::frmConfLogo(TipoLogo tipo, cAvisos& avisos, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_tipo(tipo), m_avisos(avisos)
{
    // tela picks the texts, the object name and whether the help button shows; any type other than
    // Tela gets the print window's texts.
    const bool tela = tipo == TipoLogo::Tela;
    setObjectName(tela ? QStringLiteral("frmConfLogo") : QStringLiteral("frmConfLogoPrn"));
    setWindowTitle(TituloPrograma + (tela ? QStringLiteral(" - Logo do Usuário") : QStringLiteral(" - Logo do Usuário na Impressão")));
    AplicaIcone(this);
    setStyleSheet(QStringLiteral("QDialog{background:rgb(224,224,224)}"));
    // Buttons are made without geometry and placed by the loop below, once sizeHint knows their
    // text; setAutoDefault(false) keeps Enter from pressing one.
    auto botao = [this](const char* nome, const QString& texto, QRect r) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setGeometry(r);
        b->setAutoDefault(false);
        return b;
    };
    // Buttons in one row at the top, each as wide as its text needs; the preview under them,
    // the hint at the bottom.
    cmdCarregar = botao("cmdCarregar", QStringLiteral("Carregar Imagem"), {});
    cmdPadrao = botao("cmdPadrao", QStringLiteral("Imagem Padrão"), {});
    cmdAplica = botao("cmdAplica", tela ? QStringLiteral("Aplica Imagem na Tela") : QStringLiteral("Aplica Imagem no Gráfico"), {});
    cmdSalva = botao("cmdSalva", QStringLiteral("Salva Como Padrão"), {});
    cmdAjuda = botao("cmdAjuda", QStringLiteral("Ajuda"), {});
    cmdFechar = botao("cmdFechar", QStringLiteral("Fechar"), {});
    int x = 4;
    // Placed left to right from x=4 with 4 pixels between them, each at least 64 wide: a text hint
    // of 100 gives 108. The help button is skipped in the print window, so it leaves no gap. After
    // the loop x is the row's right edge plus 4.
    for (QPushButton* b : {cmdCarregar, cmdPadrao, cmdAplica, cmdSalva, cmdAjuda, cmdFechar}) {
        if (b == cmdAjuda && !tela) continue;
        const int largura = qMax(64, b->sizeHint().width() + 8);
        b->setGeometry(x, 4, largura, 33);
        x += largura + 4;
    }
    cmdAjuda->setVisible(tela);
    // Two extra pixels make room for the label's 1-pixel box border on each side, so the contents
    // rect is the logo's own size.
    const QSize moldura = TamanhoLogo(tipo) + QSize(2, 2);
    lblDica = new QLabel(tela ? QStringLiteral("Carregue preferencialmente uma imagem de 280x65 pixels para evitar distorções.")
                              : QStringLiteral("Carregue preferencialmente uma imagem de 340x85 pixels para evitar distorções."),
                         this);
    // The window is as wide as the button row or the hint plus 16, whichever is more; the preview
    // is centred in that width.
    const int largura = qMax(x, lblDica->sizeHint().width() + 16);
    picFundoPreview = new QLabel(this);
    picFundoPreview->setGeometry(QRect(QPoint((largura - moldura.width()) / 2, 44), moldura));
    lblDica->setGeometry(0, 48 + moldura.height(), largura, 18);
    // Height: 44 above the preview, the framed preview, a 4-pixel gap, the 18-pixel hint and 4
    // pixels under it.
    setFixedSize(largura, 48 + moldura.height() + 22);
    picFundoPreview->setObjectName(QStringLiteral("picFundoPreview"));
    picFundoPreview->setFrameShape(QFrame::Box);
    picFundoPreview->setLineWidth(1);
    lblDica->setObjectName(QStringLiteral("lblDica"));
    lblDica->setAlignment(Qt::AlignCenter);

    DialogoAbrir = [this] {
        // The dialog starts in the user's pictures folder, or in the home folder when that folder
        // does not exist.
        QString pasta = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        if (!QDir(pasta).exists()) pasta = QDir::homePath();
        return QFileDialog::getOpenFileName(this, NomePrograma, pasta,
                                            QStringLiteral("Imagens (*.bmp *.png *.jpg *.jpeg);;Arquivos bitmap (*.bmp);;Todos os arquivos (*)"));
    };
    connect(cmdCarregar, &QPushButton::clicked, this, [this] { CarregaImagem(); });
    connect(cmdPadrao, &QPushButton::clicked, this, &frmConfLogo::ImagemPadrao);
    connect(cmdAplica, &QPushButton::clicked, this, &frmConfLogo::Aplica);
    connect(cmdSalva, &QPushButton::clicked, this, [this] { SalvaComoPadrao(); });
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { AbreManual(SecaoManual::Logo, m_avisos); });
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::hide);
}

void frmConfLogo::showEvent(QShowEvent* e)
{
    // Opening starts from what the target shows now. (Not on every activation: coming back from
    // the file dialog must keep the picture just loaded.)
    Prepara(LeAlvo ? LeAlvo() : LogoPadraoInterno(m_tipo));
    QDialog::showEvent(e);
}

void frmConfLogo::Prepara(const QImage& imagem)
{
    m_picLoad = imagem;
    MostraPrevia();
}

void frmConfLogo::MostraPrevia()
{
    const QSize dentro = picFundoPreview->contentsRect().size();
    // The preview is the picture stretched to the label's inner size, as it will look once
    // applied, not the picture at its own size.
    picFundoPreview->setPixmap(QPixmap::fromImage(Estica(m_picLoad, dentro)));
}

bool frmConfLogo::CarregaImagem()
{
    const QString caminho = DialogoAbrir ? DialogoAbrir() : QString();
    // Cancelling returns false and leaves the staged picture as it was.
    if (caminho.isEmpty()) return false;
    QString erro;
    const QImage img = LeImagemLogo(caminho, erro);
    // A file that cannot be read shows the reader's reason and keeps the staged picture.
    if (img.isNull()) {
        m_avisos.Mensagem(erro);
        return false;
    }
    Prepara(img);
    return true;
}

void frmConfLogo::ImagemPadrao() { Prepara(CarregaLogoPadrao(m_tipo)); }

void frmConfLogo::Aplica()
{
    // Only a stretched copy leaves the window; m_picLoad stays at its own size, so applying again
    // or saving still uses the full picture. Without AplicaAlvo nothing happens.
    if (AplicaAlvo) AplicaAlvo(Estica(m_picLoad, TamanhoLogo(m_tipo)));
}

bool frmConfLogo::SalvaComoPadrao()
{
    Aplica();
    QImage gravar = m_picLoad;
    // Reduced to fit within 2000x2000 with its aspect kept: 4000x1000 becomes 2000x500. The target
    // has already received the picture through Aplica above.
    if (gravar.width() > LadoMaximoGravado || gravar.height() > LadoMaximoGravado)
        gravar = gravar.scaled(LadoMaximoGravado, LadoMaximoGravado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QString erro;
    if (!GravaImagemLogo(gravar, ArquivoLogoUsuario(m_tipo), erro)) {
        m_avisos.Mensagem(erro);
        return false;
    }
    // The window is hidden only after a successful write; on failure it stays open behind the
    // message.
    hide();
    return true;
}
