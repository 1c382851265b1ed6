/*
 * Decides which stored tests are drawn against the chosen horizontal variable, rounds axis scales
 * from their values, maps values to pixels and paints the frame, ticks, numbers, curves, point
 * markers, legend and a cursor with readouts. The free functions only compute positions, values
 * and texts from cRegistrosTeste, so they can be checked without a painter. cGrafico keeps the
 * frame, the drawn-slot flags and the scales from its last PlotaMatriz in m_ret, m_tracados and
 * m_escalas. LeiturasCursor, RotulosCursor, PontosMedidos, DesenhaCursor and RegiaoCursor read
 * that state, so PlotaMatriz must run first for the cursor to match the drawn plot.
 */
#include "display/grafico.h"

#include "base/funcoes.h"
#include "display/facesgauge.h"
#include "display/geometriagauge.h"
#include "records/derivadas.h"
#include "settings/unidades.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Division counts are bytes; at least one keeps every division size finite.
int LimitaDivisoesGrafico(int n) { return std::clamp(n, 1, 255); }

// Stored value of one variable at one row of one slot, or 0 when any index is out of range, so
// callers can probe row 0 or unchecked slots without bounds checks of their own.
double Armazenado(const cRegistrosTeste& r, int slot, int codigo, int linha)
{
    using C = cRegistrosTeste;
    if (slot < 0 || slot >= C::NumSlotsPontos || codigo < 0 || codigo >= C::NumVariaveis || linha < 0 ||
        linha >= C::NumLinhas)
        return 0;
    const double v = r.PontosTeste[size_t(slot)][size_t(codigo)][size_t(linha)];
    // The L/D column holds what was typed (a length in lift mode): a static test's L/D is its
    // opening over its valve diameter, as the table shows it. The running test's header is the
    // prepared one's until it is saved.
    if (codigo == 31 && slot < C::NumSlotsDados && !r.EmGraus(slot)) {
        const bool emAndamento = slot == 0 && r.DadosTeste[0][C::Modo].isEmpty();
        const auto& cab = r.DadosTeste[size_t(emAndamento ? int(C::SlotNovoTeste) : slot)];
        const double d = LeNumero(cab[C::DiametroValvula]);
        // Only a static header with a readable positive diameter turns a nonzero entry into
        // opening over diameter: 2.5 in column 29 with diameter 10 gives 0.25. In every other case
        // the stored entry comes back as it is.
        if (cab[C::Modo] == QStringLiteral("Estático") && d > 0 && d != NaoNumero && v != 0)
            return r.PontosTeste[size_t(slot)][29][size_t(linha)] / d;
    }
    return v;
}

// Position of one stored value: test slot and row.
struct cLocal {
    int slot = 0;
    int linha = 0;
};

// Slot and row of the largest stored value of a variable over the visible slots; a later value
// wins only when strictly larger.
cLocal LocalDoMaior(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int codigo, int primeiro)
{
    // The search is seeded with row 0 of the first visible slot, so that position comes back when
    // the variable is VariavelNenhum or when no visible value beats it.
    cLocal local{primeiro, 0};
    if (codigo == VariavelNenhum) return local;
    double maior = Armazenado(r, primeiro, codigo, 0);
    for (int s = 0; s < NumCurvas; ++s) {
        if (!visiveis[size_t(s)]) continue;
        const int ultimo = r.Pontos(s);
        for (int l = 0; l <= ultimo; ++l) {
            const double v = Armazenado(r, s, codigo, l);
            // The strict comparison keeps the earliest slot and row on ties.
            if (v > maior) {
                maior = v;
                local = {s, l};
            }
        }
    }
    return local;
}

// True when passo has no digits beyond the given decimals.
bool PassoExato(double passo, int casas)
{
    // Scales the step by 10^casas and accepts it when within a relative 1e-6 of a whole number, so
    // binary rounding noise does not count as a digit: 0.25 at 1 decimal gives 2.5 (not exact), at
    // 2 decimals gives 25 (exact).
    const double escalado = std::fabs(passo) * std::pow(10.0, casas);
    return std::fabs(escalado - std::round(escalado)) < 1e-6 * std::max(1.0, escalado);
}

// Raises casas one at a time, never lowering it, until the step prints exactly, stopping at 3; a
// non-finite step leaves casas as given.
int CasasMinimas(int casas, double passo)
{
    if (!std::isfinite(passo)) return casas;
    while (casas < 3 && !PassoExato(passo, casas)) ++casas;
    return casas;
}

// Axis units per pixel; a zero pixel span or a zero or non-finite quotient yields 1, so the
// divisions in PontoCurva stay finite.
double Unidades(double faixa, int pixels)
{
    const double s = pixels != 0 ? faixa / pixels : 0;
    return s == 0 || !std::isfinite(s) ? 1 : s;
}

} // namespace

// Smallest of 1, 2, 2.5, 5 or 10 times the power of ten at or below bruto that is not below bruto.
// The 1e-9 tolerance lets a value a hair above a step take that step. Example: 0.3 has power 0.1,
// and 0.1, 0.2 and 0.25 fall short, so the result is 0.5. Zero, negative, NaN or infinite input
// gives 1.
double PassoRedondo(double bruto)
{
    if (!(bruto > 0) || !std::isfinite(bruto)) return 1;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    for (double m : {1.0, 2.0, 2.5, 5.0})
        if (m * potencia >= bruto * (1 - 1e-9)) return m * potencia;
    return 10 * potencia;
}

// Rounds a range out to whole steps of PassoRedondo(range / 8). Example: 0 to 37 with folga gives
// step PassoRedondo(4.625) = 5, maximum 40 and 8 divisions; 0 to 40 already lands on a step, so
// folga adds one: 45 and 9 divisions.
cFaixaRedonda FaixaRedonda(double menor, double maior, bool folga)
{
    // Non-finite ends fall back to 0 and to the lower end, and reversed ends are swapped, so the
    // code below sees a finite ordered pair.
    if (!std::isfinite(menor)) menor = 0;
    if (!std::isfinite(maior)) maior = menor;
    if (maior < menor) std::swap(menor, maior);
    // Curves far above any bench's range are clipped rather than given an absurd scale.
    menor = std::clamp(menor, -1e9, 1e9);
    maior = std::clamp(maior, -1e9, 1e9);
    cFaixaRedonda f;
    // An empty range: from the value to twice it, or 0 to 1.
    if (!(maior - menor > 0)) {
        // A negative value such as -3 gives -3 to 0 instead; headroom is switched off for any such
        // widened range.
        maior = menor + (menor != 0 ? std::fabs(menor) : 1);
        folga = false;
    }
    const double faixa = maior - menor;
    const double passo = PassoRedondo(faixa / 8);
    // The 1e-9 nudges keep a quotient like 2.9999999 from flooring to 2, or 8.0000001 from ceiling
    // to 9, when an end already sits on a step.
    f.minimo = std::floor(menor / passo + 1e-9) * passo;
    f.maximo = std::ceil(maior / passo - 1e-9) * passo;
    // Room above the top: a value within 0.15 of a step of the maximum (its point marker) would
    // sit on the frame.
    if (folga && f.maximo - maior < passo * 0.15) f.maximo += passo;
    // Guarantees maximo > minimo, so the step count below is at least 1 even after clamping.
    if (f.maximo <= f.minimo) f.maximo = f.minimo + passo;
    f.divisoes = LimitaDivisoesGrafico(int(std::lround((f.maximo - f.minimo) / passo)));
    return f;
}

