/*
 * Lays out and draws the printed test report. Each visible slot gets a text block (notes, valve
 * and test data, job, engine figures and an optional points table), stacked under the graph on the
 * first page and moved onto continuation pages when room runs out. TextosBloco and
 * TextosBlocoColunas turn one slot's record into strings, Item measures a block in lines, and
 * Planeja picks the line step and what goes on which page. ComporPagina draws one page in 96-dpi
 * page pixels through DesenhaItem and the shared graph engine, and returns the geometry of what it
 * drew. The image, preview, painter and PDF outputs all scale that one composition.
 */
#include "print/pagina.h"

#include "display/analisemotor.h"
#include "base/caminhos.h"
#include "display/tabelaresultados.h"

#include <QRegularExpression>

#include "base/funcoes.h"
#include "records/dadoscorrida.h"
#include "records/derivadas.h"
#include "settings/unidades.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QSettings>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>
#include <functional>

namespace {

using C = cRegistrosTeste;

// A header number in the user's units; text that is not a number is printed as it stands.
QString Numero(const QString& texto, double (*converte)(double), int casas)
{
    // LeNumero yields the NaoNumero sentinel for text that is not a number. That text is printed
    // trimmed and unconverted.
    const double v = LeNumero(texto);
    if (v == NaoNumero) return texto.trimmed();
    return FormataNumero(converte(v), casas);
}

QFont FonteTexto(int pixels)
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial")});
    // Sizes below 6 pixels are raised to 6.
    f.setPixelSize(qMax(6, pixels));
    f.setBold(false);
    return f;
}

void Texto(QPainter& p, int x, int y, int largura, int altura, const QString& texto)
{
    const QFontMetrics fm(p.font(), p.device());
    // Text wider than the box is cut at the right with an ellipsis. A zero or negative width draws
    // the text whole, with a box at least 1 pixel wide.
    const QString cabe = largura > 0 ? fm.elidedText(texto, Qt::ElideRight, largura) : texto;
    p.drawText(QRect(x, y, qMax(1, largura), altura), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cabe);
}

} // namespace

// Used when the settings file has no column key.
QVector<int> ColunasRelatorioPadrao() { return {3, 2, 4, 8, 15, 17}; }

namespace {
QString CaminhoRelatorio() { return RaizDados() + QStringLiteral("Config/Relatorio.ini"); }
} // namespace

