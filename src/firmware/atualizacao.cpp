/*
 * Runs every firmware action as a state machine. A public entry point claims m_acao through
 * Comeca, IniciaEntrada takes the raw port and waits in AguardandoLinha, and then every channel
 * outcome lands in AoTerminarOperacao. That handler switches on m_etapa and queues the next
 * cProtocoloMonitor request through Executa. Entering the monitor tries probes, then "!!!", then a
 * timed key-switch loop; FimEntrada routes the result to the identity reads, to programming or to
 * the flash dump. Termina clears the action and posts acaoTerminou, while m_forceClose makes each
 * step end at its next check.
 */
#include "firmware/atualizacao.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "link/conexao.h"
#include "link/enlace.h"

namespace {
// Heads every failure report the operator sees after erase, program or verify; NaoConectou is
// shown whenever the monitor could not be reached.
const QString ErroAtualizacao = QStringLiteral("Erro durante a atualização do firmware! Execute novamente a atualizaçao.");
const QString NaoConectou = QStringLiteral("Nao foi possivel se conectar ao Banco.");
// Long enough for a reply of the application already on its way to arrive and be dropped.
constexpr int EsperaLinhaMs = 1000;
} // namespace

cAtualizacaoFirmware::cAtualizacaoFirmware(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, QObject* pai)
    : QObject(pai), m_enlace(enlace), m_conexao(conexao), m_avisos(avisos), m_canal(enlace)
{
    // Every request queued by Executa ends in AoTerminarOperacao, which picks the next step from
    // m_etapa.
    connect(&m_canal, &cCanalMonitor::terminou, this, &cAtualizacaoFirmware::AoTerminarOperacao);
    connect(&m_canal, &cCanalMonitor::progresso, this, &cAtualizacaoFirmware::AoProgresso);
    // Single-shot, so AoFimDaPausa runs once per entry; PedeFechamento and AoPerderAdaptador
    // restart it at 0 to make it fire on the next event-loop turn.
    m_pausa.setSingleShot(true);
    connect(&m_pausa, &QTimer::timeout, this, &cAtualizacaoFirmware::AoFimDaPausa);
    m_prazoChave.setSingleShot(true);
    // The deadline only raises a flag; the key-switch loop sees it when the next probe result
    // reaches ProximaTentativaChave.
    connect(&m_prazoChave, &QTimer::timeout, this, [this] { m_prazoEsgotado = true; });
    connect(&m_enlace, &cEnlace::adaptadorRemovido, this, &cAtualizacaoFirmware::AoPerderAdaptador);
}

cAtualizacaoFirmware::~cAtualizacaoFirmware()
{
    // The raw port goes back to the link here whatever m_noMonitor says, unlike DevolvePorta,
    // after the channel's capture is cleared, the channel is abandoned and both timers are
    // stopped.
    m_forceClose = true;
    m_canal.Captura = nullptr;
    m_canal.Abandona();
    m_pausa.stop();
    m_prazoChave.stop();
    m_enlace.DevolvePortaBruta();
}

void cAtualizacaoFirmware::CarregaFabricante()
{
    QStringList problemas;
    // The qualifier calls the free function rather than this member; each problem it collects
    // becomes its own message.
    Fabricante = ::CarregaFabricante(CaminhoFabricante(), &problemas);
    for (const QString& p : problemas) m_avisos.Mensagem(p);
}

cCargaS19 cAtualizacaoFirmware::loadS19(const QString& Nome)
{
    // Identidade() passes the controller code and hardware revision read so far.
    cCargaS19 c = CarregaArquivoS19(Nome, Fabricante.Embaralhamento, Identidade());
    for (const QString& l : c.Registro) RegistraEvento(l);
    ImagemFirmware = c.Imagem;
    // The image fields are overwritten even when the load fails; ImagemValida then stays false and
    // IniciaProgramacao ends any programming at once.
    ImagemValida = c.Ok;
    CodigoImagem = c.Codigo;
    RevisaoImagem = c.RevisaoFirmware;
    for (const QString& m : c.Mensagens) m_avisos.Mensagem(m);
    return c;
}

