/*
 * Computes the derived columns of a test slot from its stored points and header fields. These are
 * flow at standard conditions, discharge coefficients on the valve or curtain area, percentage
 * change of flow against a reference slot, and planned lift with its difference from the stored
 * lift. ValorDerivado dispatches by code and ValorDerivadoExibido converts the result for display.
 * A missing or implausible input gives NaN, not a number.
 */
#include "records/derivadas.h"

#include "base/funcoes.h"
#include "records/dadoscorrida.h"
#include "settings/unidades.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Unlike the NaoNumero sentinel, NaN spreads through arithmetic and fails every comparison, which
// the checks below rely on.
constexpr double Nada = std::numeric_limits<double>::quiet_NaN();

// Ambient values a bench room can have; anything else is a missing or damaged header.
bool PressaoPlausivel(double kPa) { return std::isfinite(kPa) && kPa >= 50 && kPa <= 120; }
bool TemperaturaPlausivel(double c) { return std::isfinite(c) && c >= -40 && c <= 80; }

double Ponto(const cRegistrosTeste& r, int slot, int codigo, int linha)
{
    return r.PontosTeste[size_t(slot)][size_t(codigo)][size_t(linha)];
}

double Campo(const cRegistrosTeste& r, int slot, int campo)
{
    const double v = LeNumero(r.DadosTeste[size_t(slot)][size_t(campo)]);
    return v == NaoNumero ? Nada : v;
}

bool Dinamico(const cRegistrosTeste& r, int slot)
{
    // Only a mode text beginning with "Din" counts as dynamic; any other text, empty included,
    // counts as static.
    return r.DadosTeste[size_t(slot)][cRegistrosTeste::Modo].trimmed().startsWith(QStringLiteral("Din"));
}

// The horizontal quantity two tests are matched on: lift for static tests, test pressure for
// dynamic ones.
int CodigoComparacao(const cRegistrosTeste& r, int slot) { return Dinamico(r, slot) ? 27 : 29; }

double Variacao(const cRegistrosTeste& r, int slot, int linha)
{
    const int ref = r.Derivadas.SlotReferencia;
    if (ref < 0 || ref >= cRegistrosTeste::NumSlotsTeste || ref == slot) return Nada;
    const int pontosRef = r.Pontos(ref);
    // Static and dynamic tests are matched on different columns, so a reference of the other mode
    // gives no value.
    if (pontosRef < 1 || Dinamico(r, ref) != Dinamico(r, slot)) return Nada;
    const int x = CodigoComparacao(r, slot);
    QVector<QPointF> curva;
    for (int l = 1; l <= pontosRef; ++l) {
        const double xv = Ponto(r, ref, x, l);
        const double yv = Ponto(r, ref, 28, l);
        if (std::isfinite(xv) && std::isfinite(yv)) curva.push_back(QPointF(xv, yv));
    }
    // Interpola needs ascending x; the stable sort keeps rows with equal x in row order.
    std::stable_sort(curva.begin(), curva.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    const double qRef = Interpola(curva, Ponto(r, slot, x, linha));
    const double q = Ponto(r, slot, 28, linha);
    // Example: reference points (2, 100) and (4, 140), and this row at x = 3 with flow 126. Then
    // qRef = 120 and the result is 6 / 120 × 100 = 5 %. Outside the reference's x range the result
    // is NaN.
    if (!(qRef > 0) || !std::isfinite(q)) return Nada;
    return (q - qRef) / qRef * 100.0;
}

// Valves of a test: the number typed for the prepared test, else what the stored valve area says
// (it is n x (D^2 - d^2) x pi / 4), else one.
double QuantidadeValvulas(const cRegistrosTeste& r, int slot)
{
    const double n = Campo(r, slot, cRegistrosTeste::QuantidadeValvulas);
    if (n >= 1 && n <= 64) return std::round(n);
    const double d = Campo(r, slot, cRegistrosTeste::DiametroValvula);
    // std::max returns 0.0 for a NaN field, since the comparison is false, so a missing stem
    // counts as none.
    const double haste = std::max(0.0, Campo(r, slot, cRegistrosTeste::DiametroHaste));
    const double area = Campo(r, slot, cRegistrosTeste::AreaValvula);
    const double uma = AreaValvulas(d, haste, 1, true);
    // With D = 40 and d = 7, one valve is about 12.18 cm², so a stored area of 24.36 gives 2
    // valves.
    if (uma > 0 && area > 0) return std::clamp(std::round(area / uma), 1.0, 64.0);
    return 1;
}

} // namespace

double TemperaturaPadrao(int indice)
{
    constexpr int n = int(std::size(TemperaturasPadrao));
    return TemperaturasPadrao[indice >= 0 && indice < n ? indice : 0];
}

double FluxoPadrao(double qCfm, double pKPa, double tC, double pPadraoKPa, double tPadraoC)
{
    if (!PressaoPlausivel(pKPa) || !TemperaturaPlausivel(tC) || !std::isfinite(qCfm) || !(pPadraoKPa > 0))
        return Nada;
    // Flow scales with pressure and inversely with absolute temperature: p = 95 against a standard
    // of 100 kPa, at equal temperatures, gives 0.95 × q.
    return qCfm * (pKPa / pPadraoKPa) * ((tPadraoC + ZeroAbsoluto) / (tC + ZeroAbsoluto));
}

