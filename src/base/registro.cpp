/*
 * Keeps one process-wide event log that appends numbered lines only while switched on, trims
 * itself to the newest 20000 lines, and signals each new line and each clearing to whatever shows
 * it.
 */
#include "base/registro.h"

namespace {
// The log grows while debug mode is on; keep the newest lines only.
constexpr int MaximoLinhas = 20000;
} // namespace

cRegistroEventos& cRegistroEventos::instancia()
{
    static cRegistroEventos registro;
    return registro;
}

void cRegistroEventos::Registra(const QString& texto)
{
    if (!m_ativo) return;
    // Zero-padded to six digits and cut to the last six: 42 shows "000042", 1234567 shows
    // "234567".
    const QString numero = QString::number(ContadorEventos).rightJustified(6, QLatin1Char('0')).right(6);
    const QString linha = numero + QStringLiteral(": ") + texto;
    // Only recorded lines advance the counter, and Limpa leaves it as it is.
    ++ContadorEventos;
    m_linhas.append(linha);
    if (m_linhas.size() > MaximoLinhas) m_linhas.remove(0, m_linhas.size() - MaximoLinhas);
    emit novaLinha(linha);
}

void cRegistroEventos::Limpa()
{
    m_linhas.clear();
    emit limpo();
}

void RegistraEvento(const QString& texto) { cRegistroEventos::instancia().Registra(texto); }
