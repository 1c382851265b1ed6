/*
 * Builds the main window around one shared cSistema: the constructor creates the notices, the
 * system object, the debug window, the controls, menus and live panels, then connects the system's
 * signals to the labels. Carrega is the separate start-up sequence that must follow construction,
 * since it writes into txtSetPoint and the live panels. It reads the settings, prepares the
 * new-test slot, and then either loads a test file named on the command line or opens the port.
 * Encerra is the single shutdown path: it saves the settings, stops the system's timers, closes
 * the port and calls FinalizaPrograma. Settings are written back only if they were read.
 */
#include "frmgauges.h"

#include "../display/cmontafundogauge.h"
#include "../display/cvertical.h"
#include "../link/caminhos.h"
#include "../link/frmconfigpc.h"
#include "../link/frminf.h"
#include "aguarda.h"
#include "frmdebug.h"
#include "manual.h"
#include "funcoes.h"
#include "registro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

bool LeArquivoDepuracao(const QString& caminho)
{
    QFile f(caminho);
    // A file that cannot be opened, or does not exist, simply leaves debug mode off.
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray primeira = f.readLine(4096);
    // Decoded as Latin-1 and trimmed before the upper-case compare, so a first line "sdebug\r\n"
    // also matches.
    return QString::fromLatin1(primeira).trimmed().toUpper() == QLatin1String("SDEBUG");
}

QString LimpaLinhaComando(const QString& linha)
{
    // For example, "\"C:/a b.stf\"" becomes "C:/a b.stf": inner quotes turn into spaces, and only
    // the outer spaces are removed by trimming.
    return QString(linha).replace(QLatin1Char('"'), QLatin1Char(' ')).trimmed();
}

bool EhArquivoDeTeste(const QString& texto)
{
    if (texto.isEmpty()) return false;
    const QFileInfo info(texto);
    // The ".STF" test is a substring match on the upper-cased text, so an existing file
    // "x.stf.bak" also counts as a test file.
    return info.exists() && info.isFile() && texto.toUpper().contains(QLatin1String(".STF"));
}

namespace {

// Splash window: closes after 2 s, or at once on a key or a click.
class frmAbertura : public QDialog
{
public:
    // A frameless splash dialog. MostraAbertura runs it with exec, so start-up waits until it is
    // accepted.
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
        // The timer is parented to the dialog, so a key or a click that accepts earlier leaves no
        // pending call behind.
        QTimer::singleShot(2000, this, &QDialog::accept);
    }

protected:
    void keyPressEvent(QKeyEvent*) override { accept(); }
    void mousePressEvent(QMouseEvent*) override { accept(); }
};

// With comFundo false the fundo argument is ignored and only the text colour is set.
QString EstiloRotulo(quint32 texto, quint32 fundo, bool comFundo)
{
    QString s = QStringLiteral("color:%1;").arg(CorVB(texto).name());
    if (comFundo) s += QStringLiteral("background-color:%1;").arg(CorVB(fundo).name());
    return s;
}

} // namespace

frmGauges::frmGauges(const cOpcoesInicio& opcoes, QWidget* pai) : QMainWindow(pai), m_opcoes(opcoes)
{
    setObjectName(QStringLiteral("frmGauges"));
    m_avisosJanela = std::make_unique<cAvisosJanela>(this);
    m_avisos = m_avisosJanela.get();
    m_sistema = new cSistema(m_avisos, this);
    m_debug = new frmDEBUG(this);
    FinalizaPrograma = [] {
        // Inside a nested wait the event loop cannot unwind cleanly: end the process now;
        // every file was written and closed before this point.
        if (ProfundidadeEspera() > 0) std::_Exit(0);
        QCoreApplication::exit(0);
    };
    CriaControles();
    CriaMenus();
    CriaPaineisAoVivo();
    LigaSistema();
}

frmGauges::~frmGauges() = default;

