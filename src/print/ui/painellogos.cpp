/*
 * Places the maker's strip and the user's logo in a band of the main window, shrinking them to
 * fit, and opens the logo and print windows from them. The window asks Reserva or ReservaMinima
 * for a band width, then calls Dispoe. The band is remembered, so Redispoe can place the logos
 * again when a user logo comes or goes, and espacoMudou makes the window ask for the width again.
 * The logo and print windows are built on first use and kept, and their callbacks act on this
 * object.
 */
#include "print/ui/painellogos.h"

#include "display/grafico.h"
#include "print/logos.h"
#include "print/ui/frmconflogo.h"
#include "print/ui/frmprint.h"
#include "records/corridas.h"
#include "settings/config.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

cFiguraLogo::cFiguraLogo(QWidget* pai) : QWidget(pai) {}

void cFiguraLogo::DefineImagem(const QImage& imagem)
{
    m_imagem = imagem;
    update();
}

void cFiguraLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_imagem.isNull()) p.drawImage(rect(), m_imagem);
}

void cFiguraLogo::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) emit clicado();
}

void cFiguraLogo::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) emit duploClique();
}

cPainelLogos::cPainelLogos(cCorridas& corridas, cConfig& config, const cGrafico& grafico, cAvisos& avisos,
                           QWidget* centro)
    : QObject(centro), m_corridas(corridas), m_config(config), m_grafico(grafico), m_avisos(avisos), m_centro(centro)
{
    picLogos = new cFiguraLogo(centro);
    picLogos->setObjectName(QStringLiteral("picLogos"));
    picLogos->resize(TamanhoLogoFabrica);
    picLogos->setCursor(Qt::PointingHandCursor);
    picLogoCliente = new cFiguraLogo(centro);
    picLogoCliente->setObjectName(QStringLiteral("picLogoCliente"));
    picLogoCliente->resize(TamanhoLogoCliente);
    picLogoCliente->setToolTip(QStringLiteral("Duplo clique: Carregar Logotipo do Usuário"));
    picFundoUsuario = LogoUsuarioPadrao();
    picFundoFabrica = LogoFabrica();
    // The maker's strip reacts to a single click and the user's logo to a double click; the click
    // is passed straight on as the logoFabricaClicado signal.
    connect(picLogos, &cFiguraLogo::clicado, this, &cPainelLogos::logoFabricaClicado);
    connect(picLogoCliente, &cFiguraLogo::duploClique, this, &cPainelLogos::AbreLogoTela);

    menu_Imprimir = new QAction(QStringLiteral("Imprimir Gráfico"), this);
    menu_Imprimir->setObjectName(QStringLiteral("menu_Imprimir"));
    menu_Imprimir->setShortcut(QKeySequence::Print);
    connect(menu_Imprimir, &QAction::triggered, this, &cPainelLogos::AbreImpressao);
    menuLoadLogo = new QAction(QStringLiteral("Carregar Logotipo do Usuário"), this);
    menuLoadLogo->setObjectName(QStringLiteral("menuLoadLogo"));
    connect(menuLoadLogo, &QAction::triggered, this, &cPainelLogos::AbreLogoTela);
}

void cPainelLogos::CarregaLogotipos()
{
    picFundoUsuario = CarregaLogoUsuario(TipoLogo::Tela);
    // The built-in "Logo Usuário" panel is a placeholder: nothing is shown until a logo is set.
    m_logoUsuario = QFileInfo::exists(ArquivoLogoUsuario(TipoLogo::Tela)) &&
                    picFundoUsuario != LogoPadraoInterno(TipoLogo::Tela);
    picLogos->DefineImagem(picFundoFabrica);
    picLogoCliente->DefineImagem(Estica(picFundoUsuario, TamanhoLogoCliente));
    Redispoe();
}

namespace {
constexpr int MargemLogos = 8;
// Narrower bands show the logos reduced, down to this fraction of their size.
constexpr double EscalaMinimaLogos = 0.35;
} // namespace

QSize cPainelLogos::TamanhoConjunto() const
{
    // With a user logo set, the two logos stack with a 4-pixel gap between them, and the set is as
    // wide as the wider of the two.
    if (!m_logoUsuario) return TamanhoLogoFabrica;
    return {qMax(TamanhoLogoCliente.width(), TamanhoLogoFabrica.width()),
            TamanhoLogoFabrica.height() + 4 + TamanhoLogoCliente.height()};
}

// Example with a set 300 wide: 308 or more free gives 308; 200 free gives all 200, since 300 ×
// 0.35 + 8 = 113 ≤ 200; 100 free gives 0.
int cPainelLogos::Reserva(int livre) const
{
    const int largura = TamanhoConjunto().width();
    const int precisa = largura + MargemLogos;
    if (livre >= precisa) return precisa;
    return livre >= largura * EscalaMinimaLogos + MargemLogos ? livre : 0;
}

