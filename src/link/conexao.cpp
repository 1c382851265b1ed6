// Opening the port, finding the bench and the connection check.
#include "link/conexao.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "link/enlace.h"

#include <utility>


namespace {

// Codes searched for in identification answers: the scan accepts any entry of the first list, and
// the connection check any entry of the second. The lists differ only in their last entry.
const char* const CodigosLocalizacao[] = {"017.302.090", "017.302.091", "017.302.093", "017.302.094",
                                          "017.302.095", "017.302.096", "017.302.050"};
const char* const CodigosConexao[] = {"017.302.090", "017.302.091", "017.302.093", "017.302.094",
                                      "017.302.095", "017.302.096", "017.302.054"};

// True when any listed code appears anywhere in the answer, not only at its start.
template <size_t N> bool ContemCodigo(const QString& resposta, const char* const (&codigos)[N])
{
    for (const char* c : codigos)
        if (resposta.contains(QLatin1String(c))) return true;
    return false;
}

} // namespace

// Three timers drive the work. Connect_Check polls the identification, m_timerBusca runs one scan
// step at a time through m_passoBusca, and m_timerTeste watches a communication test.
cConexao::cConexao(cEnlace& enlace, cAvisos& avisos, QObject* pai)
    : QObject(pai), CorStatusConexao(CorVermelha), m_enlace(enlace), m_avisos(avisos)
{
    Connect_Check.setInterval(100);
    connect(&Connect_Check, &QTimer::timeout, this, &cConexao::TickConnectCheck);
    m_timerBusca.setSingleShot(true);
    connect(&m_timerBusca, &QTimer::timeout, this, [this] {
        // An empty m_passoBusca makes a late tick do nothing once the scan has ended.
        if (m_passoBusca) m_passoBusca();
    });
    m_timerTeste.setInterval(50);
    connect(&m_timerTeste, &QTimer::timeout, this, &cConexao::AvaliaTesteComunicacao);
    connect(&m_enlace, &cEnlace::adaptadorRemovido, this, &cConexao::AdaptadorRemovido);
    // The port is open again: the bench is identified before anything else is sent to it.
    connect(&m_enlace, &cEnlace::adaptadorVoltou, this, &cConexao::VerificaNovamente);
}

// Marks the bench disconnected and stops polling. Polling resumes through VerificaNovamente when
// the adapter is back.
void cConexao::AdaptadorRemovido()
{
    // The scan opens and closes ports itself.
    if (LocalizacaoAtiva) return;
    m_enlace.DefineBancoConectado(false);
    PassoConexao = 0;
    Connect_Check.stop();
    TextoStatusConexao = QStringLiteral("Desconectado");
    CorStatusConexao = CorVermelha;
    emit aguardandoBanco();
    AtualizaStatusConexao();
}

// Stopping the timers keeps any tick from reaching members while the object is destroyed.
cConexao::~cConexao() { Para(); }

void cConexao::Para()
{
    Connect_Check.stop();
    m_timerBusca.stop();
    m_timerTeste.stop();
}

// The port is closed first because AbrePorta returns false and does nothing while a port is open.
void cConexao::SelecionaPorta(int numero)
{
    m_enlace.CancelaFila();
    m_enlace.Serial.DefinePortOpen(false);
    m_enlace.DefinePorta(numero);
    AbrePorta(true, false);
    emit portaDefinida();
}

void cConexao::VerificaNovamente()
{
    // A running scan owns the port; it starts the check itself when it is done.
    if (LocalizacaoAtiva) return;
    // Re-checks poll at 200 ms instead of the 50 ms used right after opening.
    Connect_Check.setInterval(200);
    Connect_Check.start();
}

void cConexao::ReiniciaStatus()
{
    TextoStatusConexao = QStringLiteral("Desconectado");
    CorStatusConexao = CorVermelha;
}

