/*
 * Geometry for the dial and bar gauges, with no painting. From a widget size and a scale's
 * minimum, maximum and zone limits, it works out centres, radii, tick marks with labels, zone arcs
 * and bands, needle points, the bar's fill and target arrow. It also turns a click height back
 * into a value, and chooses readable scale maxima, division counts and decimal places. Dial angles
 * are radians with y pointing up; the scale runs from 210 degrees at the minimum down to -30 at
 * the maximum. Pixel coordinates pass through ArredondaPar, which turns NaN into 0 and saturates
 * at the int limits.
 */
#include "display/geometriagauge.h"

#include "base/funcoes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double DoisPi = 2.0 * PiGauge;
constexpr double Angulo330 = 5.7595865323333335;
constexpr double Angulo358 = 6.248278722955556;

const QColor Branco{255, 255, 255};

QPoint PontoPolar(int cx, int cy, double raio, double angulo)
{
    // Screen y grows downward, so the sine is subtracted to make positive angles point up.
    return {ArredondaPar(cx + raio * std::cos(angulo)), ArredondaPar(cy - raio * std::sin(angulo))};
}

// Angles are used in [0, 2 pi): one turn up for a limit that maps below 0 degrees.
double NormalizaAngulo(double a)
{
    if (!std::isfinite(a)) return a;
    // fmod keeps the sign of its first argument, so a negative remainder gets one turn added; -30
    // degrees in radians becomes 330 degrees.
    a = std::fmod(a, DoisPi);
    return a < 0 ? a + DoisPi : a;
}

// A zone limit outside the scale is held at the scale end it passed.
double LimitaAoArco(double a)
{
    if (!std::isfinite(a)) return a;
    // AnguloFimEscala is the lower bound here, so std::clamp needs it not to exceed
    // AnguloInicioEscala.
    return std::clamp(a, AnguloFimEscala, AnguloInicioEscala);
}

} // namespace

int ArredondaPar(double valor)
{
    if (!std::isfinite(valor)) return 0;
    // nearbyint follows the current rounding mode; in the default mode, halves go to the even
    // integer, so 2.5 becomes 2.
    const double r = std::nearbyint(valor);
    // Values outside the int range saturate instead of overflowing the cast.
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// ---- Dial ------------------------------------------------------------------------------------

double AnguloDoValor(double valor, double minimo, double maximo)
{
    // With a minimum of 0 and a maximum of 100, the value 50 gives 210 - 120 = 90 degrees,
    // pointing straight up.
    return (210.0 - 240.0 * (valor - minimo) / (maximo - minimo)) * GrausParaRadianos;
}

cAngulosZonas AngulosZonas(int tipo, double minimo, double maximo, double div1, double div2)
{
    // Type 1 uses fixed angles and ignores the limits.
    if (tipo == 1) return {3.665, 2.0};
    return {AnguloDoValor(div1, minimo, maximo), AnguloDoValor(div2, minimo, maximo)};
}

double VarreduraArco(double inicio, double fim)
{
    // The sweep is the positive turn from inicio to fim: a start of 330 degrees and an end of 30
    // give -300 + 360 = 60 degrees. A non-finite angle gives 0, so nothing is drawn.
    const double v = NormalizaAngulo(fim) - NormalizaAngulo(inicio);
    if (!std::isfinite(v)) return 0;
    return v < 0 ? v + DoisPi : v;
}

std::array<cArcoZona, 3> ArcosZonas(const cAngulosZonas& angulos, double div2)
{
    const double a1 = LimitaAoArco(angulos.div1);
    const double a2 = LimitaAoArco(angulos.div2);
    // When div2 is 0 or less, green ends at Angulo358 and red starts at angle 0 instead of at a2.
    const double fimVerde = div2 <= 0 ? Angulo358 : a2;
    const double inicioVermelho = div2 <= 0 ? 0.0 : a2;
    auto arco = [](QColor cor, int largura, double inicio, double fim) {
        return cArcoZona{cor, largura, NormalizaAngulo(inicio), VarreduraArco(inicio, fim)};
    };
    return {arco(CorZonaVerde, 5, Angulo330, fimVerde), arco(CorZonaLaranja, 3, a1, AnguloInicioEscala),
            arco(CorZonaVermelha, 5, inicioVermelho, a1)};
}

float LimitaDivisoes(float divisoes)
{
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(divisoes <= 16)) divisoes = 16; // NaN too
    if (divisoes < 5) divisoes = 5;
    // The result lies between 5 and 16, and 13 to 15 are raised to 16.
    if (divisoes == 13 || divisoes == 14 || divisoes == 15) divisoes = 16;
    return divisoes;
}

