/*
 * Builds a dialog with six analog channels: three pressures, then Analógico 0 to 2. Each row has a
 * raw reading, gain and offset boxes, a unit, a calibrated result and an enable box. The gain and
 * offset boxes are cCampoValidado fields that write m_config at once when a changed value is
 * accepted, and Salva rechecks every box still changed before storing anything. Preenche reloads
 * the widgets from m_config and UnidadeEntrada each time the window is shown. A 100 ms timer,
 * running only while visible, calls AtualizaLeituras through the LeituraBruta callback. A note
 * warns when the analog channel chosen as lift sensor has no length unit.
 */
#include "settings/ui/frmcalibentradas.h"
#include "base/ui/filtrocp1252.h"
#include "settings/notificadorconfig.h"

#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"
#include "settings/config.h"
#include "settings/opcoessensorlevante.h"
#include "settings/unidades.h"
#include "settings/ui/campovalidado.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Decimals of the gain and offset boxes (every row alike).
constexpr int CasasCalibracao = 6;
} // namespace

// Builds the window in this order: header row, six channel rows, lift sensor note, buttons. It
// then fills from m_config; the timer is only configured here and is started by showEvent.
frmCalibEntradas::frmCalibEntradas(cConfig& config, cAvisos& avisos, LeituraBruta leitura, QWidget* pai)
    : QDialog(pai), m_config(config), m_avisos(avisos), m_leitura(std::move(leitura))
{
    setObjectName(QStringLiteral("frmCalibEntradas"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Calibração das Entradas Analógicas Auxiliares"));
    AplicaIcone(this);
    auto* principal = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    principal->addLayout(grade);
    const char* const cabecalhos[] = {"", "Leitura Atual", "", "Multiplicar por:", "e somar:", "Unidade:",
                                      "Resultado Atual", "", ""};
    // Nine columns: name, raw reading, its unit, gain, offset, unit, result, result unit and
    // enable box; the first and last two headers are blank.
    for (int c = 0; c < 9; ++c) {
        auto* l = new QLabel(QString::fromUtf8(cabecalhos[c]), this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        grade->addWidget(l, 0, c);
    }
    const char* const nomes[] = {"Pressão de Teste", "Pressão de Fluxo", "Pressão Auxiliar", "Analógico 0", "Analógico 1",
                                 "Analógico 2"};
    // Widths come from sample texts sized for six decimals (the CasasCalibracao of the gain and
    // offset boxes) or three for readings, plus a margin.
    const int larguraNumero = fontMetrics().horizontalAdvance(QStringLiteral("-00000,000000")) + 12;
    const int larguraLeitura = fontMetrics().horizontalAdvance(QStringLiteral("-00000,000")) + 4;
    for (int k = 0; k < 6; ++k) {
        const int linha = k + 1;
        const QString nome = QString::fromUtf8(nomes[k]);
        auto* titulo = new QLabel(nome, this);
        grade->addWidget(titulo, linha, 0);
        lblNumOri[size_t(k)] = new QLabel(this);
        lblNumOri[size_t(k)]->setObjectName(QStringLiteral("lblNumOri_%1").arg(k));
        lblNumOri[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblNumOri[size_t(k)]->setMinimumWidth(larguraLeitura);
        // Rows 0 to 2 are pressures shown in the test pressure unit; rows 3 to 5 read volts.
        lblNumVolts[size_t(k)] = new QLabel(k < 3 ? UnidadePressaoTeste : QStringLiteral("Volts"), this);
        txtMult[size_t(k)] = new QLineEdit(this);
        txtMult[size_t(k)]->setObjectName(QStringLiteral("txtMult_%1").arg(k));
        txtSomar[size_t(k)] = new QLineEdit(this);
        txtSomar[size_t(k)]->setObjectName(QStringLiteral("txtSomar_%1").arg(k));
        txtUnidade[size_t(k)] = new QLineEdit(this);
        txtUnidade[size_t(k)]->setObjectName(QStringLiteral("txtUnidade_%1").arg(k));
        // Pressure rows take their unit from the test pressure unit, so only the three analog rows
        // accept a typed unit.
        txtUnidade[size_t(k)]->setReadOnly(k < 3);
        txtUnidade[size_t(k)]->setMaxLength(12);
        RecusaForaDoCp1252(txtUnidade[size_t(k)], m_avisos);
        for (QLineEdit* e : {txtMult[size_t(k)], txtSomar[size_t(k)]}) e->setMinimumWidth(larguraNumero);
        txtUnidade[size_t(k)]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("PolH2O__")) + 12);
        lblNum[size_t(k)] = new QLabel(this);
        lblNum[size_t(k)]->setObjectName(QStringLiteral("lblNum_%1").arg(k));
        lblNum[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblNum[size_t(k)]->setMinimumWidth(larguraLeitura);
        lblEsc[size_t(k)] = new QLabel(this);
        lblEsc[size_t(k)]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("PolH2O__")));
        chkEnable[size_t(k)] = new QCheckBox(QStringLiteral("Habilitar"), this);
        chkEnable[size_t(k)]->setObjectName(QStringLiteral("chkEnable_%1").arg(k));
        grade->addWidget(lblNumOri[size_t(k)], linha, 1);
        grade->addWidget(lblNumVolts[size_t(k)], linha, 2);
        grade->addWidget(txtMult[size_t(k)], linha, 3);
        grade->addWidget(txtSomar[size_t(k)], linha, 4);
        grade->addWidget(txtUnidade[size_t(k)], linha, 5);
        grade->addWidget(lblNum[size_t(k)], linha, 6);
        grade->addWidget(lblEsc[size_t(k)], linha, 7);
        grade->addWidget(chkEnable[size_t(k)], linha, 8);

        m_ganho[size_t(k)] = new cCampoValidado(txtMult[size_t(k)], Faixa::CalibracaoEntrada,
                                                QStringLiteral("Multiplicar por (") + nome + QStringLiteral(")"), m_avisos);
        m_offset[size_t(k)] = new cCampoValidado(txtSomar[size_t(k)], Faixa::CalibracaoEntrada,
                                                 QStringLiteral("e somar (") + nome + QStringLiteral(")"), m_avisos);
        // Only a changed box is stored, with the value as typed.
        connect(m_ganho[size_t(k)], &cCampoValidado::aceito, this, [this, k](double v) {
            m_config.GanhoEntrada[size_t(k)] = v;
            // Define with the text as typed makes it the new reference, so Mudou turns false and
            // Salva neither checks nor stores this box again.
            m_ganho[size_t(k)]->Define(txtMult[size_t(k)]->text());
            // Kept at once, as every setting.
            cNotificadorConfig::instancia().AnunciaMudanca();
        });
        connect(m_offset[size_t(k)], &cCampoValidado::aceito, this, [this, k](double v) {
            m_config.OffsetEntrada[size_t(k)] = v;
            m_offset[size_t(k)]->Define(txtSomar[size_t(k)]->text());
            cNotificadorConfig::instancia().AnunciaMudanca();
        });
        // Only rows 3 to 5 store their unit on leaving, and it goes into the shared UnidadeEntrada
        // array rather than into m_config.
        connect(txtUnidade[size_t(k)], &QLineEdit::editingFinished, this, [this, k] {
            if (k >= 3) UnidadeEntrada[size_t(k)] = txtUnidade[size_t(k)]->text();
        });
        connect(chkEnable[size_t(k)], &QCheckBox::toggled, this, [this, k](bool b) { HabilitaLinha(k, b); });
    }

    lblSensorLevante = new QLabel(this);
    lblSensorLevante->setObjectName(QStringLiteral("lblSensorLevante"));
    lblSensorLevante->setWordWrap(true);
    principal->addWidget(lblSensorLevante);
    // Only Analógico 0 and 1 can be the lift sensor, so only their unit boxes refresh the note, on
    // every keystroke.
    for (int k : {3, 4})
        connect(txtUnidade[size_t(k)], &QLineEdit::textChanged, this, &frmCalibEntradas::AtualizaAvisoLevante);

    auto* botoes = new QHBoxLayout;
    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    // None of the buttons becomes the default on focus, so Enter in a box does not press one.
    for (QPushButton* b : {cmdAjuda, cmdCancelar, cmdSalvar}) b->setAutoDefault(false);
    // The same buttons, in the same order, as every settings window.
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdCancelar);
    botoes->addWidget(cmdAjuda);
    principal->addLayout(botoes);
    // Leaving a box for either of these two skips cCampoValidado's check, so no message blocks
    // help or cancel.
    cmdAjuda->setProperty("semValidar", true);
    cmdCancelar->setProperty("semValidar", true);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { AbreManual(SecaoManual::CalibEntradas, m_avisos); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A refused box keeps the dialog open; only when every check passes is the change announced
    // and the dialog accepted.
    connect(cmdSalvar, &QPushButton::clicked, this, [this] {
        if (!Salva()) return;
        cNotificadorConfig::instancia().AnunciaMudanca();
        accept();
    });

    // Started in showEvent and stopped in hideEvent, so readings are polled only while the window
    // is visible.
    TimerUpdate.setInterval(100);
    connect(&TimerUpdate, &QTimer::timeout, this, &frmCalibEntradas::AtualizaLeituras);
    // Fills once at construction; showEvent fills again each time the window opens.
    Preenche();
}

// The enable box itself is left enabled so the row can be switched back on; only the other seven
// widgets follow it.
void frmCalibEntradas::HabilitaLinha(int k, bool sim)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblNumOri[size_t(k)], lblNumVolts[size_t(k)], txtMult[size_t(k)],
                                                      txtSomar[size_t(k)], txtUnidade[size_t(k)], lblNum[size_t(k)],
                                                      lblEsc[size_t(k)]})
        w->setEnabled(sim);
}