void cAtualizacaoFirmware::DescartaImagem()
{
    // The buffer itself is kept; only ImagemValida gates programming.
    ImagemValida = false;
    CodigoImagem.clear();
    RevisaoImagem.clear();
}

quint8 cAtualizacaoFirmware::AreaArmacao(const QString& revHardware)
{
    // The last character read as a number; anything else counts as 0.
    const QChar c = revHardware.isEmpty() ? QChar() : revHardware.back();
    const int v = c.isDigit() ? c.digitValue() : 0;
    // For example, "B2" gives 2 and so 0x04, "A3" gives 3 and so 0x08, and "" or "3a" count as 0
    // and give 0x04.
    return v < 3 ? 0x04 : 0x08;
}

QString cAtualizacaoFirmware::TextoEstadoFlash() const
{
    switch (Flash) {
    case EstadoFlash::Original: return QStringLiteral("O firmware anterior continua gravado na eletrônica.");
    case EstadoFlash::Desconhecida:
        return QStringLiteral("Nada foi apagado, mas a eletrônica não estava funcionando quando a janela foi aberta; se ela não "
                              "voltar a funcionar, execute novamente a atualização.");
    case EstadoFlash::Apagada:
        return QStringLiteral("A eletrônica está sem firmware válido (memória apagada ou gravada só em parte) e precisa "
                              "ser programada novamente antes de funcionar.");
    case EstadoFlash::Atualizada: return QStringLiteral("O novo firmware está gravado e conferido na eletrônica.");
    }
    // Reached only for a value outside the four listed states.
    return {};
}

void cAtualizacaoFirmware::DefineStatus(const QString& texto)
{
    Status = texto;
    emit statusMudou(texto);
}

// ---- Port ---------------------------------------------------------------------------------

bool cAtualizacaoFirmware::AssumePorta()
{
    // Also turns polling off and drops the pending transaction.
    if (!m_enlace.AssumePortaBruta()) return false;
    // The application protocol is not spoken while the screen holds the port.
    PausaAplicacao();
    return true;
}

void cAtualizacaoFirmware::PausaAplicacao()
{
    m_conexao.PausaVerificacao();
    m_enlace.AbandonaTransacao();
}

void cAtualizacaoFirmware::DevolvePorta()
{
    // While the controller is held in the monitor the port stays raw; when the raw port is no
    // longer active, nothing is handed back or resumed a second time.
    if (m_noMonitor || !m_enlace.PortaBrutaAtiva()) return;
    m_enlace.DevolvePortaBruta();
    m_conexao.RetomaVerificacao();
}

// ---- Driving the states -------------------------------------------------------------------

bool cAtualizacaoFirmware::Comeca(Acao acao)
{
    // Only one action at a time: a second call returns false and leaves the running one untouched.
    if (m_acao != Acao::Nenhuma) return false;
    m_acao = acao;
    return true;
}

void cAtualizacaoFirmware::Termina(bool sucesso)
{
    // m_acao is cleared and the timers stopped before the signal is posted, so a slot of
    // acaoTerminou can start the next action; the finished action and result are captured by
    // value.
    const Acao acao = std::exchange(m_acao, Acao::Nenhuma);
    m_pausa.stop();
    m_prazoChave.stop();
    m_interrompivel = true;
    MudaEtapa(Etapa::Parada);
    // Whoever started the action may start the next one from the signal: never from inside it.
    QMetaObject::invokeMethod(this, [this, acao, sucesso] { emit acaoTerminou(acao, sucesso); }, Qt::QueuedConnection);
}

void cAtualizacaoFirmware::MudaEtapa(Etapa etapa)
{
    if (m_etapa == etapa) return;
    m_etapa = etapa;
    emit etapaMudou(etapa);
}

void cAtualizacaoFirmware::Executa(Etapa etapa, bool interrompivel)
{
    // The stage is stored before the request starts, so AoTerminarOperacao dispatches on it.
    m_interrompivel = interrompivel;
    const bool nova = m_etapa != etapa;
    m_etapa = etapa;
    m_canal.Inicia(m_protocolo);
    // A close requested earlier cuts an interruptible request at once.
    if (interrompivel && m_forceClose) m_canal.Interrompe();
    // Emitted only for a new stage; for example, the repeated AguardandoChave probes announce the
    // stage once.
    if (nova) emit etapaMudou(etapa);
}

