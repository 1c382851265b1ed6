#include "app/ui/frmgauges.h"

#include "display/ui/painelmotor.h"
#include "records/motor.h"
#include "app/ui/divisores.h"
#include "app/ui/geometriajanela.h"

#include "app/ui/configuracoes.h"
#include "extras/lancamentos.h"
#include "extras/ui/frmoculto.h"
#include "display/exportacomparacao.h"
#include "app/ui/painelcomparacao.h"
#include "app/ui/painelstatus.h"
#include "app/ui/teclasaquisicao.h"
#include "display/ui/graderesultados.h"
#include "display/ui/picturegrafico.h"
#include "records/ui/navegadortestes.h"
#include "records/ui/painelcorridas.h"
#include "records/ui/paineldadosensaio.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/manual.h"
#include "base/ui/icone.h"
#include "display/ui/painelgauges.h"
#include "display/ui/picturebox.h"
#include "firmware/ui/frmatualizafirmware.h"
#include "flow/ui/botoescalibracao.h"
#include "flow/ui/frmdebug.h"
#include "records/ui/frmdadoscorrida.h"
#include "records/ui/frmnotas.h"
#include "records/testesabertos.h"
#include "extras/ui/menuajuda.h"
#include "records/dadoscorrida.h"
#include "display/tabelaresultados.h"
#include "flow/ui/painelaovivo.h"
#include "flow/ui/painelcontrole.h"
#include "flow/ui/promptponto.h"
#include "flow/ui/sonsensaio.h"
#include "link/ui/frmconfigpc.h"
#include "link/ui/frminf.h"
#include "print/ui/painellogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// Splash window: closes after 2 s, or at once on a key or a click.
class frmAbertura : public QDialog
{
public:
    frmAbertura(QWidget* pai) : QDialog(pai, Qt::SplashScreen | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("frmAbertura"));
        AplicaIcone(this);
        auto* l = new QVBoxLayout(this);
        auto* titulo = new QLabel(TituloPrograma, this);
        titulo->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("Arial"), 28, QFont::Bold);
        titulo->setFont(f);
        auto* sub = new QLabel(QStringLiteral("Bancada de Fluxo de Ar"), this);
        sub->setAlignment(Qt::AlignCenter);
        l->addWidget(titulo);
        l->addWidget(sub);
        setStyleSheet(QStringLiteral("QDialog{background:#10305a;border:2px solid #c0c0c0} QLabel{color:white}"));
        resize(420, 200);
        QTimer::singleShot(2000, this, &QDialog::accept);
    }

protected:
    void keyPressEvent(QKeyEvent*) override { accept(); }
    void mousePressEvent(QMouseEvent*) override { accept(); }
};

} // namespace

frmGauges::frmGauges(const cOpcoesInicio& opcoes, QWidget* pai) : QMainWindow(pai), m_opcoes(opcoes)
{
    setObjectName(QStringLiteral("frmGauges"));
    m_avisosJanela = std::make_unique<cAvisosJanela>(this);
    m_sistema = new cSistema(m_avisosJanela.get(), this);
    m_debug = new frmDEBUG(this);
    FinalizaPrograma = [] { QCoreApplication::exit(0); };
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    setCentralWidget(centro);
    cSistema& s = *m_sistema;
    m_status = new cPainelStatus(s, centro);
    m_aoVivo = new cPainelAoVivo(s.Medicao, s.Controle, s.Disco, s.Config, centro);
    m_aoVivo->DefineSensorLevante(&s.SensorLevante);
    m_controles = new cPainelControle(s.Controle, s.Disco, s.Medicao, centro);
    m_gauges = new cPainelGauges(s.Medicao, s.Controle, s.Disco, s.Config, centro);
    m_comparacao = new cPainelComparacao(s, centro);
    m_comparacao->Dispoe = [this] { Dispoe(); };
    m_divisores = new cDivisoresAquisicao(centro);
    m_divisores->lembra = opcoes.lembraGeometria;
    if (opcoes.lembraGeometria) m_divisores->Carrega();
    m_divisores->Dispoe = [this] { Dispoe(); };
    m_gauges->AberturaAtual = [this] { return m_comparacao->AberturaAtual(); };
    m_calibracao = new cBotoesCalibracao(s.Calibracao, s.Config, s.Disco, centro);
    m_logos = new cPainelLogos(s.Corridas, s.Config, m_comparacao->picGrafico1->Grafico, Avisos(), centro);
    connect(m_logos, &cPainelLogos::logoFabricaClicado, this, [this] { AbrePaginaInicial(Avisos()); });
    connect(m_logos, &cPainelLogos::espacoMudou, this, &frmGauges::Dispoe);
    connect(m_debug, &frmDEBUG::jogoPedido, this, [this] { AbreJogo(m_debug, &Avisos()); });
    // The live panel shows the factor already.
    m_calibracao->lblFator->hide();
    connect(m_comparacao->fraDadosEnsaio, &cPainelDadosEnsaio::notasPedidas, this, &frmGauges::AbreNotas);
    // "I" with a dynamic test armed runs its pressure sweep.
    m_controles->AntesDeLigar = [this] { return m_sistema->Sequencia.IniciaSequenciaDinamica(); };
    m_teclas = new cTeclasAquisicao(*this, centro);
    // Hands-free tests: the next-point prompt, the sounds, no automatic capture under a window.
    m_prompt = new cPromptPonto(s.Sequencia, s.CapturaAutomatica, s.Controle, s.FlagTeste, s.Registros, centro);
    // The test state has no signal of its own for every change (a test armed, given up): the
    // prompt looks again at each live tick, and once a second without a bench; texts are set
    // only on change. No timer of its own, so the program is not woken for it.
    connect(&s, &cSistema::tickAtualizacao, m_prompt, &cPromptPonto::Atualiza);
    connect(m_prompt, &cPromptPonto::espacoMudou, this, [this] { QTimer::singleShot(0, this, [this] { Dispoe(); }); });
    connect(&s, &cSistema::leiturasPorSegundo, m_prompt, [this] { m_prompt->Atualiza(); });
    new cSonsEnsaio(s.Sequencia, s.Config, this);
    s.CapturaAutomatica.JanelaAberta = [] { return QApplication::activeModalWidget() != nullptr; };
    new cConfiguracoes(*this);
    CriaMenus();
    LigaJanela();
    // The window's own keys come before a focused button's (Space must not press "O").
    qApp->installEventFilter(this);
    // The smallest window the layout is made for; the program starts a little taller.
    setMinimumSize(1000, 660);
    resize(1000, 688);
    // Placed before the window is first shown.
    layout()->activate();
    Dispoe();
}