// Full scale from 0 to v with headroom. A zero or negative v gives 0 to 1: step
// PassoRedondo(0.125) = 0.2, so 5 divisions.
cEscala ArredondaEscala(double v)
{
    const cFaixaRedonda f = FaixaRedonda(0, std::max(0.0, v), true);
    return {f.maximo, f.divisoes};
}

// The degrees flag wins, then mode text (trimmed, lower-cased) beginning with est or din. Failing
// both, any measured row from 1 on with a finite nonzero L/D makes the slot static. Out-of-range
// slots and slots matching none of these are Indefinido.
TipoEnsaio TipoDoSlot(const cRegistrosTeste& r, int slot)
{
    if (slot < 0 || slot >= NumCurvas) return TipoEnsaio::Indefinido;
    if (r.EmGraus(slot)) return TipoEnsaio::Graus;
    const QString modo = r.DadosTeste[size_t(slot)][cRegistrosTeste::Modo].trimmed().toLower();
    if (modo.startsWith(QStringLiteral("est"))) return TipoEnsaio::Estatico;
    if (modo.startsWith(QStringLiteral("din"))) return TipoEnsaio::Dinamico;
    for (int l = 1; l <= r.Pontos(slot); ++l) {
        const double ld = Armazenado(r, slot, 31, l);
        if (std::isfinite(ld) && ld != 0) return TipoEnsaio::Estatico;
    }
    return TipoEnsaio::Indefinido;
}

// Undefined tests go with any axis. Variables 31 and 29 need a static test (29 also takes degrees,
// handled above them), 27 needs a dynamic one, and every other horizontal variable accepts any
// type.
bool CombinaComEixoX(TipoEnsaio tipo, int variavelX)
{
    if (tipo == TipoEnsaio::Indefinido) return true;
    // Degrees are drawn against the opening only: they are no length and have no L/D.
    if (tipo == TipoEnsaio::Graus) return variavelX != 31 && variavelX != 27;
    if (variavelX == 31 || variavelX == 29) return tipo == TipoEnsaio::Estatico;
    if (variavelX == 27) return tipo == TipoEnsaio::Dinamico;
    return true;
}

// Row 0 counts as a real measured origin only when both quantities start at zero for this test
// type. A static test with X 29 and Y 21 starts at row 0; a dynamic one against 29 does not.
// Indefinido tests never use row 0.
bool OrigemReal(TipoEnsaio tipo, int variavelX, int codigoY)
{
    // Quantities that are zero with no air flowing.
    auto zeroSemFluxo = [](int c) { return c == 21 || c == 22 || c == 28 || c == 32 || c == 33 || c == 34 || c == 35; };
    auto zeroNoInicio = [&](int c) {
        if (tipo == TipoEnsaio::Estatico) return zeroSemFluxo(c) || c == 29 || c == 31;
        if (tipo == TipoEnsaio::Dinamico) return zeroSemFluxo(c) || c == 20 || c == 27;
        return false;
    };
    // The test pressure is held, not swept up from zero: its curve starts at its first point.
    if (codigoY == 27 || codigoY == 20) return false;
    return zeroNoInicio(variavelX) && zeroNoInicio(codigoY);
}

namespace {
// A length test is drawn on the opening axis: degrees cannot share its scale.
bool ComprimentoNoEixo(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int variavelX)
{
    // Only axis 29 can hold a length; any visible static slot with points makes it one.
    if (variavelX != 29) return false;
    for (int s = 0; s < NumCurvas; ++s)
        if (visiveis[size_t(s)] && r.Pontos(s) > 0 && TipoDoSlot(r, s) == TipoEnsaio::Estatico) return true;
    return false;
}
} // namespace

// A slot is drawn when it is visible, has at least one point and has a type that fits the axis,
// and is not a degrees test while a static length test fixes the axis to a length. PlotaMatriz
// scales the axes from these flags only.
std::array<bool, NumCurvas> SlotsTracados(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis,
                                          int variavelX)
{
    std::array<bool, NumCurvas> t{};
    const bool comprimento = ComprimentoNoEixo(r, visiveis, variavelX);
    for (int s = 0; s < NumCurvas; ++s) {
        const TipoEnsaio tipo = TipoDoSlot(r, s);
        t[size_t(s)] = visiveis[size_t(s)] && r.Pontos(s) > 0 && CombinaComEixoX(tipo, variavelX) &&
                       !(comprimento && tipo == TipoEnsaio::Graus);
    }
    return t;
}

// Keeps the current axis when it draws any slot. Otherwise it picks, among 29, 31 and 27, the one
// that draws the most slots, the earlier on ties; when none draws any, the current axis stays.
int EixoXQueTraca(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int atual)
{
    auto conta = [&](int x) {
        int n = 0;
        for (bool t : SlotsTracados(r, visiveis, x)) n += t ? 1 : 0;
        return n;
    };
    if (conta(atual) > 0) return atual;
    int melhor = atual, maximo = 0;
    for (int x : {29, 31, 27}) {
        const int n = conta(x);
        if (n > maximo) {
            melhor = x;
            maximo = n;
        }
    }
    return melhor;
}

// Names of the drawn tests in slot order: the file name without a .stf ending in any case, or a
// placeholder for a slot with no file name.
QStringList TestesTracados(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int variavelX)
{
    QStringList nomes;
    const std::array<bool, NumCurvas> t = SlotsTracados(r, visiveis, variavelX);
    for (int s = 0; s < NumCurvas; ++s) {
        if (!t[size_t(s)]) continue;
        QString nome = r.DadosTeste[s][cRegistrosTeste::NomeArquivo];
        if (nome.endsWith(QStringLiteral(".stf"), Qt::CaseInsensitive)) nome.chop(4);
        nomes << (nome.isEmpty() ? QStringLiteral("teste em andamento") : nome);
    }
    return nomes;
}

