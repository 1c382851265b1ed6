#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using Relogio = std::chrono::steady_clock;

// One outgoing burst (a reply or unsolicited bytes), possibly split into pieces.
struct Envio {
    Relogio::time_point inicio;             // earliest start of the first piece
    std::vector<std::string> pecas;         // sent one after the other
    std::chrono::milliseconds intervalo{0}; // pause between pieces
    bool colado = false;                    // last two bytes leave in one write
};

// Writes bursts to the pty master from its own thread, one after the other, paced
// at the line speed of 115200 baud (10 bits per byte) unless pacing is off.
// A pty delivers at once, so without pacing the reader would see no transfer time.
class Transmissor {
public:
    Transmissor();
    ~Transmissor();

    void conectar(int fd);
    // Drops the queue and aborts the burst in progress; the caller may then close fd.
    void desconectar();
    void enfileirar(Envio envio);
    void definirRitmo(bool ligado);

    static constexpr std::chrono::nanoseconds tempoByte{86806}; // 10 bits at 115200 baud

private:
    void laco();
    bool esperar(std::unique_lock<std::mutex> &trava, Relogio::time_point ate, unsigned geracao);
    void escrever(const char *dados, size_t n);

    std::mutex mutex_;
    std::condition_variable sinal_;
    std::deque<Envio> fila_;
    int fd_ = -1;
    unsigned geracao_ = 0;
    bool sair_ = false;
    bool ritmo_ = true;
    Relogio::time_point fimAnterior_{};
    std::thread thread_;
};