frmGauges::~frmGauges()
{
    // Every window and region goes while the system they borrow from still lives (the firmware
    // screen hands the port back as it closes).
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void frmGauges::DefineAvisos(cAvisos* avisos)
{
    m_sistema->DefineAvisos(avisos ? avisos : m_avisosJanela.get());
}

// ---- Menu bar ---------------------------------------------------------------------------------
// The whole menu bar, declared here in the order it reads. Each item's action lives with the part
// it drives; this function only says where the item goes, its text, mnemonic and shortcut.
void frmGauges::CriaMenus()
{
    auto item = [this](QMenu* menu, const QString& texto, const QString& nome) {
        QAction* a = menu->addAction(texto);
        a->setObjectName(nome);
        return a;
    };
    auto poe = [](QMenu* menu, QAction* a, const QString& texto) {
        a->setText(texto);
        menu->addAction(a);
        return a;
    };

    // Arquivo
    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    arquivo->setObjectName(QStringLiteral("menuArquivo"));
    menuNovoTeste = item(arquivo, QStringLiteral("&Novo Teste..."), QStringLiteral("menuNovoTeste"));
    menuNovoTeste->setShortcuts({QKeySequence(QStringLiteral("Ctrl+N")), QKeySequence(QStringLiteral("Ctrl+D"))});
    menuAbrirTeste = item(arquivo, QStringLiteral("&Abrir Teste..."), QStringLiteral("menuAbrirTeste"));
    menuAbrirTeste->setShortcut(QKeySequence::Open);
    arquivo->addSeparator();
    menuExpotar = item(arquivo, QStringLiteral("&Exportar Dados do Ensaio Atual (csv)..."), QStringLiteral("menuExpotar"));
    QAction* exportaComparacao = item(arquivo, QStringLiteral("Exportar &Comparação dos Testes Visíveis (csv)..."),
                                      QStringLiteral("menuExportarComparacao"));
    arquivo->addSeparator();
    poe(arquivo, m_logos->menu_Imprimir, QStringLiteral("&Imprimir Gráfico..."));
    poe(arquivo, m_logos->menuLoadLogo, QStringLiteral("Carregar &Logotipo do Usuário..."));
    arquivo->addSeparator();
    menuRestaurar = item(arquivo, QStringLiteral("&Restaurar Configuração Padrão"), QStringLiteral("menuRestaurar"));
    arquivo->addSeparator();
    menuSair = item(arquivo, QStringLiteral("&Sair"), QStringLiteral("menuSair"));

    // Comunicação
    QMenu* comunicacao = menuBar()->addMenu(QStringLiteral("&Comunicação"));
    comunicacao->setObjectName(QStringLiteral("menuComunicacao"));
    menuPortaSerial = item(comunicacao, QStringLiteral("&Porta Serial..."), QStringLiteral("menuPortaSerial"));
    menu_inf = item(comunicacao, QStringLiteral("&Informações da Eletrônica..."), QStringLiteral("menu_inf"));

    // Exibir
    QMenu* exibir = menuBar()->addMenu(QStringLiteral("&Exibir"));
    exibir->setObjectName(QStringLiteral("menuExibir"));
    menu_PID = item(exibir, QStringLiteral("Exibir Controle &PID"), QStringLiteral("menu_PID"));
    menu_PID->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    menu_PID->setEnabled(false);
    menu_TeladeGraficos = item(exibir, TextoMenuTela(false), QStringLiteral("menu_TeladeGraficos"));
    menu_TeladeGraficos->setShortcut(QKeySequence(Qt::Key_F8));

    // Configurações
    cConfiguracoes* cfg = ConfiguracoesDe(*this);
    QMenu* configuracoes = menuBar()->addMenu(QStringLiteral("C&onfigurações"));
    configuracoes->setObjectName(QStringLiteral("menuConfiguracoes"));
    cfg->menuGerais = item(configuracoes, QStringLiteral("&Gerais do Banco..."), QStringLiteral("menuGerais"));
    cfg->menuEscalas = item(configuracoes, QStringLiteral("&Escalas..."), QStringLiteral("menu_escalas"));
    cfg->menuEscalas->setShortcut(QKeySequence(Qt::Key_F4));
    cfg->menuEntradas = item(configuracoes, QStringLiteral("Entradas &Analógicas..."), QStringLiteral("menuEntradas"));
    cfg->menuEntradas->setShortcut(QKeySequence(Qt::Key_F3));

    // Ajuda
    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("A&juda"));
    ajuda->setObjectName(QStringLiteral("menuAjuda"));
    QAction* manual = item(ajuda, QStringLiteral("&Manual"), QStringLiteral("menuManual"));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    menuVerificarAtualizacao = item(ajuda, QStringLiteral("&Verificar Atualização (Web Site da Kelvarto)"),
                                    QStringLiteral("menuVerificarAtualizacao"));
    QAction* remoto = item(ajuda, QStringLiteral("Acesso &Remoto"), QStringLiteral("menuAcessoRemoto"));
    ajuda->addSeparator();
    QAction* versao = item(ajuda, QStringLiteral("Versão do &Software"), QStringLiteral("menuVersao"));

    // What the items do.
    connect(menuNovoTeste, &QAction::triggered, this, &frmGauges::NovoTeste);
    connect(menuAbrirTeste, &QAction::triggered, this, &frmGauges::AbreTeste);
    connect(menuExpotar, &QAction::triggered, this, [this] { m_sistema->ExportaCsv(); });
    connect(exportaComparacao, &QAction::triggered, this, [this] {
        std::array<bool, NumCurvas> visiveis{};
        std::array<QString, NumCurvas> nomes;
        for (int i = 0; i < NumCurvas; ++i) {
            visiveis[size_t(i)] = m_sistema->Corridas.Visivel(i);
            nomes[size_t(i)] = m_sistema->Corridas.NomeExibido(i);
        }
        ExportaComparacaoCsv(m_sistema->Registros, visiveis, nomes, Avisos(), LePreferenciasMotor().LimiteVelocidadeMS);
    });
    connect(menuRestaurar, &QAction::triggered, this, &frmGauges::RestauraConfiguracaoPadrao);
    connect(menuSair, &QAction::triggered, this, &frmGauges::Encerra);
    connect(menuPortaSerial, &QAction::triggered, this, [this] {
        frmConfigPC* j = JanelaPorta();
        j->show();
        j->raise();
        j->activateWindow();
    });
    connect(menu_inf, &QAction::triggered, this, &frmGauges::MenuInformacoes);
    connect(menu_PID, &QAction::triggered, this,
            [this] { AbreFechaPID(!m_controles->lblFundoConfPID->isVisible()); });
    connect(menu_TeladeGraficos, &QAction::triggered, this,
            [this] { m_comparacao->MostraVisualizacao(!m_comparacao->TelaVisualizacao); });
    connect(cfg->menuGerais, &QAction::triggered, cfg, &cConfiguracoes::AbreGerais);
    connect(cfg->menuEscalas, &QAction::triggered, cfg, &cConfiguracoes::AbreEscalas);
    connect(cfg->menuEntradas, &QAction::triggered, cfg, &cConfiguracoes::AbreEntradas);
    connect(manual, &QAction::triggered, this, [this] { AbreManual(SecaoManual::Principal, Avisos()); });
    LigaAcoesAjuda(menuVerificarAtualizacao, remoto, versao, this, Avisos());
}