// Returns false at once if a port is already open. Otherwise it resets the connection step, starts
// the check (or leaves it stopped with semVerificacao, as the scan does), and opens PortaNumero.
// It returns true only when the open succeeds.
bool cConexao::AbrePorta(bool mostrarMensagens, bool semVerificacao)
{
    if (m_enlace.Serial.PortOpen()) return false;
    m_enlace.DefineBancoConectado(false);
    PassoConexao = 0;
    Connect_Check.setInterval(50);
    if (semVerificacao)
        Connect_Check.stop();
    else
        Connect_Check.start();

    m_enlace.Serial.CommPort = m_enlace.PortaNumero;
    const int erro = m_enlace.Serial.DefinePortOpen(true);
    if (erro == 0) {
        // Clearing the old failure keeps TestaComunicacao from reading a stale reason.
        UltimaFalhaAbertura.clear();
        if (mostrarMensagens) m_avisos.MostraAviso(QStringLiteral("Porta ") + m_enlace.PortaNome + QStringLiteral(" Selecionada"), 2);
        return true;
    }
    QString texto;
    // Three known errors get their own status text. Only with messages on is the status changed
    // and announced. A permission error gets a display value of 6 instead of 2.
    if (erro == cPortaSerial::ErroPortaInexistente || erro == cPortaSerial::ErroPortaOcupada ||
        erro == cPortaSerial::ErroSemPermissao) {
        QString status;
        if (erro == cPortaSerial::ErroPortaInexistente) {
            texto = QStringLiteral("Nao foi possivel abrir a porta selecionada (") + m_enlace.PortaNome + QStringLiteral(")");
            status = QStringLiteral("Serial Indisp.");
        } else if (erro == cPortaSerial::ErroPortaOcupada) {
            texto = QStringLiteral("Porta ") + m_enlace.PortaNome + QStringLiteral(" em uso por outro aplicativo.");
            status = QStringLiteral("Porta Ocupada");
        } else {
            // On Linux the cure is a group membership, not closing another program.
            texto = QStringLiteral("Sem permissão para abrir a porta ") + m_enlace.PortaNome + QStringLiteral(" (") +
                    CaminhoPorta(m_enlace.PortaNumero) +
                    QStringLiteral(").\nO usuário precisa pertencer ao grupo dialout (depois, entre novamente no sistema).");
            status = QStringLiteral("Sem Permissão");
        }
        if (mostrarMensagens) {
            m_avisos.MostraAviso(texto, erro == cPortaSerial::ErroSemPermissao ? 6 : 2);
            TextoStatusConexao = status;
            CorStatusConexao = CorVermelha;
            emit statusConexaoMudou();
        }
    } else {
        texto = QStringLiteral("Erro desconhecido. Codigo: ") + QString::number(erro);
        if (mostrarMensagens) m_avisos.Mensagem(texto);
    }
    // The failure text is kept even when no message is shown, because TestaComunicacao reads it to
    // choose a status.
    UltimaFalhaAbertura = texto;
    RegistraEvento(texto);
    return false;
}

// Reports exactly once through aoConcluir. It reports at once on a refusal or an open failure, and
// otherwise from AvaliaTesteComunicacao after the check connects or limiteMs passes. The name
// shown is always COMn, whatever the device path.
void cConexao::TestaComunicacao(int numero, std::function<void(const cResultadoTesteComunicacao&)> aoConcluir,
                                int limiteMs)
{
    cResultadoTesteComunicacao r;
    const QString porta = QStringLiteral("COM%1").arg(numero);
    // Another exchange owns the line (or the firmware screen the port): the test would cut it.
    if (LocalizacaoAtiva || m_enlace.ProcurandoBanco() || m_aoTestar) {
        r.texto = QStringLiteral("Uma busca do banco está em andamento. Teste novamente quando ela terminar.");
        if (aoConcluir) aoConcluir(r);
        return;
    }
    if (m_enlace.ModoFirmware() == 1) {
        r.texto = QStringLiteral("A porta está ocupada por outra operação com o banco. Teste novamente em instantes.");
        if (aoConcluir) aoConcluir(r);
        return;
    }
    // The port is opened again: what was queued for the bench before is given up.
    m_enlace.CancelaFila();
    m_enlace.Serial.DefinePortOpen(false);
    m_enlace.DefinePorta(numero);
    if (!AbrePorta(false, false)) {
        // The status shows why, as a choice in the list would.
        TextoStatusConexao = UltimaFalhaAbertura.contains(QLatin1String("em uso"))      ? QStringLiteral("Porta Ocupada")
                             : UltimaFalhaAbertura.contains(QLatin1String("permissão")) ? QStringLiteral("Sem Permissão")
                                                                                         : QStringLiteral("Serial Indisp.");
        CorStatusConexao = CorVermelha;
        emit statusConexaoMudou();
        r.texto = QStringLiteral("Falha: ") + UltimaFalhaAbertura;
        emit portaDefinida();
        if (aoConcluir) aoConcluir(r);
        return;
    }
    emit portaDefinida();
    // The connection check asks for the identification every 50 to 250 ms; the test looks at
    // its outcome until the limit.
    UltimaFalhaConexao.clear();
    m_portaTeste = porta;
    m_limiteTeste = limiteMs;
    m_aoTestar = std::move(aoConcluir);
    m_relogioTeste.start();
    m_timerTeste.start();
}

