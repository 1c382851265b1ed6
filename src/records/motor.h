// Engine figures a port's test stands for: mean flow over the cam's lift curve, the power the
// port can support and the port velocity at peak power. Base units throughout (mm, cm², cfm,
// inH2O, m/s, hp); the caller converts for display. A figure that cannot be worked out is NaN.
#pragma once

#include "records/registros.h"

#include <QPointF>
#include <QStringList>
#include <QVector>

#include <limits>

// Engine data typed with a test (all base units). A value <= 0 (or NaN) means "not given".
struct cDadosMotor {
    int Cilindros = 0;
    double DiametroCilindroMM = 0;   // bore
    double CursoMM = 0;              // stroke
    int ValvulasPorCilindro = 0;     // intake (or exhaust, for an exhaust test) valves per cylinder
    double RotacaoPotencia = 0;      // rpm of peak power
    double LevanteCameMM = 0;        // cam's max valve lift
    double DuracaoCameGraus = 0;     // crank degrees
    int ReferenciaDuracao = 0;       // 0 = advertised (at 0 lift), 1 = at 0.050 in (1.27 mm), 2 = at 1 mm
    double AreaPortaCm2 = 0;         // port's minimum cross-section (of the port as tested)
    // Nothing given at all (the duration reference is a choice, not a value).
    bool Vazio() const;
};

// Lift the duration is measured at: 0, 1.27 or 1 mm; an unknown reference is the advertised one.
double LevanteReferenciaMM(int referenciaDuracao);

// Valve lift at crank angle theta (0..duration): a raised cosine from the reference lift h to the
// cam's lift L at mid-duration and back, h + (L - h)(1 - cos(2 pi theta / D)) / 2. NaN outside the
// duration, without lift or duration, or when L <= h.
double LevanteDoCame(const cDadosMotor& m, double thetaGraus);

// Mean flow (cfm) over the cam's lift curve. The test's points (x = lift mm, y = flow cfm) are
// joined linearly from (0, 0) (or the measured point at lift 0) and held at the highest lift's flow
// above it; points may come unsorted, repeated lifts are averaged, NaN entries and negative lifts
// skipped. NaN without lift or duration, or with no point of positive lift.
double FluxoMedioCame(const QVector<QPointF>& pontosLevanteFluxo, const cDadosMotor& m);

// Flow at 28 inH2O from a flow at another pressure: q x sqrt(28 / p). NaN when p <= 0.
double FluxoA28(double qCfm, double pressaoPolH2O);

// Ports of the cylinder the tested flow stands for: ValvulasPorCilindro / valves tested when the
// test flowed fewer valves than the cylinder has (valvulasTestadas >= 1), else 1.
double FatorValvulas(const cDadosMotor& m, int valvulasTestadas);

// Power the intake ports can support, estimate: 0.257 hp per cfm at 28 inH2O per cylinder. NaN
// without cylinders or flow.
double PotenciaEstimadaHp(double q28MaxCfm, const cDadosMotor& m, int valvulasTestadas);
inline constexpr double KwPorHp = 0.745699872;

// Mean piston speed (m/s) at the speed of peak power: 2 x stroke x rpm / 60. NaN without them.
double VelocidadeMediaPistaoMS(const cDadosMotor& m);
// Mean port velocity at the speed of peak power (m/s): piston area x mean piston speed / (port
// area x FatorValvulas). NaN when bore, stroke, rpm or port area not given.
double VelocidadeMediaPortaMS(const cDadosMotor& m, int valvulasTestadas);
// Engine speed (rpm) at which that velocity reaches limiteMS (it is linear in rpm).
double RotacaoNoLimite(const cDadosMotor& m, int valvulasTestadas, double limiteMS);
inline constexpr double LimiteVelocidadePortaPadraoMS = 73.152; // 240 ft/s

// Change of a figure against the reference's, in %; NaN when either is NaN or ref == 0.
double VariacaoPercentual(double valor, double referencia);

// All engine figures of one test, so the panel, the report and the CSV export agree.
struct cFigurasMotor {
    static constexpr double Nada = std::numeric_limits<double>::quiet_NaN();
    double FluxoMedioCfm = Nada;     // mean flow over the cam curve, at the target pressure
    double PotenciaHp = Nada;        // intake only
    double VelocidadePortaMS = Nada; // intake only
    double RotacaoLimite = Nada;     // intake only
};

// Figures of a slot's test from its rows 1..Pontos: lift = opening (29), flow at the target
// pressure (33) for the mean flow; highest flow (28) brought to 28 inH2O from its test pressure
// (27) for the power. Valves tested from the header (empty: 1). An exhaust test gets only the mean
// flow; a test in degrees gets nothing.
cFigurasMotor FigurasMotor(const cRegistrosTeste& r, int slot, const cDadosMotor& m, double limiteMS);

// ---- Engine data kept with a test --------------------------------------------------------------

// Header fields of the engine data, in the order of cDadosMotor, with their keys beside the file.
struct cCampoMotor {
    int campo;
    const char* chave;
};
inline constexpr cCampoMotor CamposMotor[] = {
    {cRegistrosTeste::Cilindros, "Cilindros"},           {cRegistrosTeste::DiametroCilindro, "DiametroCilindro"},
    {cRegistrosTeste::Curso, "Curso"},                   {cRegistrosTeste::ValvulasPorCilindro, "ValvulasPorCilindro"},
    {cRegistrosTeste::RotacaoPotencia, "RotacaoPotencia"}, {cRegistrosTeste::LevanteCame, "LevanteCame"},
    {cRegistrosTeste::DuracaoCame, "DuracaoCame"},       {cRegistrosTeste::ReferenciaDuracao, "ReferenciaDuracao"},
    {cRegistrosTeste::AreaPorta, "AreaPorta"}};

// The engine data a slot's header holds (nothing given: all zero).
cDadosMotor DadosMotorDosCampos(const cRegistrosTeste::CamposSlot& c);
// Into a header: a value not given is left empty.
void DefineDadosMotorNosCampos(cRegistrosTeste::CamposSlot& c, const cDadosMotor& m);
// Values in the order of CamposMotor as stored texts, and back.
QStringList TextosDadosMotor(const cDadosMotor& m);
cDadosMotor DadosMotorDosTextos(const QStringList& textos);

// The last engine data typed (offered for the next test) and the port velocity limit, kept in
// Config/Motor.ini (a missing or damaged file gives nothing typed and 240 ft/s).
struct cPreferenciasMotor {
    cDadosMotor Ultimo;
    double LimiteVelocidadeMS = LimiteVelocidadePortaPadraoMS;
};
QString CaminhoPreferenciasMotor();
cPreferenciasMotor LePreferenciasMotor();
// Atomic; the error text, empty on success.
QString GravaPreferenciasMotor(const cPreferenciasMotor& p);

