/*
 * Reads and writes the hands-free options as three text lines: automatic capture flag, stable
 * seconds, sounds flag. InterpretaOpcoesMaosLivres resets to the defaults and then overwrites each
 * field from a valid line. CarregaOpcoesMaosLivres uses it, and when a file exists but a read or a
 * line fails, it logs the event, warns the operator and rewrites the file through
 * GravaOpcoesMaosLivres.
 */
#include "settings/opcoesmaoslivres.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/registro.h"
#include "base/textoarquivo.h"

#include <QDir>
#include <QFile>

namespace {

// Only "1" or "0" after trimming is accepted; any other text leaves v as it was and returns false.
bool LeFlag(const QString& t, bool& v)
{
    const QString s = t.trimmed();
    if (s == QLatin1String("1")) v = true;
    else if (s == QLatin1String("0")) v = false;
    else return false;
    return true;
}

} // namespace

QString CaminhoOpcoesMaosLivres() { return RaizDados() + QStringLiteral("Config/MaosLivres.ini"); }

QStringList LinhasOpcoesMaosLivres(const cOpcoesMaosLivres& o)
{
    return {o.CapturaAutomatica ? QStringLiteral("1") : QStringLiteral("0"), QString::number(o.TempoEstavel),
            o.Sons ? QStringLiteral("1") : QStringLiteral("0")};
}

bool InterpretaOpcoesMaosLivres(const QStringList& linhas, cOpcoesMaosLivres& o)
{
    const cOpcoesMaosLivres padrao;
    o = padrao;
    // Fewer than three lines already marks the file bad, though the lines that are present are
    // still applied.
    bool bom = linhas.size() >= 3;
    if (linhas.size() >= 1 && !LeFlag(linhas[0], o.CapturaAutomatica)) {
        o.CapturaAutomatica = padrao.CapturaAutomatica;
        bom = false;
    }
    if (linhas.size() >= 2) {
        bool ok = false;
        const int t = linhas[1].trimmed().toInt(&ok);
        // "45" parses but exceeds the 1..30 range, so TempoEstavel keeps its default 3.
        if (ok && t >= Faixa::TempoEstavel.min && t <= Faixa::TempoEstavel.max) o.TempoEstavel = t;
        else bom = false;
    }
    if (linhas.size() >= 3 && !LeFlag(linhas[2], o.Sons)) {
        o.Sons = padrao.Sons;
        bom = false;
    }
    return bom;
}

void CarregaOpcoesMaosLivres(cOpcoesMaosLivres& o, cAvisos& avisos)
{
    o = cOpcoesMaosLivres{};
    const QString caminho = CaminhoOpcoesMaosLivres();
    if (!QFile::exists(caminho)) return;
    QStringList linhas;
    // A failed read or any bad line falls through to the warning. The message shows the values now
    // in o: the good lines as read and the defaults elsewhere.
    if (LeLinhasTexto(caminho, linhas, 4096) && InterpretaOpcoesMaosLivres(linhas, o)) return;
    RegistraEvento(QStringLiteral("MaosLivres.ini danificado: valores padrao"));
    avisos.MostraAviso(QStringLiteral("O arquivo Config/MaosLivres.ini estava danificado.\n"
                                      "Foram usados os valores padrão: captura automática %1, estável por %2 s, sons %3.")
                           .arg(o.CapturaAutomatica ? QStringLiteral("ligada") : QStringLiteral("desligada"))
                           .arg(o.TempoEstavel)
                           .arg(o.Sons ? QStringLiteral("ligados") : QStringLiteral("desligados")),
                       5);
    // Rewriting leaves a well-formed file for the next start.
    GravaOpcoesMaosLivres(o, avisos);
}

bool GravaOpcoesMaosLivres(const cOpcoesMaosLivres& o, cAvisos& avisos)
{
    QDir().mkpath(RaizDados() + QStringLiteral("Config"));
    const QString erro = GravaLinhasTexto(CaminhoOpcoesMaosLivres(), LinhasOpcoesMaosLivres(o));
    if (erro.isEmpty()) return true;
    avisos.Mensagem(QStringLiteral("Não foi possível gravar as opções de captura automática (Config/MaosLivres.ini).\r\n") +
                    erro);
    return false;
}
