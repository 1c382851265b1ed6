/*
 * Supplies the maker's settings: built-in defaults, a validity check per value, and loading from
 * and writing back to a four-line text file. CarregaFabricante starts from cFabricante::Padrao,
 * keeps each value the file gives in valid form, and rewrites the file whenever it is missing,
 * unreadable or had a rejected line, so the file ends up holding the values in use.
 * LinhasFabricante and LeTabela share one layout: three words, then the scramble table as 512 hex
 * digits.
 */
#include "firmware/fabricante.h"

#include "base/caminhos.h"
#include "base/registro.h"
#include "base/textoarquivo.h"
#include "firmware/padroesfabricante.h"

#include <QDir>
#include <QFileInfo>

namespace {

// True for four copies of one byte, e.g. "####"; "##A#" is not.
bool Repetida(const QByteArray& p) { return p.size() == 4 && p.count(p.at(0)) == 4; }

QString TextoTabela(const TabelaEmbaralhamento& t)
{
    // 256 bytes become 512 uppercase hex digits, the form LeTabela reads back.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(t.data()), int(t.size())).toHex().toUpper());
}

bool LeTabela(const QString& texto, TabelaEmbaralhamento& t)
{
    // Length and every character are checked first because QByteArray::fromHex skips invalid
    // characters instead of failing.
    if (texto.size() != 512) return false;
    for (QChar c : texto)
        if (!c.isDigit() && !(c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))) return false;
    const QByteArray b = QByteArray::fromHex(texto.toLatin1());
    if (b.size() != 256) return false;
    TabelaEmbaralhamento lida{};
    for (int i = 0; i < 256; ++i) lida[size_t(i)] = quint8(b.at(i));
    // The caller's table is replaced only when the whole parse passes, so on failure it keeps the
    // default.
    if (!EmbaralhamentoValido(lida)) return false;
    t = lida;
    return true;
}

} // namespace

TabelaEmbaralhamento EmbaralhamentoPadrao()
{
    TabelaEmbaralhamento t{};
    // Starts as identity, so every byte outside 0x21..0x7E maps to itself.
    for (int i = 0; i < 256; ++i) t[size_t(i)] = quint8(i);
    // The 94 printable characters shuffled by a fixed generator and swapped in pairs: a
    // printable line stays printable and free of spaces and line breaks.
    std::array<quint8, 94> p{};
    for (int i = 0; i < 94; ++i) p[size_t(i)] = quint8(0x21 + i);
    quint32 x = 0x2F6B4A1Du;
    // A Fisher–Yates shuffle fed by a linear congruential generator with a fixed seed, so every
    // build gets the same order; x >> 8 modulo i + 1 picks j in 0..i.
    for (int i = 93; i > 0; --i) {
        x = x * 1664525u + 1013904223u;
        const int j = int((x >> 8) % quint32(i + 1));
        std::swap(p[size_t(i)], p[size_t(j)]);
    }
    // 94 is even, so the 47 adjacent pairs cover every printable byte, and each pair maps both
    // ways, which makes the table its own inverse.
    for (size_t i = 0; i < p.size(); i += 2) {
        t[p[i]] = p[i + 1];
        t[p[i + 1]] = p[i];
    }
    return t;
}

bool EmbaralhamentoValido(const TabelaEmbaralhamento& tabela)
{
    // Requires t[t[i]] == i for each i: if t[0x21] is 0x40, then t[0x40] must be 0x21.
    for (int i = 0; i < 256; ++i)
        if (tabela[tabela[size_t(i)]] != i) return false;
    return true;
}

bool PalavraValida(const QByteArray& palavra)
{
    if (palavra.size() != 4) return false;
    for (char c : palavra)
        if (quint8(c) < 0x21 || quint8(c) > 0x7E) return false;
    return true;
}

cFabricante cFabricante::Padrao()
{
    cFabricante f;
    f.PalavraApagamento = PadraoFabricante::PalavraApagamento;
    f.PalavraEscrita = PadraoFabricante::PalavraEscrita;
    f.PalavraProtecao = PadraoFabricante::PalavraProtecao;
    f.Embaralhamento = EmbaralhamentoPadrao();
    return f;
}

QString CaminhoFabricante() { return RaizDados() + QStringLiteral("Config/Fabricante.ini"); }

QStringList LinhasFabricante(const cFabricante& f)
{
    return {QString::fromLatin1(f.PalavraApagamento), QString::fromLatin1(f.PalavraEscrita),
            QString::fromLatin1(f.PalavraProtecao), TextoTabela(f.Embaralhamento)};
}

cFabricante CarregaFabricante(const QString& caminho, QStringList* problemas)
{
    const cFabricante padrao = cFabricante::Padrao();
    cFabricante f = padrao;
    // Creates the config directory so the default file can be written on a first run.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QStringList linhas;
    if (!QFileInfo::exists(caminho) || !LeLinhasTexto(caminho, linhas, 64 * 1024)) {
        const QString erro = GravaLinhasTexto(caminho, LinhasFabricante(f));
        if (!erro.isEmpty()) RegistraEvento(QStringLiteral("Fabricante.ini não gravado: ") + erro);
        return f;
    }
    auto linha = [&](int i) { return i < linhas.size() ? linhas.at(i).trimmed() : QString(); };
    QStringList faltas;
    auto falha = [&](int numero) {
        faltas << QStringLiteral("Arquivo Fabricante.ini: linha %1 inválida; usado o valor padrão.").arg(numero);
    };
    // The three words must stay apart: the locking word one character four times, and no word
    // doing the work of another.
    const QByteArray a = linha(0).toLatin1(), e = linha(1).toLatin1(), p = linha(2).toLatin1();
    if (PalavraValida(a) && !Repetida(a)) f.PalavraApagamento = a; else falha(1);
    if (PalavraValida(e) && !Repetida(e) && e != f.PalavraApagamento) f.PalavraEscrita = e; else falha(2);
    if (PalavraValida(p) && Repetida(p)) f.PalavraProtecao = p; else falha(3);
    // On failure LeTabela leaves the default table in f.
    if (!LeTabela(linha(3), f.Embaralhamento)) falha(4);
    if (!faltas.isEmpty()) {
        for (const QString& t : faltas) RegistraEvento(t);
        if (problemas) *problemas << faltas;
        // The rewritten file holds defaults in place of rejected lines, so the next start finds
        // nothing to report.
        const QString erro = GravaLinhasTexto(caminho, LinhasFabricante(f));
        if (!erro.isEmpty()) RegistraEvento(QStringLiteral("Fabricante.ini não gravado: ") + erro);
    }
    return f;
}