void frmCalibEntradas::AtualizaAvisoLevante()
{
    const auto tipo = m_config.SensorLevante.Tipo;
    // Maps the lift sensor type to its grid row: Analogica0 to row 3 (Analógico 0), Analogica1 to
    // row 4, anything else to -1, which means no note.
    const int k = tipo == TipoSensorLevante::Analogica0 ? 3 : tipo == TipoSensorLevante::Analogica1 ? 4 : -1;
    QString texto;
    if (k >= 0) {
        const QString unidade = txtUnidade[size_t(k)]->text();
        // The unit "mm" gives 1 and the informative text, while a unit such as "V" gives 0 and the
        // warning. k - 3 turns the row back into the analog number.
        texto = MilimetrosPorUnidade(unidade) > 0
                    ? QStringLiteral("Analógico %1 é o sensor de levante: \"Multiplicar por\" e \"e somar\" dão o levante em %2.")
                          .arg(k - 3)
                          .arg(unidade)
                    : QStringLiteral("Analógico %1 é o sensor de levante: a unidade deve ser de comprimento, mm ou pol "
                                     "(hoje \"%2\"). Sem ela o levante medido fica sem leitura.")
                          .arg(k - 3)
                          .arg(unidade);
    }
    lblSensorLevante->setText(texto);
    // The note is hidden when no analog channel is the lift sensor. It is red and bold only in the
    // warning case; otherwise the style sheet is cleared.
    lblSensorLevante->setVisible(!texto.isEmpty());
    lblSensorLevante->setStyleSheet(k >= 0 && MilimetrosPorUnidade(txtUnidade[size_t(k)]->text()) <= 0
                                        ? QStringLiteral("color: #b00000; font-weight: bold;")
                                        : QString());
}

