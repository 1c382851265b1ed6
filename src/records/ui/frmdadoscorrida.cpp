/*
 * The dialog where the operator prepares a new test. It has three pages: a file page that browses
 * folders and .stf files, a data page with the valve data, lift or pressure rows, hands-free
 * options and named plans, and an engine page. Every showing runs Prepara, which fills the form
 * from the settings, the new-test slot of m_registros and the last plan, then opens a folder. Each
 * edit runs Recalcula, which passes Entrada() to CalculaDadosCorrida and enables Salvar only for a
 * valid plan. Salvar checks everything again, fills the new-test slot, writes the engine
 * preferences and the last plan, accepts the dialog and passes the lists to the callback. Two
 * flags, m_preparando and m_aplicandoPlano, hold back side effects while fields are filled in
 * bulk. m_pasta, which is empty or ends in a separator, is the folder that file names are joined
 * to.
 */
#include "records/ui/frmdadoscorrida.h"

#include "records/motor.h"
#include "records/ui/paginamotor.h"
#include "base/registro.h"

#include "base/ui/arearolavel.h"
#include "base/ui/filtrocp1252.h"
#include "settings/notificadorconfig.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"
#include "flow/sequencia.h"
#include "records/arquivoteste.h"
#include "records/pastas.h"
#include "records/planos.h"
#include "settings/config.h"
#include "settings/ui/campovalidado.h"
#include "settings/unidades.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QStorageInfo>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

using C = cRegistrosTeste;

// Shown both for a name with bad characters and for a name that normalises to empty (see Salvar).
const QString NomeInvalido = QStringLiteral("O nome do arquivo contém caracteres inválidos.");

// Adds a trailing '/' unless the text is empty or already ends in a separator: "D:/Dados" becomes
// "D:/Dados/", and "" stays "". m_pasta + file name depends on this, and Drive11's item data is
// stored this way so AbrePasta's findData can match it.
QString ComBarra(QString pasta)
{
    if (!pasta.isEmpty() && !EhSeparador(pasta.back())) pasta += QLatin1Char('/');
    return pasta;
}

// A preset value as typed: full precision in the user's notation, 0 as an empty row.
QString TextoPadrao(double v)
{
    if (v == 0) return {};
    // 'g' with 15 significant digits drops trailing zeros, so 0.125 gives "0.125" and 2 gives "2".
    QString t = QString::number(v, 'g', 15);
    // In comma notation 0.125 is shown as "0,125", as the operator would type it.
    if (SeparadorDecimal == 1) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// Creates a named line edit with a minimum width; 70 unless the caller gives another.
QLineEdit* Caixa(QWidget* pai, const QString& nome, int largura = 70)
{
    auto* t = new QLineEdit(pai);
    t->setObjectName(nome);
    t->setMinimumWidth(largura);
    return t;
}

} // namespace

