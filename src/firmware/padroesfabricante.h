// Default values of the maker's settings that the controller's resident monitor must agree
// with. Header-only and Qt-free so the bench emulator uses the very same values.
#pragma once

namespace PadraoFabricante {

// Words written into the monitor's arming area: the first allows one mass erase, the second
// block programming; the locking word (one character four times) disarms both.
inline constexpr char PalavraApagamento[] = "xE7!";
inline constexpr char PalavraEscrita[] = "wP3@";
inline constexpr char PalavraProtecao[] = "####";

} // namespace PadraoFabricante
