/*
 * Builds the results table's rows as display text and serves them to Qt views as a flat table
 * model. Each listing is rebuilt in full inside one model reset into m_linhas, where each row
 * holds one text per column, a colour and a flag marking a test's name row. Point rows are
 * formatted from the shared cRegistrosTeste in the user's units; an active plan adds rows for the
 * points still to be measured. Texto, LinhaDeNome and Cor address a grid whose first
 * LinhasFixasTabela rows are titles and units, while data indexes m_linhas directly.
 * DefineColunaGraus fixes column 3's unit before rows are formatted, because their opening texts
 * depend on it.
 */
#include "display/tabelaresultados.h"

#include <QFont>

#include "base/funcoes.h"
#include "display/grafico.h"
#include "records/derivadas.h"
#include "settings/unidades.h"

#include <QBrush>
#include <algorithm>
#include <cmath>

namespace {

// Column titles, in the same order as the texts LinhaDoPonto fills, so index n here heads
// textos[n] of every row.
const char16_t* const Titulos[NumColunasTabela] = {
    u"Nº",         u"Press. Teste", u"Levante",       u"Abertura",    u"Fluxo",   u"Orifício", u"Velocidade",
    u"Fluxo/Área", u"Fluxo Alvo",   u"Depress. Alvo", u"Press. Aux.", u"Analóg. 0", u"Analóg. 1", u"RPM Swirl",
    u"Fluxo Padrão", u"Cd Válvula", u"Cd Cortina",  u"Variação (%)", u"Lev. Planejado", u"Dif. Levante"};

// Grids of the original grow to 20 rows while slot 0 is listed.
constexpr int LimiteCrescimento = 20;

} // namespace

int CodigoDerivadoDaColuna(int coluna)
{
    // The two lift columns are handled on their own; the range test below only covers the columns
    // from PrimeiraColunaDerivada through ColunaVariacao.
    if (coluna == ColunaLevantePlanejado) return VarLevantePlanejado;
    if (coluna == ColunaDiferencaLevante) return VarDiferencaLevante;
    // Columns in that range map onto consecutive derived codes, so PrimeiraColunaDerivada + 2
    // gives VarFluxoPadrao + 2; any other column gives -1.
    return coluna >= PrimeiraColunaDerivada && coluna <= ColunaVariacao ? VarFluxoPadrao + coluna - PrimeiraColunaDerivada : -1;
}

// The target pressure is kept in PolH2O; it is shown in the test-pressure unit like every other
// pressure of the table.
static QString TextoAlvo(int alvo) { return TextoSimples(ConvertePressao(alvo)); }

