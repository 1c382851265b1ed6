// Options of hands-free tests: automatic capture once the flow has been stable for a set time,
// and the capture and test-saved sounds. Kept in their own small file (Config/MaosLivres.ini,
// one value per line) so Config.ini keeps its line layout; without that file everything is off
// except the sounds.
#pragma once

#include "settings/faixas.h"

#include <QString>
#include <QStringList>

class cAvisos;

namespace Faixa {
// Seconds the flow must stay stable before an automatic capture.
inline constexpr cFaixa TempoEstavel{1, 30, true};
} // namespace Faixa

struct cOpcoesMaosLivres {
    bool CapturaAutomatica = false;
    int TempoEstavel = 3;
    bool Sons = true;
    bool operator==(const cOpcoesMaosLivres&) const = default;
};

QString CaminhoOpcoesMaosLivres();
// The file's lines for these options.
QStringList LinhasOpcoesMaosLivres(const cOpcoesMaosLivres& o);
// Reads the lines; false (and the defaults of the faulty lines) when one is missing or bad.
bool InterpretaOpcoesMaosLivres(const QStringList& linhas, cOpcoesMaosLivres& o);
// A missing file gives the defaults quietly (an installation from before these options); a
// damaged one gives the defaults, is written again and the operator is told.
void CarregaOpcoesMaosLivres(cOpcoesMaosLivres& o, cAvisos& avisos);
// Atomic write; a failure is reported and returns false.
bool GravaOpcoesMaosLivres(const cOpcoesMaosLivres& o, cAvisos& avisos);
