// Opening the port, finding the bench, the connection check and the bench's identity reads.
#include "../app/aguarda.h"
#include "../app/funcoes.h"
#include "../app/registro.h"
#include "../app/sistema.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const char* const CodigosLocalizacao[] = {"017.302.090", "017.302.091", "017.302.093", "017.302.094",
                                          "017.302.095", "017.302.096", "017.302.050"};
const char* const CodigosConexao[] = {"017.302.090", "017.302.091", "017.302.093", "017.302.094",
                                      "017.302.095", "017.302.096", "017.302.054"};
const QString SerieUnicaExaustao = QStringLiteral("398105527002004");

template <size_t N> bool ContemCodigo(const QString& resposta, const char* const (&codigos)[N])
{
    for (const char* c : codigos)
        if (resposta.contains(QLatin1String(c))) return true;
    return false;
}

} // namespace

bool cSistema::AbrePorta(bool mostrarMensagens, bool semVerificacao)
{
    if (Serial.PortOpen()) return false;
    BancoDesconectado = true;
    PassoConexao = 0;
    Connect_Check.setInterval(50);
    if (semVerificacao)
        Connect_Check.stop();
    else
        Connect_Check.start();

    Serial.CommPort = PortaNumero;
    const int erro = Serial.DefinePortOpen(true);
    if (erro == 0) {
        if (mostrarMensagens) m_avisos->MostraAviso(QStringLiteral("Porta ") + PortaNome + QStringLiteral(" Selecionada"), 2);
        return true;
    }
    QString texto;
    if (erro == cPortaSerial::ErroPortaInexistente || erro == cPortaSerial::ErroPortaOcupada) {
        const bool inexistente = erro == cPortaSerial::ErroPortaInexistente;
        texto = inexistente ? QStringLiteral("Nao foi possivel abrir a porta selecionada (") + PortaNome + QStringLiteral(")")
                            : QStringLiteral("Porta ") + PortaNome + QStringLiteral(" em uso por outro aplicativo.");
        if (mostrarMensagens) {
            m_avisos->MostraAviso(texto, 2);
            TextoStatusConexao = inexistente ? QStringLiteral("Serial Indisp.") : QStringLiteral("Porta Ocupada");
            CorStatusConexao = CorVermelha;
            emit statusConexaoMudou();
        }
    } else {
        texto = QStringLiteral("Erro desconhecido. Codigo: ") + QString::number(erro);
        if (mostrarMensagens) m_avisos->Mensagem(texto);
    }
    RegistraEvento(texto);
    return false;
}

bool cSistema::LocalizaBanco(bool mostrarMensagens)
{
    if (LocalizacaoAtiva) return false;
    LocalizacaoAtiva = true;
    BancoDesconectado = true;
    PassoConexao = 0;
    Connect_Check.setInterval(50);
    Connect_Check.stop();
    ProcurandoBanco = true;
    const int portaAnterior = PortaNumero;
    static const QString giro = QStringLiteral("|/-\\|/-\\");

    bool achou = false;
    for (int n = 1; n <= 16 && !achou; ++n) {
        DefinePorta(n);
        Serial.DefinePortOpen(false);
        if (!AbrePorta(false, true)) continue;
        m_avisos->MostraTexto(QStringLiteral("Procurando Eletrônica na porta ") + PortaNome);
        for (int tentativa = 0; tentativa <= 16 && !achou && Serial.PortOpen(); ++tentativa) {
            ComandoPendente = QStringLiteral("P");
            LimpaSerial();
            Serial.Output(QByteArrayLiteral("P"));
            m_avisos->AtualizaTexto(QStringLiteral("  Procurando Eletrônica na porta ") + PortaNome + QLatin1Char('\n') +
                                    giro.at(tentativa % 8));
            AguardaProcessando(100);
            const qint64 recebidos = Serial.InBufferCount();
            if (recebidos == 27) {
                RespostaIdentificacao = QString::fromLatin1(Serial.Input());
                if (ContemCodigo(RespostaIdentificacao, CodigosLocalizacao)) {
                    achou = true;
                    QCoreApplication::processEvents();
                    if (mostrarMensagens) {
                        m_avisos->FechaAviso();
                        m_avisos->MostraAviso(QStringLiteral("Banco de Fluxo encontrado na porta ") + PortaNome, 1);
                    }
                    if (AoGravarConfiguracao) AoGravarConfiguracao();
                    BancoDesconectado = true;
                    PassoConexao = 0;
                    ProcurandoBanco = false;
                    Connect_Check.setInterval(50);
                    Connect_Check.start();
                }
            } else if (recebidos == 3) {
                RegistraEvento(QStringLiteral("Provavelmente a ECU esta em modo monitor...Enviando Comando de Reset..."));
                Serial.Output(QByteArray(1, char(180)));
                AguardaProcessando(300);
            }
        }
        m_avisos->FechaAviso();
    }
    ComandoPendente.clear();
    if (!achou) {
        ProcurandoBanco = false;
        DefinePorta(portaAnterior);
        // The last scanned port may still be open; reopening the remembered one needs it closed.
        Serial.DefinePortOpen(false);
        AbrePorta(false, false);
        QCoreApplication::processEvents();
        m_avisos->MostraAviso(QStringLiteral("Não foi possível comunicar com o Banco de Fluxo nas portas seriais disponíveis.\n"
                                             "Verifique as ligações cabos e se a máquina está ligada"),
                              3);
    }
    LocalizacaoAtiva = false;
    return achou;
}

