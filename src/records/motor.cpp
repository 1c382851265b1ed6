/*
 * Works out engine figures from a test slot's stored points and the engine data, and converts
 * engine data to and from stored texts. FigurasMotor walks rows 1..n of a slot and builds the
 * lift/flow curve for FluxoMedioCame. It also takes the highest flow brought to 28 inH2O for the
 * power, and hands the valves tested to the port-velocity functions through FatorValvulas. The
 * header fields and Motor.ini both go through TextosDadosMotor and DadosMotorDosTextos, whose list
 * positions follow CamposMotor. In Motor.ini the velocity limit comes first and the engine texts
 * follow.
 */
#include "records/motor.h"

#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/textoarquivo.h"
#include "records/derivadas.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {

// Quiet NaN, returned by every function here when a figure cannot be worked out.
constexpr double Nada = cFigurasMotor::Nada;

// NaN compares false, so one test covers "not given" for both.
bool Dado(double v) { return v > 0 && std::isfinite(v); }

// The test's lift/flow curve: finite points of lift >= 0 sorted by lift, repeated lifts averaged,
// starting at lift 0.
QVector<QPointF> CurvaLevanteFluxo(const QVector<QPointF>& pontos)
{
    // Drops NaN, infinite and negative-lift points before sorting, so the comparison below only
    // sees finite lifts.
    QVector<QPointF> validos;
    for (const QPointF& p : pontos)
        if (std::isfinite(p.x()) && std::isfinite(p.y()) && p.x() >= 0) validos.push_back(p);
    // Sorting puts equal lifts next to each other, which the grouping loop below relies on.
    std::sort(validos.begin(), validos.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    QVector<QPointF> curva;
    for (int i = 0; i < validos.size();) {
        int j = i;
        double soma = 0;
        // Each run of equal lifts becomes one point with the mean flow, e.g. (2, 10) and (2, 14)
        // give (2, 12), so the lifts in the curve are strictly increasing.
        for (; j < validos.size() && validos[j].x() == validos[i].x(); ++j) soma += validos[j].y();
        curva.push_back(QPointF(validos[i].x(), soma / (j - i)));
        i = j;
    }
    // A curve starting above 0 gets (0, 0) so that any lift from 0 upward can be interpolated; a
    // measured point at lift 0 is kept as it is.
    if (!curva.isEmpty() && curva.front().x() > 0) curva.prepend(QPointF(0, 0));
    return curva;
}

} // namespace

// The int members are promoted to double for Dado, so 0 or a negative count means not given;
// ReferenciaDuracao is left out.
bool cDadosMotor::Vazio() const
{
    return !Dado(Cilindros) && !Dado(DiametroCilindroMM) && !Dado(CursoMM) && !Dado(ValvulasPorCilindro) &&
           !Dado(RotacaoPotencia) && !Dado(LevanteCameMM) && !Dado(DuracaoCameGraus) && !Dado(AreaPortaCm2);
}

double LevanteReferenciaMM(int referenciaDuracao)
{
    // Only codes 1 and 2 pick a lift; any other code falls back to 0 mm.
    switch (referenciaDuracao) {
    case 1: return 1.27;
    case 2: return 1.0;
    default: return 0.0;
    }
}

double LevanteDoCame(const cDadosMotor& m, double thetaGraus)
{
    const double h = LevanteReferenciaMM(m.ReferenciaDuracao);
    const double l = m.LevanteCameMM;
    const double d = m.DuracaoCameGraus;
    // Written as a negated range test so a NaN angle also fails. Example: h = 1.27, L = 10, D =
    // 240: theta = 120 gives cos(pi) = -1 and lift 10; theta = 60 gives 1.27 + 8.73 / 2 = 5.635.
    if (!Dado(d) || !Dado(l) || l <= h || !(thetaGraus >= 0 && thetaGraus <= d)) return Nada;
    return h + (l - h) * (1 - std::cos(2 * M_PI * thetaGraus / d)) / 2;
}

