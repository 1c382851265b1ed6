/*
 * Builds the general-settings dialog and moves values between its boxes and cConfig. A scrolling
 * body holds grids for the default lifts, the default test pressures and the orifice positions,
 * the test values, two scroll bars for the stability level and the fine adjustment, and the
 * lift-sensor group; the Salvar, Cancelar and Ajuda buttons sit outside the scroll area. Each
 * validated box is pushed into m_campos in construction order, and Preenche and SalvaGerais walk
 * that vector with a running index k, so the campo() calls, the fill loops and the save loops must
 * stay in the same order. Preenche runs at construction and on every show. SalvaGerais validates
 * every enabled box before writing to cConfig and the globals, then refills the dialog and may
 * emit tabelaMudou.
 */
#include "settings/ui/frmconfiggerais.h"

#include "base/ui/arearolavel.h"
#include "settings/notificadorconfig.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"
#include "settings/config.h"
#include "settings/opcoessensorlevante.h"
#include "settings/unidades.h"
#include "settings/ui/campovalidado.h"

#include <QComboBox>
#include <QGridLayout>
#include <QTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Unused lifts and pressures show empty.
QString TextoOuVazio(double v) { return v == 0 ? QString() : QString::number(v, 'g', 10).replace(QLatin1Char('.'), SeparadorDecimal == 1 ? QLatin1Char(',') : QLatin1Char('.')); }

// Rounds with std::nearbyint before converting to an integer, so 1487.6 shows as "1488".
QString TextoInteiro(double v) { return QString::number(qint64(std::nearbyint(v))); }

} // namespace

namespace {
// The stored level as it is: hundredths, or the finer value a settings file may hold.
QString TextoTolerancia(float v)
{
    // Checks whether the value is a whole number of hundredths within 1e-6; float 0.05 gives d*100
    // of about 5.00000007, which passes and is shown with two decimals.
    const double d = double(v);
    if (std::abs(d * 100 - std::nearbyint(d * 100)) < 1e-6) return FormataNumero(d, 2);
    // Otherwise six decimals with the trailing zeros cut, so a stored 0.0525 shows all four of its
    // digits instead of being rounded to hundredths.
    QString t = FormataNumero(d, 6);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    return t;
}
} // namespace

