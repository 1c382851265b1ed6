#include "firmware/atualizacao.h"

#include "base/aguarda.h"
#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "link/conexao.h"
#include "link/enlace.h"

#include <QElapsedTimer>

namespace {
const QString ErroAtualizacao = QStringLiteral("Erro durante a atualização do firmware! Execute novamente a atualizaçao.");
const QString NaoConectou = QStringLiteral("Nao foi possivel se conectar ao Banco.");
} // namespace

cAtualizacaoFirmware::cAtualizacaoFirmware(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, QObject* pai)
    : QObject(pai), m_enlace(enlace), m_conexao(conexao), m_avisos(avisos), m_canal(enlace)
{
    connect(&m_canal, &cCanalMonitor::progresso, this, &cAtualizacaoFirmware::progresso);
}

cAtualizacaoFirmware::~cAtualizacaoFirmware()
{
    ForceClose = 1;
    m_enlace.DevolvePortaBruta();
}

void cAtualizacaoFirmware::CarregaFabricante()
{
    QStringList problemas;
    Fabricante = ::CarregaFabricante(CaminhoFabricante(), &problemas);
    for (const QString& p : problemas) m_avisos.Mensagem(p);
}

cCargaS19 cAtualizacaoFirmware::loadS19(const QString& Nome)
{
    cCargaS19 c = CarregaArquivoS19(Nome, Fabricante.Embaralhamento, Identidade());
    for (const QString& l : c.Registro) RegistraEvento(l);
    ImagemFirmware = c.Imagem;
    ImagemValida = c.Ok;
    CodigoImagem = c.Codigo;
    RevisaoImagem = c.RevisaoFirmware;
    for (const QString& m : c.Mensagens) m_avisos.Mensagem(m);
    return c;
}

void cAtualizacaoFirmware::DescartaImagem()
{
    ImagemValida = false;
    CodigoImagem.clear();
    RevisaoImagem.clear();
}

quint8 cAtualizacaoFirmware::AreaArmacao(const QString& revHardware)
{
    // The last character read as a number; anything else counts as 0.
    const QChar c = revHardware.isEmpty() ? QChar() : revHardware.back();
    const int v = c.isDigit() ? c.digitValue() : 0;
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
    return {};
}

void cAtualizacaoFirmware::DefineStatus(const QString& texto)
{
    Status = texto;
    emit statusMudou(texto);
}

bool cAtualizacaoFirmware::AssumePorta()
{
    if (!m_enlace.AssumePortaBruta()) return false;
    // The application protocol is not spoken while the screen holds the port.
    m_enlace.BancoDesconectado = true;
    m_conexao.Connect_Check.stop();
    m_enlace.TimerCOMM.stop();
    return true;
}

void cAtualizacaoFirmware::DevolvePorta()
{
    if (m_noMonitor || !m_enlace.PortaBrutaAtiva()) return;
    m_enlace.DevolvePortaBruta();
    m_conexao.PassoConexao = 0;
    if (!m_conexao.Connect_Check.isActive()) {
        m_conexao.Connect_Check.setInterval(200);
        m_conexao.Connect_Check.start();
    }
}

bool cAtualizacaoFirmware::Executa(cProtocoloMonitor& p, bool interrompivel)
{
    if (!m_enlace.PortaBrutaAtiva() || !m_enlace.Serial.PortOpen()) {
        p.PortaPerdida();
        return false;
    }
    bool terminou = false, sucesso = false;
    const auto conexao = connect(&m_canal, &cCanalMonitor::terminou, this, [&](bool ok, cProtocoloMonitor::Motivo) {
        terminou = true;
        sucesso = ok;
    });
    m_canal.Inicia(p);
    bool interrompido = false;
    AguardaCondicao([&] {
        if (interrompivel && !interrompido && ForceClose) {
            interrompido = true;
            m_canal.Interrompe();
        }
        return terminou;
    }, -1);
    disconnect(conexao);
    return sucesso;
}

bool cAtualizacaoFirmware::Verifica_Modo_Monitor()
{
    if (!m_enlace.Serial.PortOpen()) return false;
    cProtocoloMonitor p;
    p.Sonda(10);
    if (!Executa(p)) return false;
    monitor_ok = 1;
    m_noMonitor = true;
    return true;
}

