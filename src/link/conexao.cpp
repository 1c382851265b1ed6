// Opening the port, finding the bench and the connection check.
#include "link/conexao.h"

#include "base/aguarda.h"
#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "link/enlace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

const char* const CodigosLocalizacao[] = {"017.302.090", "017.302.091", "017.302.093", "017.302.094",
                                          "017.302.095", "017.302.096", "017.302.050"};
const char* const CodigosConexao[] = {"017.302.090", "017.302.091", "017.302.093", "017.302.094",
                                      "017.302.095", "017.302.096", "017.302.054"};

template <size_t N> bool ContemCodigo(const QString& resposta, const char* const (&codigos)[N])
{
    for (const char* c : codigos)
        if (resposta.contains(QLatin1String(c))) return true;
    return false;
}

} // namespace

cConexao::cConexao(cEnlace& enlace, cAvisos& avisos, QObject* pai)
    : QObject(pai), CorStatusConexao(CorVermelha), m_enlace(enlace), m_avisos(avisos)
{
    Connect_Check.setInterval(100);
    connect(&Connect_Check, &QTimer::timeout, this, &cConexao::TickConnectCheck);
    connect(&m_enlace, &cEnlace::adaptadorRemovido, this, &cConexao::AdaptadorRemovido);
    // The port is open again: the bench is identified before anything else is sent to it.
    connect(&m_enlace, &cEnlace::adaptadorVoltou, this, &cConexao::VerificaNovamente);
}

void cConexao::AdaptadorRemovido()
{
    // The scan opens and closes ports itself.
    if (LocalizacaoAtiva) return;
    m_enlace.BancoDesconectado = true;
    PassoConexao = 0;
    Connect_Check.stop();
    TextoStatusConexao = QStringLiteral("Desconectado");
    CorStatusConexao = CorVermelha;
    emit aguardandoBanco();
    AtualizaStatusConexao();
}

cConexao::~cConexao() { Connect_Check.stop(); }

void cConexao::SelecionaPorta(int numero)
{
    m_enlace.Serial.DefinePortOpen(false);
    m_enlace.DefinePorta(numero);
    AbrePorta(true, false);
    emit portaDefinida();
}

void cConexao::VerificaNovamente()
{
    // A running scan owns the port; it starts the check itself when it is done.
    if (LocalizacaoAtiva) return;
    Connect_Check.setInterval(200);
    Connect_Check.start();
}

void cConexao::ReiniciaStatus()
{
    TextoStatusConexao = QStringLiteral("Desconectado");
    CorStatusConexao = CorVermelha;
}

bool cConexao::AbrePorta(bool mostrarMensagens, bool semVerificacao)
{
    if (m_enlace.Serial.PortOpen()) return false;
    m_enlace.BancoDesconectado = true;
    PassoConexao = 0;
    Connect_Check.setInterval(50);
    if (semVerificacao)
        Connect_Check.stop();
    else
        Connect_Check.start();

    m_enlace.Serial.CommPort = m_enlace.PortaNumero;
    const int erro = m_enlace.Serial.DefinePortOpen(true);
    if (erro == 0) {
        UltimaFalhaAbertura.clear();
        if (mostrarMensagens) m_avisos.MostraAviso(QStringLiteral("Porta ") + m_enlace.PortaNome + QStringLiteral(" Selecionada"), 2);
        return true;
    }
    QString texto;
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
    UltimaFalhaAbertura = texto;
    RegistraEvento(texto);
    return false;
}