QVector<int> LeColunasRelatorio()
{
    QSettings s(CaminhoRelatorio(), QSettings::IniFormat);
    // Only a missing key gives the defaults. A key that is present but empty gives an empty list.
    if (!s.contains(QStringLiteral("Tabela/Colunas"))) return ColunasRelatorioPadrao();
    QVector<int> c;
    for (const QString& n : s.value(QStringLiteral("Tabela/Colunas")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // For example "3, x, 2, 3" gives {3, 2]: non-numbers, repeats, 0 and codes at or past
        // NumColunasTabela are dropped. Column 0, the point number, is added by the table code
        // itself.
        const int v = n.trimmed().toInt(&ok);
        // A column that is not the table's (a hand-edited file) is left out.
        if (ok && v >= 1 && v < NumColunasTabela && !c.contains(v)) c << v;
    }
    return c;
}

void GravaColunasRelatorio(const QVector<int>& colunas)
{
    QSettings s(CaminhoRelatorio(), QSettings::IniFormat);
    QStringList n;
    for (int c : colunas) n << QString::number(c);
    s.setValue(QStringLiteral("Tabela/Colunas"), n.join(QLatin1Char(',')));
    // sync writes the file now rather than when the QSettings object is destroyed.
    s.sync();
}

// Starts from the block without a table, then builds the table from the chosen columns, always led
// by column 0 with the point number.
cTextosBloco TextosBlocoColunas(const cRegistrosTeste& r, int slot, const QVector<int>& colunas, int pressaoAlvo)
{
    cTextosBloco t = TextosBloco(r, slot, false);
    cTabelaResultados tabela(r);
    tabela.PressaoTesteAlvo = pressaoAlvo;
    tabela.DefineAberturaEmGraus(r.EmGraus(slot));
    // The change needs a reference test to be measured against.
    const int ref = r.Derivadas.SlotReferencia;
    // A reference counts only when it is in range, is not this slot, and has points.
    const bool comReferencia = ref >= 0 && ref < NumCurvas && ref != slot && r.Pontos(ref) > 0;
    QVector<int> usadas{0};
    for (int c : colunas)
        if (c >= 1 && c < NumColunasTabela && (c != ColunaVariacao || comReferencia)) usadas << c;
    for (int c : usadas) {
        // A title T with unit U becomes "T (U)". A unit already in parentheses is appended after a
        // space. An empty unit, "-", or a unit already in the title leaves the title alone. Column
        // 3 of a test in degrees shows "Graus".
        const QString unidade = c == 3 && r.EmGraus(slot) ? QStringLiteral("Graus") : tabela.Unidade(c);
        const QString titulo = tabela.Titulo(c);
        t.cabecalhoTabela << (c == 0                                                             ? QStringLiteral(" Nº")
                              : unidade.isEmpty() || unidade == QLatin1String("-") || titulo.contains(unidade) ? titulo
                              : unidade.startsWith(QLatin1Char('('))                                         ? titulo + QLatin1Char(' ') + unidade
                                                                     : titulo + QStringLiteral(" (") + unidade + QLatin1Char(')'));
    }
    for (int k = 1; k <= r.Pontos(slot); ++k) {
        const QStringList todos = tabela.TextosDoPonto(slot, k);
        QStringList linha;
        // value(c) gives an empty cell when the point's row is shorter.
        for (int c : usadas) linha << (c == 0 ? QString::number(k) : todos.value(c));
        t.linhasTabela << linha;
    }
    return t;
}

// At most two columns, one per graph axis that shows a derived quantity. When both axes show the
// same one, there is a single column.
QVector<int> ColunasDerivadas(int variavelYE, int variavelYD)
{
    QVector<int> c;
    if (EhDerivada(variavelYE)) c.push_back(variavelYE);
    if (EhDerivada(variavelYD) && variavelYD != variavelYE) c.push_back(variavelYD);
    return c;
}

cTextosBloco TextosBloco(const cRegistrosTeste& r, int slot, bool tabela, const QVector<int>& extras)
{
    cTextosBloco t;
    // An out-of-range slot gives empty texts.
    if (slot < 0 || slot >= NumCurvas) return t;
    const C::CamposSlot& c = r.DadosTeste[size_t(slot)];
    // Line breaks stay line breaks; the printed notes wrap rather than being cut.
    QString notas = c[C::Notas];
    // CRLF and lone CR become LF. Trailing whitespace is then trimmed.
    notas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (!notas.isEmpty() && notas.back().isSpace()) notas.chop(1);
    t.esquerda[0] = QStringLiteral("NOTAS  : ") + notas;
    t.esquerda[1] = QStringLiteral("ÁREA VÁLVULA:   ") + Numero(c[C::AreaValvula], ConverteArea, 4) + QLatin1Char(' ') +
                    UnidadeArea;
    // The factors as the file keeps them, printed with the operator's decimal separator like every
    // other number on the page.
    QString fatores = c[C::FatorCorrecao];
    // Only a point or comma between two digits is rewritten. With SeparadorDecimal 1, "1.02|0.98"
    // becomes "1,02|0,98", and "|" stays the factor separator.
    static const QRegularExpression separador(QStringLiteral("(\\d)[.,](\\d)"));
    fatores.replace(separador, QStringLiteral("\\1") + (SeparadorDecimal == 1 ? QLatin1Char(',') : QLatin1Char('.')) +
                                   QStringLiteral("\\2"));
    // One factor per orifice: those of the orifices the test's points used (all of them when
    // the points do not say), each named, so no list separator stands among the numbers.
    QStringList porOrificio;
    // Trailing empty factors are dropped, but empty ones in the middle stay, so a position still
    // equals an orifice number.
    for (const QString& f : fatores.split(QLatin1Char('|'))) porOrificio << f.trimmed();
    while (!porOrificio.isEmpty() && porOrificio.back().isEmpty()) porOrificio.removeLast();
    QVector<bool> usado(porOrificio.size(), false);
    bool algum = false;
    for (int k = 1; k <= r.Pontos(slot); ++k) {
        // The value at index 30 of each point is rounded and taken as a 1-based orifice number.
        // Numbers outside the list, or pointing at an empty factor, are ignored.
        const int o = int(std::lround(r.PontosTeste[size_t(slot)][30][size_t(k)]));
        if (o >= 1 && o <= porOrificio.size() && !porOrificio[o - 1].isEmpty()) {
            usado[o - 1] = true;
            algum = true;
        }
    }
    QStringList partes;
    // For factors "1.01|1.03|1.05" with points on orifices 1 and 3, the line reads "orif. 1 =
    // 1.01;  orif. 3 = 1.05". When no point names a listed orifice, every non-empty factor is
    // printed.
    for (int o = 0; o < porOrificio.size(); ++o)
        if ((algum ? usado[o] : true) && !porOrificio[o].isEmpty())
            partes << QStringLiteral("orif. %1 = %2").arg(o + 1).arg(porOrificio[o]);
    t.esquerda[2] = QStringLiteral("CORREÇÃO   :   ") + partes.join(QStringLiteral(";  "));
    // The date and the file name are cut to 44 and 36 characters.
    t.esquerda[3] = QStringLiteral("DATA DA CRIAÇÃO :   ") + DataHoraParaTela(c[C::DataCriacao]).left(44);
    t.esquerda[4] = QStringLiteral("ARQUIVO   :   ") + c[C::NomeArquivo].left(36);
    t.direita[0] = QStringLiteral("    CONDIÇÕES DO TESTE :     ") + Numero(c[C::PressaoAbs], ConvertePressaoAtm, 1) +
                   QStringLiteral("  ") + UnidadePressaoAtm + QStringLiteral("   ") +
                   Numero(c[C::Temperatura], ConverteTemperatura, 1) + QStringLiteral("  ") + UnidadeTemperatura;
    t.direita[1] = QStringLiteral("    DIÂMETRO VÁLVULA  /  HASTE  :   ") +
                   Numero(c[C::DiametroValvula], ConverteComprimento, 3) + QLatin1Char(' ') + UnidadeComprimento +
                   QStringLiteral("  /  ") + Numero(c[C::DiametroHaste], ConverteComprimento, 3) + QLatin1Char(' ') +
                   UnidadeComprimento;
    // The job the test was run for, at the head of its block.
    if (!(c[C::Cliente] + c[C::Cabecote] + c[C::Porta] + c[C::Operador]).trimmed().isEmpty()) {
        // The job lines appear only when at least one of the four fields is not blank, and a blank
        // field then shows "-".
        auto ou = [](const QString& v) { return v.trimmed().isEmpty() ? QStringLiteral("-") : v.trimmed(); };
        t.trabalhoEsquerda = {QStringLiteral("OPERADOR : ") + ou(c[C::Operador]), QStringLiteral("CLIENTE : ") + ou(c[C::Cliente])};
        t.trabalhoDireita = {QStringLiteral("PORTA : ") + ou(c[C::Porta]), QStringLiteral("CABEÇOTE : ") + ou(c[C::Cabecote])};
    }
    // The engine figures of a test with engine data, under the job (estimates, as the panel).
    if (!DadosMotorDosCampos(c).Vazio() && slot < NumCurvas) {
        // A mask with only this slot, so LinhasMotor reports for this test alone.
        std::array<bool, NumCurvas> so{};
        so[size_t(slot)] = true;
        const double limite = LePreferenciasMotor().LimiteVelocidadeMS;
        const QVector<cLinhaMotor> m = LinhasMotor(r, so, {}, limite);
        if (!m.isEmpty()) {
            const auto v = TextosRelatorioMotor(m[0], limite);
            // Bottom up: under the job, the mean flow and the power first.
            t.trabalhoEsquerda.prepend(QStringLiteral("FLUXO MÉDIO NO CAME : ") + v[0]);
            t.trabalhoEsquerda.prepend(QStringLiteral("VELOC. NA PORTA : ") + v[2]);
            t.trabalhoDireita.prepend(QStringLiteral("POTÊNCIA ESTIMADA : ") + v[1]);
            t.trabalhoDireita.prepend(QStringLiteral("ROTAÇÃO NO LIMITE : ") + v[3]);
        }
    }
    t.direita[2] = QStringLiteral("    TIPO    :    ") + c[C::Tipo];
    t.direita[3] = QStringLiteral("    MODO    :    ") + c[C::Modo];
    // The fixed table has five columns (number, pressure, L/D, opening, flow), followed by any
    // derived quantities passed in extras.
    if (tabela) {
        t.cabecalhoTabela = {QStringLiteral(" Nº"), QStringLiteral("Press. Teste (") + UnidadePressaoTeste + QLatin1Char(')'),
                             QStringLiteral("Levante (L/D)"),
                             QStringLiteral("Abertura (") + (r.EmGraus(slot) ? QStringLiteral("Graus") : UnidadeComprimento) +
                                 QLatin1Char(')'),
                             QStringLiteral("Fluxo (") + UnidadeFluxo + QLatin1Char(')')};
        for (int codigo : extras)
            t.cabecalhoTabela << (codigo == VarVariacao ? NomeDerivada(codigo)
                                                        : NomeDerivada(codigo) + QStringLiteral(" (") +
                                                              UnidadeDerivada(codigo) + QLatin1Char(')'));
        const int n = r.Pontos(slot);
        for (int k = 1; k <= n; ++k) {
            // L/D only for a static test with lengths, from the opening and the valve diameter.
            QString ld;
            // L/D is computed only for a static test measured in lengths, as opening over valve
            // diameter: an opening of 2.5 over a diameter of 25 gives 0.100. Without a valid
            // diameter the displayed value at index 31 is used. Tests in degrees or "Dinâmico"
            // mode leave L/D blank.
            if (!r.EmGraus(slot) && c[C::Modo] != QStringLiteral("Dinâmico")) {
                const double d = LeNumero(c[C::DiametroValvula]);
                ld = FormataNumero(d > 0 && d != NaoNumero ? r.PontosTeste[size_t(slot)][29][size_t(k)] / d
                                                           : ValorExibido(r, k, 31, slot),
                                   3);
            }
            QStringList linha{QString::number(k), FormataNumero(ValorExibido(r, k, 27, slot), 2), ld,
                              FormataNumero(ValorExibido(r, k, 29, slot), 3),
                              FormataNumero(ValorExibido(r, k, 28, slot), 2)};
            // A value that cannot be derived prints blank.
            for (int codigo : extras) {
                const double v = ValorDerivadoExibido(r, slot, codigo, k);
                // Discharge coefficients get 3 decimals, variation 1, and the others 2.
                linha << (std::isfinite(v) ? FormataNumero(v, codigo == VarCdValvula || codigo == VarCdCortina ? 3
                                                           : codigo == VarVariacao                         ? 1
                                                                                                            : 2)
                                           : QString());
            }
            t.linhasTabela.push_back(linha);
        }
    }
    return t;
}

QVector<int> SlotsImpressos(const cRegistrosTeste& r, const cEntradaPagina& e)
{
    QVector<int> s;
    // With ApenasUltimo only slot 0 is considered. Otherwise slots run from the highest down to 0.
    // A slot is kept only when it is visible and has points.
    for (int i = e.ApenasUltimo ? 0 : NumCurvas - 1; i >= 0; --i)
        if (r.Pontos(i) > 0 && e.Visivel[size_t(i)]) s.push_back(i);
    return s;
}

QSize TamanhoPagina(const QPageLayout& layout)
{
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    // Page millimetres become 96-dpi pixels. A4 at 210 x 297 mm gives 794 x 1123.
    return {int(std::lround(mm.width() * 96.0 / 25.4)), int(std::lround(mm.height() * 96.0 / 25.4))};
}

// Wraps the notes by words to the available width in the given font. The prefix goes only on the
// first line, and recuo returns the prefix width so later lines can align under the text after it.
QStringList LinhasNotas(const QString& esquerda0, const QFont& fonte, double largura, double* recuo)
{
    const QString prefixo = QStringLiteral("NOTAS  : ");
    const QFontMetricsF fm(fonte);
    // A little room: the page may be drawn on a device whose glyphs are a shade wider.
    const double recuoPx = fm.horizontalAdvance(prefixo);
    // The usable width is 97 percent of the width less the prefix, and never below 40 pixels.
    const double cabe = std::max(40.0, largura * 0.97 - recuoPx);
    if (recuo) *recuo = recuoPx;
    const QString corpo = esquerda0.startsWith(prefixo) ? esquerda0.mid(prefixo.size()) : esquerda0;
    QStringList linhas;
    bool cortado = false;
    for (const QString& paragrafo : corpo.split(QLatin1Char('\n'))) {
        QString atual;
        const QStringList palavras = paragrafo.split(QLatin1Char(' '));
        auto fecha = [&] {
            linhas << atual;
            atual.clear();
        };
        for (QString palavra : palavras) {
            const QString teste = atual.isEmpty() ? palavra : atual + QLatin1Char(' ') + palavra;
            if (fm.horizontalAdvance(teste) <= cabe) {
                atual = teste;
                continue;
            }
            if (!atual.isEmpty()) fecha();
            // A word wider than the line is split where it reaches the edge.
            while (fm.horizontalAdvance(palavra) > cabe && palavra.size() > 1) {
                // The piece takes as many leading characters as fit, but at least one, so each
                // pass shortens the word.
                int n = 1;
                while (n < palavra.size() && fm.horizontalAdvance(palavra.left(n + 1)) <= cabe) ++n;
                linhas << palavra.left(n);
                palavra = palavra.mid(n);
            }
            atual = palavra;
        }
        // Each paragraph ends its own line, so a blank line in the notes prints as an empty line.
        fecha();
    }
    while (linhas.size() > 1 && linhas.back().trimmed().isEmpty()) linhas.removeLast();
    // Past MaxLinhasNotas the rest is dropped, and the last kept line loses characters until "
    // ..." fits after it.
    if (linhas.size() > MaxLinhasNotas) {
        linhas = linhas.mid(0, MaxLinhasNotas);
        cortado = true;
    }
    if (cortado) {
        QString& ultima = linhas.back();
        while (!ultima.isEmpty() && fm.horizontalAdvance(ultima + QStringLiteral(" ...")) > cabe) ultima.chop(1);
        ultima += QStringLiteral(" ...");
    }
    // At least one line always carries the prefix, even for empty notes.
    if (linhas.isEmpty()) linhas << QString();
    linhas.front().prepend(prefixo);
    return linhas;
}

namespace {

// One block as placed: a whole slot's block, or only its points table under a line naming it.
struct cItemPagina {
    // Line indices count from the block's lowest line, 0. linhas is the full count, used both for
    // stacking and for page breaks.
    int slot = 0;
    // Only the points table is printed, under a line with the file name.
    bool soTabela = false;
    bool tabela = false;
    // The notes already wrapped, with their indent in recuo.
    QStringList notas;
    double recuo = 0;
    int linhas = 0;
};

struct cPlanoRelatorio {
    // The pixel distance between lines on the first page. Further pages always use PassoLinha.
    int passo = PassoLinha;
    bool tabelaNaPrimeira = false;
    // Blocks under the graph, bottom up (slot 4 lowest); then the further pages, top down.
    QVector<cItemPagina> primeira;
    QVector<QVector<cItemPagina>> seguintes;
};

// The y of the first block's top line on a further page.
constexpr int TopoContinuacao = 64;

// The y of the lowest block line on the first page, 74 pixels above the page bottom.
int BaseLinhas(QSize pagina) { return int(std::lround(pagina.height() - 74.0)); }

cItemPagina Item(const cRegistrosTeste& r, int slot, bool soTabela, bool tabela, int W)
{
    cItemPagina i;
    i.slot = slot;
    i.soTabela = soTabela;
    i.tabela = tabela || soTabela;
    const int n = r.Pontos(slot);
    if (soTabela) {
        // A file-name line, a heading line and one line per point.
        i.linhas = 2 + n;
        return i;
    }
    const cTextosBloco t = TextosBloco(r, slot, false);
    i.notas = LinhasNotas(t.esquerda[0], FonteTexto(12), W - 60, &i.recuo);
    // Notes, four pair rows, the job and engine rows, plus a heading and the points when a table
    // is included. Two note lines, two job rows and 10 points give 2 + 4 + 2 + 11 = 19.
    i.linhas = int(i.notas.size()) + 4 + int(t.trabalhoEsquerda.size()) + (tabela ? 1 + n : 0);
    return i;
}

// Index of the stack's top line for blocks placed bottom up with one empty line between them.
int TopoPilha(const QVector<cItemPagina>& itens)
{
    // Blocks of 5 and 3 lines give T = 4 and then L = 6 and T = 8, so the top line is index 8. An
    // empty list gives -1.
    int L = 0, T = -1;
    for (const cItemPagina& i : itens) {
        T = L + i.linhas - 1;
        L = T + 2;
    }
    return T;
}

QVector<QVector<cItemPagina>> Distribui(const QVector<cItemPagina>& itens, int H)
{
    QVector<QVector<cItemPagina>> paginas;
    // The lines that fit between TopoContinuacao and 80 pixels above the page bottom, and at least
    // one.
    const int cabem = std::max(1, (H - 80 - TopoContinuacao) / PassoLinha);
    int usadas = 0;
    for (const cItemPagina& i : itens) {
        int vao = paginas.isEmpty() || paginas.back().isEmpty() ? 0 : 1;
        // One empty line separates items on a page. An item taller than a page still gets a page
        // of its own, because the first item on a new page is always placed.
        if (paginas.isEmpty() || usadas + vao + i.linhas > cabem) {
            paginas.push_back({});
            usadas = 0;
            vao = 0;
        }
        usadas += vao + i.linhas;
        paginas.back().push_back(i);
    }
    return paginas;
}

cPlanoRelatorio Planeja(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e)
{
    cPlanoRelatorio plano;
    const int W = pagina.width();
    const QVector<int> impressos = SlotsImpressos(r, e);
    if (impressos.isEmpty()) return plano;
    // The height the stack may rise above the base line before the graph would be shorter than
    // AlturaMinimaPlot, leaving 56 and 165 pixels for the spacing and the top area.
    const int disponivel = BaseLinhas(pagina) - 56 - 165 - AlturaMinimaPlot;
    auto monta = [&](bool tabela) {
        QVector<cItemPagina> v;
        for (int s : impressos) v.push_back(Item(r, s, false, tabela, W));
        return v;
    };
    // The stack fits when its top line, at this step, stays within that height.
    auto cabe = [&](const QVector<cItemPagina>& v, int passo) { return passo * TopoPilha(v) <= disponivel; };
    // Everything under the graph, with lines a little closer if need be.
    if (e.ImprimirTabela) {
        const QVector<cItemPagina> v = monta(true);
        // Tries closer line steps down to PassoMinimoTabelas and takes the first one that fits.
        for (int passo = PassoLinha; passo >= PassoMinimoTabelas; --passo)
            if (cabe(v, passo)) {
                plano.passo = passo;
                plano.tabelaNaPrimeira = true;
                plano.primeira = v;
                return plano;
            }
    }
    // The blocks under the graph; their tables on the next pages, in reading order.
    const QVector<cItemPagina> v = monta(false);
    // Without tables the step may shrink to 9.
    for (int passo = PassoLinha; passo >= 9; --passo)
        if (cabe(v, passo)) {
            plano.passo = passo;
            plano.primeira = v;
            if (e.ImprimirTabela) {
                QVector<cItemPagina> tabelas;
                // Walks impressos backwards, so the table pages run in ascending slot order.
                for (auto it = impressos.crbegin(); it != impressos.crend(); ++it)
                    tabelas.push_back(Item(r, *it, true, true, W));
                plano.seguintes = Distribui(tabelas, pagina.height());
            }
            return plano;
        }
    // Not even the blocks fit: the graph has the first page, the blocks the next ones.
    QVector<cItemPagina> todos;
    // The first page keeps only the graph, because primeira stays empty.
    for (auto it = impressos.crbegin(); it != impressos.crend(); ++it)
        todos.push_back(Item(r, *it, false, e.ImprimirTabela, W));
    plano.seguintes = Distribui(todos, pagina.height());
    return plano;
}

// Draws one item whose line n (0 the lowest) lies at y(n).
cBlocoPagina DesenhaItem(QPainter& p, const cRegistrosTeste& r, const cEntradaPagina& e, const cItemPagina& item,
                         int passo, int W, const std::function<int(int)>& y)
{
    // y gives the top pixel of the item's line n. The returned block records the box and the
    // colour square for later hit-testing or drawing.
    const int s = item.slot;
    const int n = r.Pontos(s);
    // When columns were chosen, they define the table. Otherwise the fixed table is used, with the
    // graph's derived quantities added.
    cTextosBloco t = item.tabela && !e.ColunasTabela.isEmpty()
                         ? TextosBlocoColunas(r, s, e.ColunasTabela, e.PressaoTesteAlvo)
                         : TextosBloco(r, s, item.tabela, ColunasDerivadas(e.VariavelYE, e.VariavelYD));
    // A test the graph leaves out (it does not vary the horizontal quantity) says so.
    if (!MotivoNaoTracado(r, s, e.VariavelX).curto.isEmpty() && e.VariavelX >= 0 && e.VariavelX < C::NumVariaveis)
        t.direita[3] += QStringLiteral("   (fora do gráfico: não varia ") + r.NomesVariaveis[size_t(e.VariavelX)] +
                        QLatin1Char(')');
    const int T = item.linhas - 1;
    p.setPen(Qt::black);
    int linhaCabecalho = 0;
    if (item.soTabela) {
        // The file name sits on the top line, the heading on line n, and the points on lines n-1
        // down to 0.
        Texto(p, 50, y(T), W - 60, passo, t.esquerda[4]);
        linhaCabecalho = n;
    } else {
        const int k = int(item.notas.size());
        // The notes at full width, their later lines under the text after "NOTAS  : ".
        for (int i = 0; i < k; ++i) {
            // The first note line starts at x 50, and the later ones at 50 plus the prefix width.
            // They fill lines k-1 down to 0.
            const int x = i == 0 ? 50 : 50 + int(std::lround(item.recuo));
            Texto(p, x, y(k - 1 - i), W - 10 - x, passo, item.notas[i]);
        }
        // Two columns of "label: value" pairs, each with its values in a column of their own;
        // the left column stops where the right one begins, nothing runs into the margin.
        const QFontMetrics fm(p.font(), p.device());
        auto colunaPares = [&](int x, int fim, const QStringList& textos, int primeiraLinha) {
            QVector<std::pair<QString, QString>> pares;
            int larguraRotulo = 0;
            for (const QString& texto : textos) {
                // Each text splits at its first colon into a simplified label and a trimmed value.
                // "ÁREA VÁLVULA:   1.2345 u" gives "ÁREA VÁLVULA" and "1.2345 u". Text without a
                // colon is a value with no label.
                const qsizetype dois = texto.indexOf(QLatin1Char(':'));
                pares.push_back(dois < 0 ? std::pair{QString(), texto.trimmed()}
                                         : std::pair{texto.left(dois).simplified(), texto.mid(dois + 1).trimmed()});
                larguraRotulo = std::max(larguraRotulo, fm.horizontalAdvance(pares.back().first + QStringLiteral(":")));
            }
            // The values start 8 pixels right of the widest label in that column.
            const int xValor = x + larguraRotulo + 8;
            for (int i = 0; i < pares.size(); ++i) {
                const int yl = y(primeiraLinha + i);
                if (!pares[i].first.isEmpty()) Texto(p, x, yl, larguraRotulo + 2, passo, pares[i].first + QStringLiteral(":"));
                Texto(p, xValor, yl, fim - xValor, passo, pares[i].second);
            }
        };
        // The left column runs from x 50 to 362, and the right one from 370 to W - 10.
        colunaPares(50, 370 - 8, QStringList{t.esquerda[1], t.esquerda[2], t.esquerda[3], t.esquerda[4]} + t.trabalhoEsquerda, k);
        colunaPares(370, W - 10, QStringList{t.direita[0], t.direita[1], t.direita[2], t.direita[3]} + t.trabalhoDireita, k);
        // The pairs occupy lines k upward. When there is a table it lies above them, with its
        // heading as the block's top line, which is where the colour square goes.
        linhaCabecalho = k + 4 + int(t.trabalhoEsquerda.size()) + n;
    }
    if (item.tabela) {
        // Columns at fixed places; each value right-aligned under its heading. Derived
        // quantities chosen on the graph take two more places, the others moving closer.
        const int nc = std::min(int(t.cabecalhoTabela.size()), int(NumColunasTabela));
        const int base[5] = {50, 90, 250, 390, 540};
        const int junto[7] = {50, 85, 215, 320, 440, 560, 680};
        int colunas[NumColunasTabela];
        // Up to 5 columns use the wide fixed places and 6 or 7 use the close ones. Past 7,
        // colunasCalculadas is true and the positions are computed below.
        for (int c = 0; c < nc && c < 7; ++c) colunas[c] = nc > 5 ? junto[c] : base[c];
        // Headings in bold over a rule; each column's numbers end where its heading ends.
        const QFont normal = p.font();
        QFont negrito = normal;
        negrito.setBold(true);
        p.setFont(negrito);
        const QFontMetrics fmb(p.font(), p.device());
        int larguras[NumColunasTabela];
        for (int c = 0; c < nc; ++c) larguras[c] = fmb.horizontalAdvance(t.cabecalhoTabela[c]) + 2;
        QFont fonteValores = normal;
        const bool colunasCalculadas = nc > 7 || !e.ColunasTabela.isEmpty();
        if (colunasCalculadas) {
            // More columns than the fixed places: each as wide as its heading and its widest
            // value, the gaps shared out; when that does not fit, headings cut to their column
            // and smaller letters, values always whole.
            const int livre = W - 10 - 50 - 2 * (nc - 1);
            int valores[NumColunasTabela];
            // The page's fonts are sized in pixels or in points.
            auto escalada = [](QFont f, double k) {
                if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * k);
                else if (f.pixelSize() > 0) f.setPixelSize(std::max(6, int(std::lround(f.pixelSize() * k))));
                return f;
            };
            // Tries the fonts at 100, 85, 72 and 60 percent, with headings at 85 percent of that.
            // It stops at the first scale where the columns fit, and keeps 60 percent when none
            // does.
            for (const double escala : {1.0, 0.85, 0.72, 0.6}) {
                fonteValores = escalada(normal, escala);
                const QFont cabecalho = escalada(negrito, escala * 0.85);
                p.setFont(cabecalho);
                const QFontMetrics fmc(cabecalho, p.device()), fmv(fonteValores, p.device());
                int total = 0;
                for (int c = 0; c < nc; ++c) {
                    valores[c] = 0;
                    for (const QStringList& linha : t.linhasTabela)
                        valores[c] = std::max(valores[c], fmv.horizontalAdvance(linha.value(c)) + 2);
                    larguras[c] = fmc.horizontalAdvance(t.cabecalhoTabela[c]) + 2;
                    total += std::max(larguras[c], valores[c]);
                }
                int usado = 0;
                for (int c = 0; c < nc; ++c) {
                    const int quer = std::max(larguras[c], valores[c]);
                    // When the total is too wide, each column shrinks in proportion but never
                    // below its widest value. With a total of 800 and 600 free, a column that
                    // wants 200 and has values 120 wide gets max(120, 150) = 150.
                    larguras[c] = total > livre ? std::max(valores[c], quer * livre / total) : quer;
                    usado += larguras[c];
                }
                if (usado <= livre) break;
            }
            int usado = 0;
            for (int c = 0; c < nc; ++c) usado += larguras[c];
            // The width left over is spread evenly over the gaps, on top of a 2-pixel minimum.
            const int vao = 2 + (nc > 1 ? std::max(0, (livre - usado) / (nc - 1)) : 0);
            int x = 50;
            for (int c = 0; c < nc; ++c) {
                colunas[c] = x;
                x += larguras[c] + vao;
            }
        }
        // Fixed layouts give each heading 40 extra pixels to run right. Computed ones give only 2,
        // since their width already holds the heading.
        for (int c = 0; c < nc; ++c) Texto(p, colunas[c], y(linhaCabecalho), larguras[c] + (colunasCalculadas ? 2 : 40), passo, t.cabecalhoTabela[c]);
        p.setFont(fonteValores);
        const int yRegua = y(linhaCabecalho) + passo;
        // The rule runs from the first column's left to the last column's right edge, one line
        // step under the heading's top.
        p.drawLine(colunas[0], yRegua, colunas[nc - 1] + larguras[nc - 1], yRegua);
        for (int k = 1; k <= n; ++k) {
            const QStringList& linha = t.linhasTabela[k - 1];
            const int yl = y(linhaCabecalho - k);
            // Point numbers are left-aligned in at least 30 pixels. The other values end where
            // their heading's width ends.
            p.drawText(QRect(colunas[0], yl, std::max(larguras[0], 30), passo), Qt::AlignLeft | Qt::AlignTop, linha[0]);
            for (int c = 1; c < nc; ++c)
                p.drawText(QRect(colunas[c], yl, larguras[c], passo), Qt::AlignRight | Qt::AlignTop, linha[c]);
        }
    }
    // The square is at most 10 pixels and shrinks on tight steps. A step of 12 gives 9.
    const int lado = qMin(10, passo - 3);
    const QRect quadrado(35, y(T) + 3, lado, lado);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(e.Cor[size_t(s)]);
    p.drawRect(quadrado);
    p.setBrush(Qt::NoBrush);
    cBlocoPagina b;
    b.slot = s;
    b.linhas = item.linhas;
    b.tabela = item.tabela;
    b.soTabela = item.soTabela;
    b.linhasNotas = item.soTabela ? 0 : int(item.notas.size());
    b.quadrado = quadrado;
    b.caixa = QRect(QPoint(35, y(T)), QPoint(W - 10, y(0) + passo - 1));
    return b;
}

} // namespace