// Builds the three pages, wires the signals and sets the form defaults. Values from the settings
// and the test slots are loaded later, in Prepara, when the dialog is shown.
frmDadosCorrida::frmDadosCorrida(cRegistrosTeste& registros, const cConfig& config, cAvisos& avisos,
                                 AoSalvar aoSalvar, QWidget* pai)
    : QDialog(pai), m_registros(registros), m_config(config), m_avisos(avisos), m_aoSalvar(std::move(aoSalvar))
{
    setObjectName(QStringLiteral("frmDadosCorrida"));
    setWindowTitle(TituloPrograma + QStringLiteral(" - Opções do Teste"));
    setModal(true);
    AplicaIcone(this);
    // Replaceable prompt used by GuardaPlano and RenomeiaArquivo; both return early if it is
    // empty. QInputDialog::getText returns an empty string on Cancel, and the callers treat an
    // empty answer as nothing to do.
    PedeTexto = [this](const QString& pergunta, const QString& padrao) {
        return QInputDialog::getText(this, NomePrograma, pergunta, QLineEdit::Normal, padrao);
    };
    // Hidden box that mirrors the global InicioFim: its initial state comes from it, and each
    // toggle writes back to it.
    optInicioFim = new QCheckBox(QStringLiteral("Início/Fim"), this);
    optInicioFim->setObjectName(QStringLiteral("optInicioFim"));
    optInicioFim->setChecked(InicioFim);
    optInicioFim->hide();
    connect(optInicioFim, &QCheckBox::toggled, this, [](bool marcado) { InicioFim = marcado; });

    // Page tabs: a real tab bar (Ctrl+Tab and the mnemonics switch pages).
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("tabPaginas"));
    m_paginas->setDocumentMode(false);
    const char* const titulosAbas[] = {"&Arquivos de Teste", "&Dados do Teste"};
    // The first two pages are frames filled with the same light background; the engine page copies
    // the palette of the second one so all pages look alike.
    for (int i = 0; i < 2; ++i) {
        Frame3[size_t(i)] = new QFrame;
        Frame3[size_t(i)]->setObjectName(QStringLiteral("Frame3_%1").arg(i));
        Frame3[size_t(i)]->setAutoFillBackground(true);
        QPalette p = Frame3[size_t(i)]->palette();
        p.setColor(QPalette::Window, QColor(192, 202, 192));
        Frame3[size_t(i)]->setPalette(p);
        m_paginas->addTab(Frame3[size_t(i)], QString::fromUtf8(titulosAbas[i]));
    }
    // tabPaginas and m_paginas name the same tab widget.
    tabPaginas = m_paginas;
    pagMotor = new cPaginaMotor;
    pagMotor->setAutoFillBackground(true);
    pagMotor->setPalette(Frame3[1]->palette());
    m_paginas->addTab(pagMotor, QStringLiteral("&Motor"));

    // ---- File page --------------------------------------------------------------------------
    QFrame* f0 = Frame3[0];
    Drive11 = new QComboBox(f0);
    Drive11->setObjectName(QStringLiteral("Drive11"));
    Dir11 = new QListWidget(f0);
    Dir11->setObjectName(QStringLiteral("Dir11"));
    File11 = new QListWidget(f0);
    File11->setObjectName(QStringLiteral("File11"));
    // Delete and F2 on the file list are handled in eventFilter.
    File11->installEventFilter(this);
    cmdBrowse = new QPushButton(QStringLiteral("Pasta"), f0);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdExplorerCor = new QPushButton(QStringLiteral("Abrir no gerenciador de arquivos"), f0);
    cmdExplorerCor->setObjectName(QStringLiteral("cmdExplorerCor"));
    for (int i = 0; i < 8; ++i) {
        lblDados[size_t(i)] = new QLabel(f0);
        lblDados[size_t(i)]->setObjectName(QStringLiteral("lblDados_%1").arg(i));
    }
    // lblDados[1] holds the folder path, which can be long: it wraps and its text can be selected
    // for copying.
    lblDados[1]->setWordWrap(true);
    lblDados[1]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (int i = 0; i < 2; ++i) {
        lblUnid[size_t(i)] = new QLabel(f0);
        lblUnid[size_t(i)]->setObjectName(QStringLiteral("lblUnid_%1").arg(i));
    }
    // txtDados[0] is the file name; on the data page txtDados[1], [3] and [5] are the valve
    // diameter, stem diameter and valve count.
    txtDados[0] = Caixa(f0, QStringLiteral("txtDados_0"), 180);
    txtNotas = new QPlainTextEdit(f0);
    txtNotas->setObjectName(QStringLiteral("txtDados_2"));
    txtNotas->setTabChangesFocus(true);
    // The name and the notes go into the test file and the settings file.
    RecusaForaDoCp1252(txtDados[0], m_avisos);
    RecusaForaDoCp1252(txtNotas, m_avisos);

    auto* g0 = new QGridLayout(f0);
    auto* colunaPastas = new QVBoxLayout;
    colunaPastas->addWidget(new QLabel(QStringLiteral("Unidade:"), f0));
    colunaPastas->addWidget(Drive11);
    colunaPastas->addWidget(new QLabel(QStringLiteral("Pastas:"), f0));
    colunaPastas->addWidget(Dir11, 1);
    auto* botoesPasta = new QHBoxLayout;
    botoesPasta->addWidget(cmdBrowse);
    botoesPasta->addWidget(cmdExplorerCor);
    colunaPastas->addLayout(botoesPasta);
    auto* colunaArquivos = new QVBoxLayout;
    colunaArquivos->addWidget(new QLabel(QStringLiteral("Arquivos de teste:"), f0));
    colunaArquivos->addWidget(File11, 1);
    g0->addLayout(colunaPastas, 0, 0);
    g0->addLayout(colunaArquivos, 0, 1);
    auto* info = new QGridLayout;
    // Grid row counter. The trabalho lambda captures it by reference, so the calls below place a
    // pair of fields on the same row and the caller advances l after each pair.
    int l = 0;
    info->addWidget(new QLabel(QStringLiteral("Pasta:"), f0), l, 0);
    info->addWidget(lblDados[1], l++, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Nome do Arquivo:"), f0), l, 0);
    info->addWidget(txtDados[0], l++, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Criação:"), f0), l, 0);
    info->addWidget(lblDados[2], l, 1);
    info->addWidget(new QLabel(QStringLiteral("Modificação:"), f0), l, 2);
    info->addWidget(lblDados[7], l++, 3);
    info->addWidget(new QLabel(QStringLiteral("N° Série:"), f0), l, 0);
    info->addWidget(lblDados[3], l++, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Condições:"), f0), l, 0);
    auto* condicoes = new QHBoxLayout;
    condicoes->addWidget(lblDados[4]);
    condicoes->addWidget(lblUnid[0]);
    condicoes->addSpacing(12);
    condicoes->addWidget(lblDados[5]);
    condicoes->addWidget(lblUnid[1]);
    condicoes->addStretch();
    info->addLayout(condicoes, l++, 1, 1, 3);
    info->addWidget(new QLabel(QStringLiteral("Notas:"), f0), l, 0, Qt::AlignTop);
    info->addWidget(txtNotas, l++, 1, 1, 3);
    // The job, printed at the head of the test's block in the report.
    auto trabalho = [&](QLineEdit*& caixa, const char* nome, const QString& rotulo, const QString& dica, int coluna) {
        caixa = new QLineEdit(f0);
        caixa->setObjectName(QLatin1String(nome));
        caixa->setMaxLength(60);
        caixa->setPlaceholderText(dica);
        info->addWidget(new QLabel(rotulo, f0), l, coluna);
        info->addWidget(caixa, l, coluna + 1);
    };
    trabalho(txtCliente, "txtCliente", QStringLiteral("Cliente:"), QStringLiteral("nome do cliente"), 0);
    trabalho(txtOperador, "txtOperador", QStringLiteral("Operador:"), QStringLiteral("quem ensaiou"), 2);
    ++l;
    trabalho(txtCabecote, "txtCabecote", QStringLiteral("Cabeçote:"), QStringLiteral("marca, modelo, fundição"), 0);
    trabalho(txtPorta, "txtPorta", QStringLiteral("Porta:"), QStringLiteral("ex.: admissão cil. 1"), 2);
    ++l;
    // Columns 1 and 3 hold the boxes, so only those widen when the dialog grows.
    info->setColumnStretch(1, 1);
    info->setColumnStretch(3, 1);
    g0->addLayout(info, 1, 0, 1, 2);
    txtNotas->setMaximumHeight(90);

    // ---- Test data page ---------------------------------------------------------------------
    QFrame* f1 = Frame3[1];
    m_lblDiametro = new QLabel(f1);
    m_lblHaste = new QLabel(f1);
    m_lblArea = new QLabel(f1);
    txtDados[1] = Caixa(f1, QStringLiteral("txtDados_1"));
    txtDados[3] = Caixa(f1, QStringLiteral("txtDados_3"));
    txtDados[5] = Caixa(f1, QStringLiteral("txtDados_5"));
    txtArea = Caixa(f1, QStringLiteral("txtArea"));
    txtArea->setReadOnly(true);
    txtNumMedidas = Caixa(f1, QStringLiteral("txtNumMedidas"));
    txtNumMedidas->setReadOnly(true);
    cmbModo = new QComboBox(f1);
    cmbModo->setObjectName(QStringLiteral("cmbModo"));
    // Item texts begin with a space. Prepara and AplicaEntrada pick items by index and write
    // custom types into item 2 with the same leading space.
    cmbModo->addItems({QStringLiteral(" Estático"), QStringLiteral(" Dinâmico")});
    cmbTipo = new QComboBox(f1);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    // The operator can type a type of their own. NoInsert keeps it out of the item list, and
    // currentText() returns it to Entrada().
    cmbTipo->setEditable(true);
    cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    cmbTipo->addItems({QStringLiteral(" Admissão"), QStringLiteral(" Exaustão"), QStringLiteral(" Outro")});

    auto* dados = new QGridLayout;
    l = 0;
    dados->addWidget(m_lblDiametro, l, 0);
    dados->addWidget(txtDados[1], l, 1);
    dados->addWidget(new QLabel(QStringLiteral("Modo:"), f1), l, 2);
    dados->addWidget(cmbModo, l++, 3);
    dados->addWidget(m_lblHaste, l, 0);
    dados->addWidget(txtDados[3], l, 1);
    dados->addWidget(new QLabel(QStringLiteral("Tipo:"), f1), l, 2);
    dados->addWidget(cmbTipo, l++, 3);
    dados->addWidget(new QLabel(QStringLiteral("Quantidade de Válvulas:"), f1), l, 0);
    dados->addWidget(txtDados[5], l, 1);
    dados->addWidget(new QLabel(QStringLiteral("Número de Pontos por Teste:"), f1), l, 2);
    dados->addWidget(txtNumMedidas, l++, 3);
    dados->addWidget(m_lblArea, l, 0);
    dados->addWidget(txtArea, l++, 1);

    // Page 0 is the static layout (lift rows) and page 1 the dynamic one (pressure rows); MudaModo
    // switches between them.
    m_modos = new QStackedWidget(f1);
    for (int i = 0; i < 2; ++i) {
        fraW1[size_t(i)] = new QFrame(m_modos);
        fraW1[size_t(i)]->setObjectName(QStringLiteral("fraW1_%1").arg(i));
        m_modos->addWidget(fraW1[size_t(i)]);
    }
    // Static page: lift entry mode and the 15 lift rows.
    QFrame* w0 = fraW1[0];
    auto* modoLevante = new QGroupBox(w0);
    auto* lm = new QVBoxLayout(modoLevante);
    // The button order is also the TipoLevante order: button i calls MudaTipoLevante with
    // TipoLevante(i), and AtualizaLegendas indexes its titles by int(m_tipoLevante).
    const char* const titulosTipo[] = {"Relação Levante / Diâmetro", "Graus", "Levante"};
    for (int i = 0; i < 3; ++i) {
        optTipSta[size_t(i)] = new QRadioButton(QString::fromUtf8(titulosTipo[i]), modoLevante);
        optTipSta[size_t(i)]->setObjectName(QStringLiteral("optTipSta_%1").arg(i));
        lm->addWidget(optTipSta[size_t(i)]);
        // Only the button being checked calls MudaTipoLevante, so one switch of mode leads to one
        // call and not two.
        connect(optTipSta[size_t(i)], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado) MudaTipoLevante(i);
        });
    }
    txtDepressU = Caixa(w0, QStringLiteral("txtDepressU"));
    auto* lateral = new QVBoxLayout;
    lateral->addWidget(modoLevante);
    auto* pressao = new QHBoxLayout;
    m_lblPressao = new QLabel(w0);
    pressao->addWidget(m_lblPressao);
    pressao->addWidget(txtDepressU);
    lateral->addLayout(pressao);
    lateral->addStretch();

    auto* linhas = new QGridLayout;
    linhas->setVerticalSpacing(1);
    for (int i = 0; i < 2; ++i) {
        m_titulosLevante[size_t(i)] = new QLabel(w0);
        linhas->addWidget(m_titulosLevante[size_t(i)], 0, i + 1);
    }
    // Lift rows use indices 1..NumLinhasLevante, while plan entries and presets are read with r -
    // 1 or r. Pressure rows below are 0-based.
    for (int r = 1; r <= NumLinhasLevante; ++r) {
        chkLevantes[size_t(r)] = new QCheckBox(QString::number(r), w0);
        chkLevantes[size_t(r)]->setObjectName(QStringLiteral("chkLevantes_%1").arg(r));
        txtLevante[size_t(r)] = Caixa(w0, QStringLiteral("txtLevante_%1").arg(r));
        txtLevanteMM[size_t(r)] = Caixa(w0, QStringLiteral("txtLevanteMM_%1").arg(r));
        // Filled by Recalcula from c.LevantesMM; never typed.
        txtLevanteMM[size_t(r)]->setReadOnly(true);
        linhas->addWidget(chkLevantes[size_t(r)], r, 0);
        linhas->addWidget(txtLevante[size_t(r)], r, 1);
        linhas->addWidget(txtLevanteMM[size_t(r)], r, 2);
    }
    auto* hw0 = new QHBoxLayout(w0);
    hw0->setContentsMargins(0, 0, 0, 0);
    hw0->addLayout(lateral);
    hw0->addLayout(linhas);

    // Dynamic page: the pressure rows and the one valve opening.
    QFrame* w1 = fraW1[1];
    auto* pressoes = new QGroupBox(w1);
    m_grupoPressoes = pressoes;
    auto* lp = new QGridLayout(pressoes);
    lp->setVerticalSpacing(1);
    for (int r = 0; r < NumLinhasPressao; ++r) {
        chkPressPad[size_t(r)] = new QCheckBox(QString::number(r + 1), pressoes);
        chkPressPad[size_t(r)]->setObjectName(QStringLiteral("chkPressPad_%1").arg(r));
        txtPressPad[size_t(r)] = Caixa(pressoes, QStringLiteral("txtPressPad_%1").arg(r));
        lp->addWidget(chkPressPad[size_t(r)], r, 0);
        lp->addWidget(txtPressPad[size_t(r)], r, 1);
    }
    txtAberturaU = Caixa(w1, QStringLiteral("txtAberturaU"));
    auto* lateral1 = new QVBoxLayout;
    auto* abertura = new QHBoxLayout;
    m_lblAbertura = new QLabel(w1);
    abertura->addWidget(m_lblAbertura);
    abertura->addWidget(txtAberturaU);
    lateral1->addLayout(abertura);
    lateral1->addStretch();
    auto* hw1 = new QHBoxLayout(w1);
    hw1->setContentsMargins(0, 0, 0, 0);
    hw1->addLayout(lateral1);
    hw1->addWidget(pressoes);
    hw1->addStretch();

    // Hands-free test: one row under the valve data, for both modes.
    chkCapturaAutomatica = new QCheckBox(QStringLiteral("Captura automática"), f1);
    chkCapturaAutomatica->setObjectName(QStringLiteral("chkCapturaAutomatica"));
    txtTempoEstavel = Caixa(f1, QStringLiteral("txtTempoEstavel"), 40);
    txtTempoEstavel->setMaximumWidth(60);
    // Wraps the stable-time box with its allowed range. Prepara sets it through Define and Salvar
    // reads it through Valida.
    m_campoTempoEstavel = new cCampoValidado(txtTempoEstavel, Faixa::TempoEstavel, QStringLiteral("Estável por (s)"), avisos);
    chkSons = new QCheckBox(QStringLiteral("Sons"), f1);
    chkSons->setObjectName(QStringLiteral("chkSons"));
    auto* maosLivres = new QHBoxLayout;
    maosLivres->addWidget(chkCapturaAutomatica);
    maosLivres->addSpacing(12);
    maosLivres->addWidget(new QLabel(QStringLiteral("Estável por (s):"), f1));
    maosLivres->addWidget(txtTempoEstavel);
    maosLivres->addSpacing(12);
    maosLivres->addWidget(chkSons);
    maosLivres->addStretch();
    // The stable time can only be edited while automatic capture is checked.
    connect(chkCapturaAutomatica, &QCheckBox::toggled, txtTempoEstavel, &QWidget::setEnabled);

    // Plans: the last test's comes back by itself; named ones are kept and picked here.
    cmbPlano = new QComboBox(f1);
    cmbPlano->setObjectName(QStringLiteral("cmbPlano"));
    cmbPlano->setMinimumContentsLength(18);
    cmdGuardarPlano = new QPushButton(QStringLiteral("Guardar plano..."), f1);
    cmdGuardarPlano->setObjectName(QStringLiteral("cmdGuardarPlano"));
    cmdExcluirPlano = new QPushButton(QStringLiteral("Excluir plano"), f1);
    cmdExcluirPlano->setObjectName(QStringLiteral("cmdExcluirPlano"));
    auto* planos = new QHBoxLayout;
    planos->addWidget(new QLabel(QStringLiteral("Plano:"), f1));
    planos->addWidget(cmbPlano, 1);
    planos->addWidget(cmdGuardarPlano);
    planos->addWidget(cmdExcluirPlano);

    auto* v1 = new QVBoxLayout(f1);
    v1->addLayout(planos);
    v1->addLayout(dados);
    v1->addLayout(maosLivres);
    v1->addWidget(m_modos, 1);

    // ---- Buttons ----------------------------------------------------------------------------
    cmdSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    cmdSalvar->setObjectName(QStringLiteral("cmdSalvar"));
    cmdFechar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdFechar->setObjectName(QStringLiteral("cmdFechar"));
    cmdAjuda = new QPushButton(QStringLiteral("Ajuda"), this);
    cmdAjuda->setObjectName(QStringLiteral("cmdAjuda"));
    // No push button becomes the default, so Enter in a box does not press Salvar or any other
    // button.
    for (QPushButton* b : {cmdSalvar, cmdFechar, cmdAjuda, cmdGuardarPlano, cmdExcluirPlano}) b->setAutoDefault(false);
    lblMotivo = new QLabel(this);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    lblMotivo->setWordWrap(true);
    // Red text explaining why Salvar is disabled; Recalcula sets it.
    lblMotivo->setStyleSheet(QStringLiteral("color: #b00000;"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(lblMotivo, 1);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(cmdFechar);
    botoes->addWidget(cmdAjuda);

    auto* raiz = new QVBoxLayout(this);
    raiz->setSpacing(0);
    // The pages scroll when the screen is too small for them; the buttons always show.
    auto* area = new cAreaRolavel(this);
    auto* corpo = new QVBoxLayout(area->Corpo());
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(m_paginas);
    raiz->addWidget(area, 1);
    raiz->addSpacing(6);
    raiz->addLayout(botoes);

    // Connected before Recalcula's own connection to the same signal, and Qt calls slots in
    // connection order, so the page switches before the plan is recalculated.
    connect(cmbModo, &QComboBox::currentIndexChanged, this, &frmDadosCorrida::MudaModo);
    // The plan is computed as it is typed.
    for (QLineEdit* t : {txtDados[1], txtDados[3], txtDados[5], txtDepressU, txtAberturaU})
        connect(t, &QLineEdit::textChanged, this, &frmDadosCorrida::Recalcula);
    for (int r = 1; r <= NumLinhasLevante; ++r) {
        connect(txtLevante[size_t(r)], &QLineEdit::textChanged, this, &frmDadosCorrida::Recalcula);
        connect(chkLevantes[size_t(r)], &QCheckBox::toggled, this, &frmDadosCorrida::Recalcula);
    }
    for (int r = 0; r < NumLinhasPressao; ++r) {
        connect(txtPressPad[size_t(r)], &QLineEdit::textChanged, this, &frmDadosCorrida::Recalcula);
        connect(chkPressPad[size_t(r)], &QCheckBox::toggled, this, &frmDadosCorrida::Recalcula);
    }
    connect(cmbModo, &QComboBox::currentIndexChanged, this, &frmDadosCorrida::Recalcula);
    connect(cmbPlano, &QComboBox::activated, this, &frmDadosCorrida::EscolhePlano);
    connect(cmdGuardarPlano, &QPushButton::clicked, this, &frmDadosCorrida::GuardaPlano);
    connect(cmdExcluirPlano, &QPushButton::clicked, this, &frmDadosCorrida::ExcluiPlano);
    connect(cmdSalvar, &QPushButton::clicked, this, &frmDadosCorrida::Salvar);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAjuda, &QPushButton::clicked, this, [this] { AbreManual(SecaoManual::DadosTeste, m_avisos); });
    // "Pasta" only hides the folder list and shows it again 50 ms later. The timer's receiver is
    // Dir11, so the show is dropped if the list no longer exists.
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        Dir11->hide();
        QTimer::singleShot(50, Dir11, &QWidget::show);
    });
    connect(cmdExplorerCor, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(PastaAtual())); });
    connect(Dir11, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Each folder item keeps its full path in Qt::UserRole. A click opens that folder and
        // picks its last file as the template (escolhePrevia true).
        AbrePasta(item->data(Qt::UserRole).toString(), true);
    });
    connect(File11, &QListWidget::itemClicked, this, [this] { ClicaArquivo(); });
    // activated fires only on the operator's choice, so AbrePasta's setCurrentIndex on Drive11
    // does not call MudaDrive back.
    connect(Drive11, &QComboBox::activated, this, &frmDadosCorrida::MudaDrive);

    // The data root and removable media, as the test browser offers them.
    for (const cRaizNavegacao& r : RaizesDoOperador()) {
        // The item data is the root path with a trailing separator, to match AbrePasta's
        // findData(ComBarra(raiz)); the tooltip shows the raw path.
        Drive11->addItem(r.nome, ComBarra(r.caminho));
        Drive11->setItemData(Drive11->count() - 1, r.caminho, Qt::ToolTipRole);
    }

    // Tab follows the reading order of each page: the tab bar, the page's controls top to
    // bottom and left to right (a column of the file page before the next), then the buttons.
    // Boxes the form computes take no Tab stop; a click still selects their text.
    for (QLineEdit* t : {txtArea, txtNumMedidas}) t->setFocusPolicy(Qt::ClickFocus);
    for (int r = 1; r <= NumLinhasLevante; ++r) txtLevanteMM[size_t(r)]->setFocusPolicy(Qt::ClickFocus);
    QList<QWidget*> ordem{m_paginas->tabBar(), Drive11, Dir11, cmdBrowse, cmdExplorerCor, File11, txtDados[0], txtNotas,
                          txtCliente, txtOperador, txtCabecote, txtPorta, cmbPlano, cmdGuardarPlano, cmdExcluirPlano, txtDados[1], cmbModo, txtDados[3], cmbTipo, txtDados[5]};
    for (QRadioButton* o : optTipSta) ordem << o;
    ordem << txtDepressU;
    for (int r = 1; r <= NumLinhasLevante; ++r) ordem << chkLevantes[size_t(r)] << txtLevante[size_t(r)];
    ordem << txtAberturaU;
    for (int r = 0; r < NumLinhasPressao; ++r) ordem << chkPressPad[size_t(r)] << txtPressPad[size_t(r)];
    ordem << chkCapturaAutomatica << txtTempoEstavel << chkSons;
    ordem << pagMotor->txtCilindros << pagMotor->txtDiametroCilindro << pagMotor->txtCurso
          << pagMotor->txtValvulasPorCilindro << pagMotor->txtRotacaoPotencia << pagMotor->txtLevanteCame
          << pagMotor->txtDuracaoCame << pagMotor->cmbReferenciaDuracao << pagMotor->txtAreaPorta
          << pagMotor->txtLimiteVelocidade;
    ordem << cmdSalvar << cmdFechar << cmdAjuda;
    // Chains each widget to the next in the list, giving one Tab sequence across all pages.
    for (qsizetype i = 1; i < ordem.size(); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    // Form defaults: every other lift row of the twelve presets, the first six pressures.
    for (int r = 2; r <= 12; r += 2) chkLevantes[size_t(r)]->setChecked(true);
    for (int r = 0; r <= 5; ++r) chkPressPad[size_t(r)]->setChecked(true);
    // Ten inches of water, in the unit the pressures are typed in.
    txtDepressU->setText(TextoPressaoTeste(PressaoDePolH2O(10, UnidadePressaoTeste)));
    txtAberturaU->setText(QStringLiteral("0"));
    // Checking the first lift-mode button fires toggled and so MudaTipoLevante(0), which sets the
    // titles and rows for that mode.
    optTipSta[0]->setChecked(true);
    // The static page first, the file page shown, and a first calculation so Salvar and lblMotivo
    // match the empty form.
    MudaModo(0);
    MostraPagina(0);
    Recalcula();
}

