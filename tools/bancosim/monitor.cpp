/*
 * Simulates the controller's resident monitor over one 64 KiB byte image. The constructor seeds
 * the flash area with a fill pattern, identity strings and a programmed last word. The caller uses
 * tamanhoComando to gather a whole command, then executar decodes and runs it. RAM writes, memory
 * reads, flash erase and flash programming all act on the same image. Erase and programming go
 * ahead only when the four bytes at the arming area match the configured word. That area lies in
 * RAM, so reiniciar drops the arming. definirDefeito and falharGravacao inject faults into
 * programming.
 */
#include "monitor.h"

using namespace std::chrono_literals;

namespace {
const QByteArray Ok("\xE0\x00\x3E", 3);
const QByteArray Recusado("\xE0\x01\x3E", 3);
const QByteArray Sonda("\xE1\x00\x3E", 3);
constexpr int FimRam = 0x0FFF;
constexpr int EnderecoProduto = 0xFE90;
constexpr int EnderecoRevHardware = 0xFEB8;
constexpr int EnderecoRevMonitor = 0xFEFE;
constexpr auto TempoApagamento = 50ms;

// Copies b into mem_ from endereco on; every caller here writes inside the 64 KiB image.
void grava(std::vector<uint8_t> &mem, int endereco, const QByteArray &b)
{
    for (int i = 0; i < b.size(); ++i)
        mem[size_t(endereco + i)] = uint8_t(b[i]);
}
} // namespace

MonitorResidente::MonitorResidente(const QByteArray &codigo, const QByteArray &serie,
                                   const QByteArray &revHardware, const Palavras &palavras)
    : mem_(0x10000, 0), palavras_(palavras)
{
    // The firmware it came with: some program bytes, its identity and the reset vector.
    for (int a = InicioFlash; a <= FimFlash; ++a)
        mem_[size_t(a)] = uint8_t((a * 7 + 3) & 0xFF);
    // The identity area starts erased, so bytes the writes below leave alone read as blank flash.
    for (int a = 0x4400; a < 0x4500; ++a)
        mem_[size_t(a)] = 0xFF;
    // The code is cut to 11 bytes so it cannot run into the bytes written at 0x4410.
    grava(mem_, 0x4400, codigo.left(11));
    grava(mem_, 0x4410, QByteArray("0102") + revHardware.left(2));
    grava(mem_, 0x44F0, "154");
    // Programming the last word of flash makes aplicacaoValida true from the start.
    grava(mem_, 0xF7FE, QByteArray("\x40\x00", 2));
    grava(mem_, EnderecoRevMonitor, "01");
    definirIdentidade(codigo, serie);
    definirRevHardware(revHardware);
}

void MonitorResidente::definirIdentidade(const QByteArray &codigo, const QByteArray &serie)
{
    // Padded or cut to exactly 27 bytes, so a shorter identity fully overwrites a longer earlier
    // one.
    grava(mem_, EnderecoProduto, (codigo + ' ' + serie).leftJustified(27, ' ', true));
}

void MonitorResidente::definirRevHardware(const QByteArray &rev)
{
    // Kept at exactly two characters; areaArmacao reads the last one.
    revHardware_ = rev.leftJustified(2, ' ', true);
    grava(mem_, EnderecoRevHardware, revHardware_);
}

void MonitorResidente::reiniciar()
{
    // Only 0x0000-0x0FFF is cleared; flash and the identity bytes survive a restart.
    std::fill(mem_.begin(), mem_.begin() + FimRam + 1, 0);
}

QByteArray MonitorResidente::flash() const
{
    return QByteArray(reinterpret_cast<const char *>(mem_.data()) + InicioFlash, FimFlash - InicioFlash + 1);
}

bool MonitorResidente::aplicacaoValida() const
{
    // Valid unless both last bytes read 0xFF, so after a B6 erase this is false until that word is
    // programmed again.
    return mem_[FimFlash - 1] != 0xFF || mem_[FimFlash] != 0xFF;
}

QByteArray MonitorResidente::revisaoFirmware() const
{
    return QByteArray(reinterpret_cast<const char *>(mem_.data()) + 0x44F0, 3);
}

