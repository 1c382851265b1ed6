// The main window's live panel, fan and set-point controls, power bar, orifice buttons and
// PID panel.
#include "../display/cmontafundogauge.h"
#include "../display/cvertical.h"
#include "../display/picturebox.h"
#include "../settings/unidades.h"
#include "frmgauges.h"
#include "funcoes.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The order matches the fraVar, lblNum and lblEsc indexes 0..7 that AtualizaMostradores and
// CoresAlarmes use.
const char* const TitulosVar[] = {"Pressão Atmosférica", "Temperatura", "Pressão Auxiliar", "Pressão de Fluxo",
                                  "Pressão do Teste", "Analógico 0", "Analógico 1", "Analógico 2"};

// Leaving the box or pressing Enter applies its text.
class cFiltroSaida : public QObject
{
public:
    // The filter is parented to the box it watches, so it is deleted with that box.
    cFiltroSaida(QObject* pai, std::function<void()> acao) : QObject(pai), m_acao(std::move(acao)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        // Losing focus runs the action but lets the event through. Enter runs it and is consumed,
        // so a later focus-out runs the action a second time.
        if (e->type() == QEvent::FocusOut) m_acao();
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                m_acao();
                return true;
            }
        }
        return QObject::eventFilter(alvo, e);
    }

private:
    std::function<void()> m_acao;
};

// Turns the VB-style colour number into a "#rrggbb" name for style sheets.
QString Cor(quint32 vb) { return CorVB(vb).name(); }

} // namespace

void frmGauges::DefineTexto(QLabel* rotulo, const QString& texto)
{
    // Skips setText when the text is unchanged, so a label is repainted only when what it shows
    // changes.
    if (rotulo->text() != texto) rotulo->setText(texto);
}