// Exact mean over the profile: with phi = 2 pi theta / D the lift is c - r cos(phi), c and r the
// middle and half range of the lifts, and the mean over the duration is that over phi in 0..pi
// (the duration itself scales out). Between knots the flow is a + b x lift, whose integral over
// phi is a dphi + b (c dphi - r dsin(phi)).
double FluxoMedioCame(const QVector<QPointF>& pontosLevanteFluxo, const cDadosMotor& m)
{
    const double h = LevanteReferenciaMM(m.ReferenciaDuracao);
    const double l = m.LevanteCameMM;
    if (!Dado(m.DuracaoCameGraus) || !Dado(l) || l <= h) return Nada;
    const QVector<QPointF> curva = CurvaLevanteFluxo(pontosLevanteFluxo);
    // Without a point of positive lift there is no curve to average over.
    if (curva.isEmpty() || !(curva.back().x() > 0)) return Nada;

    const QPointF ultimo = curva.back();
    // Above the highest measured lift the flow is held at that lift's flow. Below it, Interpola
    // stays in range because the curve starts at lift 0 and h is never negative.
    auto fluxo = [&](double x) { return x >= ultimo.x() ? ultimo.y() : Interpola(curva, x); };
    const double c = (l + h) / 2;
    const double r = (l - h) / 2;
    // Inverts lift = c - r cos(phi) to get phi in 0..pi; the clamp keeps rounding just past c ± r
    // from making acos NaN.
    auto fase = [&](double x) { return std::acos(std::clamp((c - x) / r, -1.0, 1.0)); };

    // Knots run from h to L and include every measured lift strictly between them, so the flow is
    // linear on each piece and the integral is exact. They are strictly increasing, so xb - xa is
    // never 0.
    QVector<double> nos{h};
    for (const QPointF& p : curva)
        if (p.x() > h && p.x() < l) nos.push_back(p.x());
    nos.push_back(l);
    double soma = 0;
    for (int i = 1; i < nos.size(); ++i) {
        const double xa = nos[i - 1], xb = nos[i];
        const double qa = fluxo(xa), qb = fluxo(xb);
        const double b = (qb - qa) / (xb - xa);
        const double a = qa - b * xa;
        const double fa = fase(xa), fb = fase(xb);
        // The sum is the integral over phi from 0 to pi, and dividing by pi gives the mean.
        // Example: a constant flow q gives b = 0, a = q and a sum of q pi, so the mean is q.
        soma += a * (fb - fa) + b * (c * (fb - fa) - r * (std::sin(fb) - std::sin(fa)));
    }
    return soma / M_PI;
}

double FluxoA28(double qCfm, double pressaoPolH2O)
{
    if (!Dado(pressaoPolH2O) || !std::isfinite(qCfm)) return Nada;
    // Example: 100 cfm at 7 inH2O gives 100 x sqrt(4) = 200 cfm.
    return qCfm * std::sqrt(28.0 / pressaoPolH2O);
}

double FatorValvulas(const cDadosMotor& m, int valvulasTestadas)
{
    // Example: 4 valves per cylinder with 2 tested gives 2.0. Testing all the valves, more than
    // the cylinder has, or 0 gives 1.
    if (valvulasTestadas >= 1 && valvulasTestadas < m.ValvulasPorCilindro)
        return double(m.ValvulasPorCilindro) / valvulasTestadas;
    return 1.0;
}

double PotenciaEstimadaHp(double q28MaxCfm, const cDadosMotor& m, int valvulasTestadas)
{
    if (!Dado(m.Cilindros) || !Dado(q28MaxCfm)) return Nada;
    // Example: 200 cfm at 28 inH2O, 4 cylinders and factor 1 give 0.257 x 200 x 4 = 205.6 hp.
    return 0.257 * q28MaxCfm * FatorValvulas(m, valvulasTestadas) * m.Cilindros;
}

double VelocidadeMediaPistaoMS(const cDadosMotor& m)
{
    if (!Dado(m.CursoMM) || !Dado(m.RotacaoPotencia)) return Nada;
    // Example: an 86 mm stroke at 6000 rpm gives 2 x 0.086 x 100 = 17.2 m/s.
    return 2.0 * m.CursoMM / 1000.0 * m.RotacaoPotencia / 60.0;
}