QString TextoSimples(double valor)
{
    // Infinities and NaN print as "0" rather than as text Qt would produce for them.
    if (!std::isfinite(valor)) return QStringLiteral("0");
    // A whole number prints without decimals (3.0 gives "3"); the 1e15 bound keeps the qint64
    // conversion in range. Other values keep up to 15 significant digits.
    QString texto = valor == std::floor(valor) && std::fabs(valor) < 1e15 ? QString::number(qint64(valor))
                                                                           : QString::number(valor, 'g', 15);
    // SeparadorDecimal 1 selects the comma, so 2.5 becomes "2,5".
    if (SeparadorDecimal == 1) texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

cTabelaResultados::cTabelaResultados(const cRegistrosTeste& registros, QObject* pai)
    : QAbstractTableModel(pai), m_registros(registros)
{
    // The model starts with one empty row, the same state CortaParaUmaLinha restores.
    m_linhas.resize(1);
}

QString cTabelaResultados::Titulo(int coluna) const
{
    return coluna >= 0 && coluna < NumColunasTabela ? QString::fromUtf16(Titulos[coluna]) : QString();
}

QString cTabelaResultados::Unidade(int coluna) const
{
    switch (coluna) {
    // Test pressure, target pressure and auxiliary pressure share the test-pressure unit.
    case 1: case 9: case 10: return UnidadePressaoTeste;
    case 2: return QStringLiteral("(L/D)");
    // m_colunaGraus is set by DefineColunaGraus; column 3 reads "Graus" only when that method
    // decided the listed tests are all in degrees.
    case 3: return m_colunaGraus ? QStringLiteral("Graus") : UnidadeComprimento;
    case 4: return UnidadeFluxo;
    case 6: return UnidadeVelocidade;
    case 7: return UnidadeDaVariavel(35);
    // The target-flow column is captioned with the target pressure value and unit, for example
    // "10" followed by the test-pressure unit.
    case 8: return TextoAlvo(PressaoTesteAlvo) + UnidadePressaoTeste;
    case 11: return UnidadeEntrada[3];
    case 12: return UnidadeEntrada[4];
    case 13: return UnidadeSwirl;
    case 14: case 15: case 16: case 17: case 18: case 19: return UnidadeDerivada(CodigoDerivadoDaColuna(coluna));
    default: return {};
    }
}

QString cTabelaResultados::Texto(int linhaGrade, int coluna) const
{
    if (coluna < 0 || coluna >= NumColunasTabela) return {};
    // Grid rows 0 and 1 are the title and unit lines; listing rows begin after the
    // LinhasFixasTabela fixed rows.
    if (linhaGrade == 0) return Titulo(coluna);
    if (linhaGrade == 1) return Unidade(coluna);
    const int i = linhaGrade - LinhasFixasTabela;
    if (i < 0 || i >= m_linhas.size()) return {};
    return m_linhas[i].textos[size_t(coluna)];
}

bool cTabelaResultados::LinhaDeNome(int linhaGrade) const
{
    const int i = linhaGrade - LinhasFixasTabela;
    return i >= 0 && i < m_linhas.size() && m_linhas[i].cabecalho;
}

QColor cTabelaResultados::Cor(int linhaGrade) const
{
    const int i = linhaGrade - LinhasFixasTabela;
    // A row without a colour of its own is drawn black.
    if (i < 0 || i >= m_linhas.size() || !m_linhas[i].cor.isValid()) return Qt::black;
    return m_linhas[i].cor;
}

const cRegistrosTeste::CamposSlot& cTabelaResultados::Cabecalho(int slot) const
{
    using C = cRegistrosTeste;
    // While a plan is active and slot 0's mode is still empty, its name, mode and diameter are
    // read from the new-test slot being prepared.
    if (slot == 0 && m_registros.DadosTeste[0][C::Modo].isEmpty() && PlanoAtivo) return m_registros.DadosTeste[C::SlotNovoTeste];
    return m_registros.DadosTeste[size_t(slot)];
}

cTabelaResultados::cLinha cTabelaResultados::LinhaDoPonto(int slot, int linha) const
{
    using C = cRegistrosTeste;
    const cRegistrosTeste& r = m_registros;
    const C::CamposSlot& cab = Cabecalho(slot);
    // EmGraus decides both the opening text and whether L/D can be computed at all.
    const bool graus = r.EmGraus(slot);
    // L/D only where it applies: a static test with lengths, from its opening and valve diameter
    // (the stored column holds what was typed, a length in lift mode); blank for dynamic and
    // degrees tests.
    const bool dinamico = cab[C::Modo] == QStringLiteral("Dinâmico");
    QString ld;
    if (!graus && !dinamico) {
        QString textoD = cab[C::DiametroValvula];
        const double d = LeNumero(textoD);
        const double abertura = r.PontosTeste[size_t(slot)][29][size_t(linha)];
        // L/D is recomputed as opening over valve diameter when the diameter text reads as a
        // positive number: an opening of 5 and a diameter of 40 give 0.125. Otherwise the stored
        // column 31 is printed.
        ld = FormataNumero(d > 0 && d != NaoNumero ? abertura / d : r.PontosTeste[size_t(slot)][31][size_t(linha)], 3);
    }
    QString abertura;
    // A degrees opening is printed as stored, with a degree sign only when the column header does
    // not already say "Graus".
    if (graus)
        abertura = FormataNumero(r.PontosTeste[size_t(slot)][29][size_t(linha)], 3) + (m_colunaGraus ? QString() : QStringLiteral("°"));
    else
        abertura = FormataNumero(ValorExibido(r, linha, 29, slot), 3) +
                   (m_colunaGraus ? QLatin1Char(' ') + UnidadeComprimento : QString());
    auto exibido = [&](int codigo, int casas) { return FormataNumero(ValorExibido(r, linha, codigo, slot), casas); };
    auto armazenado = [&](int codigo) { return r.PontosTeste[size_t(slot)][size_t(codigo)][size_t(linha)]; };
    // A quantity that cannot be derived for this point stays blank.
    auto derivado = [&](int codigo, int casas) {
        const double v = ValorDerivadoExibido(r, slot, codigo, linha);
        return std::isfinite(v) ? FormataNumero(v, casas) : QString();
    };
    cLinha l;
    // Column order follows Titulos: point number and orifice are printed as stored, the auxiliary
    // inputs are blank when their input is disabled, and every row repeats the target pressure.
    l.textos = {TextoSimples(armazenado(26)),
                exibido(27, 2),
                ld,
                abertura,
                exibido(28, 2),
                TextoSimples(armazenado(30)),
                exibido(32, 2),
                exibido(35, 3),
                exibido(33, 2),
                TextoAlvo(PressaoTesteAlvo),
                EntradaHabilitada[2] ? exibido(22, 2) : QString(),
                EntradaHabilitada[3] ? exibido(23, 2) : QString(),
                EntradaHabilitada[4] ? exibido(24, 2) : QString(),
                exibido(34, 2),
                derivado(VarFluxoPadrao, 2),
                derivado(VarCdValvula, 3),
                derivado(VarCdCortina, 3),
                derivado(VarVariacao, 1),
                derivado(VarLevantePlanejado, UnidadeComprimento == QLatin1String("mm") ? 3 : 4),
                derivado(VarDiferencaLevante, UnidadeComprimento == QLatin1String("mm") ? 3 : 4)};
    return l;
}

QStringList cTabelaResultados::TextosDoPonto(int slot, int linha) const
{
    // Out-of-range slots and rows give an empty list, not a row of blanks.
    if (slot < 0 || slot >= NumCurvas || linha < 0 || linha >= cRegistrosTeste::NumLinhas) return {};
    const cLinha l = LinhaDoPonto(slot, linha);
    // The result has one text for each column, in Titulos order.
    return QStringList(l.textos.begin(), l.textos.end());
}

void cTabelaResultados::CortaParaUmaLinha()
{
    // The row that stays is emptied too: a slot with no points must not leave an old row there.
    m_linhas.resize(1);
    // Resizing alone would keep the old texts in row 0, so the row is reset to an empty cLinha.
    m_linhas[0] = cLinha();
}

void cTabelaResultados::MontaTabela()
{
    beginResetModel();
    CortaParaUmaLinha();
    m_comLevanteMedido = false;
    endResetModel();
    // Unlike Limpa, MontaTabela also has the views reread every column header, so a change of
    // units reaches the titles.
    emit headerDataChanged(Qt::Horizontal, 0, NumColunasTabela - 1);
}

void cTabelaResultados::Limpa()
{
    beginResetModel();
    CortaParaUmaLinha();
    m_comLevanteMedido = false;
    endResetModel();
}

void cTabelaResultados::DefineAberturaEmGraus(bool graus)
{
    AberturaEmGraus = graus;
    DefineColunaGraus();
    // Column 3's header is signalled even when DefineColunaGraus found no change, so its caption
    // is always refreshed.
    emit headerDataChanged(Qt::Horizontal, 3, 3);
}

void cTabelaResultados::DefineColunaGraus()
{
    // Column 3 in degrees only when every test listed is in degrees; with none listed, as the
    // prepared test is.
    const bool aquisicao = !TelaVisualizacao;
    const bool antes = m_colunaGraus;
    // The test being run heads the listing: the column speaks its unit; rows of the other kind
    // below carry their own.
    if (PlanoAtivo && aquisicao && Plano.Estatico) {
        // During a static plan on the acquisition screen, the column follows the prepared test's
        // setting regardless of other slots.
        m_colunaGraus = AberturaEmGraus;
        if (antes != m_colunaGraus) emit headerDataChanged(Qt::Horizontal, 3, 3);
        return;
    }
    bool graus = false, comprimento = false;
    for (int s = 0; s < NumCurvas; ++s) {
        // Only visible slots holding points count; dynamic tests set neither flag.
        if (!CheckCorrida[size_t(s)] || m_registros.Pontos(s) < 1) continue;
        if (m_registros.EmGraus(s)) graus = true;
        else if (Cabecalho(s)[cRegistrosTeste::Modo] != QStringLiteral("Dinâmico")) comprimento = true;
    }
    // With degrees and length tests mixed, the column is in length (slot 0 in degrees and slot 1
    // in lengths gives false). With only dynamic tests or none, it falls back to AberturaEmGraus.
    m_colunaGraus = graus || comprimento ? graus && !comprimento : AberturaEmGraus;
    if (antes != m_colunaGraus) emit headerDataChanged(Qt::Horizontal, 3, 3);
}

void cTabelaResultados::ColoreLinhas(int slot, int primeira, int ultima)
{
    if (slot < 0 || slot >= NumCurvas) return;
    bool mudou = false;
    // Grid rows primeira + 1 through ultima + 1 are converted to listing rows; rows outside the
    // listing are skipped.
    for (int g = primeira + 1; g <= ultima + 1; ++g) {
        const int i = g - LinhasFixasTabela;
        if (i < 0 || i >= m_linhas.size()) continue;
        m_linhas[i].cor = CorCorrida[size_t(slot)];
        mudou = true;
    }
    // One signal covers the whole table for the foreground role, not just the recoloured rows.
    if (mudou) emit dataChanged(index(0, 0), index(rowCount() - 1, NumColunasTabela - 1), {Qt::ForegroundRole});
}

cTabelaResultados::cLinha cTabelaResultados::LinhaCabecalhoTeste(int slot) const
{
    cLinha l;
    l.cabecalho = true;
    QString nome = Cabecalho(slot)[cRegistrosTeste::NomeArquivo];
    if (nome.isEmpty()) nome = QStringLiteral("Teste sem nome");
    l.textos[0] = nome;
    // A slot outside 0..NumCurvas-1 gets a black name row instead of indexing CorCorrida.
    l.cor = slot >= 0 && slot < NumCurvas ? CorCorrida[size_t(slot)] : QColor(Qt::black);
    return l;
}

QVector<cTabelaResultados::cLinha> cTabelaResultados::ListagemSlots(bool incluiSlot0, bool somenteSlot0) const
{
    // The test in use (the one just run, or the one selected) first, then the others in slot
    // order; each under a row with its file name.
    QVector<int> ordem;
    const int atual = m_registros.CorridaAtual;
    if (atual >= 0 && atual < NumCurvas) ordem << atual;
    for (int s = 0; s < NumCurvas; ++s)
        if (s != atual) ordem << s;
    QVector<cLinha> linhas;
    for (int s : ordem) {
        if (!CheckCorrida[size_t(s)]) continue;
        if (s == 0 && !incluiSlot0) continue;
        if (s > 0 && somenteSlot0) continue;
        // Pontos gives the last point row; rows run from 1, so row 0 is never listed.
        const int ultimo = m_registros.Pontos(s);
        if (ultimo < 1) continue;
        linhas.push_back(LinhaCabecalhoTeste(s));
        for (int l = 1; l <= ultimo; ++l) {
            cLinha linha = LinhaDoPonto(s, l);
            linha.cor = CorCorrida[size_t(s)];
            linhas.push_back(linha);
        }
    }
    // An empty listing still yields one blank row; AtualizaTabela recognises this placeholder and
    // leaves it out.
    if (linhas.isEmpty()) linhas.push_back(cLinha());
    return linhas;
}

cTabelaResultados::cLinha cTabelaResultados::LinhaPlanejada(int i) const
{
    cLinha l;
    l.textos[0] = QString::number(i);
    // The plan's pressure is printed as stored; the target pressure in column 9 goes through
    // TextoAlvo's conversion.
    l.textos[1] = TextoSimples(Plano.ListaPressoes[size_t(i)]);
    const double levante = Plano.ListaLevantesMM[size_t(i)];
    // L/D is filled only for a static plan measured in lengths, from the prepared test's valve
    // diameter, or the plan's own L/D when that diameter is not a positive number.
    if (Plano.Estatico && !AberturaEmGraus) {
        QString textoD = m_registros.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::DiametroValvula];
        const double d = LeNumero(textoD);
        l.textos[2] = FormataNumero(d > 0 && d != NaoNumero ? levante / d : Plano.ListaLD[size_t(i)], 3);
    }
    // Plan lifts are kept in millimetres and converted for a length column; in degrees mode the
    // same list holds angles and is printed unchanged.
    l.textos[3] = FormataNumero(AberturaEmGraus ? levante : ConverteComprimento(levante), 3);
    l.textos[9] = TextoAlvo(PressaoTesteAlvo);
    return l;
}