// Must run after CriaControles and CriaMenus, which is the constructor's order: it uses the
// central widget, lblFlagTeste and menu_PID. The set-point box starts from whatever
// s.TextoSetPoint holds at that time.
void frmGauges::CriaPaineisAoVivo()
{
    QWidget* centro = centralWidget();
    cSistema& s = *m_sistema;
    m_relogioPainel.start();

    fraRT = new QFrame(centro);
    fraRT->setObjectName(QStringLiteral("fraRT_0"));
    fraRT->setFrameShape(QFrame::StyledPanel);
    auto* coluna = new QVBoxLayout(fraRT);
    coluna->setContentsMargins(4, 4, 4, 4);
    coluna->setSpacing(3);
    const QFont numero(QStringLiteral("Arial"), 15, QFont::Bold);
    for (int i = 0; i < 8; ++i) {
        fraVar[i] = new QGroupBox(QString::fromUtf8(TitulosVar[i]), fraRT);
        fraVar[i]->setObjectName(QStringLiteral("fraVar_%1").arg(i));
        auto* linha = new QHBoxLayout(fraVar[i]);
        linha->setContentsMargins(6, 2, 6, 2);
        lblNum[i] = new QLabel(QStringLiteral("0"), fraVar[i]);
        lblNum[i]->setObjectName(QStringLiteral("lblNum_%1").arg(i));
        lblNum[i]->setFont(numero);
        lblNum[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblEsc[i] = new QLabel(fraVar[i]);
        lblEsc[i]->setObjectName(QStringLiteral("lblEsc_%1").arg(i));
        lblEsc[i]->setMinimumWidth(46);
        // Opaque labels repaint alone, without the group box's frame and title behind them, and
        // a fixed size spares the panel a new layout at every reading.
        for (QLabel* l : {lblNum[i], lblEsc[i]}) l->setAutoFillBackground(true);
        lblNum[i]->setFixedSize(92, 26);
        lblEsc[i]->setFixedSize(52, 26);
        linha->addWidget(lblNum[i], 1);
        linha->addWidget(lblEsc[i]);
        coluna->addWidget(fraVar[i]);
    }
    auto* fator = new QGroupBox(QStringLiteral("Fator de Correção:"), fraRT);
    auto* lf = new QHBoxLayout(fator);
    lf->setContentsMargins(6, 2, 6, 2);
    // The correction factor starts at 1 with three decimals. The orificioSelecionado handler later
    // replaces it with the selected orifice's factor.
    lblNum[8] = new QLabel(FormataNumero(1, 3), fator);
    lblNum[8]->setObjectName(QStringLiteral("lblNum_8"));
    lblNum[8]->setToolTip(QStringLiteral("Calibrar para ajustar!"));
    lblNum[8]->setFont(numero);
    lblEstabiliz = new QLabel(QStringLiteral("0"), fator);
    lblEstabiliz->setObjectName(QStringLiteral("lblEstabiliz"));
    lblEstabiliz->setToolTip(QStringLiteral("Estabilização"));
    for (QLabel* l : {lblNum[8], lblEstabiliz}) l->setAutoFillBackground(true);
    lblNum[8]->setFixedSize(92, 26);
    lblEstabiliz->setFixedSize(40, 26);
    lf->addWidget(lblNum[8], 1);
    lf->addWidget(lblEstabiliz);
    coluna->addWidget(fator);
    coluna->addStretch();

    // Fan buttons.
    const char* const legendasFan[] = {"I", "O"};
    const char* const dicasFan[] = {"Ligar!", "Desligar!"};
    const quint32 coresFan[] = {0x00C000, 0x0000C0};
    for (int i = 0; i < 2; ++i) {
        optLigaDesliga[i] = new QPushButton(QString::fromLatin1(legendasFan[i]), centro);
        optLigaDesliga[i]->setObjectName(QStringLiteral("optLigaDesliga_%1").arg(i));
        optLigaDesliga[i]->setToolTip(QString::fromLatin1(dicasFan[i]));
        optLigaDesliga[i]->setCheckable(true);
        // Auto-exclusive checkable buttons: checking one unchecks the other.
        optLigaDesliga[i]->setAutoExclusive(true);
        optLigaDesliga[i]->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        optLigaDesliga[i]->setStyleSheet(QStringLiteral("QPushButton{color:%1;} QPushButton:checked{background:%2;color:white;}")
                                             .arg(Cor(coresFan[i]), Cor(coresFan[i])));
        optLigaDesliga[i]->resize(34, 34);
        // Button 0 ("I") passes false and button 1 ("O") passes true.
        connect(optLigaDesliga[i], &QPushButton::clicked, this, [this, i] { m_sistema->LigaDesligaFluxo(i == 1); });
    }
    // Starts with the "O" button checked. fluxoLigadoMudou keeps the pair in step with FluxoLigado
    // afterwards.
    optLigaDesliga[1]->setChecked(true);

    // Set-point box and its buttons; typing is locked, the buttons and the bars set it.
    txtSetPoint = new QLineEdit(s.TextoSetPoint, centro);
    txtSetPoint->setObjectName(QStringLiteral("txtSetPoint"));
    // Typing is blocked, yet focus-out and Enter still apply the current text through the filter.
    txtSetPoint->setReadOnly(true);
    txtSetPoint->setAlignment(Qt::AlignCenter);
    txtSetPoint->installEventFilter(new cFiltroSaida(txtSetPoint, [this] {
        m_sistema->TextoSetPoint = txtSetPoint->text();
        m_sistema->AplicaSetPoint();
    }));
    const char* const legendasSp[] = {"+", "-"};
    for (int i = 0; i < 2; ++i) {
        cmdSetPointMaisMenos[i] = new QPushButton(QString::fromLatin1(legendasSp[i]), centro);
        cmdSetPointMaisMenos[i]->setObjectName(QStringLiteral("cmdSetPointMaisMenos_%1").arg(i));
        cmdSetPointMaisMenos[i]->resize(34, 24);
        // Holding a button repeats its clicks, one PassoSetPoint per repeat.
        cmdSetPointMaisMenos[i]->setAutoRepeat(true);
        connect(cmdSetPointMaisMenos[i], &QPushButton::clicked, this, [this, i] { m_sistema->PassoSetPoint(i == 1); });
    }

    // Power bar.
    fraPotMotor = new QGroupBox(QStringLiteral("Potência de Fluxo"), centro);
    fraPotMotor->setObjectName(QStringLiteral("fraPotMotor"));
    // Clicks on this group box go to frmGauges::eventFilter and from there to ClicaPotencia.
    fraPotMotor->installEventFilter(this);
    shpMolduraPotMotor = new QFrame(fraPotMotor);
    shpMolduraPotMotor->setFrameShape(QFrame::Box);
    shpMolduraPotMotor->setGeometry(8, 18, 170, 14);
    // The inner shapes ignore the mouse, so clicks on them land on fraPotMotor in its coordinates.
    shpMolduraPotMotor->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpPotMotor = new QFrame(fraPotMotor);
    shpPotMotor->setObjectName(QStringLiteral("shpPotMotor"));
    shpPotMotor->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(0x00C000)));
    // The fill sits 1 px inside the 170x14 frame at zero width. DesenhaPotencia sets its width.
    shpPotMotor->setGeometry(9, 19, 0, 12);
    shpPotMotor->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpCursorFreio = new QFrame(fraPotMotor);
    shpCursorFreio->setObjectName(QStringLiteral("shpCursorFreio"));
    shpCursorFreio->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(CorVermelha)));
    shpCursorFreio->setGeometry(8, 16, 4, 18);
    shpCursorFreio->setAttribute(Qt::WA_TransparentForMouseEvents);
    txtPercentualFreio = new QLabel(QStringLiteral("0,0%"), fraPotMotor);
    txtPercentualFreio->setObjectName(QStringLiteral("txtPercentualFreio"));
    txtPercentualFreio->setGeometry(184, 16, 54, 18);
    txtPercentualFreio->setText(FormataNumero(0, 1) + QLatin1Char('%'));
    txtPercentualFreio->setAutoFillBackground(true);
    shpPotMotor->setAutoFillBackground(true);

    // Orifice buttons.
    fraOrificios = new QGroupBox(QStringLiteral("Orifícios (CFM)"), centro);
    fraOrificios->setObjectName(QStringLiteral("fraOrificios"));
    // Index 0 is never used. These labels last only until discoOrificiosMudou writes each
    // orifice's nominal flow.
    const char* const legendasOrif[] = {"", "25", "50", "100", "200", "400", "0"};
    for (int n = 1; n <= 6; ++n) {
        cmdOrificio[n] = new QPushButton(QString::fromLatin1(legendasOrif[n]), fraOrificios);
        cmdOrificio[n]->setObjectName(QStringLiteral("cmdOrificio_%1").arg(n));
        // Buttons are 38 px apart: orifice 1 at x 6, orifice 6 at x 196.
        cmdOrificio[n]->setGeometry(6 + (n - 1) * 38, 18, 36, 26);
        connect(cmdOrificio[n], &QPushButton::clicked, this, [this, n] {
            // The disc cannot move while air flows or while it is still turning.
            if (m_sistema->FluxoLigado || m_sistema->Medicoes.PassosPendentes > 0) return;
            m_sistema->SteperOrificio(n);
        });
    }
    // Orifice 6 stays off until discoOrificiosMudou finds NumOrificios equal to 6.
    cmdOrificio[6]->setEnabled(false);

    // PID panel, hidden until asked for.
    lblFundoConfPID = new QFrame(centro);
    lblFundoConfPID->setObjectName(QStringLiteral("lblFundoConfPID"));
    lblFundoConfPID->setFrameShape(QFrame::StyledPanel);
    lblFundoConfPID->setAutoFillBackground(true);
    auto* grade = new QGridLayout(lblFundoConfPID);
    grade->setContentsMargins(4, 2, 4, 2);
    const char* const rotulosPID[] = {"Proporcional", "Integral", "Derivativo"};
    const char* const iniciaisPID[] = {"P", "I", "D"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QLabel(QString::fromLatin1(rotulosPID[i]), lblFundoConfPID);
        txtPID[i] = new QLineEdit(QString::fromLatin1(iniciaisPID[i]), lblFundoConfPID);
        txtPID[i]->setObjectName(QStringLiteral("txtPID_%1").arg(i));
        txtPID[i]->setMaximumWidth(70);
        txtPID[i]->installEventFilter(new cFiltroSaida(txtPID[i], [this, i] {
            m_sistema->AplicaPID(i, txtPID[i]->text());
            // All three boxes are rewritten from the system after any edit, so a rejected or
            // changed value is shown as the system holds it.
            for (int k = 0; k < 3; ++k) txtPID[k]->setText(m_sistema->TextoPID(k));
        }));
        cmdPID[i] = new QPushButton(QStringLiteral("+"), lblFundoConfPID);
        // cmdPID[0..2] are the "+" buttons and cmdPID[3..5] the "-" buttons. PassoPID gets that
        // index 0..5.
        cmdPID[i + 3] = new QPushButton(QStringLiteral("-"), lblFundoConfPID);
        grade->addWidget(r, 0, i * 3, 1, 3);
        grade->addWidget(txtPID[i], 1, i * 3);
        grade->addWidget(cmdPID[i], 1, i * 3 + 1);
        grade->addWidget(cmdPID[i + 3], 1, i * 3 + 2);
    }
    for (int i = 0; i < 6; ++i) {
        cmdPID[i]->setObjectName(QStringLiteral("cmdPID_%1").arg(i));
        cmdPID[i]->setMaximumWidth(26);
        connect(cmdPID[i], &QPushButton::clicked, this, [this, i] {
            m_sistema->PassoPID(i);
            for (int k = 0; k < 3; ++k) txtPID[k]->setText(m_sistema->TextoPID(k));
        });
    }
    cmdFechaPID = new QPushButton(QStringLiteral("Fechar"), lblFundoConfPID);
    cmdFechaPID->setObjectName(QStringLiteral("cmdFechaPID"));
    // The close button spans both grid rows in column 9, after the three groups of three columns.
    grade->addWidget(cmdFechaPID, 0, 9, 2, 1);
    connect(cmdFechaPID, &QPushButton::clicked, this, [this] { AbreFechaPID(false); });
    lblFundoConfPID->hide();

    // Dials and the test-pressure bar.
    picGauget = new cPictureBox(centro);
    picGauget->setObjectName(QStringLiteral("picGauget"));
    picGauge2 = new cPictureBox(centro);
    picGauge2->setObjectName(QStringLiteral("picGauge2"));
    picVertical = new cPictureBox(centro);
    picVertical->setObjectName(QStringLiteral("picVertical_0"));
    GaugeFluxo = std::make_unique<cMontaFundoGauge>(picGauget);
    GaugeFluxo->Nome = QStringLiteral("Fluxo");
    GaugeFluxo->Unidade = UnidadeFluxo;
    GaugeFluxo->Minimo = 0;
    GaugeFluxo->Maximo = qint16(s.MaximoGaugeFluxo);
    GaugeFluxo->Div1 = 0.01;
    GaugeFluxo->Div2 = 1.0;
    GaugeFluxo->divisoes = float(s.DivisoesGaugeFluxo);
    GaugeVariavel = std::make_unique<cMontaFundoGauge>(picGauge2);
    GaugeVariavel->Nome = QStringLiteral("Pressão de Teste");
    GaugeVariavel->Unidade = UnidadePressaoTeste;
    GaugeVariavel->Minimo = 0;
    GaugeVariavel->Maximo = 160;
    GaugeVariavel->Div1 = 80;
    GaugeVariavel->Div2 = 128;
    GaugeVariavel->divisoes = 8;
    BarraPressao = std::make_unique<cVertical>(picVertical);
    BarraPressao->Nome = QStringLiteral("Pressão de Teste");
    BarraPressao->Unidade = UnidadePressaoTeste;
    BarraPressao->Minimo = 0;
    BarraPressao->Maximo = 40;
    BarraPressao->Div1 = 2;
    BarraPressao->Div2 = 38;
    connect(picVertical, &cPictureBox::MouseDown, this, [this](Qt::MouseButton, QPointF p) { ClicaBarra(p.y()); });
    // A new flow scale redraws the dial face once the layout is ready. Resetting m_ultimoFluxo
    // makes the next reading redraw the needle.
    connect(&s, &cSistema::escalaFluxoMudou, this, [this] {
        GaugeFluxo->Maximo = qint16(m_sistema->MaximoGaugeFluxo);
        GaugeFluxo->divisoes = float(m_sistema->DivisoesGaugeFluxo);
        GaugeFluxo->Unidade = UnidadeFluxo;
        if (LayoutPronto) GaugeFluxo->MontaFundoGauge(1);
        m_ultimoFluxo = -1e300;
    });
    connect(&s, &cSistema::alvoPressaoMudou, this, [this] {
        BarraPressao->ModoSetPoint = quint8(m_sistema->ModoControle);
        // The target mark is redrawn only after layout. -1 here matches the -1 that ClicaBarra
        // passes in the other position.
        if (LayoutPronto) BarraPressao->MontaTarget(-1, m_sistema->AlvoPressao);
    });

    connect(&s, &cSistema::medicoesAtualizadas, this, &frmGauges::AtualizaMostradores);
    connect(&s, &cSistema::estabilizacaoMudou, this, [this](int v) { DefineTexto(lblEstabiliz, QString::number(v)); });
    connect(&s, &cSistema::setPointMudou, this, [this] {
        txtSetPoint->setText(m_sistema->TextoSetPoint);
        // The power cursor follows the set-point only when ModoControle is 0, the mode
        // ClicaPotencia sets.
        if (m_sistema->ModoControle == 0) PosicionaCursorPotencia(LeNumero(m_sistema->TextoSetPoint));
    });
    connect(&s, &cSistema::fluxoLigadoMudou, this, [this] {
        optLigaDesliga[m_sistema->FluxoLigado ? 0 : 1]->setChecked(true);
    });
    connect(&s, &cSistema::discoOrificiosMudou, this, [this] {
        for (int n = 1; n <= 6; ++n) {
            const int nominal = m_sistema->FluxoNominalOrificio[size_t(n)];
            cmdOrificio[n]->setText(QString::number(nominal));
            if (n == 6) cmdOrificio[n]->setEnabled(m_sistema->NumOrificios == 6);
        }
    });
    connect(&s, &cSistema::orificioSelecionado, this, [this](int n) {
        for (int k = 1; k <= 6; ++k)
            cmdOrificio[k]->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(k == n ? 0x00C0FFC0 : 0x00808080)));
        DefineTexto(lblNum[8], FormataNumero(m_sistema->Config.FatorOrificio[size_t(n)], 3));
    });
    // Losing the bench returns the set-point selector to its first entry: fan off in the copy.
    connect(&s, &cSistema::desconectado, this, [this] {
        cSistema& s = *m_sistema;
        // The system's operating-mode variable is written as 0. The local fan flag is cleared and
        // its signal emitted only if it was on.
        s.EscreveVariavel(QStringLiteral("MododeOperacao"), 0, 0, s.Envio());
        if (s.FluxoLigado) {
            s.FluxoLigado = false;
            emit s.fluxoLigadoMudou();
        }
        s.AtualizaTxtSetPoint();
    });
    // Alarm colours follow the status timer, not every reading.
    connect(&s.Timer_StatusCondicoes, &QTimer::timeout, this, &frmGauges::CoresAlarmes);
    connect(menu_PID, &QAction::triggered, this, [this] { AbreFechaPID(!lblFundoConfPID->isVisible()); });
}

