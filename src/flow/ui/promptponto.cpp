#include "flow/ui/promptponto.h"

#include "base/funcoes.h"
#include "flow/capturaautomatica.h"
#include "flow/controle.h"
#include "flow/flagteste.h"
#include "flow/sequencia.h"
#include "records/registros.h"
#include "settings/notificadorunidades.h"
#include "settings/unidades.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Largest pixel size up to alturaMax at which the text fits the label's width.
void AjustaFonte(QLabel* l, int alturaMax, int larguraMax, bool negrito, const QString& referencia = {})
{
    const QString texto = referencia.isEmpty() ? l->text() : referencia;
    QFont f(QStringLiteral("Arial"));
    f.setBold(negrito);
    int px = qMax(8, alturaMax);
    const int largura = qMax(20, larguraMax);
    for (; px > 8; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(texto) <= largura) break;
    }
    f.setPixelSize(px);
    l->setFont(f);
}

} // namespace

cPromptPonto::cPromptPonto(const cSequenciaTeste& sequencia, const cCapturaAutomatica& captura,
                           const cControlePressao& controle, const cFlagTeste& flag, const cRegistrosTeste& registros,
                           QWidget* pai)
    : QFrame(pai), m_sequencia(sequencia), m_captura(captura), m_controle(controle), m_flag(flag),
      m_registros(registros)
{
    setObjectName(QStringLiteral("fraProximoPonto"));
    setFrameShape(QFrame::Box);
    setToolTip(QStringLiteral("Clique para ver o que está por baixo até o próximo ponto"));
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(16, 48, 90));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 2, 8, 2);
    l->setSpacing(0);
    lblPonto = new QLabel(this);
    lblPonto->setObjectName(QStringLiteral("lblProximoPonto"));
    lblAlvo = new QLabel(this);
    lblAlvo->setObjectName(QStringLiteral("lblAlvoPonto"));
    lblContagem = new QLabel(this);
    lblContagem->setObjectName(QStringLiteral("lblContagemCaptura"));
    for (QLabel* r : {lblPonto, lblAlvo, lblContagem}) {
        r->setAlignment(Qt::AlignCenter);
        r->setPalette(p);
        r->setMinimumWidth(1);
        l->addWidget(r, 1);
    }
    QPalette amarelo = p;
    amarelo.setColor(QPalette::WindowText, QColor(255, 230, 60));
    lblContagem->setPalette(amarelo);
    hide();

    // The test state has no signal of its own for every change (a test armed, given up):
    // a light look four times a second keeps the prompt right; texts are set only on change.
    auto* relogio = new QTimer(this);
    relogio->setInterval(250);
    connect(relogio, &QTimer::timeout, this, &cPromptPonto::Atualiza);
    relogio->start();
    connect(&captura, &cCapturaAutomatica::estadoMudou, this, &cPromptPonto::Atualiza);
    connect(&flag, &cFlagTeste::flagTesteMudou, this, &cPromptPonto::Atualiza);
    connect(&sequencia, &cSequenciaTeste::pontoCapturado, this, &cPromptPonto::Atualiza);
    connect(&sequencia, &cSequenciaTeste::fimTeste, this, &cPromptPonto::Atualiza);
    connect(&cNotificadorUnidades::instancia(), &cNotificadorUnidades::unidadesMudaram, this, &cPromptPonto::Atualiza);
}

QString cPromptPonto::TextoPonto(int proximo, int total)
{
    return QStringLiteral("Ponto %1 de %2").arg(proximo).arg(total);
}

QString cPromptPonto::TextoLevante(double mm, double diametroMM)
{
    const bool mmUnidade = UnidadeComprimento == QLatin1String("mm");
    QString t = QStringLiteral("Levante ") + FormataNumero(ConverteComprimento(mm), mmUnidade ? 2 : 3) +
                QLatin1Char(' ') + UnidadeComprimento;
    if (diametroMM > 0) t += QStringLiteral("   L/D ") + FormataNumero(mm / diametroMM, 3);
    return t;
}

