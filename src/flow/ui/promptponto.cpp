/*
 * Builds and keeps current the framed next-point prompt. Atualiza is the one refresh path: it is
 * called from the signals wired in the constructor, from the 200 ms timer while a measured lift is
 * shown, and from Posiciona and clicks. It first decides through QuerEspaco and the
 * acquisition-screen flag whether the prompt shows at all, and emits espacoMudou when the space
 * request flips. It then composes the point, target, state and measured-lift texts from objects it
 * only reads. AjustaFontes lays the labels out again only when a text, or the measured row's
 * visibility or length, changes.
 */
#include "flow/ui/promptponto.h"

#include "base/funcoes.h"
#include "flow/capturaautomatica.h"
#include "flow/controle.h"
#include "flow/flagteste.h"
#include "flow/sensorlevante.h"
#include "flow/sequencia.h"
#include "records/registros.h"
#include "settings/notificadorunidades.h"
#include "settings/unidades.h"

#include <QFontMetrics>
#include <QLabel>
#include <cmath>

namespace {

// Largest pixel size, up to alturaMax, at which the text fits larguraMax.
int TamanhoQueCabe(const QString& texto, int alturaMax, int larguraMax)
{
    // Steps down one pixel at a time from alturaMax until the bold text's advance fits larguraMax.
    // Example: a text 500 px wide at 40 px, in a 400 px box, ends at about 32 px. The floor of 8
    // is returned even when the text still overflows at that size.
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    // A request below 8 starts at 8, so the loop body never runs and 8 comes back without being
    // measured.
    int px = qMax(8, alturaMax);
    for (; px > 8; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(texto) <= larguraMax) break;
    }
    return px;
}

// Applies the same bold face that TamanhoQueCabe measured, so the size it found really fits; sizes
// below 8 are raised to 8.
void DefineFonte(QLabel* l, int px)
{
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(qMax(8, px));
    l->setFont(f);
}

// The state line keeps one size whatever it says, so the countdown does not jump.
const QString EstadoMaisLargo = QStringLiteral("Aguardando estabilização");

} // namespace

// Only stores references to the test objects, so they must outlive the prompt. The frame starts
// hidden and is first shown by Atualiza.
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
    // The dark-blue window with white text is copied to every label below, so the labels match the
    // frame's look.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(16, 48, 90));
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    lblPonto = new QLabel(this);
    lblPonto->setObjectName(QStringLiteral("lblProximoPonto"));
    lblAlvo = new QLabel(this);
    lblAlvo->setObjectName(QStringLiteral("lblAlvoPonto"));
    lblContagem = new QLabel(this);
    lblContagem->setObjectName(QStringLiteral("lblContagemCaptura"));
    lblLevanteMedido = new QLabel(this);
    lblLevanteMedido->setObjectName(QStringLiteral("lblLevanteMedido"));
    // Only the measured-lift label paints its own background, because Atualiza recolours it green
    // or orange. It starts hidden until a sensor test asks for it.
    lblLevanteMedido->setAutoFillBackground(true);
    lblLevanteMedido->hide();
    for (QLabel* r : {lblPonto, lblAlvo, lblContagem, lblLevanteMedido}) {
        r->setAlignment(Qt::AlignCenter);
        r->setPalette(p);
        r->setMinimumWidth(1);
    }
    QPalette amarelo = p;
    amarelo.setColor(QPalette::WindowText, QColor(255, 230, 60));
    // The state line uses yellow on the same blue, which sets it apart from the point and target
    // lines.
    lblContagem->setPalette(amarelo);
    hide();

    // The measured lift moves as the operator turns the screw: looked at five times a second.
    m_timerMedido.setInterval(200);
    // Every source that can change a text leads to Atualiza. The timer is started and stopped only
    // by Atualiza, while the measured row is shown.
    connect(&m_timerMedido, &QTimer::timeout, this, &cPromptPonto::Atualiza);
    connect(&captura, &cCapturaAutomatica::estadoMudou, this, &cPromptPonto::Atualiza);
    connect(&flag, &cFlagTeste::flagTesteMudou, this, &cPromptPonto::Atualiza);
    connect(&sequencia, &cSequenciaTeste::pontoCapturado, this, &cPromptPonto::Atualiza);
    connect(&sequencia, &cSequenciaTeste::fimTeste, this, &cPromptPonto::Atualiza);
    // A change of units reformats the lift and pressure texts with the new unit names.
    connect(&cNotificadorUnidades::instancia(), &cNotificadorUnidades::unidadesMudaram, this, &cPromptPonto::Atualiza);
}