frmConfigGerais::frmConfigGerais(cConfig& config, cAvisos& avisos, cContextoGerais contexto, QWidget* pai)
    : QDialog(pai), m_config(config), m_avisos(avisos), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("frmConfigGerais"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Configurações Gerais"));
    AplicaIcone(this);
    // The settings scroll when the screen is too small for them; the buttons always show.
    auto* externo = new QVBoxLayout(this);
    auto* area = new cAreaRolavel(this);
    externo->addWidget(area, 1);
    auto* principal = new QVBoxLayout(area->Corpo());
    principal->setContentsMargins(0, 0, 0, 0);
    auto* colunas = new QHBoxLayout;
    principal->addLayout(colunas);
    // One fixed width for every box, wide enough for a nine-character number plus 12 px of
    // padding.
    const int larguraCaixa = fontMetrics().horizontalAdvance(QStringLiteral("00000,000")) + 12;
    auto caixa = [&](QWidget* pai, const QString& nome) {
        auto* c = new QLineEdit(pai);
        c->setObjectName(nome);
        c->setFixedWidth(larguraCaixa);
        return c;
    };
    // Wraps a box with its range and the name used in messages. The last argument is passed true
    // only for the lifts and pressures, whose zero values Preenche shows as empty.
    auto campo = [&](QLineEdit* c, const cFaixa& f, const QString& nome, bool vazioZero = false) {
        m_campos.push_back(new cCampoValidado(c, f, nome, m_avisos, vazioZero));
    };

    auto* levantes = new QGroupBox(QStringLiteral("Levantes Padrões"), this);
    auto* gl = new QGridLayout(levantes);
    // The lifts use indices 1..15 (index 0 stays null) and fill five rows of label/box pairs. Lift
    // i goes to row (i-1)%5 and column pair (i-1)/5*2; lift 7 lands in row 1, columns 2 and 3.
    for (int i = 1; i <= 15; ++i) {
        txtLevante[size_t(i)] = caixa(levantes, QStringLiteral("txtLevante_%1").arg(i));
        gl->addWidget(new QLabel(QStringLiteral("L/D %1:").arg(i), levantes), (i - 1) % 5, (i - 1) / 5 * 2);
        gl->addWidget(txtLevante[size_t(i)], (i - 1) % 5, (i - 1) / 5 * 2 + 1);
        campo(txtLevante[size_t(i)], Faixa::LevantePadrao, QStringLiteral("Levante Padrão %1").arg(i), true);
    }
    colunas->addWidget(levantes);

    auto* pressoes = new QGroupBox(QStringLiteral("Pressões de Teste Padrões"), this);
    auto* gp = new QGridLayout(pressoes);
    // Pressures 0..9 are labelled 1..10 in five rows of two pairs; pressure 6 lands in row 1,
    // columns 2 and 3.
    for (int i = 0; i < 10; ++i) {
        txtPressPad[size_t(i)] = caixa(pressoes, QStringLiteral("txtPressPad_%1").arg(i));
        gp->addWidget(new QLabel(QStringLiteral("%1:").arg(i + 1), pressoes), i % 5, i / 5 * 2);
        gp->addWidget(txtPressPad[size_t(i)], i % 5, i / 5 * 2 + 1);
        campo(txtPressPad[size_t(i)], Faixa::PressaoPadrao, QStringLiteral("Pressão de Teste Padrão %1").arg(i + 1), true);
    }
    // The unit note spans row 5 across all four columns, under both pairs.
    gp->addWidget(new QLabel(QStringLiteral("(PolH2O)"), pressoes), 5, 0, 1, 4);
    auto* direita = new QVBoxLayout;
    direita->addWidget(pressoes);

    auto* orificios = new QGroupBox(QStringLiteral("Configuração de Posição dos Orifícios"), this);
    auto* go = new QGridLayout(orificios);
    // Orifices 1..6 fill three rows of two pairs; orifice 4 lands in row 0, columns 2 and 3.
    for (int i = 1; i <= 6; ++i) {
        txtPassosDoOrificio[size_t(i)] = caixa(orificios, QStringLiteral("txtPassosDoOrificio_%1").arg(i));
        // The sizes are the disc's, set when the window opens.
        lblOrificio[size_t(i)] = new QLabel(orificios);
        lblOrificio[size_t(i)]->setObjectName(QStringLiteral("lblOrificio_%1").arg(i));
        go->addWidget(lblOrificio[size_t(i)], (i - 1) % 3, (i - 1) / 3 * 2);
        go->addWidget(txtPassosDoOrificio[size_t(i)], (i - 1) % 3, (i - 1) / 3 * 2 + 1);
        // The range is set from the bench's base position when the window opens.
        campo(txtPassosDoOrificio[size_t(i)], Faixa::CorrecaoPosicaoOrificio, QStringLiteral("Orifício %1").arg(i));
    }
    direita->addWidget(orificios);
    colunas->addLayout(direita);

    auto* gerais = new QGroupBox(QStringLiteral("Teste"), this);
    auto* gg = new QGridLayout(gerais);
    const QString rPontos = QStringLiteral("Número de Pontos Padrão por Teste:");
    const QString rAlvo = QStringLiteral("Pressão de Teste para Fluxo Alvo Simulado:");
    const QString rDentes = QStringLiteral("Número de Dentes do Swirl:");
    txtNumMedidas = caixa(gerais, QStringLiteral("txtNumMedidas"));
    txtDepressAlvo = caixa(gerais, QStringLiteral("txtDepressAlvo"));
    txtDentesSwirl = caixa(gerais, QStringLiteral("txtDentesSwirl"));
    gg->addWidget(new QLabel(rPontos, gerais), 0, 0);
    gg->addWidget(txtNumMedidas, 0, 1);
    gg->addWidget(new QLabel(rAlvo, gerais), 1, 0);
    gg->addWidget(txtDepressAlvo, 1, 1);
    gg->addWidget(new QLabel(QStringLiteral("PolH2O"), gerais), 1, 2);
    gg->addWidget(new QLabel(rDentes, gerais), 2, 0);
    gg->addWidget(txtDentesSwirl, 2, 1);
    // chopped(1) drops the label's trailing colon, so messages name the field without it.
    campo(txtNumMedidas, Faixa::NumMedidasPadrao, rPontos.chopped(1));
    campo(txtDepressAlvo, Faixa::PressaoTesteAlvo, rAlvo.chopped(1));
    campo(txtDentesSwirl, Faixa::DentesSwirl, rDentes.chopped(1));

    // Stability level (tolerance x 100) and fine adjustment (shown centred on 0).
    const char* const titulos[] = {"Fator de Estabilização:", "Ajuste Fino Pressão de Teste:"};
    const char* const ajudas[] = {"Fator de Estabilização\r\n\r\nQuanto menor o valor mais precisa é a medida, no entanto mais difícil estabilizar.",
                                  "Micro Ajuste\r\n\r\nModificar caso a Pressão de Teste não estabilizar no valor correto."};
    lblNivelEstab = new QLabel(gerais);
    lblNivelEstab->setObjectName(QStringLiteral("lblNivelEstab"));
    lblAdjFino = new QLabel(gerais);
    lblAdjFino->setObjectName(QStringLiteral("lblAdjFino"));
    // k is 0 for the stability bar and 1 for the fine-adjustment bar; both follow the same layout
    // in rows 3 and 4.
    for (int k = 0; k < 2; ++k) {
        auto* b = new QScrollBar(Qt::Horizontal, gerais);
        b->setObjectName(QStringLiteral("hscAjuste_%1").arg(k));
        // The stability level covers what the settings file accepts (0..1 as hundredths).
        b->setRange(k == 0 ? int(Faixa::ToleranciaSetPoint.min * 100) : int(Faixa::AjusteFinoSetPoint.min),
                    k == 0 ? int(Faixa::ToleranciaSetPoint.max * 100) : int(Faixa::AjusteFinoSetPoint.max));
        // A page step of 1 makes a click on the track move the bar by one position, the same as an
        // arrow.
        b->setPageStep(1);
        b->setMinimumWidth(120);
        hscAjuste[size_t(k)] = b;
        auto* interr = new QPushButton(QStringLiteral("?"), gerais);
        interr->setObjectName(QStringLiteral("cmdInterr_%1").arg(k));
        interr->setAutoDefault(false);
        interr->setFixedWidth(interr->fontMetrics().horizontalAdvance(QStringLiteral("?")) + 20);
        const QString ajuda = QString::fromUtf8(ajudas[k]);
        // The help text is captured by value, so each "?" button shows its own text through
        // m_avisos.
        connect(interr, &QPushButton::clicked, this, [this, ajuda] { m_avisos.Mensagem(ajuda); });
        gg->addWidget(new QLabel(QString::fromUtf8(titulos[k]), gerais), 3 + k, 0);
        gg->addWidget(k == 0 ? lblNivelEstab : lblAdjFino, 3 + k, 1);
        gg->addWidget(b, 3 + k, 2);
        gg->addWidget(interr, 3 + k, 3);
    }
    // While the bar sits on the stored level's position, the label shows the exact stored value.
    // Any other position shows position/100 with two decimals, so position 7 shows 0.07.
    connect(hscAjuste[0], &QScrollBar::valueChanged, this, [this](int v) {
        lblNivelEstab->setText(v == m_posicaoTolerancia ? TextoTolerancia(m_config.ToleranciaSetPoint)
                                                        : FormataNumero(v / 100.0, 2));
    });
    // The fine adjustment is shown centred on 0: bar value 5 shows 0 and bar value 3 shows -2.
    connect(hscAjuste[1], &QScrollBar::valueChanged, this, [this](int v) { lblAdjFino->setText(QString::number(v - 5)); });
    principal->addWidget(gerais);

    auto* sensor = new QGroupBox(QStringLiteral("Sensor de Levante"), this);
    auto* gs = new QGridLayout(sensor);
    cmbSensorLevante = new QComboBox(sensor);
    cmbSensorLevante->setObjectName(QStringLiteral("cmbSensorLevante"));
    cmbSensorLevante->addItems(NomesSensorLevante());
    txtPortaRelogio = caixa(sensor, QStringLiteral("txtPortaRelogio"));
    cmbVelocidadeRelogio = new QComboBox(sensor);
    cmbVelocidadeRelogio->setObjectName(QStringLiteral("cmbVelocidadeRelogio"));
    // Each entry carries its speed as item data, which SalvaGerais reads back through currentData.
    for (int v : VelocidadesRelogio()) cmbVelocidadeRelogio->addItem(QString::number(v), v);
    txtPedidoRelogio = new QLineEdit(sensor);
    txtPedidoRelogio->setObjectName(QStringLiteral("txtPedidoRelogio"));
    txtPedidoRelogio->setMaxLength(32);
    txtPedidoRelogio->setPlaceholderText(QStringLiteral("nenhum (envia sozinho)"));
    txtPedidoRelogio->setToolTip(QStringLiteral("Texto que pede uma leitura ao relógio; \\r e \\n são o fim de linha."));
    cmbUnidadeRelogio = new QComboBox(sensor);
    cmbUnidadeRelogio->setObjectName(QStringLiteral("cmbUnidadeRelogio"));
    // Index 1 means inches; SalvaGerais stores exactly that as RelogioEmPolegadas.
    cmbUnidadeRelogio->addItems({QStringLiteral("mm"), QStringLiteral("pol")});
    cmbUnidadeRelogio->setToolTip(QStringLiteral("Unidade de uma leitura que não diz a sua"));
    txtToleranciaLevante = caixa(sensor, QStringLiteral("txtToleranciaLevante"));
    lblSensorLevante = new QLabel(sensor);
    lblSensorLevante->setObjectName(QStringLiteral("lblSensorLevante"));
    lblSensorLevante->setWordWrap(true);
    gs->addWidget(new QLabel(QStringLiteral("Sensor:"), sensor), 0, 0);
    gs->addWidget(cmbSensorLevante, 0, 1, 1, 3);
    gs->addWidget(new QLabel(QStringLiteral("Porta do relógio:"), sensor), 1, 0);
    gs->addWidget(txtPortaRelogio, 1, 1);
    gs->addWidget(new QLabel(QStringLiteral("Velocidade:"), sensor), 1, 2);
    gs->addWidget(cmbVelocidadeRelogio, 1, 3);
    gs->addWidget(new QLabel(QStringLiteral("Pedido de leitura:"), sensor), 2, 0);
    gs->addWidget(txtPedidoRelogio, 2, 1);
    gs->addWidget(new QLabel(QStringLiteral("Unidade:"), sensor), 2, 2);
    gs->addWidget(cmbUnidadeRelogio, 2, 3);
    m_rotuloTolerancia = new QLabel(sensor);
    gs->addWidget(m_rotuloTolerancia, 3, 0);
    gs->addWidget(txtToleranciaLevante, 3, 1);
    gs->addWidget(lblSensorLevante, 4, 0, 1, 4);
    campo(txtPortaRelogio, Faixa::PortaRelogio, QStringLiteral("Porta do relógio"));
    // The port box and the tolerance box are kept by pointer because Preenche and SalvaGerais
    // handle them directly, after the k-indexed boxes.
    m_campoPorta = m_campos.back();
    campo(txtToleranciaLevante, Faixa::ToleranciaLevante, QStringLiteral("Tolerância do levante"));
    m_campoTolerancia = m_campos.back();
    // A new sensor choice immediately changes which boxes are enabled and what the note says.
    connect(cmbSensorLevante, &QComboBox::currentIndexChanged, this, &frmConfigGerais::AtualizaSensorLevante);
    // What the sensor reads, while the window is open.
    auto* leitura = new QTimer(this);
    // Every 500 ms the sensor note is rebuilt, so "Leitura agora" follows the sensor. The timer is
    // a child of the dialog and lives as long as it does.
    leitura->setInterval(500);
    connect(leitura, &QTimer::timeout, this, &frmConfigGerais::AtualizaSensorLevante);
    leitura->start();
    principal->addWidget(sensor);

    auto* botoes = new QHBoxLayout;
    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    cmdFechar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    // With autoDefault off, pressing Enter in a box does not click any of these buttons.
    for (QPushButton* b : {cmdAjuda, cmdFechar, cmdSalvar}) b->setAutoDefault(false);
    // The same buttons, in the same order, as every settings window.
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdFechar);
    botoes->addWidget(cmdAjuda);
    externo->addLayout(botoes);
    cmdAjuda->setProperty("semValidar", true);
    cmdFechar->setProperty("semValidar", true);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { AbreManual(SecaoManual::ConfigGerais, m_avisos); });
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
    // If SalvaGerais refuses a value, the dialog stays open and nothing is announced. Otherwise
    // the change is announced through the notifier singleton and the dialog is accepted.
    connect(cmdSalvar, &QPushButton::clicked, this, [this] {
        if (!SalvaGerais()) return;
        cNotificadorConfig::instancia().AnunciaMudanca();
        accept();
    });
    // The first fill happens here; showEvent repeats it each time the window opens.
    Preenche();
}

