// Command transactions with the bench: start, wait, receive, decode, time-out and USB recovery.
#include "../app/aguarda.h"
#include "../app/funcoes.h"
#include "../app/registro.h"
#include "../app/sistema.h"
#include "caminhos.h"

#include <QThread>
#include <exception>

namespace {
// Example: 5 becomes " 5", while -3 stays "-3".
QString NumeroComEspaco(qint64 n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }
} // namespace

// The pending name and byte counts are set before the flush and the write, so RecepcaoSerial
// counts every byte that arrives afterwards against this reply, and TimerCOMM times it out.
bool cSistema::IniciaTransacao(const QString& nome, int tamanho, int intervaloMs, const QByteArray& bytes,
                               bool limpar)
{
    if (!Serial.PortOpen()) return false;
    if (limpar && BancoDesconectado) return false;
    ComandoPendente = nome;
    TamanhoResposta = tamanho;
    BytesFaltando = tamanho;
    // On a failed flush LimpaSerial has started USB recovery and nothing is sent.
    if (limpar && !LimpaSerial()) return false;
    // Without the flush only the local buffer is emptied; bytes already waiting in the port count
    // towards this reply.
    if (!limpar) BufferRecepcao.clear();
    Serial.Output(bytes);
    TimerCOMM.setInterval(intervaloMs);
    TimerCOMM.start();
    return true;
}

// The caller must clear UltimoComandoCompleto first, as LeAtrito does, or an earlier completion of
// the same command ends the wait at once; a limit of 1 s gives 1000 ms.
bool cSistema::AguardaResposta(const QString& comando, double limiteSegundos)
{
    QElapsedTimer relogio;
    relogio.start();
    const bool ok = AguardaCondicao([&] { return UltimoComandoCompleto == comando; }, int(limiteSegundos * 1000));
    if (ok)
        RegistraEvento(QStringLiteral("<") + comando + QStringLiteral("> TR: ") +
                       FormataNumero(relogio.nsecsElapsed() / 1e9, 3));
    return ok;
}

// A closed port and a failed discard are both treated as a lost adapter; the local buffer is
// emptied either way.
bool cSistema::LimpaSerial()
{
    if (!Serial.PortOpen() || !Serial.Descarta()) {
        BufferRecepcao.clear();
        IniciaRecuperacaoUSB();
        return false;
    }
    BufferRecepcao.clear();
    return true;
}

void cSistema::EnviaSemResposta(const QByteArray& bytes)
{
    if (Serial.PortOpen()) Serial.Output(bytes);
}

// The 51-byte reply lands in BlocoTempoReal through Decodifica.
void cSistema::ECU_Ler_outpc()
{
    IniciaTransacao(QStringLiteral("LER OutPC"), 51, 45, QByteArray(1, char(13)));
}

// Timers are paused around the wait. With the bench lost nothing is sent and all 18 constants
// become 0; the result is 1 when the reply came, else 0.
int cSistema::LeAtrito()
{
    PausaTimers(false);
    bool lido = false;
    if (!BancoDesconectado) {
        UltimoComandoCompleto.clear();
        IniciaTransacao(QStringLiteral("l"), 125, 150, QByteArrayLiteral("l"));
        lido = AguardaResposta(QStringLiteral("l"), 1);
    }
    for (int i = 0; i < 18; ++i) {
        double v = 0;
        if (lido) {
            // Field i is 6 characters at offset 7*i: field 0 is characters 0-5 and field 17 starts
            // at 119, ending exactly at the 125th byte.
            v = LeNumero(TextoAtrito.mid(7 * i, 6));
            // A field that is not a number must not become a huge negative constant.
            if (v == NaoNumero) v = 0;
        }
        // Index 0 of the table is left untouched; items run 1 to 18.
        TabelaConstantes[i + 1] = v;
    }
    PausaTimers(true);
    return lido ? 1 : 0;
}