int ContaPaginas(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e)
{
    // Builds the whole plan again just to count the pages.
    return 1 + int(Planeja(pagina, r, e).seguintes.size());
}

// The plan is rebuilt on each call. An index outside the page count gives a white page and a
// geometry carrying only the counts.
cGeometriaPagina ComporPagina(QPainter& p, QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e, int indice)
{
    cGeometriaPagina g;
    g.pagina = pagina;
    g.indice = indice;
    const int W = pagina.width();
    const int H = pagina.height();
    const cPlanoRelatorio plano = Planeja(pagina, r, e);
    g.paginas = 1 + int(plano.seguintes.size());
    g.continua = !plano.seguintes.isEmpty();
    g.passo = plano.passo;
    p.save();
    p.setClipRect(QRect(0, 0, W, H));
    p.fillRect(QRect(0, 0, W, H), Qt::white);
    if (indice < 0 || indice >= g.paginas) {
        p.restore();
        return g;
    }

    p.setPen(QPen(Qt::black, 1));
    p.setFont(FonteTexto(12));
    // A set Momento keeps repeated renders of the same report at the same printed time.
    const QDateTime agora = e.Momento.isValid() ? e.Momento : QDateTime::currentDateTime();
    // Dates read one way everywhere: dd/mm/aaaa hh:mm:ss.
    const QString impresso =
        QStringLiteral("Impresso em: ") + agora.toString(QStringLiteral("dd/MM/yyyy - HH:mm:ss"));
    // A few pixels under the notes line, so long notes never touch it.
    g.impresso = QRect(W - 300, int(std::lround(H - 59.0)), 290, 16);
    Texto(p, g.impresso.x(), g.impresso.y(), g.impresso.width(), g.impresso.height(), impresso);
    if (g.paginas > 1) {
        g.numeroPagina = QRect(50, g.impresso.y(), 300, 16);
        QString texto = QStringLiteral("Página %1 de %2").arg(indice + 1).arg(g.paginas);
        // For example "Página 1 de 3 - continua na página 2". The last page has no "continua".
        if (indice + 1 < g.paginas) texto += QStringLiteral(" - continua na página %1").arg(indice + 2);
        Texto(p, g.numeroPagina.x(), g.numeroPagina.y(), g.numeroPagina.width(), g.numeroPagina.height(), texto);
    }

    if (indice > 0) {
        // A further page: its blocks top down from under a title line.
        QFont titulo = FonteTexto(13);
        titulo.setBold(true);
        p.setFont(titulo);
        // The title says tables when this page's first item is a table-only item.
        const bool soTabelas = !plano.seguintes[indice - 1].isEmpty() && plano.seguintes[indice - 1].front().soTabela;
        Texto(p, 35, 30, W - 45, 20,
              soTabelas ? QStringLiteral("Relatório de Ensaio - tabelas de pontos (continuação)")
                        : QStringLiteral("Relatório de Ensaio - dados dos testes (continuação)"));
        p.setFont(FonteTexto(12));
        int topo = TopoContinuacao;
        for (const cItemPagina& item : plano.seguintes[indice - 1]) {
            const int base = topo + (item.linhas - 1) * PassoLinha;
            g.blocos.push_back(
                DesenhaItem(p, r, e, item, PassoLinha, W, [&](int n) { return base - PassoLinha * n; }));
            topo = base + 2 * PassoLinha;
        }
        p.restore();
        return g;
    }

    // The maker header at (30, 30) and the user header at (370, 30), each at its fixed holder
    // size.
    g.header = QRect(QPoint(30, 30), TamanhoHeader);
    g.headerUsuario = QRect(QPoint(370, 30), TamanhoHeaderUsuario);
    // Pictures are stretched to their places, whatever their own size.
    if (!e.Header.isNull()) p.drawImage(g.header, e.Header);
    if (!e.HeaderUsuario.isNull()) p.drawImage(g.headerUsuario, e.HeaderUsuario);

    // The block stack, bottom up; its height decides where the graph ends.
    const int y0 = BaseLinhas(pagina);
    const int passo = plano.passo;
    const int topo = plano.primeira.isEmpty() ? -1 : TopoPilha(plano.primeira);
    // The graph ends 56 pixels above the stack's top line. With no blocks on the first page it
    // ends at y0 + 42, or at y0 - 40 when more pages follow.
    g.yGrafico = plano.primeira.isEmpty() ? y0 + 42 : y0 - passo * topo - 56;
    // The graph alone on the page: its numbers and caption stay above the page number.
    if (plano.primeira.isEmpty() && g.continua) g.yGrafico = y0 - 40;

    // Graph: the page mode of the screen's graph engine.
    cGrafico grafico(r);
    grafico.VariavelX = quint8(e.VariavelX);
    grafico.VariavelYE = quint8(e.VariavelYE);
    grafico.VariavelYD = quint8(e.VariavelYD);
    grafico.Aparencia.CheckCurva = e.Visivel;
    grafico.Aparencia.CorCurva = e.Cor;
    grafico.Aparencia.CorCurvaD = e.CorD;
    grafico.Aparencia.EspessuraTraco = qMax(1, e.EspessuraTraco);
    grafico.Aparencia.Grade = e.Grade;
    // The value handed to the graph engine is yGrafico over 10, rounded and at least 2. A yGrafico
    // of 700 gives 70.
    const int tipo = qMax(2, int(std::lround(g.yGrafico / 10.0)));
    grafico.PlotaMatriz(p, QRect(0, 0, W, H), tipo);
    g.plot = grafico.Retangulo();
    g.legenda = grafico.Legenda();

    // Axis captions.
    p.setPen(QPen(Qt::black, 1));
    p.setFont(FonteTexto(12));
    const QFontMetrics fm(p.font(), p.device());
    // The left axis title starts at x 90, and the right one ends at W - 110, both at y 138.
    Texto(p, 90, 138, W / 2 - 100, 16, TituloEixo(r, e.VariavelYE) + QLatin1Char(' '));
    if (e.VariavelYD != VariavelNenhum) {
        const QString t = TituloEixo(r, e.VariavelYD);
        const int largura = fm.horizontalAdvance(t) + 2;
        Texto(p, W - 110 - largura, 138, largura, 16, t);
    }
    {
        // The horizontal axis title is centred 25 pixels under the graph's bottom.
        const QString t = TituloEixo(r, e.VariavelX, EixoAberturaEmGraus(r, e.Visivel, e.VariavelX));
        const int largura = fm.horizontalAdvance(t) + 2;
        Texto(p, W / 2 - largura / 2, g.yGrafico + 25, largura, 16, t);
    }

    // Blocks.
    p.setFont(FonteTexto(int(std::lround(12.0 * passo / PassoLinha))));
    int L = 0;
    for (const cItemPagina& item : plano.primeira) {
        const int base = L;
        // Line indices pile up with one empty line between items, as TopoPilha measured them.
        g.blocos.push_back(DesenhaItem(p, r, e, item, passo, W, [&](int n) { return y0 - passo * (base + n); }));
        L += item.linhas + 1;
    }
    p.restore();
    return g;
}