cGeometriaDial GeometriaDial(QSize tamanho)
{
    const int w = tamanho.width();
    const int h = tamanho.height();
    cGeometriaDial g;
    g.centroX = ArredondaPar(w / 2.0);
    g.centroY = ArredondaPar(h / 2.0);
    g.refMin = w > h ? h : w;
    // A 400x300 size gives a centre of (200,150), refMin 300, a radius of 138, a zone radius of
    // 129 and a face square starting at x = 50.
    g.raio = ArredondaPar(0.46 * g.refMin);
    g.raioZonas = 0.43 * g.refMin;
    if (w > h)
        g.quadroFace = QRectF(w / 2.0 - h / 2.0, 0, g.refMin, g.refMin);
    else
        g.quadroFace = QRectF(0, h / 2.0 - w / 2.0, g.refMin, g.refMin);
    return g;
}

QRectF OrigemFaceDial(QSize figura) { return QRectF(0.6, 0, figura.width(), figura.height() - 0.4); }

double TamanhoFonteMarcas(double refMin) { return 0.06 * refMin; }

QLine TracoDial(double angulo, int cx, int cy, int raio, double refMin)
{
    // Ticks run inward from 1 % to 6 % of refMin inside the radius.
    const double r1 = raio - 0.01 * refMin;
    const double r2 = raio - 0.06 * refMin;
    return {PontoPolar(cx, cy, r1, angulo), PontoPolar(cx, cy, r2, angulo)};
}

QVector<cMarcaDial> MarcasDial(const cGeometriaDial& g, double minimo, double maximo, float divisoes,
                               const cAngulosZonas& angulos)
{
    const float d = LimitaDivisoes(divisoes);
    // The angle step is truncated to whole degrees. With 7 divisions the step is 34, so the last
    // mark still carries maximo but sits at 238 degrees, not 240.
    const int passoAngulo = static_cast<int>(240.0 / d);
    const double passoValor = (maximo - minimo) / static_cast<double>(d);
    // A scale of a few units (PSI, kPa) numbers its ticks in tenths; a whole-unit scale keeps
    // whole numbers even when its step is not one.
    const bool fracionaria = minimo != std::floor(minimo) || maximo != std::floor(maximo) || maximo - minimo < 10;
    // Decimals are the fewest that show both the minimum and the step exactly, up to 3.
    const int casas = fracionaria ? CasasExatas({minimo, passoValor}) : 0;
    const double f = TamanhoFonteMarcas(g.refMin);
    QVector<cMarcaDial> marcas;
    if (passoAngulo <= 0) return marcas;
    marcas.reserve(240 / passoAngulo + 1);
    int i = 0;
    for (int a = 0; a <= 240; a += passoAngulo, ++i) {
        cMarcaDial m;
        m.angulo = (210 - a) * GrausParaRadianos;
        // Smaller angles are higher values. Marks past div2's angle are white, those before div1's
        // are orange, and those between are red.
        if (m.angulo < angulos.div2)
            m.cor = Branco;
        else if (m.angulo > angulos.div1)
            m.cor = CorZonaLaranja;
        else
            m.cor = CorZonaVermelha;
        m.traco = TracoDial(m.angulo, g.centroX, g.centroY, g.raio, g.refMin);
        m.valor = minimo + i * passoValor;
        m.texto = FormataNumero(m.valor, casas);
        // Steps of 11 or more get a flatter ellipse; labels of at most two characters sit closer
        // to the ticks with a smaller shift.
        double kx = 1.23, ky = 1.23, s = 5;
        if (passoValor >= 11) {
            kx = 1.25;
            ky = 1.2;
        } else if (m.texto.size() <= 2) {
            kx = ky = 1.18;
            s = 3;
        }
        // The label's corner moves left by f/1.5 + s and up by 0.75f + 2, so the text sits roughly
        // centred on its radial point.
        m.posTexto = {g.centroX + (g.raio / kx - 18) * std::cos(m.angulo) - f / 1.5 - s,
                      g.centroY - (g.raio / ky - 18) * std::sin(m.angulo) - 0.75 * f - 2};
        marcas.append(m);
    }
    return marcas;
}

