// Text boxes whose text ends up in the program's files (Windows-1252): a character that code
// page cannot hold is taken out as it is typed or pasted, and a notice says which one, so the
// file never receives a "?" in its place.
#pragma once

class QLineEdit;
class QPlainTextEdit;
class cAvisos;

void RecusaForaDoCp1252(QLineEdit* caixa, cAvisos& avisos);
void RecusaForaDoCp1252(QPlainTextEdit* caixa, cAvisos& avisos);