// The opening axis reads in degrees only on axis 29 with no static length test claiming it, and
// only with a visible degrees test that has points; the last line covers an armed degrees test
// before its first point.
bool EixoAberturaEmGraus(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int variavelX)
{
    if (variavelX != 29 || ComprimentoNoEixo(r, visiveis, variavelX)) return false;
    for (int s = 0; s < NumCurvas; ++s)
        if (visiveis[size_t(s)] && r.Pontos(s) > 0 && TipoDoSlot(r, s) == TipoEnsaio::Graus) return true;
    // A degrees test armed and not yet measured goes into slot 0: its axis is in degrees already.
    return visiveis[0] && r.Pontos(0) <= 0 &&
           r.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::AberturaGraus] == QStringLiteral("1");
}

// Short tag and explanation for a slot with points that the graph leaves out; both stay empty for
// a slot out of range, a slot without points, or one whose type fits the axis. visiveis may be
// null, in which case a degrees test is judged against the axis variable alone.
cMotivoOculto MotivoNaoTracado(const cRegistrosTeste& r, int slot, int variavelX, const std::array<bool, NumCurvas>* visiveis)
{
    cMotivoOculto m;
    if (slot < 0 || slot >= NumCurvas || r.Pontos(slot) < 1) return m;
    const TipoEnsaio tipo = TipoDoSlot(r, slot);
    const QString eixo = variavelX >= 0 && variavelX < cRegistrosTeste::NumVariaveis
                             ? r.NomesVariaveis[size_t(variavelX)]
                             : QString();
    if (tipo == TipoEnsaio::Graus) {
        // A degrees test that fits axis 29 is still hidden when a static length test shares the
        // axis; telling this case apart needs the visibility flags.
        const bool aoLado = visiveis && CombinaComEixoX(tipo, variavelX) && ComprimentoNoEixo(r, *visiveis, variavelX);
        if (CombinaComEixoX(tipo, variavelX) && !aoLado) return m;
        m.curto = QStringLiteral("(Graus, fora do gráfico) ");
        m.explicacao = aoLado ? QStringLiteral("Teste em graus: a abertura é um ângulo e não divide a escala em ") +
                                    UnidadeComprimento + QStringLiteral(" com os outros testes. Oculte-os para vê-lo.")
                              : QStringLiteral("Teste em graus: a abertura é um ângulo, sem L/D. Escolha \"") +
                                    r.NomesVariaveis[29] + QStringLiteral("\" no eixo horizontal para vê-lo.");
        return m;
    }
    if (CombinaComEixoX(tipo, variavelX)) return m;
    // Indefinido always fits the axis, so the else branch below only ever sees static tests.
    if (tipo == TipoEnsaio::Dinamico) {
        m.curto = QStringLiteral("(Dinâmico, fora do gráfico) ");
        m.explicacao = QStringLiteral("Teste dinâmico: varia a pressão de teste, não o levante. Não é traçado contra \"") +
                       eixo + QStringLiteral("\". Escolha \"") + r.NomesVariaveis[27] +
                       QStringLiteral("\" no eixo horizontal para vê-lo.");
    } else {
        m.curto = QStringLiteral("(Estático, fora do gráfico) ");
        m.explicacao = QStringLiteral("Teste estático: varia o levante, não a pressão de teste. Não é traçado contra \"") +
                       eixo + QStringLiteral("\". Escolha \"") + r.NomesVariaveis[31] + QStringLiteral("\" ou \"") +
                       r.NomesVariaveis[29] + QStringLiteral("\" no eixo horizontal para vê-lo.");
    }
    return m;
}

// Plot frame in surface pixels as x0, x1, y0, y1. A window (tipo below 2) keeps 50 px left and
// right, 20 above and 46 below, so 600 by 400 gives x 50..550 and y 20..354. A page (tipo 2 or
// more) uses margins of 80 and 110, a top at 165 and a bottom at ten times tipo.
cRetanguloPlot RetanguloPlot(QSize superficie, int tipo)
{
    if (tipo >= 2) return {80, superficie.width() - 110, 165, 10 * tipo};
    return {50, superficie.width() - 50, 20, superficie.height() - 46};
}

// Value as the graph shows it: derived variables through ValorDerivadoExibido, stored ones through
// ValorParaExibir.
double ValorExibido(const cRegistrosTeste& r, int linha, int codigo, int slot)
{
    if (EhDerivada(codigo)) return ValorDerivadoExibido(r, slot, codigo, linha);
    // Degrees are shown as degrees in every length unit.
    if (codigo == 29 && r.EmGraus(slot)) return Armazenado(r, slot, codigo, linha);
    return ValorParaExibir(Armazenado(r, slot, codigo, linha), codigo);
}

// Range of a derived variable over rows 1..Pontos of the visible slots, skipping non-finite
// values. Example: variation values from -3 to 4 give step PassoRedondo(0.875) = 1, so a scale of
// -3 to 4 in 7 divisions, with no headroom because folga is off for VarVariacao.
cFaixaDerivada EscalaDerivada(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int codigo)
{
    double menor = 0, maior = 0;
    bool algum = false;
    for (int s = 0; s < NumCurvas; ++s) {
        if (!visiveis[size_t(s)]) continue;
        for (int l = 1; l <= r.Pontos(s); ++l) {
            const double v = ValorExibido(r, l, codigo, s);
            if (!std::isfinite(v)) continue;
            menor = algum ? std::min(menor, v) : v;
            maior = algum ? std::max(maior, v) : v;
            algum = true;
        }
    }
    // Coefficients start at 0; a change of flow keeps 0 in view on either side.
    menor = std::min(menor, 0.0);
    maior = std::max(maior, 0.0);
    if (codigo != VarVariacao) menor = 0;
    // With nothing to measure, the scale falls back to 0..5 for a variation, 0..10 for standard
    // flow and 0..1 otherwise.
    if (maior - menor <= 0) maior = codigo == VarVariacao ? 5 : codigo == VarFluxoPadrao ? 10 : 1;
    return FaixaRedonda(menor, maior, codigo != VarVariacao);
}