void frmConfigGerais::showEvent(QShowEvent* e)
{
    // Refilling before the base show makes a reopened window show the settings in use, not the
    // unsaved edits of the last visit.
    Preenche();
    QDialog::showEvent(e);
    LimitaATela(this);
}

void frmConfigGerais::Preenche()
{
    const cConfig& c = m_config;
    size_t k = 0;
    // k follows the order of the campo() calls in the constructor: 15 lifts, 10 pressures, 6
    // orifices, then the three test values.
    for (int i = 1; i <= 15; ++i) m_campos[k++]->Define(TextoOuVazio(c.LevantesPadrao[size_t(i)]));
    for (int i = 0; i < 10; ++i) m_campos[k++]->Define(TextoOuVazio(c.PressoesPadrao[size_t(i)]));
    const int n = m_contexto.NumOrificios();
    for (int i = 1; i <= 6; ++i) {
        cCampoValidado* campo = m_campos[k++];
        const double base = m_contexto.PosicaoBase(i);
        // Positions that give a correction within the settings file's range.
        campo->DefineFaixa({std::ceil(base + Faixa::CorrecaoPosicaoOrificio.min),
                            std::floor(base + Faixa::CorrecaoPosicaoOrificio.max), true});
        // A box is enabled only for orifices the disc has, and the sixth only when SextoOrificio
        // allows it. Disabled boxes are skipped by both validation and saving in SalvaGerais.
        const bool usado = i <= n && (i < 6 || m_contexto.SextoOrificio());
        const int nominal = m_contexto.FluxoNominal(i);
        lblOrificio[size_t(i)]->setText(nominal > 0 ? QStringLiteral("Orifício %1 (%2 cfm):").arg(i).arg(nominal)
                                                    : QStringLiteral("Orifício %1:").arg(i));
        // Shows the stored correction plus the base, so correction -12 at base 1500 shows "1488".
        // Orifices beyond n show empty.
        campo->Define(i <= n ? TextoInteiro(c.CorrecaoPosicaoOrificio[size_t(i)] + base) : QString());
        txtPassosDoOrificio[size_t(i)]->setEnabled(usado);
    }
    m_campos[k++]->Define(QString::number(c.NumMedidasPadrao));
    m_campos[k++]->Define(QString::number(c.PressaoTesteAlvo));
    m_campos[k++]->Define(QString::number(c.DentesSwirl));
    // Where the stored level sits on the bar: left there, the level is kept exactly as stored.
    m_posicaoTolerancia = int(std::nearbyint(c.ToleranciaSetPoint * 100));
    hscAjuste[0]->setValue(m_posicaoTolerancia);
    // setValue clamps to the bar's range, so the label below reads value() rather than the global.
    hscAjuste[1]->setValue(AjusteFinoSetPoint);
    // The label is set directly because setValue emits valueChanged only when the position
    // changes; with an unchanged position the label would otherwise not be refreshed.
    lblNivelEstab->setText(TextoTolerancia(c.ToleranciaSetPoint));
    lblAdjFino->setText(QString::number(hscAjuste[1]->value() - 5));

    const cOpcoesSensorLevante& o = c.SensorLevante;
    cmbSensorLevante->setCurrentIndex(int(o.Tipo));
    m_campoPorta->Define(QString::number(o.PortaRelogio));
    // A speed that is not in the list gives indexOf -1, which selects the first entry.
    cmbVelocidadeRelogio->setCurrentIndex(qMax(0, VelocidadesRelogio().indexOf(o.VelocidadeRelogio)));
    txtPedidoRelogio->setText(o.PedidoRelogio);
    cmbUnidadeRelogio->setCurrentIndex(o.RelogioEmPolegadas ? 1 : 0);
    // The tolerance in the length unit, its range too.
    const double mm = ComprimentoParaMM(1);
    // The range and the value are both converted from mm to the display unit, so the user edits in
    // the unit shown in the label.
    m_campoTolerancia->DefineFaixa({ConverteComprimento(Faixa::ToleranciaLevante.min),
                                    ConverteComprimento(Faixa::ToleranciaLevante.max), false});
    m_campoTolerancia->Define(FormataNumero(ConverteComprimento(o.ToleranciaMM), mm == 1 ? 3 : 4));
    m_rotuloTolerancia->setText(QStringLiteral("Tolerância (%1):").arg(UnidadeComprimento));
    // Called explicitly because setCurrentIndex emits no signal when the index does not change.
    AtualizaSensorLevante();
}

