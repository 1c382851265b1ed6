// Flow quantities from the calibrated pressures (base units: PolH2O, Cfm, m/s, cm²).
#pragma once

#include "records/registros.h"

#include <array>

// Linearisation factor of an orifice at an uncorrected flow q (Cfm).
double FatorLinearizacao(int orificio, double q);
// Uncorrected flow through the current orifice, before the orifice's calibration factor.
double FluxoDaPressao(double pressaoFluxo, double constanteFluxo, int orificio);
// Flow scaled to the target test pressure; 0 when the test pressure is not positive.
double FluxoAlvo(double pressaoTeste, double pressaoAlvo, double fluxo);
// Flow scaled to the target test pressure for the stored rows 0..ultimaLinha of one slot: variable
// 33 from the mean test pressure (27) and the mean flow (28); 0 where the pressure is not positive.
void CalculaFluxoAlvo(cRegistrosTeste::PontosSlot& pontos, int ultimaLinha, double pressaoAlvo);
// Flow per valve area; 0 without an area.
double FluxoPorArea(double fluxo, double area);
// Port velocity from a pitot pressure, corrected for air density (absolute temperature).
double VelocidadeDaPressao(double pressao, double pressaoAtmKPa, double temperaturaC);
// Swirl speed in rpm.
double VelocidadeSwirl(double contagemSwirl, int dentes);
// Index into the constants table for an orifice: exhaust tests on benches with separate
// exhaust constants use items 7..12.
int IndiceConstante(int orificio, bool exaustao, bool bancoComExaustaoSeparada);

// First-order low-pass over the real-time blocks: S -= A; S += raw; A = S / N.
struct cFiltro {
    double soma = 0;
    double media = 0;
    double Aplica(double bruto, int n)
    {
        soma -= media;
        soma += bruto;
        media = soma / n;
        return media;
    }
};

// Stability of the flow pressure over the last 19 samples (indices 1..19 used).
struct cEstabilidade {
    std::array<double, 21> buffer{};
    int indice = 0;
    int trabalho = 0;
};
// One evaluation; returns the new published counter. setPoint is the set-point box's value,
// pressaoTeste the test pressure in the user's unit.
int AvaliaEstabilidade(cEstabilidade& e, int publicado, double pressaoTeste, double setPoint, double tolerancia,
                       bool fluxoLigado);
