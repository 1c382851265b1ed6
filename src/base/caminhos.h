// Where ports and folders live on this machine, and the path text helpers.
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

// File-name part of the first file matching the path (wildcards allowed); empty when none.
QString ArquivoExiste(const QString& caminho);
// Up to and including the last separator ("/" or "\"); empty when there is none.
QString PastaDoCaminho(const QString& caminho);
// After the last separator; the whole text when there is none.
QString NomeDoCaminho(const QString& caminho);
// Root with its separator: "//server/share/" for network paths, else up to the first separator.
QString RaizDoCaminho(const QString& caminho);
// True when the name holds none of \ / : * ? < > | { } % & and the double quote.
bool NomeValido(const QString& nome);
// True for "/" and "\".
inline bool EhSeparador(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }
