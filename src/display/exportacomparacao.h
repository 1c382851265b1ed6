// The comparison as a spreadsheet: every visible slot's points with the results table's columns,
// the derived quantities included, one row per point.
#pragma once

#include "display/grafico.h"
#include "records/motor.h"
#include "records/registros.h"

#include <QStringList>

#include <array>

class cAvisos;

// Lines of the file (";" between cells, numbers in the user's notation); names are the slots'
// display names.
// When a test has engine data, its figures follow in a section of their own.
QStringList LinhasComparacaoCsv(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis,
                                const std::array<QString, NumCurvas>& nomes,
                                double limiteVelocidadeMS = LimiteVelocidadePortaPadraoMS);

// Asks for a file name and writes it; messages for nothing to export and a failed write.
// True when written.
bool ExportaComparacaoCsv(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis,
                          const std::array<QString, NumCurvas>& nomes, cAvisos& avisos,
                          double limiteVelocidadeMS = LimiteVelocidadePortaPadraoMS);
