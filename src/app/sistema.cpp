#include "app/sistema.h"

#include "settings/notificadorconfig.h"

#include "records/derivadas.h"

#include "base/funcoes.h"
#include "base/registro.h"
#include "records/pastas.h"
#include "records/testesabertos.h"
#include "settings/notificadorunidades.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <limits>

bool LeArquivoDepuracao(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray primeira = f.readLine(4096);
    return QString::fromLatin1(primeira).trimmed().toUpper() == QLatin1String("SDEBUG");
}

QString LimpaLinhaComando(const QString& linha)
{
    return QString(linha).replace(QLatin1Char('"'), QLatin1Char(' ')).trimmed();
}

bool EhArquivoDeTeste(const QString& texto)
{
    if (texto.isEmpty()) return false;
    const QFileInfo info(texto);
    return info.exists() && info.isFile() && texto.toUpper().contains(QLatin1String(".STF"));
}

cSistema::cSistema(cAvisos* avisos, QObject* pai)
    : QObject(pai), m_avisos(avisos), Enlace(m_avisos), Conexao(Enlace, m_avisos), Variaveis(Enlace, m_avisos),
      Corridas(Registros, m_avisos),
      Medicao(Enlace, Config), SensorLevante(Medicao, Config), Controle(Enlace, Variaveis, Config, Medicao, FlagTeste, m_avisos),
      Disco(Enlace, Variaveis, Config, Registros, Medicao, Controle, m_avisos),
      Sequencia(Enlace, Variaveis, Config, Registros, Medicao, Controle, Disco, FlagTeste, m_avisos),
      Calibracao(Config, Medicao, Controle, Disco, FlagTeste, m_avisos),
      GuiaEstado(FlagTeste, Sequencia, Controle, Medicao, Enlace, Conexao, Registros, Config),
      CapturaAutomatica(Enlace, Medicao, Controle, Disco, FlagTeste, Registros, Sequencia, m_avisos, Config),
      VigiaReinicio(Medicao, Controle)
{
    m_relogio.start();
    Sequencia.Sensor = &SensorLevante;
    TimerUpdate.setInterval(60);
    TimerUpdate.setTimerType(Qt::PreciseTimer);
    Timer_StatusCondicoes.setInterval(4096);
    LigaComponentes();
}

cSistema::~cSistema()
{
    TimerUpdate.stop();
    Timer_StatusCondicoes.stop();
}