void frmGauges::AbreFechaPID(bool abrir)
{
    menu_PID->setCheckable(true);
    menu_PID->setChecked(abrir);
    lblFundoConfPID->setVisible(abrir);
    if (abrir) {
        for (int k = 0; k < 3; ++k) txtPID[k]->setText(m_sistema->TextoPID(k));
        const int w = lblFlagTeste->width();
        // The status font shrinks with a narrow flag label. At w=340 the scale is 140/280+1 = 1.5,
        // giving 12 pt. At w=100 it gives about 5.1 pt, which is raised to the 6 pt floor. Closing
        // the panel restores scale 2, i.e. 16 pt.
        EscalaFonteStatus = w >= 430 ? 2 : (w - 200) / 280.0 + 1;
        lblFundoConfPID->raise();
    } else {
        EscalaFonteStatus = 2;
    }
    QFont f = lblFlagTeste->font();
    f.setPointSizeF(qMax(6.0, 8 * EscalaFonteStatus));
    lblFlagTeste->setFont(f);
    Dispoe();
}

void frmGauges::CoresAlarmes()
{
    const int alarmes = m_sistema->Medicoes.Alarmes;
    for (int i = 0; i < 8; ++i) {
        // Bit i of Alarmes colours readout i red, else green. The 0xFF set by Carrega starts all
        // eight red.
        const QString estilo = QStringLiteral("color:%1;").arg(Cor((alarmes >> i) & 1 ? CorVermelha : 0x0000C000));
        if (lblNum[i]->styleSheet() != estilo) lblNum[i]->setStyleSheet(estilo);
        if (!lblEsc[i]->styleSheet().isEmpty()) lblEsc[i]->setStyleSheet(QString());
    }
}

