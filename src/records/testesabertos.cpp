/*
 * Opens test files into the comparison slots and keeps, across sessions, which files were open.
 * That list is a UTF-8 "key=value" file holding each slot's file, the current slot, the hidden
 * slots and the colours, with slots numbered from 1 in the file and from 0 in memory. Before each
 * SubstituiPorArquivo the code points CorridaAtual at the target slot, checks Carregada on that
 * slot afterwards, and puts the previous slot back when nothing was loaded.
 */
#include "records/testesabertos.h"

#include "base/caminhos.h"
#include "base/registro.h"
#include "records/corridas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

using C = cRegistrosTeste;

const QString Cabecalho = QStringLiteral("[TestesAbertos]");
const QString ChaveAtual = QStringLiteral("Atual");
const QString ChaveOcultos = QStringLiteral("Ocultos");
const QString ChaveSlot = QStringLiteral("Slot");
const QString ChaveCores = QStringLiteral("Cores");

// A path is given only for a loaded slot with both folder and file name; "/" is added when the
// folder lacks a final separator.
QString CaminhoDoSlot(const cCorridas& corridas, int slot)
{
    if (!corridas.Carregada(slot)) return {};
    const C::CamposSlot& c = corridas.Registros().DadosTeste[size_t(slot)];
    if (c[C::Pasta].isEmpty() || c[C::NomeArquivo].isEmpty()) return {};
    QString pasta = c[C::Pasta];
    if (!EhSeparador(pasta.back())) pasta += QLatin1Char('/');
    return pasta + c[C::NomeArquivo];
}

} // namespace

QString CaminhoTestesAbertos() { return RaizDados() + QStringLiteral("Config/TestesAbertos.ini"); }

// Each callback is called only when it is set. Returns -1 when every slot is loaded, or only slot
// 0 is free while a test or capture runs.
int PrimeiroSlotLivre(const cCorridas& corridas)
{
    for (int s = 0; s < cCorridas::NumCorridas; ++s) {
        if (corridas.Carregada(s)) continue;
        // Slot 0 receives the points of a prepared or running test.
        if (s == 0 && ((corridas.TesteEmAndamento && corridas.TesteEmAndamento()) ||
                       (corridas.CapturaEmAndamento && corridas.CapturaEmAndamento())))
            continue;
        return s;
    }
    return -1;
}

namespace {
// One chosen file into the first free slot, or the one the operator frees.
ResultadoArquivo AbreUmEmSlotLivre(cCorridas& corridas, cAvisos& avisos, const QString& caminho)
{
    cRegistrosTeste& r = corridas.Registros();
    // A missing file is refused before any slot is chosen or asked for.
    if (!QFileInfo(caminho).isFile()) {
        avisos.MostraAviso(QStringLiteral("Arquivo não encontrado:\n") + caminho, 4);
        return ResultadoArquivo::Falhou;
    }

    int alvo = PrimeiroSlotLivre(corridas);
    if (alvo < 0) {
        // Every slot is taken: the operator says which test leaves (never slot 0 while a test
        // is being captured into it).
        const bool zeroOcupado = corridas.CapturaEmAndamento && corridas.CapturaEmAndamento();
        QStringList opcoes;
        QList<int> posicoes;
        // Positions are shown counting from 1. When slot 0 is skipped, the choice's index no
        // longer equals the slot number, hence posicoes.
        for (int s = zeroOcupado ? 1 : 0; s < cCorridas::NumCorridas; ++s) {
            opcoes << QStringLiteral("Posição %1: %2").arg(s + 1).arg(corridas.NomeExibido(s));
            posicoes << s;
        }
        const int escolhido = avisos.Escolha(
            QStringLiteral("Todas as posições de comparação estão ocupadas.\nQual teste deve dar lugar a ") +
                NomeDoCaminho(caminho) + QStringLiteral("?"),
            opcoes);
        // A cancelled dialog (-1) or any index outside the list leaves every slot untouched.
        if (escolhido < 0 || escolhido >= posicoes.size()) return ResultadoArquivo::Cancelado;
        alvo = posicoes[escolhido];
    }

    const int anterior = corridas.CorridaAtual();
    r.CorridaAtual = quint8(alvo);
    const ResultadoArquivo resultado = corridas.SubstituiPorArquivo(caminho);
    // Success is judged by the target slot being loaded, not by the result code.
    if (!corridas.Carregada(alvo)) {
        // A refused file leaves the slots as they were.
        r.CorridaAtual = quint8(anterior);
        corridas.AtualizaNomesTestes(false);
    }
    return resultado;
}
} // namespace