void frmConfigGerais::AtualizaSensorLevante()
{
    // The combo index is cast straight to the enum, so the order of NomesSensorLevante must match
    // TipoSensorLevante.
    const auto tipo = TipoSensorLevante(cmbSensorLevante->currentIndex());
    const bool relogio = tipo == TipoSensorLevante::RelogioSerial;
    // The gauge boxes are enabled only for the serial gauge. A disabled port box is neither
    // validated nor stored.
    for (QWidget* w : std::initializer_list<QWidget*>{txtPortaRelogio, cmbVelocidadeRelogio, txtPedidoRelogio, cmbUnidadeRelogio})
        w->setEnabled(relogio);
    // The tolerance applies to every sensor type except none.
    txtToleranciaLevante->setEnabled(tipo != TipoSensorLevante::Nenhum);
    QString texto;
    if (tipo == TipoSensorLevante::Analogica0 || tipo == TipoSensorLevante::Analogica1) {
        // Analog input 0 reads its unit from UnidadeEntrada[3] and input 1 from [4]; k-3 gives the
        // input number shown in the note.
        const int k = tipo == TipoSensorLevante::Analogica0 ? 3 : 4;
        // A positive millimetres-per-unit value means the input's unit is a length. Otherwise the
        // note tells the user which units the lift needs.
        texto = MilimetrosPorUnidade(UnidadeEntrada[size_t(k)]) > 0
                    ? QStringLiteral("Ganho e offset da entrada analógica %1 em Calibração de Entradas (unidade \"%2\").")
                          .arg(k - 3)
                          .arg(UnidadeEntrada[size_t(k)])
                    : QStringLiteral("A unidade da entrada analógica %1 é \"%2\": para o levante ela deve ser mm ou pol "
                                     "(Calibração de Entradas).")
                          .arg(k - 3)
                          .arg(UnidadeEntrada[size_t(k)]);
    }
    // The reading applies to the sensor in use, not to a choice not yet saved.
    if (tipo != TipoSensorLevante::Nenhum && tipo == m_config.SensorLevante.Tipo && m_contexto.LeituraLevante)
        texto += (texto.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Leitura agora: ") + m_contexto.LeituraLevante();
    // The label is updated only when its text differs, so the 500 ms ticks do not reset an
    // unchanged label.
    if (lblSensorLevante->text() != texto) lblSensorLevante->setText(texto);
}

bool frmConfigGerais::SalvaGerais()
{
    // Every box first: one refused value stores nothing.
    for (cCampoValidado* c : m_campos)
        if (c->Caixa()->isEnabled() && !c->Valida()) return false;
    cConfig& c = m_config;
    size_t k = 0;
    // The reads walk m_campos in the same order as Preenche.
    for (int i = 1; i <= 15; ++i) c.LevantesPadrao[size_t(i)] = m_campos[k++]->Valor();
    for (int i = 0; i < 10; ++i) c.PressoesPadrao[size_t(i)] = m_campos[k++]->Valor();
    for (int i = 1; i <= 6; ++i) {
        cCampoValidado* campo = m_campos[k++];
        // A disabled orifice keeps its stored correction.
        if (!campo->Caixa()->isEnabled()) continue;
        // The inverse of Preenche: absolute position minus base, rounded, so 1488 at base 1500
        // stores -12.
        c.CorrecaoPosicaoOrificio[size_t(i)] = int(std::nearbyint(campo->Valor() - m_contexto.PosicaoBase(i)));
    }
    const int pontos = int(m_campos[k++]->Valor());
    c.NumMedidasPadrao = pontos;
    // When the context allows it, the new count also goes to the test being prepared.
    if (m_contexto.PodeMudarPontos()) m_contexto.DefinePontos(pontos);
    // The target is held back until mudouTabela has compared it with the stored value.
    const int alvo = int(m_campos[k++]->Valor());
    c.DentesSwirl = int(m_campos[k++]->Valor());
    // A bar left at m_posicaoTolerancia keeps the stored float unchanged; any other position
    // stores position/100.
    const float tolerancia = hscAjuste[0]->value() == m_posicaoTolerancia ? c.ToleranciaSetPoint
                                                                          : float(hscAjuste[0]->value() / 100.0);
    const int ajuste = hscAjuste[1]->value();
    // Compared before any of the three is overwritten; a change in any one of them makes the table
    // follow.
    const bool mudouTabela = tolerancia != c.ToleranciaSetPoint || ajuste != AjusteFinoSetPoint || alvo != c.PressaoTesteAlvo;
    c.PressaoTesteAlvo = alvo;
    c.ToleranciaSetPoint = tolerancia;
    // The global is also read by PolH2OParaSetPoint, so the new adjustment applies to later set
    // points.
    AjusteFinoSetPoint = ajuste;
    cOpcoesSensorLevante o = c.SensorLevante;
    // The index is clamped to 0..3 before the cast.
    o.Tipo = TipoSensorLevante(qBound(0, cmbSensorLevante->currentIndex(), 3));
    // When the gauge is not the chosen sensor, the earlier port stays in the options.
    if (txtPortaRelogio->isEnabled()) o.PortaRelogio = int(m_campoPorta->Valor());
    o.VelocidadeRelogio = cmbVelocidadeRelogio->currentData().toInt();
    o.PedidoRelogio = txtPedidoRelogio->text();
    o.RelogioEmPolegadas = cmbUnidadeRelogio->currentIndex() == 1;
    // Converted back from the display length unit to mm for storage.
    if (txtToleranciaLevante->isEnabled()) o.ToleranciaMM = ComprimentoParaMM(m_campoTolerancia->Valor());
    // Only a real change is applied. The context callback takes precedence; otherwise the options
    // are written to file and copied into the config only if writing succeeds.
    if (!(o == c.SensorLevante)) {
        if (m_contexto.DefineSensorLevante) m_contexto.DefineSensorLevante(o);
        else if (GravaOpcoesSensorLevante(o, m_avisos)) c.SensorLevante = o;
    }
    // Shown empty next time.
    Preenche();
    // Emitted after the refill, so receivers see the stored values.
    if (mudouTabela) emit tabelaMudou();
    return true;
}
