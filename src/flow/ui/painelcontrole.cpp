/*
 * Builds the control widgets of the main window on the given parent and wires them both ways: fan,
 * set-point, orifice and PID buttons call into the pressure controller and the orifice disc, while
 * signals from the controller, disc and measurement rewrite texts, checked states and colours. The
 * power bar is three frames inside fraPotMotor that ignore the mouse, so a click reaches the
 * frame's event filter and then ClicaPotencia, which sets control mode 0 and applies a percent
 * set-point. DesenhaPotencia caches the last width drawn in m_ultimaPotencia, and Dimensiona
 * resets that cache after moving the frames so the bar is redrawn at the new scale.
 */
#include "flow/ui/painelcontrole.h"

#include "base/funcoes.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/medicao.h"
#include "flow/ui/painelaovivo.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>
#include <functional>

namespace {

// Leaving the box or pressing Enter applies its text.
class cFiltroSaida : public QObject
{
public:
    // The filter is a child of the box it watches, so it goes away with that box; the action runs
    // on every focus loss and every Return or Enter.
    cFiltroSaida(QObject* pai, std::function<void()> acao) : QObject(pai), m_acao(std::move(acao)) {}

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override
    {
        // Focus loss runs the action but is not consumed, so the line edit still handles it.
        if (e->type() == QEvent::FocusOut) m_acao();
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                m_acao();
                // Returning true keeps the key from the line edit itself.
                return true;
            }
        }
        return QObject::eventFilter(alvo, e);
    }

private:
    std::function<void()> m_acao;
};

// Style-sheet colour name for a packed colour as CorVB reads it.
QString Cor(quint32 vb) { return CorVB(vb).name(); }

} // namespace

