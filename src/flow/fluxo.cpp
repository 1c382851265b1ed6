/*
 * Turns orifice pressure into flow, scales flow and velocity, picks the flow-constant index,
 * scores pressure stability and fills the target-flow column of a test's points.
 */
#include "flow/fluxo.h"

#include <algorithm>
#include <cmath>

double FatorLinearizacao(int orificio, double q)
{
    struct cFaixa {
        double limite, fator;
    };
    // The first band whose limit exceeds q gives the factor: orifice 3 at q 65 gets 1.025 (65 is
    // not below 60 but is below 70); q from 90 up gets 1.0.
    static const cFaixa orificio3[] = {{60, 1.03}, {70, 1.025}, {75, 1.02}, {80, 1.015}, {85, 1.01}, {90, 1.005}};
    static const cFaixa orificio4[] = {{110, 1.03}, {120, 1.025}, {125, 1.02}, {130, 1.015}, {135, 1.01}, {140, 1.005}};
    static const cFaixa orificio5[] = {{210, 1.015}, {220, 1.01}, {225, 1.005}};
    auto procura = [q](const auto& faixas) {
        for (const cFaixa& f : faixas)
            if (q < f.limite) return f.fator;
        return 1.0;
    };
    switch (orificio) {
    case 3: return procura(orificio3);
    case 4: return procura(orificio4);
    case 5: return procura(orificio5);
    default: return 1.0;
    }
}

double FluxoDaPressao(double p, double constante, int orificio)
{
    // Written as !(p > 0) so zero, negative and NaN pressures all give zero flow.
    if (!(p > 0)) return 0;
    const double q = std::sqrt(p) * constante;
    return q * FatorLinearizacao(orificio, q);
}

double FluxoAlvo(double pressaoTeste, double pressaoAlvo, double fluxo)
{
    if (!(pressaoTeste > 0)) return 0;
    return std::sqrt(pressaoAlvo / pressaoTeste) * fluxo;
}

double FluxoPorArea(double fluxo, double area) { return area > 0 ? fluxo / area : 0; }

double VelocidadeDaPressao(double p, double pressaoAtm, double temperatura)
{
    if (!(p > 0) || !(pressaoAtm > 0)) return 0;
    // Ratio of the absolute temperature to that at 16 °C (289.15 K).
    const double densidade = (temperatura + 273.15) / (16 + 273.15);
    if (!(densidade > 0)) return 0;
    return 20.3753 * std::sqrt(p * (100 / pressaoAtm) * densidade);
}

double VelocidadeSwirl(double contagem, int dentes) { return dentes > 0 ? contagem / dentes : 0; }

int IndiceConstante(int orificio, bool exaustao, bool separada)
{
    // Exhaust on a bench with a separate table uses indices 7..12; every other case uses 1..6.
    return (exaustao && separada) ? orificio + 6 : orificio;
}

int AvaliaEstabilidade(cEstabilidade& e, int publicado, double pressaoTeste, double setPoint, double tolerancia,
                       bool fluxoLigado)
{
    const auto& b = e.buffer;
    // Each pass compares the newest sample b[19] with b[19-k], within ±0.8% of b[10]; a stable
    // pass (or pressure on target) sets publicado+1, capped at 100, and an unstable pass lowers
    // the work value by 2, never below 3 (4 becomes 3).
    for (int k = 1; k <= 10; ++k) {
        const double margem = 0.008 * b[10];
        const bool fluxoEstavel = b[19 - k] - margem < b[19] && b[19 - k] + margem > b[19];
        const bool pressaoNoAlvo = pressaoTeste < setPoint + tolerancia && pressaoTeste > setPoint - (tolerancia + 0.01);
        if (fluxoEstavel || pressaoNoAlvo)
            e.trabalho = std::min(publicado + 1, 100);
        else
            e.trabalho = std::max(e.trabalho, 5) - 2;
    }
    // With the fan off the published value is 0, but e.trabalho keeps its count.
    return fluxoLigado ? e.trabalho : 0;
}

void CalculaFluxoAlvo(cRegistrosTeste::PontosSlot& pontos, int ultimaLinha, double pressaoAlvo)
{
    // Column 33 gets the flow of column 28 rescaled from the pressure in column 27 to pressaoAlvo;
    // rows without pressure get 0.
    for (int r = 0; r <= ultimaLinha && r < cRegistrosTeste::NumLinhas; ++r) {
        const double p = pontos[27][size_t(r)];
        pontos[33][size_t(r)] = p > 0 ? std::sqrt(pressaoAlvo / p) * pontos[28][size_t(r)] : 0;
    }
}