void frmGauges::DefineAvisos(cAvisos* avisos)
{
    // A null argument goes back to the window-based notices owned by m_avisosJanela. The system
    // object always receives the same pointer as the window.
    m_avisos = avisos ? avisos : m_avisosJanela.get();
    m_sistema->DefineAvisos(m_avisos);
}

void frmGauges::CriaControles()
{
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    setCentralWidget(centro);

    lblFlagTeste = new QLabel(centro);
    lblFlagTeste->setObjectName(QStringLiteral("lblFlagTeste"));
    lblFlagTeste->setAlignment(Qt::AlignCenter);
    lblFlagTeste->setAutoFillBackground(true);
    lblFlagTeste->setFrameShape(QFrame::Panel);
    lblFlagTeste->setFrameShadow(QFrame::Sunken);

    for (int i = 0; i < 2; ++i) {
        lblFlag[i] = new QLabel(centro);
        lblFlag[i]->setObjectName(QStringLiteral("lblFlag_%1").arg(i));
        lblFlag[i]->setAlignment(Qt::AlignCenter);
        lblFlag[i]->setCursor(Qt::PointingHandCursor);
        // The window filters these labels, so a click on either one restarts the bench search in
        // eventFilter.
        lblFlag[i]->installEventFilter(this);
        lblFlag[i]->resize(112, 22);
        lblFlag[i]->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
        lblFlag[i]->setAutoFillBackground(true);
    }
    lblFlag[0]->setToolTip(QStringLiteral("Clique para Reiniciar a Comunicação com o Gardo."));

    for (int i = 0; i < 2; ++i) {
        tbtnAdEx[i] = new QToolButton(centro);
        tbtnAdEx[i]->setObjectName(QStringLiteral("tbtnAdEx_%1").arg(i));
        tbtnAdEx[i]->setIconSize(QSize(48, 24));
        tbtnAdEx[i]->setToolTip(i == 0 ? QStringLiteral("Admissão") : QStringLiteral("Exaustão"));
        tbtnAdEx[i]->setVisible(false);
        tbtnAdEx[i]->move(8 + i * 58, 4);
        tbtnAdEx[i]->resize(56, 30);
        connect(tbtnAdEx[i], &QToolButton::clicked, this, [this, i] {
            // The same type text is written to the system, to the new-test slot and, through
            // AtualizaBotoesAdEx, into the pictures. All three must use the exact strings
            // "Admissão" and "Exaustão".
            m_sistema->TipoProximoTeste = i == 0 ? QStringLiteral("Admissão") : QStringLiteral("Exaustão");
            m_sistema->Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::Tipo] =
                m_sistema->TipoProximoTeste;
            // Button 1 takes TabelaConstantes[7] only when the bench has a separate exhaust. In
            // every other case TabelaConstantes[1] is used.
            m_sistema->ConstanteFluxo = (i == 1 && m_sistema->BancoComExaustaoSeparada())
                                            ? m_sistema->TabelaConstantes[7]
                                            : m_sistema->TabelaConstantes[1];
            AtualizaBotoesAdEx();
        });
    }
}