void cTabelaResultados::AtualizaTabela()
{
    // One reset: the view repaints once per listing.
    beginResetModel();
    const bool aquisicao = !TelaVisualizacao;
    const bool ventilador = aquisicao && FluxoLigado;
    // The column's unit is decided before any row is formatted, since LinhaDoPonto and
    // LinhaPlanejada read m_colunaGraus.
    DefineColunaGraus();
    m_linhas.clear();
    if (PlanoAtivo && aquisicao) {
        const int n = std::clamp(Plano.NumPontos, 0, cRegistrosTeste::UltimaLinha);
        // Measured rows are the points this run has taken that slot 0 also holds, at most the
        // plan's count: with 10 planned and 3 measured, rows 1 to 3 are points and 4 to 10 are
        // plan rows.
        const int medidos = std::clamp(std::min(PontosDoTeste, m_registros.Pontos(0)), 0, n);
        // The running test's block: its name (the file it will be saved as), then its plan.
        cLinha cabecalho = LinhaCabecalhoTeste(0);
        const QString proximo = m_registros.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::NomeArquivo];
        cabecalho.textos[0] = proximo.isEmpty() ? QStringLiteral("Teste em andamento")
                                                : proximo + QStringLiteral(" (em andamento)");
        m_linhas.push_back(cabecalho);
        for (int i = 1; i <= n; ++i) {
            if (i <= medidos) {
                cLinha l = LinhaDoPonto(0, i);
                l.cor = CorCorrida[0];
                m_linhas.push_back(l);
            } else {
                m_linhas.push_back(LinhaPlanejada(i));
            }
        }
        // While the test runs (fan on) nothing but its own points is listed.
        if (!ventilador) {
            // Slot 0 is listed among the others only before this run has taken a point; after that
            // its points already appear in the running block.
            const QVector<cLinha> outros = ListagemSlots(PontosDoTeste <= 0, false);
            // The placeholder row from an empty ListagemSlots is dropped so it does not sit under
            // the plan.
            if (!(outros.size() == 1 && !outros[0].cabecalho && outros[0].textos[0].isEmpty())) m_linhas += outros;
        }
    } else {
        // With the fan on and no plan running, only slot 0 is listed.
        m_linhas = ListagemSlots(true, ventilador);
    }
    // m_comLevanteMedido is true when any point row has a planned-lift text; name rows are
    // ignored.
    m_comLevanteMedido = std::any_of(m_linhas.begin(), m_linhas.end(), [](const cLinha& l) {
        return !l.cabecalho && !l.textos[ColunaLevantePlanejado].isEmpty();
    });
    endResetModel();
}