bool frmGauges::PonteiroMudou(const cMontaFundoGauge& g, double v, double& ultimo)
{
    // Same readout text and the needle within a quarter degree: nothing visible changes.
    const double faixa = g.Maximo != g.Minimo ? double(g.Maximo - g.Minimo) : 1.0;
    // A change counts only if the one-decimal text differs or the needle moves by 0.25 units of a
    // 240-unit sweep. On a 0..160 dial, 0.1 moves it 0.15, which is not enough on its own. The
    // -1e300 start value always counts as a change.
    const bool igual = FormataNumero(v, 1) == FormataNumero(ultimo, 1) && std::fabs(v - ultimo) * 240 / faixa < 0.25;
    if (igual) return false;
    ultimo = v;
    return true;
}

void frmGauges::AtualizaGaugeFluxo()
{
    const cSistema& s = *m_sistema;
    // The orifice index is clamped to 1..6 before it indexes FatorOrificio.
    const int orificio = qBound(1, s.OrificioAtual, 6);
    const double f = ConverteFluxo(FluxoDaPressao(s.Medicoes.Calibrado[1], s.ConstanteFluxo, orificio));
    // Small readings on the larger orifices are noise.
    const bool mostra = f > 10 || (f > 2 && orificio == 1);
    const double v = mostra ? f * s.Config.FatorOrificio[size_t(orificio)] : 0;
    if (PonteiroMudou(*GaugeFluxo, v, m_ultimoFluxo)) GaugeFluxo->MontaPonteiro(v);
}