void frmGauges::CriaMenus()
{
    QMenu* arquivo = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    menuRestaurar = arquivo->addAction(QStringLiteral("Restaurar Configuração Padrão"));
    menuRestaurar->setObjectName(QStringLiteral("menuRestaurar"));
    connect(menuRestaurar, &QAction::triggered, this, &frmGauges::RestauraConfiguracaoPadrao);
    arquivo->addSeparator();
    menuSair = arquivo->addAction(QStringLiteral("Sair"));
    menuSair->setObjectName(QStringLiteral("menuSair"));
    connect(menuSair, &QAction::triggered, this, &frmGauges::Encerra);

    // Traced order of the File menu: separator, Export, separator, Restore, separator, Exit. Each
    // insert goes in just before menuRestaurar.
    arquivo->insertSeparator(menuRestaurar);
    menuExpotar = new QAction(QStringLiteral("Exportar Dados do Ensaio Atual (csv)"), this);
    menuExpotar->setObjectName(QStringLiteral("menuExpotar"));
    arquivo->insertAction(menuRestaurar, menuExpotar);
    arquivo->insertSeparator(menuRestaurar);
    connect(menuExpotar, &QAction::triggered, this, &frmGauges::ExportaCsv);

    QMenu* comunicacao = menuBar()->addMenu(QStringLiteral("&Comunicação"));
    menuPortaSerial = comunicacao->addAction(QStringLiteral("Porta Serial"));
    menuPortaSerial->setObjectName(QStringLiteral("menuPortaSerial"));
    connect(menuPortaSerial, &QAction::triggered, this, [this] {
        frmConfigPC* j = JanelaPorta();
        j->show();
        j->raise();
        j->activateWindow();
    });
    menu_inf = comunicacao->addAction(QStringLiteral("Informações da Eletrônica"));
    menu_inf->setObjectName(QStringLiteral("menu_inf"));
    connect(menu_inf, &QAction::triggered, this, &frmGauges::MenuInformacoes);

    QMenu* exibir = menuBar()->addMenu(QStringLiteral("&Exibir"));
    menu_PID = exibir->addAction(QStringLiteral("Exibir Controle PID"));
    menu_PID->setObjectName(QStringLiteral("menu_PID"));
    menu_PID->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    menu_PID->setEnabled(false);

    QMenu* ajuda = menuBar()->addMenu(QStringLiteral("A&juda"));
    QAction* manual = ajuda->addAction(QStringLiteral("Manual"));
    manual->setObjectName(QStringLiteral("menuManual"));
    manual->setShortcut(QKeySequence(Qt::Key_F1));
    connect(manual, &QAction::triggered, this, [this] { AbreManual(CaminhoManual(), 1, *m_avisos); });
    menuVerificarAtualizacao = ajuda->addAction(QString());
    menuVerificarAtualizacao->setObjectName(QStringLiteral("menuVerificarAtualizacao"));
}

void frmGauges::LigaSistema()
{
    cSistema& s = *m_sistema;
    connect(&s, &cSistema::statusConexaoMudou, this, &frmGauges::AtualizaRotulosConexao);
    connect(&s, &cSistema::corLinkMudou, this, [this](quint32 cor) {
        for (QLabel* l : lblFlag) l->setStyleSheet(EstiloRotulo(cor, 0, false));
    });
    connect(&s, &cSistema::leiturasPorSegundo, this,
            [this](int n) { lblFlag[1]->setText(QStringLiteral("Leituras/s: ") + QString::number(n)); });
    connect(&s, &cSistema::flagTesteMudou, this, &frmGauges::AtualizaFlagTeste);
    connect(&s, &cSistema::conectado, this, [this] {
        // Whether the PID menu is usable is decided by the system at each connection.
        menu_PID->setEnabled(m_sistema->MenuPidHabilitado);
        AtualizaBotoesAdEx();
    });
    // A fatal serial failure goes through the same shutdown as the Exit menu, so the settings are
    // still saved.
    connect(&s, &cSistema::falhaGraveSerial, this, &frmGauges::Encerra);
    // Lets the system ask for a save. The save still goes through GravaConfiguracao's guard on
    // settings that were never loaded.
    s.AoGravarConfiguracao = [this] { GravaConfiguracao(); };
}

void frmGauges::AtualizaRotulosConexao()
{
    const cSistema& s = *m_sistema;
    lblFlag[0]->setText(s.StatusExibido);
    for (QLabel* l : lblFlag) l->setStyleSheet(EstiloRotulo(s.CorStatusConexao, 0, false));
}

void frmGauges::AtualizaFlagTeste()
{
    const cSistema& s = *m_sistema;
    lblFlagTeste->setText(s.TextoFlagTeste);
    lblFlagTeste->setStyleSheet(EstiloRotulo(0, s.FundoFlagTeste, true));
}

