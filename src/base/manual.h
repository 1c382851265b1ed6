// Opens the user's manual at a page with a PDF reader.
#pragma once

#include <QString>

class cAvisos;

// The manual in the program's folder.
QString CaminhoManual();
// Starts a reader on the manual at the page; "Erro no Arquivo de ajuda." when none can be started.
void AbreManual(const QString& caminho, int pagina, cAvisos& avisos);