// The +1 makes up for the fraction that int() drops: for a width of 301, Reserva needs 113.35, and
// 105 + 8 + 1 = 114 passes.
int cPainelLogos::ReservaMinima() const { return int(TamanhoConjunto().width() * EscalaMinimaLogos) + MargemLogos + 1; }

void cPainelLogos::Dispoe(int esquerda, int direita, int topo, int altura)
{
    m_faixa = QRect(esquerda, topo, direita - esquerda, altura);
    const QSize conjunto = TamanhoConjunto();
    // The scale is the smallest of full size, the band's width less the margin, and the band's
    // height. Example: a 300 × 100 set in a band 158 wide and 200 high gets min(1, 150/300, 2) =
    // 0.5, a 150 × 50 pair, placed 4 pixels in from esquerda.
    const double escala = std::min({1.0, double(direita - esquerda - MargemLogos) / conjunto.width(),
                                    double(altura) / conjunto.height()});
    // Below the smallest scale both logos hide; the widgets keep their last geometry, because the
    // function returns early.
    const bool cabe = escala >= EscalaMinimaLogos;
    picLogos->setVisible(cabe);
    picLogoCliente->setVisible(cabe && m_logoUsuario);
    if (!cabe) return;
    const QSize cliente = (QSizeF(TamanhoLogoCliente) * escala).toSize();
    const QSize fabrica = (QSizeF(TamanhoLogoFabrica) * escala).toSize();
    const QSize par = (QSizeF(conjunto) * escala).toSize();
    const int x = esquerda + (direita - esquerda - par.width()) / 2;
    const int y = topo + (altura - par.height()) / 2;
    picLogos->setGeometry(x + (par.width() - fabrica.width()) / 2, y, fabrica.width(), fabrica.height());
    picLogoCliente->setGeometry(x + (par.width() - cliente.width()) / 2, y + fabrica.height() + 4, cliente.width(),
                                cliente.height());
}

void cPainelLogos::Redispoe()
{
    // The right edge is rebuilt as left + width because QRect::right() is one pixel short of it;
    // passing right() would narrow the band by a pixel on every pass.
    if (m_faixa.isValid()) Dispoe(m_faixa.left(), m_faixa.left() + m_faixa.width(), m_faixa.top(), m_faixa.height());
    // Emitted even before any band is known, because TamanhoConjunto may have changed and the
    // window must ask Reserva again.
    emit espacoMudou();
}

frmConfLogo* cPainelLogos::JanelaLogoTela()
{
    // Built once, with the main window as parent, and reused afterwards, so its callbacks always
    // act on this panel.
    if (!m_logoTela) {
        m_logoTela = new frmConfLogo(TipoLogo::Tela, m_avisos, m_centro->window());
        m_logoTela->LeAlvo = [this] { return picFundoUsuario; };
        m_logoTela->AplicaAlvo = [this](const QImage& img) {
            picFundoUsuario = img;
            picLogoCliente->DefineImagem(Estica(img, TamanhoLogoCliente));
            // Applied on purpose: shown, whatever the picture.
            m_logoUsuario = !img.isNull();
            Redispoe();
        };
    }
    return m_logoTela;
}

void cPainelLogos::AbreLogoTela() { JanelaLogoTela()->exec(); }

frmPrint* cPainelLogos::JanelaImpressao()
{
    if (!m_print) {
        m_print = new frmPrint(m_corridas.Registros(), m_config, m_avisos, m_centro->window());
        // The lambda reads the runs, the graph and the settings at each call, not at creation, so
        // the page follows what the main window shows at that moment.
        m_print->EntradaAtual = [this] {
            cEntradaPagina e;
            for (int i = 0; i < NumCurvas; ++i) {
                e.Visivel[size_t(i)] = m_corridas.Visivel(i);
                e.Cor[size_t(i)] = m_corridas.CorEsquerda(i);
                e.CorD[size_t(i)] = m_corridas.CorDireita(i);
            }
            e.VariavelX = m_grafico.VariavelX;
            e.VariavelYE = m_grafico.VariavelYE;
            e.VariavelYD = m_grafico.VariavelYD;
            // A thickness of zero or below prints as 1.
            e.EspessuraTraco = qMax(1, m_config.EspessuraTraco);
            e.Grade = m_config.GradeGrafico;
            return e;
        };
    }
    return m_print;
}

void cPainelLogos::AbreImpressao() { JanelaImpressao()->Abre(); }
