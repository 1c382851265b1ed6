/*
 * Builds the engine-figure rows shown by the comparison panel, the report and the export.
 * LinhasMotor works out each visible slot's figures through FigurasMotor, converts them to display
 * units and stores their percent changes against the reference slot. TextosLinhaMotor and
 * TextosRelatorioMotor then format one row, as cell texts or as report lines. The length-unit
 * setting chooses metres or feet per second for port velocity and the limit speed. NaN marks a
 * figure that could not be computed; it shows as a dash, or as not applicable on exhaust tests.
 */
#include "display/analisemotor.h"

#include "base/funcoes.h"
#include "settings/unidades.h"

#include <cmath>
#include <limits>

namespace {

constexpr double MsPorPeS = 0.3048;
// Feet per second are used only when the length unit is "Pol"; every other unit keeps metres per
// second.
bool EmPes() { return UnidadeComprimento == QLatin1String("Pol"); }

const QString Traco = QStringLiteral("—");

} // namespace

QString UnidadeVelocidadeMotor() { return EmPes() ? QStringLiteral("pés/s") : QStringLiteral("m/s"); }

QStringList TitulosMotor()
{
    // Two lines each, so the panel's columns stay narrow (the export joins them).
    return {QStringLiteral("Teste"),
            QStringLiteral("Fluxo médio\nno came (%1)").arg(UnidadeFluxo),
            QStringLiteral("Potência\nestimada (hp)"),
            QStringLiteral("Potência\nestimada (kW)"),
            QStringLiteral("Velocidade\nna porta (%1)").arg(UnidadeVelocidadeMotor()),
            QStringLiteral("Rotação no\nlimite (rpm)")};
}

QVector<cLinhaMotor> LinhasMotor(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis,
                                 const std::array<QString, NumCurvas>& nomes, double limiteMS)
{
    using C = cRegistrosTeste;
    // Fills one slot's data flags and its five values. The reference and the listed rows both go
    // through it, so they get the same conversions before they are compared.
    const auto figuras = [&](int slot, cLinhaMotor& l) {
        const cDadosMotor m = DadosMotorDosCampos(r.DadosTeste[size_t(slot)]);
        l.comDados = !m.Vazio();
        l.exaustao = r.DadosTeste[size_t(slot)][C::Tipo] == QStringLiteral("Exaustão");
        const cFigurasMotor f = FigurasMotor(r, slot, m, limiteMS);
        // FigurasMotor gives port velocity in m/s; dividing by MsPorPeS turns 30.48 m/s into 100
        // ft/s.
        const double velocidade = EmPes() ? f.VelocidadePortaMS / MsPorPeS : f.VelocidadePortaMS;
        // Flow is converted only when finite, so NaN stays NaN. The order follows the header's
        // columns: flow, hp, kW, velocity, rotation.
        l.valores = {std::isfinite(f.FluxoMedioCfm) ? ConverteFluxo(f.FluxoMedioCfm) : f.FluxoMedioCfm, f.PotenciaHp,
                     f.PotenciaHp * KwPorHp, velocidade, f.RotacaoLimite};
    };
    // The reference's figures, when it is an open test.
    const int ref = r.Derivadas.SlotReferencia;
    cLinhaMotor referencia;
    // The reference counts only when its index is in range and its slot has points; it need not be
    // visible to serve as the base for changes.
    const bool temReferencia = ref >= 0 && ref < NumCurvas && r.Pontos(ref) > 0;
    if (temReferencia) figuras(ref, referencia);
    QVector<cLinhaMotor> linhas;
    for (int s = 0; s < NumCurvas; ++s) {
        // Hidden and empty slots get no row, so a row's index need not match its slot; l.slot
        // keeps the slot.
        if (!visiveis[size_t(s)] || r.Pontos(s) < 1) continue;
        cLinhaMotor l;
        l.slot = s;
        // The display name wins, then the test's file name, then a fixed placeholder.
        l.nome = nomes[size_t(s)].isEmpty() ? r.DadosTeste[size_t(s)][C::NomeArquivo] : nomes[size_t(s)];
        if (l.nome.isEmpty()) l.nome = QStringLiteral("Teste sem nome");
        l.referencia = temReferencia && s == ref;
        figuras(s, l);
        // The reference row itself, and every row when there is no reference, get NaN changes,
        // which format as no change text.
        for (int i = 0; i < NumFigurasMotor; ++i)
            l.variacao[size_t(i)] = temReferencia && s != ref
                                        ? VariacaoPercentual(l.valores[size_t(i)], referencia.valores[size_t(i)])
                                        : std::numeric_limits<double>::quiet_NaN();
        linhas.push_back(l);
    }
    return linhas;
}