void cAtualizacaoFirmware::PedeFechamento()
{
    m_forceClose = true;
    // During the wait there is no request to interrupt, so the pause is made to expire at once and
    // AoFimDaPausa ends the entry through EntradaCortada.
    if (m_etapa == Etapa::AguardandoLinha) m_pausa.start(0);
    // SaindoDoMonitor runs with m_interrompivel false, so a close never cuts the exit command.
    if (m_interrompivel && m_canal.Ocupado()) m_canal.Interrompe();
}

void cAtualizacaoFirmware::AoPerderAdaptador()
{
    // The other states learn it from the channel.
    if (m_etapa == Etapa::AguardandoLinha) m_pausa.start(0);
}

void cAtualizacaoFirmware::AoProgresso(int percentual)
{
    emit progresso(percentual);
    // For example, the status reads "Gravando novo Firmware... 42%".
    if (m_etapa == Etapa::Gravando || m_etapa == Etapa::Verificando)
        DefineStatus(m_textoProgresso + QLatin1Char(' ') + QString::number(percentual) + QLatin1Char('%'));
}

void cAtualizacaoFirmware::AoTerminarOperacao(bool sucesso, cProtocoloMonitor::Motivo motivo)
{
    const bool perdida = motivo == cProtocoloMonitor::Motivo::PortaPerdida;
    // Reply bytes become Latin-1 text only on success; a failed request leaves the text empty.
    const QString texto = sucesso ? QString::fromLatin1(m_protocolo.Dados()) : QString();
    switch (m_etapa) {
    case Etapa::Parada:
    // Outcomes arriving while stopped or during the pause are ignored.
    case Etapa::AguardandoLinha: return;
    case Etapa::ProcurandoMonitor:
        if (sucesso) {
            MonitorAtivo();
            FimEntrada(true);
        } else if (!EntradaCortada(perdida)) {
            RegistraEvento(QStringLiteral("Tentando entrar no modo monitor enviando !!!"));
            m_protocolo.Exclamacoes(3);
            Executa(Etapa::ChamandoMonitor);
        }
        return;
    case Etapa::ChamandoMonitor:
        if (!EntradaCortada(perdida)) {
            // Whatever the "!!!" burst gave, probes follow to see whether the controller restarted
            // into the monitor.
            m_protocolo.Sonda(10);
            Executa(Etapa::ConfirmandoMonitor);
        }
        return;
    case Etapa::ConfirmandoMonitor:
        if (sucesso) {
            MonitorAtivo();
            FimEntrada(true);
        } else if (!EntradaCortada(perdida)) {
            // Neither probes nor "!!!" reached the monitor: the operator is asked to work the key
            // switch.
            IniciaChave();
        }
        return;
    case Etapa::AguardandoChave:
        // A probe answered (a "!!!" burst always "succeeds").
        if (sucesso && m_passadas % 20 != 0) {
            m_prazoChave.stop();
            MonitorAtivo();
            DefineStatus(QStringLiteral("CONECTADO!!!!"));
            m_avisos.Mensagem(QStringLiteral("Conectado!"));
            FimEntrada(true);
        } else {
            ProximaTentativaChave(perdida);
        }
        return;
    case Etapa::LendoRevisaoMonitor:
        if (LeituraCortada(perdida)) return;
        // A revision read as 0 is read once more before it is believed.
        if (texto.trimmed().toInt() == 0 && ++m_leiturasRevisao == 1) {
            LeTexto(Etapa::LendoRevisaoMonitor, Monitor::EnderecoRevMonitor, 2);
            return;
        }
        // After the retry, 0 or any value above 1 refuses the update; for example, "01" parses as
        // 1 and goes on to read the product code.
        if (texto.trimmed().toInt() == 0 || texto.trimmed().toInt() > 1) {
            m_avisos.Mensagem(QStringLiteral("O software do PC não é capaz de atualizar essa versão da Eletrônica. Atualize o "
                                             "software do PC!!"));
            emit atualizacaoRecusada();
            FimProgramacao(false);
            return;
        }
        LeTexto(Etapa::LendoCodigo, Monitor::EnderecoProduto, 27);
        return;
    case Etapa::LendoCodigo:
        if (LeituraCortada(perdida)) return;
        // Code and serial come from the same 27-character read at EnderecoProduto: the first 11
        // characters are shortened by CodigoCurto, and characters 12 to 26 form the serial.
        CodigoControlador = texto.isEmpty() ? QString() : CodigoCurto(texto.left(11));
        LeTexto(Etapa::LendoSerie, Monitor::EnderecoProduto, 27);
        return;
    case Etapa::LendoSerie:
        if (LeituraCortada(perdida)) return;
        SerieControlador = texto.mid(12, 15);
        LeTexto(Etapa::LendoRevHardware, Monitor::EnderecoRevHardware, 2);
        return;
    case Etapa::LendoRevHardware:
        if (LeituraCortada(perdida)) return;
        RevHardControlador = texto;
        // Identificacao stops after the reads and gives the port back; the other actions check the
        // image against what was read.
        if (m_acao == Acao::Identificacao) {
            DevolvePorta();
            Termina(true);
        } else {
            ConfereIdentidade();
        }
        return;
    case Etapa::Apagando:
        // Flash becomes Apagada once the protocol reports the erase command sent, even when its
        // reply failed, so the final message never claims the old firmware is intact.
        if (m_protocolo.ApagamentoEnviado()) Flash = EstadoFlash::Apagada;
        if (!sucesso) RelataFalha(motivo, -1);
        DefineStatus(QStringLiteral("Gravando novo Firmware..."));
        if (!sucesso) {
            FimGravacao(false);
            return;
        }
        // The status just set becomes the prefix of the progress percentages.
        m_textoProgresso = Status;
        // The same arming area as the erase, taken from the hardware revision read during
        // identity.
        m_protocolo.Grava(AreaArmacao(RevHardControlador), Fabricante, ImagemFirmware);
        Executa(Etapa::Gravando);
        return;
    case Etapa::Gravando:
        if (!sucesso) {
            RelataFalha(motivo, m_protocolo.EnderecoFalha());
            FimGravacao(false);
            return;
        }
        DefineStatus(QStringLiteral("Verificando Firmware..."));
        m_textoProgresso = Status;
        m_protocolo.Verifica(ImagemFirmware);
        Executa(Etapa::Verificando);
        return;
    case Etapa::Verificando:
        // FimGravacao gets the verification's result: success only when the read-back matched the
        // image.
        if (!sucesso) RelataFalha(motivo, m_protocolo.EnderecoFalha());
        FimGravacao(sucesso);
        return;
    case Etapa::SaindoDoMonitor:
        // The reply is not examined: the monitor restarts the controller.
        m_noMonitor = false;
        // A fresh entry is needed before any later action can use the monitor.
        monitor_ok = 0;
        AposSaida();
        return;
    case Etapa::LendoFlash:
        // Capture stops before Termina, so LinhasFlash holds just this dump.
        m_canal.Captura = nullptr;
        Termina(sucesso);
        return;
    }
}