// Define makes each gain and offset text the unchanged reference, so only later typing counts as a
// change.
void frmCalibEntradas::Preenche()
{
    const cConfig& c = m_config;
    for (int k = 0; k < 6; ++k) {
        txtUnidade[size_t(k)]->setText(UnidadeEntrada[size_t(k)]);
        // The box shows six decimals, but m_config keeps its exact value until the operator
        // changes this box.
        m_ganho[size_t(k)]->Define(FormataNumero(c.GanhoEntrada[size_t(k)], CasasCalibracao));
        m_offset[size_t(k)]->Define(FormataNumero(c.OffsetEntrada[size_t(k)], CasasCalibracao));
        // setChecked raises toggled only on a real change, so HabilitaLinha is called directly to
        // put every row in the right state.
        chkEnable[size_t(k)]->setChecked(c.EntradaHabilitada[size_t(k)]);
        HabilitaLinha(k, c.EntradaHabilitada[size_t(k)]);
    }
    AtualizaAvisoLevante();
    AtualizaLeituras();
}

void frmCalibEntradas::AtualizaLeituras()
{
    // Without a reading callback, every raw value is 0.
    const std::array<double, 6> bruto = m_leitura ? m_leitura() : std::array<double, 6>{};
    const cConfig& c = m_config;
    // A missing DadosValidos callback counts as valid.
    const bool validos = !DadosValidos || DadosValidos();
    for (int k = 0; k < 6; ++k) {
        const size_t i = size_t(k);
        if (!validos) {
            lblNumOri[i]->setText(QStringLiteral("---"));
            // An enabled row shows dashes and a disabled one shows 0, matching the disabled result
            // below.
            lblNum[i]->setText(chkEnable[i]->isChecked() ? QStringLiteral("---") : QStringLiteral("0"));
            continue;
        }
        // Pressures are calibrated in PolH2O and shown in the chosen unit, as the live panel does.
        const bool pressao = k < 3;
        // Raw pressures are converted from PolH2O to the chosen unit with two decimals; volts keep
        // three.
        lblNumOri[i]->setText(pressao ? FormataNumero(ConvertePressao(bruto[i]), 2) : FormataNumero(bruto[i], 3));
        lblNumVolts[i]->setText(pressao ? UnidadePressaoTeste : QStringLiteral("Volts"));
        if (!chkEnable[i]->isChecked()) {
            lblNum[i]->setText(QStringLiteral("0"));
            continue;
        }
        // The result is gain × raw + offset, using the stored m_config values, not unsaved typing.
        // For example, gain 2, raw 1.5 V and offset -0.5 give 2.5 in the row's unit. Pressures are
        // converted only after this.
        const double v = c.GanhoEntrada[i] * bruto[i] + c.OffsetEntrada[i];
        lblNum[i]->setText(FormataNumero(pressao ? ConvertePressao(v) : v, 2));
        lblEsc[i]->setText(pressao ? UnidadePressaoTeste : UnidadeEntrada[i]);
    }
}