// Every reaction that crosses components, in the order the program needs them.
void cSistema::LigaComponentes()
{
    connect(&TimerUpdate, &QTimer::timeout, this, &cSistema::TickAtualizacao);
    // Three failed transactions: the connection check takes over.
    connect(&Enlace, &cEnlace::comunicacaoCaiu, &Conexao, &cConexao::VerificaNovamente);
    // A flow bench answered: its orifice set is known, the disc homes.
    connect(&Conexao, &cConexao::bancoIdentificado, &Disco, &cDiscoOrificios::ConfiguraDiscoOrificios);
    connect(&Conexao, &cConexao::conexaoEstabelecida, this, &cSistema::SequenciaPosConexao);
    // Losing the bench switches the fan off in the copy and returns the set-point selector.
    connect(&Conexao, &cConexao::desconectado, &Controle, &cControlePressao::BancoPerdido);
    connect(&Conexao, &cConexao::aguardandoBanco, &FlagTeste,
            [this] { FlagTeste.DefineFlagTeste(QStringLiteral("Aguardando Banco"), CorFundoAguardandoBanco); });
    // The comparison slots ask the rest of the program through these.
    Corridas.Entradas = [this] { return EntradasArquivo(); };
    Corridas.CapturaEmAndamento = [this] { return FlagTeste.TesteEmAndamento && Sequencia.PontoAtual > 0; };
    Corridas.TesteEmAndamento = [this] { return FlagTeste.TesteEmAndamento; };
    Corridas.NumPontos = [this] { return Sequencia.NumPontos; };
    // A test's first capture pushes the older tests down; its end names the new file.
    connect(&Sequencia, &cSequenciaTeste::inicioTeste, &Corridas, &cCorridas::EmpurraCorridas);
    connect(&Sequencia, &cSequenciaTeste::fimTeste, &Corridas, [this] { Corridas.AtualizaNomesTestes(false); });
    connect(&Corridas, &cCorridas::testesApagados, &Sequencia, &cSequenciaTeste::AbandonaTeste);
    // Saved calibration factors are offered when the bench has just connected; new factors and
    // offsets are written at once.
    connect(this, &cSistema::iniciandoBanco, &Calibracao, &cCalibracao::PerguntaFatoresSalvos);
    connect(&Calibracao, &cCalibracao::configuracaoMudou, this, &cSistema::GravaConfiguracao);
    // A calibration pauses the test in progress: the plate's flow is never a test point.
    connect(&Calibracao, &cCalibracao::calibracaoIniciada, &Sequencia, &cSequenciaTeste::PausaParaCalibracao);
    GuiaEstado.ProgressoCalibracao = [this] { return Calibracao.TextoProgresso(); };
    GuiaEstado.OrientacaoMaosLivres = [this] { return CapturaAutomatica.Orientacao(false); };
    // The status timer arms the next capture; a capture restarts it.
    connect(&Timer_StatusCondicoes, &QTimer::timeout, &Sequencia, &cSequenciaTeste::ArmaCaptura);
    connect(&Sequencia, &cSequenciaTeste::reiniciaTimerStatus, &Timer_StatusCondicoes, qOverload<>(&QTimer::start));
    // Hands-free capture: every point written (Space or automatic) is the next reference; the
    // fan and the data's validity change its state at once.
    connect(&Sequencia, &cSequenciaTeste::pontoCapturado, &CapturaAutomatica, &cCapturaAutomatica::PontoCapturado);
    connect(&Controle, &cControlePressao::fluxoLigadoMudou, &CapturaAutomatica, &cCapturaAutomatica::AtualizaEstado);
    connect(&Medicao, &cMedicao::validadeMudou, &CapturaAutomatica, &cCapturaAutomatica::AtualizaEstado);
    // A port found or chosen is remembered at once.
    connect(&Conexao, &cConexao::portaDefinida, this, &cSistema::GravaConfiguracao);
    // Any saved setting (screens, the next test's data) reaches the file at once.
    connect(&cNotificadorConfig::instancia(), &cNotificadorConfig::configuracaoMudou, this, &cSistema::GravaConfiguracao);
    // A bench that answers again after a short loss keeps its status, so the post-connection
    // sequence does not run: send the fan state again, or finish a sequence a loss cut short.
    connect(&Conexao, &cConexao::bancoIdentificado, this, [this] {
        if (Conexao.StatusExibido != QLatin1String("Conectado")) return;
        if (m_posConexaoPendente)
            QTimer::singleShot(0, this, &cSistema::SequenciaPosConexao);
        else
            QTimer::singleShot(0, &Controle, &cControlePressao::SincronizaVentilador);
    });
    // What the screen shows is live only while fresh blocks are decoded (the tick decodes them).
    connect(&Enlace, &cEnlace::comunicacaoCaiu, &Medicao, [this] { Medicao.DefineDadosValidos(false); });
    connect(&Conexao, &cConexao::desconectado, &Medicao, [this] { Medicao.DefineDadosValidos(false); });
    connect(&Enlace, &cEnlace::comunicacaoCaiu, &FlagTeste,
            [this] { FlagTeste.DefineFlagTeste(QStringLiteral("Aguardando Banco"), CorFundoAguardandoBanco); });
    // Units: the set-point text and the test data follow a choice; the flow dial's scale follows
    // the orifice in use once the units screen closes.
    auto& unidades = cNotificadorUnidades::instancia();
    // A pressure typed in one unit stays the same pressure in the next: the set-point and the
    // armed test's pressures are converted before anything redraws.
    connect(&unidades, &cNotificadorUnidades::pressaoMudou, &Controle, &cControlePressao::ConvertePressoes);
    connect(&unidades, &cNotificadorUnidades::pressaoMudou, &Sequencia, &cSequenciaTeste::ConvertePressoes);
    connect(&unidades, &cNotificadorUnidades::unidadesMudaram, &Controle, &cControlePressao::AtualizaTxtSetPoint);
    // The standard air is chosen on the units screen too; the derived values follow before the
    // graph and table redraw.
    connect(&unidades, &cNotificadorUnidades::unidadesMudaram, this,
            [this] { DefineTemperaturaPadrao(Config.IndiceTemperaturaPadrao); });
    // The summary shows the test in use (slot CorridaAtual) in the new units.
    connect(&unidades, &cNotificadorUnidades::unidadesMudaram, &Corridas, &cCorridas::AtualizaResumo);
    connect(&unidades, &cNotificadorUnidades::escalasAplicadas, &Disco, &cDiscoOrificios::AtualizaEscalaFluxo);
    // The state line's guidance follows the state word, the live values, the samples and the link.
    connect(&FlagTeste, &cFlagTeste::flagTesteMudou, &GuiaEstado, &cGuiaEstado::Atualiza);
    connect(this, &cSistema::tickAtualizacao, &GuiaEstado, &cGuiaEstado::Atualiza);
    connect(&Sequencia, &cSequenciaTeste::amostra, &GuiaEstado, &cGuiaEstado::Atualiza);
    connect(&Controle, &cControlePressao::fluxoLigadoMudou, &GuiaEstado, &cGuiaEstado::Atualiza);
    connect(&Conexao, &cConexao::statusConexaoMudou, &GuiaEstado, &cGuiaEstado::Atualiza);
    connect(&Sequencia, &cSequenciaTeste::fimTeste, &GuiaEstado, &cGuiaEstado::TesteTerminado);
    // The open tests are kept as they change (a kill or a power cut brings back this run's
    // slots), once per burst of changes.
    for (auto sinal : {&cCorridas::nomesMudaram, &cCorridas::resumoPedido})
        connect(&Corridas, sinal, this, &cSistema::AgendaGravacaoTestesAbertos);
    connect(&Corridas, &cCorridas::visibilidadeMudou, this, &cSistema::AgendaGravacaoTestesAbertos);
    // A restart under a running fan shows in the blocks while the link stays up.
    connect(this, &cSistema::medicoesAtualizadas, &VigiaReinicio, &cVigiaReinicio::BlocoNovo);
    connect(&Conexao, &cConexao::bancoIdentificado, &VigiaReinicio, &cVigiaReinicio::Esquece);
    connect(&VigiaReinicio, &cVigiaReinicio::bancoReiniciou, this, &cSistema::TrataReinicioBanco);
}