// The dialog opens in the remembered folder, or in the data root when none is remembered; empty
// and repeated paths are dropped before opening.
ResultadoArquivo AbreTesteEmSlotLivre(cCorridas& corridas, cAvisos& avisos)
{
    cRegistrosTeste& r = corridas.Registros();
    QString pasta = r.PastaInicialDialogo;
    if (pasta.isEmpty()) pasta = RaizDados();
    QStringList caminhos = avisos.DialogoArquivos(QStringLiteral("stf"), pasta);
    caminhos.removeAll(QString());
    caminhos.removeDuplicates();
    if (caminhos.isEmpty()) return ResultadoArquivo::Cancelado;
    // Each file to the next free slot, asking only when the slots run out; a cancelled choice
    // stops there, the files opened so far stay.
    ResultadoArquivo ultimo = ResultadoArquivo::Cancelado;
    int abertos = 0;
    for (const QString& caminho : caminhos) {
        ultimo = AbreUmEmSlotLivre(corridas, avisos, caminho);
        if (ultimo == ResultadoArquivo::Concluido) ++abertos;
        if (ultimo == ResultadoArquivo::Cancelado) break;
    }
    // Concluido when at least one file opened; otherwise the last file's result: two missing files
    // give Falhou.
    return abertos > 0 ? ResultadoArquivo::Concluido : ultimo;
}

// Writes the header, a "SlotN=" line for each slot with a file, then "Atual", "Ocultos" and
// "Cores". With slots 1 and 3 open and slot 3 hidden, it writes "Slot1=…", "Slot3=…" and
// "Ocultos=3". Lines end with CRLF, and the parent folder is created first.
bool GravaTestesAbertos(const cCorridas& corridas, const QString& caminho)
{
    QStringList linhas{Cabecalho};
    QStringList ocultos;
    for (int s = 0; s < cCorridas::NumCorridas; ++s) {
        const QString arquivo = CaminhoDoSlot(corridas, s);
        if (arquivo.isEmpty()) continue;
        linhas << ChaveSlot + QString::number(s + 1) + QLatin1Char('=') + arquivo;
        if (!corridas.Visivel(s)) ocultos << QString::number(s + 1);
    }
    linhas << ChaveAtual + QLatin1Char('=') + QString::number(corridas.CorridaAtual() + 1);
    linhas << ChaveOcultos + QLatin1Char('=') + ocultos.join(QLatin1Char(','));
    QStringList cores;
    for (int c : corridas.IndicesCor()) cores << QString::number(c + 1);
    linhas << ChaveCores + QLatin1Char('=') + cores.join(QLatin1Char(','));
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly)) {
        RegistraEvento(QStringLiteral("Lista de testes abertos nao gravada: ") + caminho);
        return false;
    }
    // A failed write makes QSaveFile's commit fail, so it is logged below and the old list is
    // kept.
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!f.commit()) {
        RegistraEvento(QStringLiteral("Lista de testes abertos nao gravada: ") + caminho);
        return false;
    }
    return true;
}