void frmGauges::AtualizaBotoesAdEx()
{
    // Pictures show which of intake and exhaust the next test is.
    const QString fig = PastaPrograma() + QStringLiteral("fig/");
    const QString& tipo = m_sistema->TipoProximoTeste;
    if (tipo == QStringLiteral("Admissão")) {
        tbtnAdEx[0]->setIcon(QIcon(fig + QStringLiteral("AdDn.bmp")));
        tbtnAdEx[1]->setIcon(QIcon(fig + QStringLiteral("ExUp.bmp")));
    } else if (tipo == QStringLiteral("Exaustão")) {
        tbtnAdEx[0]->setIcon(QIcon(fig + QStringLiteral("AdUp.bmp")));
        tbtnAdEx[1]->setIcon(QIcon(fig + QStringLiteral("ExDn.bmp")));
    }
    const bool visiveis = !m_sistema->BancoDesconectado && m_sistema->BancoComExaustaoSeparada();
    // The buttons are shown when the bench is connected and has a separate exhaust. Once visible,
    // this method never hides them again.
    for (QToolButton* b : tbtnAdEx) b->setVisible(visiveis || b->isVisible());
}

void frmGauges::MostraAbertura()
{
    frmAbertura abertura(this);
    abertura.exec();
}

void frmGauges::Carrega()
{
    cSistema& s = *m_sistema;
    s.FirmwareDesatualizado = false;
    DefineSeparadorDecimal(QLocale::system());
    CarregaLogotipos();
    // With a 19 px title bar this gives 19*15-285 = 0. Each extra pixel of title bar adds 15.
    AjusteTitulo = style()->pixelMetric(QStyle::PM_TitleBarHeight) * 15 - 285;
    m_avisosJanela->AjusteTitulo = AjusteTitulo;
    setWindowTitle(TituloPrograma + QStringLiteral(" - Ensaios "));
    AplicaIcone(this);
    frmGaugesEmFoco = false;
    s.ProcurandoBanco = false;
    LayoutPronto = false;
    s.BancoDesconectado = true;
    // The flag label is refreshed by hand here, as well as by the flagTesteMudou signal that
    // DefineFlagTeste may emit.
    s.DefineFlagTeste(QStringLiteral("Aguardando Banco"), CorFundoAguardandoBanco);
    AtualizaFlagTeste();
    cRegistroEventos::instancia().ContadorEventos = 0;

    s.ModoDepuracao = LeArquivoDepuracao(PastaPrograma() + QStringLiteral("debug.ini"));
    m_debug->setProperty("ModoDepuracao", s.ModoDepuracao);
    if (s.ModoDepuracao) m_debug->show();

    // Descriptors and both settings files are loaded before the set-point text is read from
    // Config. An empty saved value becomes "10".
    s.CarregaDescritores();
    CarregaConfiguracao();
    CarregaConfiguracaoControlador();
    s.TextoSetPoint = s.Config.TextoSetPoint.isEmpty() ? QStringLiteral("10") : s.Config.TextoSetPoint;
    txtSetPoint->setText(s.TextoSetPoint);

    s.NumOrificios = 6;
    // Index 0 is a filler so orifices can be addressed 1..6. The same indexing is used by
    // FatorOrificio and cmdOrificio.
    s.FluxoNominalOrificio = {0, 25, 50, 100, 200, 300, 400};
    s.PosicaoStepper = 0;
    AtualizaBotoesAdEx();
    // Example: with a 20 px title bar, AjusteTitulo is 15 and the height is (15+10610)/15-20 =
    // 708-20 = 688 in integer arithmetic. The width is at least 1000.
    resize(qMax(width(), 1000), (AjusteTitulo + 10610) / 15 - style()->pixelMetric(QStyle::PM_TitleBarHeight));
    menuVerificarAtualizacao->setText(QStringLiteral("Verificar Atualização (Web Site da Kelvarto)"));

    if (m_opcoes.mostrarAbertura) MostraAbertura();

    s.LeituraHabilitada = true;
    s.TimerUpdate.start();
    s.Timer_StatusCondicoes.start();

    s.BlocoTempoReal.fill(0);
    // The records are reset before PreparaProximoTeste fills the new-test slot. The slot therefore
    // takes the SerieBanco set on the line above.
    s.Registros.Inicializa();
    s.Medicoes.Alarmes = 0xFF;
    s.Medicoes.SerieBanco = QStringLiteral("000000000000001");
    PreparaProximoTeste();
    s.TextoStatusConexao = QStringLiteral("Desconectado");
    s.CorStatusConexao = CorVermelha;
    s.BancoDesconectado = true;
    // The connection text is seeded only when nothing is shown yet. A rerun from "Restaurar
    // Configuração Padrão" leaves the current label text alone.
    if (s.StatusExibido.isEmpty()) {
        s.StatusExibido = s.TextoStatusConexao;
        AtualizaRotulosConexao();
    }

    ArquivoPendente = LimpaLinhaComando(m_opcoes.linhaComando);
    ModoNavegacao = EhArquivoDeTeste(ArquivoPendente);
    // A file path on the command line switches to browsing mode. That branch never opens the port,
    // and the other branch clears the pending file.
    if (ModoNavegacao) {
        PastaInicialDialogo = QFileInfo(ArquivoPendente).absolutePath();
        // Browsing a stored test: it goes into the first slot; the port stays closed.
        s.Registros.ArquivoPendente = ArquivoPendente;
        s.Registros.PastaInicialDialogo = PastaInicialDialogo + QLatin1Char('/');
        s.Registros.CorridaAtual = 0;
        CarregaArquivoTeste(s.Registros, EntradasArquivo(), *m_avisos);
    } else {
        ArquivoPendente.clear();
        // If opening the port fails, the bench search is started.
        if (!s.AbrePorta(false, false)) s.LocalizaBanco(true);
    }


    DesenhaPotencia(0);
    move(100 / 15, 10 / 15);
    // The layout is allowed only from here on, so Dispoe and the gauge drawing run with the
    // settings and panels already in place.
    LayoutPronto = true;
    Dispoe();
    // Start-up ends with orifice 1 requested.
    s.SteperOrificio(1);
}