bool frmCalibEntradas::Salva()
{
    // Every changed box first: one refused value stores nothing.
    std::array<double, 6> ganho = m_config.GanhoEntrada, offset = m_config.OffsetEntrada;
    // The copies take each checked value. An unchanged box keeps its stored value untouched, and
    // the first refused box returns false with m_config not yet written.
    for (int k = 0; k < 6; ++k) {
        if (m_ganho[size_t(k)]->Mudou() && !m_ganho[size_t(k)]->Valida(&ganho[size_t(k)])) return false;
        if (m_offset[size_t(k)]->Mudou() && !m_offset[size_t(k)]->Valida(&offset[size_t(k)])) return false;
    }
    // Both arrays are written only after all twelve boxes have passed.
    m_config.GanhoEntrada = ganho;
    m_config.OffsetEntrada = offset;
    for (int k = 0; k < 6; ++k) {
        // Units of rows 3 to 5 and all six enable flags are read from the widgets here; pressure
        // units are left as they are.
        if (k >= 3) UnidadeEntrada[size_t(k)] = txtUnidade[size_t(k)]->text();
        m_config.EntradaHabilitada[size_t(k)] = chkEnable[size_t(k)]->isChecked();
        // The saved texts become the new reference for Mudou.
        m_ganho[size_t(k)]->Define(txtMult[size_t(k)]->text());
        m_offset[size_t(k)]->Define(txtSomar[size_t(k)]->text());
    }
    return true;
}

void frmCalibEntradas::showEvent(QShowEvent* e)
{
    // Refills before the timer starts, so the first tick shows the stored values.
    Preenche();
    TimerUpdate.start();
    QDialog::showEvent(e);
}

void frmCalibEntradas::hideEvent(QHideEvent* e)
{
    TimerUpdate.stop();
    QDialog::hideEvent(e);
}
