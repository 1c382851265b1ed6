// A system brought up against the emulator the way the program comes up: descriptors, the loop
// values the emulator settles with, the live tick running, the port opened and checked.
#pragma once

class cSistema;

// True once the connection line reads "Conectado" and the timers run again (8 s at most).
bool ConectaAoBanco(cSistema& s, int porta = 1, double carga = 10);
