/*
 * Assembles one reply by counting down: Inicia sets the expected length, and each Acrescenta
 * appends bytes and reports the state.
 */
#include "link/montagemresposta.h"

void cMontagemResposta::Inicia(int tamanho)
{
    m_tamanho = tamanho;
    m_faltando = tamanho;
    m_excesso = 0;
    m_buffer.clear();
}

cMontagemResposta::Estado cMontagemResposta::Acrescenta(const QByteArray& bytes)
{
    m_buffer += bytes;
    m_faltando -= int(bytes.size());
    // Example: expecting 3 and receiving 5 leaves -2, so Excesso is 2 and all held bytes are
    // dropped.
    if (!m_buffer.isEmpty() && m_faltando < 0) {
        m_excesso = -m_faltando;
        m_buffer.clear();
        m_faltando = 0;
        return Estado::Sobra;
    }
    if (m_faltando != 0) return Estado::Incompleta;
    // Reaching zero while holding fewer bytes, as after Descarta, gives Truncada.
    return m_buffer.size() == m_tamanho ? Estado::Completa : Estado::Truncada;
}
