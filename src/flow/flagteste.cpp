#include "flow/flagteste.h"

void cFlagTeste::DefineFlagTeste(const QString& texto, quint32 fundo)
{
    if (TextoFlagTeste == texto && FundoFlagTeste == fundo) return;
    TextoFlagTeste = texto;
    FundoFlagTeste = fundo;
    emit flagTesteMudou();
}