double DensidadeAr(double pKPa, double tC)
{
    if (!PressaoPlausivel(pKPa) || !TemperaturaPlausivel(tC)) return Nada;
    return pKPa * 1000.0 / (ConstanteGasAr * (tC + ZeroAbsoluto));
}

double FluxoIdealCfm(double areaCm2, double quedaPolH2O, double rho)
{
    if (!(areaCm2 > 0) || !(quedaPolH2O > 0) || !(rho > 0)) return Nada;
    const double velocidade = std::sqrt(2.0 * quedaPolH2O * PascalPorPolH2O / rho); // m/s
    // v = sqrt(2 Δp / ρ) with the drop in Pa. cm² × 1e-4 is m², so area × v is m³/s, which
    // M3sPorCfm turns into cfm.
    return areaCm2 * 1e-4 * velocidade / M3sPorCfm;
}

double CoeficienteDescarga(double qCfm, double areaCm2, double quedaPolH2O, double pKPa, double tC)
{
    const double ideal = FluxoIdealCfm(areaCm2, quedaPolH2O, DensidadeAr(pKPa, tC));
    if (!std::isfinite(ideal) || !std::isfinite(qCfm)) return Nada;
    return qCfm / ideal;
}

double AreaCortinaCm2(double diametroMM, double aberturaMM)
{
    if (!(diametroMM > 0) || !(aberturaMM > 0)) return 0;
    // π × D × L: D = 40 mm and L = 10 mm give 1256.6 mm², or 12.57 cm². The 0 returned for bad
    // input makes FluxoIdealCfm give NaN.
    return M_PI * diametroMM * aberturaMM / 100.0;
}

double Interpola(const QVector<QPointF>& pontos, double x)
{
    if (pontos.isEmpty() || !std::isfinite(x)) return Nada;
    if (x < pontos.front().x() || x > pontos.back().x()) return Nada;
    for (int i = 0; i < pontos.size(); ++i) {
        if (pontos[i].x() == x) return pontos[i].y();
        if (i > 0 && x < pontos[i].x()) {
            const QPointF& a = pontos[i - 1];
            const QPointF& b = pontos[i];
            // An equal x is caught above, so with sorted points b.x() − a.x() is positive here.
            return a.y() + (b.y() - a.y()) * (x - a.x()) / (b.x() - a.x());
        }
    }
    return Nada;
}

double ValorDerivado(const cRegistrosTeste& r, int slot, int codigo, int linha)
{
    if (slot < 0 || slot >= cRegistrosTeste::NumSlotsTeste || linha < 1 || linha > r.Pontos(slot)) return Nada;
    const double p = Campo(r, slot, cRegistrosTeste::PressaoAbs);
    const double t = Campo(r, slot, cRegistrosTeste::Temperatura);
    const double q = Ponto(r, slot, 28, linha);
    const double queda = Ponto(r, slot, 27, linha);
    switch (codigo) {
    case VarFluxoPadrao:
        return FluxoPadrao(q, p, t, r.Derivadas.PressaoPadraoKPa, r.Derivadas.TemperaturaPadraoC);
    case VarCdValvula:
        return CoeficienteDescarga(q, Campo(r, slot, cRegistrosTeste::AreaValvula), queda, p, t);
    case VarCdCortina:
        // Total curtain of all valves, at the row's column 29, the value VarDiferencaLevante
        // compares with the planned lift.
        return CoeficienteDescarga(q,
                                   QuantidadeValvulas(r, slot) *
                                       AreaCortinaCm2(Campo(r, slot, cRegistrosTeste::DiametroValvula), Ponto(r, slot, 29, linha)),
                                   queda, p, t);
    case VarVariacao:
        return Variacao(r, slot, linha);
    case VarLevantePlanejado:
        return r.LevantePlanejado(slot, linha);
    case VarDiferencaLevante:
        return Ponto(r, slot, 29, linha) - r.LevantePlanejado(slot, linha);
    default:
        return Nada;
    }
}

QString NomeDerivada(int codigo)
{
    switch (codigo) {
    case VarFluxoPadrao: return QStringLiteral("Fluxo Padrão");
    case VarCdValvula: return QStringLiteral("Cd Válvula");
    case VarCdCortina: return QStringLiteral("Cd Cortina");
    case VarVariacao: return QStringLiteral("Variação (%)");
    case VarLevantePlanejado: return QStringLiteral("Lev. Planejado");
    case VarDiferencaLevante: return QStringLiteral("Dif. Levante");
    default: return QString();
    }
}

QString UnidadeDerivada(int codigo)
{
    switch (codigo) {
    case VarFluxoPadrao: return UnidadeFluxo;
    case VarCdValvula:
    case VarCdCortina: return QStringLiteral("-");
    case VarVariacao: return QStringLiteral("%");
    case VarLevantePlanejado:
    case VarDiferencaLevante: return UnidadeComprimento;
    default: return QString();
    }
}

double ValorDerivadoExibido(const cRegistrosTeste& r, int slot, int codigo, int linha)
{
    const double v = ValorDerivado(r, slot, codigo, linha);
    // Only these two kinds are converted; coefficients, percentages and NaN pass through
    // unchanged.
    if (codigo == VarFluxoPadrao && std::isfinite(v)) return ConverteFluxo(v);
    if ((codigo == VarLevantePlanejado || codigo == VarDiferencaLevante) && std::isfinite(v)) return ConverteComprimento(v);
    return v;
}