QPointF PosicaoNomeDial(const cGeometriaDial& g, int comprimento)
{
    // Captions shift left in proportion to their character count, so they sit roughly centred; the
    // unit goes below the centre because sin(2.8) is positive.
    return {g.centroX - (comprimento * 0.22 + 0.7) * (0.12 * g.raio), g.centroY - 0.38 * g.raio};
}

QPointF PosicaoUnidadeDial(const cGeometriaDial& g, int comprimento)
{
    return {g.centroX - (comprimento * 0.22 + 0.7) * (0.12 * g.raio), g.centroY + g.raio * std::sin(2.8)};
}

double AnguloPonteiro(double valor, double minimo, double maximo)
{
    // Out-of-range values pin the needle at the scale ends; NaN passes both tests and goes on to
    // AnguloDoValor.
    if (valor < minimo) return AnguloInicioEscala;
    if (valor > maximo) return AnguloFimEscala;
    return AnguloDoValor(valor, minimo, maximo);
}

cPonteiro PontosPonteiro(double angulo, int cx, int cy, int raio)
{
    // beta points away from the needle's direction: one point lies r/4 - 20 behind the centre, the
    // tip r - 33 ahead, and two more r/4 - 5 behind at ±0.25 rad.
    const double beta = angulo - PiGauge;
    const double r = raio;
    return {PontoPolar(cx, cy, r / 4 - 20, beta), PontoPolar(cx, cy, r - 33, angulo),
            PontoPolar(cx, cy, r / 4 - 5, beta - 0.25), PontoPolar(cx, cy, r / 4 - 5, beta + 0.25)};
}

// Only the last six characters of the one-decimal text are kept, so very large values lose their
// leading digits.
QString TextoMostrador(double valor) { return FormataNumero(valor, 1).trimmed().right(6); }

double TamanhoFonteMostrador(double refMin) { return 0.1 * refMin; }

QPointF PosicaoMostrador(int cx, int cy, int raio) { return {cx + 0.33 * raio, cy + 0.66 * raio}; }

// ---- Bar -------------------------------------------------------------------------------------

