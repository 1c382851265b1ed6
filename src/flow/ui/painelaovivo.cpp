/*
 * Builds the live-readout panel. It has eight value rows with units, a measured-lift row that
 * appears only while a sensor is active, and a row holding the orifice factor and the
 * flow-stability counter. Values come from the measurement object: AtualizaMostradores writes them
 * while the data are valid, MostraSemDados turns them into dashes, and CoresAlarmes colours each
 * row from the alarm bits, grey while nothing is valid. Signals for stability, orifice choice,
 * validity and units keep the panel current. Resize events refit fonts and sizes through
 * AjustaLinhas, and the lift row runs on its own 200 ms timer.
 */
#include "flow/ui/painelaovivo.h"

#include "base/funcoes.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/medicao.h"
#include "flow/sensorlevante.h"
#include "settings/config.h"
#include "settings/notificadorunidades.h"
#include "settings/unidades.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <cmath>
#include <QVBoxLayout>

namespace {
// Row titles by index. The same index selects lblNum, lblEsc and the alarm bit, so rows 2, 3 and 4
// show Calibrado 2, 1 and 0, and rows 5..7 show the analog inputs 3..5.
const char* const TitulosVar[] = {"Pressão Atmosférica", "Temperatura", "Pressão Auxiliar", "Pressão de Fluxo",
                                  "Pressão do Teste", "Analógico 0", "Analógico 1", "Analógico 2"};

// The readouts' font: this size when the row has room, smaller (never below the minimum) when not.
constexpr int TamanhoNumero = 15;
constexpr int TamanhoNumeroMinimo = 9;
// Large windows grow the readouts up to this size.
constexpr int TamanhoNumeroMaximo = 30;
// The smallest readout height, and the gap between a value and its unit; AjustaLinhas never goes
// below this height.
constexpr int AlturaLinha = 26;
constexpr int EspacoLinha = 3;

// A style sheet that sets only the text colour, using the colour CorVB builds from the given
// value.
QString EstiloCor(quint32 corVB) { return QStringLiteral("color:%1;").arg(CorVB(corVB).name()); }

// Grey of a readout whose value is not live.
constexpr quint32 CorSemDados = 0x808080;
} // namespace

// Sets the text only when it differs, so a reading that did not change leaves the label alone.
void DefineTexto(QLabel* rotulo, const QString& texto)
{
    if (rotulo->text() != texto) rotulo->setText(texto);
}

// The widest value a readout must show whole: a sign, four digits, the separator chosen by
// SeparadorDecimal (',' when it is 1, '.' otherwise) and two decimals. AjustaLinhas picks the font
// from this text.
QString cPainelAoVivo::TextoMaisLargo() { return QStringLiteral("-1234") + QChar(SeparadorDecimal == 1 ? ',' : '.') + QStringLiteral("56"); }

QString cPainelAoVivo::TextoSemDados() { return QStringLiteral("---"); }