void cSistema::AgendaGravacaoTestesAbertos()
{
    if (!m_testesRestaurados || m_gravacaoTestesAgendada || m_encerrando) return;
    m_gravacaoTestesAgendada = true;
    QTimer::singleShot(0, this, [this] {
        m_gravacaoTestesAgendada = false;
        qDebug() << "flush" << m_testesRestaurados << Corridas.Carregada(2);
        if (m_testesRestaurados && !m_encerrando) GravaTestesAbertos(Corridas);
    });
}

void cSistema::TrataReinicioBanco()
{
    RegistraEvento(QStringLiteral("Banco reiniciado: o ventilador parou sem comando"));
    Controle.BancoReiniciado();
    FlagTeste.DefineFlagTeste(QStringLiteral("Banco reiniciado"), CorFundoAguardandoBanco);
    SequenciaPosConexao();
}

void cSistema::PreparaInicio(const QString& pastaPrograma)
{
    // Started again in the same run (defaults restored): the slots come back as they are now,
    // not as last written.
    if (m_testesRestaurados && !m_encerrando && !ModoNavegacao) GravaTestesAbertos(Corridas);
    Medicao.FirmwareDesatualizado = false;
    DefineSeparadorDecimal(QLocale::system());
    FlagTeste.DefineFlagTeste(QStringLiteral("Aguardando Banco"), CorFundoAguardandoBanco);
    cRegistroEventos::instancia().ContadorEventos = 0;
    ModoDepuracao = LeArquivoDepuracao(pastaPrograma + QStringLiteral("debug.ini"));
    Variaveis.ModoDepuracao = ModoDepuracao;
    Medicao.ModoDepuracao = ModoDepuracao;
}