cEscalaBarra EscalaBarra(QSize interno, int alturaExterna, double minimo, double maximo)
{
    const double w = interno.width();
    const double h = interno.height();
    cEscalaBarra e;
    e.xMenorTraco = ArredondaPar(0.62 * w - 10);
    e.xDireitaTraco = ArredondaPar(0.9 * w - 10);
    // The top follows the outer height and the base the inner height; 20 equal steps span the
    // distance between them.
    e.topo = 0.12 * alturaExterna + 15;
    e.base = 0.7 * h + 31;
    e.passo = (e.base - e.topo) / 20;
    e.fonteNumeros = 0.11 * w - 2;
    // n is a fifth of the range, and labels fall at quarters of it. A 0-10 scale has n = 2 and
    // labels 10, 7.5, 5, 2.5 and 0, which need one decimal.
    const double n = (maximo - minimo) / 5;
    // Two decimals below 10, none above, and more wherever a quarter would otherwise round
    // (a 10 kPa scale reads 7,5 and 2,5, not 8 and 3).
    const int casas = std::max(maximo < 10 ? 2 : 0, CasasExatas({minimo, maximo, n * 1.25}));
    if (e.passo >= -1) {
        e.linhas.reserve(21);
        for (int g = 0; g <= 20; ++g) {
            cLinhaEscalaBarra l;
            l.y = e.topo + g * e.passo;
            l.maior = g % 5 == 0;
            if (l.maior) {
                l.x1 = 0.32 * w + 5;
                l.texto = FormataNumero(maximo - (g / 4.0) * n, casas);
                l.posTexto = {0.1 * w, l.y - 10};
            } else {
                l.x1 = e.xMenorTraco;
            }
            e.linhas.append(l);
        }
    }
    // Rounded to pixels for the functions that take integer bar positions.
    e.yBaseEscala = ArredondaPar(e.topo + 20 * e.passo);
    e.yTopoEscala = ArredondaPar(e.topo);
    return e;
}

double YDoValorBarra(double valor, int yBase, int yTopo, double minimo, double maximo)
{
    // A linear map with minimo at yBase and maximo at yTopo: a base of 300, a top of 100 and a
    // 0-10 range put 5 at y = 200.
    return yBase + (yTopo - yBase) * (valor - minimo) / (maximo - minimo);
}

std::array<cFaixaZona, 3> FaixasZonas(int yBase, int yTopo, double minimo, double maximo, double div1,
                                      double div2)
{
    const double y1 = YDoValorBarra(div1, yBase, yTopo, minimo, maximo);
    const double y2 = YDoValorBarra(div2, yBase, yTopo, minimo, maximo);
    // Red runs from div2 up to the top, green between div1 and div2, and yellow from the base up
    // to div1.
    return {cFaixaZona{CorZonaVermelha, y2, double(yTopo)}, cFaixaZona{CorZonaVerde, y1, y2},
            cFaixaZona{CorZonaAmarela, double(yBase), y1}};
}

cBarra Barra(double valor, QSize interno, int yBase, int yTopo, float minimo, float maximo, float div1,
             float div2)
{
    const double w = interno.width();
    const int xL = ArredondaPar(0.67 * w - 10);
    const int xR = ArredondaPar(0.9 * w - 10);
    const float v = static_cast<float>(valor);
    // The value is capped at maximo, so the bar never rises above the scale top; values below
    // minimo are not raised.
    const float topo = v > maximo ? maximo : v;
    cBarra b;
    b.yTopo = (double(topo) - minimo) * (yTopo - yBase) / (double(maximo) - minimo) + yBase;
    // The lower limit belongs to the lower zone, the upper limit to the upper one.
    if (v <= div1) {
        b.cor = CorZonaAmarela;
        b.corTexto = Branco;
    } else if (v < div2) {
        b.cor = CorZonaVerde;
        b.corTexto = Branco;
    } else {
        b.cor = CorZonaVermelha;
        b.corTexto = CorZonaVermelha;
    }
    // The bar is drawn only when its top is finite and no higher than y = -1.
    b.visivel = std::isfinite(b.yTopo) && b.yTopo >= -1;
    if (b.visivel)
        b.retangulo = QRect(QPoint(xL + 3, ArredondaPar(b.yTopo)), QPoint(xR - 5, yBase - 1)).normalized();
    // No decimals from 100 up, one from 10 up, two below 10, negatives included.
    const int casas = valor >= 100 ? 0 : valor >= 10 ? 1 : 2;
    b.texto = FormataNumero(valor, casas);
    return b;
}

double TamanhoFonteMostradorBarra(int largura) { return 0.16 * largura - 1; }
double TamanhoFonteNomeBarra(int largura) { return 0.06 * largura + 3; }
double YMostradorBarra(int altura) { return 0.83 * altura + 10; }