// ---- Entering the monitor -----------------------------------------------------------------

bool cAtualizacaoFirmware::EntraModoMonitor()
{
    if (!Comeca(Acao::EntradaMonitor)) return false;
    IniciaEntrada();
    return true;
}

void cAtualizacaoFirmware::IniciaEntrada()
{
    // Reset so that only a monitor seen during this entry counts.
    monitor_ok = 0;
    // Without the raw port nothing is sent; FimEntrada ends the action as not entered.
    if (!AssumePorta()) {
        FimEntrada(false);
        return;
    }
    // A reply of the application still on its way arrives meanwhile and is dropped; a closing
    // window or a port already gone moves on at once.
    m_pausa.start(m_forceClose || !m_enlace.Serial.PortOpen() ? 0 : EsperaLinhaMs);
    MudaEtapa(Etapa::AguardandoLinha);
}

void cAtualizacaoFirmware::AoFimDaPausa()
{
    // A timeout arriving after the state moved on does nothing.
    if (m_etapa != Etapa::AguardandoLinha) return;
    // Repeated just before the first probe, so a transaction started during the wait is dropped
    // too.
    PausaAplicacao();
    if (EntradaCortada(false)) return;
    RegistraEvento(QStringLiteral("Verificando se modo monitor esta ativo..."));
    m_protocolo.Sonda(10);
    Executa(Etapa::ProcurandoMonitor);
}

