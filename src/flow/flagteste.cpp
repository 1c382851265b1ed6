/*
 * Keeps the main window's state text and background, plus a passing remark, and emits
 * flagTesteMudou only when the shown text or background actually changes.
 */
#include "flow/flagteste.h"

#include <QTimer>

void cFlagTeste::DefineFlagTeste(const QString& texto, quint32 fundo)
{
    if (TextoFlagTeste == texto && FundoFlagTeste == fundo) return;
    TextoFlagTeste = texto;
    FundoFlagTeste = fundo;
    emit flagTesteMudou();
}

void cFlagTeste::DefineObservacao(const QString& texto)
{
    // Each call bumps the generation, so a pending one-minute clear acts only if no later remark
    // was set meanwhile.
    const int geracao = ++m_geracaoObservacao;
    if (!texto.isEmpty())
        QTimer::singleShot(60000, this, [this, geracao] {
            if (geracao == m_geracaoObservacao) DefineObservacao({});
        });
    if (Observacao == texto) return;
    Observacao = texto;
    emit flagTesteMudou();
}
