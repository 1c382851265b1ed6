#include "base/manual.h"

#include "base/caminhos.h"
#include "base/avisos.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

QString CaminhoManual() { return PastaPrograma() + QStringLiteral("Manuais/Manual_Tavrino.pdf"); }

void AbreManual(const QString& caminho, int pagina, cAvisos& avisos)
{
    // Readers that take a page on the command line; arguments go as a list, never through a shell.
    const QString p = QString::number(pagina);
    const struct {
        const char* programa;
        QStringList argumentos;
    } leitores[] = {
        {"evince", {QStringLiteral("-p"), p, caminho}},
        {"okular", {QStringLiteral("-p"), p, caminho}},
        {"zathura", {QStringLiteral("-P"), p, caminho}},
    };
    for (const auto& l : leitores) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(l.programa));
        if (!exe.isEmpty() && QProcess::startDetached(exe, l.argumentos)) return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(caminho))) avisos.Mensagem(QStringLiteral("Erro no Arquivo de ajuda."));
}