int MonitorResidente::areaArmacao() const
{
    // The last revision character picks the arming address. A digit below 3, or a non-digit, gives
    // 0x0400 ("02" → 0x0400); 3 and above give 0x0800 ("04" → 0x0800).
    const char c = revHardware_.isEmpty() ? '0' : revHardware_.back();
    const int v = (c >= '0' && c <= '9') ? c - '0' : 0;
    return (v < 3 ? 0x04 : 0x08) << 8;
}

bool MonitorResidente::armado(const QByteArray &palavra) const
{
    const int a = areaArmacao();
    // The arming area lies inside RAM, so only A2 writes can set it.
    return palavra.size() == 4
           && QByteArray(reinterpret_cast<const char *>(mem_.data()) + a, 4) == palavra;
}

int MonitorResidente::tamanhoComando(const QByteArray &cmd) const
{
    switch (uint8_t(cmd[0])) {
    case 0xA2:
    case 0xA7:
        return 4;
    case 0xA8:
        // Until the count byte has arrived, 4 is asked for. After that cmd[3] is the data length
        // minus one, so cmd[3] = 0x0F gives 4 + 16 = 20 bytes.
        return cmd.size() < 4 ? 4 : 4 + uint8_t(cmd[3]) + 1;
    default:
        return 1;
    }
}

MonitorResidente::Resultado MonitorResidente::executar(const QByteArray &cmd)
{
    // Big-endian address from bytes 1 and 2; 0 for shorter commands, which never use it.
    const int endereco = cmd.size() >= 3 ? (uint8_t(cmd[1]) << 8) | uint8_t(cmd[2]) : 0;
    switch (uint8_t(cmd[0])) {
    case 0x0D:
        return {"MON", Sonda, true};
    case '!':
        return {"!", {}};
    case 0xB4:
        return {"RESET", {}, false, 0ms, true};
    case 0xA2:
        // Only RAM (0x0000-0x0FFF) is writable this way.
        if (endereco > FimRam)
            return {"A2", Recusado, true};
        mem_[size_t(endereco)] = uint8_t(cmd[3]);
        return {"A2", Ok, true};
    case 0xA7: {
        // Reads 1 to 256 bytes. The bound keeps the read inside the image, and the data precede
        // the Ok bytes.
        const int n = uint8_t(cmd[3]) + 1;
        if (endereco + n > 0x10000)
            return {"A7", Recusado, true};
        return {"A7", QByteArray(reinterpret_cast<const char *>(mem_.data()) + endereco, n) + Ok, true};
    }
    case 0xA8: {
        const QByteArray dados = cmd.mid(4);
        // Both ends are inclusive: 16 bytes at 0xF7F0 end at 0xF7FF and are accepted.
        if (!armado(palavras_.escrita) || endereco < InicioFlash || endereco + dados.size() - 1 > FimFlash)
            return {"A8", Recusado, true};
        // A countdown: falharGravacao(3) lets two block writes through and refuses the third. The
        // counter then stays at 0.
        if (falharGravacao_ > 0 && --falharGravacao_ == 0)
            return {"A8", Recusado, true};
        // Programming only clears bits; a bad cell reads back wrong.
        for (int i = 0; i < dados.size(); ++i) {
            uint8_t &celula = mem_[size_t(endereco + i)];
            // ANDing means writing over a cell that is not erased leaves the AND of old and new
            // bytes.
            celula &= uint8_t(dados[i]);
            if (endereco + i == defeito_)
                celula ^= 0x01;
        }
        return {"A8", Ok, true};
    }
    case 0xB6:
        if (!armado(palavras_.apagamento))
            return {"B6", Recusado, true};
        // Erase blanks the whole area, reset word included, and the reply waits TempoApagamento
        // before it is sent.
        std::fill(mem_.begin() + InicioFlash, mem_.begin() + FimFlash + 1, 0xFF);
        return {"B6", Ok, true, TempoApagamento};
    default:
        // Anything else gets the monitor's prompt.
        return {"MON", Sonda, true};
    }
}