QString frmGauges::TextoMenuTela(bool visualizacao)
{
    return visualizacao ? QStringLiteral("&Tela de Aquisição") : QStringLiteral("&Tela de Visualização");
}
// ---- End of the menu bar ----------------------------------------------------------------------

void frmGauges::LigaJanela()
{
    cSistema& s = *m_sistema;
    connect(&s, &cSistema::conectado, this, [this] { menu_PID->setEnabled(m_sistema->Controle.MenuPidHabilitado); });
    connect(&s.Enlace, &cEnlace::falhaGraveSerial, this, &frmGauges::Encerra);
    connect(&s, &cSistema::medicoesAtualizadas, this, &frmGauges::AtualizaMostradores);
    connect(&s.Timer_StatusCondicoes, &QTimer::timeout, m_aoVivo, &cPainelAoVivo::CoresAlarmes);
    connect(m_controles, &cPainelControle::fechaPIDPedido, this, [this] { AbreFechaPID(false); });
    connect(m_comparacao, &cPainelComparacao::telaMudou, this, [this](bool vis) {
        menu_TeladeGraficos->setText(TextoMenuTela(vis));
    });
    // A click on the state text asks for a capture, as Space does.
    m_status->lblFlagTeste->installEventFilter(this);
}

void frmGauges::AtualizaMostradores()
{
    m_gauges->Atualiza();
    m_aoVivo->AtualizaMostradores();
    m_controles->DesenhaPotencia(m_sistema->Medicao.Medicoes.PotenciaMotor);
}

