/*
 * Builds the real launcher, whose four functions call Qt's process, desktop-services and path
 * lookups, and keeps one process-wide instance that Lancador returns by reference so its members
 * can be replaced.
 */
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
    // xdg-open starts (and reports success) even when nothing can show the file: ask first.
    l.temAssociacao = [](const QString& tipo) {
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        // Without xdg-mime nothing can be asked, so an association is assumed.
        if (xdgMime.isEmpty()) return true;
        QProcess p;
        p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), tipo});
        // A query still running after 3 seconds is killed and its answer treated as unknown, that
        // is, as an association.
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(1000);
            return true;
        }
        // xdg-mime prints the default application for the type; empty output means there is none.
        return !p.readAllStandardOutput().trimmed().isEmpty();
    };
    return l;
}

cLancador& Lancador()
{
    static cLancador lancador = LancadorPadrao();
    return lancador;
}