void frmGauges::PreparaProximoTeste()
{
    cSistema& s = *m_sistema;
    const cConfig& c = s.Config;
    auto& slot = s.Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste];
    slot[cRegistrosTeste::Modo] = c.ModoProximo;
    slot[cRegistrosTeste::Tipo] = c.TipoProximo;
    slot[cRegistrosTeste::Notas] = c.NotasProximo;
    slot[cRegistrosTeste::Pasta] = c.PastaProximo;
    slot[cRegistrosTeste::NomeArquivo] = c.NomeArquivoProximo;
    slot[cRegistrosTeste::DiametroValvula] = c.DiametroValvulaProximo;
    slot[cRegistrosTeste::DiametroHaste] = c.DiametroHasteProximo;
    const QDateTime agora = QDateTime::currentDateTime();
    // The creation stamp is the short locale date, " - ", then the long locale time.
    slot[cRegistrosTeste::DataCriacao] = QLocale().toString(agora.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                                         QLocale().toString(agora.time(), QLocale::LongFormat);
    slot[cRegistrosTeste::Serie] = s.Medicoes.SerieBanco;
    // The ambient pressure is stored with 2 decimals and the temperature with 1, both through
    // FormataNumero.
    slot[cRegistrosTeste::PressaoAbs] = FormataNumero(s.Medicoes.PressaoAtm, 2);
    slot[cRegistrosTeste::Temperatura] = FormataNumero(s.Medicoes.TemperaturaAmbiente, 1);
}

