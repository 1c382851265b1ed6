// The maker's settings: the monitor's arming words and the byte scramble of ".ser" firmware
// files. Kept in Config/Fabricante.ini (one value per line) so they can follow the maker
// without a new program; the defaults come from padroesfabricante.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

using TabelaEmbaralhamento = std::array<quint8, 256>;

struct cFabricante {
    QByteArray PalavraApagamento;
    QByteArray PalavraEscrita;
    QByteArray PalavraProtecao;
    // Byte i of a ".ser" line stands for Embaralhamento[i] of the plain line (an involution).
    TabelaEmbaralhamento Embaralhamento{};

    static cFabricante Padrao();
};

// The default scramble: printable characters paired with each other, everything else kept.
TabelaEmbaralhamento EmbaralhamentoPadrao();
// True when the table is its own inverse.
bool EmbaralhamentoValido(const TabelaEmbaralhamento& tabela);
// True for four printable characters, no space.
bool PalavraValida(const QByteArray& palavra);

// Config/Fabricante.ini under the data root.
QString CaminhoFabricante();
// The four lines of the file for these values.
QStringList LinhasFabricante(const cFabricante& f);
// Reads the file. Missing: the defaults are written and used. A faulty line: its default is
// used, the file is written again with the values in use, and problemas names the line.
cFabricante CarregaFabricante(const QString& caminho, QStringList* problemas = nullptr);
