/*
 * Finds the manual and its page map in the program's folder, reads the map on every lookup of a
 * section's page, and opens the PDF through the shared launcher. Each reader in LeitoresPdf found
 * on PATH is tried in order with its own page argument, and the first one that starts ends the
 * search. Failing all of them, the desktop's association opens the file without a page. Problems
 * reach the operator through cAvisos.
 */
#include "base/manual.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/lancador.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QUrl>

QString CaminhoManual() { return PastaPrograma() + QStringLiteral("Manuais/Manual_Tavrino.pdf"); }
QString CaminhoPaginasManual() { return PastaPrograma() + QStringLiteral("Manuais/paginas.txt"); }

QList<cLeitorPdf> LeitoresPdf(const QString& caminho, int pagina)
{
    // Each reader takes the page in its own way: "-p" for evince and okular, "-P" for zathura, a
    // "#page" suffix for qpdfview, and a second argument for mupdf.
    const QString p = QString::number(pagina);
    return {
        {QStringLiteral("evince"), {QStringLiteral("-p"), p, caminho}},
        {QStringLiteral("okular"), {QStringLiteral("-p"), p, caminho}},
        {QStringLiteral("zathura"), {QStringLiteral("-P"), p, caminho}},
        {QStringLiteral("qpdfview"), {QStringLiteral("--unique"), caminho + QLatin1Char('#') + p}},
        {QStringLiteral("mupdf"), {caminho, p}},
    };
}

void AbreManual(const QString& caminho, int pagina, cAvisos& avisos)
{
    cLancador& lancador = Lancador();
    // A missing manual would only make the reader complain in English.
    if (!QFileInfo(caminho).isFile()) {
        avisos.Mensagem(QStringLiteral("Erro no Arquivo de ajuda."));
        return;
    }
    for (const cLeitorPdf& l : LeitoresPdf(caminho, pagina)) {
        // A reader absent from PATH gives an empty path and is skipped.
        const QString exe = lancador.localizaPrograma(l.programa);
        if (!exe.isEmpty() && lancador.iniciaPrograma(exe, l.argumentos)) return;
    }
    // A reader that takes no page still shows the manual.
    const bool semAssociacao = lancador.temAssociacao && !lancador.temAssociacao(QStringLiteral("application/pdf"));
    // When the query said there is none, abreEndereco is never called.
    if (semAssociacao || !lancador.abreEndereco(QUrl::fromLocalFile(caminho))) avisos.Mensagem(TextoSemLeitorPdf());
}

QString TextoSemLeitorPdf()
{
    return QStringLiteral("Nenhum leitor de PDF está instalado, por isso o manual não pode ser aberto.\n"
                          "Instale um leitor de PDF, por exemplo o Evince (no terminal: sudo apt install evince).");
}

QList<SecaoManual> SecoesManual()
{
    return {SecaoManual::Principal,     SecaoManual::Gauges,  SecaoManual::DadosTeste,  SecaoManual::ConfigGerais,
            SecaoManual::CalibEntradas, SecaoManual::Escalas, SecaoManual::Informacoes, SecaoManual::Firmware,
            SecaoManual::Porta,         SecaoManual::Logo};
}

QString NomeSecao(SecaoManual secao)
{
    switch (secao) {
    case SecaoManual::Principal: return QStringLiteral("Principal");
    case SecaoManual::Gauges: return QStringLiteral("Gauges");
    case SecaoManual::DadosTeste: return QStringLiteral("DadosTeste");
    case SecaoManual::ConfigGerais: return QStringLiteral("ConfigGerais");
    case SecaoManual::CalibEntradas: return QStringLiteral("CalibEntradas");
    case SecaoManual::Escalas: return QStringLiteral("Escalas");
    case SecaoManual::Informacoes: return QStringLiteral("Informacoes");
    case SecaoManual::Firmware: return QStringLiteral("Firmware");
    case SecaoManual::Porta: return QStringLiteral("Porta");
    case SecaoManual::Logo: return QStringLiteral("Logo");
    }
    // Reached only for a value outside the enum.
    return {};
}

QHash<QString, int> LePaginasManual(const QString& arquivo)
{
    QHash<QString, int> paginas;
    QFile f(arquivo);
    // An unreadable map gives an empty hash, so every section opens at page 1.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return paginas;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // Runs of spaces count as one and fields after the second are ignored: "Gauges 12" maps
        // Gauges to 12.
        const QStringList partes = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partes.size() < 2) continue;
        bool ok = false;
        const int pagina = partes.at(1).toInt(&ok);
        // A page that is not a number or is below 1 is skipped; a name repeated later overwrites
        // the earlier page.
        if (ok && pagina >= 1) paginas.insert(partes.at(0), pagina);
    }
    return paginas;
}

int PaginaManual(SecaoManual secao)
{
    // The map is small and read on each "Ajuda", so a rebuilt manual is picked up at once.
    return LePaginasManual(CaminhoPaginasManual()).value(NomeSecao(secao), 1);
}

void AbreManual(SecaoManual secao, cAvisos& avisos) { AbreManual(CaminhoManual(), PaginaManual(secao), avisos); }