void cAtualizacaoFirmware::MonitorAtivo()
{
    // monitor_ok lets LeFlash skip a second entry; m_noMonitor keeps the port raw until the
    // controller is told to leave.
    monitor_ok = 1;
    m_noMonitor = true;
}

bool cAtualizacaoFirmware::EntradaCortada(bool portaPerdida)
{
    // A closing window ends the entry silently; a lost port is reported.
    if (m_forceClose) {
        FimEntrada(false);
        return true;
    }
    // Nothing can be sent through a port that is gone: the key switch would not help.
    if (portaPerdida || !m_enlace.Serial.PortOpen()) {
        m_avisos.Mensagem(NaoConectou);
        FimEntrada(false);
        return true;
    }
    return false;
}

void cAtualizacaoFirmware::IniciaChave()
{
    m_avisos.Mensagem(QStringLiteral("Eletrônica não responde. Tentando iniciar via modo de emergencia.\nSiga as instruções:\n"
                                     "Nos próximos passos, após estabelecida a conexão, NÃO DESLIGUE MAIS A CHAVE."));
    DefineStatus(QStringLiteral("Alterne a chave entre a posição ligada e desligada em intervalos de 2 segundos até "
                                "receber a mensagem de conexão."));
    m_passadas = 0;
    // A zero or negative SegundosEmergencia counts as already past, so the first try gives up; 40
    // starts a 40000 ms timer.
    m_prazoEsgotado = SegundosEmergencia <= 0;
    if (!m_prazoEsgotado) m_prazoChave.start(SegundosEmergencia * 1000);
    ProximaTentativaChave();
}

void cAtualizacaoFirmware::ProximaTentativaChave(bool portaPerdida)
{
    // Each probe result passes through here, so a close, the deadline or a lost port stops the
    // loop within one probe.
    if (m_forceClose || m_prazoEsgotado || portaPerdida || !m_enlace.Serial.PortOpen()) {
        FimChave();
        return;
    }
    // Short probes, so that one lands soon after the controller starts; now and then "!!!"
    // in case the application came up instead.
    ++m_passadas;
    if (m_passadas % 20 == 0)
        m_protocolo.Exclamacoes(1);
    else
        m_protocolo.Sonda(1);
    Executa(Etapa::AguardandoChave);
}

void cAtualizacaoFirmware::FimChave()
{
    m_prazoChave.stop();
    DefineStatus(QString());
    // Closing the window is not reported as a failed connection.
    if (!m_forceClose) m_avisos.Mensagem(NaoConectou);
    FimEntrada(false);
}

void cAtualizacaoFirmware::FimEntrada(bool entrou)
{
    switch (m_acao) {
    case Acao::Identificacao:
        if (entrou && !m_forceClose) {
            LeTexto(Etapa::LendoCodigo, Monitor::EnderecoProduto, 27);
            return;
        }
        DevolvePorta();
        Termina(false);
        return;
    case Acao::Atualizacao:
        if (entrou && !m_forceClose) {
            IniciaProgramacao();
            return;
        }
        DevolvePorta();
        Termina(false);
        return;
    case Acao::LeituraFlash:
        // Checks monitor_ok rather than entrou, since LeFlash calls this directly when the monitor
        // was already entered.
        if (monitor_ok != 1) {
            DevolvePorta();
            m_avisos.Mensagem(QStringLiteral("Arquivo nao foi lido. Não foi possível entrar no modo monitor"));
            Termina(false);
            return;
        }
        // The monitor was entered, so the port stays raw until it is left.
        if (m_forceClose) {
            Termina(false);
            return;
        }
        m_canal.Captura = &m_linhasFlash;
        m_protocolo.LeFlash();
        Executa(Etapa::LendoFlash);
        return;
    // EntradaMonitor, and any other action, simply ends with the entry's result.
    default: Termina(entrou); return;
    }
}