void cSistema::CarregaInicio()
{
    Variaveis.CarregaDescritores();
    const bool configCriado = CarregaConfiguracao();
    const bool gardoCriado = CarregaConfiguracaoControlador();
    // The first start creates both files: one notice says so.
    const QString criados = AvisoArquivosCriados(configCriado, gardoCriado);
    if (!criados.isEmpty()) m_avisos.Mensagem(criados);
    // A folder that keeps nothing is found now, not at the operator's first change.
    if (m_configCarregada) PastaConfigAceitaGravacao(m_avisos);
    CarregaOpcoesMaosLivres(Config.MaosLivres, m_avisos);
    CarregaOpcoesSensorLevante(Config.SensorLevante, m_avisos);
    SensorLevante.Aplica();
    CapturaAutomatica.AtualizaEstado();
    GaranteRaizDados();
    Corridas.NovosEnsaiosVisiveis = Config.NovosEnsaiosVisiveis;
    Controle.TextoSetPoint = Config.TextoSetPoint.isEmpty() ? QStringLiteral("10") : Config.TextoSetPoint;
    Disco.Reinicia();
}

void cSistema::IniciaLeitura(const QString& linhaComando)
{
    Enlace.HabilitaLeitura(true);
    TimerUpdate.start();
    Timer_StatusCondicoes.start();

    Enlace.BlocoTempoReal.fill(0);
    Registros.Inicializa();
    Medicao.Reinicia();
    // The last bench's code is in use until a bench reports its own.
    if (Enlace.CodigoProduto.isEmpty()) Enlace.CodigoProduto = Config.CodigoProdutoSalvo;
    PreparaProximoTeste();
    Conexao.ReiniciaStatus();
    Enlace.DefineBancoConectado(false);
    if (Conexao.StatusExibido.isEmpty()) {
        Conexao.StatusExibido = Conexao.TextoStatusConexao;
        emit Conexao.statusConexaoMudou();
    }

    Corridas.AtualizaDados();
    ArquivoPendente = LimpaLinhaComando(linhaComando);
    ModoNavegacao = EhArquivoDeTeste(ArquivoPendente);
    GuiaEstado.ModoNavegacao = ModoNavegacao;
    if (ModoNavegacao) {
        PastaInicialDialogo = QFileInfo(ArquivoPendente).absolutePath();
        // Browsing a stored test: it goes into the first slot; the port stays closed.
        Registros.ArquivoPendente = ArquivoPendente;
        Registros.PastaInicialDialogo = PastaInicialDialogo + QLatin1Char('/');
        Registros.CorridaAtual = 0;
        CarregaArquivoTeste(Registros, EntradasArquivo(), m_avisos);
        Corridas.AtualizaNomesTestes(false);
        m_testesRestaurados = true;
    } else {
        ArquivoPendente.clear();
        // The tests compared at the last "Sair" are back in their slots.
        FlagTeste.DefineObservacao(TextoTestesAusentes(RestauraTestesAbertos(Corridas)));
        m_testesRestaurados = true;
        Corridas.AtualizaDados();
        // A test cut short by a crash or a power cut is offered back before anything else.
        Sequencia.OfereceRecuperacao();
        if (!Conexao.AbrePorta(false, false)) Conexao.LocalizaBanco(true);
    }
}