void frmGauges::AtualizaGaugeVariavel()
{
    const cSistema& s = *m_sistema;
    const auto& m = s.Medicoes;
    const int orificio = qBound(1, s.OrificioAtual, 6);
    double v = 0;
    switch (VariavelGauge) {
    // Case 0 leaves the needle where it was. Cases 6..8 show Calibrado[3..5] without conversion. 9
    // and unlisted values draw 0.
    case 0: return;
    case 1: v = ConvertePressao(m.Calibrado[0]); break;
    case 2: v = ConvertePressao(m.Calibrado[1]); break;
    case 3:
        v = ConverteFluxo(FluxoDaPressao(m.Calibrado[1], s.ConstanteFluxo, orificio)) * s.Config.FatorOrificio[size_t(orificio)];
        break;
    case 4: v = ConvertePressao(m.Calibrado[2]); break;
    case 5: v = ConverteVelocidade(m.VelocidadePorta); break;
    case 6: case 7: case 8: v = m.Calibrado[size_t(VariavelGauge - 3)]; break;
    case 10: v = ConverteFluxo(m.FluxoCorrigidoAtual); break;
    case 11: v = VelocidadeSwirl(m.ContagemSwirl, s.Config.DentesSwirl); break;
    default: break;
    }
    if (PonteiroMudou(*GaugeVariavel, v, m_ultimoVariavel)) GaugeVariavel->MontaPonteiro(v);
}