EntradasArquivoTeste frmGauges::EntradasArquivo()
{
    cSistema& s = *m_sistema;
    EntradasArquivoTeste e;
    e.NumeroSerie = s.NumeroSerie;
    // Orifice factors are taken from index 1 up to the smaller of NumOrificios and 6. For example,
    // with NumOrificios 5 the list holds FatorOrificio[1..5].
    for (int i = 1; i <= s.NumOrificios && i <= 6; ++i) e.FatoresOrificio << s.Config.FatorOrificio[size_t(i)];
    e.DialogoArquivo = [this](const QString& extensao, ModoDialogo modo) {
        // A replacement dialog set on DialogoArquivo wins. Otherwise a native dialog opens at the
        // records' starting folder, filtered to "*.extension".
        if (DialogoArquivo) return DialogoArquivo(extensao, modo);
        const QString filtro = QStringLiteral("*.") + extensao;
        const QString pasta = m_sistema->Registros.PastaInicialDialogo;
        return modo == ModoDialogo::Salvar ? QFileDialog::getSaveFileName(this, NomePrograma, pasta, filtro)
                                           : QFileDialog::getOpenFileName(this, NomePrograma, pasta, filtro);
    };
    return e;
}

void frmGauges::ExportaCsv()
{
    cRegistrosTeste& r = m_sistema->Registros;
    // The flag switches GravaArquivoTeste to CSV output for this one call. It is cleared right
    // after, so later saves write test files again.
    r.ExportandoCsv = true;
    GravaArquivoTeste(r, false, false, EntradasArquivo(), *m_avisos);
    r.ExportandoCsv = false;
}

void frmGauges::RestauraConfiguracaoPadrao()
{
    const bool sim = m_avisos->Pergunta(QStringLiteral("ATENÇÃO: Suas configurações atuais serão perdidas!!! Continuar?") +
                                        QStringLiteral("\n\n               Não maximize o programa durante esta operação."));
    // A "No" answer leaves the settings untouched.
    if (!sim) return;
    GravaConfiguracaoPadrao();
    // The window is taken out of maximized or minimized state before Carrega resizes and lays it
    // out again.
    setWindowState(Qt::WindowNoState);
    Carrega();
}

void frmGauges::Encerra()
{
    // Re-entry is blocked: closeEvent, the Exit menu and a serial failure can all call this, but
    // only the first call saves and stops.
    if (m_encerrando) return;
    m_encerrando = true;
    // Both settings files are saved before the timers stop and the port closes.
    GravaConfiguracao();
    GravaConfiguracaoControlador();
    m_debug->setWindowTitle(QStringLiteral("Encerrando..."));
    m_debug->showMinimized();
    cSistema& s = *m_sistema;
    s.TimerUpdate.stop();
    s.TimerCOMM.stop();
    s.Connect_Check.stop();
    s.Timer_StatusCondicoes.stop();
    s.Serial.DefinePortOpen(false);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this) w->hide();
    hide();
    // FinalizaPrograma may be empty, for example when a test clears it; the window is then only
    // hidden.
    if (FinalizaPrograma) FinalizaPrograma();
}

void frmGauges::closeEvent(QCloseEvent* e)
{
    Encerra();
    e->accept();
}

void frmGauges::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange) {
        frmGaugesEmFoco = isActiveWindow();
        // Only gaining focus changes the title. Losing focus leaves the last title.
        if (frmGaugesEmFoco) setWindowTitle(TituloPrograma + QStringLiteral(" - Ensaios  -  "));
    }
    QMainWindow::changeEvent(e);
}

void frmGauges::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Dispoe();
}