// Empty until a folder is opened; otherwise it ends in a separator, ready to have a file name
// appended.
QString frmDadosCorrida::PastaAtual() const { return m_pasta; }

// Prepara runs on every showing, so a dialog that is reused reloads the settings, the slot and the
// folder each time. The size is limited to the screen first.
void frmDadosCorrida::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    LimitaATela(this);
    Prepara();
}

// Delete removes and F2 renames the selected test file. Returning true consumes the key so the
// list does not handle it too; everything else goes to QDialog.
bool frmDadosCorrida::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == File11 && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Delete) {
            ApagaArquivo();
            return true;
        }
        if (tecla == Qt::Key_F2) {
            RenomeiaArquivo();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, e);
}

void frmDadosCorrida::MostraPagina(int i) { m_paginas->setCurrentIndex(i); }

void frmDadosCorrida::MudaModo(int i)
{
    // Any index other than 1 shows the static page.
    m_modos->setCurrentIndex(i == 1 ? 1 : 0);
}

// Called when a lift-mode button becomes checked; i is the button index taken as TipoLevante.
void frmDadosCorrida::MudaTipoLevante(int i)
{
    m_tipoLevante = TipoLevante(i);
    // A plan being applied brings its own lifts.
    if (!m_aplicandoPlano) {
        // In L/D mode the preset ratios are loaded into the boxes; the other modes start with
        // empty rows, because their values depend on the head.
        if (m_tipoLevante == TipoLevante::LevanteDiametro)
            PreencheLevantesPadrao();
        else
            for (int r = 1; r <= NumLinhasLevante; ++r) txtLevante[size_t(r)]->clear();
    }
    AtualizaLegendas();
    Recalcula();
    // Prepara holds this signal back; other callers announce the new column title, "Graus" or the
    // length unit.
    if (!m_preparando)
        emit tituloColunaLevante(m_tipoLevante == TipoLevante::Graus ? QStringLiteral("Graus") : UnidadeComprimento);
}

