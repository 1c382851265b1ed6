/*
 * Keeps the display unit of each quantity in global strings, along with the global fine
 * adjustment, and converts values between those units and the internal ones. Setters take an index
 * into the fixed list for their quantity and ignore an index outside it. Converters compare the
 * global string with each known name and return 0 for a name they do not know. The internal units
 * are Cfm for flow, PolH2O for test pressure, kPa for atmospheric pressure, °C, m/s, mm and cm²;
 * many results are truncated downward by ArredondaAbaixo. Variable codes are mapped to a unit
 * label and a display value.
 */
#include "settings/unidades.h"

#include "base/funcoes.h"

#include <QStringList>
#include <cmath>

QString UnidadeFluxo = QStringLiteral("Cfm");
QString UnidadePressaoTeste = QStringLiteral("PolH2O");
QString UnidadePressaoAtm = QStringLiteral("kPa");
QString UnidadeTemperatura = QStringLiteral("°C");
QString UnidadeVelocidade = QStringLiteral("m/s");
QString UnidadeComprimento = QStringLiteral("mm");
QString UnidadeArea = QStringLiteral("cm²");
QString UnidadeTempo = QStringLiteral("s");
QString UnidadeSwirl = QStringLiteral("RPM");
// Six entries, indexed 0..5; UnidadeDaVariavel maps codes 23..25 to entries 3..5.
std::array<QString, 6> UnidadeEntrada = {QStringLiteral("PolH2O"), QStringLiteral("PolH2O"), QStringLiteral("PolH2O"),
                                         QStringLiteral("V"), QStringLiteral("V"), QStringLiteral("V")};
// The default 5 shows as 0 on the general-settings bar and adds 1 in PolH2OParaSetPoint.
int AjusteFinoSetPoint = 5;

namespace {
void Define(QString& alvo, const QStringList& lista, int i)
{
    // An out-of-range index, such as the -1 that IndiceUnidade returns for unknown text, leaves
    // the unit unchanged.
    if (i >= 0 && i < lista.size()) alvo = lista[i];
}
} // namespace

const QStringList& ListaUnidadesFluxo()
{
    // Each list is built once; its order defines the indices that the setters and the unit screens
    // use.
    static const QStringList l{QStringLiteral("Cfm"), QStringLiteral("L/s")};
    return l;
}
const QStringList& ListaUnidadesPressao()
{
    static const QStringList l{QStringLiteral("PolH2O"), QStringLiteral("kPa"), QStringLiteral("PSI"),
                               QStringLiteral("mBar"), QStringLiteral("mmHg")};
    return l;
}
const QStringList& ListaUnidadesPressaoAtm()
{
    static const QStringList l{QStringLiteral("kPa"), QStringLiteral("atm"), QStringLiteral("mBar"), QStringLiteral("mmHg")};
    return l;
}
const QStringList& ListaUnidadesTemperatura()
{
    static const QStringList l{QStringLiteral("°C"), QStringLiteral("°F"), QStringLiteral("K")};
    return l;
}
const QStringList& ListaUnidadesVelocidade()
{
    static const QStringList l{QStringLiteral("Km/h"), QStringLiteral("m/s"), QStringLiteral("mi/h"), QStringLiteral("ft/s")};
    return l;
}
const QStringList& ListaUnidadesComprimento()
{
    static const QStringList l{QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("Pol")};
    return l;
}
const QStringList& ListaUnidadesTempo()
{
    static const QStringList l{QStringLiteral("s"), QStringLiteral("min"), QStringLiteral("h")};
    return l;
}

void DefineUnidadeFluxo(int i) { Define(UnidadeFluxo, ListaUnidadesFluxo(), i); }
void DefineUnidadePressaoTeste(int i) { Define(UnidadePressaoTeste, ListaUnidadesPressao(), i); }
void DefineUnidadePressaoAtm(int i) { Define(UnidadePressaoAtm, ListaUnidadesPressaoAtm(), i); }
void DefineUnidadeTemperatura(int i) { Define(UnidadeTemperatura, ListaUnidadesTemperatura(), i); }
void DefineUnidadeVelocidade(int i) { Define(UnidadeVelocidade, ListaUnidadesVelocidade(), i); }
void DefineUnidadeTempo(int i) { Define(UnidadeTempo, ListaUnidadesTempo(), i); }
// The length unit also fixes the area unit: index 2 gives Pol², and mm or cm gives cm².
void DefineUnidadeComprimento(int i)
{
    if (i < 0 || i > 2) return;
    UnidadeComprimento = ListaUnidadesComprimento()[i];
    UnidadeArea = i == 2 ? QStringLiteral("Pol²") : QStringLiteral("cm²");
}

// Returns -1 when the text is not in the list.
int IndiceUnidade(const QStringList& lista, const QString& texto) { return int(lista.indexOf(texto)); }