void frmGauges::ClicaBarra(double y)
{
    cSistema& s = *m_sistema;
    s.ModoControle = 3;
    BarraPressao->ModoSetPoint = 3;
    // MontaTarget turns the clicked height, less 3 px, into Targuet. It is kept with one decimal
    // for PSI or kPa and as a whole number for other units.
    BarraPressao->MontaTarget(float(y - 3), -1);
    const bool decimal = UnidadePressaoTeste == QLatin1String("PSI") || UnidadePressaoTeste == QLatin1String("kPa");
    s.TextoSetPoint = FormataNumero(BarraPressao->Targuet, decimal ? 1 : 0);
    txtSetPoint->setText(s.TextoSetPoint);
    s.AplicaSetPoint();
}

void frmGauges::AtualizaMostradores()
{
    const cSistema& s = *m_sistema;
    const auto& m = s.Medicoes;
    const cConfig& c = s.Config;
    if (LayoutPronto) {
        AtualizaGaugeVariavel();
        AtualizaGaugeFluxo();
        // Compared at the readout's finest step: sensor noise below it changes nothing visible.
        double barra = std::nearbyint(qMax(0.0, ConvertePressao(qMax(0.0, m.Calibrado[0]))) * 100) / 100;
        if (barra != m_ultimaBarra) {
            m_ultimaBarra = barra;
            BarraPressao->ModoSetPoint = quint8(s.ModoControle);
            BarraPressao->MontaBarra(barra);
        }
    }
    // Readout 4 shows Calibrado[0] and readout 3 shows Calibrado[1]. Inputs 2 and 5..7 are written
    // only when enabled, so a disabled input keeps its last text.
    DefineTexto(lblNum[4], FormataNumero(ConvertePressao(m.Calibrado[0]), 2));
    DefineTexto(lblNum[3], FormataNumero(ConvertePressao(m.Calibrado[1]), 2));
    DefineTexto(lblEsc[4], UnidadePressaoTeste);
    DefineTexto(lblEsc[3], UnidadePressaoTeste);
    if (c.EntradaHabilitada[2]) {
        DefineTexto(lblNum[2], FormataNumero(ConvertePressao(m.Calibrado[2]), 2));
        DefineTexto(lblEsc[2], UnidadePressaoTeste);
    }
    for (int i = 0; i < 3; ++i)
        if (c.EntradaHabilitada[size_t(i + 3)]) {
            DefineTexto(lblNum[i + 5], FormataNumero(m.Calibrado[size_t(i + 3)], 2));
            DefineTexto(lblEsc[i + 5], UnidadeEntrada[size_t(i + 3)]);
        }
    const qint64 agora = m_relogioPainel.elapsed();
    // Ambient pressure and temperature refresh at most every 250 ms. The first reading always
    // passes because m_ultimoLento starts a million ms back.
    if (agora - m_ultimoLento >= 250) {
        m_ultimoLento = agora;
        DefineTexto(lblNum[0], FormataNumero(ConvertePressaoAtm(m.PressaoAtm), 1));
        DefineTexto(lblEsc[0], UnidadePressaoAtm);
        DefineTexto(lblNum[1], FormataNumero(ConverteTemperatura(m.TemperaturaAmbiente), 1));
        DefineTexto(lblEsc[1], UnidadeTemperatura);
    }
    DesenhaPotencia(m.PotenciaMotor);
}