void cSistema::RecepcaoSerial()
{
    // While the port is taken raw or the scan reads it, incoming bytes are left to them.
    if (ModoFirmware == 1 || ProcurandoBanco) return;
    try {
        while (Serial.InBufferCount() > 0) {
            const QByteArray chegou = Serial.Input();
            BufferRecepcao += chegou;
            BytesFaltando -= int(chegou.size());
            // Example: expecting 51 and receiving 53 leaves -2, logged as 2 stray bytes; the port
            // is flushed and 22 'j' bytes sent. With no reply pending the count is 0, so any byte
            // takes this path.
            if (!BufferRecepcao.isEmpty() && BytesFaltando < 0) {
                RegistraEvento(QStringLiteral("Apos o comando<") + ComandoPendente + QStringLiteral("> foram recebidos ") +
                               NumeroComEspaco(-BytesFaltando) + QStringLiteral(" bytes sem destino especifico."));
                BufferRecepcao.clear();
                ComandoPendente.clear();
                LimpaSerial();
                BytesFaltando = 0;
                EnviaSemResposta(QByteArray(22, 'j'));
                continue;
            }
            // A partial reply waits for more bytes; the link timer decides when to give up.
            if (BytesFaltando != 0) continue;
            // Reaching zero with a different size held, as after a flush, is dropped undecoded;
            // either way the failure streak resets.
            if (BufferRecepcao.size() == TamanhoResposta) Decodifica(ComandoPendente);
            BufferRecepcao.clear();
            FalhasSeguidas = 0;
        }
    } catch (const std::exception& e) {
        // A garbled reply must not end a running test: drop it and go on.
        RegistraEvento(QStringLiteral("Falha ao tratar a resposta do comando <") + ComandoPendente +
                       QStringLiteral(">: ") + QString::fromLocal8Bit(e.what()));
        BufferRecepcao.clear();
        ComandoPendente.clear();
        BytesFaltando = 0;
    }
    // Only a receive event resets the time-out count, so any arrival gives the reply four fresh
    // ticks.
    if (Serial.CommEvent() == cPortaSerial::EventoRecepcao) TimeoutsSeguidos = 0;
}

// The name is recorded as completed before decoding, which ends AguardaResposta's wait; the caller
// clears BufferRecepcao afterwards.
void cSistema::Decodifica(QString nome)
{
    UltimoComandoCompleto = nome;
    ComandoPendente.clear();
    const QByteArray& r = BufferRecepcao;
    const QString texto = QString::fromLatin1(r);
    if (nome == QLatin1String("LER OutPC")) {
        if (TimeoutsSeguidos != 0)
            RegistraEvento(QStringLiteral("Comando: <a> completado com ") + NumeroComEspaco(TimeoutsSeguidos) +
                           QStringLiteral(" timeouts"));
        else
            RegistraEvento(QStringLiteral("Comando: <LER OutPC> completado."));
        for (int i = 0; i < 51; ++i) BlocoTempoReal[i] = quint8(r.at(i));
        ++BlocosRecebidos;
        emit blocoRecebido();
    } else if (nome == QLatin1String("P")) {
        RespostaIdentificacao = texto;
        // The identification reply gives the serial number from its last 15 characters and the
        // product code from its first 11 through CodigoCurto.
        NumeroSerie = texto.right(15);
        CodigoProduto = CodigoCurto(texto.left(11));
    } else if (nome == QLatin1String("N")) {
        NomeProduto = texto.right(50);
    } else if (nome == QLatin1String("F")) {
        RevisaoFirmware = texto;
    } else if (nome == QLatin1String("H")) {
        RevisaoHardware = texto;
    } else if (nome == QLatin1String("l")) {
        TextoAtrito = texto;
    } else if (nome == QLatin1String("r")) {
        RegistraEvento(QStringLiteral("Comando: <r> completado."));
        // At most the store's 4001 entries are filled; entries past the reply keep their earlier
        // values.
        for (int i = 0; i < r.size() && i < int(BufferLeitura.size()); ++i) BufferLeitura[i] = quint8(r.at(i));
    } else if (nome == QLatin1String("W")) {
        RegistraEvento(QStringLiteral("Comando: <W> completado."));
        for (int i = 0; i < r.size() && i < int(BufferEcoEscrita.size()); ++i) BufferEcoEscrita[i] = quint8(r.at(i));
    }
}