// Runs every 50 ms. It keeps waiting while the port is open, not connected and under the limit; a
// closed port or a reached limit ends the test.
void cConexao::AvaliaTesteComunicacao()
{
    const QString& porta = m_portaTeste;
    const bool conectado = !m_enlace.BancoDesconectado() && m_enlace.Serial.PortOpen();
    if (!conectado && m_enlace.Serial.PortOpen() && m_relogioTeste.elapsed() < m_limiteTeste) return;
    m_timerTeste.stop();
    cResultadoTesteComunicacao r;
    if (!conectado) {
        if (!m_enlace.Serial.PortOpen())
            r.texto = QStringLiteral("Falha: a porta ") + porta + QStringLiteral(" foi fechada durante o teste (adaptador USB desconectado?).");
        else if (UltimaFalhaConexao.isEmpty())
            r.texto = QStringLiteral("Falha: a porta ") + porta + QStringLiteral(" abriu, mas o banco não respondeu em %1 s. ").arg(qMax(1, m_limiteTeste / 1000)) +
                      QStringLiteral("Verifique se o banco está ligado e o cabo USB.");
        else
            r.texto = QStringLiteral("Falha na porta ") + porta + QStringLiteral(": ") + UltimaFalhaConexao;
        ConcluiTeste(r);
        return;
    }
    // One timed identification exchange on the connected bench, once the commands the
    // connection queued are done.
    m_relogioTeste.start();
    // porta is copied into the callback, so a later test that changes m_portaTeste does not alter
    // this result's text.
    m_enlace.ECU_Ler_CodigoESerial([this, porta](bool ok) {
        cResultadoTesteComunicacao r;
        if (!ok) {
            r.texto = QStringLiteral("Falha: o banco foi identificado na porta ") + porta +
                      QStringLiteral(", mas não respondeu à leitura de identificação.");
            ConcluiTeste(r);
            return;
        }
        r.ms = int(m_relogioTeste.elapsed());
        r.ok = true;
        r.texto = QStringLiteral("O banco respondeu na porta ") + porta + QStringLiteral(" em %1 ms").arg(r.ms);
        if (!m_enlace.CodigoProduto.isEmpty())
            r.texto += QStringLiteral(" (código ") + m_enlace.CodigoProduto + QStringLiteral(", série ") + m_enlace.NumeroSerie +
                       QLatin1Char(')');
        r.texto += QLatin1Char('.');
        ConcluiTeste(r);
    });
}

void cConexao::ConcluiTeste(const cResultadoTesteComunicacao& r)
{
    // std::exchange empties m_aoTestar before the call. The test therefore counts as finished
    // inside the callback, and a new test started from it is not wiped out.
    auto f = std::exchange(m_aoTestar, {});
    if (f) f(r);
}

// Returns false if a scan is running or the firmware screen holds the port. Otherwise it drops any
// pending test without reporting it, stops the check, remembers the current port for a failed
// scan, and starts at port 1.
bool cConexao::LocalizaBanco(bool mostrarMensagens)
{
    if (LocalizacaoAtiva) return false;
    // The firmware screen holds the port raw.
    if (m_enlace.ModoFirmware() == 1) {
        RegistraEvento(QStringLiteral("Busca do banco adiada: porta em uso pela atualizacao"));
        return false;
    }
    m_aoTestar = {};
    m_timerTeste.stop();
    LocalizacaoAtiva = true;
    m_enlace.IniciaProcura();
    PassoConexao = 0;
    Connect_Check.setInterval(50);
    Connect_Check.stop();
    m_portaAnterior = m_enlace.PortaNumero;
    m_mensagensBusca = mostrarMensagens;
    m_portaBusca = 0;
    ProximaPortaBusca();
    return true;
}