double ArredondaAbaixo(double valor, int casas)
{
    // Truncates toward minus infinity at casas decimals: 1.23456 with 3 gives floor(1234.56)/1000
    // = 1.234, and -1.2345 gives -1.235.
    const double f = std::pow(10.0, casas);
    // The tiny margin keeps products such as 0.3 x 1000 from falling one unit short.
    return std::floor(valor * f + 1e-9) / f;
}

double ConverteFluxo(double q)
{
    if (UnidadeFluxo == QLatin1String("Cfm")) return q;
    // 100 Cfm gives 47.1947, truncated to 47.194 L/s.
    if (UnidadeFluxo == QLatin1String("L/s")) return ArredondaAbaixo(q * 0.471947, 3);
    return 0;
}

double ConvertePressao(double p)
{
    const QString& u = UnidadePressaoTeste;
    if (u == QLatin1String("PolH2O")) return p;
    // Each unit multiplies by its factor per PolH2O and truncates to three decimals.
    if (u == QLatin1String("kPa")) return ArredondaAbaixo(p * 0.249089, 3);
    if (u == QLatin1String("PSI")) return ArredondaAbaixo(p * 0.0361273, 3);
    if (u == QLatin1String("mBar")) return ArredondaAbaixo(p * 2.49089, 3);
    if (u == QLatin1String("mmHg")) return ArredondaAbaixo(p * 1.86833, 3);
    return 0;
}

double ConvertePressaoAtm(double x)
{
    const QString& u = UnidadePressaoAtm;
    if (u == QLatin1String("kPa")) return x;
    if (u == QLatin1String("atm")) return ArredondaAbaixo(x * 0.0098692327, 3);
    // mBar is just ten times kPa with no truncation; mmHg keeps one decimal.
    if (u == QLatin1String("mBar")) return x * 10;
    if (u == QLatin1String("mmHg")) return ArredondaAbaixo(x * 7.5006376, 1);
    return 0;
}

double ConverteTemperatura(double c)
{
    const QString& u = UnidadeTemperatura;
    if (u == QStringLiteral("°C")) return c;
    if (u == QStringLiteral("°F")) return c * 1.8 + 32;
    // Kelvin uses an offset of 273.2.
    if (u == QLatin1String("K")) return c + 273.2;
    return 0;
}

double ConverteVelocidade(double v)
{
    const QString& u = UnidadeVelocidade;
    // 10 m/s shows as 36 Km/h.
    if (u == QLatin1String("Km/h")) return v * 3.6;
    if (u == QLatin1String("m/s")) return v;
    if (u == QLatin1String("mi/h")) return v * 2.2369363;
    if (u == QLatin1String("ft/s")) return v * 3.2808399;
    return 0;
}

double ConverteComprimento(double x)
{
    const QString& u = UnidadeComprimento;
    if (u == QLatin1String("mm")) return x;
    if (u == QLatin1String("cm")) return x / 10;
    if (u == QLatin1String("Pol")) return x * 0.039370079;
    return 0;
}

double ConverteArea(double x)
{
    if (UnidadeArea == QStringLiteral("cm²")) return x;
    // Area values in cm² become Pol² with this factor; ConvertePorArea uses the inverse factor for
    // quantities per area.
    if (UnidadeArea == QStringLiteral("Pol²")) return x * 0.15500031;
    return 0;
}

double ConvertePorArea(double x)
{
    if (UnidadeArea == QStringLiteral("cm²")) return x;
    if (UnidadeArea == QStringLiteral("Pol²")) return x * 6.4516;
    return 0;
}

// The inverse of ConvertePressao, also truncated, so a round trip can lose the last decimal.
double PressaoParaPolH2O(double v)
{
    const QString& u = UnidadePressaoTeste;
    if (u == QLatin1String("PolH2O")) return v;
    if (u == QLatin1String("kPa")) return ArredondaAbaixo(v / 0.249089, 3);
    if (u == QLatin1String("PSI")) return ArredondaAbaixo(v / 0.0361273, 3);
    if (u == QLatin1String("mBar")) return ArredondaAbaixo(v / 2.49089, 3);
    if (u == QLatin1String("mmHg")) return ArredondaAbaixo(v / 1.86833, 3);
    return 0;
}

namespace {
// Gives the factor per PolH2O for each unit, or 0 for an unknown unit.
double FatorPressao(const QString& u)
{
    if (u == QLatin1String("PolH2O")) return 1;
    if (u == QLatin1String("kPa")) return 0.249089;
    if (u == QLatin1String("PSI")) return 0.0361273;
    if (u == QLatin1String("mBar")) return 2.49089;
    if (u == QLatin1String("mmHg")) return 1.86833;
    return 0;
}
} // namespace