cPainelControle::cPainelControle(cControlePressao& controle, cDiscoOrificios& disco, const cMedicao& medicao,
                                 QWidget* centro)
    : QObject(centro), m_controle(controle), m_disco(disco), m_medicao(medicao)
{
    // Fan buttons.
    const char* const legendasFan[] = {"I", "O"};
    const char* const dicasFan[] = {"Ligar!", "Desligar!"};
    const quint32 coresFan[] = {0x00C000, 0x0000C0};
    for (int i = 0; i < 2; ++i) {
        optLigaDesliga[i] = new QPushButton(QString::fromLatin1(legendasFan[i]), centro);
        optLigaDesliga[i]->setObjectName(QStringLiteral("optLigaDesliga_%1").arg(i));
        optLigaDesliga[i]->setToolTip(QString::fromLatin1(dicasFan[i]));
        optLigaDesliga[i]->setCheckable(true);
        // Both buttons share the parent and are auto-exclusive, so checking one unchecks the other
        // like a radio pair.
        optLigaDesliga[i]->setAutoExclusive(true);
        optLigaDesliga[i]->setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
        optLigaDesliga[i]->setStyleSheet(QStringLiteral("QPushButton{color:%1;} QPushButton:checked{background:%2;color:white;}")
                                             .arg(Cor(coresFan[i]), Cor(coresFan[i])));
        optLigaDesliga[i]->resize(34, 34);
        connect(optLigaDesliga[i], &QPushButton::clicked, this, [this, i] {
            // Only "I" asks AntesDeLigar; when it returns true the press is left to it and the
            // controller is not called. LigaDesligaFluxo gets true for "O" and false for "I".
            if (i == 0 && AntesDeLigar && AntesDeLigar()) return;
            m_controle.LigaDesligaFluxo(i == 1);
        });
    }
    // "O" starts checked; fluxoLigadoMudou later checks whichever button matches FluxoLigado.
    optLigaDesliga[1]->setChecked(true);

    // Set-point box and its buttons; typing is locked, the buttons and the bars set it.
    txtSetPoint = new QLineEdit(m_controle.TextoSetPoint, centro);
    txtSetPoint->setObjectName(QStringLiteral("txtSetPoint"));
    txtSetPoint->setReadOnly(true);
    txtSetPoint->setAlignment(Qt::AlignCenter);
    // The box is read-only, yet leaving it or pressing Enter still copies its text back to
    // TextoSetPoint and applies it again.
    txtSetPoint->installEventFilter(new cFiltroSaida(txtSetPoint, [this] {
        m_controle.TextoSetPoint = txtSetPoint->text();
        m_controle.AplicaSetPoint();
    }));
    lblModoControle = new QLabel(m_controle.NomeModoControle(), centro);
    lblModoControle->setObjectName(QStringLiteral("lblModoControle"));
    lblModoControle->setAlignment(Qt::AlignCenter);
    lblModoControle->setToolTip(QStringLiteral("O que o ajuste controla (setas \u2190 \u2192 mudam)"));
    const char* const legendasSp[] = {"+", "-"};
    for (int i = 0; i < 2; ++i) {
        cmdSetPointMaisMenos[i] = new QPushButton(QString::fromLatin1(legendasSp[i]), centro);
        cmdSetPointMaisMenos[i]->setObjectName(QStringLiteral("cmdSetPointMaisMenos_%1").arg(i));
        cmdSetPointMaisMenos[i]->resize(34, 24);
        // Held down, the button repeats clicked, and each repeat is one PassoSetPoint step.
        cmdSetPointMaisMenos[i]->setAutoRepeat(true);
        connect(cmdSetPointMaisMenos[i], &QPushButton::clicked, this, [this, i] { m_controle.PassoSetPoint(i == 1); });
    }

    // Power bar.
    fraPotMotor = new QGroupBox(QStringLiteral("Potência de Fluxo"), centro);
    fraPotMotor->setObjectName(QStringLiteral("fraPotMotor"));
    // Only mouse presses on this frame are taken by this object's eventFilter.
    fraPotMotor->installEventFilter(this);
    shpMolduraPotMotor = new QFrame(fraPotMotor);
    shpMolduraPotMotor->setFrameShape(QFrame::Box);
    shpMolduraPotMotor->setGeometry(8, 18, 170, 14);
    // The bar's frames pass clicks through, so a press on them arrives at fraPotMotor in the
    // frame's coordinates.
    shpMolduraPotMotor->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpPotMotor = new QFrame(fraPotMotor);
    shpPotMotor->setObjectName(QStringLiteral("shpPotMotor"));
    shpPotMotor->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(0x00C000)));
    // Width 0: DesenhaPotencia sets the filled width from the power.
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
    txtPercentualFreio->setAutoFillBackground(true);
    shpPotMotor->setAutoFillBackground(true);

    // Orifice buttons.
    fraOrificios = new QGroupBox(QStringLiteral("Orifícios (CFM)"), centro);
    fraOrificios->setObjectName(QStringLiteral("fraOrificios"));
    // The disc's sizes from the start, so no button changes its number when the bench connects.
    for (int n = 1; n <= 6; ++n) {
        // Index 0 of cmdOrificio is unused; the buttons are 1 to 6, matching the disc's orifice
        // numbers.
        cmdOrificio[n] = new QPushButton(QString::number(m_disco.FluxoNominalOrificio[size_t(n)]), fraOrificios);
        cmdOrificio[n]->setObjectName(QStringLiteral("cmdOrificio_%1").arg(n));
        cmdOrificio[n]->setGeometry(6 + (n - 1) * 38, 18, 36, 26);
        connect(cmdOrificio[n], &QPushButton::clicked, this, [this, n] {
            // The disc cannot move while air flows or while it is still turning.
            if (m_controle.FluxoLigado || m_medicao.Medicoes.PassosPendentes > 0) return;
            m_disco.SteperOrificio(n);
        });
    }
    // The sixth button stays off until discoOrificiosMudou reports NumOrificios equal to 6.
    cmdOrificio[6]->setEnabled(false);

    // PID panel, hidden until asked for: one row per gain (caption, value, +, -) and "Fechar"
    // beside them. Its size is its size hint; the window's layout only places it.
    lblFundoConfPID = new QFrame(centro);
    lblFundoConfPID->setObjectName(QStringLiteral("lblFundoConfPID"));
    lblFundoConfPID->setFrameShape(QFrame::StyledPanel);
    lblFundoConfPID->setAutoFillBackground(true);
    auto* grade = new QGridLayout(lblFundoConfPID);
    grade->setContentsMargins(6, 4, 6, 4);
    grade->setHorizontalSpacing(4);
    grade->setVerticalSpacing(2);
    const char* const rotulosPID[] = {"Proporcional", "Integral", "Derivativo"};
    const char* const iniciaisPID[] = {"P", "I", "D"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QLabel(QString::fromLatin1(rotulosPID[i]), lblFundoConfPID);
        txtPID[i] = new QLineEdit(QString::fromLatin1(iniciaisPID[i]), lblFundoConfPID);
        txtPID[i]->setObjectName(QStringLiteral("txtPID_%1").arg(i));
        // Room for the longest gain text ("0,0015") and a little more.
        txtPID[i]->setMinimumWidth(txtPID[i]->fontMetrics().horizontalAdvance(QStringLiteral("0,00000")) + 12);
        txtPID[i]->setMaximumWidth(90);
        // After the gain is applied, all three boxes are rewritten from the controller, so a
        // rejected or reformatted value shows as the controller holds it.
        txtPID[i]->installEventFilter(new cFiltroSaida(txtPID[i], [this, i] {
            m_controle.AplicaPID(i, txtPID[i]->text());
            AtualizaTextosPID();
        }));
        cmdPID[i] = new QPushButton(QStringLiteral("+"), lblFundoConfPID);
        // cmdPID 0..2 are the "+" buttons and 3..5 the "-" buttons; that index goes unchanged to
        // PassoPID.
        cmdPID[i + 3] = new QPushButton(QStringLiteral("-"), lblFundoConfPID);
        grade->addWidget(r, i, 0);
        grade->addWidget(txtPID[i], i, 1);
        grade->addWidget(cmdPID[i], i, 2);
        grade->addWidget(cmdPID[i + 3], i, 3);
    }
    for (int i = 0; i < 6; ++i) {
        cmdPID[i]->setObjectName(QStringLiteral("cmdPID_%1").arg(i));
        cmdPID[i]->setFixedWidth(26);
        connect(cmdPID[i], &QPushButton::clicked, this, [this, i] {
            m_controle.PassoPID(i);
            AtualizaTextosPID();
        });
    }
    cmdFechaPID = new QPushButton(QStringLiteral("Fechar"), lblFundoConfPID);
    cmdFechaPID->setObjectName(QStringLiteral("cmdFechaPID"));
    // "Fechar" spans the three gain rows in column 4, centred vertically.
    grade->addWidget(cmdFechaPID, 0, 4, 3, 1, Qt::AlignVCenter);
    connect(cmdFechaPID, &QPushButton::clicked, this, &cPainelControle::fechaPIDPedido);
    lblFundoConfPID->hide();

    // A validity change redraws the bar so it switches between the live percent and the grey
    // dashes.
    connect(&m_medicao, &cMedicao::validadeMudou, this, [this] { DesenhaPotencia(m_medicao.Medicoes.PotenciaMotor); });
    connect(&m_controle, &cControlePressao::alvoPressaoMudou, this,
            [this] { DefineTexto(lblModoControle, m_controle.NomeModoControle()); });
    connect(&m_controle, &cControlePressao::setPointMudou, this, [this] {
        DefineTexto(lblModoControle, m_controle.NomeModoControle());
        txtSetPoint->setText(m_controle.TextoSetPoint);
        // Only in mode 0, the mode a bar click selects, is the set-point text read as a percent
        // for the cursor.
        if (m_controle.ModoControle == 0) PosicionaCursorPotencia(LeNumero(m_controle.TextoSetPoint));
    });
    connect(&m_controle, &cControlePressao::pidMudou, this, &cPainelControle::AtualizaTextosPID);
    connect(&m_controle, &cControlePressao::fluxoLigadoMudou, this,
            [this] { optLigaDesliga[m_controle.FluxoLigado ? 0 : 1]->setChecked(true); });
    connect(&m_disco, &cDiscoOrificios::discoOrificiosMudou, this, [this] {
        for (int n = 1; n <= 6; ++n) {
            const int nominal = m_disco.FluxoNominalOrificio[size_t(n)];
            cmdOrificio[n]->setText(QString::number(nominal));
            if (n == 6) cmdOrificio[n]->setEnabled(m_disco.NumOrificios == 6);
        }
    });
    connect(&m_disco, &cDiscoOrificios::orificioSelecionado, this, [this](int n) {
        // Only the buttons whose colour changes are restyled: every restyle of a button leaves
        // new pictures in the style's cache, and a reconnection selects orifice 1 again.
        for (int k = 1; k <= 6; ++k) {
            const bool marcado = k == n;
            // m_marcados starts at -1, so the first selection styles all six buttons and later
            // ones only the two that change.
            if (m_marcados[size_t(k)] == int(marcado)) continue;
            m_marcados[size_t(k)] = int(marcado);
            cmdOrificio[k]->setStyleSheet(QStringLiteral("background:%1;").arg(Cor(marcado ? 0x00C0FFC0 : 0x00808080)));
        }
    });
    DesenhaPotencia(0);
}

