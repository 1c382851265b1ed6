// Test waits that keep the event loop running, measured on a monotonic clock. The program never
// waits like this: only the tests, which stand in for an operator watching the screen.
#pragma once

#include <functional>

// Processes events until condicao() is true or limiteMs has passed; returns condicao()'s last value.
// A negative limit waits without a deadline.
bool AguardaCondicao(const std::function<bool()>& condicao, int limiteMs);
// Processes events for ms milliseconds.
void AguardaProcessando(int ms);
