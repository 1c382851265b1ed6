#include "firmware/canalmonitor.h"

#include "base/aguarda.h"
#include "base/registro.h"
#include "firmware/protocolomonitor.h"
#include "link/enlace.h"

cCanalMonitor::cCanalMonitor(cEnlace& enlace, QObject* pai) : QObject(pai), m_enlace(enlace)
{
    m_limite.setSingleShot(true);
    m_limite.setTimerType(Qt::PreciseTimer);
    connect(&m_limite, &QTimer::timeout, this, &cCanalMonitor::Conclui);
    connect(&m_enlace, &cEnlace::bytesBrutos, this, &cCanalMonitor::AoReceber);
}

bool cCanalMonitor::Executa(cProtocoloMonitor& protocolo, const std::function<bool()>& interromper)
{
    m_protocolo = &protocolo;
    m_progresso = -1;
    protocolo.RegistraBytes = Captura != nullptr || cRegistroEventos::instancia().Ativo();
    bool interrompido = false;
    Proximo();
    AguardaCondicao([&] {
        if (!protocolo.Terminou() && !m_enlace.Serial.PortOpen()) {
            m_limite.stop();
            m_aguardando = false;
            protocolo.PortaPerdida();
        }
        if (!interrompido && interromper && !protocolo.Terminou() && interromper()) {
            interrompido = true;
            protocolo.Interrompe();
            if (!m_aguardando) Proximo();
        }
        return protocolo.Terminou();
    }, -1);
    m_limite.stop();
    m_aguardando = false;
    Registra();
    m_protocolo = nullptr;
    return protocolo.estado() == cProtocoloMonitor::Estado::Sucesso;
}

void cCanalMonitor::Proximo()
{
    cProtocoloMonitor* p = m_protocolo;
    if (!p || !p->TemPedido()) return;
    const cProtocoloMonitor::Pedido pedido = p->TomaPedido();
    Registra();
    // After a bad reply the rest of it may still be coming: let the line go quiet first.
    if (pedido.Limpar && !m_enlace.LimpaSerial()) {
        p->PortaPerdida();
        return;
    }
    m_recebido.clear();
    m_esperado = pedido.Resposta;
    if (!m_enlace.EnviaBruto(pedido.Bytes)) {
        p->PortaPerdida();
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
    if (m_esperado > 0 && m_recebido.size() >= m_esperado) Conclui();
}

void cCanalMonitor::Conclui()
{
    if (!m_aguardando || !m_protocolo) return;
    m_limite.stop();
    m_aguardando = false;
    m_protocolo->Resposta(m_recebido);
    Registra();
    if (AoProgresso && m_protocolo->Progresso() != m_progresso) {
        m_progresso = m_protocolo->Progresso();
        AoProgresso(m_progresso);
    }
    Proximo();
}

void cCanalMonitor::Registra()
{
    if (!m_protocolo) return;
    for (const QString& l : m_protocolo->TomaRegistro()) {
        RegistraEvento(l);
        if (Captura && (l.startsWith(QLatin1String("TX: ")) || l.startsWith(QLatin1String("RX: ")))) *Captura << l;
    }
}