void frmGauges::DesenhaPotencia(double v)
{
    v = qBound(0.0, v, 100.0);
    const QRect moldura = shpMolduraPotMotor->geometry();
    if (v != m_ultimaPotencia) {
        // The fill spans the frame width less 2. With the 170 px frame, 50% gives 84 px.
        shpPotMotor->resize(int(std::lround((moldura.width() - 2) * v / 100)), moldura.height() - 2);
        m_ultimaPotencia = v;
    }
    DefineTexto(txtPercentualFreio, FormataNumero(v, 1) + QLatin1Char('%'));
}

void frmGauges::PosicionaCursorPotencia(double v)
{
    // A set-point text that LeNumero cannot read leaves the cursor where it was.
    if (v == NaoNumero) return;
    const QRect moldura = shpMolduraPotMotor->geometry();
    const int w = shpCursorFreio->width();
    shpCursorFreio->show();
    // The cursor's left edge is placed along the frame width less its own width. With a 170 px
    // frame at x 8 and a 4 px cursor, 50% gives 83+8 = 91.
    shpCursorFreio->move(int(std::lround((moldura.width() - w) * v / 100 + moldura.left())), shpCursorFreio->y());
}

void frmGauges::ClicaPotencia(int x, int y)
{
    const QRect moldura = shpMolduraPotMotor->geometry();
    // Only clicks strictly inside the frame count. For the frame at x 8, width 170, that is x from
    // 9 to 176.
    if (!(x > moldura.left() && x < moldura.right() && y > moldura.top() && y < moldura.bottom())) return;
    m_sistema->ModoControle = 0;
    const int l = moldura.left(), largura = moldura.width(), w = shpCursorFreio->width();
    // The click is clamped so the cursor stays inside the frame. Example: x=100 gives left edge
    // 98, and (98-8)/166*100 = 54.2 is truncated to 54. x=176 gives 100.
    const int px = qBound(int(std::lround(l + w / 2.0)), x, int(std::lround(l + largura - w / 2.0)));
    const int esquerda = int(std::lround(px - w / 2.0));
    shpCursorFreio->move(esquerda, shpCursorFreio->y());
    const int percentual = int(double(esquerda - l) / (largura - w) * 100);
    m_sistema->TextoSetPoint = QString::number(qBound(0, percentual, 100));
    txtSetPoint->setText(m_sistema->TextoSetPoint);
    m_sistema->AplicaSetPoint();
}