bool AlgumComMotor(const QVector<cLinhaMotor>& linhas)
{
    for (const cLinhaMotor& l : linhas)
        if (l.comDados) return true;
    return false;
}

QStringList TextosLinhaMotor(const cLinhaMotor& l)
{
    QStringList t{l.nome + (l.referencia ? QStringLiteral(" (Ref.)") : QString())};
    // One decimal for flow and port velocity, none for power and rotation.
    const int casas[NumFigurasMotor] = {1, 0, 0, 1, 0};
    for (int i = 0; i < NumFigurasMotor; ++i) {
        const double v = l.valores[size_t(i)];
        if (!std::isfinite(v)) {
            // Power and port velocity are intake rules.
            t << (l.comDados && l.exaustao && i > 0 ? QStringLiteral("n.a.") : Traco);
            continue;
        }
        QString texto = FormataNumero(v, casas[i]);
        const double d = l.variacao[size_t(i)];
        // Zero or positive changes get a plus sign: d = 3.5 becomes " (+" followed by the
        // one-decimal number and " %)".
        if (std::isfinite(d)) texto += QStringLiteral(" (") + (d >= 0 ? QStringLiteral("+") : QString()) + FormataNumero(d, 1) +
                                       QStringLiteral(" %)");
        t << texto;
    }
    return t;
}

std::array<QString, 4> TextosRelatorioMotor(const cLinhaMotor& l, double limiteMS)
{
    const auto valor = [&l](int i, int casas, const QString& unidade) {
        const double v = l.valores[size_t(i)];
        if (!std::isfinite(v)) return l.comDados && l.exaustao && i > 0 ? QStringLiteral("não se aplica (escape)") : Traco;
        return FormataNumero(v, casas) + QLatin1Char(' ') + unidade;
    };
    const auto variacao = [&l](int i) {
        const double d = l.variacao[size_t(i)];
        if (!std::isfinite(d)) return QString();
        return QStringLiteral("  (") + (d >= 0 ? QStringLiteral("+") : QString()) + FormataNumero(d, 1) + QStringLiteral(" %)");
    };
    // The limit arrives in m/s and is shown in the same unit as port velocity.
    const double limite = EmPes() ? limiteMS / MsPorPeS : limiteMS;
    QString potencia = valor(1, 0, QStringLiteral("hp"));
    // kW is appended only when finite, so a missing power shows just its hp text.
    if (std::isfinite(l.valores[2])) potencia += QStringLiteral(" / ") + FormataNumero(l.valores[2], 0) + QStringLiteral(" kW");
    QString rotacao = valor(4, 0, QStringLiteral("rpm"));
    // The limit speed is added only beside a computed rotation.
    if (std::isfinite(l.valores[4]))
        rotacao += QStringLiteral(" (a ") + FormataNumero(limite, 0) + QLatin1Char(' ') + UnidadeVelocidadeMotor() + QLatin1Char(')');
    // kW shares the power line, so four lines cover five figures, and the kW change is never
    // shown.
    return {valor(0, 1, UnidadeFluxo) + variacao(0), potencia + variacao(1), valor(3, 1, UnidadeVelocidadeMotor()) + variacao(3),
            rotacao + variacao(4)};
}
