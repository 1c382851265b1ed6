#pragma once

#include <QByteArray>
#include <chrono>
#include <cstdint>
#include <vector>

// The controller's resident monitor: its memory (RAM, the flash program area 0x4000-0xF7FF and
// the identity bytes), the arming area and the commands that probe, read, write RAM, erase and
// program the flash.
class MonitorResidente {
public:
    struct Palavras {
        QByteArray apagamento, escrita, protecao;
    };
    struct Resultado {
        const char *nome;
        QByteArray resposta;
        bool responde = false;
        std::chrono::milliseconds atraso{0};
        bool sair = false; // 0xB4: the controller restarts
    };

    static constexpr int InicioFlash = 0x4000;
    static constexpr int FimFlash = 0xF7FF;

    MonitorResidente(const QByteArray &codigo, const QByteArray &serie, const QByteArray &revHardware,
                     const Palavras &palavras);

    // Bytes the command starting in `cmd` needs in all.
    int tamanhoComando(const QByteArray &cmd) const;
    Resultado executar(const QByteArray &cmd);
    // Power-on: RAM (and with it the arming) is lost.
    void reiniciar();

    QByteArray flash() const;
    // The application starts only when its reset vector (the last word of the area) is programmed.
    bool aplicacaoValida() const;
    // The firmware revision the application reports ("F"), from its identity area.
    QByteArray revisaoFirmware() const;
    QByteArray revHardware() const { return revHardware_; }

    void definirIdentidade(const QByteArray &codigo, const QByteArray &serie);
    void definirRevHardware(const QByteArray &rev);
    // A flash cell that reads back with its lowest bit flipped after programming; -1 clears it.
    void definirDefeito(int endereco) { defeito_ = endereco; }
    // The n-th block program from now is refused (0: none).
    void falharGravacao(int n) { falharGravacao_ = n; }

private:
    int areaArmacao() const;
    bool armado(const QByteArray &palavra) const;

    std::vector<uint8_t> mem_;
    QByteArray revHardware_;
    Palavras palavras_;
    int defeito_ = -1;
    int falharGravacao_ = 0;
};