cEscalasGrafico AjustaEscalas(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int variavelX,
                              int variavelYE, int variavelYD)
{
    // The first visible slot seeds the largest-value search; with none visible, slot 0 does.
    int primeiro = 0;
    while (primeiro < NumCurvas && !visiveis[size_t(primeiro)]) ++primeiro;
    if (primeiro == NumCurvas) primeiro = 0;

    cEscalasGrafico e;
    // Each largest value is located by its stored value, and only that one point is then converted
    // for display.
    const cLocal lx = LocalDoMaior(r, visiveis, variavelX, primeiro);
    const cLocal le = LocalDoMaior(r, visiveis, variavelYE, primeiro);
    const cLocal ld = LocalDoMaior(r, visiveis, variavelYD, primeiro);

    // Round steps from 0 on every axis; a value on a step gets one more step of room.
    const cFaixaRedonda esq = FaixaRedonda(0, std::max(0.0, ValorExibido(r, le.linha, variavelYE, le.slot)), true);
    e.maxE = esq.maximo;
    e.nE = esq.divisoes;
    const cFaixaRedonda dir = FaixaRedonda(0, std::max(0.0, ValorExibido(r, ld.linha, variavelYD, ld.slot)), true);
    e.maxD = dir.maximo;
    e.nD = dir.divisoes;
    const cFaixaRedonda h = FaixaRedonda(0, std::max(0.0, ValorExibido(r, lx.linha, variavelX, lx.slot)), true);
    e.maxX = h.maximo;
    e.nX = h.divisoes;
    e.minX = e.minE = e.minD = 0;
    // Derived variables replace the 0-based left or right scale with the one from EscalaDerivada,
    // whose minimum can be negative for a variation.
    if (EhDerivada(variavelYE)) {
        const cFaixaDerivada f = EscalaDerivada(r, visiveis, variavelYE);
        e.minE = f.minimo;
        e.maxE = f.maximo;
        e.nE = f.divisoes;
    }
    if (EhDerivada(variavelYD)) {
        const cFaixaDerivada f = EscalaDerivada(r, visiveis, variavelYD);
        e.minD = f.minimo;
        e.maxD = f.maximo;
        e.nD = f.divisoes;
    }
    return e;
}

// Widens any zero-width or NaN range so later per-pixel divisions stay finite: plain vertical axes
// by 1 each way, the horizontal one by 0.01. Derived axes are skipped because their range comes
// from FaixaRedonda, which always leaves maximo above minimo.
void AlargaFaixas(cEscalasGrafico& e, bool esquerdoDerivado, bool direitoDerivado)
{
    if (!esquerdoDerivado && !(e.maxE - e.minE > 0)) {
        e.maxE += 1;
        e.minE -= 1;
    }
    if (!direitoDerivado && !(e.maxD - e.minD > 0)) {
        e.maxD += 1;
        e.minD -= 1;
    }
    if (!(e.maxX - e.minX > 0)) {
        e.maxX += 0.01;
        e.minX -= 0.01;
    }
}

// Base decimals by horizontal variable: 3 for L/D (31), 2 for 29 and 0 otherwise, then raised for
// the step; axis 29 with a step of 0.125 needs 3.
int CasasEixoX(int variavelX, double passo)
{
    const int casas = variavelX == 31 ? 3 : variavelX == 29 ? 2 : 0;
    return CasasMinimas(casas, passo);
}

int CasasEixoY(double passo) { return CasasMinimas(0, passo); }

namespace {
// An axis number behind its leading spaces, in `largura` characters at most; never cut: a long
// one drops decimals, then counts in thousands (k), millions (M) or more.
QString NumeroEixo(double v, int casas, int largura, int espacos)
{
    // Shrinks a number wider than largura, first by dropping decimals, then by dividing by 1000
    // per suffix, trying 1 decimal and then none; past the last suffix the text stays as long as
    // it is.
    QString t = FormataNumero(v, casas);
    while (t.size() > largura && casas > 0) t = FormataNumero(v, --casas);
    static const char* const sufixos[] = {"k", "M", "G", "T"};
    for (int i = 0; t.size() > largura && i < 4; ++i) {
        v /= 1000;
        const QString sufixo = QLatin1String(sufixos[i]);
        t = FormataNumero(v, 1) + sufixo;
        if (t.size() > largura) t = FormataNumero(v, 0) + sufixo;
    }
    // Leading spaces are cut so the result spans largura, but a longer text is kept whole: with
    // largura 5 and 4 spaces, a 4-character number becomes one space plus the number.
    return (QString(espacos, QLatin1Char(' ')) + t).right(std::max<qsizetype>(largura, t.size()));
}
} // namespace

// Along x, each number starts 14 px left of its tick and advances by a pixel step rounded to an
// even integer, stopping past x1. Along y, numbers rise from 7 px (left) or 8 px (right) above the
// bottom and stop above one division over the top. An axis with no variable gets no numbers.
QVector<cNumeroEscala> NumerosEscala(Eixo eixo, const cRetanguloPlot& ret, const cEscalasGrafico& e, int variavelX,
                                     int variavelYE, int variavelYD)
{
    QVector<cNumeroEscala> numeros;
    if (eixo == Eixo::Horizontal) {
        // nX comes from FaixaRedonda and is at least 1, so dx is finite.
        const double dx = double(ret.x1 - ret.x0) / e.nX;
        const int passoPixels = ArredondaPar(dx);
        const double passo = (e.maxX - e.minX) / e.nX;
        const int casas = CasasEixoX(variavelX, passo);
        // One number per division: past the last tick there is no value to name.
        for (int k = 0; k <= e.nX; ++k) {
            const int x = ret.x0 - 14 + k * passoPixels;
            if (x > ret.x1) break;
            const QString texto = NumeroEixo(k * passo + e.minX, casas, 6, 2);
            numeros.push_back({texto, QPoint(x, ret.y1 + 7)});
        }
        return numeros;
    }
    const bool esquerdo = eixo == Eixo::Esquerdo;
    if ((esquerdo ? variavelYE : variavelYD) == VariavelNenhum) return numeros;
    const int n = esquerdo ? e.nE : e.nD;
    const double maximo = esquerdo ? e.maxE : e.maxD;
    const double minimo = esquerdo ? e.minE : e.minD;
    const double dy = double(ret.y1 - ret.y0) / n;
    const int passoPixels = ArredondaPar(dy);
    // The limit lies one division above the top frame, 11 px lower: y0 20 and dy 41.75 give
    // ArredondaPar(-10.75) = -11.
    const int limite = ArredondaPar(ret.y0 - dy + 11);
    const double passo = (maximo - minimo) / n;
    const int casas = CasasEixoY(passo);
    for (int k = 0; k <= n; ++k) {
        const int y = ret.y1 - (esquerdo ? 7 : 8) - k * passoPixels;
        if (y < limite) break;
        const QString texto = NumeroEixo(k * passo + minimo, casas, esquerdo ? 5 : 6, esquerdo ? 4 : 2);
        // Left numbers start 38 px left of the frame, right ones 2 px right of it.
        numeros.push_back({texto, QPoint(esquerdo ? ret.x0 - 38 : ret.x1 + 2, y)});
    }
    return numeros;
}

