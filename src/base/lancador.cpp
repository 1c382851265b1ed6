#include "base/lancador.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

cLancador LancadorPadrao()
{
    cLancador l;
    l.iniciaPrograma = [](const QString& programa, const QStringList& argumentos) {
        return QProcess::startDetached(programa, argumentos);
    };
    l.abreEndereco = [](const QUrl& endereco) { return QDesktopServices::openUrl(endereco); };
    l.localizaPrograma = [](const QString& nome) { return QStandardPaths::findExecutable(nome); };
    return l;
}

cLancador& Lancador()
{
    static cLancador lancador = LancadorPadrao();
    return lancador;
}
