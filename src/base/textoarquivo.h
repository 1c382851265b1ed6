// Text files as the program keeps them: Windows-1252 with CR LF on every platform, written
// through a temporary file renamed over the target so the old file survives any failure.
#pragma once

#include <QString>
#include <QStringList>

// What to do with a character Windows-1252 lacks.
enum class CaracteresInvalidos {
    Recusa,   // nothing is written
    Substitui // written as "?" and listed in cGravacaoTexto::trocados
};

struct cGravacaoTexto {
    enum Estado { Gravado, CaractereInvalido, CodificacaoIndisponivel, FalhaArquivo };
    Estado estado = Gravado;
    // Characters written as "?".
    QString trocados;
    // The file error (QFileDevice::FileError) and its text on FalhaArquivo.
    int codigo = 0;
    QString erro;
    bool Ok() const { return estado == Gravado; }
};

// Encodes as Windows-1252. ok is false when the code page is missing, or on a character it
// lacks under Recusa.
QByteArray CodificaWindows1252(const QString& texto, CaracteresInvalidos politica, QString& trocados, bool& ok);

// Writes the text (line ends already in it) atomically.
cGravacaoTexto GravaTexto(const QString& caminho, const QString& texto, CaracteresInvalidos politica);

// Writes lines, each ending in CR LF, refusing characters the code page lacks. Returns an empty
// text on success, else what went wrong.
QString GravaLinhasTexto(const QString& caminho, const QStringList& linhas);
// Reads a CR LF text file into lines (lines end only at CR LF): Windows-1252, or UTF-8 when the
// file is valid UTF-8 with some non-ASCII byte (a text editor saved it so). False when it cannot
// be read or is larger than limiteBytes.
bool LeLinhasTexto(const QString& caminho, QStringList& linhas, qint64 limiteBytes = 1 << 20);
// The same reading of bytes already in memory.
QStringList DecodificaLinhasTexto(const QByteArray& dados);
// Reads a whole file of at most limiteBytes; false when it cannot be read or is larger.
bool LeBytesArquivo(const QString& caminho, QByteArray& dados, qint64 limiteBytes = 1 << 20);