void cPainelControle::Dimensiona(double escala)
{
    // The scale is held to 1..2.5, and changes below 0.01 are skipped; m_escala starts at 0, so
    // the first call always lays out.
    escala = qBound(1.0, escala, 2.5);
    if (std::abs(escala - m_escala) < 0.01) return;
    m_escala = escala;
    auto px = [escala](int v) { return int(std::lround(v * escala)); };
    QFont fonteFan = optLigaDesliga[0]->font();
    fonteFan.setPointSize(px(14));
    for (QPushButton* b : optLigaDesliga) {
        b->setFont(fonteFan);
        b->resize(px(34), px(34));
    }
    for (QPushButton* b : cmdSetPointMaisMenos) b->resize(px(34), px(24));
    txtSetPoint->resize(px(41), px(24));

    QFont fonte = fraOrificios->font();
    // Fonts grow from the default point size but at most 1.6 times, so escala 2.5 still uses 1.6.
    fonte.setPointSizeF(QFont().pointSizeF() * qMin(escala, 1.6));
    for (QWidget* w : {static_cast<QWidget*>(fraOrificios), static_cast<QWidget*>(fraPotMotor)}) w->setFont(fonte);
    // The buttons and the bar start below the group box title: one font line plus 4 pixels.
    const int topo = QFontMetrics(fonte).height() + 4;
    for (int n = 1; n <= 6; ++n)
        cmdOrificio[n]->setGeometry(px(6) + (n - 1) * px(38), topo, px(36), px(26));
    // At escala 1 the frame is 6 + 6*38 + 2 = 236 pixels wide.
    fraOrificios->resize(px(6) + 6 * px(38) + px(2), topo + px(26) + px(6));

    const QRect moldura(px(8), topo, px(170), px(14));
    shpMolduraPotMotor->setGeometry(moldura);
    // The filled width is kept here; DesenhaPotencia below recomputes it from the new frame.
    shpPotMotor->setGeometry(moldura.left() + 1, moldura.top() + 1, shpPotMotor->width(), moldura.height() - 2);
    // The cursor keeps its x; it is moved again only in mode 0, below.
    shpCursorFreio->setGeometry(shpCursorFreio->x(), moldura.top() - 2, px(4), moldura.height() + 4);
    // The percent label is as wide as "100,0%", the longest text DesenhaPotencia writes.
    txtPercentualFreio->setGeometry(moldura.right() + px(6), moldura.top() - 2,
                                    QFontMetrics(fonte).horizontalAdvance(QStringLiteral("100,0%")) + 6,
                                    moldura.height() + 4);
    fraPotMotor->resize(txtPercentualFreio->geometry().right() + px(4), moldura.bottom() + px(8));
    // The bar and the cursor take their places on the new scale.
    m_ultimaPotencia = -1;
    DesenhaPotencia(m_medicao.Medicoes.PotenciaMotor);
    if (m_controle.ModoControle == 0) PosicionaCursorPotencia(LeNumero(m_controle.TextoSetPoint));
}