// A finished reply stops the timer; the first three ticks without one only count, and the fourth
// fails the transaction. Example: starting from 0 time-outs with no byte arriving, a 45 ms block
// request fails about 180 ms in.
void cSistema::TickTimerCOMM()
{
    if (BytesFaltando == 0) {
        TimerCOMM.stop();
        return;
    }
    if (TimeoutsSeguidos < 3) {
        ++TimeoutsSeguidos;
        TimerCOMM.start();
        return;
    }
    RegistraEvento(QStringLiteral("Comando Falhou. Comando: <") + ComandoPendente + QStringLiteral("> Bytes restantes :") +
                   NumeroComEspaco(BytesFaltando) + QStringLiteral(" numero:") + NumeroComEspaco(TimeoutsSeguidos) +
                   QStringLiteral("  FALHA:") + NumeroComEspaco(FalhasSeguidas));
    // Capped at 30000 so the count cannot overflow.
    FalhasSeguidas = qMin(FalhasSeguidas + 1, 30000);
    TimeoutsSeguidos = 0;
    TimerCOMM.setInterval(50);
    TimerCOMM.stop();
    BufferRecepcao.clear();
    ComandoPendente.clear();
    // Three failed transactions in a row mark the bench lost and start Connect_Check at 200 ms.
    if (FalhasSeguidas >= 3) {
        RegistraEvento(QStringLiteral("Comunicacao caiu. Ocorreram") + NumeroComEspaco(FalhasSeguidas) +
                       QStringLiteral(" falhas em sequencia"));
        BancoDesconectado = true;
        Connect_Check.setInterval(200);
        Connect_Check.start();
    }
}

// Further calls return at once until recovery ends, so a loss is handled once; the port is closed
// and the pending reply forgotten before polling begins.
void cSistema::IniciaRecuperacaoUSB()
{
    if (m_recuperandoUSB) return;
    m_recuperandoUSB = true;
    RegistraEvento(QStringLiteral("Erro USB ou evento USB. Codigo:") + NumeroComEspaco(Serial.CommEvent()));
    emit corLinkMudou(CorVermelha);
    Serial.DefinePortOpen(false);
    // Nothing is pending any more: the reply cannot come through a closed port.
    BytesFaltando = 0;
    ComandoPendente.clear();
    BufferRecepcao.clear();
    TimerCOMM.stop();
    m_avisos->MostraAviso(QStringLiteral("Erro de USB"), 1);
    RegistraEvento(QStringLiteral("USB desconectado"));
    // The adapter is polled without a time limit; the user interface keeps running meanwhile.
    m_timerUSB.start();
}

void cSistema::PollRecuperacaoUSB()
{
    // Until the port's device exists, each tick returns and the timer keeps polling.
    if (!PortaExiste(PortaNumero)) return;
    // Stopped before the sleep and the open, so only a failed open restarts the polling.
    m_timerUSB.stop();
    QThread::msleep(45);
    RegistraEvento(QStringLiteral("Aguardando Abrir ") + FormataNumero(m_relogio.elapsed() / 1000.0, 2));
    // A port that is already open skips the open and ends recovery straight away.
    if (!Serial.PortOpen()) {
        Serial.CommPort = PortaNumero;
        const int erro = Serial.DefinePortOpen(true);
        if (erro != 0) {
            // Present but not yet usable (the device node appears before it can be opened).
            m_timerUSB.start();
            return;
        }
    }
    RegistraEvento(QStringLiteral("Abriu ") + FormataNumero(m_relogio.elapsed() / 1000.0, 2));
    m_recuperandoUSB = false;
    emit corLinkMudou(CorVerde);
}