void cSistema::TickConnectCheck()
{
    if (PassoConexao == 0) {
        if (Serial.PortOpen()) {
            LeituraHabilitada = false;
            UltimoComandoCompleto.clear();
            IniciaTransacao(QStringLiteral("P"), 27, 30, QByteArrayLiteral("P"), false);
            QThread::msleep(10);
            TimerCOMM.setInterval(30);
            TimerCOMM.start();
            PassoConexao = 1;
            Connect_Check.setInterval(50);
        } else {
            DefineFlagTeste(QStringLiteral("Aguardando Banco"), CorFundoAguardandoBanco);
        }
    } else {
        QString falha;
        if (BytesFaltando != 0 || UltimoComandoCompleto != QLatin1String("P")) {
            LeituraHabilitada = false;
            if (BytesFaltando == 24) {
                RegistraEvento(QStringLiteral("Detectou monitor no timer de conexao automatica...Enviando Comando de Reset..."));
                EnviaSemResposta(QByteArray(1, char(180)));
                AguardaProcessando(300);
            }
            falha = QStringLiteral("Gardo não respondeu ao comando de conexao...");
        } else if (ContemCodigo(RespostaIdentificacao, CodigosConexao)) {
            Connect_Check.setInterval(200);
            Connect_Check.stop();
            BancoDesconectado = false;
            PassoConexao = 0;
            FalhasSeguidas = 0;
            TextoStatusConexao = QStringLiteral("Conectado");
            CorStatusConexao = CorVerde;
            RegistraEvento(QStringLiteral("Conectado"));
            LeituraHabilitada = true;
            ConfiguraDiscoOrificios();
        } else {
            falha = QStringLiteral("Produto localizado, porém não é um Banco de Fluxo.");
        }
        if (!falha.isEmpty()) {
            LeituraHabilitada = false;
            Connect_Check.setInterval(200);
            Connect_Check.start();
            PassoConexao = 0;
            TextoStatusConexao = QStringLiteral("Desconectado");
            CorStatusConexao = CorVermelha;
            DefineFlagTeste(QStringLiteral("Aguardando Banco"), CorFundoAguardandoBanco);
            RegistraEvento(falha);
        }
    }
    AtualizaStatusConexao();
}

void cSistema::AtualizaStatusConexao()
{
    if (StatusExibido == TextoStatusConexao) return;
    StatusExibido = TextoStatusConexao;
    emit statusConexaoMudou();
    if (BancoDesconectado)
        emit desconectado();
    else
        SequenciaPosConexao();
    emit statusConexaoMudou();
}

void cSistema::SequenciaPosConexao()
{
    if (ECU_Ler_CodigoESerial() == 1) Config.CodigoProdutoSalvo = CodigoProduto;
    EscreveVariavel(QStringLiteral("MododeOperacao"), 0, 0, 1);
    FluxoLigado = false;
    for (const char* nome : {"CargaAjustada", "SetPointVelocidade", "SetPointRotacao", "SetPointTorque", "PID_Kp",
                             "PID_Ki", "PID_Kd"}) {
        const QString n = QString::fromLatin1(nome);
        EscreveVariavel(n, LeVariavel(n, 0), 0, 1);
    }
    MenuPidHabilitado = true;
    if (LeTabelaBanco() != 0) LeTabelaBanco();
    if (LeAtrito() != 1 && LeAtrito() != 1)
        m_avisos->MostraAviso(QStringLiteral("Falha na leitura dos coeficientes de atrito"), 2);
    // After a connection the constant is chosen as for orifice 1.
    ConstanteFluxo = TabelaConstantes[size_t(IndiceConstante(1, TipoProximoTeste == QStringLiteral("Exaustão"),
                                                             BancoComExaustaoSeparada()))];
    emit conectado();
}

bool cSistema::BancoComExaustaoSeparada() const
{
    return CodigoProduto == QLatin1String("17.302.93") && NumeroSerie != SerieUnicaExaustao;
}

void cSistema::ConfiguraDiscoOrificios()
{
    const bool cinco = CodigoProduto == QLatin1String("17.302.90") ||
                       (CodigoProduto == QLatin1String("17.302.93") && NumeroSerie == SerieUnicaExaustao);
    if (cinco) {
        NumOrificios = 5;
        FluxoNominalOrificio = {0, 25, 50, 100, 200, 250, 0};
    } else {
        NumOrificios = 6;
        FluxoNominalOrificio = {0, 25, 50, 100, 200, 300, 420};
    }
    emit discoOrificiosMudou();
    SteperOrificio(1);
    RegistraEvento(QStringLiteral("Disco de Orifícios para Ponto Zero"));
}

int cSistema::LeIdentidade(char comando, int tamanho, int tentativas, int pausaMs)
{
    if (!Serial.PortOpen() || BancoDesconectado) return 0;
    const QString nome = QString(QLatin1Char(comando));
    PausaTimers(false);
    int resultado = 0;
    for (int i = 0; i < tentativas && !resultado; ++i) {
        UltimoComandoCompleto.clear();
        IniciaTransacao(nome, tamanho, 30, QByteArray(1, comando));
        if (AguardaResposta(nome, 1))
            resultado = 1;
        else if (pausaMs > 0 && i + 1 < tentativas)
            AguardaProcessando(pausaMs);
    }
    PausaTimers(true);
    return resultado;
}

int cSistema::ECU_Ler_CodigoESerial() { return LeIdentidade('P', 27, 5, 100); }
int cSistema::ECU_Ler_Nome() { return LeIdentidade('N', 70, 1, 0); }
int cSistema::ECU_Ler_RevSoft() { return LeIdentidade('F', 3, 3, 0); }
int cSistema::ECU_Ler_RevHard() { return LeIdentidade('H', 2, 1, 0); }