void cSistema::Encerra(std::function<void()> aoTerminar)
{
    if (m_encerrando) return;
    m_encerrando = true;
    // A capture or a sweep in progress ends here; its points stay in the recovery file.
    Sequencia.Encerra();
    auto termina = [this, aoTerminar = std::move(aoTerminar)] {
        GravaConfiguracao();
        GravaConfiguracaoControlador();
        if (m_testesRestaurados) GravaTestesAbertos(Corridas);
        TimerUpdate.stop();
        Timer_StatusCondicoes.stop();
        Conexao.Para();
        Enlace.Para();
        Enlace.Serial.DefinePortOpen(false);
        if (aoTerminar) aoTerminar();
    };
    // A running fan is never left unattended: off and acknowledged (or given up after its
    // tries) before the port closes.
    if (Controle.FluxoLigado && !Enlace.BancoDesconectado() && Enlace.Serial.PortOpen()) {
        RegistraEvento(QStringLiteral("Encerrando: ventilador desligado"));
        Controle.LigaDesligaFluxo(true, [termina](bool) { termina(); });
        return;
    }
    termina();
}

void cSistema::TickAtualizacao()
{
    ++TicksDesdeRelatorio;
    const qint64 agora = m_relogio.elapsed();
    if (agora - m_ultimoRelatorio > 1000) {
        // Blocks actually decoded, so a silent bench shows 0, not the tick rate.
        emit leiturasPorSegundo(int(Enlace.BlocosRecebidos - m_blocosNoRelatorio));
        m_blocosNoRelatorio = Enlace.BlocosRecebidos;
        m_ultimoRelatorio = agora;
        TicksDesdeRelatorio = 0;
    }
    // The firmware screen owns the port: nothing on screen is live meanwhile.
    if (Enlace.ModoFirmware() == 1) {
        Medicao.DefineDadosValidos(false);
        return;
    }

    if (Enlace.LeituraHabilitada()) {
        // Only a block received since the last tick is decoded and judged: never a frozen one.
        bool novo = false;
        if (!Enlace.BancoDesconectado()) {
            Enlace.ECU_Ler_outpc();
            novo = Medicao.DecodificaBlocoNovo(Disco.OrificioAtual, Disco.ConstanteFluxo);
            if (novo) {
                Controle.AvaliaEstabilidade();
                emit medicoesAtualizadas();
            }
        } else {
            Medicao.DefineDadosValidos(false);
        }
        emit tickAtualizacao();
        // A calibration in progress owns this step; otherwise protect the orifice.
        if (FlagTeste.ContadorCalibracao != 0)
            Calibracao.PassoCalibracao();
        else if (novo)
            Disco.VerificaOverflow();
    }
    if (Enlace.BancoDesconectado()) return;
    // "Iniciando" lasts 10 s after the saved-factors question is answered.
    if (Calibracao.PerguntandoFatores() && m_fimIniciando != std::numeric_limits<qint64>::max())
        m_fimIniciando = agora + 10000;
    if (FlagTeste.TextoFlagTeste == QLatin1String("Iniciando") && agora >= m_fimIniciando &&
        !Calibracao.PerguntandoFatores())
        FlagTeste.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
    if (FlagTeste.TextoFlagTeste == QLatin1String("Aguardando Banco")) {
        FlagTeste.DefineFlagTeste(QStringLiteral("Iniciando"), CorFundoIniciando);
        m_fimIniciando = std::numeric_limits<qint64>::max();
        // Asked after the tick; the question does not hold the program up.
        QTimer::singleShot(0, this, [this] {
            emit iniciandoBanco();
            m_fimIniciando = m_relogio.elapsed() + 10000;
        });
    }
}