// Builds every caption from the global unit names. Calling it on each Prepara makes a unit changed
// in the settings show up the next time the dialog opens.
void frmDadosCorrida::AtualizaLegendas()
{
    m_lblDiametro->setText(QStringLiteral("Diâmetro Válvula (") + UnidadeComprimento + QStringLiteral("):"));
    m_lblHaste->setText(QStringLiteral("Diâmetro Haste (") + UnidadeComprimento + QStringLiteral("):"));
    m_lblArea->setText(QStringLiteral("Área (") + UnidadeArea + QStringLiteral("):"));
    m_lblPressao->setText(QStringLiteral("Pressão de Teste (") + UnidadePressaoTeste + QStringLiteral("):"));
    m_grupoPressoes->setTitle(QStringLiteral("Pressões de Trabalho (") + UnidadePressaoTeste + QStringLiteral(")"));
    m_lblAbertura->setText(QStringLiteral("Abertura da Válvula (") + UnidadeComprimento + QStringLiteral("):"));
    // What is typed in the first column, with its unit (the lift in the length unit).
    const QString entradas[] = {QStringLiteral("L/D"), QStringLiteral("Graus"),
                                QStringLiteral("Levante (") + UnidadeComprimento + QLatin1Char(')')};
    // Example: in Graus mode int(m_tipoLevante) is 1, so the first column reads "Graus" and the
    // second "Abertura (Graus)".
    m_titulosLevante[0]->setText(entradas[int(m_tipoLevante)]);
    m_titulosLevante[1]->setText(m_tipoLevante == TipoLevante::Graus
                                     ? QStringLiteral("Abertura (Graus)")
                                     : QStringLiteral("Abertura (") + UnidadeComprimento + QLatin1Char(')'));
}

