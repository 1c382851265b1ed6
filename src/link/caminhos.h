// Where ports and folders live on this machine.
#pragma once

#include <QString>

// Device path of serial port n ("COM" + n).
QString CaminhoPorta(int numero);
// True when the device of port n exists; never opens it.
bool PortaExiste(int numero);
// The program's folder (pictures, debug.ini, manual), ending with "/".
QString PastaPrograma();
// The data root, ending with "/".
QString RaizDados();
