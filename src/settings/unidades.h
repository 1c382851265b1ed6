// Base units to the user's display units and back, and the pressure sensor's count scale.
#pragma once

#include <QString>
#include <array>

// Chosen display units (exact texts; an unknown text converts to 0).
extern QString UnidadeFluxo;
extern QString UnidadePressaoTeste;
extern QString UnidadePressaoAtm;
extern QString UnidadeTemperatura;
extern QString UnidadeVelocidade;
extern QString UnidadeComprimento;
extern QString UnidadeArea;
extern QString UnidadeTempo;
extern QString UnidadeSwirl;
// Unit texts of the six input channels (test, flow, auxiliary pressure, three analog inputs).
extern std::array<QString, 6> UnidadeEntrada;
// Fine adjustment 0..10 of the pressure set-point count.
extern int AjusteFinoSetPoint;

// Texts of each unit list, by index.
const QStringList& ListaUnidadesFluxo();
const QStringList& ListaUnidadesPressao();
const QStringList& ListaUnidadesPressaoAtm();
const QStringList& ListaUnidadesTemperatura();
const QStringList& ListaUnidadesVelocidade();
const QStringList& ListaUnidadesComprimento();
const QStringList& ListaUnidadesTempo();
// Sets a unit text from its list index; an index outside the list leaves it unchanged.
void DefineUnidadeFluxo(int i);
void DefineUnidadePressaoTeste(int i);
void DefineUnidadePressaoAtm(int i);
void DefineUnidadeTemperatura(int i);
void DefineUnidadeVelocidade(int i);
// Length and area go together: mm/cm with cm², Pol with Pol².
void DefineUnidadeComprimento(int i);
void DefineUnidadeTempo(int i);
// Index of the current text in its list, -1 when not listed.
int IndiceUnidade(const QStringList& lista, const QString& texto);

// Rounds towards minus infinity to n decimals.
double ArredondaAbaixo(double valor, int casas);

double ConverteFluxo(double cfm);
double ConvertePressao(double polH2O);
double ConvertePressaoAtm(double kPa);
double ConverteTemperatura(double celsius);
double ConverteVelocidade(double ms);
double ConverteComprimento(double mm);
double ConverteArea(double cm2);
double ConvertePorArea(double porCm2);

double PressaoParaPolH2O(double v);
// A pressure in `unidade` to PolH2O and back, with the exact factors (no display rounding): what
// keeps a stored pressure the same pressure when the unit changes.
double PressaoEmPolH2O(double v, const QString& unidade);
double PressaoDePolH2O(double polH2O, const QString& unidade);
double ConvertePressaoEntre(double v, const QString& de, const QString& para);
// A test pressure as a box shows it in the current unit: whole numbers plain in PolH2O, mBar and
// mmHg (else one decimal); kPa and PSI with one or two decimals.
QString TextoPressaoTeste(double v);
double VelocidadeParaMS(double v);
double ComprimentoParaMM(double v);
double AreaParaCm2(double v);

double ContagemParaPolH2O(double contagem);
int PolH2OParaSetPoint(double polH2O);

// Unit text of a point variable (codes 20..35); empty for any other code.
QString UnidadeDaVariavel(int codigo);
// A stored point value (base units) converted for display.
double ValorParaExibir(double valor, int codigo);
