// Hands work to other programs: starts a program with an argument list (never through a shell)
// or asks the desktop to open an address. Tests swap the functions for recorders.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

struct cLancador {
    // Starts the program detached with exactly these arguments; true when it started.
    std::function<bool(const QString& programa, const QStringList& argumentos)> iniciaPrograma;
    // Opens a file or web address with the desktop's associated program.
    std::function<bool(const QUrl& endereco)> abreEndereco;
    // Full path of an executable found on PATH, or empty.
    std::function<QString(const QString& nome)> localizaPrograma;
    // False when the desktop surely has no program for this MIME type (unset: unknown).
    std::function<bool(const QString& tipo)> temAssociacao;
};

// The launcher every launch goes through.
cLancador& Lancador();
// The real launcher (QProcess::startDetached, QDesktopServices, QStandardPaths).
cLancador LancadorPadrao();
