/*
 * Builds the units and scales dialog, where choices take effect as they are made and Cancelar
 * restores what was there when the window opened. Each unit combo is made by AcrescentaLista,
 * which records a getter and setter pair in m_listas; changing a combo calls the setter and
 * announces both a unit change and a settings change. Preenche sets the widgets from stored values
 * with m_preenchendo raised, so their signals write nothing. showEvent snapshots the values; done
 * puts them back on rejection and then announces.
 */
#include "settings/ui/frmconfigescalas.h"
#include "settings/notificadorconfig.h"

#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"
#include "settings/config.h"
#include "settings/notificadorunidades.h"
#include "settings/unidades.h"
#include "settings/ui/campovalidado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmConfigEscalas::frmConfigEscalas(cConfig& config, cAvisos& avisos, QWidget* pai)
    : QDialog(pai), m_config(config), m_avisos(avisos)
{
    setObjectName(QStringLiteral("frmConfigEscalas"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Padrões - Escalas"));
    AplicaIcone(this);
    auto* principal = new QVBoxLayout(this);
    auto* unidades = new QGroupBox(QStringLiteral("Unidades"), this);
    // Each AcrescentaLista call adds one row to this grid, with the label in column 0 and the
    // combo in the stretched column 1.
    m_grade = new QGridLayout(unidades);
    m_grade->setColumnStretch(1, 1);
    principal->addWidget(unidades);

    // Turns UTF-8 literals into display strings.
    auto texto = [](std::initializer_list<const char*> l) {
        QStringList r;
        for (const char* t : l) r << QString::fromUtf8(t);
        return r;
    };
    // The item order must match the order of the unit list, since the combo index goes straight to
    // the setter and is read back with IndiceUnidade.
    cmbFluxo = AcrescentaLista(QStringLiteral("cmbFluxo"), QStringLiteral("Fluxo"),
                               texto({"Cfm (Pé Cúbico por Minuto)", "L/s (Litros por segundo)"}),
                               [] { return IndiceUnidade(ListaUnidadesFluxo(), UnidadeFluxo); }, DefineUnidadeFluxo);
    cmbDepressao = AcrescentaLista(QStringLiteral("cmbDepressao"), QStringLiteral("Pressão de Teste"),
                                   texto({" PolH2O (polegada d'água)", " kPa (quilopascal)", " PSI (lbf/in²)", " mBar",
                                          " mmHg (milímetros de mercúrio)"}),
                                   [] { return IndiceUnidade(ListaUnidadesPressao(), UnidadePressaoTeste); },
                                   DefineUnidadePressaoTeste);
    cmbTemp = AcrescentaLista(QStringLiteral("cmbTemp"), QStringLiteral("Temperatura"),
                              texto({" °C (Celsius)", " °F (Fahrenheit)", " K (Kelvin)"}),
                              [] { return IndiceUnidade(ListaUnidadesTemperatura(), UnidadeTemperatura); },
                              DefineUnidadeTemperatura);
    // One entry per ambient-pressure unit the system knows, so each caption names what it selects.
    cmbPressao = AcrescentaLista(QStringLiteral("cmbPressao"), QStringLiteral("Pressão Atmosférica"),
                                 texto({" kPa (quilopascal)", " atm (atmosferas)", " mBar (milibar)",
                                        " mmHg (milímetros de mercúrio)"}),
                                 [] { return IndiceUnidade(ListaUnidadesPressaoAtm(), UnidadePressaoAtm); },
                                 DefineUnidadePressaoAtm);
    cmbTamanho = AcrescentaLista(QStringLiteral("cmbTamanho"), QStringLiteral("Tamanho"),
                                 texto({" mm (milímetros)", " cm (centímetros)", " Pol (polegadas)"}),
                                 [] { return IndiceUnidade(ListaUnidadesComprimento(), UnidadeComprimento); },
                                 DefineUnidadeComprimento);
    cmbVelocidade = AcrescentaLista(QStringLiteral("cmbVelocidade"), QStringLiteral("Velocidade"),
                                    texto({" Km/h", " metros/s (m/s)", " milhas/h (mi/h)", " pés/s (ft/s)"}),
                                    [] { return IndiceUnidade(ListaUnidadesVelocidade(), UnidadeVelocidade); },
                                    DefineUnidadeVelocidade);
    cmbTempo = AcrescentaLista(QStringLiteral("cmbTempo"), QStringLiteral("Tempo"),
                               texto({" Segundos", " Minutos", " Horas"}),
                               [] { return IndiceUnidade(ListaUnidadesTempo(), UnidadeTempo); }, DefineUnidadeTempo);
    // The time unit is shown but cannot be changed here.
    cmbTempo->setEnabled(false);
    // Standard air of "Fluxo Padrão": 101.325 kPa at the chosen temperature.
    cmbPadrao = AcrescentaLista(QStringLiteral("cmbPadrao"), QStringLiteral("Fluxo Padrão"),
                                {QStringLiteral(" 101,325 kPa e 15 °C"), QStringLiteral(" 101,325 kPa e 20 °C"),
                                 QStringLiteral(" 101,325 kPa e 25 °C")},
                                [this] { return m_config.IndiceTemperaturaPadrao; },
                                [this](int i) { m_config.IndiceTemperaturaPadrao = i; });
    // Kept for the settings file; not offered on this screen.
    cmbFatorCorrecao = new QComboBox(this);
    cmbFatorCorrecao->setObjectName(QStringLiteral("cmbFatorCorrecao"));
    cmbFatorCorrecao->addItems(texto({"Sem Correção", "NBR ISO1585 (1996)", "SAE J 1349 (2004)", "DIN 70020 (1986)",
                                      "JIS D 1001 (1993)"}));
    cmbFatorCorrecao->hide();
    // This combo is not built with AcrescentaLista: a change writes m_config without any
    // announcement, and done restores it from m_fatorInicio.
    connect(cmbFatorCorrecao, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_preenchendo && i >= 0) m_config.IndiceFatorCorrecao = i;
    });

    chkImpTab = new QCheckBox(QStringLiteral("Imprimir Tabela"), this);
    chkImpTab->setObjectName(QStringLiteral("chkImpTab"));
    // Writes m_config at once without announcing; done restores it on Cancelar.
    connect(chkImpTab, &QCheckBox::toggled, this, [this](bool b) {
        if (!m_preenchendo) m_config.ImprimirTabela = b;
    });
    principal->addWidget(chkImpTab);

    auto* escala = new QGroupBox(QStringLiteral("Escala da Pressão de Teste"), this);
    auto* le = new QHBoxLayout(escala);
    const QString rotulo = QStringLiteral("Máximo da Escala da Pressão de Teste:");
    le->addWidget(new QLabel(rotulo, escala));
    txtMaxCarga = new QLineEdit(escala);
    txtMaxCarga->setObjectName(QStringLiteral("txtMaxCarga"));
    txtMaxCarga->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    le->addWidget(txtMaxCarga);
    le->addStretch();
    principal->addWidget(escala);
    // The field name in messages is the label without its trailing colon.
    campoMaxCarga = new cCampoValidado(txtMaxCarga, Faixa::MaximoEscalaPressao, rotulo.chopped(1), m_avisos);
    connect(campoMaxCarga, &cCampoValidado::aceito, this, [this](double v) {
        // Stored as int, and the box is redefined with no decimals, so it reads as unchanged
        // afterwards.
        m_config.MaximoEscalaPressao = int(v);
        campoMaxCarga->Define(FormataNumero(v, 0));
    });

    auto* botoes = new QHBoxLayout;
    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    // The button labeled Salvar is cmdFechar. Choices are already stored, so the only thing it
    // writes itself is a scale maximum still being typed.
    cmdFechar = new QPushButton(QStringLiteral("Salvar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    for (QPushButton* b : {cmdAjuda, cmdFechar, cmdCancelar}) b->setAutoDefault(false);
    // The same buttons, in the same order, as every settings window.
    botoes->addStretch();
    botoes->addWidget(cmdFechar);
    botoes->addWidget(cmdCancelar);
    botoes->addWidget(cmdAjuda);
    principal->addLayout(botoes);
    cmdAjuda->setProperty("semValidar", true);
    cmdCancelar->setProperty("semValidar", true);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { AbreManual(SecaoManual::Escalas, m_avisos); });
    connect(cmdFechar, &QPushButton::clicked, this, [this] {
        // A scale maximum typed and not yet left is checked before closing.
        if (campoMaxCarga->Mudou()) {
            double v = 0;
            // A refused value keeps the dialog open with nothing stored.
            if (!campoMaxCarga->Valida(&v)) return;
            m_config.MaximoEscalaPressao = int(v);
        }
        accept();
    });
    Preenche();
}

// Adds a labeled combo as the next grid row and records it, with its getter atual and setter
// escolhe, in m_listas for Preenche, showEvent and done.
QComboBox* frmConfigEscalas::AcrescentaLista(const QString& nome, const QString& rotulo, const QStringList& itens,
                                             std::function<int()> atual, std::function<void(int)> escolhe)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(nome);
    combo->addItems(itens);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int linha = m_grade->rowCount();
    auto* r = new QLabel(rotulo + QLatin1Char(':'), this);
    r->setBuddy(combo);
    m_grade->addWidget(r, linha, 0);
    m_grade->addWidget(combo, linha, 1);
    m_listas.push_back({combo, atual, escolhe});
    connect(combo, &QComboBox::currentIndexChanged, this, [this, escolhe](int i) {
        // Filling changes indexes from code, and m_preenchendo keeps those changes from being
        // written back. A combo with no selection gives -1, which is ignored.
        if (m_preenchendo || i < 0) return;
        escolhe(i);
        cNotificadorUnidades::instancia().AnunciaMudanca();
        // Kept at once, as every other setting: a crash before the screen closes loses nothing.
        cNotificadorConfig::instancia().AnunciaMudanca();
    });
    return combo;
}