// Smallest multiple of the division's pixel step that holds the widest number plus 6 px, capped at
// 1000. Example: for a 40 px number over 19 px divisions, 2 x 19 = 38 falls short of 46, so every
// third number is printed. A step under 1 px prints every number.
int SaltoNumeros(double largura, int passoPixels)
{
    if (passoPixels < 1) return 1;
    int salto = 1;
    while (salto * passoPixels < largura + 6 && salto < 1000) ++salto;
    return salto;
}

// Ticks sit at unrounded division positions. Horizontal ticks run from division 1 to nX, 3 px each
// side of the bottom frame, since division 0 lies on the left frame. Vertical ticks mark every
// division including the bottom: 4 px out and 2 in on the left, 1 in and 5 out on the right. An
// axis without a variable gets none.
QVector<QLineF> MarcasEixo(Eixo eixo, const cRetanguloPlot& ret, const cEscalasGrafico& e, int variavelYE,
                           int variavelYD)
{
    QVector<QLineF> marcas;
    if (eixo == Eixo::Horizontal) {
        const double dx = double(ret.x1 - ret.x0) / e.nX;
        for (int u = 1; u <= e.nX; ++u) {
            const double x = ret.x0 + u * dx;
            marcas.push_back(QLineF(x, ret.y1 - 3, x, ret.y1 + 3));
        }
        return marcas;
    }
    const bool esquerdo = eixo == Eixo::Esquerdo;
    if ((esquerdo ? variavelYE : variavelYD) == VariavelNenhum) return marcas;
    const int n = esquerdo ? e.nE : e.nD;
    const double dy = double(ret.y1 - ret.y0) / n;
    for (int w = 0; w <= n; ++w) {
        const double y = ret.y1 - w * dy;
        marcas.push_back(esquerdo ? QLineF(ret.x0 - 4, y, ret.x0 + 2, y) : QLineF(ret.x1 - 1, y, ret.x1 + 5, y));
    }
    return marcas;
}

// Maps a value pair to pixels using units per pixel from Unidades. With x from 0 to 40 over
// 50..450 there is 0.1 per pixel, so 10 lands at 150. The vertical scale is that of the named
// axis.
QPointF PontoCurva(double xv, double yv, Eixo eixo, const cRetanguloPlot& ret, const cEscalasGrafico& e)
{
    const double sX = Unidades(e.maxX - e.minX, ret.x1 - ret.x0);
    const bool direito = eixo == Eixo::Direito;
    const double minimo = direito ? e.minD : e.minE;
    const double s = Unidades((direito ? e.maxD : e.maxE) - minimo, ret.y1 - ret.y0);
    double x = ret.x0 + (xv - e.minX) / sX;
    double y = ret.y1 - (yv - minimo) / s;
    // A value that is not a number sits on the origin's edges.
    if (std::isnan(x)) x = ret.x0;
    if (std::isnan(y)) y = ret.y1;
    // Results are pinned inside the frame, x in (x0, x1] and y in [y0, y1), so a point never lands
    // on the left or bottom frame line and infinities land on an edge.
    if (x >= ret.x1) x = ret.x1;
    if (x <= ret.x0) x = ret.x0 + 1;
    if (y >= ret.y1) y = ret.y1 - 1;
    if (y <= ret.y0) y = ret.y0;
    return {x, y};
}

// Inverse of the horizontal mapping in PontoCurva, without its clamping; a zero-width frame
// returns the minimum.
double ValorDoX(double x, const cRetanguloPlot& ret, const cEscalasGrafico& e)
{
    if (ret.x1 == ret.x0) return e.minX;
    return e.minX + (x - ret.x0) * (e.maxX - e.minX) / (ret.x1 - ret.x0);
}

// Reads one slot's curve at horizontal value g. The first segment whose ends bracket g, in either
// order, is interpolated linearly: X 10 to 20 with Y 1 to 3 gives 2 at g = 15. Hidden slots and a
// g outside every segment give 0.
double LeituraCursor(const cRegistrosTeste& r, int slot, bool visivel, int variavelX, int codigoY, double g)
{
    if (!visivel) return 0;
    const int ultimo = r.Pontos(slot);
    const bool origem = OrigemReal(TipoDoSlot(r, slot), variavelX, codigoY);
    // Without its origin a one-point curve is read only on that point.
    if (!origem && ultimo >= 1 && g == ValorExibido(r, 1, variavelX, slot)) return ValorExibido(r, 1, codigoY, slot);
    // Without a real origin the first segment joins rows 1 and 2, matching the curve PlotaMatriz
    // draws.
    for (int l = origem ? 1 : 2; l <= ultimo; ++l) {
        const double a = ValorExibido(r, l - 1, variavelX, slot);
        const double b = ValorExibido(r, l, variavelX, slot);
        if (!((g >= a && g <= b) || (g >= b && g <= a))) continue;
        const double vb = ValorExibido(r, l, codigoY, slot);
        if (g == b) return vb;
        const double va = ValorExibido(r, l - 1, codigoY, slot);
        return va + (vb - va) * (g - a) / (b - a);
    }
    return 0;
}

// Two decimals for a positive reading, or for any nonzero one when negatives are allowed. Hidden
// slots, slots without points, non-finite values and exact zeros, including the 0 LeituraCursor
// returns off the curve, show a dash.
QString TextoLeitura(double valor, int ultimoPonto, bool visivel, bool aceitaNegativo)
{
    if (ultimoPonto > 0 && visivel && std::isfinite(valor) && (valor > 0 || (aceitaNegativo && valor != 0)))
        return FormataNumero(valor, 2);
    return QStringLiteral("-");
}

// Left-axis item first, then the right-axis one flagged as dashed; an axis set to VariavelNenhum
// has no item.
QVector<cItemLegenda> ItensLegenda(const cRegistrosTeste& r, int variavelYE, int variavelYD)
{
    QVector<cItemLegenda> itens;
    if (variavelYE != VariavelNenhum)
        itens.push_back({false, TituloEixo(r, variavelYE)});
    if (variavelYD != VariavelNenhum)
        itens.push_back({true, TituloEixo(r, variavelYD)});
    return itens;
}