void frmGauges::MostraAbertura()
{
    frmAbertura abertura(this);
    abertura.exec();
}

void frmGauges::Carrega()
{
    cSistema& s = *m_sistema;
    s.PreparaInicio(PastaPrograma());
    CarregaLogotipos();
    AjusteTitulo = style()->pixelMetric(QStyle::PM_TitleBarHeight) * 15 - 285;
    m_avisosJanela->AjusteTitulo = AjusteTitulo;
    setWindowTitle(TituloPrograma + QStringLiteral(" - Ensaios "));
    AplicaIcone(this);
    frmGaugesEmFoco = false;
    LayoutPronto = false;
    m_gauges->Pronto = false;
    m_status->AtualizaFlagTeste();

    // The engineering window records the log while visible, so it opens before anything logs.
    m_debug->setProperty("ModoDepuracao", s.ModoDepuracao);
    if (s.ModoDepuracao) m_debug->show();

    s.CarregaInicio();
    m_controles->txtSetPoint->setText(s.Controle.TextoSetPoint);
    m_status->AtualizaBotoesAdEx();
    resize(qMax(width(), 1000), (AjusteTitulo + 10610) / 15 - style()->pixelMetric(QStyle::PM_TitleBarHeight));

    if (m_opcoes.mostrarAbertura) MostraAbertura();

    s.IniciaLeitura(m_opcoes.linhaComando);

    m_controles->DesenhaPotencia(0);
    move(100 / 15, 10 / 15);
    LayoutPronto = true;
    m_gauges->Pronto = true;
    Dispoe();
    // A stored test named on the command line is shown where stored tests are browsed.
    if (s.ModoNavegacao) {
        m_comparacao->MostraVisualizacao(true);
        m_comparacao->Navegador->MostraArquivo(s.ArquivoPendente);
    }
    m_comparacao->Redesenha();
    s.Disco.SteperOrificio(1);
}

void frmGauges::RestauraConfiguracaoPadrao()
{
    const bool sim = Avisos().Pergunta(QStringLiteral("ATENÇÃO: Suas configurações atuais serão perdidas!!! Continuar?") +
                                       QStringLiteral("\n\n               Não maximize o programa durante esta operação."));
    if (!sim) return;
    m_sistema->GravaConfiguracaoPadrao();
    setWindowState(Qt::WindowNoState);
    Carrega();
    // The slot panel, the table, the graph and the summary show the slots as reloaded.
    m_comparacao->Redesenha();
}

void frmGauges::Encerra()
{
    if (m_encerrando) return;
    m_encerrando = true;
    if (m_opcoes.lembraGeometria && isVisible()) GuardaGeometriaJanela(this);
    m_debug->setWindowTitle(QStringLiteral("Encerrando..."));
    m_debug->showMinimized();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this) w->hide();
    hide();
    // The program ends once the bench took the fan-off (or its tries ran out) and the files
    // are written; the event loop runs meanwhile.
    m_sistema->Encerra([this] {
        if (FinalizaPrograma) FinalizaPrograma();
    });
}

bool frmGauges::eventFilter(QObject* alvo, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && m_status && alvo == m_status->lblFlagTeste) {
        TeclaEspaco();
        return true;
    }
    // The window's keys come before those of the focused control (Space must not press "O").
    if (e->type() == QEvent::KeyPress && m_teclas && m_teclas->TrataTecla(alvo, static_cast<QKeyEvent*>(e)))
        return true;
    return QMainWindow::eventFilter(alvo, e);
}

void frmGauges::keyPressEvent(QKeyEvent* e)
{
    if (m_teclas->TrataTecla(this, e)) return;
    QMainWindow::keyPressEvent(e);
}