void frmConfigEscalas::Preenche()
{
    m_preenchendo = true;
    // An index the list lacks (a unit only the settings file knows) shows no entry.
    for (const cLista& l : m_listas) l.combo->setCurrentIndex(l.atual());
    cmbFatorCorrecao->setCurrentIndex(m_config.IndiceFatorCorrecao);
    chkImpTab->setChecked(m_config.ImprimirTabela);
    campoMaxCarga->Define(FormataNumero(m_config.MaximoEscalaPressao, 0));
    m_preenchendo = false;
}

void frmConfigEscalas::showEvent(QShowEvent* e)
{
    // Refilled first, so the snapshot and the widgets agree.
    Preenche();
    // What "Cancelar" goes back to: choices take effect at once.
    m_inicio.clear();
    // One start value per list, in m_listas order, so done can pair them by index.
    for (const cLista& l : m_listas) m_inicio.push_back(l.atual());
    m_fatorInicio = m_config.IndiceFatorCorrecao;
    m_imprimirInicio = m_config.ImprimirTabela;
    m_maximoInicio = m_config.MaximoEscalaPressao;
    QDialog::showEvent(e);
}

// Runs for both Salvar (accept) and Cancelar or closing the window (reject).
void frmConfigEscalas::done(int r)
{
    // The size check skips the restore when no snapshot matching the lists has been taken.
    if (r == QDialog::Rejected && m_inicio.size() == m_listas.size()) {
        bool mudou = false;
        for (size_t i = 0; i < m_listas.size(); ++i) {
            // A list still at its start value needs no setter call. A start index below 0, a unit
            // the list lacks, is never written back because it has no entry.
            if (m_listas[i].atual() == m_inicio[i] || m_inicio[i] < 0) continue;
            m_listas[i].escolhe(m_inicio[i]);
            mudou = true;
        }
        // These three values are outside m_listas and are restored on every rejection, changed or
        // not.
        m_config.IndiceFatorCorrecao = m_fatorInicio;
        m_config.ImprimirTabela = m_imprimirInicio;
        m_config.MaximoEscalaPressao = m_maximoInicio;
        // Units are announced only when a setter actually ran.
        if (mudou) cNotificadorUnidades::instancia().AnunciaMudanca();
    }
    QDialog::done(r);
    // Scales-applied is announced on every close, accepted or not, after QDialog::done.
    cNotificadorUnidades::instancia().AnunciaEscalasAplicadas();
    // Unit choices take effect as they are made: they are kept when the screen closes.
    cNotificadorConfig::instancia().AnunciaMudanca();
}