// Closes the previous port's notice, then tries the next ports up to 16, skipping those that fail
// to open. The first that opens is probed; running past 16 ends the scan as a failure.
void cConexao::ProximaPortaBusca()
{
    if (m_portaBusca > 0) m_avisos.FechaAviso();
    while (++m_portaBusca <= 16) {
        m_enlace.DefinePorta(m_portaBusca);
        m_enlace.Serial.DefinePortOpen(false);
        if (!AbrePorta(false, true)) continue;
        m_avisos.MostraTexto(QStringLiteral("Procurando Eletrônica na porta ") + m_enlace.PortaNome);
        m_tentativaBusca = 0;
        SondaBusca();
        return;
    }
    FimBusca(false);
}

void cConexao::SondaBusca()
{
    static const QString giro = QStringLiteral("|/-\\|/-\\");
    // Each port gets up to 17 probes (attempts 0 to 16), 100 ms apart. The spinner cycles through
    // its 8 characters.
    if (m_tentativaBusca > 16 || !m_enlace.Serial.PortOpen()) {
        ProximaPortaBusca();
        return;
    }
    m_enlace.EnviaSonda(QByteArrayLiteral("P"));
    m_avisos.AtualizaTexto(QStringLiteral("  Procurando Eletrônica na porta ") + m_enlace.PortaNome + QLatin1Char('\n') +
                           giro.at(m_tentativaBusca % 8));
    m_passoBusca = [this] { AvaliaBusca(); };
    m_timerBusca.start(100);
}

void cConexao::AvaliaBusca()
{
    // The answer is judged by its byte count. 27 bytes containing a known code ends the scan. 3
    // bytes is logged as monitor mode and gets a reset byte followed by a 300 ms pause. Anything
    // else simply probes again.
    const qint64 recebidos = m_enlace.BytesSonda();
    ++m_tentativaBusca;
    if (recebidos == 27) {
        if (ContemCodigo(m_enlace.LeSonda(), CodigosLocalizacao)) {
            FimBusca(true);
            return;
        }
    } else if (recebidos == 3) {
        RegistraEvento(QStringLiteral("Provavelmente a ECU esta em modo monitor...Enviando Comando de Reset..."));
        m_enlace.Serial.Output(QByteArray(1, char(180)));
        // The controller restarts its application before the next probe.
        m_passoBusca = [this] { SondaBusca(); };
        m_timerBusca.start(300);
        return;
    }
    SondaBusca();
}

// On success the found port is kept and the normal check starts at 50 ms. On failure the previous
// port is reopened with its check. In both cases LocalizacaoAtiva is cleared before
// buscaTerminada, so listeners may start another scan.
void cConexao::FimBusca(bool achou)
{
    m_passoBusca = {};
    m_timerBusca.stop();
    if (achou) {
        if (m_mensagensBusca) {
            m_avisos.FechaAviso();
            m_avisos.MostraAviso(QStringLiteral("Banco de Fluxo encontrado na porta ") + m_enlace.PortaNome, 1);
        }
        emit portaDefinida();
        PassoConexao = 0;
        m_enlace.TerminaProcura();
        Connect_Check.setInterval(50);
        Connect_Check.start();
        m_avisos.FechaAviso();
    } else {
        m_enlace.TerminaProcura();
        m_enlace.DefinePorta(m_portaAnterior);
        // The last scanned port may still be open; reopening the remembered one needs it closed.
        m_enlace.Serial.DefinePortOpen(false);
        AbrePorta(false, false);
        m_avisos.MostraAviso(QStringLiteral("Não foi possível comunicar com o Banco de Fluxo nas portas seriais disponíveis.\n"
                                             "Verifique as ligações cabos e se a máquina está ligada"),
                              3);
    }
    LocalizacaoAtiva = false;
    emit buscaTerminada(achou);
}

