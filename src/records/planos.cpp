/*
 * Turns what the test form holds (texts in the operator's units) into a plan in mm and PolH2O and
 * back, and keeps plans in one UTF-8 text file: a "[name]" section per named plan plus the "*"
 * section for the last plan. Each public call reads the whole file with Le into a cArquivoPlanos,
 * changes or looks up one section, and writes every section back with Grava. SecaoDoPlano and
 * PlanoDaSecao map a plan to "key=value" strings, joining row lists with ";" and writing an empty
 * value for NaoNumero. Plan names go through NomeSecao before they are used as section titles.
 */
#include "records/planos.h"

#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "settings/unidades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <map>

namespace {

// A number as a box shows it: up to 10 significant digits (a plan kept in mm and shown in inches
// reads 0.5, not 0.4999999999), the operator's separator, empty for an empty row.
QString TextoCaixa(double v)
{
    if (v == NaoNumero) return {};
    QString t = QString::number(v, 'g', 10);
    // QString::number always writes a dot; when the operator's separator setting is 1 it becomes a
    // comma, so 0.5 shows as 0,5.
    if (SeparadorDecimal == 1) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// Blanks around the box text are dropped before parsing; the converters below pass a NaoNumero
// result through unconverted.
double Numero(const QString& t) { return LeNumero(t.trimmed()); }

// Box text in the operator's length unit to mm; an empty row stays NaoNumero instead of being
// scaled.
double ParaMM(const QString& t)
{
    const double v = Numero(t);
    return v == NaoNumero ? v : ComprimentoParaMM(v);
}

// The reverse of ParaMM: mm to the operator's length unit, NaoNumero kept as it is.
double DeMM(double mm) { return mm == NaoNumero ? mm : ConverteComprimento(mm); }

// Pressure text in the test pressure unit (UnidadePressaoTeste) to PolH2O, the unit the file
// keeps.
double ParaPolH2O(const QString& t)
{
    const double v = Numero(t);
    return v == NaoNumero ? v : PressaoEmPolH2O(v, UnidadePressaoTeste);
}

// PolH2O back to the test pressure unit, formatted by TextoPressaoTeste; no value gives an empty
// box.
QString DePolH2O(double v) { return v == NaoNumero ? QString() : TextoPressaoTeste(PressaoDePolH2O(v, UnidadePressaoTeste)); }

// ---- The file: one "[name]" section per plan, "key=value" lines, UTF-8. "[*]" is the last plan.
const QString SecaoUltimo = QStringLiteral("*");

using Secao = std::map<QString, QString>;
// ordem keeps the section names in the order they were first met, because std::map iterates sorted
// by key. Grava writes the sections in ordem's order and skips any name there without a section.
struct cArquivoPlanos {
    QStringList ordem;
    std::map<QString, Secao> secoes;
};

// Fifteen significant digits through QString::number's C-locale form, so the file always uses a
// dot whatever the operator's separator is, and DeValor reads it back.
QString Valor(double v) { return v == NaoNumero ? QString() : QString::number(v, 'g', 15); }
// Empty or unparsable text (a missing key reads as empty) gives NaoNumero, that is, an empty row.
double DeValor(const QString& t)
{
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : NaoNumero;
}

// Row lists keep one entry per row joined by ";", with empty entries for empty rows: rows 5,
// empty, 7 give "5;;7". Marks are "1" or "0". Grava writes the keys of a section in std::map
// order, which is sorted by key.
Secao SecaoDoPlano(const cPlanoTeste& p)
{
    Secao s;
    s[QStringLiteral("Modo")] = p.Dinamico ? QStringLiteral("Dinamico") : QStringLiteral("Estatico");
    s[QStringLiteral("TipoLevante")] = QString::number(int(p.Levante));
    QStringList lev, levMarcas, pre, preMarcas;
    for (int i = 0; i < NumLinhasLevante; ++i) {
        lev << Valor(p.Levantes[size_t(i)]);
        levMarcas << (p.LevantesMarcados[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"));
    }
    for (int i = 0; i < NumLinhasPressao; ++i) {
        pre << Valor(p.Pressoes[size_t(i)]);
        preMarcas << (p.PressoesMarcadas[size_t(i)] ? QStringLiteral("1") : QStringLiteral("0"));
    }
    s[QStringLiteral("Levantes")] = lev.join(QLatin1Char(';'));
    s[QStringLiteral("LevantesMarcados")] = levMarcas.join(QLatin1Char(';'));
    s[QStringLiteral("PressoesPolH2O")] = pre.join(QLatin1Char(';'));
    s[QStringLiteral("PressoesMarcadas")] = preMarcas.join(QLatin1Char(';'));
    s[QStringLiteral("PressaoTestePolH2O")] = Valor(p.PressaoTeste);
    s[QStringLiteral("AberturaMM")] = Valor(p.Abertura);
    s[QStringLiteral("DiametroValvulaMM")] = Valor(p.DiametroValvula);
    s[QStringLiteral("DiametroHasteMM")] = Valor(p.DiametroHaste);
    s[QStringLiteral("Valvulas")] = p.QuantidadeValvulas;
    s[QStringLiteral("Tipo")] = p.Tipo;
    return s;
}

// Only a section whose Modo is exactly "Dinamico" or "Estatico" counts as a plan; any other gives
// nullopt, which NomesPlanos uses to skip such sections. A missing key reads as empty text.
std::optional<cPlanoTeste> PlanoDaSecao(const Secao& s)
{
    auto campo = [&s](const char* k) {
        const auto it = s.find(QString::fromLatin1(k));
        return it == s.end() ? QString() : it->second;
    };
    const QString modo = campo("Modo");
    if (modo != QStringLiteral("Dinamico") && modo != QStringLiteral("Estatico")) return std::nullopt;
    cPlanoTeste p;
    p.Dinamico = modo == QStringLiteral("Dinamico");
    const int tipo = campo("TipoLevante").toInt();
    // A TipoLevante outside 0..2 falls back to LevanteDiametro; a missing key gives toInt's 0.
    p.Levante = tipo >= 0 && tipo <= 2 ? TipoLevante(tipo) : TipoLevante::LevanteDiametro;
    const QStringList lev = campo("Levantes").split(QLatin1Char(';'));
    const QStringList levMarcas = campo("LevantesMarcados").split(QLatin1Char(';'));
    const QStringList pre = campo("PressoesPolH2O").split(QLatin1Char(';'));
    const QStringList preMarcas = campo("PressoesMarcadas").split(QLatin1Char(';'));
    for (int i = 0; i < NumLinhasLevante; ++i) {
        // A list shorter than the rows leaves the rest empty: "5;7" fills rows 0 and 1, and every
        // later row gets NaoNumero and no mark.
        p.Levantes[size_t(i)] = i < lev.size() ? DeValor(lev[i]) : NaoNumero;
        p.LevantesMarcados[size_t(i)] = i < levMarcas.size() && levMarcas[i] == QStringLiteral("1");
    }
    for (int i = 0; i < NumLinhasPressao; ++i) {
        p.Pressoes[size_t(i)] = i < pre.size() ? DeValor(pre[i]) : NaoNumero;
        p.PressoesMarcadas[size_t(i)] = i < preMarcas.size() && preMarcas[i] == QStringLiteral("1");
    }
    p.PressaoTeste = DeValor(campo("PressaoTestePolH2O"));
    p.Abertura = DeValor(campo("AberturaMM"));
    p.DiametroValvula = DeValor(campo("DiametroValvulaMM"));
    p.DiametroHaste = DeValor(campo("DiametroHasteMM"));
    p.QuantidadeValvulas = campo("Valvulas");
    p.Tipo = campo("Tipo");
    return p;
}

// A file that cannot be opened or is over 4 MiB reads as no sections at all. Lines are trimmed, so
// CRLF endings work. A repeated "[name]" reopens that section (later values win) without adding it
// to ordem again. Keys after "[]", before any section, in a line without "=", or in a line
// starting with "=" are dropped. The value is everything after the first "=", so it may hold "="
// itself.
cArquivoPlanos Le(const QString& caminho)
{
    cArquivoPlanos a;
    QFile f(caminho);
    // A file far larger than any set of plans is not this program's.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 4 * 1024 * 1024) return a;
    QString atual;
    bool dentro = false;
    for (QString linha : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        linha = linha.trimmed();
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            atual = linha.mid(1, linha.size() - 2);
            dentro = !atual.isEmpty();
            if (dentro && !a.secoes.count(atual)) {
                a.ordem << atual;
                // operator[] creates the section, so a section with no keys still exists and is
                // written back.
                a.secoes[atual];
            }
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (!dentro || igual <= 0) continue;
        a.secoes[atual][linha.left(igual)] = linha.mid(igual + 1);
    }
    return a;
}

// Sections are written in ordem's order, each followed by a blank line, and the parent folder is
// created first. QSaveFile replaces the file only on commit, so a failed open or write leaves the
// old file and is logged.
bool Grava(const cArquivoPlanos& a, const QString& caminho)
{
    QString texto;
    for (const QString& nome : a.ordem) {
        const auto it = a.secoes.find(nome);
        if (it == a.secoes.end()) continue;
        texto += QLatin1Char('[') + nome + QStringLiteral("]\n");
        for (const auto& [k, v] : it->second) texto += k + QLatin1Char('=') + v + QLatin1Char('\n');
        texto += QLatin1Char('\n');
    }
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit()) {
        RegistraEvento(QStringLiteral("Planos de teste nao gravados: ") + caminho);
        return false;
    }
    return true;
}

// A name as a section title: one line, no brackets, never the last plan's mark.
QString NomeSecao(QString nome)
{
    // simplified trims the name and turns each run of blanks or line breaks into one space: "  Cab
    // A\n" becomes "Cab A".
    nome = nome.simplified();
    nome.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // "*" would collide with the last plan, so it becomes empty, as a name made only of blanks or
    // brackets does; callers treat empty as refused.
    return nome == SecaoUltimo ? QString() : nome;
}

} // namespace

// Lifts are converted from length only in lift mode (TipoLevante::Levante); L/D ratios and degrees
// have no unit and are only parsed. Pressures become PolH2O and lengths mm.
cPlanoTeste PlanoDaEntrada(const cEntradaDadosCorrida& e)
{
    cPlanoTeste p;
    p.Dinamico = e.Dinamico;
    p.Levante = e.Levante;
    for (int i = 0; i < NumLinhasLevante; ++i) {
        const QString& t = e.Levantes[size_t(i)];
        p.Levantes[size_t(i)] = e.Levante == TipoLevante::Levante ? ParaMM(t) : Numero(t);
        p.LevantesMarcados[size_t(i)] = e.LevantesMarcados[size_t(i)];
    }
    for (int i = 0; i < NumLinhasPressao; ++i) {
        p.Pressoes[size_t(i)] = ParaPolH2O(e.Pressoes[size_t(i)]);
        p.PressoesMarcadas[size_t(i)] = e.PressoesMarcadas[size_t(i)];
    }
    p.PressaoTeste = ParaPolH2O(e.PressaoTeste);
    p.Abertura = ParaMM(e.Abertura);
    p.DiametroValvula = ParaMM(e.DiametroValvula);
    p.DiametroHaste = ParaMM(e.DiametroHaste);
    p.QuantidadeValvulas = e.QuantidadeValvulas.trimmed();
    p.Tipo = TipoArmazenado(e.Tipo);
    return p;
}

// The reverse of PlanoDaEntrada, giving texts in the units in use now: a plan kept as 12.7 mm
// shows as 0.5 when the operator works in inches.
cEntradaDadosCorrida EntradaDoPlano(const cPlanoTeste& p)
{
    cEntradaDadosCorrida e;
    e.Dinamico = p.Dinamico;
    e.Levante = p.Levante;
    for (int i = 0; i < NumLinhasLevante; ++i) {
        const double v = p.Levantes[size_t(i)];
        e.Levantes[size_t(i)] = TextoCaixa(p.Levante == TipoLevante::Levante ? DeMM(v) : v);
        e.LevantesMarcados[size_t(i)] = p.LevantesMarcados[size_t(i)];
    }
    for (int i = 0; i < NumLinhasPressao; ++i) {
        e.Pressoes[size_t(i)] = DePolH2O(p.Pressoes[size_t(i)]);
        e.PressoesMarcadas[size_t(i)] = p.PressoesMarcadas[size_t(i)];
    }
    e.PressaoTeste = DePolH2O(p.PressaoTeste);
    e.Abertura = TextoCaixa(DeMM(p.Abertura));
    e.DiametroValvula = TextoCaixa(DeMM(p.DiametroValvula));
    e.DiametroHaste = TextoCaixa(DeMM(p.DiametroHaste));
    e.QuantidadeValvulas = p.QuantidadeValvulas;
    e.Tipo = p.Tipo;
    return e;
}

// The data root is joined with "Config/..." directly, without adding a separator.
QString CaminhoPlanos() { return RaizDados() + QStringLiteral("Config/Planos.ini"); }

// The other sections are kept. A new "*" section is put first in ordem, so the last plan leads the
// file; one already there keeps its place.
bool GravaUltimoPlano(const cPlanoTeste& p, const QString& caminho)
{
    cArquivoPlanos a = Le(caminho);
    if (!a.secoes.count(SecaoUltimo)) a.ordem.prepend(SecaoUltimo);
    a.secoes[SecaoUltimo] = SecaoDoPlano(p);
    return Grava(a, caminho);
}

// nullopt when there is no "*" section or it is not a plan.
std::optional<cPlanoTeste> LeUltimoPlano(const QString& caminho)
{
    const cArquivoPlanos a = Le(caminho);
    const auto it = a.secoes.find(SecaoUltimo);
    return it == a.secoes.end() ? std::nullopt : PlanoDaSecao(it->second);
}

// at() cannot throw here, because Le creates a section for every name it puts in ordem.
QStringList NomesPlanos(const QString& caminho)
{
    const cArquivoPlanos a = Le(caminho);
    QStringList nomes;
    for (const QString& n : a.ordem)
        if (n != SecaoUltimo && PlanoDaSecao(a.secoes.at(n))) nomes << n;
    return nomes;
}

// An empty name after NomeSecao is refused without touching the file. A new name goes to the end
// of ordem; keeping an existing name replaces its keys in place, so the list keeps its first-kept
// order.
bool GravaPlano(const QString& nome, const cPlanoTeste& p, const QString& caminho)
{
    const QString n = NomeSecao(nome);
    if (n.isEmpty()) return false;
    cArquivoPlanos a = Le(caminho);
    if (!a.secoes.count(n)) a.ordem << n;
    a.secoes[n] = SecaoDoPlano(p);
    return Grava(a, caminho);
}

// The file is read even when the name is refused; the result is then nullopt.
std::optional<cPlanoTeste> LePlano(const QString& nome, const QString& caminho)
{
    const QString n = NomeSecao(nome);
    const cArquivoPlanos a = Le(caminho);
    const auto it = a.secoes.find(n);
    return n.isEmpty() || it == a.secoes.end() ? std::nullopt : PlanoDaSecao(it->second);
}

bool ApagaPlano(const QString& nome, const QString& caminho)
{
    const QString n = NomeSecao(nome);
    cArquivoPlanos a = Le(caminho);
    // erase returns the number of sections removed, so an unknown name returns false and the file
    // is not rewritten.
    if (n.isEmpty() || !a.secoes.erase(n)) return false;
    a.ordem.removeAll(n);
    return Grava(a, caminho);
}