QString cPromptPonto::TextoPressao(double pressao)
{
    const bool decimos = std::abs(pressao - std::round(pressao)) > 1e-9;
    return QStringLiteral("Pressão ") + FormataNumero(pressao, decimos ? 1 : 0) + QLatin1Char(' ') + UnidadePressaoTeste;
}

QString cPromptPonto::TextoEstado() const
{
    using E = cCapturaAutomatica::Estado;
    switch (m_captura.EstadoAtual()) {
    case E::Desligada:
    case E::SemTeste:
        break;
    case E::SemVentilador:
        return QStringLiteral("Ligue o ventilador");
    case E::SemDados:
        return QStringLiteral("Sem dados do banco");
    case E::Pausada:
        return QStringLiteral("Captura automática em pausa");
    case E::AguardaVarredura:
        return QStringLiteral("Ajustando a pressão");
    case E::MudeOLevante:
        return QStringLiteral("Mude o levante");
    case E::AguardaEstabilidade:
        return QStringLiteral("Aguardando estabilização");
    case E::Contando: {
        const int s = m_captura.SegundosRestantes();
        return s > 0 ? QStringLiteral("Captura em %1 s").arg(s) : QStringLiteral("Capturando...");
    }
    case E::Capturando:
        return QStringLiteral("Capturando...");
    }
    // Without automatic capture: what Space would do now.
    if (m_sequencia.Capturando()) return QStringLiteral("Capturando...");
    if (!m_controle.FluxoLigado) return QStringLiteral("Ligue o ventilador");
    return m_controle.Estabilizacao >= 10 ? QStringLiteral("Estável: tecle Espaço") : QStringLiteral("Aguarde a estabilização");
}

void cPromptPonto::Atualiza()
{
    using C = cRegistrosTeste;
    if (m_ocultoNoPonto >= 0 && (m_ocultoNoPonto != m_sequencia.PontoAtual || !m_flag.TesteEmAndamento))
        m_ocultoNoPonto = -1;
    const bool mostrar =
        m_flag.TesteEmAndamento && m_telaAquisicao && m_sequencia.NumPontos > 0 && m_ocultoNoPonto < 0;
    if (!mostrar) {
        hide();
        return;
    }
    const int total = m_sequencia.NumPontos;
    const int proximo = qBound(1, m_sequencia.PontoAtual + 1, total);
    const size_t k = size_t(qBound(1, proximo, int(m_sequencia.ListaLevantesMM.size()) - 1));
    const bool dinamico = m_registros.DadosTeste[C::SlotNovoTeste][C::Modo] == QStringLiteral("Dinâmico");
    const QString ponto = TextoPonto(proximo, total);
    const QString alvo = dinamico ? TextoPressao(m_sequencia.ListaPressoes[k])
                                  : TextoLevante(m_sequencia.ListaLevantesMM[k],
                                                 LeNumero(m_registros.DadosTeste[C::SlotNovoTeste][C::DiametroValvula]));
    const QString estado = TextoEstado();
    const bool mudou = lblPonto->text() != ponto || lblAlvo->text() != alvo || lblContagem->text() != estado;
    if (mudou) {
        lblPonto->setText(ponto);
        lblAlvo->setText(alvo);
        lblContagem->setText(estado);
    }
    if (mudou || !isVisible()) AjustaFontes();
    if (!isVisible()) {
        show();
        raise();
    }
}

void cPromptPonto::Posiciona(const QRect& area, bool telaAquisicao)
{
    m_telaAquisicao = telaAquisicao;
    setGeometry(area);
    Atualiza();
}

void cPromptPonto::mousePressEvent(QMouseEvent* e)
{
    QFrame::mousePressEvent(e);
    m_ocultoNoPonto = m_sequencia.PontoAtual;
    hide();
}

void cPromptPonto::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    AjustaFontes();
}

void cPromptPonto::AjustaFontes()
{
    const int h = contentsRect().height() - 4;
    const int w = contentsRect().width() - 24;
    AjustaFonte(lblPonto, int(h * 0.36), w, true);
    AjustaFonte(lblAlvo, int(h * 0.28), w, true);
    // The state line keeps one size whatever it says, so the countdown does not jump.
    AjustaFonte(lblContagem, int(h * 0.28), w, true, QStringLiteral("Captura automática em pausa"));
}
