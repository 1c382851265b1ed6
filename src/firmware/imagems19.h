// Firmware images: Motorola S1 records (".ser" files scrambled byte by byte) read into the
// controller's program area, and the identity the image carries. Pure functions.
#pragma once

#include "firmware/fabricante.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ImagemS19 {
// The controller's program area: addresses Inicio..Fim; byte i of the image is Inicio + i.
inline constexpr int Inicio = 0x4000;
inline constexpr int Fim = 0xF7FF;
inline constexpr int Tamanho = Fim - Inicio + 1;
inline constexpr int TamanhoBloco = 16;
// Identity fields inside the image (offsets).
inline constexpr int OffsetCodigo = 0x0400;
inline constexpr int OffsetHardware = 0x0410;
inline constexpr int EntradasHardware = 64;
inline constexpr int OffsetRevisao = 0x04F0;
// Files larger than this are not firmware images.
inline constexpr qint64 TamanhoMaximoArquivo = 4 * 1024 * 1024;
} // namespace ImagemS19

// The connected controller as the checks see it.
struct cIdentidadeControlador {
    QString Codigo;      // short form
    QString RevHardware; // two characters
};

struct cCargaS19 {
    bool Ok = false;
    QByteArray Imagem;             // ImagemS19::Tamanho bytes, 0xFF where the file gave nothing
    // Set once the image covered the whole area and its identity was read.
    bool IdentidadeLida = false;
    QString Codigo;                // short form
    QString RevisaoFirmware;
    bool HardwareCompativel = false;
    int LinhaRejeitada = 0;        // first faulty record's line (1 = first line), 0 when none
    // Messages of the compatibility checks, one box each.
    QStringList Mensagens;
    // What is wrong with the file itself, shown under the invalid-file message.
    QString Detalhe;
    // Event log lines.
    QStringList Registro;
};

// One line of a ".ser" file as plain text: every byte replaced by its image, except the line
// breaks and the two bytes the scramble would turn into line breaks.
QByteArray DescrambleSer(const QByteArray& linha, const TabelaEmbaralhamento& tabela);
// The reverse, for whoever makes ".ser" files (the scramble is its own inverse).
QByteArray ScrambleSer(const QByteArray& linha, const TabelaEmbaralhamento& tabela);
// True when the name ends in ".ser" (any case).
bool EhArquivoSer(const QString& nome);

// Reads an image from the file's contents and checks it against the controller.
cCargaS19 CarregaS19(const QByteArray& conteudo, bool ser, const TabelaEmbaralhamento& tabela,
                     const cIdentidadeControlador& controlador);
// The same from a file (size-limited).
cCargaS19 CarregaArquivoS19(const QString& nome, const TabelaEmbaralhamento& tabela,
                            const cIdentidadeControlador& controlador);

// True when the revision is one of the image's 64 two-character hardware entries.
bool VerificaVersaodeHardwareS19(const QByteArray& imagem, const QString& revisao);
// Identity fields of an image (short product code, firmware revision).
QString CodigoDaImagem(const QByteArray& imagem);
QString RevisaoDaImagem(const QByteArray& imagem);

// S1 records of an image (for tests, the emulator and whoever makes image files): one record
// per 16 bytes, blocks of 0xFF left out unless todos is set, with an S0 header and S9 end.
QByteArray GeraS19(const QByteArray& imagem, bool todos = false);
// One S1 record for the bytes at the address, checksum included.
QByteArray RegistroS1(int endereco, const QByteArray& dados);