// ---- Identity -----------------------------------------------------------------------------

bool cAtualizacaoFirmware::Identifica()
{
    if (!Comeca(Acao::Identificacao)) return false;
    IniciaEntrada();
    return true;
}

void cAtualizacaoFirmware::LeTexto(Etapa etapa, int endereco, int n)
{
    m_protocolo.Le(endereco, n);
    Executa(etapa);
}

bool cAtualizacaoFirmware::LeituraCortada(bool portaPerdida)
{
    // Only a close or a lost port cuts a read; a failed reply otherwise goes on with empty text.
    if (!m_forceClose && !portaPerdida) return false;
    if (m_acao == Acao::Identificacao) {
        DevolvePorta();
        Termina(false);
        return true;
    }
    // The other reads would fail the same way and say the wrong thing about the controller.
    if (!m_forceClose) {
        // The operator learns the port was lost and what the flash holds, which stays Original or
        // Desconhecida since nothing was erased.
        RelataFalha(cProtocoloMonitor::Motivo::PortaPerdida, -1);
        m_avisos.Mensagem(m_falhaRelatada + TextoEstadoFlash());
    }
    FimProgramacao(false);
    return true;
}

// ---- Programming --------------------------------------------------------------------------

bool cAtualizacaoFirmware::ProgramaFirmware()
{
    if (!Comeca(Acao::Programacao)) return false;
    IniciaProgramacao();
    return true;
}

bool cAtualizacaoFirmware::Atualiza()
{
    if (!Comeca(Acao::Atualizacao)) return false;
    IniciaEntrada();
    return true;
}

void cAtualizacaoFirmware::IniciaProgramacao()
{
    // An image that failed to load ends the action before anything is sent to the controller.
    if (!ImagemValida) {
        FimProgramacao(false);
        return;
    }
    // Allows exactly one re-read of a revision read as 0.
    m_leiturasRevisao = 0;
    LeTexto(Etapa::LendoRevisaoMonitor, Monitor::EnderecoRevMonitor, 2);
}

void cAtualizacaoFirmware::ConfereIdentidade()
{
    emit identidadeLida();
    const bool hardwareOk = VerificaVersaodeHardwareS19(ImagemFirmware, RevHardControlador);
    // An unreadable code ends the action without atualizacaoRecusada, unlike a mismatch.
    if (CodigoControlador.isEmpty()) {
        m_avisos.Mensagem(QStringLiteral("Não foi possível ler o código do produto. Atualização não permitida."));
        FimProgramacao(false);
        return;
    }
    bool recusada = false;
    // Compared after trimming; both mismatches are reported before refusing, so the operator sees
    // every reason at once.
    if (CodigoImagem.trimmed() != CodigoControlador.trimmed()) {
        m_avisos.Mensagem(QStringLiteral("Código inválido. Atualização não permitida."));
        recusada = true;
    }
    if (!hardwareOk) {
        m_avisos.Mensagem(QStringLiteral("Hardware incompatível"));
        recusada = true;
    }
    if (recusada) {
        emit atualizacaoRecusada();
        FimProgramacao(false);
        return;
    }
    // Last point where a close ends the action before anything is erased.
    if (m_forceClose) {
        FimProgramacao(false);
        return;
    }
    // From here gravacaoMudou(true) is balanced by gravacaoMudou(false) in FimGravacao on failure
    // or in AposSaida on success.
    m_gravando = true;
    m_falhaRelatada.clear();
    emit gravacaoMudou(true);
    DefineStatus(QStringLiteral("Apagando Firmware Atual... (máx. 5 segundos)"));
    m_protocolo.Apaga(AreaArmacao(RevHardControlador), Fabricante);
    Executa(Etapa::Apagando);
}

