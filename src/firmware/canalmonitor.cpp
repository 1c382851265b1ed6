/*
 * Drives one cProtocoloMonitor operation across the link's raw port on the event loop. Proximo
 * takes the protocol's next request, sends it and starts m_limite; AoReceber gathers bytes until
 * the expected length arrives or AoEsgotar fires, and Conclui then hands the bytes to the protocol
 * and sends the next request at once. VerificaFim notices the protocol's end, detaches it and
 * queues terminou through the zero-interval m_entrega. The flags m_aguardando and m_tratando keep
 * stray bytes, late timeouts and stops asked during a handover from starting a second request.
 */
#include "firmware/canalmonitor.h"

#include "base/registro.h"
#include "link/enlace.h"

cCanalMonitor::cCanalMonitor(cEnlace& enlace, QObject* pai) : QObject(pai), m_enlace(enlace)
{
    m_limite.setSingleShot(true);
    // A precise timer keeps short reply limits to the millisecond instead of the coarse timer's
    // slack.
    m_limite.setTimerType(Qt::PreciseTimer);
    connect(&m_limite, &QTimer::timeout, this, &cCanalMonitor::AoEsgotar);
    m_entrega.setSingleShot(true);
    // Zero interval: the end is reported on a later event-loop turn, after whichever handler
    // called VerificaFim has returned.
    m_entrega.setInterval(0);
    // The outcome was copied into m_sucesso and m_motivo before m_protocolo was cleared, so the
    // report needs no protocol.
    connect(&m_entrega, &QTimer::timeout, this, [this] { emit terminou(m_sucesso, m_motivo); });
    connect(&m_enlace, &cEnlace::bytesBrutos, this, &cCanalMonitor::AoReceber);
    connect(&m_enlace, &cEnlace::adaptadorRemovido, this, &cCanalMonitor::PortaPerdida);
}

void cCanalMonitor::Inicia(cProtocoloMonitor& protocolo)
{
    // A new start silently discards any running operation, after flushing its pending log lines.
    Abandona();
    m_protocolo = &protocolo;
    m_progresso = -1;
    // Byte dumps are built only when something reads them: the capture list or an active event
    // log.
    protocolo.RegistraBytes = Captura != nullptr || cRegistroEventos::instancia().Ativo();
    // The protocol fails at once here, and VerificaFim still queues the report, so terminou comes
    // from the loop as for any other end.
    if (!m_enlace.PortaBrutaAtiva() || !m_enlace.Serial.PortOpen())
        protocolo.PortaPerdida();
    else
        Proximo();
    VerificaFim();
}

void cCanalMonitor::Interrompe()
{
    if (!m_protocolo) return;
    m_protocolo->Interrompe();
    // The reply being handed over takes the next step itself.
    if (m_tratando) return;
    // While a reply is awaited, the stop is applied when that reply or its timeout reaches
    // Conclui; when idle, Proximo sends whatever step the protocol moved to, such as the locking
    // steps.
    if (!m_aguardando) Proximo();
    VerificaFim();
}

void cCanalMonitor::Abandona()
{
    m_limite.stop();
    m_entrega.stop();
    m_aguardando = false;
    m_tratando = false;
    // Runs before m_protocolo is cleared because it needs the protocol to take the pending lines.
    Registra();
    m_protocolo = nullptr;
}

void cCanalMonitor::Proximo()
{
    cProtocoloMonitor* p = m_protocolo;
    if (!p || !p->TemPedido()) return;
    const cProtocoloMonitor::Pedido pedido = p->TomaPedido();
    Registra();
    // After a bad reply the rest of it may still be coming: let the line go quiet first.
    if (pedido.Limpar && !m_enlace.LimpaSerial()) {
        PortaPerdida();
        return;
    }
    m_recebido.clear();
    // An expected length of 0 (the exclamation steps) never ends the wait early, so the limit acts
    // as a fixed pause.
    m_esperado = pedido.Resposta;
    if (!m_enlace.EnviaBruto(pedido.Bytes)) {
        PortaPerdida();
        return;
    }
    BytesEnviados += quint64(pedido.Bytes.size());
    m_aguardando = true;
    m_limite.start(pedido.LimiteMs);
}

void cCanalMonitor::AoReceber(const QByteArray& bytes)
{
    BytesRecebidos += quint64(bytes.size());
    // Bytes nobody waits for (the tail of a reply that came too late) are dropped.
    if (!m_aguardando) return;
    m_recebido += bytes;
    // A 16-byte read expects 19 bytes; if they arrive as 8 then 11, Conclui runs on the second
    // chunk.
    if (m_esperado > 0 && m_recebido.size() >= m_esperado) Conclui();
}

void cCanalMonitor::AoEsgotar()
{
    // A timeout that lost the race to a complete reply is ignored.
    if (!m_aguardando) return;
    // Silence from a port that has gone is not the monitor's answer.
    if (!m_enlace.Serial.PortOpen()) {
        PortaPerdida();
        return;
    }
    // Partial or empty bytes still go to the protocol, which judges them short.
    Conclui();
}

void cCanalMonitor::Conclui()
{
    cProtocoloMonitor* p = m_protocolo;
    if (!m_aguardando || !p) return;
    m_limite.stop();
    m_aguardando = false;
    // While this is set, a stop from a slot connected to progresso only flags the protocol; this
    // method then takes the next step itself.
    m_tratando = true;
    p->Resposta(m_recebido);
    Registra();
    // m_progresso starts at -1, so the first value of each operation is always emitted.
    if (p->Progresso() != m_progresso) {
        m_progresso = p->Progresso();
        emit progresso(m_progresso);
    }
    m_tratando = false;
    // Whoever follows the progress may have dropped or ended the operation.
    if (m_protocolo != p) return;
    Proximo();
    VerificaFim();
}

void cCanalMonitor::PortaPerdida()
{
    // A protocol that already ended keeps its own reason rather than being overwritten by the port
    // loss.
    if (!m_protocolo || m_protocolo->Terminou()) return;
    m_limite.stop();
    m_aguardando = false;
    m_protocolo->PortaPerdida();
    VerificaFim();
}

void cCanalMonitor::VerificaFim()
{
    if (!m_protocolo || !m_protocolo->Terminou()) return;
    m_limite.stop();
    m_aguardando = false;
    Registra();
    m_sucesso = m_protocolo->estado() == cProtocoloMonitor::Estado::Sucesso;
    m_motivo = m_protocolo->motivo();
    m_protocolo = nullptr;
    m_entrega.start();
}

void cCanalMonitor::Registra()
{
    if (!m_protocolo) return;
    for (const QString& l : m_protocolo->TomaRegistro()) {
        RegistraEvento(l);
        // Only the byte-dump lines go to the capture; notices reach the event log alone.
        if (Captura && (l.startsWith(QLatin1String("TX: ")) || l.startsWith(QLatin1String("RX: ")))) *Captura << l;
    }
}
