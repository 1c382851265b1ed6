/*
 * Builds the preview of a test file. It refuses large files, reads the lines with
 * LeLinhasArquivoTeste and fills the header fields with PreencheCabecalho. It then counts the
 * point rows after "DADOS:" and joins date, mode, type, valve and stem diameters (in the
 * operator's length unit), the point count and the notes into lines.
 */
#include "records/resumoarquivo.h"

#include "base/funcoes.h"
#include "records/arquivoteste.h"
#include "records/dadoscorrida.h"
#include "settings/unidades.h"

#include <QFileInfo>
#include <QStringList>

QString ResumoArquivoTeste(const QString& caminho)
{
    // A preview never reads more than a test file can hold.
    if (QFileInfo(caminho).size() > 256 * 1024) return QStringLiteral("Arquivo grande demais para ser um teste.");
    QStringList linhas;
    QString erro;
    if (!LeLinhasArquivoTeste(caminho, linhas, erro)) return QStringLiteral("Não é um teste legível: ") + erro;
    cRegistrosTeste::CamposSlot c;
    if (!PreencheCabecalho(linhas, c)) return QStringLiteral("Não é um teste legível: cabeçalho incompleto.");
    using C = cRegistrosTeste;
    int pontos = 0;
    // Without a "DADOS:" line indexOf gives -1 and the count stays 0; blank lines after the marker
    // are not counted as points.
    const qsizetype dados = linhas.indexOf(QStringLiteral("DADOS:"));
    // After "DADOS:" come the column titles and row 0, then the points.
    for (qsizetype i = dados + 3; dados >= 0 && i < linhas.size(); ++i)
        if (!linhas[i].trimmed().isEmpty()) ++pontos;
    // The header keeps diameters in mm; a zero, negative or missing one shows as "-".
    auto comprimento = [](const QString& mm) {
        const double v = LeNumero(mm);
        return v > 0 && v != NaoNumero ? FormataNumero(ConverteComprimento(v), 3) + QLatin1Char(' ') + UnidadeComprimento
                                       : QStringLiteral("-");
    };
    QString notas = c[C::Notas].trimmed();
    // CRLF is replaced first, so a Windows line break becomes one space, not two; long notes are
    // cut at 200 characters and end with an ellipsis.
    notas.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (notas.size() > 200) notas = notas.left(200) + QStringLiteral("…");
    QStringList r;
    r << QStringLiteral("Data: ") + DataHoraParaTela(c[C::DataCriacao]);
    r << QStringLiteral("Modo: ") + c[C::Modo].trimmed() + QStringLiteral("   Tipo: ") + c[C::Tipo].trimmed();
    r << QStringLiteral("Válvula: ") + comprimento(c[C::DiametroValvula]) + QStringLiteral("   Haste: ") +
             comprimento(c[C::DiametroHaste]);
    r << QStringLiteral("Pontos: ") + QString::number(pontos);
    r << QStringLiteral("Notas: ") + (notas.isEmpty() ? QStringLiteral("Sem notas") : notas);
    return r.join(QLatin1Char('\n'));
}
