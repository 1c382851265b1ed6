// A system brought up against the emulator the way the program comes up: descriptors, the loop
// values the emulator settles with, the live tick running, the port opened and checked.
#pragma once

class cSistema;

// True once the connection line reads "Conectado" and the timers run again (8 s at most).
bool ConectaAoBanco(cSistema& s, int porta = 1, double carga = 10);

#include "link/enlace.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Starts an operation that tells its outcome through a callback and waits for it (limiteMs at
// most, processing events); the outcome, false when none came.
bool Resultado(const std::function<void(std::function<void(bool)>)>& operacao, int limiteMs = 8000);
// Sends a command through the link's queue and waits for its outcome.
ResultadoComando Transacao(cEnlace& e, const QString& nome, int tamanho, int intervaloMs, const QByteArray& bytes,
                           int limiteMs = 4000);
// The fan command as the buttons give it, waited for as the bench takes it: true when the bench
// acknowledged it.
bool Ventilador(cSistema& s, bool desligar);
// "I" with a dynamic test armed, waited for as the operator would watch it: until the sweep
// stops (paused or done); false when it did not start.
bool Varredura(cSistema& s, int limiteMs = 240000);
