#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <random>

// Offsets of the controller settings (INPFLASH) block that the model obeys.
namespace Ajuste {
enum : int {
    MododeOperacao = 1,
    CargaAjustada = 2,
    SetPointTorque = 10,
    PID_Kp = 12,
    PID_Ki = 14,
    PID_Kd = 16,
    PID_SaidaMax = 18,
    ModoSteper = 22,
    Step = 23,
    Tamanho = 30,
};
}

// What the sensors read at one instant, in the units of the real-time block.
struct Medidas {
    int contagemFluxo = 0, contagemTeste = 0, contagemAux = 0; // 10-bit sensor counts
    int potencia = 0;    // fan power, tenths of %
    int swirl = 0;       // swirl-meter count
    int pressaoAtm = 0;  // tenths of kPa
    int temperatura = 0; // tenths of degC
    std::array<int, 3> analogicas{};
    int passosPendentes = 0;
    bool ventiladorLigado = false;
    bool discoMovendo = false;
};

// A flow bench with a cylinder head on it: a fan whose depression the controller
// regulates, the head and one orifice of the disc in series, and the disc stepper.
// Flow through a restriction is k * sqrt(dp), so with the same air through both
// the fan's depression splits between head and orifice by their conductances.
// Time is in seconds; random wander comes from a seeded generator.
class Modelo {
public:
    static constexpr int NumOrificios = 6;

    explicit Modelo(uint32_t semente);

    void avancar(double t, const QByteArray &ajustes);
    // A settings write covering [inicio, fim): starts the stepper when asked to.
    void escrita(int inicio, int fim, const QByteArray &ajustes);
    Medidas medir(); // draws sensor noise

    void definirLevante(double mm) { levante_ = mm; }
    // A lift sensor on analog input `entrada` (0 or 1; -1 none) giving `voltsPorMm` volts per mm.
    void definirSensorLevante(int entrada, double voltsPorMm)
    {
        sensorLevante_ = entrada;
        voltsPorMm_ = voltsPorMm;
    }
    // Volts per count of the controller's 10-bit analog inputs.
    static constexpr double VoltsPorContagem = 0.00487585533;
    double levante() const { return levante_; }
    // A calibration plate instead of the head: flows `cfm` at 10 inches of water; 0 = head.
    void definirPlaca(double cfm) { placa_ = cfm; }

    static double constanteAdmissao(int orificio);
    static double constanteExaustao(int orificio);
    static int posicaoBase(int orificio);
    int orificio() const; // 1..6, or 0 when the disc blocks the air path
    int posicao() const { return posicao_; }

    // Sensor count <-> inches of water, as the PC side converts them.
    static double contagemParaPolH2O(double n) { return n * 0.043589902 - 1.787186; }
    static double polH2OParaContagem(double p) { return (p + 1.787186) / 0.043589902; }

private:
    void passo(double dt, const QByteArray &ajustes);
    double condutanciaCabecote() const;
    double fracaoTeste() const; // share of the fan depression seen as test pressure
    double ruido(double sigma);
    void vaguear(int &valor, int centro, int raio);

    std::mt19937 gerador_;
    double tempo_ = 0;
    double depressao_ = 0; // fan depression, inches of water
    double levante_ = 5;   // mm
    double placa_ = 0;
    int posicao_ = 0;      // disc position, steps
    int pendentes_ = 0;
    int sentido_ = 1;
    double fracaoPasso_ = 0;
    double proximaVagueada_ = 0;
    bool ligado_ = false;
    int pressaoAtm_ = 930, temperatura_ = 250;
    std::array<int, 3> analogicas_{205, 512, 102};
    int sensorLevante_ = -1;
    double voltsPorMm_ = 0.2;
};