cResultadoTesteComunicacao cConexao::TestaComunicacao(int numero, int limiteMs)
{
    cResultadoTesteComunicacao r;
    const QString porta = QStringLiteral("COM%1").arg(numero);
    // Another exchange owns the line (or the firmware screen the port): the test would cut it.
    if (LocalizacaoAtiva || m_enlace.ProcurandoBanco) {
        r.texto = QStringLiteral("Uma busca do banco está em andamento. Teste novamente quando ela terminar.");
        return r;
    }
    if (m_enlace.ModoFirmware == 1 || m_enlace.LinhaOcupada()) {
        r.texto = QStringLiteral("A porta está ocupada por outra operação com o banco. Teste novamente em instantes.");
        return r;
    }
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
        return r;
    }
    emit portaDefinida();
    // The connection check asks for the identification every 50 to 250 ms.
    UltimaFalhaConexao.clear();
    const bool respondeu = AguardaCondicao(
        [this] { return !m_enlace.BancoDesconectado || !m_enlace.Serial.PortOpen(); }, limiteMs);
    if (!respondeu || m_enlace.BancoDesconectado) {
        if (!m_enlace.Serial.PortOpen())
            r.texto = QStringLiteral("Falha: a porta ") + porta + QStringLiteral(" foi fechada durante o teste (adaptador USB desconectado?).");
        else if (UltimaFalhaConexao.isEmpty())
            r.texto = QStringLiteral("Falha: a porta ") + porta + QStringLiteral(" abriu, mas o banco não respondeu em %1 s. ").arg(qMax(1, limiteMs / 1000)) +
                      QStringLiteral("Verifique se o banco está ligado e o cabo USB.");
        else
            r.texto = QStringLiteral("Falha na porta ") + porta + QStringLiteral(": ") + UltimaFalhaConexao;
        return r;
    }
    // One timed identification exchange on the connected bench.
    QElapsedTimer relogio;
    relogio.start();
    if (m_enlace.ECU_Ler_CodigoESerial() != 1) {
        r.texto = QStringLiteral("Falha: o banco foi identificado na porta ") + porta +
                  QStringLiteral(", mas não respondeu à leitura de identificação.");
        return r;
    }
    r.ms = int(relogio.elapsed());
    r.ok = true;
    r.texto = QStringLiteral("O banco respondeu na porta ") + porta + QStringLiteral(" em %1 ms").arg(r.ms);
    if (!m_enlace.CodigoProduto.isEmpty())
        r.texto += QStringLiteral(" (código ") + m_enlace.CodigoProduto + QStringLiteral(", série ") + m_enlace.NumeroSerie +
                   QLatin1Char(')');
    r.texto += QLatin1Char('.');
    return r;
}

bool cConexao::LocalizaBanco(bool mostrarMensagens)
{
    if (LocalizacaoAtiva) return false;
    // Asked from inside another transaction's wait (a click on the link label): that one owns
    // the line until it returns.
    if (m_enlace.LinhaOcupada()) {
        RegistraEvento(QStringLiteral("Busca do banco adiada: linha ocupada"));
        return false;
    }
    LocalizacaoAtiva = true;
    // Nothing of the connection check may go out during the scan: neither its next "P" nor
    // the time-out of the one it sent.
    m_enlace.AbandonaTransacao();
    m_enlace.BancoDesconectado = true;
    PassoConexao = 0;
    Connect_Check.setInterval(50);
    Connect_Check.stop();
    m_enlace.ProcurandoBanco = true;
    const int portaAnterior = m_enlace.PortaNumero;
    static const QString giro = QStringLiteral("|/-\\|/-\\");

    bool achou = false;
    for (int n = 1; n <= 16 && !achou; ++n) {
        m_enlace.DefinePorta(n);
        m_enlace.Serial.DefinePortOpen(false);
        if (!AbrePorta(false, true)) continue;
        m_avisos.MostraTexto(QStringLiteral("Procurando Eletrônica na porta ") + m_enlace.PortaNome);
        for (int tentativa = 0; tentativa <= 16 && !achou && m_enlace.Serial.PortOpen(); ++tentativa) {
            m_enlace.ComandoPendente = QStringLiteral("P");
            m_enlace.LimpaSerial();
            m_enlace.Serial.Output(QByteArrayLiteral("P"));
            m_avisos.AtualizaTexto(QStringLiteral("  Procurando Eletrônica na porta ") + m_enlace.PortaNome + QLatin1Char('\n') +
                                    giro.at(tentativa % 8));
            AguardaProcessando(100);
            const qint64 recebidos = m_enlace.Serial.InBufferCount();
            if (recebidos == 27) {
                m_enlace.RespostaIdentificacao = QString::fromLatin1(m_enlace.Serial.Input());
                if (ContemCodigo(m_enlace.RespostaIdentificacao, CodigosLocalizacao)) {
                    achou = true;
                    QCoreApplication::processEvents();
                    if (mostrarMensagens) {
                        m_avisos.FechaAviso();
                        m_avisos.MostraAviso(QStringLiteral("Banco de Fluxo encontrado na porta ") + m_enlace.PortaNome, 1);
                    }
                    emit portaDefinida();
                    m_enlace.BancoDesconectado = true;
                    PassoConexao = 0;
                    m_enlace.ProcurandoBanco = false;
                    Connect_Check.setInterval(50);
                    Connect_Check.start();
                }
            } else if (recebidos == 3) {
                RegistraEvento(QStringLiteral("Provavelmente a ECU esta em modo monitor...Enviando Comando de Reset..."));
                m_enlace.Serial.Output(QByteArray(1, char(180)));
                AguardaProcessando(300);
            }
        }
        m_avisos.FechaAviso();
    }
    m_enlace.ComandoPendente.clear();
    if (!achou) {
        m_enlace.ProcurandoBanco = false;
        m_enlace.DefinePorta(portaAnterior);
        // The last scanned port may still be open; reopening the remembered one needs it closed.
        m_enlace.Serial.DefinePortOpen(false);
        AbrePorta(false, false);
        QCoreApplication::processEvents();
        m_avisos.MostraAviso(QStringLiteral("Não foi possível comunicar com o Banco de Fluxo nas portas seriais disponíveis.\n"
                                             "Verifique as ligações cabos e se a máquina está ligada"),
                              3);
    }
    LocalizacaoAtiva = false;
    return achou;
}