void cSistema::SequenciaPosConexao()
{
    // Never on a closed port or a lost bench: it runs whole once the bench answers again.
    auto interrompida = [this] { return !Enlace.Serial.PortOpen() || Enlace.BancoDesconectado() || Enlace.RecuperandoUSB(); };
    m_posConexaoPendente = true;
    if (interrompida()) {
        RegistraEvento(QStringLiteral("Sequencia pos-conexao adiada: banco indisponivel"));
        return;
    }
    // One run at a time: a second start (the bench lost and found meanwhile) waits for its end.
    if (m_posConexaoEmCurso) return;
    // The disc of the bench just identified is homed first, as the bench expects it.
    if (Disco.ConfigurandoDisco()) {
        connect(&Disco, &cDiscoOrificios::configuracaoConcluida, this, &cSistema::SequenciaPosConexao,
                Qt::SingleShotConnection);
        return;
    }
    m_posConexaoEmCurso = true;
    // Everything is queued in the order the bench takes it; the replies move it on.
    Enlace.ECU_Ler_CodigoESerial([this](bool ok) {
        if (ok) Config.CodigoProdutoSalvo = Enlace.CodigoProduto;
    });
    Variaveis.EscreveVariavel(QStringLiteral("MododeOperacao"), 0, 0, 1);
    Controle.FluxoLigado = false;
    for (const char* nome : {"CargaAjustada", "SetPointVelocidade", "SetPointRotacao", "SetPointTorque", "PID_Kp",
                             "PID_Ki", "PID_Kd"}) {
        const QString n = QString::fromLatin1(nome);
        Variaveis.EscreveVariavel(n, Variaveis.LeVariavel(n, 0), 0, 1);
    }
    Controle.MenuPidHabilitado = true;
    Variaveis.LeTabelaBanco([this, interrompida](bool ok) {
        auto segue = [this, interrompida] {
            Controle.AtualizaTxtSetPoint();
            Controle.AtualizaTxtPID();
            Enlace.LeAtrito([this, interrompida](bool lido) {
                auto fim = [this, interrompida](bool atrito) {
                    m_posConexaoEmCurso = false;
                    if (interrompida()) {
                        RegistraEvento(QStringLiteral("Sequencia pos-conexao interrompida: sera refeita"));
                        return;
                    }
                    if (!atrito) m_avisos.MostraAviso(QStringLiteral("Falha na leitura dos coeficientes de atrito"), 2);
                    // The constant of the orifice the disc is on: orifice 1 once homed; the one it
                    // stayed on when air was passing or the controller restarted under it.
                    Disco.EscolheConstanteFluxo();
                    m_posConexaoPendente = false;
                    emit conectado();
                };
                if (lido || interrompida()) fim(lido);
                else Enlace.LeAtrito(fim);
            });
        };
        if (ok || interrompida()) segue();
        else Variaveis.LeTabelaBanco([segue](bool) { segue(); });
    });
}

void cSistema::RecalculaFluxoAlvo()
{
    if (FlagTeste.TesteEmAndamento && Controle.FluxoLigado) return;
    for (int s = 0; s < cCorridas::NumCorridas; ++s)
        if (Registros.UltimoPonto[size_t(s)] > 0)
            CalculaFluxoAlvo(Registros.PontosTeste[size_t(s)], Registros.Pontos(s), Config.PressaoTesteAlvo);
}

void cSistema::DefineTipoProximoTeste(const QString& tipo)
{
    Registros.DefineTipoProximoTeste(tipo);
    Disco.EscolheConstanteFluxo();
    emit tipoProximoTesteMudou();
}

