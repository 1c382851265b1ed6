#include "flow/reinicio.h"

#include "base/funcoes.h"
#include "flow/controle.h"
#include "flow/medicao.h"

cVigiaReinicio::cVigiaReinicio(const cMedicao& medicao, const cControlePressao& controle, QObject* pai)
    : QObject(pai), m_medicao(medicao), m_controle(controle)
{
}

void cVigiaReinicio::Esquece()
{
    m_ligado = m_viuAr = m_parado = false;
}

void cVigiaReinicio::BlocoNovo()
{
    if (!m_controle.FluxoLigado) {
        m_ligado = m_parado = false;
        return;
    }
    if (!m_ligado) {
        m_ligado = true;
        m_viuAr = m_parado = false;
        m_ligadoDesde.start();
    }
    const bool ar = m_medicao.ArPassandoNoBloco();
    if (ar) m_viuAr = true;
    // A bench that reports its fan is believed; otherwise no air (after some passed, or once the
    // fan had time to start) says it, unless the set-point itself asks for no air.
    bool parado = false;
    if (m_medicao.BitVentiladorConhecido()) {
        parado = m_medicao.VentiladorParadoNoBloco();
    } else if (!ar && (m_viuAr || m_ligadoDesde.elapsed() >= 2 * PartidaMs)) {
        const double alvo = LeNumero(m_controle.TextoSetPoint);
        parado = (m_controle.ModoControle != 0 && m_controle.ModoControle != 3) || (alvo != NaoNumero && alvo > 0);
    }
    if (!parado || m_ligadoDesde.elapsed() < PartidaMs) {
        m_parado = false;
        return;
    }
    if (!m_parado) {
        m_parado = true;
        m_blocosParado = 0;
        m_paradoDesde.start();
    }
    // Several fresh blocks over a whole second: one odd block proves nothing.
    if (++m_blocosParado < 5 || m_paradoDesde.elapsed() < ParadaMs) return;
    m_ligado = m_parado = false;
    emit bancoReiniciou();
}