void frmGauges::NovoTeste()
{
    cSistema& s = *m_sistema;
    // On the visualisation screen the new-test action belongs to the test form's own flow.
    if (m_comparacao->TelaVisualizacao) return;
    if (s.Medicao.FirmwareDesatualizado) {
        Avisos().MostraAviso(QStringLiteral("ATUALIZAÇÃO DE FIRMWARE NECESSÁRIA\r\n\r\nENSAIO CANCELADO"), 15);
        return;
    }
    frmDadosCorrida form(s.Registros, s.Config, Avisos(), [this](const cDefinicaoTeste& d) {
        cSistema& s = *m_sistema;
        s.DefineTipoProximoTeste(s.Registros.TipoProximoTeste());
        s.CapturaAutomatica.DefineOpcoes(d.MaosLivres, Avisos());
        s.Sequencia.ArmaTeste(d);
        s.Config.EixoHorizontal = d.Dinamico ? 27 : 29;
        m_comparacao->picGrafico1->Grafico.VariavelX = quint8(s.Config.EixoHorizontal);
        m_comparacao->TestePreparado(d.LevanteEmGraus);
    }, this);
    QString pasta = s.Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::Pasta];
    if (pasta.isEmpty()) pasta = RaizDados();
    form.DefinePasta(pasta);
    form.DefineCondicoes({s.Medicao.Medicoes.PressaoAtm, s.Medicao.Medicoes.TemperaturaAmbiente, s.Enlace.NumeroSerie});
    form.exec();
    s.Corridas.AtualizaDados();
}

void frmGauges::AbreNotas()
{
    cSistema& s = *m_sistema;
    if (!PodeEditarNotas(s.Registros)) return;
    frmNotas notas(s.Registros, s.EntradasArquivo(), Avisos(), this);
    // The summary shows the slot just edited, with the note as saved.
    connect(&notas, &frmNotas::notasGravadas, this, [this] {
        m_sistema->Corridas.AtualizaResumo();
        // The engine data may have changed with them.
        m_comparacao->AtualizaMotor();
    });
    notas.exec();
}

void frmGauges::AbreTeste() { AbreTesteEmSlotLivre(m_sistema->Corridas, Avisos()); }

// Space asks for a capture (the sequence ignores it unless a stable point can be taken).
void frmGauges::TeclaEspaco() { m_sistema->Sequencia.CapturaDoOperador(); }

void frmGauges::closeEvent(QCloseEvent* e)
{
    Encerra();
    e->accept();
}

void frmGauges::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) {
        frmGaugesEmFoco = isActiveWindow();
        if (frmGaugesEmFoco)
            setWindowTitle(TituloPrograma + QStringLiteral(" - Ensaios  -  ") +
                           m_sistema->Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::Pasta]);
    }
    QMainWindow::changeEvent(e);
}

void frmGauges::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Dispoe();
}

void frmGauges::AbreFechaPID(bool abrir)
{
    menu_PID->setCheckable(true);
    menu_PID->setChecked(abrir);
    m_controles->MostraPID(abrir);
    QLabel* flag = m_status->lblFlagTeste;
    if (abrir) {
        const int w = flag->width();
        EscalaFonteStatus = w >= 430 ? 2 : (w - 200) / 280.0 + 1;
    } else {
        EscalaFonteStatus = 2;
    }
    QFont f = flag->font();
    f.setPointSizeF(qMax(6.0, 8 * EscalaFonteStatus));
    flag->setFont(f);
    Dispoe();
}

