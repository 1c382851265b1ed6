/*
 * Remembers the pressure unit last announced, so a change is sent with its old and new names
 * before the general refresh.
 */
#include "settings/notificadorunidades.h"

#include "settings/unidades.h"

#include <utility>

cNotificadorUnidades& cNotificadorUnidades::instancia()
{
    static cNotificadorUnidades n;
    return n;
}

void cNotificadorUnidades::Sincroniza() { m_pressao = UnidadePressaoTeste; }

void cNotificadorUnidades::AnunciaMudanca()
{
    // The pressure signal is skipped while m_pressao is empty, that is, before Sincroniza has run.
    if (!m_pressao.isEmpty() && m_pressao != UnidadePressaoTeste) {
        const QString de = std::exchange(m_pressao, UnidadePressaoTeste);
        emit pressaoMudou(de, UnidadePressaoTeste);
    }
    m_pressao = UnidadePressaoTeste;
    emit unidadesMudaram();
}
