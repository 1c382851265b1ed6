/*
 * Turns a range into message text and checks a typed value against a range. The result is either
 * the number or one message that names the field and its accepted range. ValidaDigitado builds
 * that message with TextoFaixa, so the limits appear with the user's decimal separator.
 */
#include "settings/faixas.h"

#include "base/funcoes.h"

#include <cmath>

namespace {

QString TextoLimite(double v)
{
    // Up to 10 significant digits with no trailing zeros: 0.06 gives "0.06", which becomes "0,06"
    // when SeparadorDecimal is 1.
    QString t = QString::number(v, 'g', 10);
    if (SeparadorDecimal == 1) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

} // namespace

QString TextoFaixa(const cFaixa& f)
{
    return QStringLiteral("entre ") + TextoLimite(f.min) + QStringLiteral(" e ") + TextoLimite(f.max);
}

cValorDigitado ValidaDigitado(const QString& texto, const cFaixa& f, const QString& campo, bool vazioZero)
{
    cValorDigitado r;
    const QString t = texto.trimmed();
    const QString aceita = QStringLiteral("\"") + campo + QStringLiteral("\" aceita ") +
                           (f.inteiro ? QStringLiteral("números inteiros ") : QStringLiteral("valores ")) + TextoFaixa(f) +
                           QStringLiteral(".");
    // An empty box counts as 0 only when the range holds 0. PressaoTesteAlvo (1..80) still reports
    // an empty field, and r.valor stays 0 on this path.
    if (t.isEmpty() && vazioZero && f.min <= 0 && f.max >= 0) {
        r.ok = true;
        return r;
    }
    QString normalizado = t;
    const double v = LeNumero(normalizado);
    if (t.isEmpty() || !NumeroValido(normalizado) || !std::isfinite(v)) {
        r.mensagem = (t.isEmpty() ? QStringLiteral("O campo está vazio. ")
                                  : QStringLiteral("\"") + t + QStringLiteral("\" não é um número. ")) + aceita;
        return r;
    }
    // Integer ranges also reject fractions: 8.5 in DentesSwirl fails because nearbyint gives 8.
    if (v < f.min || v > f.max || (f.inteiro && v != std::nearbyint(v))) {
        r.mensagem = QStringLiteral("Valor fora da faixa: ") + t + QStringLiteral(". ") + aceita;
        return r;
    }
    r.ok = true;
    r.valor = v;
    return r;
}