// Row r takes m_config.LevantesPadrao[r]; a zero preset leaves the row empty (TextoPadrao).
void frmDadosCorrida::PreencheLevantesPadrao()
{
    for (int r = 1; r <= NumLinhasLevante; ++r) {
        const double v = m_config.LevantesPadrao[size_t(r)];
        txtLevante[size_t(r)]->setText(TextoPadrao(v));
    }
}

// Fills the whole form for a new test. m_preparando keeps MudaTipoLevante silent and Salvar stays
// disabled until the final Recalcula. The last plan is applied after the slot's fields, so its
// non-empty diameters, count and type replace the slot's values.
void frmDadosCorrida::Prepara()
{
    m_preparando = true;
    cmdSalvar->setEnabled(false);
    AtualizaLegendas();
    // Only L/D mode resets the point count and the lifts to the presets. The computed column is
    // cleared here and the final Recalcula fills it again.
    if (m_tipoLevante == TipoLevante::LevanteDiametro) {
        txtNumMedidas->setText(QString::number(m_config.NumMedidasPadrao));
        PreencheLevantesPadrao();
        for (int r = 1; r <= NumLinhasLevante; ++r) txtLevanteMM[size_t(r)]->clear();
    }
    for (int r = 0; r < NumLinhasPressao; ++r) {
        // The default pressures are kept in PolH2O: shown as the same pressures in the unit in use.
        const double v = m_config.PressoesPadrao[size_t(r)];
        // A zero default pressure is an empty row; any other value is converted from inH2O into
        // the pressure unit in use.
        txtPressPad[size_t(r)]->setText(v == 0 ? QString() : TextoPressaoTeste(PressaoDePolH2O(v, UnidadePressaoTeste)));
    }

    chkCapturaAutomatica->setChecked(m_config.MaosLivres.CapturaAutomatica);
    txtTempoEstavel->setEnabled(m_config.MaosLivres.CapturaAutomatica);
    m_campoTempoEstavel->Define(QString::number(m_config.MaosLivres.TempoEstavel));
    chkSons->setChecked(m_config.MaosLivres.Sons);

    // Live conditions from m_condicoes, converted to the units in use and shown with one decimal.
    lblDados[4]->setText(FormataNumero(ConvertePressaoAtm(m_condicoes.PressaoAtm), 1));
    lblUnid[0]->setText(UnidadePressaoAtm);
    lblDados[5]->setText(FormataNumero(ConverteTemperatura(m_condicoes.Temperatura), 1));
    lblUnid[1]->setText(UnidadeTemperatura);
    lblDados[3]->setText(m_condicoes.Serie);

    const auto& s = m_registros.DadosTeste[C::SlotNovoTeste];
    lblDados[1]->setText(s[C::Pasta]);
    txtDados[0]->setText(s[C::NomeArquivo].isEmpty() ? QStringLiteral("Teste_001.stf") : s[C::NomeArquivo]);
    // The stored value is read as a number, a negative one is taken as 0, and the result is
    // converted to the length unit and shown with 3 decimals.
    txtDados[1]->setText(FormataNumero(ConverteComprimento(qMax(0.0, LeNumero(s[C::DiametroValvula]))), 3));
    txtDados[3]->setText(FormataNumero(ConverteComprimento(qMax(0.0, LeNumero(s[C::DiametroHaste]))), 3));
    // Filled only when the box is empty, so a count already in the box from an earlier showing is
    // kept. A blank slot value gives "1".
    if (txtDados[5]->text().isEmpty())
        txtDados[5]->setText(s[C::QuantidadeValvulas].trimmed().isEmpty() ? QStringLiteral("1") : s[C::QuantidadeValvulas]);
    const QString tipo = s[C::Tipo];
    // Blank or "Admissão" selects item 0, "Exaustão" item 1. Any other type replaces item 2's
    // text: "Escape" becomes item 2 as " Escape" and is selected.
    if (tipo == QStringLiteral("Admissão") || tipo.trimmed().isEmpty())
        cmbTipo->setCurrentIndex(0);
    else if (tipo == QStringLiteral("Exaustão"))
        cmbTipo->setCurrentIndex(1);
    else {
        cmbTipo->setItemText(2, QLatin1Char(' ') + tipo.trimmed());
        cmbTipo->setCurrentIndex(2);
    }
    cmbModo->setCurrentIndex(s[C::Modo] == QStringLiteral("Dinâmico") ? 1 : 0);
    // Notes are stored with CRLF line ends and the box uses LF; Salvar converts them back.
    txtNotas->setPlainText(QString(s[C::Notas]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The last job typed is offered for the next test.
    txtCliente->setText(s[C::Cliente]);
    txtCabecote->setText(s[C::Cabecote]);
    txtPorta->setText(s[C::Porta]);
    txtOperador->setText(s[C::Operador]);
    // The engine of the test being prepared, else the last one typed.
    const cPreferenciasMotor preferencias = LePreferenciasMotor();
    const cDadosMotor motor = DadosMotorDosCampos(s);
    // The slot's engine fields are used unless they are empty; then the engine saved last is used.
    pagMotor->Preenche(motor.Vazio() ? preferencias.Ultimo : motor, preferencias.LimiteVelocidadeMS);
    // The plan of the last test saved, as it was typed (in the units in use now).
    AtualizaListaPlanos(QString());
    if (const auto ultimo = LeUltimoPlano()) AplicaEntrada(EntradaDoPlano(*ultimo));

    // Folder fallback: m_pastaInicial if it is an existing directory, else the slot's folder, else
    // the data root. false means no file is picked as template.
    QString pasta = m_pastaInicial;
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) pasta = s[C::Pasta];
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) pasta = RaizDados();
    AbrePasta(pasta, false);
    // The name proposed is the one that will be used: free in the folder shown.
    QString nome;
    // Replaces the proposed name with a free variant in the folder shown, so the name seen is the
    // one Salvar will use.
    if (NormalizaNomeTeste(txtDados[0]->text(), nome) == ResultadoNome::Valido && !m_pasta.isEmpty())
        txtDados[0]->setText(NomeLivre(m_pasta, nome));
    m_preparando = false;
    Recalcula();
}