// A two-step cycle. Step 0 queues a 27-byte "P" command when the line is free. Step 1 waits until
// m_resultadoP leaves -1 and then judges the outcome.
void cConexao::TickConnectCheck()
{
    // The firmware screen owns the port.
    if (m_enlace.ModoFirmware() == 1) return;
    if (PassoConexao == 0) {
        // Queued commands go first; try at the next tick.
        if (!m_enlace.LinhaLivre()) return;
        if (m_enlace.Serial.PortOpen()) {
            m_enlace.HabilitaLeitura(false);
            m_resultadoP = -1;
            cComandoEnlace c;
            c.nome = QStringLiteral("P");
            c.bytes = QByteArrayLiteral("P");
            c.tamanho = 27;
            c.intervaloMs = 30;
            c.exigeConexao = false;
            c.aoConcluir = [this](ResultadoComando r) { m_resultadoP = int(r); };
            m_enlace.EnviaComando(std::move(c));
            PassoConexao = 1;
            Connect_Check.setInterval(50);
        } else {
            emit aguardandoBanco();
        }
    } else {
        // The "P" is judged once it ended (its link timer bounds it).
        if (m_resultadoP < 0) return;
        QString falha;
        int proximaMs = 200;
        // It also counts as a failure when the last completed command was not "P", so another
        // command's answer is never taken for the identification.
        if (m_resultadoP != int(ResultadoComando::Concluido) || m_enlace.UltimoComandoCompleto() != QLatin1String("P")) {
            m_enlace.HabilitaLeitura(false);
            // faltam is the number of the 27 bytes still missing; any result other than
            // no-response counts all 27 as missing. 24 missing is the monitor case. 20 missing
            // reports "7 de 27 bytes".
            const int faltam = m_resultadoP == int(ResultadoComando::SemResposta) ? m_enlace.FaltavamNaUltimaFalha() : 27;
            if (faltam == 24) {
                RegistraEvento(QStringLiteral("Detectou monitor no timer de conexao automatica...Enviando Comando de Reset..."));
                m_enlace.EnviaSemResposta(QByteArray(1, char(180)));
                // The controller restarts its application before the next "P".
                proximaMs += 300;
            }
            falha = QStringLiteral("Gardo não respondeu ao comando de conexao...");
            UltimaFalhaConexao = faltam == 24 ? QStringLiteral("o controlador respondeu em modo monitor (reinício enviado).")
                                 : faltam > 0 && faltam < 27
                                     ? QStringLiteral("resposta incompleta à identificação (%1 de 27 bytes).").arg(27 - faltam)
                                     : QStringLiteral("o banco não respondeu à identificação. Verifique se está ligado e o cabo USB.");
        } else if (ContemCodigo(m_enlace.RespostaIdentificacao, CodigosConexao)) {
            // After a success, polling stays stopped until VerificaNovamente or AbrePorta starts
            // it again.
            Connect_Check.setInterval(200);
            Connect_Check.stop();
            m_enlace.DefineBancoConectado(true);
            PassoConexao = 0;
            TextoStatusConexao = QStringLiteral("Conectado");
            CorStatusConexao = CorVerde;
            RegistraEvento(QStringLiteral("Conectado"));
            emit bancoIdentificado();
        } else {
            falha = QStringLiteral("Produto localizado, porém não é um Banco de Fluxo.");
            UltimaFalhaConexao = falha;
        }
        // Any failure returns to step 0, retries after proximaMs, and reports that the bench is
        // awaited.
        if (!falha.isEmpty()) {
            m_enlace.HabilitaLeitura(false);
            Connect_Check.setInterval(proximaMs);
            Connect_Check.start();
            PassoConexao = 0;
            TextoStatusConexao = QStringLiteral("Desconectado");
            CorStatusConexao = CorVermelha;
            emit aguardandoBanco();
            RegistraEvento(falha);
        }
    }
    AtualizaStatusConexao();
}

// Emits only when the shown text changes, then says whether the link now counts as disconnected or
// connected.
void cConexao::AtualizaStatusConexao()
{
    if (StatusExibido == TextoStatusConexao) return;
    StatusExibido = TextoStatusConexao;
    emit statusConexaoMudou();
    if (m_enlace.BancoDesconectado())
        emit desconectado();
    else
        emit conexaoEstabelecida();
    emit statusConexaoMudou();
}