double VelocidadeMediaPortaMS(const cDadosMotor& m, int valvulasTestadas)
{
    const double pistao = VelocidadeMediaPistaoMS(m);
    if (!Dado(m.DiametroCilindroMM) || !Dado(m.AreaPortaCm2) || !std::isfinite(pistao)) return Nada;
    // Bore area in mm² divided by 100 gives cm², the unit of the port area, so the ratio has no
    // unit. Example: bore 86 gives 58.09 cm²; with a 10 cm² port and factor 1 the velocity is
    // 58.09 x 17.2 / 10 = 99.9 m/s.
    const double areaPistaoCm2 = M_PI * m.DiametroCilindroMM * m.DiametroCilindroMM / 4.0 / 100.0;
    return areaPistaoCm2 * pistao / (m.AreaPortaCm2 * FatorValvulas(m, valvulasTestadas));
}

double RotacaoNoLimite(const cDadosMotor& m, int valvulasTestadas, double limiteMS)
{
    const double v = VelocidadeMediaPortaMS(m, valvulasTestadas);
    if (!std::isfinite(v) || !Dado(limiteMS)) return Nada;
    // The velocity grows in proportion to rpm, so the rpm is scaled by limit / velocity. Example:
    // 99.9 m/s at 6000 rpm with a 73.152 m/s limit gives about 4393 rpm.
    return m.RotacaoPotencia * limiteMS / v;
}

double VariacaoPercentual(double valor, double referencia)
{
    // Example: 110 against 100 gives +10 %.
    if (!std::isfinite(valor) || !std::isfinite(referencia) || referencia == 0) return Nada;
    return (valor - referencia) / referencia * 100.0;
}

cFigurasMotor FigurasMotor(const cRegistrosTeste& r, int slot, const cDadosMotor& m, double limiteMS)
{
    cFigurasMotor f;
    const int n = r.Pontos(slot); // 0 for a slot outside the test slots
    // A test in degrees, or one with no rows, gets every figure as NaN.
    if (n < 1 || r.EmGraus(slot)) return f;
    const auto& pontos = r.PontosTeste[size_t(slot)];
    const auto& campos = r.DadosTeste[size_t(slot)];

    QVector<QPointF> curva;
    double q28 = Nada;
    // Data rows start at 1. Column 29 is the lift and column 33 the flow at the target pressure;
    // column 28 is the flow and column 27 its test pressure.
    for (int l = 1; l <= n; ++l) {
        curva.push_back(QPointF(pontos[29][size_t(l)], pontos[33][size_t(l)]));
        const double q = FluxoA28(pontos[28][size_t(l)], pontos[27][size_t(l)]);
        // Keeps the largest finite corrected flow; q28 stays NaN until the first finite value.
        if (std::isfinite(q) && (std::isnan(q28) || q > q28)) q28 = q;
    }
    // A dynamic test has one lift: no curve over the cam.
    if (campos[cRegistrosTeste::Modo] != QStringLiteral("Dinâmico")) f.FluxoMedioCfm = FluxoMedioCame(curva, m);
    // An exhaust test stops here and keeps only the mean flow.
    if (campos[cRegistrosTeste::Tipo] == QStringLiteral("Exaustão")) return f;

    const double lidas = LeNumero(campos[cRegistrosTeste::QuantidadeValvulas]);
    // A count outside 1..64 falls back to 1 valve; inside that range it is rounded, so 2.4 gives
    // 2.
    const int testadas = lidas >= 1 && lidas <= 64 ? int(std::lround(lidas)) : 1;
    f.PotenciaHp = PotenciaEstimadaHp(q28, m, testadas);
    f.VelocidadePortaMS = VelocidadeMediaPortaMS(m, testadas);
    f.RotacaoLimite = RotacaoNoLimite(m, testadas, limiteMS);
    return f;
}