void cTabelaResultados::PreparaTabelaTeste(const cPlanoTabela& plano)
{
    Plano = plano;
    PlanoAtivo = true;
    // The plan is stored before the rebuild, since AtualizaTabela and LinhaPlanejada read Plano.
    AtualizaTabela();
}

// A flat table: only the invisible root has rows, and none has children.
int cTabelaResultados::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_linhas.size()); }

int cTabelaResultados::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : NumColunasTabela; }

QVariant cTabelaResultados::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_linhas.size() || indice.column() >= NumColunasTabela) return {};
    switch (papel) {
    case Qt::DisplayRole: return m_linhas[indice.row()].textos[size_t(indice.column())];
    // Model rows are offset by LinhasFixasTabela here because Cor addresses grid rows.
    case Qt::ForegroundRole: return QBrush(Cor(indice.row() + LinhasFixasTabela));
    case Qt::TextAlignmentRole:
        // Test name rows are left-aligned and bold; point rows are centred.
        return int(m_linhas[indice.row()].cabecalho ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    case Qt::FontRole: {
        if (!m_linhas[indice.row()].cabecalho) return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

QVariant cTabelaResultados::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal) return QAbstractTableModel::headerData(secao, orientacao, papel);
    // Each horizontal header shows the title and the unit on two lines; vertical headers keep Qt's
    // default numbering.
    if (papel == Qt::DisplayRole) return Titulo(secao) + QLatin1Char('\n') + Unidade(secao);
    if (papel == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}