void cPainelControle::AtualizaTextosPID()
{
    for (int k = 0; k < 3; ++k) txtPID[k]->setText(m_controle.TextoPID(k));
}

void cPainelControle::MostraPID(bool abrir)
{
    lblFundoConfPID->setVisible(abrir);
    if (abrir) {
        AtualizaTextosPID();
        lblFundoConfPID->raise();
    }
}

void cPainelControle::DesenhaPotencia(double v)
{
    // While the values are not live the bar is empty and its text dashed, in grey.
    const bool validos = m_medicao.DadosValidos();
    // Live values are held to 0..100; without live values the bar is drawn as 0.
    v = validos ? qBound(0.0, v, 100.0) : 0.0;
    const QRect moldura = shpMolduraPotMotor->geometry();
    // The bar is resized only when the value differs from the last one drawn.
    if (v != m_ultimaPotencia) {
        // The fill spans the frame's inside, width minus 2: with a 170-pixel frame and v = 50 it
        // is 84 pixels.
        shpPotMotor->resize(int(std::lround((moldura.width() - 2) * v / 100)), moldura.height() - 2);
        m_ultimaPotencia = v;
    }
    DefineTexto(txtPercentualFreio, validos ? FormataNumero(v, 1) + QLatin1Char('%') : TextoPotenciaSemDados());
    const QString estilo = validos ? QString() : QStringLiteral("color:%1;").arg(Cor(0x808080));
    // The style sheet is set only when it differs, as restyling costs more than the compare.
    if (txtPercentualFreio->styleSheet() != estilo) txtPercentualFreio->setStyleSheet(estilo);
}