// Checks run in order: degrees opening, no variable, variation, other derived variables with their
// unit, L/D, variable 26 with no unit, then any stored variable as name plus unit. A code outside
// the table gets an empty name.
QString TituloEixo(const cRegistrosTeste& r, int codigo, bool aberturaEmGraus)
{
    if (codigo == 29 && aberturaEmGraus) return r.NomesVariaveis[29] + QStringLiteral(" (Graus)");
    if (codigo == VariavelNenhum) return QStringLiteral("Nenhum");
    // "Variação (%)" already names its unit.
    if (codigo == VarVariacao) return NomeDerivada(codigo);
    if (EhDerivada(codigo)) return NomeDerivada(codigo) + QStringLiteral(" (") + UnidadeDerivada(codigo) + QStringLiteral(")");
    const QString nome = codigo >= 0 && codigo < cRegistrosTeste::NumVariaveis ? r.NomesVariaveis[size_t(codigo)] : QString();
    // The lift ratio's title names what it is once: "Levante (L/D)".
    if (codigo == 31) return QStringLiteral("Levante (L/D)");
    const QString unidade = UnidadeDaVariavel(codigo);
    if (codigo == 26) return nome;
    return nome + QStringLiteral(" (") + unidade + QStringLiteral(")");
}

// ---- cGrafico ---------------------------------------------------------------------------------

cGrafico::cGrafico(const cRegistrosTeste& registros) : m_registros(registros)
{
    // Axis numbers use 13 px bold Arial; readouts and the legend use 11 px bold.
    Fonte.setFamilies({QStringLiteral("Arial")});
    Fonte.setPixelSize(13);
    Fonte.setBold(true);
    FonteLeitura.setFamilies({QStringLiteral("Arial")});
    FonteLeitura.setPixelSize(11);
    FonteLeitura.setBold(true);
}

// Draws the whole graph into area and stores the frame, drawn slots and scales that the cursor
// methods read. The painter is translated to area's corner and clipped to it, and save and restore
// bracket both exits.
void cGrafico::PlotaMatriz(QPainter& p, const QRect& area, int tipo)
{
    ++m_desenhos;
    const int W = area.width();
    const int H = area.height();
    const bool pagina = tipo >= 2;
    m_ret = RetanguloPlot(area.size(), tipo);
    const cRetanguloPlot& r = m_ret;

    p.save();
    p.translate(area.topLeft());
    p.setClipRect(QRect(0, 0, W, H));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);

    // A page clears a white band around the frame; a window fills its own background colour.
    if (pagina)
        p.fillRect(QRect(QPoint(0, r.y0 - 5), QPoint(r.x1 + 110, r.y1 + 20)), Qt::white);
    else
        p.fillRect(QRect(QPoint(0, 0), QPoint(r.x1 + 50, r.y1 + 46)), CorFundoJanela);
    // A surface too small for a plot shows only its background.
    if (r.x1 - r.x0 < 2 || r.y1 - r.y0 < 2) {
        p.restore();
        return;
    }
    p.fillRect(QRect(QPoint(r.x0, r.y0), QPoint(r.x1, r.y1)), Qt::white);

    // Only the tests that vary the horizontal quantity are drawn and scale the axes.
    m_tracados = SlotsTracados(m_registros, Aparencia.CheckCurva, VariavelX);
    m_escalas = AjustaEscalas(m_registros, m_tracados, VariavelX, VariavelYE, VariavelYD);
    cEscalasGrafico& e = m_escalas;
    // Division counts are at least 1, so these pixel sizes are finite; AlargaFaixas below changes
    // ranges only, not counts.
    const double dx = double(r.x1 - r.x0) / e.nX;
    const double dyE = double(r.y1 - r.y0) / e.nE;

    const QPen frente(Aparencia.CorFrente, 1);
    p.setPen(frente);
    // Grid dots run every 8 px down each vertical division line and every 9 px along each
    // left-axis division line.
    if (Aparencia.Grade) {
        QVector<QPointF> pontos;
        for (int u = 1; u <= e.nX; ++u)
            for (int y = r.y0 + 8; y <= r.y1; y += 8) pontos.push_back(QPointF(r.x0 + u * dx, y));
        for (int i = 1; i <= e.nE; ++i)
            for (int x = r.x0 - 1; x <= r.x1; x += 9) pontos.push_back(QPointF(x, r.y1 - i * dyE));
        p.drawPoints(pontos.constData(), int(pontos.size()));
    }

    // The side frame lines run 3 px below the bottom to meet the length of the horizontal ticks.
    const QLineF quadro[] = {QLineF(r.x0, r.y0, r.x0, r.y1 + 3), QLineF(r.x1, r.y0, r.x1, r.y1 + 3),
                             QLineF(r.x0 - 1, r.y1, r.x1, r.y1), QLineF(r.x0 - 1, r.y0, r.x1, r.y0)};
    p.drawLines(quadro, 4);
    for (Eixo eixo : {Eixo::Horizontal, Eixo::Esquerdo, Eixo::Direito}) {
        const QVector<QLineF> marcas = MarcasEixo(eixo, r, e, VariavelYE, VariavelYD);
        p.drawLines(marcas.constData(), int(marcas.size()));
    }

    // Widening comes after the ticks and before the numbers. Because e is m_escalas itself, the
    // numbers, curves and later cursor readings all use the widened ranges.
    AlargaFaixas(e, EhDerivada(VariavelYE), EhDerivada(VariavelYD));

    p.setFont(Fonte);
    for (Eixo eixo : {Eixo::Esquerdo, Eixo::Direito})
        for (const cNumeroEscala& n : NumerosEscala(eixo, r, e, VariavelX, VariavelYE, VariavelYD))
            TextoNoCanto(p, n.pos, n.texto);
    // Many divisions on a narrow plot: print every second (third...) number rather than let
    // them run into each other.
    const QVector<cNumeroEscala> numerosX = NumerosEscala(Eixo::Horizontal, r, e, VariavelX, VariavelYE, VariavelYD);
    const QFontMetricsF fm(Fonte, p.device());
    double largura = 0;
    for (const cNumeroEscala& n : numerosX) largura = std::max(largura, fm.horizontalAdvance(n.texto.trimmed()));
    const int salto = SaltoNumeros(largura, ArredondaPar(dx));
    for (int k = 0; k < numerosX.size(); k += salto) TextoNoCanto(p, numerosX[k].pos, numerosX[k].texto);

    QVector<QPointF> curva;
    for (int i = 0; i < NumCurvas; ++i) {
        const int ultimo = m_registros.Pontos(i);
        // Hidden and empty slots draw nothing.
        if (!m_tracados[size_t(i)] || ultimo < 1) continue;
        const TipoEnsaio tipo = TipoDoSlot(m_registros, i);
        // The slot equal to CorridaAtual gets a pen one pixel wider.
        const int largura = std::max(1, Aparencia.EspessuraTraco) + (i == m_registros.CorridaAtual ? 1 : 0);
        // Right-axis curves are drawn first, so the left-axis ones are painted over them.
        for (Eixo eixo : {Eixo::Direito, Eixo::Esquerdo}) {
            const int codigo = eixo == Eixo::Direito ? VariavelYD : VariavelYE;
            if (codigo == VariavelNenhum) continue;
            const QColor& cor = eixo == Eixo::Direito ? Aparencia.CorCurvaD[size_t(i)] : Aparencia.CorCurva[size_t(i)];
            QPen caneta(cor, largura, Qt::SolidLine, eixo == Eixo::Direito ? Qt::FlatCap : Qt::RoundCap, Qt::RoundJoin);
            if (eixo == Eixo::Direito) caneta.setDashPattern(TracejadoDireito);
            p.setPen(caneta);
            // A value that cannot be derived leaves a gap rather than a drop to zero.
            auto desenha = [&] {
                if (curva.size() > 1) p.drawPolyline(curva.constData(), int(curva.size()));
                curva.clear();
            };
            curva.clear();
            // medidos keeps rows 1 onward only, so a real origin at row 0 is joined by the line
            // but carries no marker.
            QVector<QPointF> medidos;
            // Row 0 is drawn only where it is a real point (no lift, no flow).
            for (int l = OrigemReal(tipo, VariavelX, codigo) ? 0 : 1; l <= ultimo; ++l) {
                const double yv = ValorExibido(m_registros, l, codigo, i);
                if (EhDerivada(codigo) && !std::isfinite(yv)) {
                    desenha();
                    continue;
                }
                curva.push_back(PontoCurva(ValorExibido(m_registros, l, VariavelX, i), yv, eixo, r, e));
                if (l >= 1) medidos.push_back(curva.back());
            }
            // Flushes the last unbroken run.
            desenha();
            // Every measured point is marked (a dot on the left axis, a square on the right one,
            // apart on a black-and-white print too), so a point reads apart from the line
            // between points, and a single point is seen at all.
            const double raio = 2.0 + largura;
            p.setPen(QPen(cor, 1));
            p.setBrush(QBrush(cor));
            for (const QPointF& m : medidos) {
                if (eixo == Eixo::Direito)
                    p.drawRect(QRectF(m.x() - raio, m.y() - raio, 2 * raio, 2 * raio));
                else
                    p.drawEllipse(m, raio, raio);
            }
            p.setBrush(Qt::NoBrush);
        }
    }
    // On a page the legend sits 47 px above the frame; in a window, 3 px from the top.
    DesenhaLegenda(p, pagina ? r.y0 - 47 : 3);
    p.restore();
}

