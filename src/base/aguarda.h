// Waits that keep the event loop running, measured on a monotonic clock.
#pragma once

#include <functional>

// Processes events until condicao() is true or limiteMs has passed; returns condicao()'s last value.
// A negative limit waits without a deadline.
bool AguardaCondicao(const std::function<bool()>& condicao, int limiteMs);
// Processes events for ms milliseconds.
void AguardaProcessando(int ms);
// Depth of nested waits now running (the shutdown path needs to know).
int ProfundidadeEspera();