QImage ImagemPagina(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e, double escala,
                    cGeometriaPagina* geometria, int indice)
{
    // The image is the page size times escala. 794 x 1123 at 0.5 gives 397 x 562.
    QImage img(QSize(int(std::lround(pagina.width() * escala)), int(std::lround(pagina.height() * escala))),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(escala, escala);
    const cGeometriaPagina g = ComporPagina(p, pagina, r, e, indice);
    if (geometria) *geometria = g;
    return img;
}

QImage ImagemPaginas(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e, double escala, int espaco,
                     QColor fundo, QVector<cGeometriaPagina>* geometrias)
{
    const int n = ContaPaginas(pagina, r, e);
    const int alturaPagina = int(std::lround(pagina.height() * escala));
    const int vao = int(std::lround(espaco * escala));
    // The pages are stacked vertically. n pages of height h with gap g need n * h + (n - 1) * g
    // rows, and the gaps show fundo.
    QImage img(QSize(int(std::lround(pagina.width() * escala)), n * alturaPagina + (n - 1) * vao), QImage::Format_RGB32);
    img.fill(fundo);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    if (geometrias) geometrias->clear();
    for (int i = 0; i < n; ++i) {
        p.save();
        p.translate(0, i * (alturaPagina + vao));
        p.scale(escala, escala);
        const cGeometriaPagina g = ComporPagina(p, pagina, r, e, i);
        if (geometrias) geometrias->push_back(g);
        p.restore();
    }
    return img;
}

cGeometriaPagina ComporNoDispositivo(QPainter& p, const QRect& alvo, QSize pagina, const cRegistrosTeste& r,
                                     const cEntradaPagina& e, int indice)
{
    p.save();
    p.translate(alvo.topLeft());
    // The page is stretched onto alvo separately in width and height, so a different aspect ratio
    // distorts it.
    p.scale(double(alvo.width()) / pagina.width(), double(alvo.height()) / pagina.height());
    const cGeometriaPagina g = ComporPagina(p, pagina, r, e, indice);
    p.restore();
    return g;
}

bool GravaPdf(const QString& caminho, const QPageLayout& layout, const cRegistrosTeste& r, const cEntradaPagina& e,
              QString& erro)
{
    // Written beside the target and renamed over it only when complete.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("Não foi possível criar o arquivo ") + caminho + QStringLiteral(": ") + arquivo.errorString();
        return false;
    }
    // Zero margins: the report draws its own margins over the full sheet.
    const QPageLayout inteira(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0));
    {
        // The writer and painter live in this block, so both are finished before commit renames
        // the file.
        QPdfWriter pdf(&arquivo);
        pdf.setCreator(TituloPrograma);
        pdf.setTitle(QStringLiteral("Relatório de Ensaio"));
        pdf.setPageLayout(inteira);
        QPainter p;
        if (!p.begin(&pdf)) {
            arquivo.cancelWriting();
            erro = QStringLiteral("Não foi possível gerar o PDF.");
            return false;
        }
        // The sheet in the PDF's device pixels. The page is composed at its 96-dpi size and scaled
        // onto it.
        const QRect alvo = inteira.fullRectPixels(pdf.resolution());
        const QSize pagina = TamanhoPagina(inteira);
        const int n = ContaPaginas(pagina, r, e);
        for (int i = 0; i < n; ++i) {
            // A failed page break ends the painter and discards the temporary file, leaving any
            // old PDF in place.
            if (i > 0 && !pdf.newPage()) {
                p.end();
                arquivo.cancelWriting();
                erro = QStringLiteral("Não foi possível gerar o PDF.");
                return false;
            }
            ComporNoDispositivo(p, QRect(QPoint(0, 0), alvo.size()), pagina, r, e, i);
        }
        p.end();
    }
    if (!arquivo.commit()) {
        erro = QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QStringLiteral(".");
        return false;
    }
    return true;
}

QString NomeRelatorio(const cRegistrosTeste& r, int slot, const QString& extensao)
{
    // An out-of-range slot gives no name.
    QString nome = slot >= 0 && slot < NumCurvas ? r.DadosTeste[size_t(slot)][C::NomeArquivo].trimmed() : QString();
    // The ".stf" extension is removed in any case and a blank name becomes "Relatorio".
    // "Teste1.STF" with "pdf" gives "Teste1.pdf".
    if (nome.endsWith(QStringLiteral(".stf"), Qt::CaseInsensitive)) nome.chop(4);
    if (nome.isEmpty()) nome = QStringLiteral("Relatorio");
    return nome + QLatin1Char('.') + extensao;
}