QString cPromptPonto::TextoPonto(int proximo, int total)
{
    return QStringLiteral("Ponto %1 de %2").arg(proximo).arg(total);
}

QString cPromptPonto::TextoLevante(double mm, double diametroMM)
{
    // Two decimals in millimetres and three in any other length unit. The L/D uses the raw
    // millimetres, so it does not depend on the unit shown: 4.5 mm with a 30 mm diameter gives L/D
    // 0.150.
    const bool mmUnidade = UnidadeComprimento == QLatin1String("mm");
    QString t = QStringLiteral("Levante ") + FormataNumero(ConverteComprimento(mm), mmUnidade ? 2 : 3) +
                QLatin1Char(' ') + UnidadeComprimento;
    // A diameter of zero or less drops the L/D part rather than dividing by it.
    if (diametroMM > 0) t += QStringLiteral("   L/D ") + FormataNumero(mm / diametroMM, 3);
    return t;
}

QString cPromptPonto::TextoPressao(double pressao)
{
    // A whole pressure prints without decimals and any other with one: 3.0 prints as 3, while 3.25
    // gets one decimal. The 1e-9 margin absorbs floating-point noise.
    const bool decimos = std::abs(pressao - std::round(pressao)) > 1e-9;
    return QStringLiteral("Pressão ") + FormataNumero(pressao, decimos ? 1 : 0) + QLatin1Char(' ') + UnidadePressaoTeste;
}

QString cPromptPonto::TextoMedido(double medidoMM, double planejadoMM)
{
    const QString u = QStringLiteral(" ") + UnidadeComprimento;
    // A non-finite reading gives the short form with no difference.
    if (!std::isfinite(medidoMM)) return QStringLiteral("Medido ---");
    // The difference is taken after converting both values, so it is in the displayed unit, and it
    // carries one more decimal than TextoLevante. Example in mm: 4.512 measured against 4.5
    // planned shows "Dif. +0,012". A plus sign is added for zero or positive differences.
    const double dif = ConverteComprimento(medidoMM) - ConverteComprimento(planejadoMM);
    const QString difTexto = FormataNumero(dif, UnidadeComprimento == QLatin1String("mm") ? 3 : 4);
    return QStringLiteral("Medido ") + TextoComprimento(medidoMM) + u + QStringLiteral("   Dif. ") +
           (dif >= 0 ? QStringLiteral("+") : QString()) + difTexto + u;
}

bool cPromptPonto::MostraMedido() const
{
    return m_sequencia.UsaLevanteMedido();
}

// Checked in priority order: adapter removed, bench lost, the capture's own guidance, capture in
// progress, fan off, then stability. The first that applies wins.
QString cPromptPonto::TextoEstado() const
{
    // As the state line says it: the fan on screen means nothing while the bench is lost.
    if (m_captura.AdaptadorRemovido()) return QStringLiteral("Adaptador USB desconectado");
    if (m_captura.BancoPerdido()) return QStringLiteral("Banco sem resposta");
    // Hands-free says what it waits for (the state line says the same, at length).
    const QString orientacao = m_captura.Orientacao(true);
    if (!orientacao.isEmpty()) return orientacao;
    // Without automatic capture: what Space would do now.
    if (m_sequencia.Capturando()) return QStringLiteral("Capturando...");
    if (!m_controle.FluxoLigado) return QStringLiteral("Ligue o ventilador");
    // An Estabilizacao of 10 or more is treated as stable enough for Space.
    return m_controle.Estabilizacao >= 10 ? QStringLiteral("Estável: tecle Espaço") : QStringLiteral("Aguarde a estabilização");
}