void cSistema::PreparaProximoTeste()
{
    const cConfig& c = Config;
    auto& slot = Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste];
    slot[cRegistrosTeste::Modo] = c.ModoProximo;
    slot[cRegistrosTeste::Tipo] = c.TipoProximo;
    slot[cRegistrosTeste::Notas] = c.NotasProximo;
    slot[cRegistrosTeste::Pasta] = c.PastaProximo;
    slot[cRegistrosTeste::NomeArquivo] = c.NomeArquivoProximo;
    slot[cRegistrosTeste::DiametroValvula] = c.DiametroValvulaProximo;
    slot[cRegistrosTeste::DiametroHaste] = c.DiametroHasteProximo;
    const QDateTime agora = QDateTime::currentDateTime();
    slot[cRegistrosTeste::DataCriacao] = QLocale().toString(agora.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
                                         QLocale().toString(agora.time(), QLocale::LongFormat);
    slot[cRegistrosTeste::Serie] = Medicao.Medicoes.SerieBanco;
    slot[cRegistrosTeste::PressaoAbs] = FormataNumero(Medicao.Medicoes.PressaoAtm, 2);
    slot[cRegistrosTeste::Temperatura] = FormataNumero(Medicao.Medicoes.TemperaturaAmbiente, 1);
}

EntradasArquivoTeste cSistema::EntradasArquivo() const { return MontaEntradasArquivo(Enlace, Config, Disco.NumOrificios); }

void cSistema::ExportaCsv()
{
    if (Registros.CorridaAtual >= cRegistrosTeste::NumSlotsTeste || Registros.UltimoPonto[Registros.CorridaAtual] < 1) {
        m_avisos.MostraAviso(QStringLiteral("Não há ensaio carregado para exportar."), 3);
        return;
    }
    Registros.ExportandoCsv = true;
    GravaArquivoTeste(Registros, false, false, EntradasArquivo(), m_avisos);
    Registros.ExportandoCsv = false;
}

bool cSistema::CarregaConfiguracao()
{
    int porta = Enlace.PortaNumero;
    const cResultadoCarga r = CarregaConfig(Config, Variaveis, porta, m_avisos, false);
    // A folder that cannot be written was said once; nothing tries to write there again.
    m_configCarregada = r.carregado && r.gravavel;
    m_configSemPasta = !r.gravavel;
    Enlace.DefinePorta(porta);
    cNotificadorUnidades::instancia().Sincroniza();
    // Until the records are set up the next test's type comes straight from the settings.
    Registros.DefineTipoProximoTeste(Config.TipoProximo);
    DefineTemperaturaPadrao(Config.IndiceTemperaturaPadrao);
    return r.padraoCriado;
}

void cSistema::DefineTemperaturaPadrao(int indice)
{
    Config.IndiceTemperaturaPadrao = indice >= 0 && indice < int(std::size(TemperaturasPadrao)) ? indice : 0;
    Registros.Derivadas.TemperaturaPadraoC = TemperaturaPadrao(Config.IndiceTemperaturaPadrao);
}

void cSistema::GravaConfiguracao()
{
    if (!m_configCarregada) return;
    // The next test as prepared goes back to the settings.
    const auto& slot = Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste];
    cConfig& c = Config;
    if (!slot[cRegistrosTeste::Modo].isEmpty()) {
        c.ModoProximo = slot[cRegistrosTeste::Modo];
        c.NotasProximo = slot[cRegistrosTeste::Notas];
        c.PastaProximo = slot[cRegistrosTeste::Pasta];
        c.NomeArquivoProximo = slot[cRegistrosTeste::NomeArquivo];
        c.DiametroValvulaProximo = slot[cRegistrosTeste::DiametroValvula];
        c.DiametroHasteProximo = slot[cRegistrosTeste::DiametroHaste];
    }
    if (!Registros.TipoProximoTeste().isEmpty()) c.TipoProximo = Registros.TipoProximoTeste();
    GravaConfig(Config, Variaveis, Enlace.PortaNumero, m_avisos);
}

void cSistema::GravaConfiguracaoPadrao() { GravaConfigPadrao(m_avisos); }

bool cSistema::CarregaConfiguracaoControlador()
{
    const cResultadoCarga r = CarregaGardo(Config, m_avisos, !m_configSemPasta, false);
    m_gardoCarregado = r.carregado && r.gravavel;
    return r.padraoCriado;
}

void cSistema::GravaConfiguracaoControlador()
{
    if (m_gardoCarregado) GravaGardo(Config, m_avisos);
}
