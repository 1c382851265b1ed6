// The tests in the comparison slots: "Abrir Teste..." into the first free slot, and the list of
// what the slots held at shutdown (its own small file beside the settings), loaded again at the
// next start.
#pragma once

#include "base/avisos.h"
#include "records/arquivoteste.h"

#include <QString>
#include <QStringList>

class cCorridas;

// Where the list is kept (under the data root's Config folder).
QString CaminhoTestesAbertos();

// Slot a test opened now goes into: the first without a test, never slot 0 while a new test is
// prepared or captured there; -1 when every slot is taken.
int PrimeiroSlotLivre(const cCorridas& corridas);

// "Arquivo > Abrir Teste...": the file dialog, then the first free slot, or the operator picks
// which test to replace. The slot that received the test becomes the one in use.
ResultadoArquivo AbreTesteEmSlotLivre(cCorridas& corridas, cAvisos& avisos);

// Writes which stored test each slot holds (only slots whose test is a file on disk), which
// slot is in use and which are hidden. False when the file could not be written.
bool GravaTestesAbertos(const cCorridas& corridas, const QString& caminho = CaminhoTestesAbertos());

// Loads the listed tests into their slots. Returns the files that are no longer there (they are
// skipped); a missing or unreadable list loads nothing.
QStringList RestauraTestesAbertos(cCorridas& corridas, const QString& caminho = CaminhoTestesAbertos());

// One line for the state text naming the tests that were not found.
QString TextoTestesAusentes(const QStringList& ausentes);