// Each item gets a 28 px sample line, a 6 px gap and a caption, with 24 px between items, centred
// over the frame width. The covered rectangle is kept in m_legenda, which stays empty when there
// are no items.
void cGrafico::DesenhaLegenda(QPainter& p, int yTopo)
{
    m_legenda = QRect();
    const QVector<cItemLegenda> itens = ItensLegenda(m_registros, VariavelYE, VariavelYD);
    if (itens.isEmpty()) return;
    const cRetanguloPlot& r = m_ret;
    p.setFont(FonteLeitura);
    const QFontMetricsF fm(FonteLeitura, p.device());
    constexpr int amostra = 28, respiro = 6, entre = 24;
    const int altura = int(std::ceil(fm.height()));
    const int disponivel = r.x1 - r.x0;
    // Captions as they are when they fit; else each shrinks in proportion and ends in "...".
    double natural = 0;
    for (const cItemLegenda& i : itens) natural += fm.horizontalAdvance(i.texto);
    // Example: a 400 px frame with two items leaves 400 - 24 - 68 = 308 px for captions; if they
    // need 400, each is elided to 0.77 of its width, but never to less than 20 px.
    const double livre = disponivel - entre * int(itens.size() - 1) - (amostra + respiro) * int(itens.size());
    const double fator = natural > livre && natural > 0 ? std::max(0.0, livre) / natural : 1.0;
    QVector<QString> textos;
    int total = entre * int(itens.size() - 1);
    for (const cItemLegenda& i : itens) {
        const int cabe = std::max(20, int(fm.horizontalAdvance(i.texto) * fator));
        textos.push_back(fator < 1 ? fm.elidedText(i.texto, Qt::ElideRight, cabe) : i.texto);
        total += amostra + respiro + int(std::ceil(fm.horizontalAdvance(textos.back())));
    }
    // A legend wider than the frame starts at the frame's left edge.
    int x = r.x0 + std::max(0, (disponivel - total) / 2);
    const int xInicio = x;
    const int yLinha = yTopo + altura / 2;
    for (int k = 0; k < itens.size(); ++k) {
        QPen caneta(Aparencia.CorFrente, 2, Qt::SolidLine, Qt::FlatCap);
        if (itens[k].tracejado) caneta.setDashPattern(TracejadoDireito);
        p.setPen(caneta);
        p.drawLine(QPointF(x, yLinha), QPointF(x + amostra, yLinha));
        x += amostra + respiro;
        p.setPen(Aparencia.CorFrente);
        const int largura = int(std::ceil(fm.horizontalAdvance(textos[k])));
        p.drawText(QRect(x, yTopo, largura + 2, altura), Qt::AlignLeft | Qt::AlignVCenter, textos[k]);
        x += largura + entre;
    }
    // The rectangle ends at the last caption, without the trailing gap.
    m_legenda = QRect(xInicio, yTopo, x - entre - xInicio, altura);
}

// Cursor readings at pixel x: the horizontal value, then each slot's interpolated left and right
// values and their texts. The drawn slots are recomputed from the current visibility flags, and
// negatives show only on a variation axis.
cLeiturasCursor cGrafico::LeiturasCursor(double x) const
{
    cLeiturasCursor l;
    l.g = ValorDoX(x, m_ret, m_escalas);
    // On a measured point's pixel the readouts are that point's own values.
    if (std::isfinite(ValorCursorFixo) &&
        std::fabs(PontoCurva(ValorCursorFixo, 0, Eixo::Esquerdo, m_ret, m_escalas).x() - x) < 0.75)
        l.g = ValorCursorFixo;
    const std::array<bool, NumCurvas> tracados = SlotsTracados(m_registros, Aparencia.CheckCurva, VariavelX);
    for (int i = 0; i < NumCurvas; ++i) {
        const bool visivel = tracados[size_t(i)];
        const int ultimo = m_registros.Pontos(i);
        l.valorE[size_t(i)] = LeituraCursor(m_registros, i, visivel, VariavelX, VariavelYE, l.g);
        l.valorD[size_t(i)] = LeituraCursor(m_registros, i, visivel, VariavelX, VariavelYD, l.g);
        l.lblVCE[size_t(i)] = TextoLeitura(l.valorE[size_t(i)], ultimo, visivel, VariavelYE == VarVariacao);
        l.lblVCD[size_t(i)] = TextoLeitura(l.valorD[size_t(i)], ultimo, visivel, VariavelYD == VarVariacao);
    }
    return l;
}