void frmGauges::Dispoe()
{
    // Before Carrega sets LayoutPronto, and while minimized, nothing is placed.
    if (!LayoutPronto || isMinimized()) return;
    const QWidget* c = centralWidget();
    const int sw = c->width(), sh = c->height();
    // Bottom row: state text, link labels, fan, power and orifice controls.
    DispoePaineis(sw, sh);
    // The link labels sit 118 px from the right edge, the second one 24 px below the first.
    lblFlag[0]->move(sw - 118, sh - 48);
    lblFlag[1]->move(sw - 118, sh - 48 + 24);
}

frmConfigPC* frmGauges::JanelaPorta()
{
    // Created on first use and kept. Later calls show the same window.
    if (!m_porta) m_porta = new frmConfigPC(*m_sistema, this);
    return m_porta;
}

frmInf* frmGauges::JanelaInformacoes()
{
    if (!m_inf) {
        m_inf = new frmInf(*m_sistema, this);
        // The firmware screen is a modal, empty dialog created anew at each call.
        m_inf->AbreFirmware = [this] {
            // The firmware screen owns the port while open; it is filled in with the update feature.
            QDialog firmware(this);
            firmware.setObjectName(QStringLiteral("frmAtualizaFirmware"));
            firmware.setWindowTitle(TituloPrograma + QStringLiteral(" - Atualização de Firmware"));
            AplicaIcone(&firmware);
            firmware.resize(480, 320);
            firmware.exec();
        };
    }
    return m_inf;
}

void frmGauges::MenuInformacoes()
{
    cSistema& s = *m_sistema;
    // Only allowed while the bench waits for a new test or is disconnected. Otherwise a 4-second
    // notice is shown.
    if (s.TextoFlagTeste != QLatin1String("Aguardando Novo Teste") && !s.BancoDesconectado) {
        m_avisos->MostraAviso(QStringLiteral("Aguarde... No momento não é possivel verificar os dados do Equipamento."), 4);
        return;
    }
    // Reading is paused only while the window is created and shown. show returns at once, so
    // reading resumes straight away.
    s.LeituraHabilitada = false;
    frmInf* j = JanelaInformacoes();
    j->show();
    j->raise();
    j->activateWindow();
    s.LeituraHabilitada = true;
}

// ---- Steps filled by the settings, logo and graph parts -------------------------------------

void frmGauges::CarregaLogotipos() {}

void frmGauges::CarregaConfiguracao()
{
    cSistema& s = *m_sistema;
    // Records whether the settings were read. Both GravaConfiguracao and the shutdown depend on
    // this flag.
    m_configCarregada = CarregaConfig(s).carregado;
    s.TipoProximoTeste = s.Config.TipoProximo;
}

void frmGauges::GravaConfiguracao()
{
    if (!m_configCarregada) return;
    cSistema& s = *m_sistema;
    // The next test as prepared goes back to the settings.
    const auto& slot = s.Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste];
    cConfig& c = s.Config;
    // The slot's fields go back only if the slot has a mode. TipoProximo is always copied from the
    // system.
    if (!slot[cRegistrosTeste::Modo].isEmpty()) {
        c.ModoProximo = slot[cRegistrosTeste::Modo];
        c.NotasProximo = slot[cRegistrosTeste::Notas];
        c.PastaProximo = slot[cRegistrosTeste::Pasta];
        c.NomeArquivoProximo = slot[cRegistrosTeste::NomeArquivo];
        c.DiametroValvulaProximo = slot[cRegistrosTeste::DiametroValvula];
        c.DiametroHasteProximo = slot[cRegistrosTeste::DiametroHaste];
    }
    c.TipoProximo = s.TipoProximoTeste;
    GravaConfig(s);
}

void frmGauges::GravaConfiguracaoPadrao() { GravaConfigPadrao(*m_sistema); }

void frmGauges::CarregaConfiguracaoControlador() { m_gardoCarregado = CarregaGardo(*m_sistema).carregado; }

void frmGauges::GravaConfiguracaoControlador()
{
    // The controller file is written only if it was read.
    if (m_gardoCarregado) GravaGardo(*m_sistema);
}