void frmGauges::DispoePaineis(int sw, int sh)
{
    // Dials and bar, faces redrawn for the new sizes.
    picGauget->setGeometry(int(sw * 0.62), 178 - 40, int(sw * 0.235), int(sh * 0.36 - 18));
    picGauge2->setGeometry(int(sw * 0.654), int(sh * 0.58 + 18) - 40, int(sw * 0.17), int(sh * 0.35 - 66));
    picVertical->setGeometry(int(sw * 0.87), 192 - 40, int(sw * 0.11), int(sh * 0.64 - 90));
    // Every resize redraws both dial faces and the bar face. The last drawn values are cleared so
    // the next reading redraws needles and bar.
    GaugeFluxo->MontaFundoGauge(1);
    GaugeVariavel->MontaFundoGauge(2);
    BarraPressao->Unidade = UnidadePressaoTeste;
    BarraPressao->MontaFundoVertical();
    m_ultimaBarra = m_ultimoFluxo = m_ultimoVariavel = -1e300;
    fraRT->setGeometry(4, 40, int(sw * 0.17 - 10), qMax(200, sh - 40 - 60));
    const int topoLinha = sh - 48;
    const int xFlag = sw - 118;
    fraPotMotor->setGeometry(xFlag - 244, topoLinha - 41, 240, 38);
    fraOrificios->setGeometry(xFlag - 244 - 240, topoLinha - 41, 236, 50);
    cmdSetPointMaisMenos[1]->move(xFlag, topoLinha - 41);
    txtSetPoint->setGeometry(xFlag + 36, topoLinha - 41, 41, 24);
    cmdSetPointMaisMenos[0]->move(xFlag + 36 + 43, topoLinha - 41);
    optLigaDesliga[0]->move(xFlag - 244 - 240 - 80, topoLinha - 41);
    optLigaDesliga[1]->move(xFlag - 244 - 240 - 42, topoLinha - 41);
    // For sw=1000, xFlag is 882 and the flag label is 882-244-240-84-8-1 = 305 px wide, with 100
    // as a floor. The PID panel takes the same width, at most 440.
    const int larguraFlag = qMax(100, xFlag - 244 - 240 - 84 - 8 - 1);
    lblFlagTeste->setGeometry(8, topoLinha + 10, larguraFlag, 36);
    lblFundoConfPID->setGeometry(8, topoLinha - 44, qMin(440, larguraFlag), 52);
}

bool frmGauges::eventFilter(QObject* alvo, QEvent* e)
{
    // A click on either link label restarts the search for the bench.
    if (e->type() == QEvent::MouseButtonPress && (alvo == lblFlag[0] || alvo == lblFlag[1])) {
        m_sistema->LocalizaBanco(true);
        // Both clicks are consumed here, so the labels and the group box never see them.
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && alvo == fraPotMotor) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        ClicaPotencia(p.x(), p.y());
        return true;
    }
    return QMainWindow::eventFilter(alvo, e);
}