void cAtualizacaoFirmware::RelataFalha(cProtocoloMonitor::Motivo motivo, int endereco)
{
    using M = cProtocoloMonitor::Motivo;
    QString t = ErroAtualizacao;
    // For example, 6719 gives "1A3F".
    const QString enderecoHex = QString::number(endereco, 16).toUpper();
    switch (motivo) {
    case M::PortaPerdida: t += QStringLiteral("\n\nA comunicação com a eletrônica foi perdida (cabo desconectado?)."); break;
    case M::Interrompido: t += QStringLiteral("\n\nA atualização foi interrompida."); break;
    case M::Divergencia:
        t += QStringLiteral("\n\nA memória gravada não confere com o arquivo (endereço 0x%1).").arg(enderecoHex);
        break;
    case M::RespostaErrada:
        // The erase reports -1, so a refused erase gets no address sentence.
        if (endereco >= 0) t += QStringLiteral("\n\nA eletrônica recusou o bloco do endereço 0x%1.").arg(enderecoHex);
        break;
    case M::Nenhum: break;
    }
    // The trailing blank line keeps TextoEstadoFlash, appended later, as its own paragraph.
    m_falhaRelatada = t + QStringLiteral("\n\n");
}

void cAtualizacaoFirmware::FimGravacao(bool ok)
{
    m_gravando = false;
    // Programming ends with the monitor to be re-entered, whatever the result.
    monitor_ok = 0;
    if (ok) {
        Flash = EstadoFlash::Atualizada;
        DefineStatus(QStringLiteral("Atualização finalizada."));
        // The new firmware starts now; discovery finds it while the operator reads the message.
        if (!SaiModoMonitor()) AposSaida();
        return;
    }
    // A failure with no reason recorded still gets the generic error.
    if (m_falhaRelatada.isEmpty()) m_falhaRelatada = ErroAtualizacao + QStringLiteral("\n\n");
    m_avisos.Mensagem(m_falhaRelatada + TextoEstadoFlash());
    emit gravacaoMudou(false);
    DefineStatus(QString());
    FimProgramacao(false);
}

void cAtualizacaoFirmware::FimProgramacao(bool ok)
{
    // Only Atualizacao took the port itself, so only it hands it back here; Programacao leaves the
    // port as it found it.
    if (m_acao == Acao::Atualizacao) DevolvePorta();
    Termina(ok);
}

// ---- Leaving the monitor ------------------------------------------------------------------

bool cAtualizacaoFirmware::SaiModoMonitor()
{
    // Nothing to tell when the monitor was never entered or the port is closed; callers then run
    // AposSaida directly.
    if (!m_noMonitor || !m_enlace.Serial.PortOpen()) return false;
    m_protocolo.Sai();
    // Never cut short: the controller must hear it.
    Executa(Etapa::SaindoDoMonitor, false);
    return true;
}

void cAtualizacaoFirmware::AposSaida()
{
    // Encerramento hands the raw port straight back, skipping DevolvePorta's checks and leaving
    // the connection check as it is.
    if (m_acao == Acao::Encerramento) {
        m_noMonitor = false;
        m_enlace.DevolvePortaBruta();
        Termina(true);
        return;
    }
    // The programming succeeded.
    DevolvePorta();
    m_avisos.Mensagem(QStringLiteral("Firmware Atualizado com Sucesso!!"));
    emit gravacaoMudou(false);
    DefineStatus(QString());
    FimProgramacao(true);
}

bool cAtualizacaoFirmware::Encerra()
{
    if (!Comeca(Acao::Encerramento)) return false;
    // Set before leaving, so any step still pending ends at its next check.
    m_forceClose = true;
    if (!SaiModoMonitor()) AposSaida();
    return true;
}

// ---- The dump -----------------------------------------------------------------------------

bool cAtualizacaoFirmware::LeFlash()
{
    if (!Comeca(Acao::LeituraFlash)) return false;
    // Each dump starts empty.
    m_linhasFlash.clear();
    // A monitor already entered skips the entry and the dump starts at once.
    if (monitor_ok != 1)
        IniciaEntrada();
    else
        FimEntrada(true);
    return true;
}

void cAtualizacaoFirmware::FinalizarForm()
{
    m_forceClose = true;
    // A running action stops at its next safe point; the port goes back when this object goes.
    if (m_acao != Acao::Nenhuma) {
        PedeFechamento();
        return;
    }
    // With no action running, a monitor still entered is told to leave and the port goes back.
    Encerra();
}
