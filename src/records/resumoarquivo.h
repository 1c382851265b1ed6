// What a stored test is, read from its file's header without opening it into a slot: shown
// beside the file dialog before the operator opens it.
#pragma once

#include <QString>

// Lines of "label: value" (date, mode, type, valve and stem, points, notes); a file that cannot
// be a test file gives the reason instead.
QString ResumoArquivoTeste(const QString& caminho);