// Every control's place for the window's size. Controls are placed from the start (the window
// never shows them unplaced, not even behind the first messages of start-up).
void frmGauges::Dispoe()
{
    if (isMinimized() || !m_comparacao) return;
    const QWidget* c = centralWidget();
    const int sw = c->width(), sh = c->height();
    cPainelGauges& g = *m_gauges;
    cPainelControle& k = *m_controles;
    cPainelStatus& st = *m_status;

    // Rows along the bottom: the state text, and above it the fan, orifice, power and
    // set-point controls, grown with the window (1 at the smallest window).
    const double escala = qBound(1.0, qMin(sw / 1000.0, sh / 640.0), 2.0);
    k.Dimensiona(escala);
    const int topoLinha = sh - 48;
    const int fundoControles = topoLinha + 9;
    const int topoControles = fundoControles - k.fraOrificios->height();
    const int xFlag = sw - 118;

    cPainelComparacao& cp = *m_comparacao;
    const bool vis = cp.TelaVisualizacao;
    // A running test's prompt has a band of its own under the top band: the slots, Cal/Zero, the
    // test data and the live values stay in view (the table, the graph and the dials move down).
    const bool faixaPrompt = !vis && m_prompt && m_prompt->QuerEspaco();
    const int alturaPrompt = faixaPrompt ? qBound(84, sh / 7, 150) : 0;
    const int topoFaixa = 140 + alturaPrompt;
    // The graph never reaches into the control row.
    const int fundoUtil = topoControles - 6;
    const int xGrafico = int(sw * 0.17 + 20);
    // The table/graph column is as wide as the operator dragged it, the dials keep 180 px.
    cDivisoresAquisicao& dv = *m_divisores;
    const int larguraPadrao = int(sw * 0.42);
    const int fimColuna = int(sw * 0.87);
    // The handle sits 3 px right of the column's edge.
    dv.DefineFaixaColuna(xGrafico + 3, fimColuna + 3);
    const int larguraGrafico =
        dv.RazaoColuna() > 0 ? qBound(int(sw * 0.3), qRound(dv.RazaoColuna() * (fimColuna - xGrafico)),
                                      qMax(int(sw * 0.3), fimColuna - xGrafico - 12 - 180))
                             : larguraPadrao;
    const int deltaColuna = larguraGrafico - larguraPadrao;
    // Acquisition screen on a wide window: the results table takes the width all its columns
    // need (eight whole rows high); the two dials move below it, beside the graph, and the bar
    // keeps the right edge, as long as each keeps a useful size. Otherwise the table shares the
    // graph's width and scrolls sideways.
    const int larguraTabelaToda = cp.Grid1->LarguraNecessaria();
    const int alturaOitoLinhas = cp.Grid1->AlturaParaLinhas(8, larguraTabelaToda);
    const int xBarraLarga = qMax(int(sw * 0.87), xGrafico + larguraTabelaToda + 8);
    const int xDials = xGrafico + larguraGrafico + 12;
    const bool tabelaLarga = !vis && larguraTabelaToda > larguraGrafico && sw - 8 - xBarraLarga >= 140 &&
                             fundoUtil - (topoFaixa + alturaOitoLinhas + 8) >= 360 && xBarraLarga - 8 - xDials >= 300;
    // The table's height: eight rows, or where the operator dragged it (the graph keeps 100 px).
    dv.DefineFaixaTabela(topoFaixa, fundoUtil);
    const int alturaDuasLinhas = cp.Grid1->AlturaParaLinhas(2, tabelaLarga ? larguraTabelaToda : larguraGrafico) + 4;
    const int alturaTabelaLarga =
        dv.RazaoTabela() > 0 ? qBound(alturaDuasLinhas, qRound(dv.RazaoTabela() * (fundoUtil - topoFaixa)),
                                      qMax(alturaDuasLinhas, fundoUtil - topoFaixa - 106))
                             : alturaOitoLinhas;
    const QRect areaDials(xDials, topoFaixa + alturaTabelaLarga + 8, xBarraLarga - 8 - xDials,
                          fundoUtil - (topoFaixa + alturaTabelaLarga + 8));

    // Dials and bar, faces redrawn for the new sizes.
    if (tabelaLarga) {
        const int alturaGauge1 = int(areaDials.height() * 0.55);
        g.picGauget->setGeometry(areaDials.x(), areaDials.y(), areaDials.width(), alturaGauge1);
        const int largura2 = int(areaDials.width() * 0.75);
        g.picGauge2->setGeometry(areaDials.x() + (areaDials.width() - largura2) / 2, areaDials.y() + alturaGauge1 + 1,
                                 largura2, areaDials.height() - alturaGauge1 - 1);
        g.picVertical->setGeometry(xBarraLarga, 192 - 40 + alturaPrompt, sw - 8 - xBarraLarga,
                                   qMax(120, int(sh * 0.64 - 90) - alturaPrompt));
    } else {
        // Under a prompt band the first dial and the bar start lower and are shorter.
        // A dragged column moves the dials' left edge; they keep their proportions.
        const int xGauge1 = int(sw * 0.62) + deltaColuna, larguraGauge1 = int(sw * 0.235) - deltaColuna;
        g.picGauget->setGeometry(xGauge1, 178 - 40 + alturaPrompt, larguraGauge1,
                                 qMax(90, int(sh * 0.36 - 18) - alturaPrompt));
        // On the shortest windows the second dial would start a pixel inside the first.
        const int topoGauge2 = qMax(int(sh * 0.58 + 18) - 40, g.picGauget->geometry().bottom() + 1);
        const double escalaDials = double(larguraGauge1) / (sw * 0.235);
        if (deltaColuna == 0)
            g.picGauge2->setGeometry(int(sw * 0.654), topoGauge2, int(sw * 0.17), int(sh * 0.35 - 66));
        else
            g.picGauge2->setGeometry(xGauge1 + int(sw * 0.034 * escalaDials), topoGauge2, int(sw * 0.17 * escalaDials),
                                     int(sh * 0.35 - 66));
        g.picVertical->setGeometry(int(sw * 0.87), 192 - 40 + alturaPrompt, int(sw * 0.11),
                                   qMax(120, int(sh * 0.64 - 90) - alturaPrompt));
    }
    g.RedesenhaFundos();

    // Live panel: the left column, from under the intake/exhaust buttons down to the state text.
    const QRect aoVivo(4, 40, int(sw * 0.17 - 10), topoLinha + 10 - 6 - 40);
    m_aoVivo->fraRT->setGeometry(aoVivo);

    // Control row, right to left: set-point steps and box, power bar, orifices, fan buttons.
    const int xMais = sw - 6 - k.cmdSetPointMaisMenos[0]->width();
    k.cmdSetPointMaisMenos[0]->move(xMais, topoControles);
    const int xTexto = xMais - 2 - k.txtSetPoint->width();
    k.txtSetPoint->move(xTexto, topoControles);
    const int xMenos = xTexto - 2 - k.cmdSetPointMaisMenos[1]->width();
    k.cmdSetPointMaisMenos[1]->move(xMenos, topoControles);
    // What the set-point controls, named just above it.
    k.lblModoControle->setGeometry(xMenos - 70, topoControles - 18, xMais + k.cmdSetPointMaisMenos[0]->width() - xMenos + 70, 16);
    const int xPotencia = qMin(xFlag, xMenos) - 4 - k.fraPotMotor->width();
    k.fraPotMotor->move(xPotencia, topoControles);
    const int xOrificios = xPotencia - 4 - k.fraOrificios->width();
    k.fraOrificios->move(xOrificios, topoControles);
    const int larguraFan = k.optLigaDesliga[0]->width();
    k.optLigaDesliga[1]->move(xOrificios - 8 - larguraFan, topoControles);
    k.optLigaDesliga[0]->move(xOrificios - 12 - 2 * larguraFan, topoControles);
    // "Novo Teste" grows with the fan buttons beside it (one type scale along the row).
    QFont fonteLocal = m_teclas->cmdLocal->font();
    fonteLocal.setPointSizeF(QFont().pointSizeF() * qMin(escala, 1.6));
    m_teclas->cmdLocal->setFont(fonteLocal);
    const int larguraLocal = qMax(int(96 * qMin(escala, 1.6)), m_teclas->cmdLocal->sizeHint().width());
    m_teclas->cmdLocal->setGeometry(k.optLigaDesliga[0]->x() - 8 - larguraLocal, topoControles, larguraLocal,
                                    k.optLigaDesliga[0]->height());
    const int larguraFlag = qMax(100, m_teclas->cmdLocal->x() - 13);
    st.lblFlagTeste->setGeometry(8, topoLinha + 10, larguraFlag, 36);
    st.lblFlag[0]->move(sw - 118, sh - 48);
    st.lblFlag[1]->move(sw - 118, sh - 48 + 24);

    // PID panel at its own size, right of the live panel and just above the control row.
    const QSize pid = k.lblFundoConfPID->sizeHint().expandedTo(k.lblFundoConfPID->minimumSizeHint());
    k.lblFundoConfPID->setGeometry(aoVivo.right() + 10, topoControles - 6 - pid.height(), pid.width(), pid.height());

    // Comparison region. Top band: the screen toggles, the slot panel and the test data panel.
    // The screen toggles follow the intake/exhaust buttons; the slot panel comes after them.
    cp.tbtnVariaveisW->setGeometry(126, 4, 48, 30);
    cp.tbtnGraficoW->setGeometry(176, 4, 48, 30);
    const int xCorridas = qMax(xGrafico, 230);
    const int xDados = int(sw * 0.625);
    // Calibration and zeroing in a narrow column right of the slot panel, then the logos.
    const int larguraCal = 56;
    const QSize corridas = cp.fraCorridas->sizeHint();
    const int livre = xDados - xCorridas - corridas.width() - (6 + larguraCal + 2) - 4;
    const int reservaLogos = m_logos->Reserva(livre);
    const int larguraCorridas = qMax(corridas.width(), livre + corridas.width() - reservaLogos);
    cp.fraCorridas->setGeometry(xCorridas, 4, larguraCorridas, 132);
    const int xCal = xCorridas + larguraCorridas + 6;
    m_calibracao->cmdCal->setGeometry(xCal, 8, larguraCal, 28);
    m_calibracao->cmdZerar->setGeometry(xCal, 42, larguraCal, 28);
    cp.fraDadosEnsaio->setGeometry(xDados, 4, sw - xDados - 5, 132);
    m_logos->Dispoe(xCal + larguraCal + 2, xDados - 2, 4, 132);
    m_logos->Dispoe(xCorridas + larguraCorridas + 6 + 72, xDados, 4, 132);
    m_teclas->cmdLocal->setVisible(!vis);
    for (QWidget* w : {static_cast<QWidget*>(m_aoVivo->fraRT), static_cast<QWidget*>(g.picGauget),
                       static_cast<QWidget*>(g.picGauge2), static_cast<QWidget*>(g.picVertical)}) {
        w->setVisible(!vis);
        w->setEnabled(!vis);
    }
    if (vis) {
        int xDivisor = int(sw * cp.RazaoDivisor);
        xDivisor = qBound(10, xDivisor, sw - 300);
        cp.lblCO->setGeometry(xDivisor, topoFaixa, 6, qMax(50, fundoUtil - topoFaixa));
        const int altura = qMax(120, fundoUtil - topoFaixa);
        const QRect grafico(xDivisor + 10, topoFaixa, (sw - xDivisor) / 2 + 20, altura);
        cp.picGrafico1->setGeometry(grafico);
        const int xTabela = grafico.right() + 12;
        // The engine panel under the table, when a test has engine data.
        const int alturaTabela = qMax(80, altura - 45);
        const int alturaMotor = cp.fraAnaliseMotor->TemDados() ? qMin(cp.fraAnaliseMotor->AlturaIdeal(), alturaTabela / 2) : 0;
        cp.Grid1->setGeometry(xTabela, topoFaixa, qMax(100, sw - xTabela - 6), alturaTabela - alturaMotor);
        cp.fraAnaliseMotor->setGeometry(xTabela, topoFaixa + alturaTabela - alturaMotor, qMax(100, sw - xTabela - 6), alturaMotor);
        // Dragged to the far left the browser keeps its previous width.
        if (xDivisor > 10) cp.Navegador->setGeometry(4, topoFaixa, xDivisor - 10, altura);
        cp.lblCO->raise();
    } else if (tabelaLarga) {
        cp.Grid1->setGeometry(xGrafico, topoFaixa, larguraTabelaToda, alturaTabelaLarga);
        const int topo = topoFaixa + alturaTabelaLarga + 6;
        cp.picGrafico1->setGeometry(xGrafico, topo, larguraGrafico, qMax(100, fundoUtil - topo));
        dv.linhaTabela->setGeometry(xGrafico, topoFaixa + alturaTabelaLarga, larguraTabelaToda, 6);
        dv.linhaColuna->setGeometry(xGrafico + larguraGrafico + 3, topo, 6, qMax(100, fundoUtil - topo));
    } else {
        const int SH = sh + 40;
        // The table shows at least six whole rows, as long as the graph below keeps 200 px
        // (large font settings make rows taller); the graph takes what is left. A dragged
        // handle gives the graph all the height below it.
        const int seisLinhas = topoFaixa + cp.Grid1->AlturaParaLinhas(6, larguraGrafico) + 4;
        int topo = qMax(int(SH * 0.47) - 40, qMin(seisLinhas, fundoUtil - 200));
        int altura = qMax(100, qMin(int(SH * 0.57 - 95), fundoUtil - topo));
        if (dv.RazaoTabela() > 0) {
            topo = topoFaixa + alturaTabelaLarga + 4;
            altura = qMax(100, fundoUtil - topo);
        }
        cp.picGrafico1->setGeometry(xGrafico, topo, larguraGrafico, altura);
        cp.Grid1->setGeometry(xGrafico, topoFaixa, larguraGrafico, qMax(60, topo - topoFaixa - 4));
        dv.linhaTabela->setGeometry(xGrafico, topoFaixa + cp.Grid1->height(), larguraGrafico, 5);
        dv.linhaColuna->setGeometry(xGrafico + larguraGrafico + 3, topoFaixa, 6, qMax(100, fundoUtil - topoFaixa));
    }
    dv.linhaTabela->setVisible(!vis);
    dv.linhaColuna->setVisible(!vis);
    cp.fraAnaliseMotor->setVisible(vis && cp.fraAnaliseMotor->TemDados());
    if (!vis) {
        dv.linhaTabela->raise();
        dv.linhaColuna->raise();
    }
    // Next-point prompt of a running test: over the top band (slots, calibration, logos, test
    // data), clear of every live value.
    if (m_prompt) {
        m_prompt->Posiciona(QRect(xGrafico, 140, sw - 4 - xGrafico, qMax(0, alturaPrompt - 4)), !vis && faixaPrompt);
    }
}