// Lines without "=" or with unknown keys are ignored, and a later line overwrites an earlier one.
// Slot numbers outside 1..NumCorridas are dropped. A colour entry that is not a number reads as 0
// and becomes -1.
QStringList RestauraTestesAbertos(cCorridas& corridas, const QString& caminho)
{
    QFile f(caminho);
    // A list larger than any real one is not this program's file.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 64 * 1024) return {};
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    std::array<QString, cCorridas::NumCorridas> arquivos;
    int atual = -1;
    QList<int> ocultos;
    std::array<int, cCorridas::NumCorridas> cores{-1, -1, -1, -1, -1};
    for (QString linha : linhas) {
        linha = linha.trimmed();
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0) continue;
        const QString chave = linha.left(igual);
        const QString valor = linha.mid(igual + 1).trimmed();
        bool ok = false;
        if (chave.startsWith(ChaveSlot)) {
            const int s = chave.mid(ChaveSlot.size()).toInt(&ok) - 1;
            if (ok && s >= 0 && s < cCorridas::NumCorridas) arquivos[size_t(s)] = valor;
        } else if (chave == ChaveAtual) {
            const int s = valor.toInt(&ok) - 1;
            if (ok) atual = s;
        } else if (chave == ChaveOcultos) {
            for (const QString& n : valor.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const int s = n.trimmed().toInt(&ok) - 1;
                if (ok) ocultos << s;
            }
        } else if (chave == ChaveCores) {
            const QStringList n = valor.split(QLatin1Char(','));
            for (int s = 0; s < cCorridas::NumCorridas && s < n.size(); ++s) cores[size_t(s)] = n[s].trimmed().toInt() - 1;
        }
    }

    QStringList ausentes;
    cRegistrosTeste& r = corridas.Registros();
    const int anterior = corridas.CorridaAtual();
    bool algum = false;
    // Each file goes back into the slot it was saved from. Files no longer present are logged and
    // returned so the caller can name them.
    for (int s = 0; s < cCorridas::NumCorridas; ++s) {
        const QString& arquivo = arquivos[size_t(s)];
        if (arquivo.isEmpty()) continue;
        if (!QFileInfo(arquivo).isFile()) {
            ausentes << arquivo;
            RegistraEvento(QStringLiteral("Teste aberto na ultima sessao nao encontrado: ") + arquivo);
            continue;
        }
        r.CorridaAtual = quint8(s);
        corridas.SubstituiPorArquivo(arquivo);
        algum = algum || corridas.Carregada(s);
    }
    // Nothing loaded: the previous current slot comes back.
    if (!algum) {
        r.CorridaAtual = quint8(anterior);
        // Slots emptied by a restart in the same run lose their names too.
        corridas.AtualizaNomesTestes(false);
        return ausentes;
    }
    // The saved current slot is used only if it loaded; otherwise the first loaded slot becomes
    // current.
    int emUso = corridas.Carregada(atual) ? atual : -1;
    for (int s = 0; emUso < 0 && s < cCorridas::NumCorridas; ++s)
        if (corridas.Carregada(s)) emUso = s;
    r.CorridaAtual = quint8(emUso);
    // Each test comes back in the colour it had (an order that is not the five colours is ignored).
    corridas.DefineIndicesCor(cores);
    // Naming the slots shows every loaded one; those hidden at shutdown are hidden after.
    corridas.AtualizaNomesTestes(false);
    // Hiding goes through ClicaCaixa; a number listed twice hides once, since the slot is no
    // longer visible after the first.
    for (int s : ocultos)
        if (corridas.Carregada(s) && corridas.Visivel(s)) corridas.ClicaCaixa(s, false);
    return ausentes;
}

// Empty when nothing is missing. Only the file names are shown, with singular or plural wording:
// one missing file gives "Teste da última sessão não encontrado: name".
QString TextoTestesAusentes(const QStringList& ausentes)
{
    if (ausentes.isEmpty()) return {};
    QStringList nomes;
    for (const QString& a : ausentes) nomes << NomeDoCaminho(a);
    return (ausentes.size() == 1 ? QStringLiteral("Teste da última sessão não encontrado: ")
                                 : QStringLiteral("Testes da última sessão não encontrados: ")) +
           nomes.join(QStringLiteral(", "));
}
