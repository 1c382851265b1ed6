// Accepted ranges of the settings, shared by the settings file loader and the screens that edit
// them, and the check of a typed value against one.
#pragma once

#include <QString>

struct cFaixa {
    double min;
    double max;
    bool inteiro;
};

namespace Faixa {
inline constexpr cFaixa DentesSwirl{1, 32, true};
inline constexpr cFaixa MaximoEscalaPressao{0, 3000, true};
inline constexpr cFaixa ToleranciaSetPoint{0, 1, false};
inline constexpr cFaixa PressaoTesteAlvo{1, 80, true};
inline constexpr cFaixa AjusteFinoSetPoint{0, 10, true};
inline constexpr cFaixa NumMedidasPadrao{1, 10, true};
inline constexpr cFaixa CorrecaoPosicaoOrificio{-200, 200, true};
inline constexpr cFaixa PressaoPadrao{0, 42, false};
inline constexpr cFaixa LevantePadrao{0, 1, false};
inline constexpr cFaixa FatorOrificio{0, 2, false};
// Gain and offset of an input channel.
inline constexpr cFaixa CalibracaoEntrada{-17999, 18000, false};
} // namespace Faixa

// A typed value checked against its range: ok with the value, or the message that names the
// field and its range.
struct cValorDigitado {
    bool ok = false;
    double valor = 0;
    QString mensagem;
};

// vazioZero: an empty box stands for 0 (the lifts and pressures leave unused rows empty).
cValorDigitado ValidaDigitado(const QString& texto, const cFaixa& faixa, const QString& campo, bool vazioZero = false);
// "entre 1 e 32" with the user's decimal separator.
QString TextoFaixa(const cFaixa& faixa);