double AlvoDoClique(double y, int yBase, int yTopo, float maximo, double passo)
{
    if (yTopo == yBase) return 0;
    // Clicks outside the scale are held at its ends.
    if (y < yTopo) y = yTopo;
    if (y > yBase) y = yBase;
    // A step that is zero, negative or NaN becomes 1.
    if (!(passo > 0)) passo = 1;
    // The /10 and *10 cancel, so the value is the clicked fraction of the height times maximo,
    // counted from 0 rather than from minimo.
    const double valor = (y - yBase) * (double(maximo) / 10) / (yTopo - yBase) * 10;
    // Whole steps, without binary noise (0.30000000000000004 is 0.3).
    const double passos = std::floor(valor / passo + 1e-9);
    // Rounded to six decimals.
    return std::round(passos * passo * 1e6) / 1e6;
}

double EscalaLegivel(double valor)
{
    // Zero, negative, NaN or infinite input gives 1.
    if (!(valor > 0) || !std::isfinite(valor)) return 1;
    static constexpr double Mantissas[] = {1, 1.2, 1.6, 2, 2.4, 3, 4, 5, 6, 8, 10};
    const double potencia = std::pow(10.0, std::floor(std::log10(valor)));
    // Returns the smallest listed mantissa times the power of ten that reaches the value: 37 gives
    // a power of 10, 3×10 falls short, so the result is 40. The tolerance lets a value a hair
    // above a mantissa still take it.
    for (double m : Mantissas)
        if (m * potencia >= valor * (1 - 1e-9)) return m * potencia;
    return 10 * potencia;
}

// The fewest decimals, 0 to 2, at which every value is whole within a relative 1e-6, else 3; {0,
// 2.5} gives 1.
int CasasExatas(std::initializer_list<double> valores)
{
    for (int casas = 0; casas < 3; ++casas) {
        const double escala = std::pow(10.0, casas);
        bool exato = true;
        for (double v : valores) {
            const double e = v * escala;
            if (std::fabs(e - std::round(e)) > 1e-6 * std::max(1.0, std::fabs(e))) exato = false;
        }
        if (exato) return casas;
    }
    return 3;
}

float DivisoesLegiveis(double faixa)
{
    if (!(faixa > 0) || !std::isfinite(faixa)) return 8;
    // The first count in this order whose step is 1, 2, 2.5 or 5 times a power of ten wins. For a
    // range of 60: 8 gives 7.5, 10 gives 6, 5 gives 12, and 6 gives 10, which is returned.
    for (int d : {8, 10, 5, 6, 12}) {
        const double passo = faixa / d;
        const double potencia = std::pow(10.0, std::floor(std::log10(passo)));
        const double m = passo / potencia;
        for (double bom : {1.0, 2.0, 2.5, 5.0, 10.0})
            if (std::fabs(m - bom) < 1e-6) return float(d);
    }
    return 8;
}

int YAlvo(double alvo, int yBase, int yTopo, float maximo)
{
    // A zero maximo would divide by zero, so the target sits at the base.
    if (maximo == 0) return yBase;
    // Mapped from 0 (not minimo) up to maximo, floored, and clamped to ±1e6 before the int cast.
    return static_cast<int>(std::clamp(std::floor((yTopo - yBase) * alvo / maximo + yBase), -1.0e6, 1.0e6));
}

std::array<QPoint, 3> SetaAlvo(int yAlvo, int xMenorTraco, QSize externo)
{
    // The arrow points right: its tip is 4 px right of the short ticks, its base 0.15 of the outer
    // width to their left, with a half-height of 3.8 % of the outer height.
    const double xBase = xMenorTraco - 0.15 * externo.width();
    const double meia = 0.038 * externo.height();
    return {QPoint(xMenorTraco + 4, yAlvo), QPoint(ArredondaPar(xBase), ArredondaPar(yAlvo - meia)),
            QPoint(ArredondaPar(xBase), ArredondaPar(yAlvo + meia))};
}