bool cAtualizacaoFirmware::EntraModoMonitor()
{
    monitor_ok = 0;
    if (!AssumePorta()) return false;
    m_enlace.LeituraHabilitada = false;
    // A reply of the application still on its way arrives meanwhile and is dropped.
    AguardaCondicao([this] { return ForceClose != 0; }, 1000);
    m_conexao.Connect_Check.stop();
    m_enlace.TimerCOMM.stop();
    if (ForceClose) return false;

    RegistraEvento(QStringLiteral("Verificando se modo monitor esta ativo..."));
    if (Verifica_Modo_Monitor()) return true;
    if (ForceClose) return false;
    RegistraEvento(QStringLiteral("Tentando entrar no modo monitor enviando !!!"));
    cProtocoloMonitor p;
    p.Exclamacoes(3);
    Executa(p);
    if (Verifica_Modo_Monitor()) return true;
    if (ForceClose) return false;

    // Nothing can be sent through a port that is gone: the key switch would not help.
    if (!m_enlace.Serial.PortOpen()) {
        m_avisos.Mensagem(NaoConectou);
        return false;
    }
    m_avisos.Mensagem(QStringLiteral("Eletrônica não responde. Tentando iniciar via modo de emergencia.\nSiga as instruções:\n"
                                     "Nos próximos passos, após estabelecida a conexão, NÃO DESLIGUE MAIS A CHAVE."));
    DefineStatus(QStringLiteral("Alterne a chave entre a posição ligada e desligada em intervalos de 2 segundos até "
                                "receber a mensagem de conexão."));
    ConexaoEmergencia();
    if (monitor_ok == 1) {
        m_avisos.Mensagem(QStringLiteral("Conectado!"));
    } else {
        DefineStatus(QString());
        if (!ForceClose) m_avisos.Mensagem(NaoConectou);
    }
    return monitor_ok == 1;
}

bool cAtualizacaoFirmware::ConexaoEmergencia()
{
    if (!m_enlace.Serial.PortOpen()) return false;
    QElapsedTimer relogio;
    relogio.start();
    int passadas = 0;
    while (relogio.elapsed() < qint64(SegundosEmergencia) * 1000 && !ForceClose) {
        ++passadas;
        // The adapter may come back while the operator works the switch.
        if (!m_enlace.Serial.PortOpen()) {
            AguardaProcessando(Monitor::LimiteSonda);
            continue;
        }
        cProtocoloMonitor p;
        if (passadas % 20 == 0) {
            p.Exclamacoes(1);
            Executa(p);
            continue;
        }
        p.Sonda(1);
        if (Executa(p)) {
            monitor_ok = 1;
            m_noMonitor = true;
            DefineStatus(QStringLiteral("CONECTADO!!!!"));
            return true;
        }
    }
    return false;
}

QString cAtualizacaoFirmware::LeTexto(int endereco, int n)
{
    cProtocoloMonitor p;
    p.Le(endereco, n);
    return Executa(p) ? QString::fromLatin1(p.Dados()) : QString();
}

QString cAtualizacaoFirmware::MonitorLerCodigo()
{
    const QString t = LeTexto(Monitor::EnderecoProduto, 27);
    return t.isEmpty() ? QString() : CodigoCurto(t.left(11));
}

QString cAtualizacaoFirmware::MonitorLerSerial() { return LeTexto(Monitor::EnderecoProduto, 27).mid(12, 15); }

QString cAtualizacaoFirmware::MonitorLerRevHardware() { return LeTexto(Monitor::EnderecoRevHardware, 2); }

QString cAtualizacaoFirmware::MonitorLerRevMonitor() { return LeTexto(Monitor::EnderecoRevMonitor, 2); }

bool cAtualizacaoFirmware::ApagaFlash()
{
    cProtocoloMonitor p;
    p.Apaga(AreaArmacao(RevHardControlador), Fabricante);
    const bool ok = Executa(p);
    if (p.ApagamentoEnviado()) Flash = EstadoFlash::Apagada;
    if (!ok) RelataFalha(p.motivo(), -1);
    return ok;
}

bool cAtualizacaoFirmware::GravaFlash()
{
    const QString texto = Status;
    auto conexao = connect(this, &cAtualizacaoFirmware::progresso, this,
                           [this, texto](int p) { DefineStatus(texto + QLatin1Char(' ') + QString::number(p) + QLatin1Char('%')); });
    cProtocoloMonitor p;
    p.Grava(AreaArmacao(RevHardControlador), Fabricante, ImagemFirmware);
    const bool ok = Executa(p);
    disconnect(conexao);
    if (!ok) RelataFalha(p.motivo(), p.EnderecoFalha());
    return ok;
}

bool cAtualizacaoFirmware::VerificaFlash()
{
    const QString texto = Status;
    auto conexao = connect(this, &cAtualizacaoFirmware::progresso, this,
                           [this, texto](int p) { DefineStatus(texto + QLatin1Char(' ') + QString::number(p) + QLatin1Char('%')); });
    cProtocoloMonitor p;
    p.Verifica(ImagemFirmware);
    const bool ok = Executa(p);
    disconnect(conexao);
    if (!ok) RelataFalha(p.motivo(), p.EnderecoFalha());
    return ok;
}

