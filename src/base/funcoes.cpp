/*
 * Converts numbers to and from text in the user's decimal notation, which every conversion reads
 * from SeparadorDecimal, so DefineSeparadorDecimal should run before any number is shown or read.
 * FormataNumero rounds in TextoArredondado on the decimal digits rather than the binary value, and
 * puts the user's separator in only at the end. LeNumero normalises either separator to the user's
 * one and validates through NumeroValido before converting with a locale that takes no grouping.
 * The rest maps stored colour values and system colour references to RGB through the application
 * palette, shortens 11-character codes and swaps line breaks for placeholder characters.
 */
#include "base/funcoes.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>

#include <cmath>

unsigned char SeparadorDecimal = 0;

namespace {

bool LocalVirgula() { return SeparadorDecimal == 1; }

QChar Separador() { return LocalVirgula() ? QLatin1Char(',') : QLatin1Char('.'); }

// Locale that parses plain decimals with the user's separator and no grouping.
const QLocale& LocalConversao()
{
    // Both locales are built once, on the first call; the choice between them is made on every
    // call, so a later change of SeparadorDecimal takes effect at once. RejectGroupSeparator makes
    // "1.234" fail in the comma locale instead of reading as 1234.
    static const QLocale virgula = [] {
        QLocale l(QLocale::Portuguese, QLocale::Brazil);
        l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return l;
    }();
    static const QLocale ponto = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        return l;
    }();
    return LocalVirgula() ? virgula : ponto;
}

} // namespace

namespace {
// valor with casas decimals, rounded half away from zero on the decimal value it stands for: a
// 6.965 held as 6.96499999... shows 6.97, as on paper.
QString TextoArredondado(double valor, int casas)
{
    const double a = std::fabs(valor);
    // Counts the digits before the point: 123.4 gives floor(2.09) + 1 = 3, and any value below 1
    // counts 0.
    const int inteiros = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 0;
    // Fifteen significant digits: what a double holds exactly as decimal text.
    const int precisao = 15 - inteiros;
    // When fifteen significant digits leave no digit past casas, plain QString::number rounding is
    // used. Otherwise, for 6.965 with casas 2: precisao 14, t "6.96500000000000", digitos "696",
    // and the '5' after them rounds up to "697", giving "6.97".
    if (precisao <= casas || casas > 15) return QString::number(valor, 'f', casas);
    const QString t = QString::number(a, 'f', precisao);
    const int ponto = int(t.indexOf(QLatin1Char('.')));
    QString digitos = t.left(ponto) + t.mid(ponto + 1, casas);
    // precisao > casas here, so the digit after the kept ones always exists.
    if (t.at(ponto + casas + 1) >= QLatin1Char('5')) {
        // Adds one unit in the last place, carrying to the left.
        int i = int(digitos.size()) - 1;
        for (; i >= 0; --i) {
            if (digitos[i] == QLatin1Char('9')) {
                digitos[i] = QLatin1Char('0');
                continue;
            }
            digitos[i] = QChar(digitos[i].unicode() + 1);
            break;
        }
        // Every digit was 9 and carried: 9.995 with casas 2 turns "999" into "000", then "1000",
        // shown as "10.00".
        if (i < 0) digitos.prepend(QLatin1Char('1'));
    }
    QString texto = digitos.left(digitos.size() - casas) + QLatin1Char('.') + digitos.right(casas);
    // The digits came from fabs(valor), so the sign is put back from valor.
    if (valor < 0) texto.prepend(QLatin1Char('-'));
    return texto;
}
} // namespace

QString FormataNumero(double valor, int casas)
{
    // NaN and infinities show as 0.
    if (!std::isfinite(valor)) valor = 0;
    if (casas == -1) {
        const double a = std::fabs(valor);
        // Decimals from the magnitude: 0.5 gets 3, 5 gets 2, 50 gets 1, 500 gets 0.
        casas = a < 1 ? 3 : a < 10 ? 2 : a < 100 ? 1 : 0;
    }
    if (casas <= 0) {
        // Rounds half upwards to a whole number: 2.5 gives 3 and -2.5 gives -2.
        const double inteiro = std::floor(valor + 0.5);
        // Beyond 9e18 the value no longer fits qint64 (about 9.22e18), so it is written with 'f'
        // formatting instead of the cast.
        if (std::fabs(inteiro) > 9.0e18) return QString::number(inteiro, 'f', 0);
        return QString::number(static_cast<qint64>(inteiro));
    }
    QString texto = TextoArredondado(valor, casas);
    // A value that rounds to zero shows no sign.
    if (texto.startsWith(QLatin1Char('-')) && texto.mid(1).remove(QLatin1Char('0')) == QLatin1String("."))
        texto.remove(0, 1);
    // Both TextoArredondado and QString::number write '.', so the user's separator is put in last.
    if (LocalVirgula()) texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

bool NumeroValido(const QString& texto)
{
    if (texto.isEmpty()) return false;
    const QChar outro = LocalVirgula() ? QLatin1Char('.') : QLatin1Char(',');
    // The other separator is refused outright, so under comma notation "1.5" is not a number here.
    if (texto.contains(outro)) return false;
    bool ok = false;
    const double v = LocalConversao().toDouble(texto, &ok);
    return ok && std::isfinite(v);
}

double LeNumero(QString& texto)
{
    // Trims and maps either separator to the user's one in the caller's string, so "1,5" and "1.5"
    // both read as 1.5 in either notation.
    texto = texto.trimmed();
    if (LocalVirgula())
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        texto.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!NumeroValido(texto)) return NaoNumero;
    return LocalConversao().toDouble(texto);
}

