#include "modelo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Passo = 0.005;          // integration step, s
constexpr double Constante = 0.5;        // regulation lag, s
constexpr double DepressaoMaxima = 80;   // fan depression at full power, inches of water
constexpr double PassosPorSegundo = 2000;
constexpr int Curso = 3100;              // disc travel between its stops, steps
constexpr int Tolerancia = 100;          // steps off a base position that still line up
constexpr int ContagemMaxima = 1023;     // 10-bit sensors

// Flow constants put each orifice's nominal flow (25 ... 420 cfm) at 25 inches of
// water: high on the sensor's 42.8-inch range, with room above it for the PC's
// overflow check (up to 127 % of nominal on the smallest orifice).
constexpr std::array<double, Modelo::NumOrificios> Admissao{5.0, 10.0, 20.0, 40.0, 60.0, 84.0};
constexpr std::array<double, Modelo::NumOrificios> Exaustao{4.9, 9.8, 19.6, 39.2, 58.8, 82.3};
constexpr std::array<int, Modelo::NumOrificios> Bases{0, 232, 808, 1384, 1960, 2536};

int palavra(const QByteArray &bloco, int offset)
{
    return (uint8_t(bloco[offset]) << 8) | uint8_t(bloco[offset + 1]);
}

} // namespace

Modelo::Modelo(uint32_t semente) : gerador_(semente) {}

double Modelo::constanteAdmissao(int orificio) { return Admissao.at(orificio - 1); }
double Modelo::constanteExaustao(int orificio) { return Exaustao.at(orificio - 1); }
int Modelo::posicaoBase(int orificio) { return Bases.at(orificio - 1); }

int Modelo::orificio() const
{
    for (int i = 0; i < NumOrificios; ++i)
        if (std::abs(posicao_ - Bases[i]) <= Tolerancia)
            return i + 1;
    return 0;
}

// Head flow at 28 inches grows with lift and levels off as the port takes over.
double Modelo::condutanciaCabecote() const
{
    const double q = placa_ > 0 ? placa_ / std::sqrt(10.0)
                                : 260.0 * (1 - std::exp(-std::max(levante_, 0.0) / 5.0)) / std::sqrt(28.0);
    return q * q;
}

double Modelo::fracaoTeste() const
{
    const int n = orificio();
    const double a = condutanciaCabecote();
    const double b = n ? Admissao[n - 1] * Admissao[n - 1] : 0.0;
    return a + b > 0 ? b / (a + b) : 0.0;
}

double Modelo::ruido(double sigma)
{
    return std::normal_distribution<double>(0, sigma)(gerador_);
}

void Modelo::vaguear(int &valor, int centro, int raio)
{
    valor = std::clamp(valor + std::uniform_int_distribution<int>(-1, 1)(gerador_),
                       centro - raio, centro + raio);
}

void Modelo::avancar(double t, const QByteArray &ajustes)
{
    if (t - tempo_ > 10) { // long idle: settle in one go
        passo(t - 10 - tempo_, ajustes);
        tempo_ = t - 10;
    }
    while (tempo_ + Passo <= t) {
        passo(Passo, ajustes);
        tempo_ += Passo;
        if (tempo_ >= proximaVagueada_) {
            proximaVagueada_ = tempo_ + 1;
            vaguear(pressaoAtm_, 930, 6);
            vaguear(temperatura_, 250, 8);
            vaguear(analogicas_[0], 205, 4);
            vaguear(analogicas_[1], 512, 4);
            vaguear(analogicas_[2], 102, 4);
        }
    }
}

void Modelo::passo(double dt, const QByteArray &ajustes)
{
    if (pendentes_ > 0) {
        fracaoPasso_ += PassosPorSegundo * dt;
        const int n = int(std::min<double>(fracaoPasso_, pendentes_));
        fracaoPasso_ -= n;
        pendentes_ -= n;
        // Against a stop the motor keeps stepping but the disc stays put.
        posicao_ = std::clamp(posicao_ + sentido_ * n, 0, Curso);
    }

    const int modo = uint8_t(ajustes[Ajuste::MododeOperacao]);
    ligado_ = modo != 0;
    const double saidaMax = std::min(palavra(ajustes, Ajuste::PID_SaidaMax) * 0.001, 1.0);
    const double maxima = DepressaoMaxima * saidaMax * saidaMax;
    double alvo = 0;
    if (modo == 4) {
        // Pressure regulation. The controller holds one count under the set-point,
        // which the PC's fine adjustment (default +1 count) makes up for.
        const bool regula = palavra(ajustes, Ajuste::PID_Kp) || palavra(ajustes, Ajuste::PID_Ki);
        const double p = std::max(0.0, contagemParaPolH2O(palavra(ajustes, Ajuste::SetPointTorque) - 1));
        const double f = fracaoTeste();
        alvo = !regula ? depressao_ : f > 0 ? std::min(p / f, maxima) : maxima;
    } else if (modo != 0) {
        // Open loop: any other mode drives the fan at the set power.
        const double carga = std::min(palavra(ajustes, Ajuste::CargaAjustada) * 0.001, saidaMax);
        alvo = DepressaoMaxima * carga * carga;
    }
    depressao_ += (alvo - depressao_) * (1 - std::exp(-dt / Constante));
}

void Modelo::escrita(int inicio, int fim, const QByteArray &ajustes)
{
    if (inicio > Ajuste::ModoSteper || fim <= Ajuste::ModoSteper)
        return;
    const int modo = uint8_t(ajustes[Ajuste::ModoSteper]);
    if (modo != 1 && modo != 2)
        return;
    pendentes_ = palavra(ajustes, Ajuste::Step);
    sentido_ = modo == 1 ? 1 : -1;
    fracaoPasso_ = 0;
}

Medidas Modelo::medir()
{
    const auto contagem = [&](double p, double sigma) {
        return int(std::clamp<long>(std::lround(polH2OParaContagem(p) + ruido(sigma)), 0, ContagemMaxima));
    };
    const double f = fracaoTeste();
    const double teste = f * depressao_;
    const double fluxo = (1 - f) * depressao_;
    const double vazao = std::sqrt(condutanciaCabecote() * teste); // cfm
    const double pitot = vazao > 0 ? 0.5 * teste : 0.0; // pitot in the port

    Medidas m;
    m.contagemTeste = contagem(teste, 0.35);
    m.contagemFluxo = contagem(fluxo, 0.35 + 0.003 * fluxo / 0.043589902);
    m.contagemAux = contagem(pitot, 0.35);
    const double potencia = std::sqrt(depressao_ / DepressaoMaxima) * 1000;
    m.potencia = int(std::clamp<long>(std::lround(potencia + (potencia > 1 ? ruido(1.5) : 0.0)), 0, 1000));
    m.swirl = int(std::clamp<long>(std::lround(40 * vazao + ruido(1 + 0.2 * vazao)), 0, 65535));
    m.pressaoAtm = pressaoAtm_;
    m.temperatura = temperatura_;
    m.analogicas = analogicas_;
    // The lift sensor reads the lift, with a count of noise now and then.
    if (sensorLevante_ == 0 || sensorLevante_ == 1) {
        const double contagem = levante_ * voltsPorMm_ / VoltsPorContagem;
        m.analogicas[size_t(sensorLevante_)] =
            int(std::clamp<long>(std::lround(contagem + ruido(0.3)), 0, 1023));
    }
    m.passosPendentes = std::min(pendentes_, 65535);
    m.ventiladorLigado = ligado_;
    m.discoMovendo = pendentes_ > 0;
    return m;
}