// Label boxes for the cursor at pixel x, already moved into area's coordinates so DesenhaCursor
// and RegiaoCursor use them as they are. Rows are 15 px apart by slot index, so a skipped slot
// leaves its row empty.
QVector<cGrafico::cRotulo> cGrafico::RotulosCursor(const QRect& area, int x, const QPaintDevice* dispositivo) const
{
    QVector<cRotulo> rotulos;
    const cLeiturasCursor l = LeiturasCursor(x);
    const QFontMetrics fm(FonteLeitura, const_cast<QPaintDevice*>(dispositivo));
    const int altura = fm.height() + 1;
    // Each readout: a swatch of its test's colour, then the value in dark text.
    const int amostra = altura - 4;
    const cRetanguloPlot& r = m_ret;
    // Left-axis readouts in the plot's top-left corner, right-axis ones right-aligned at the
    // bottom-right corner: where rising flow curves leave the plot empty. Tests the graph does
    // not draw have none.
    for (int i = 0; i < NumCurvas; ++i) {
        const size_t k = size_t(i);
        if (!m_tracados[k]) continue;
        if (VariavelYE != VariavelNenhum) {
            // Width is the text plus the swatch plus 8 px of padding.
            const int largura = fm.horizontalAdvance(l.lblVCE[k]) + 8 + amostra;
            rotulos.push_back({QRect(r.x0 + 4, r.y0 + 3 + 15 * i, largura, altura).translated(area.topLeft()),
                               l.lblVCE[k], Aparencia.CorCurva[k], true});
        }
        if (VariavelYD != VariavelNenhum) {
            const int largura = fm.horizontalAdvance(l.lblVCD[k]) + 8 + amostra;
            rotulos.push_back(
                {QRect(r.x1 - 3 - largura, area.height() - 130 + 15 * i, largura, altura).translated(area.topLeft()),
                 l.lblVCD[k], Aparencia.CorCurvaD[k], true});
        }
    }
    // The horizontal value at the line, at the foot of the plot (left of the line near the
    // right edge).
    const double passo = m_escalas.nX > 0 ? (m_escalas.maxX - m_escalas.minX) / m_escalas.nX : 1;
    // The unit is the title's last parenthesised part, so "Levante (L/D)" appends L/D; a title
    // without one adds nothing.
    QString valorX = FormataNumero(l.g, CasasEixoX(VariavelX, passo));
    const QString titulo = TituloEixo(m_registros, VariavelX, EixoAberturaEmGraus(m_registros, Aparencia.CheckCurva, VariavelX));
    const qsizetype abre = titulo.lastIndexOf(QLatin1Char('('));
    if (abre >= 0 && titulo.endsWith(QLatin1Char(')'))) valorX += QLatin1Char(' ') + titulo.mid(abre + 1).chopped(1);
    const int largura = fm.horizontalAdvance(valorX) + 6;
    // The box flips to the left of the line when it would pass x1.
    const int xCaixa = x + 3 + largura > r.x1 ? x - 3 - largura : x + 3;
    rotulos.push_back({QRect(xCaixa, r.y1 - altura - 2, largura, altura).translated(area.topLeft()), valorX, CorCursor, false});
    return rotulos;
}

// Pixel columns of every measured horizontal value of the drawn slots, sorted, with one entry per
// column; which value stays for a shared column depends on the sort. Reads the frame, scales and
// flags left by the last PlotaMatriz.
QVector<cPontoCursor> cGrafico::PontosMedidos() const
{
    QVector<cPontoCursor> pontos;
    for (int i = 0; i < NumCurvas; ++i) {
        if (!m_tracados[size_t(i)]) continue;
        for (int l = 1; l <= m_registros.Pontos(i); ++l) {
            const double v = ValorExibido(m_registros, l, VariavelX, i);
            pontos.push_back({int(std::lround(PontoCurva(v, 0, Eixo::Esquerdo, m_ret, m_escalas).x())), v});
        }
    }
    std::sort(pontos.begin(), pontos.end(), [](const cPontoCursor& a, const cPontoCursor& b) { return a.x < b.x; });
    pontos.erase(std::unique(pontos.begin(), pontos.end(), [](const cPontoCursor& a, const cPontoCursor& b) { return a.x == b.x; }),
                 pontos.end());
    return pontos;
}

// Draws the line from the frame's top to 45 px above the area's bottom, then each label as a white
// box. Readouts get a swatch square of side height - 4 and text in the front colour; the
// horizontal value is written in the cursor colour.
void cGrafico::DesenhaCursor(QPainter& p, const QRect& area, int x) const
{
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(CorCursor, 1));
    const int xs = area.left() + x;
    p.drawLine(QPoint(xs, area.top() + m_ret.y0), QPoint(xs, area.top() + area.height() - 45));
    p.setFont(FonteLeitura);
    for (const cRotulo& r : RotulosCursor(area, x, p.device())) {
        p.fillRect(r.caixa, Qt::white);
        QRect texto = r.caixa;
        if (r.amostra) {
            const int lado = r.caixa.height() - 4;
            p.fillRect(QRect(r.caixa.left() + 2, r.caixa.top() + 2, lado, lado), r.cor);
            texto.setLeft(r.caixa.left() + lado + 4);
            p.setPen(Aparencia.CorFrente);
        } else {
            p.setPen(r.cor);
        }
        p.drawText(texto, Qt::AlignCenter, r.texto);
    }
    p.restore();
}

// Region to repaint for a cursor at x: a 3 px strip around the line covering exactly the rows
// DesenhaCursor draws, plus each label box grown by 1 px, clipped to area.
QRegion cGrafico::RegiaoCursor(const QRect& area, int x, const QPaintDevice* dispositivo) const
{
    QRegion regiao(QRect(area.left() + x - 1, area.top() + m_ret.y0, 3, std::max(1, area.height() - 45 - m_ret.y0 + 1)));
    for (const cRotulo& r : RotulosCursor(area, x, dispositivo)) regiao += r.caixa.adjusted(-1, -1, 1, 1);
    return regiao & area;
}