frmConfigPC* frmGauges::JanelaPorta()
{
    if (!m_porta) m_porta = new frmConfigPC(m_sistema->Enlace, m_sistema->Conexao, Avisos(), this);
    return m_porta;
}

frmInf* frmGauges::JanelaInformacoes()
{
    if (!m_inf) {
        const cFlagTeste& flag = m_sistema->FlagTeste;
        m_inf = new frmInf(m_sistema->Enlace, m_sistema->Conexao, Avisos(),
                           [&flag] { return flag.TextoFlagTeste == QLatin1String("Aguardando Novo Teste"); }, this);
        m_inf->AbreFirmware = [this] {
            frmAtualizaFirmware firmware(m_sistema->Enlace, m_sistema->Conexao, Avisos(), m_sistema->ModoDepuracao,
                                         m_sistema->Registros.PastaInicialDialogo, this);
            firmware.exec();
            firmware.FinalizarForm();
        };
    }
    return m_inf;
}

void frmGauges::MenuInformacoes()
{
    cSistema& s = *m_sistema;
    if (s.FlagTeste.TextoFlagTeste != QLatin1String("Aguardando Novo Teste") && !s.Enlace.BancoDesconectado()) {
        Avisos().MostraAviso(QStringLiteral("Aguarde... No momento não é possivel verificar os dados do Equipamento."), 4);
        return;
    }
    frmInf* j = JanelaInformacoes();
    j->show();
    j->raise();
    j->activateWindow();
}

void frmGauges::CarregaLogotipos() { m_logos->CarregaLogotipos(); }
