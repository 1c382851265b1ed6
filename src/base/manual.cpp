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

int PaginaManual(SecaoManual secao)
{
    switch (secao) {
    case SecaoManual::Principal: return 1;
    case SecaoManual::Gauges: return 23;
    case SecaoManual::DadosTeste: return 29;
    case SecaoManual::ConfigGerais: return 33;
    case SecaoManual::CalibEntradas: return 35;
    case SecaoManual::Escalas: return 35;
    case SecaoManual::Informacoes: return 36;
    case SecaoManual::Firmware: return 36;
    case SecaoManual::Porta: return 37;
    case SecaoManual::Logo: return 37;
    }
    return 1;
}

void AbreManual(SecaoManual secao, cAvisos& avisos) { AbreManual(CaminhoManual(), PaginaManual(secao), avisos); }
