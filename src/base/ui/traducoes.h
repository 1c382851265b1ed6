// Qt's own dialogs in Portuguese: the qtbase_pt_BR translation plus the few texts it lacks (the
// file dialog's type column reads "Folder" otherwise).
#pragma once

#include <QString>

// Installs both translators on the running application; call once, after it exists.
void InstalaTraducoes();
// The supplement's text for a Qt text (empty when it has none).
QString TraducaoComplementar(const char* contexto, const char* texto);