// Puts a plan's values into the form. m_aplicandoPlano blocks Recalcula and the preset refill in
// MudaTipoLevante while the boxes are set one by one. It is cleared before one final Recalcula.
void frmDadosCorrida::AplicaEntrada(const cEntradaDadosCorrida& e)
{
    m_aplicandoPlano = true;
    cmbModo->setCurrentIndex(e.Dinamico ? 1 : 0);
    optTipSta[size_t(int(e.Levante))]->setChecked(true);
    // Assigned directly as well, since setChecked does not fire toggled when that button is
    // already checked.
    m_tipoLevante = e.Levante;
    for (int r = 1; r <= NumLinhasLevante; ++r) {
        // Entry arrays are 0-based and lift rows 1-based, so row r reads index r - 1.
        txtLevante[size_t(r)]->setText(e.Levantes[size_t(r - 1)]);
        chkLevantes[size_t(r)]->setChecked(e.LevantesMarcados[size_t(r - 1)]);
    }
    for (int r = 0; r < NumLinhasPressao; ++r) {
        txtPressPad[size_t(r)]->setText(e.Pressoes[size_t(r)]);
        chkPressPad[size_t(r)]->setChecked(e.PressoesMarcadas[size_t(r)]);
    }
    // An empty field in the plan leaves the current text in the box.
    if (!e.PressaoTeste.isEmpty()) txtDepressU->setText(e.PressaoTeste);
    if (!e.Abertura.isEmpty()) txtAberturaU->setText(e.Abertura);
    if (!e.DiametroValvula.isEmpty()) txtDados[1]->setText(e.DiametroValvula);
    if (!e.DiametroHaste.isEmpty()) txtDados[3]->setText(e.DiametroHaste);
    if (!e.QuantidadeValvulas.isEmpty()) txtDados[5]->setText(e.QuantidadeValvulas);
    // Unlike Prepara, an empty type leaves the combo as it is instead of selecting "Admissão".
    const QString tipo = e.Tipo.trimmed();
    if (tipo == QStringLiteral("Admissão"))
        cmbTipo->setCurrentIndex(0);
    else if (tipo == QStringLiteral("Exaustão"))
        cmbTipo->setCurrentIndex(1);
    else if (!tipo.isEmpty()) {
        cmbTipo->setItemText(2, QLatin1Char(' ') + tipo);
        cmbTipo->setCurrentIndex(2);
    }
    AtualizaLegendas();
    m_aplicandoPlano = false;
    Recalcula();
}

// Item 0 is always "Último teste", followed by the named plans. If escolhido is not found,
// findText gives -1, which is clamped to 0. Only a named plan can be deleted.
void frmDadosCorrida::AtualizaListaPlanos(const QString& escolhido)
{
    cmbPlano->clear();
    cmbPlano->addItem(QStringLiteral("Último teste"));
    cmbPlano->addItems(NomesPlanos());
    const int i = escolhido.isEmpty() ? 0 : cmbPlano->findText(escolhido);
    cmbPlano->setCurrentIndex(qMax(0, i));
    cmdExcluirPlano->setEnabled(cmbPlano->currentIndex() > 0);
}

void frmDadosCorrida::EscolhePlano(int i)
{
    cmdExcluirPlano->setEnabled(i > 0);
    // Index 0 reloads the last test's plan. If it cannot be read nothing happens; if a named plan
    // cannot be read, a warning is shown.
    const auto plano = i > 0 ? LePlano(cmbPlano->itemText(i)) : LeUltimoPlano();
    if (!plano) {
        if (i > 0) m_avisos.MostraAviso(QStringLiteral("O plano \"") + cmbPlano->itemText(i) +
                                            QStringLiteral("\" não pôde ser lido."), 3);
        return;
    }
    AplicaEntrada(EntradaDoPlano(*plano));
}

void frmDadosCorrida::GuardaPlano()
{
    if (!PedeTexto) return;
    const QString sugestao = cmbPlano->currentIndex() > 0 ? cmbPlano->currentText() : QString();
    // simplified() trims the ends and collapses inner whitespace runs: "  V8   alum " becomes "V8
    // alum". An empty result is taken as Cancel.
    const QString nome = PedeTexto(QStringLiteral("Nome do plano (por exemplo, o tipo de cabeçote):"), sugestao).simplified();
    if (nome.isEmpty()) return;
    // Names with "[" or "]", and the name "*", are refused before anything is written.
    if (nome.contains(QLatin1Char('[')) || nome.contains(QLatin1Char(']')) || nome == QStringLiteral("*")) {
        m_avisos.MostraAviso(QStringLiteral("O nome do plano não pode conter \"[\", \"]\" nem ser \"*\"."), 3);
        return;
    }
    // An existing name is replaced only after the operator confirms.
    if (NomesPlanos().contains(nome) &&
        !m_avisos.Pergunta(QStringLiteral("Já existe um plano chamado \"") + nome + QStringLiteral("\". Substituí-lo por este?")))
        return;
    if (!GravaPlano(nome, PlanoDaEntrada(Entrada()))) {
        m_avisos.MostraAviso(QStringLiteral("O plano não pôde ser guardado em ") + QDir::toNativeSeparators(CaminhoPlanos()) +
                                 QLatin1Char('.'), 4);
        return;
    }
    // Reloads the list with the saved plan selected, which also enables "Excluir plano".
    AtualizaListaPlanos(nome);
}

void frmDadosCorrida::ExcluiPlano()
{
    // "Último teste" (index 0) cannot be deleted. The question defaults to No.
    if (cmbPlano->currentIndex() <= 0) return;
    const QString nome = cmbPlano->currentText();
    if (!m_avisos.PerguntaPadraoNao(QStringLiteral("Excluir o plano \"") + nome + QStringLiteral("\"?"))) return;
    ApagaPlano(nome);
    AtualizaListaPlanos(QString());
}

// Takes the form as typed, as text, so plans keep the operator's notation. The scale maximum is
// kept in inH2O in the settings and is converted to the test pressure unit.
cEntradaDadosCorrida frmDadosCorrida::Entrada() const
{
    cEntradaDadosCorrida e;
    e.Dinamico = cmbModo->currentIndex() == 1;
    e.Levante = m_tipoLevante;
    e.DiametroValvula = txtDados[1]->text();
    e.DiametroHaste = txtDados[3]->text();
    e.QuantidadeValvulas = txtDados[5]->text();
    e.Tipo = cmbTipo->currentText();
    for (int r = 1; r <= NumLinhasLevante; ++r) {
        e.Levantes[size_t(r - 1)] = txtLevante[size_t(r)]->text();
        e.LevantesMarcados[size_t(r - 1)] = chkLevantes[size_t(r)]->isChecked();
    }
    for (int r = 0; r < NumLinhasPressao; ++r) {
        e.Pressoes[size_t(r)] = txtPressPad[size_t(r)]->text();
        e.PressoesMarcadas[size_t(r)] = chkPressPad[size_t(r)]->isChecked();
    }
    e.PressaoTeste = txtDepressU->text();
    e.Abertura = txtAberturaU->text();
    // e.g. a full scale of 40 inH2O is given to the calculation in whatever unit the test
    // pressures are typed in.
    e.PressaoMaxima = PressaoDePolH2O(m_config.MaximoEscalaPressao, UnidadePressaoTeste);
    return e;
}

