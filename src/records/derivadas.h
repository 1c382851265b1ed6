// Quantities derived from a test's stored points, computed when shown and never stored in the
// test file: flow at standard air density, discharge coefficients on the valve and curtain
// areas, and the change of flow against a reference slot. A value that cannot be derived is NaN
// (shown blank), never a made-up number.
#pragma once

#include "records/registros.h"

#include <QPointF>
#include <QString>
#include <QVector>

// Codes of the derived variables, next to the stored ones (20..35) and "Nenhum" (50).
inline constexpr int VarFluxoPadrao = 40;
inline constexpr int VarCdValvula = 41;
inline constexpr int VarCdCortina = 42;
inline constexpr int VarVariacao = 43;
inline constexpr int PrimeiraDerivada = VarFluxoPadrao;
inline constexpr int UltimaDerivada = VarVariacao;
inline bool EhDerivada(int codigo) { return codigo >= PrimeiraDerivada && codigo <= UltimaDerivada; }
// A test taken with a lift sensor: the plan's lift of each point and the measured one's
// difference from it (lengths in mm; blank for any other test). Listed, never plotted.
inline constexpr int VarLevantePlanejado = 44;
inline constexpr int VarDiferencaLevante = 45;

// Conversions to SI used by the formulas.
inline constexpr double PascalPorPolH2O = 249.0889;
inline constexpr double M3sPorCfm = 4.719474e-4;
inline constexpr double ConstanteGasAr = 287.058; // J/(kg K), dry air
inline constexpr double ZeroAbsoluto = 273.15;

// Standard temperatures offered; the index is what the settings file keeps.
inline constexpr double TemperaturasPadrao[] = {15.0, 20.0, 25.0};
inline constexpr double PressaoPadraoKPa = 101.325;
// The index's temperature; an unknown index gives the first (15 °C).
double TemperaturaPadrao(int indice);

// Flow at standard density: q x (p / pPadrao) x (tPadrao / t), absolute units. NaN when p or t
// is not a plausible ambient value.
double FluxoPadrao(double qCfm, double pKPa, double tC, double pPadraoKPa, double tPadraoC);
// Air density (kg/m3) at p (kPa) and t (°C); NaN when they are not plausible ambient values.
double DensidadeAr(double pKPa, double tC);
// Ideal flow (cfm) through an area (cm2) under a pressure drop (inH2O) at air density rho.
double FluxoIdealCfm(double areaCm2, double quedaPolH2O, double rho);
// Measured over ideal flow; NaN where the area, the drop or the density give no ideal flow.
double CoeficienteDescarga(double qCfm, double areaCm2, double quedaPolH2O, double pKPa, double tC);
// Curtain area of one valve, pi x d x l (mm in, cm2 out); 0 without a diameter or opening.
double AreaCortinaCm2(double diametroMM, double aberturaMM);
// Linear interpolation of y at x over points sorted by x; NaN outside [first x, last x].
double Interpola(const QVector<QPointF>& pontos, double x);

// A derived variable of a slot's row in base units (flow in cfm, Cd and % plain); NaN when it
// cannot be derived (row 0, no ambient values, no area, no reference value at that lift).
double ValorDerivado(const cRegistrosTeste& r, int slot, int codigo, int linha);

// The same in the user's units (flow converted; Cd and % as they are).
double ValorDerivadoExibido(const cRegistrosTeste& r, int slot, int codigo, int linha);

// Display name and unit text of a derived code.
QString NomeDerivada(int codigo);
QString UnidadeDerivada(int codigo);