double LeNumero(const QString& texto)
{
    QString copia = texto;
    return LeNumero(copia);
}

QString LeInfoLocal(const QLocale& localidade, ItemLocal item)
{
    switch (item) {
    case ItemLocal::SeparadorDecimal:
        return localidade.decimalPoint();
    }
    // Reached only for a value outside the enum.
    return {};
}

void DefineSeparadorDecimal(const QLocale& localidade)
{
    const QString s = LeInfoLocal(localidade, ItemLocal::SeparadorDecimal);
    // A locale whose point holds neither character leaves the previous value; '.' is checked last,
    // so it wins when both appear.
    if (s.contains(QLatin1Char(','))) SeparadorDecimal = 1;
    if (s.contains(QLatin1Char('.'))) SeparadorDecimal = 3;
}

QColor CorVB(quint32 cor)
{
    const qint64 rgb = CorDoSistema(cor);
    if (rgb < 0) return QColor();
    // Low byte red, then green, then blue: CorVermelha 0xFF gives (255, 0, 0) and CorVerde 0x8000
    // gives (0, 128, 0).
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

qint64 CorDoSistema(quint32 cor)
{
    // Top bit clear: a plain colour, accepted only when its top byte is zero, so 0x01000000 gives
    // -1.
    if ((cor & 0x80000000u) == 0) return (cor & 0x00FFFFFFu) == cor ? qint64(cor) : -1;
    // System colour references: map the classic element numbers to palette roles.
    const quint32 indice = cor & 0xFFu;
    // A reference must have bits 8 to 30 clear and an index of at most 30; indices without a case
    // below take the Window colour.
    if ((cor & 0x7FFFFF00u) != 0 || indice > 30) return -1;
    QPalette p = QGuiApplication::palette();
    QColor c;
    switch (indice) {
    case 5: c = p.color(QPalette::Base); break;             // window background
    case 8: c = p.color(QPalette::Text); break;             // window text
    case 13: c = p.color(QPalette::Highlight); break;       // highlight
    case 14: c = p.color(QPalette::HighlightedText); break; // highlighted text
    case 15: c = p.color(QPalette::Button); break;          // button face
    case 16: c = p.color(QPalette::Mid); break;             // button shadow
    case 17: c = p.color(QPalette::Disabled, QPalette::Text); break;
    case 18: c = p.color(QPalette::ButtonText); break;
    case 20: c = p.color(QPalette::Light); break;           // button highlight
    case 24: c = p.color(QPalette::ToolTipBase); break;
    case 23: c = p.color(QPalette::ToolTipText); break;
    default: c = p.color(QPalette::Window); break;
    }
    // Packs the palette colour back as 0x00BBGGRR.
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

QString CodigoCurto(const QString& codigo)
{
    // Codes of any other length come back unchanged.
    if (codigo.size() != 11) return codigo;
    QString c = codigo;
    int l = 8;
    // "017.302.093" loses its leading '0' to "17.302.093", position 7 holds '0', and it becomes
    // "17.302." + "93". Without a leading zero, as in "117.302.093", the '0' is looked for at
    // position 8 instead.
    if (c.startsWith(QLatin1Char('0'))) {
        c.remove(0, 1);
        l = 7;
    }
    if (c.size() > l && c.at(l) == QLatin1Char('0')) return c.left(l) + c.right(2);
    return c;
}

QString EscapaQuebras(const QString& texto)
{
    QString saida = texto;
    for (QChar& c : saida) {
        switch (c.unicode()) {
        // Each case maps both ways, so a second pass restores the text; a 'Ò' or 'Õ' already in
        // the note is swapped too.
        case 10: c = QChar(210); break;
        case 13: c = QChar(213); break;
        case 210: c = QChar(10); break;
        case 213: c = QChar(13); break;
        default: break;
        }
    }
    return saida;
}