// Runs the full calculation on the current form. It fills the computed lift column, the number of
// accepted rows and the area, enables Salvar only when valid, and otherwise shows the reason.
void frmDadosCorrida::Recalcula()
{
    if (m_aplicandoPlano || !cmdSalvar) return;
    const cCalculoDadosCorrida c = CalculaDadosCorrida(Entrada());
    for (int r = 1; r <= NumLinhasLevante; ++r) txtLevanteMM[size_t(r)]->setText(c.LevantesMM[size_t(r - 1)]);
    txtNumMedidas->setText(QString::number(c.LinhasAceitas.size()));
    txtArea->setText(c.Area);
    cmdSalvar->setEnabled(c.Valido);
    lblMotivo->setText(c.Valido ? QString() : c.Motivo);
}

// Steps: settle the file name, record the folder, validate the name, check the plan again, then
// the stable time and the engine data. Only then are the slot, the preferences and the last plan
// written, the dialog accepted and the callback run.
void frmDadosCorrida::Salvar()
{
    // A name that exists is asked about before anything else: a stored test is never replaced,
    // and the name used is the one shown.
    {
        QString nome;
        const QString pastaNome = PastaAtual();
        // Asked only when the name is valid, the folder is known and the file already exists
        // there. Yes saves under the free name; No returns to the name box with the text selected.
        if (NormalizaNomeTeste(txtDados[0]->text(), nome) == ResultadoNome::Valido && !pastaNome.isEmpty() &&
            QFileInfo::exists(pastaNome + nome)) {
            const QString livre = NomeLivre(pastaNome, nome);
            if (!m_avisos.Pergunta(QStringLiteral("Já existe um teste chamado \"") + nome +
                                   QStringLiteral("\" nesta pasta, e ele não será substituído.\n\nSalvar o novo teste como \"") +
                                   livre + QStringLiteral("\"?\n\n(Não: volta ao formulário para escolher outro nome.)"))) {
                MostraPagina(0);
                txtDados[0]->setFocus();
                txtDados[0]->selectAll();
                return;
            }
            txtDados[0]->setText(livre);
        }
    }
    QString pasta = PastaAtual();
    // The folder is kept for the next dialog and announced. An empty folder resets the form
    // through Restaura, and saving continues.
    m_registros.PastaInicialDialogo = pasta;
    lblDados[1]->setText(pasta);
    if (!pasta.isEmpty()) emit pastaEscolhida(pasta);
    else Restaura();

    QString nome;
    switch (NormalizaNomeTeste(txtDados[0]->text(), nome)) {
    case ResultadoNome::Invalido:
        m_avisos.MostraAviso(NomeInvalido, 2);
        return;
    case ResultadoNome::Vazio:
        // An empty name puts the normalised text back in the box before warning.
        txtDados[0]->setText(nome);
        m_avisos.MostraAviso(NomeInvalido, 2);
        return;
    case ResultadoNome::Valido:
        break;
    }
    // The boxes may have been edited since "Calcular": the check runs again on what is saved.
    const cEntradaDadosCorrida e = Entrada();
    const cCalculoDadosCorrida c = CalculaDadosCorrida(e);
    if (!c.Valido) {
        Recalcula();
        m_avisos.MostraAviso(c.Motivo, 2);
        return;
    }
    // The stable time is checked like every typed value; a bad one keeps the form open.
    double tempoEstavel = 0;
    if (!m_campoTempoEstavel->Valida(&tempoEstavel)) return;
    cPreferenciasMotor preferencias = LePreferenciasMotor();
    cDadosMotor motor;
    QString erroMotor;
    // A bad engine field shows the engine page with the message, and the form stays open.
    if (!pagMotor->Le(motor, preferencias.LimiteVelocidadeMS, erroMotor)) {
        m_paginas->setCurrentWidget(pagMotor);
        m_avisos.MostraAviso(erroMotor, 4);
        return;
    }
    const QString notas = txtNotas->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // PreencheNovoTeste fills the new-test slot. The job fields are written after it, with
    // whitespace simplified, together with the engine data.
    PreencheNovoTeste(m_registros, e, c, pasta, nome, notas, QDateTime::currentDateTime());
    auto& novo = m_registros.DadosTeste[C::SlotNovoTeste];
    novo[C::Cliente] = txtCliente->text().simplified();
    novo[C::Cabecote] = txtCabecote->text().simplified();
    novo[C::Porta] = txtPorta->text().simplified();
    novo[C::Operador] = txtOperador->text().simplified();
    DefineDadosMotorNosCampos(novo, motor);
    preferencias.Ultimo = motor;
    // A failure to write the engine preferences is only logged; the test is still saved.
    if (const QString erro = GravaPreferenciasMotor(preferencias); !erro.isEmpty())
        RegistraEvento(QStringLiteral("Motor.ini nao gravado: ") + erro);
    // Shows the name that was actually stored in the slot.
    txtDados[0]->setText(m_registros.DadosTeste[C::SlotNovoTeste][C::NomeArquivo]);

    // The next "Novo Teste" opens with this plan.
    GravaUltimoPlano(PlanoDaEntrada(e));
    // The hands-free settings come from this form, not from the settings.
    cListasTeste d = MontaListasTeste(e, c);
    d.MaosLivres.CapturaAutomatica = chkCapturaAutomatica->isChecked();
    d.MaosLivres.TempoEstavel = int(tempoEstavel);
    d.MaosLivres.Sons = chkSons->isChecked();
    // The dialog is already accepted when the callback runs.
    accept();
    if (m_aoSalvar) m_aoSalvar(d);
    // The next test's data survives a power cut from now on.
    cNotificadorConfig::instancia().AnunciaMudanca();
}

// Opens a folder in the browser. A folder that does not exist is ignored. m_pasta and the dialog's
// starting folder become the folder with a trailing separator, and the folder list and the file
// list are rebuilt.
void frmDadosCorrida::AbrePasta(const QString& pasta, bool escolhePrevia)
{
    const QDir dir(pasta);
    if (!dir.exists()) return;
    const QList<cRaizNavegacao> raizes = RaizesDoOperador();
    const QString limpa = SemSeparador(QDir::cleanPath(dir.absolutePath()));
    // A folder chosen outside the operator's places heads its own tree: nothing above it.
    QString raiz = RaizDaPasta(limpa, raizes);
    if (raiz.isEmpty()) raiz = limpa;
    m_pasta = ComBarra(limpa);
    m_registros.PastaInicialDialogo = m_pasta;
    lblDados[1]->setText(m_pasta);

    // Like a folder tree opened at one folder: from its place (data root or medium) down to
    // itself, then its subfolders; hidden and program folders are left out.
    Dir11->clear();
    // Chain from the root down to the folder. Example: root "D:/Dados" and folder "D:/Dados/Cab/A"
    // give "D:/Dados", "D:/Dados/Cab", "D:/Dados/Cab/A". ComSeparador(raiz).size() also skips the
    // separator after the root.
    QStringList caminhos{raiz};
    if (limpa != raiz) {
        QString caminho = raiz;
        for (const QString& parte : limpa.mid(ComSeparador(raiz).size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            caminho = JuntaPasta(caminho, parte);
            caminhos << caminho;
        }
    }
    int nivel = 0;
    for (const QString& c : caminhos) {
        QString nome = NomeDoCaminho(c);
        // The first item shows the root's display name when it is one of the operator's places.
        // Each level is indented two spaces more than the one above.
        if (nivel == 0)
            for (const cRaizNavegacao& r : raizes)
                if (r.caminho == raiz) nome = r.nome;
        auto* item = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + nome, Dir11);
        item->setData(Qt::UserRole, c);
        item->setToolTip(c);
        ++nivel;
    }
    // The folder itself (last in the chain) is selected; its subfolders follow, one level deeper.
    Dir11->setCurrentRow(Dir11->count() - 1);
    for (const QString& sub : SubpastasVisiveis(limpa)) {
        auto* item = new QListWidgetItem(QString(nivel * 2, QLatin1Char(' ')) + sub, Dir11);
        item->setData(Qt::UserRole, JuntaPasta(limpa, sub));
        item->setToolTip(JuntaPasta(limpa, sub));
    }
    // A folder outside the operator's places heads its own tree, so no drive item may match; the
    // combo then keeps its selection.
    const int iDrive = Drive11->findData(ComBarra(raiz));
    if (iDrive >= 0) Drive11->setCurrentIndex(iDrive);
    AtualizaArquivos(escolhePrevia);
}