double PressaoEmPolH2O(double v, const QString& unidade)
{
    const double f = FatorPressao(unidade);
    // The zero factor of an unknown unit gives 0 here instead of a division by zero.
    return f > 0 ? v / f : 0;
}

double PressaoDePolH2O(double polH2O, const QString& unidade) { return polH2O * FatorPressao(unidade); }

double ConvertePressaoEntre(double v, const QString& de, const QString& para)
{
    // With the same unit, v is returned untouched, which avoids round-trip rounding error.
    if (de == para) return v;
    return PressaoDePolH2O(PressaoEmPolH2O(v, de), para);
}

QString TextoPressaoTeste(double v)
{
    // PSI and kPa keep one or two decimals, other units zero or one. In kPa, 1.2049 rounds to
    // 1.20; 12.0 is whole, so one decimal is shown: 1.2. In PolH2O, 28.0 drops to 28.
    const bool decimal = UnidadePressaoTeste == QLatin1String("PSI") || UnidadePressaoTeste == QLatin1String("kPa");
    const int minimo = decimal ? 1 : 0;
    int casas = decimal ? 2 : 1;
    const double escala = std::pow(10.0, casas);
    const double r = std::round(v * escala) / escala;
    // Trailing zeros go, down to the unit's least.
    while (casas > minimo) {
        const double e = std::pow(10.0, casas - 1);
        if (std::fabs(r * e - std::round(r * e)) > 1e-6) break;
        --casas;
    }
    return FormataNumero(r, casas);
}

double VelocidadeParaMS(double v)
{
    const QString& u = UnidadeVelocidade;
    // The inverse of ConverteVelocidade; 36 Km/h gives 10 m/s.
    if (u == QLatin1String("Km/h")) return v / 3.6;
    if (u == QLatin1String("m/s")) return v;
    if (u == QLatin1String("mi/h")) return v / 2.2369363;
    if (u == QLatin1String("ft/s")) return v / 3.2808399;
    return 0;
}

double ComprimentoParaMM(double v)
{
    const QString& u = UnidadeComprimento;
    if (u == QLatin1String("mm")) return v;
    if (u == QLatin1String("cm")) return v * 10;
    // Also used to detect the mm unit, since only mm gives ComprimentoParaMM(1) == 1.
    if (u == QLatin1String("Pol")) return v / 0.039370079;
    return 0;
}

double AreaParaCm2(double v)
{
    if (UnidadeArea == QStringLiteral("cm²")) return v;
    if (UnidadeArea == QStringLiteral("Pol²")) return v * 6.4516;
    return 0;
}

double ContagemParaPolH2O(double n) { return n * 0.043589902 - 1.787186; }

// The inverse of ContagemParaPolH2O, shifted by AjusteFinoSetPoint - 4, rounded and clamped to the
// 16-bit signed range. p = 0 gives about 41, plus 1 at the default adjustment, so 42.
int PolH2OParaSetPoint(double p)
{
    const double v = std::nearbyint((p + 1.787186) / 0.043589902 + AjusteFinoSetPoint - 4);
    return int(qBound(-32768.0, v, 32767.0));
}

QString UnidadeDaVariavel(int codigo)
{
    switch (codigo) {
    // Pressure codes follow the test-pressure unit; codes 23..25 take the input unit at code-20.
    case 20: case 21: case 22: case 27: return UnidadePressaoTeste;
    case 23: case 24: case 25: return UnidadeEntrada[size_t(codigo - 20)];
    // The point number has no unit; an orifice is named by its nominal flow; a lift ratio is L/D.
    case 26: return {};
    case 30: return QStringLiteral("Cfm");
    case 31: return QStringLiteral("L/D");
    case 28: case 33: return UnidadeFluxo;
    case 29: return UnidadeComprimento;
    case 32: return UnidadeVelocidade;
    case 34: return UnidadeSwirl;
    // Flow per area follows both units it is made of.
    case 35: return UnidadeFluxo + QLatin1Char('/') + UnidadeArea;
    default: return {};
    }
}

double ValorParaExibir(double valor, int codigo)
{
    // Uses the same code groups as UnidadeDaVariavel, so a value always matches its label; unknown
    // codes give 0.
    switch (codigo) {
    case 20: case 21: case 22: case 27: return ConvertePressao(valor);
    case 23: case 24: case 25: case 26: case 30: case 31: case 34: return valor;
    case 28: case 33: return ConverteFluxo(valor);
    case 29: return ConverteComprimento(valor);
    case 32: return ConverteVelocidade(valor);
    // The per-area factor is applied, then the L/s factor without truncation: 10 per cm² in Pol²
    // and L/s gives 10 × 6.4516 × 0.471947, about 30.45.
    case 35: return ConvertePorArea(valor) * (UnidadeFluxo == QLatin1String("L/s") ? 0.471947 : 1.0);
    default: return 0;
    }
}