void cConexao::TickConnectCheck()
{
    // The firmware screen owns the port.
    if (m_enlace.ModoFirmware == 1) return;
    if (PassoConexao == 0) {
        // A waiting transaction owns the line; try at the next tick.
        if (m_enlace.LinhaOcupada()) return;
        if (m_enlace.Serial.PortOpen()) {
            m_enlace.LeituraHabilitada = false;
            m_enlace.UltimoComandoCompleto.clear();
            m_enlace.IniciaTransacao(QStringLiteral("P"), 27, 30, QByteArrayLiteral("P"), false);
            QThread::msleep(10);
            m_enlace.TimerCOMM.setInterval(30);
            m_enlace.TimerCOMM.start();
            PassoConexao = 1;
            Connect_Check.setInterval(50);
        } else {
            emit aguardandoBanco();
        }
    } else {
        QString falha;
        if (m_enlace.BytesFaltando() != 0 || m_enlace.UltimoComandoCompleto != QLatin1String("P")) {
            m_enlace.LeituraHabilitada = false;
            if (m_enlace.BytesFaltando() == 24) {
                RegistraEvento(QStringLiteral("Detectou monitor no timer de conexao automatica...Enviando Comando de Reset..."));
                m_enlace.EnviaSemResposta(QByteArray(1, char(180)));
                AguardaProcessando(300);
            }
            falha = QStringLiteral("Gardo não respondeu ao comando de conexao...");
            const int faltam = m_enlace.BytesFaltando();
            UltimaFalhaConexao = faltam == 24 ? QStringLiteral("o controlador respondeu em modo monitor (reinício enviado).")
                                 : faltam > 0 && faltam < 27
                                     ? QStringLiteral("resposta incompleta à identificação (%1 de 27 bytes).").arg(27 - faltam)
                                     : QStringLiteral("o banco não respondeu à identificação. Verifique se está ligado e o cabo USB.");
        } else if (ContemCodigo(m_enlace.RespostaIdentificacao, CodigosConexao)) {
            Connect_Check.setInterval(200);
            Connect_Check.stop();
            m_enlace.BancoDesconectado = false;
            PassoConexao = 0;
            m_enlace.FalhasSeguidas = 0;
            TextoStatusConexao = QStringLiteral("Conectado");
            CorStatusConexao = CorVerde;
            RegistraEvento(QStringLiteral("Conectado"));
            m_enlace.LeituraHabilitada = true;
            emit bancoIdentificado();
        } else {
            falha = QStringLiteral("Produto localizado, porém não é um Banco de Fluxo.");
            UltimaFalhaConexao = falha;
        }
        if (!falha.isEmpty()) {
            m_enlace.LeituraHabilitada = false;
            Connect_Check.setInterval(200);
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

void cConexao::AtualizaStatusConexao()
{
    if (StatusExibido == TextoStatusConexao) return;
    StatusExibido = TextoStatusConexao;
    emit statusConexaoMudou();
    if (m_enlace.BancoDesconectado)
        emit desconectado();
    else
        emit conexaoEstabelecida();
    emit statusConexaoMudou();
}