QStringList TextosDadosMotor(const cDadosMotor& m)
{
    // Ten significant digits; a value not given becomes empty text. The reference is clamped to
    // 0..2 and always written as a number.
    const auto texto = [](double v) { return Dado(v) ? QString::number(v, 'g', 10) : QString(); };
    return {texto(m.Cilindros),        texto(m.DiametroCilindroMM), texto(m.CursoMM),
            texto(m.ValvulasPorCilindro), texto(m.RotacaoPotencia),  texto(m.LevanteCameMM),
            texto(m.DuracaoCameGraus), QString::number(qBound(0, m.ReferenciaDuracao, 2)), texto(m.AreaPortaCm2)};
}

cDadosMotor DadosMotorDosTextos(const QStringList& t)
{
    const auto valor = [&t](int i) {
        bool ok = false;
        // A missing position or text that is not a number gives 0, and the Dado test also turns
        // negative or NaN values into 0.
        const double v = i < t.size() ? t[i].trimmed().toDouble(&ok) : 0.0;
        return ok && Dado(v) ? v : 0.0;
    };
    cDadosMotor m;
    // Counts are rounded to the nearest integer, so 3.6 gives 4.
    m.Cilindros = int(std::lround(valor(0)));
    m.DiametroCilindroMM = valor(1);
    m.CursoMM = valor(2);
    m.ValvulasPorCilindro = int(std::lround(valor(3)));
    m.RotacaoPotencia = valor(4);
    m.LevanteCameMM = valor(5);
    m.DuracaoCameGraus = valor(6);
    // A text that is not a number reads as 0 from toInt; the result is clamped to 0..2.
    m.ReferenciaDuracao = t.size() > 7 ? qBound(0, t[7].trimmed().toInt(), 2) : 0;
    m.AreaPortaCm2 = valor(8);
    return m;
}

cDadosMotor DadosMotorDosCampos(const cRegistrosTeste::CamposSlot& c)
{
    QStringList t;
    // CamposMotor is in the order DadosMotorDosTextos reads by position.
    for (const cCampoMotor& k : CamposMotor) t << c[size_t(k.campo)];
    return DadosMotorDosTextos(t);
}

void DefineDadosMotorNosCampos(cRegistrosTeste::CamposSlot& c, const cDadosMotor& m)
{
    const QStringList t = TextosDadosMotor(m);
    int i = 0;
    // Empty data leaves every field empty, including the reference that TextosDadosMotor would
    // write as "0". Otherwise i steps through the texts in CamposMotor order.
    for (const cCampoMotor& k : CamposMotor) c[size_t(k.campo)] = m.Vazio() ? QString() : t[i++];
}

QString CaminhoPreferenciasMotor() { return RaizDados() + QStringLiteral("Config/Motor.ini"); }

cPreferenciasMotor LePreferenciasMotor()
{
    cPreferenciasMotor p;
    QStringList linhas;
    // A missing or empty file returns the defaults: nothing typed and the 240 ft/s limit.
    if (!LeLinhasTexto(CaminhoPreferenciasMotor(), linhas, 4096) || linhas.isEmpty()) return p;
    bool ok = false;
    const double limite = linhas[0].trimmed().toDouble(&ok);
    // A limit outside 5..500 m/s, or text that is not a number, keeps the default.
    if (ok && limite >= 5 && limite <= 500) p.LimiteVelocidadeMS = limite;
    // The lines after the first are the engine texts in CamposMotor order.
    p.Ultimo = DadosMotorDosTextos(linhas.mid(1));
    return p;
}

QString GravaPreferenciasMotor(const cPreferenciasMotor& p)
{
    // The Config folder is made first so the file has a place to go. The first line written is the
    // limit, matching what LePreferenciasMotor reads.
    QDir().mkpath(RaizDados() + QStringLiteral("Config"));
    return GravaLinhasTexto(CaminhoPreferenciasMotor(),
                            QStringList{QString::number(p.LimiteVelocidadeMS, 'g', 10)} + TextosDadosMotor(p.Ultimo));
}