void cPromptPonto::Atualiza()
{
    using C = cRegistrosTeste;
    // A click-hide lasts only for the point where it happened. Once the sequence moves on or the
    // test stops, the prompt may show again.
    if (m_ocultoNoPonto >= 0 && (m_ocultoNoPonto != m_sequencia.PontoAtual || !m_flag.TesteEmAndamento))
        m_ocultoNoPonto = -1;
    // espacoMudou fires only when QuerEspaco flips, so the layout is redone once per change rather
    // than on every refresh.
    if (QuerEspaco() != m_queriaEspaco) {
        m_queriaEspaco = QuerEspaco();
        emit espacoMudou();
    }
    // Off the acquisition screen the prompt hides, but it still reports its space request above.
    const bool mostrar = QuerEspaco() && m_telaAquisicao;
    if (!mostrar) {
        hide();
        return;
    }
    const int total = m_sequencia.NumPontos;
    // The point shown is PontoAtual + 1, held within 1..total. PontoAtual 2 with 6 points shows
    // "Ponto 3 de 6", and past the end the text stays at 6.
    const int proximo = qBound(1, m_sequencia.PontoAtual + 1, total);
    // The plan index is the next point held within 1..size−1 of the lift list, so entry 0 is never
    // a target. With 7 entries and point 3, k is 3; with point 9, k is 6.
    const size_t k = size_t(qBound(1, proximo, int(m_sequencia.ListaLevantesMM.size()) - 1));
    const bool dinamico = m_registros.DadosTeste[C::SlotNovoTeste][C::Modo] == QStringLiteral("Dinâmico");
    const QString ponto = TextoPonto(proximo, total);
    // A degrees test's openings are angles: never converted as a length, never an L/D.
    const bool graus = m_registros.DadosTeste[C::SlotNovoTeste][C::AberturaGraus] == QStringLiteral("1");
    // A dynamic test shows the pressure at k. A degrees test shows the opening at k with one
    // decimal. Any other test shows the lift with its L/D, using the recorded valve diameter.
    const QString alvo = dinamico ? TextoPressao(m_sequencia.ListaPressoes[k])
                         : graus  ? QStringLiteral("Abertura ") + FormataNumero(m_sequencia.ListaLevantesMM[k], 1) +
                                       QStringLiteral(" graus")
                                  : TextoLevante(m_sequencia.ListaLevantesMM[k],
                                                 LeNumero(m_registros.DadosTeste[C::SlotNovoTeste][C::DiametroValvula]));
    const QString estado = TextoEstado();
    // The measured lift against the plan's (a dynamic test's one opening, or the next lift).
    const bool medido = MostraMedido() && !graus;
    QString textoMedido;
    int corMedido = 0; // 0 none, 1 within the tolerance, 2 outside it
    if (medido) {
        const double l = m_sequencia.Sensor->LevanteMM(), plano = m_sequencia.ListaLevantesMM[k];
        textoMedido = TextoMedido(l, plano);
        // A non-finite reading skips the tolerance check and keeps the plain blue background.
        corMedido = !std::isfinite(l) ? 0 : m_sequencia.Sensor->DentroDaTolerancia(l, plano) ? 1 : 2;
    }
    // The 200 ms timer runs only while the measured row is wanted, so a hidden row is not
    // refreshed five times a second.
    if (medido != m_timerMedido.isActive()) medido ? m_timerMedido.start() : m_timerMedido.stop();
    // A relayout is needed when a text changes, when the measured row appears or goes, or when the
    // measured text's length changes. A same-length reading, such as 4,512 to 4,518, only updates
    // the text, so the frequent refresh does not refit fonts.
    const bool mudou = lblPonto->text() != ponto || lblAlvo->text() != alvo || lblContagem->text() != estado ||
                       lblLevanteMedido->isVisibleTo(this) != medido ||
                       (medido && lblLevanteMedido->text().size() != textoMedido.size());
    if (mudou) {
        lblPonto->setText(ponto);
        lblAlvo->setText(alvo);
        lblContagem->setText(estado);
        lblLevanteMedido->setVisible(medido);
    }
    if (medido) {
        lblLevanteMedido->setText(textoMedido);
        // The "cor" property remembers the colour already applied, so the palette is rebuilt only
        // when the colour class changes.
        if (lblLevanteMedido->property("cor").toInt() != corMedido) {
            QPalette pm = lblLevanteMedido->palette();
            pm.setColor(QPalette::Window, corMedido == 1 ? QColor(20, 120, 40) : corMedido == 2 ? QColor(200, 90, 0)
                                                                                              : QColor(16, 48, 90));
            pm.setColor(QPalette::WindowText, Qt::white);
            lblLevanteMedido->setPalette(pm);
            lblLevanteMedido->setProperty("cor", corMedido);
        }
    }
    // Fonts are also fitted before the first show, since the texts may have been set while the
    // prompt was hidden.
    if (mudou || !isVisible()) AjustaFontes();
    if (!isVisible()) {
        show();
        // raise keeps the prompt above the screen content it covers.
        raise();
    }
}

bool cPromptPonto::QuerEspaco() const
{
    return m_flag.TesteEmAndamento && m_sequencia.NumPontos > 0 && m_ocultoNoPonto < 0;
}