cPainelAoVivo::cPainelAoVivo(const cMedicao& medicao, const cControlePressao& controle, const cDiscoOrificios& disco,
                             const cConfig& config, QWidget* centro)
    : QObject(centro), m_medicao(medicao), m_config(config)
{
    // Clock that paces the slow readouts in AtualizaMostradores.
    m_relogio.start();
    fraRT = new QFrame(centro);
    fraRT->setObjectName(QStringLiteral("fraRT_0"));
    fraRT->setFrameShape(QFrame::StyledPanel);
    auto* coluna = new QVBoxLayout(fraRT);
    coluna->setContentsMargins(4, 4, 4, 4);
    coluna->setSpacing(3);
    const QFont numero(QStringLiteral("Arial"), TamanhoNumero, QFont::Bold);
    for (int i = 0; i < 8; ++i) {
        fraVar[i] = new QGroupBox(QString::fromUtf8(TitulosVar[i]), fraRT);
        fraVar[i]->setObjectName(QStringLiteral("fraVar_%1").arg(i));
        auto* linha = new QHBoxLayout(fraVar[i]);
        linha->setContentsMargins(4, 1, 4, 1);
        linha->setSpacing(EspacoLinha);
        lblNum[i] = new QLabel(TextoSemDados(), fraVar[i]);
        lblNum[i]->setObjectName(QStringLiteral("lblNum_%1").arg(i));
        lblNum[i]->setFont(numero);
        lblNum[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblEsc[i] = new QLabel(fraVar[i]);
        lblEsc[i]->setObjectName(QStringLiteral("lblEsc_%1").arg(i));
        // Opaque labels repaint alone, without the group box's frame and title behind them, and
        // a fixed size spares the panel a new layout at every reading; AjustaLinhas sets the
        // widths whenever the rows change width.
        for (QLabel* l : {lblNum[i], lblEsc[i]}) l->setAutoFillBackground(true);
        lblNum[i]->setFixedSize(92, AlturaLinha);
        lblEsc[i]->setFixedSize(46, AlturaLinha);
        linha->addWidget(lblNum[i]);
        linha->addWidget(lblEsc[i]);
        linha->addStretch();
        coluna->addWidget(fraVar[i]);
    }
    auto* fator = new QGroupBox(QStringLiteral("Fator de Correção:"), fraRT);
    auto* lf = new QHBoxLayout(fator);
    lf->setContentsMargins(4, 1, 4, 1);
    // Shows a factor of 1 with three decimals until the disc first selects an orifice.
    lblNum[8] = new QLabel(FormataNumero(1, 3), fator);
    lblNum[8]->setObjectName(QStringLiteral("lblNum_8"));
    lblNum[8]->setToolTip(QStringLiteral("Calibrar para ajustar!"));
    lblNum[8]->setFont(numero);
    lblEstabiliz = new QLabel(QStringLiteral("0"), fator);
    lblEstabiliz->setObjectName(QStringLiteral("lblEstabiliz"));
    // The stability counter is no second factor: it says what it is (10 or more is stable).
    lblRotuloEstabiliz = new QLabel(QStringLiteral("Estab.:"), fator);
    lblRotuloEstabiliz->setObjectName(QStringLiteral("lblRotuloEstabiliz"));
    lblRotuloEstabiliz->setBuddy(lblEstabiliz);
    for (QLabel* l : {lblRotuloEstabiliz, lblEstabiliz})
        l->setToolTip(QStringLiteral("Estabilização do fluxo: 10 ou mais libera a captura"));
    for (QLabel* l : {lblNum[8], lblEstabiliz}) l->setAutoFillBackground(true);
    // Factor, caption and counter share the narrowest panel (1000 px window).
    lblNum[8]->setFixedSize(qMin(80, QFontMetrics(numero).horizontalAdvance(QStringLiteral("0,000")) + 6), AlturaLinha);
    QFont pequena = lblRotuloEstabiliz->font();
    // The caption is one point smaller than its default, but never below 6.5 pt.
    pequena.setPointSizeF(qMax(6.5, pequena.pointSizeF() - 1));
    lblRotuloEstabiliz->setFont(pequena);
    // Leaves room for three digits: the width of "100" plus padding.
    lblEstabiliz->setFixedSize(QFontMetrics(lblEstabiliz->font()).horizontalAdvance(QStringLiteral("100")) + 8, AlturaLinha);
    lblEstabiliz->setAlignment(Qt::AlignCenter);
    lf->setSpacing(3);
    lf->addWidget(lblNum[8]);
    lf->addWidget(lblRotuloEstabiliz);
    lf->addWidget(lblEstabiliz);
    lf->addStretch();
    fraLevanteMedido = new QGroupBox(QStringLiteral("Levante medido"), fraRT);
    fraLevanteMedido->setObjectName(QStringLiteral("fraLevanteMedido"));
    auto* ll = new QHBoxLayout(fraLevanteMedido);
    ll->setContentsMargins(4, 1, 4, 1);
    ll->setSpacing(EspacoLinha);
    lblNumLevante = new QLabel(TextoSemDados(), fraLevanteMedido);
    lblNumLevante->setObjectName(QStringLiteral("lblNumLevante"));
    lblNumLevante->setFont(numero);
    lblNumLevante->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblEscLevante = new QLabel(UnidadeComprimento, fraLevanteMedido);
    lblEscLevante->setObjectName(QStringLiteral("lblEscLevante"));
    for (QLabel* l : {lblNumLevante, lblEscLevante}) l->setAutoFillBackground(true);
    lblNumLevante->setFixedSize(92, AlturaLinha);
    lblEscLevante->setFixedSize(46, AlturaLinha);
    ll->addWidget(lblNumLevante);
    ll->addWidget(lblEscLevante);
    ll->addStretch();
    // Hidden until AtualizaLevante finds an active sensor; the row count that AjustaLinhas uses
    // follows this visibility.
    fraLevanteMedido->hide();
    coluna->addWidget(fraLevanteMedido);
    coluna->addWidget(fator);
    coluna->addStretch();
    // A resize of the first row or of the whole panel triggers AjustaLinhas (see eventFilter).
    fraVar[0]->installEventFilter(this);
    fraRT->installEventFilter(this);
    CoresAlarmes();

    connect(&controle, &cControlePressao::estabilizacaoMudou, this,
            [this](int v) { DefineTexto(lblEstabiliz, QString::number(v)); });
    // The factor readout follows the selected orifice, shown with three decimals.
    connect(&disco, &cDiscoOrificios::orificioSelecionado, this,
            [this](int n) { DefineTexto(lblNum[8], FormataNumero(m_config.FatorOrificio[size_t(n)], 3)); });
    // Values that stop being live show dashes in grey; live again, they are written at once.
    connect(&medicao, &cMedicao::validadeMudou, this, [this](bool validos) {
        if (validos) {
            // Pushes the last slow write far into the past, so atmospheric pressure and
            // temperature are written at once rather than up to 250 ms later.
            m_ultimoLento = -1000000;
            AtualizaMostradores();
        } else {
            MostraSemDados();
        }
        CoresAlarmes();
    });
    // A unit chosen on the units screen shows at once, live or not.
    connect(&cNotificadorUnidades::instancia(), &cNotificadorUnidades::unidadesMudaram, this, [this] {
        // Rows 2, 3 and 4 all take the test-pressure unit; the analog rows keep their own units.
        DefineUnidade(0, UnidadePressaoAtm);
        DefineUnidade(1, UnidadeTemperatura);
        for (int i : {2, 3, 4}) DefineUnidade(i, UnidadePressaoTeste);
        DefineTexto(lblEscLevante, UnidadeComprimento);
        m_ultimoLento = -1000000;
        AtualizaMostradores();
    });
}

bool cPainelAoVivo::eventFilter(QObject* alvo, QEvent* e)
{
    // The rows' box has just been given its width, or the panel a new height.
    if (e->type() == QEvent::Resize && (alvo == fraVar[0] || alvo == fraRT)) AjustaLinhas();
    return QObject::eventFilter(alvo, e);
}

void cPainelAoVivo::AjustaLinhas()
{
    // The width available to a readout and its unit is the first row's content minus its layout
    // margins. While the box has no width yet, nothing is fitted.
    QGroupBox* caixa = fraVar[0];
    const QMargins m = caixa->layout()->contentsMargins();
    const int largura = caixa->contentsRect().width() - m.left() - m.right();
    if (largura <= 0) return;
    // Row titles whole: a large font setting on the narrowest panel takes them a little smaller.
    auto* fator = qobject_cast<QGroupBox*>(lblNum[8]->parentWidget());
    QFont fonteTitulo = fraRT->font();
    // Tries the panel font from its own size downward in half points while it stays above 6 pt,
    // stopping when the longest title, the factor box's title included, fits the box with 12
    // pixels to spare. If none fits, the last size tried stays.
    for (qreal pt = fonteTitulo.pointSizeF(); pt > 6; pt -= 0.5) {
        fonteTitulo.setPointSizeF(pt);
        const QFontMetrics ft(fonteTitulo);
        int maior = fator ? ft.horizontalAdvance(fator->title()) : 0;
        for (QGroupBox* g : fraVar) maior = qMax(maior, ft.horizontalAdvance(g->title()));
        if (maior + 12 <= caixa->width()) break;
    }
    for (QGroupBox* g : fraVar)
        if (g->font() != fonteTitulo) g->setFont(fonteTitulo);
    if (fator && fator->font() != fonteTitulo) fator->setFont(fonteTitulo);
    if (fraLevanteMedido->font() != fonteTitulo) fraLevanteMedido->setFont(fonteTitulo);
    // Height a readout may take: the panel shared by its rows, less each row's title.
    const int linhas = fraLevanteMedido->isVisibleTo(fraRT) ? 10 : 9;
    const int titulo = QFontMetrics(caixa->font()).height() + 8;
    // For example, 600 pixels of content, nine rows and a 24-pixel title give (600 - 8 - 27) / 9 =
    // 62, less 24, which is 38 pixels. The result is never less than AlturaLinha.
    const int alturaMaxima =
        qMax(AlturaLinha, (fraRT->contentsRect().height() - 8 - linhas * EspacoLinha) / linhas - titulo);
    // The unit column is sized for every selectable unit and for the texts shown now, so switching
    // units does not change the row layout.
    QStringList unidades = ListaUnidadesPressao() + ListaUnidadesPressaoAtm() + ListaUnidadesTemperatura();
    for (QLabel* l : lblEsc) unidades << l->text();
    // The readouts' font: the largest that shows the widest value whole in its row; the units
    // grow along with it on large windows.
    const QFont base = fraRT->font();
    QFont fonte = lblNum[0]->font();
    QFont fonteUnidade = base;
    int esc = 0, num = 0;
    // Tries the largest size first, down to 9 pt. The unit font follows at 55% of the readout size
    // but never below the panel font, so 20 pt readouts take 11 pt units. The value gets the width
    // that is left, at least 20 pixels. If no size fits, 9 pt stays.
    for (int pt = TamanhoNumeroMaximo; pt >= TamanhoNumeroMinimo; --pt) {
        fonte.setPointSize(pt);
        fonteUnidade.setPointSizeF(qMax(base.pointSizeF(), pt * 0.55));
        const QFontMetrics fe(fonteUnidade);
        esc = 0;
        for (const QString& u : unidades) esc = qMax(esc, fe.horizontalAdvance(u));
        esc += 2;
        num = qMax(20, largura - esc - EspacoLinha);
        const QFontMetrics fn(fonte);
        if (fn.horizontalAdvance(TextoMaisLargo()) + 2 <= num && fn.height() + 2 <= alturaMaxima) break;
    }
    // All readouts, units and the lift row take the same height, at least AlturaLinha. Fonts and
    // sizes are set only where they differ.
    const int altura = qMax(AlturaLinha, QFontMetrics(fonte).height() + 2);
    for (int i = 0; i < 8; ++i) {
        if (lblNum[i]->font() != fonte) lblNum[i]->setFont(fonte);
        if (lblEsc[i]->font() != fonteUnidade) lblEsc[i]->setFont(fonteUnidade);
        if (lblNum[i]->size() != QSize(num, altura)) lblNum[i]->setFixedSize(num, altura);
        if (lblEsc[i]->size() != QSize(esc, altura)) lblEsc[i]->setFixedSize(esc, altura);
    }
    if (lblNumLevante->font() != fonte) lblNumLevante->setFont(fonte);
    if (lblEscLevante->font() != fonteUnidade) lblEscLevante->setFont(fonteUnidade);
    if (lblNumLevante->size() != QSize(num, altura)) lblNumLevante->setFixedSize(num, altura);
    if (lblEscLevante->size() != QSize(esc, altura)) lblEscLevante->setFixedSize(esc, altura);
    // The factor label is resized only when its font changes, and the counter takes the same
    // height.
    if (lblNum[8]->font() != fonte) {
        lblNum[8]->setFont(fonte);
        lblNum[8]->setFixedSize(QFontMetrics(fonte).horizontalAdvance(QStringLiteral("0,000")) + 8, altura);
        lblEstabiliz->setFixedHeight(altura);
    }
}

void cPainelAoVivo::DefineUnidade(int i, const QString& texto)
{
    if (lblEsc[size_t(i)]->text() == texto) return;
    lblEsc[size_t(i)]->setText(texto);
    // A wider unit (a user's analog unit) widens the unit column.
    if (QFontMetrics(lblEsc[size_t(i)]->font()).horizontalAdvance(texto) + 2 > lblEsc[size_t(i)]->width()) AjustaLinhas();
}

void cPainelAoVivo::MostraSemDados()
{
    const cConfig& c = m_config;
    // Rows 0, 1, 3 and 4 always turn into dashes. Row 2 and rows 5..7 do so only when their inputs
    // are enabled, which are the same rows AtualizaMostradores writes.
    for (int i : {0, 1, 3, 4}) DefineTexto(lblNum[size_t(i)], TextoSemDados());
    if (c.EntradaHabilitada[2]) DefineTexto(lblNum[2], TextoSemDados());
    for (int i = 0; i < 3; ++i)
        if (c.EntradaHabilitada[size_t(i + 3)]) DefineTexto(lblNum[size_t(i + 5)], TextoSemDados());
}

void cPainelAoVivo::DefineSensorLevante(const cSensorLevante* sensor)
{
    m_sensor = sensor;
    // The 200 ms timer is created on the first call only. Later calls just swap the sensor, and a
    // null sensor hides the row at once.
    if (!m_timerLevante) {
        // Its own pace: a gauge's reading is live or lost whatever the bench does.
        m_timerLevante = new QTimer(this);
        m_timerLevante->setInterval(200);
        connect(m_timerLevante, &QTimer::timeout, this, &cPainelAoVivo::AtualizaLevante);
        m_timerLevante->start();
    }
    AtualizaLevante();
}

void cPainelAoVivo::AtualizaLevante()
{
    const bool ativo = m_sensor && m_sensor->Ativo();
    // Showing or hiding the row changes the row count, so the fit is redone.
    if (ativo != fraLevanteMedido->isVisibleTo(fraRT)) {
        fraLevanteMedido->setVisible(ativo);
        AjustaLinhas();
    }
    if (!ativo) return;
    // A gauge has its own line: its reading does not wait for the bench's values.
    const double mm = m_sensor->LevanteMM();
    // A non-finite reading shows dashes in grey, and the tooltip adds the sensor's reason.
    DefineTexto(lblNumLevante, std::isfinite(mm) ? TextoComprimento(mm) : TextoSemDados());
    DefineTexto(lblEscLevante, UnidadeComprimento);
    const QString estilo = EstiloCor(std::isfinite(mm) ? 0x0000C000 : CorSemDados);
    if (lblNumLevante->styleSheet() != estilo) lblNumLevante->setStyleSheet(estilo);
    const QString dica = std::isfinite(mm) ? m_sensor->Nome() : m_sensor->Nome() + QStringLiteral(": ") + m_sensor->Motivo();
    if (fraLevanteMedido->toolTip() != dica) fraLevanteMedido->setToolTip(dica);
}

void cPainelAoVivo::AtualizaMostradores()
{
    // Without valid data the rows keep their dashes.
    if (!m_medicao.DadosValidos()) return;
    const cMedicoes& m = m_medicao.Medicoes;
    const cConfig& c = m_config;
    // Test and flow pressure are converted to the test unit with two decimals; analog inputs 3..5
    // are shown unconverted, in their own units.
    DefineTexto(lblNum[4], FormataNumero(ConvertePressao(m.Calibrado[0]), 2));
    DefineTexto(lblNum[3], FormataNumero(ConvertePressao(m.Calibrado[1]), 2));
    DefineUnidade(4, UnidadePressaoTeste);
    DefineUnidade(3, UnidadePressaoTeste);
    if (c.EntradaHabilitada[2]) {
        DefineTexto(lblNum[2], FormataNumero(ConvertePressao(m.Calibrado[2]), 2));
        DefineUnidade(2, UnidadePressaoTeste);
    }
    for (int i = 0; i < 3; ++i)
        if (c.EntradaHabilitada[size_t(i + 3)]) {
            DefineTexto(lblNum[i + 5], FormataNumero(m.Calibrado[size_t(i + 3)], 2));
            DefineUnidade(i + 5, UnidadeEntrada[size_t(i + 3)]);
        }
    const qint64 agora = m_relogio.elapsed();
    // Atmospheric pressure and temperature are written at most every 250 ms, with one decimal. A
    // reading that arrives 100 ms after the last write leaves them unchanged.
    if (agora - m_ultimoLento >= 250) {
        m_ultimoLento = agora;
        DefineTexto(lblNum[0], FormataNumero(ConvertePressaoAtm(m.PressaoAtm), 1));
        DefineUnidade(0, UnidadePressaoAtm);
        DefineTexto(lblNum[1], FormataNumero(ConverteTemperatura(m.TemperaturaAmbiente), 1));
        DefineUnidade(1, UnidadeTemperatura);
    }
}

void cPainelAoVivo::CoresAlarmes()
{
    // The alarm byte means something only once a block has been read: before that, and while the
    // values are stale, the readouts are grey, never red.
    const bool validos = m_medicao.DadosValidos();
    const int alarmes = m_medicao.Medicoes.Alarmes;
    for (int i = 0; i < 8; ++i) {
        // Bit i of the alarm byte turns row i red, and a clear bit gives the normal live colour;
        // for example, alarms of 0x05 make rows 0 and 2 red. Unit labels lose any style and keep
        // the default colour.
        const quint32 cor = !validos ? CorSemDados : (alarmes >> i) & 1 ? CorVermelha : 0x0000C000;
        const QString estilo = EstiloCor(cor);
        if (lblNum[i]->styleSheet() != estilo) lblNum[i]->setStyleSheet(estilo);
        if (!lblEsc[i]->styleSheet().isEmpty()) lblEsc[i]->setStyleSheet(QString());
    }
}