// Lists the folder's *.stf files by name, ignoring case. Without escolhePrevia, the previous row
// number is kept and clamped to the new count. With it, an empty folder resets the form and
// otherwise the last file becomes the template.
void frmDadosCorrida::AtualizaArquivos(bool escolhePrevia)
{
    const int antes = File11->currentRow();
    File11->clear();
    QDir dir(m_pasta);
    dir.setNameFilters({QStringLiteral("*.stf")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    File11->addItems(dir.entryList());
    if (!escolhePrevia) {
        if (antes >= 0 && File11->count() > 0) File11->setCurrentRow(qMin(antes, File11->count() - 1));
        return;
    }
    if (File11->count() == 0) {
        Restaura();
        return;
    }
    // The newest-named test of the folder serves as the template.
    File11->setCurrentRow(File11->count() - 1);
    ClicaArquivo();
}

// Loads the selected file as a template. If it has gone, the list is refreshed instead. Only the
// header lines are kept; they fill the preview slot, which is cleared first so no field of an
// earlier file remains.
void frmDadosCorrida::ClicaArquivo()
{
    QListWidgetItem* item = File11->currentItem();
    if (!item) return;
    const QString caminho = m_pasta + item->text();
    if (!QFileInfo(caminho).isFile()) {
        AtualizaArquivos(false);
        return;
    }
    // Marked as the pending file before the read, so it stays marked even when the read fails.
    m_registros.ArquivoPendente = caminho;
    QStringList linhas;
    QString erro;
    if (!LeLinhasArquivoTeste(caminho, linhas, erro)) {
        m_avisos.MostraAviso(erro, 2);
        return;
    }
    while (linhas.size() > cRegistrosTeste::LinhasCabecalhoLidas) linhas.removeLast();
    auto& previa = m_registros.DadosTeste[C::SlotPrevia];
    previa = {};
    PreencheCabecalho(std::span<const QString>(linhas.constData(), size_t(linhas.size())), previa);
    previa[C::Pasta] = m_pasta;
    previa[C::NomeArquivo] = item->text();
    // The file serves as a template; the name proposed for the new test is the next free one.
    QString nome;
    // A valid name proposes the next free name based on it, so the template file is never
    // overwritten; an invalid one is shown as it is.
    txtDados[0]->setText(NormalizaNomeTeste(item->text(), nome) == ResultadoNome::Valido ? NomeLivre(m_pasta, nome)
                                                                                        : item->text());
    txtNotas->setPlainText(QString(previa[C::Notas]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    lblDados[3]->setText(previa[C::Serie].trimmed());
    lblDados[2]->setText(DataHoraParaTela(previa[C::DataCriacao]));
    lblDados[7]->setText(DataHoraParaTela(previa[C::DataModificacao]));
    // The stored conditions as the live ones show: the unit in use, one decimal, this machine's
    // separator (a file keeps full precision in its writer's notation).
    auto condicao = [](const QString& texto, double (*converte)(double)) {
        const double v = LeNumero(texto);
        // Text that does not read as a number is shown trimmed, as written.
        return v == NaoNumero ? texto.trimmed() : FormataNumero(converte(v), 1);
    };
    lblDados[4]->setText(condicao(previa[C::PressaoAbs], ConvertePressaoAtm));
    lblDados[5]->setText(condicao(previa[C::Temperatura], ConverteTemperatura));
    lblDados[1]->setText(m_pasta);
}

// An unreadable root (for example a medium not ready) shows a message and keeps the current
// folder. Otherwise the root opens and its last file becomes the template.
void frmDadosCorrida::MudaDrive(int i)
{
    const QString raiz = Drive11->itemData(i).toString();
    if (!QDir(raiz).isReadable()) {
        m_avisos.Mensagem(QStringLiteral("O dispositivo selecionado não está pronto"));
        return;
    }
    AbrePasta(raiz, true);
}

// The file is deleted only after Yes. The list is refreshed either way; an empty list resets the
// form, and otherwise the same row number is selected, clamped to the end.
void frmDadosCorrida::ApagaArquivo()
{
    QListWidgetItem* item = File11->currentItem();
    if (!item) return;
    const int linha = File11->currentRow();
    const QString caminho = m_pasta + item->text();
    if (QFileInfo(caminho).isFile() && m_avisos.Pergunta(QStringLiteral("Deseja apagar o arquivo do disco?"))) {
        if (!QFile::remove(caminho))
            m_avisos.MostraAviso(QStringLiteral("Nao foi possível excluir o arquivo selecionado."), 2);
    }
    AtualizaArquivos(false);
    if (File11->count() == 0) {
        Restaura();
        return;
    }
    File11->setCurrentRow(qMin(linha, File11->count() - 1));
}

// The new name is trimmed; a name with bad characters is refused, and an empty or unchanged one
// does nothing. ".stf" is added unless present in any case: "Cab2" becomes "Cab2.stf". An existing
// name is refused, and after renaming the file is selected again.
void frmDadosCorrida::RenomeiaArquivo()
{
    QListWidgetItem* item = File11->currentItem();
    if (!item || !PedeTexto) return;
    const QString atual = item->text();
    QString novo = PedeTexto(QStringLiteral("Informe o novo nome para o arquivo:\r\n") + atual, atual).trimmed();
    if (!NomeValido(novo)) {
        m_avisos.MostraAviso(QStringLiteral("O nome digitado <") + novo + QStringLiteral("> contém caracteres inválidos."), 2);
        return;
    }
    if (novo.isEmpty() || novo == atual) return;
    if (!novo.endsWith(QLatin1String(".stf"), Qt::CaseInsensitive)) novo += QStringLiteral(".stf");
    if (QFileInfo::exists(m_pasta + novo)) {
        m_avisos.MostraAviso(QStringLiteral("O nome digitado <") + novo + QStringLiteral("> já existe no disco."), 2);
        return;
    }
    if (!QFile::rename(m_pasta + atual, m_pasta + novo)) {
        m_avisos.MostraAviso(QStringLiteral("Nao foi possível renomear o arquivo selecionado."), 2);
        return;
    }
    AtualizaArquivos(false);
    const auto achados = File11->findItems(novo, Qt::MatchExactly);
    if (!achados.isEmpty()) File11->setCurrentItem(achados.first());
}

// Resets the new-test slot and puts the form's name, diameters, mode, type and notes back to their
// blanks. The lifts, pressures and valve count are not changed.
void frmDadosCorrida::Restaura()
{
    RestauraNovoTeste(m_registros);
    txtDados[1]->setText(QStringLiteral("0"));
    txtDados[3]->setText(QStringLiteral("0"));
    cmbModo->setCurrentIndex(0);
    cmbTipo->setCurrentIndex(0);
    txtDados[0]->setText(QStringLiteral("Teste_001.stf"));
    txtNotas->setPlainText(QStringLiteral("Sem notas"));
}