// Called by the layout; refreshing at once makes the new area and screen flag take effect.
void cPromptPonto::Posiciona(const QRect& area, bool telaAquisicao)
{
    m_telaAquisicao = telaAquisicao;
    setGeometry(area);
    Atualiza();
}

void cPromptPonto::mousePressEvent(QMouseEvent* e)
{
    QFrame::mousePressEvent(e);
    // Storing the point number is what keeps the prompt hidden. The Atualiza call sees QuerEspaco
    // turn false and emits espacoMudou, so the layout reclaims the band.
    m_ocultoNoPonto = m_sequencia.PontoAtual;
    hide();
    Atualiza();
}

void cPromptPonto::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    AjustaFontes();
}

void cPromptPonto::AjustaFontes()
{
    // Three rows (point, lift, state) on a narrow window; on a wide one the point and the lift
    // share the first row, so both rows can take larger letters. The arrangement that gives the
    // larger letters wins.
    QRect c = contentsRect().adjusted(8, 2, -8, -2);
    if (lblLevanteMedido->isVisibleTo(this)) {
        // The measured lift takes a row of its own at the foot, as tall as the state's.
        const int hm = qMax(12, c.height() / 4);
        const QString maisLargo = QStringLiteral("Medido -00,0000 Pol   Dif. +00,0000 Pol");
        DefineFonte(lblLevanteMedido, TamanhoQueCabe(maisLargo, int(hm / 1.15), qMax(20, c.width())));
        lblLevanteMedido->setGeometry(c.left(), c.bottom() - hm + 1, c.width(), hm);
        c.setBottom(c.bottom() - hm);
    }
    const int w = qMax(20, c.width()), h = qMax(12, c.height());
    const QString entre = QStringLiteral("     ");
    // Arrangement A gives the point 36% and the target 32% of the height, and the state the rest.
    // Arrangement B puts point and target in the top half. Each height is divided by 1.15 to leave
    // line spacing: h 200 gives a1 72 and a2 64, capped at 62 and 55 px, and b 100 capped at 86
    // px.
    const int a1 = int(h * 0.36), a2 = int(h * 0.32);
    const int pontoA = TamanhoQueCabe(lblPonto->text(), int(a1 / 1.15), w);
    const int alvoA = TamanhoQueCabe(lblAlvo->text(), int(a2 / 1.15), w);
    const int estadoA = TamanhoQueCabe(EstadoMaisLargo, int(a2 / 1.15), w);
    const int b = h / 2;
    const int linhaB = TamanhoQueCabe(lblPonto->text() + entre + lblAlvo->text(), int(b / 1.15), w);
    const int estadoB = TamanhoQueCabe(EstadoMaisLargo, int(b / 1.15), w);
    // B wins only when its smaller size beats A's smaller of target and state, so no line shrinks
    // to enlarge another. A's point size does not enter the comparison.
    if (qMin(linhaB, estadoB) > qMin(alvoA, estadoA)) {
        DefineFonte(lblPonto, linhaB);
        DefineFonte(lblAlvo, linhaB);
        DefineFonte(lblContagem, estadoB);
        QFont f = lblPonto->font();
        const int largPonto = QFontMetrics(f).horizontalAdvance(lblPonto->text() + entre);
        // sobra centres the combined point, gap and target line. The point label gets only its own
        // width plus the gap, so the target starts right after it and runs to the right edge.
        const int sobra = (w - QFontMetrics(f).horizontalAdvance(lblPonto->text() + entre + lblAlvo->text())) / 2;
        lblPonto->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblAlvo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        lblPonto->setGeometry(c.left() + qMax(0, sobra), c.top(), largPonto, b);
        lblAlvo->setGeometry(lblPonto->geometry().right() + 1, c.top(), c.right() - lblPonto->geometry().right(), b);
        lblContagem->setGeometry(c.left(), c.top() + b, w, h - b);
    } else {
        DefineFonte(lblPonto, pontoA);
        DefineFonte(lblAlvo, alvoA);
        DefineFonte(lblContagem, estadoA);
        lblPonto->setAlignment(Qt::AlignCenter);
        lblAlvo->setAlignment(Qt::AlignCenter);
        // The three rows are stacked at full width in the order point, target, state.
        lblPonto->setGeometry(c.left(), c.top(), w, a1);
        lblAlvo->setGeometry(c.left(), c.top() + a1, w, a2);
        lblContagem->setGeometry(c.left(), c.top() + a1 + a2, w, h - a1 - a2);
    }
}