QString cPainelControle::TextoPotenciaSemDados() { return QStringLiteral("---%"); }

void cPainelControle::PosicionaCursorPotencia(double v)
{
    // NaoNumero leaves the cursor where it is.
    if (v == NaoNumero) return;
    const QRect moldura = shpMolduraPotMotor->geometry();
    const int w = shpCursorFreio->width();
    shpCursorFreio->show();
    // The cursor's left edge runs from the frame's left to its right minus the cursor width: frame
    // 8..177, w 4, v 25 gives 166*0.25 + 8 = 49.5, rounded to 50.
    shpCursorFreio->move(int(std::lround((moldura.width() - w) * v / 100 + moldura.left())), shpCursorFreio->y());
}

void cPainelControle::ClicaPotencia(int x, int y)
{
    const QRect moldura = shpMolduraPotMotor->geometry();
    // Only presses strictly inside the bar's frame count; a press on its border or elsewhere in
    // the group box does nothing.
    if (!(x > moldura.left() && x < moldura.right() && y > moldura.top() && y < moldura.bottom())) return;
    m_controle.ModoControle = 0;
    const int l = moldura.left(), largura = moldura.width(), w = shpCursorFreio->width();
    // The cursor's centre is held so the whole cursor stays inside the frame.
    const int px = qBound(int(std::lround(l + w / 2.0)), x, int(std::lround(l + largura - w / 2.0)));
    const int esquerda = int(std::lround(px - w / 2.0));
    shpCursorFreio->move(esquerda, shpCursorFreio->y());
    // The percent is truncated: frame left 8, width 170, cursor 4, click x 90 gives left 88 and
    // (88 - 8) / 166 * 100 = 48.19, so 48.
    const int percentual = int(double(esquerda - l) / (largura - w) * 100);
    // The integer percent becomes the set-point text and is applied as if typed.
    m_controle.TextoSetPoint = QString::number(qBound(0, percentual, 100));
    txtSetPoint->setText(m_controle.TextoSetPoint);
    m_controle.AplicaSetPoint();
}

bool cPainelControle::eventFilter(QObject* alvo, QEvent* e)
{
    // Presses on the power frame are consumed after ClicaPotencia; every other event goes on as
    // usual.
    if (e->type() == QEvent::MouseButtonPress && alvo == fraPotMotor) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        ClicaPotencia(p.x(), p.y());
        return true;
    }
    return QObject::eventFilter(alvo, e);
}