void cAtualizacaoFirmware::RelataFalha(cProtocoloMonitor::Motivo motivo, int endereco)
{
    using M = cProtocoloMonitor::Motivo;
    QString t = ErroAtualizacao;
    const QString enderecoHex = QString::number(endereco, 16).toUpper();
    switch (motivo) {
    case M::PortaPerdida: t += QStringLiteral("\n\nA comunicação com a eletrônica foi perdida (cabo desconectado?)."); break;
    case M::Interrompido: t += QStringLiteral("\n\nA atualização foi interrompida."); break;
    case M::Divergencia:
        t += QStringLiteral("\n\nA memória gravada não confere com o arquivo (endereço 0x%1).").arg(enderecoHex);
        break;
    case M::RespostaErrada:
        if (endereco >= 0) t += QStringLiteral("\n\nA eletrônica recusou o bloco do endereço 0x%1.").arg(enderecoHex);
        break;
    case M::Nenhum: break;
    }
    m_falhaRelatada = t + QStringLiteral("\n\n");
}

bool cAtualizacaoFirmware::ProgramaFirmware()
{
    if (!ImagemValida) return false;
    QString revisao = MonitorLerRevMonitor();
    if (revisao.trimmed().toInt() == 0) revisao = MonitorLerRevMonitor();
    const int versao = revisao.trimmed().toInt();
    // A read cut short by closing the window proves nothing about the controller.
    if (ForceClose) return false;
    if (versao == 0 || versao > 1) {
        m_avisos.Mensagem(QStringLiteral("O software do PC não é capaz de atualizar essa versão da Eletrônica. Atualize o "
                                         "software do PC!!"));
        emit atualizacaoRecusada();
        return false;
    }
    const QString codigo = MonitorLerCodigo();
    CodigoControlador = codigo;
    SerieControlador = MonitorLerSerial();
    RevHardControlador = MonitorLerRevHardware();
    emit identidadeLida();
    if (ForceClose) return false;
    const bool hardwareOk = VerificaVersaodeHardwareS19(ImagemFirmware, RevHardControlador);
    if (codigo.isEmpty()) {
        m_avisos.Mensagem(QStringLiteral("Não foi possível ler o código do produto. Atualização não permitida."));
        return false;
    }
    bool recusada = false;
    if (CodigoImagem.trimmed() != codigo.trimmed()) {
        m_avisos.Mensagem(QStringLiteral("Código inválido. Atualização não permitida."));
        recusada = true;
    }
    if (!hardwareOk) {
        m_avisos.Mensagem(QStringLiteral("Hardware incompatível"));
        recusada = true;
    }
    if (recusada) {
        emit atualizacaoRecusada();
        return false;
    }
    if (ForceClose) return false;

    m_gravando = true;
    m_falhaRelatada.clear();
    emit gravacaoMudou(true);
    DefineStatus(QStringLiteral("Apagando Firmware Atual... (máx. 5 segundos)"));
    bool ok = ApagaFlash();
    DefineStatus(QStringLiteral("Gravando novo Firmware..."));
    if (ok) ok = GravaFlash();
    if (ok) {
        DefineStatus(QStringLiteral("Verificando Firmware..."));
        ok = VerificaFlash();
    }
    m_gravando = false;
    monitor_ok = 0;
    if (ok) {
        Flash = EstadoFlash::Atualizada;
        DefineStatus(QStringLiteral("Atualização finalizada."));
        // The new firmware starts now; discovery finds it while the operator reads the message.
        SaiModoMonitor();
        m_conexao.PassoConexao = 0;
        m_conexao.Connect_Check.setInterval(50);
        m_conexao.Connect_Check.start();
        DevolvePorta();
        m_avisos.Mensagem(QStringLiteral("Firmware Atualizado com Sucesso!!"));
    } else {
        if (m_falhaRelatada.isEmpty()) m_falhaRelatada = ErroAtualizacao + QStringLiteral("\n\n");
        m_avisos.Mensagem(m_falhaRelatada + TextoEstadoFlash());
    }
    emit gravacaoMudou(false);
    DefineStatus(QString());
    return ok;
}

void cAtualizacaoFirmware::SaiModoMonitor()
{
    if (!m_noMonitor || !m_enlace.Serial.PortOpen()) return;
    cProtocoloMonitor p;
    p.Sai();
    Executa(p, false);
    m_noMonitor = false;
    monitor_ok = 0;
}

bool cAtualizacaoFirmware::LeFlash(QStringList& linhas)
{
    if (monitor_ok != 1) EntraModoMonitor();
    if (monitor_ok != 1) {
        DevolvePorta();
        m_avisos.Mensagem(QStringLiteral("Arquivo nao foi lido. Não foi possível entrar no modo monitor"));
        return false;
    }
    QStringList captura;
    m_canal.Captura = &captura;
    cProtocoloMonitor p;
    p.LeFlash();
    const bool ok = Executa(p);
    m_canal.Captura = nullptr;
    linhas = captura;
    return ok;
}

void cAtualizacaoFirmware::FinalizarForm()
{
    ForceClose = 1;
    SaiModoMonitor();
    m_noMonitor = false;
    m_enlace.DevolvePortaBruta();
}
