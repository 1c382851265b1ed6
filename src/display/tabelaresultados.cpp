#include "display/tabelaresultados.h"

#include "base/funcoes.h"
#include "records/derivadas.h"
#include "settings/unidades.h"

#include <QBrush>
#include <cmath>

namespace {

const char16_t* const Titulos[NumColunasTabela] = {
    u"Nº",         u"Press. Teste", u"Levante",       u"Abertura",    u"Fluxo",   u"Orifício", u"Velocidade",
    u"Fluxo/Área", u"Fluxo Alvo",   u"Depress. Alvo", u"Press. Aux.", u"Analóg. 0", u"Analóg. 1", u"RPM Swirl",
    u"Fluxo Padrão", u"Cd Válvula", u"Cd Cortina",  u"Variação (%)"};

// Grids of the original grow to 20 rows while slot 0 is listed.
constexpr int LimiteCrescimento = 20;

} // namespace

int CodigoDerivadoDaColuna(int coluna)
{
    return coluna >= PrimeiraColunaDerivada && coluna < NumColunasTabela ? VarFluxoPadrao + coluna - PrimeiraColunaDerivada
                                                                        : -1;
}

// The target pressure is kept in PolH2O; it is shown in the test-pressure unit like every other
// pressure of the table.
static QString TextoAlvo(int alvo) { return TextoSimples(ConvertePressao(alvo)); }

QString TextoSimples(double valor)
{
    if (!std::isfinite(valor)) return QStringLiteral("0");
    QString texto = valor == std::floor(valor) && std::fabs(valor) < 1e15 ? QString::number(qint64(valor))
                                                                           : QString::number(valor, 'g', 15);
    if (SeparadorDecimal == 1) texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto;
}

cTabelaResultados::cTabelaResultados(const cRegistrosTeste& registros, QObject* pai)
    : QAbstractTableModel(pai), m_registros(registros)
{
    m_linhas.resize(1);
}

QString cTabelaResultados::Titulo(int coluna) const
{
    return coluna >= 0 && coluna < NumColunasTabela ? QString::fromUtf16(Titulos[coluna]) : QString();
}

QString cTabelaResultados::Unidade(int coluna) const
{
    switch (coluna) {
    case 1: case 9: case 10: return UnidadePressaoTeste;
    case 2: return QStringLiteral("(L/D)");
    case 3: return AberturaEmGraus ? QStringLiteral("Graus") : UnidadeComprimento;
    case 4: return UnidadeFluxo;
    case 6: return UnidadeVelocidade;
    case 7: return QStringLiteral("CFM/") + UnidadeArea;
    case 8: return TextoAlvo(PressaoTesteAlvo) + UnidadePressaoTeste;
    case 11: return UnidadeEntrada[3];
    case 12: return UnidadeEntrada[4];
    case 13: return UnidadeSwirl;
    case 14: case 15: case 16: case 17: return UnidadeDerivada(CodigoDerivadoDaColuna(coluna));
    default: return {};
    }
}

QString cTabelaResultados::Texto(int linhaGrade, int coluna) const
{
    if (coluna < 0 || coluna >= NumColunasTabela) return {};
    if (linhaGrade == 0) return Titulo(coluna);
    if (linhaGrade == 1) return Unidade(coluna);
    const int i = linhaGrade - LinhasFixasTabela;
    if (i < 0 || i >= m_linhas.size()) return {};
    return m_linhas[i].textos[size_t(coluna)];
}

QColor cTabelaResultados::Cor(int linhaGrade) const
{
    const int i = linhaGrade - LinhasFixasTabela;
    if (i < 0 || i >= m_linhas.size() || !m_linhas[i].cor.isValid()) return Qt::black;
    return m_linhas[i].cor;
}

cTabelaResultados::cLinha cTabelaResultados::LinhaDoPonto(int slot, int linha) const
{
    const cRegistrosTeste& r = m_registros;
    auto exibido = [&](int codigo, int casas) { return FormataNumero(ValorExibido(r, linha, codigo, slot), casas); };
    auto armazenado = [&](int codigo) { return r.PontosTeste[size_t(slot)][size_t(codigo)][size_t(linha)]; };
    // A quantity that cannot be derived for this point stays blank.
    auto derivado = [&](int codigo, int casas) {
        const double v = ValorDerivadoExibido(r, slot, codigo, linha);
        return std::isfinite(v) ? FormataNumero(v, casas) : QString();
    };
    cLinha l;
    l.textos = {TextoSimples(armazenado(26)),
                exibido(27, 2),
                FormataNumero(armazenado(31), 3),
                exibido(29, 3),
                exibido(28, 2),
                TextoSimples(armazenado(30)),
                exibido(32, 2),
                exibido(35, 3),
                exibido(33, 2),
                TextoAlvo(PressaoTesteAlvo),
                exibido(22, 2),
                exibido(23, 2),
                exibido(24, 2),
                exibido(34, 2),
                derivado(VarFluxoPadrao, 2),
                derivado(VarCdValvula, 3),
                derivado(VarCdCortina, 3),
                derivado(VarVariacao, 1)};
    return l;
}

QStringList cTabelaResultados::TextosDoPonto(int slot, int linha) const
{
    if (slot < 0 || slot >= NumCurvas || linha < 0 || linha >= cRegistrosTeste::NumLinhas) return {};
    const cLinha l = LinhaDoPonto(slot, linha);
    return QStringList(l.textos.begin(), l.textos.end());
}

void cTabelaResultados::CortaParaUmaLinha()
{
    // The row that stays is emptied too: a slot with no points must not leave an old row there.
    m_linhas.resize(1);
    m_linhas[0] = cLinha();
}

void cTabelaResultados::MontaTabela()
{
    beginResetModel();
    CortaParaUmaLinha();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, NumColunasTabela - 1);
}

void cTabelaResultados::Limpa()
{
    beginResetModel();
    CortaParaUmaLinha();
    endResetModel();
}

void cTabelaResultados::DefineAberturaEmGraus(bool graus)
{
    AberturaEmGraus = graus;
    emit headerDataChanged(Qt::Horizontal, 3, 3);
}

void cTabelaResultados::ColoreLinhas(int slot, int primeira, int ultima)
{
    if (slot < 0 || slot >= NumCurvas) return;
    bool mudou = false;
    for (int g = primeira + 1; g <= ultima + 1; ++g) {
        const int i = g - LinhasFixasTabela;
        if (i < 0 || i >= m_linhas.size()) continue;
        m_linhas[i].cor = CorCorrida[size_t(slot)];
        mudou = true;
    }
    if (mudou) emit dataChanged(index(0, 0), index(rowCount() - 1, NumColunasTabela - 1), {Qt::ForegroundRole});
}

void cTabelaResultados::AtualizaTabela()
{
    // One reset: the view repaints once per listing.
    beginResetModel();
    const bool durante = !TelaVisualizacao && FluxoLigado;
    // Outside a running test every listing starts afresh, so a listing never repeats the rows of
    // the one before.
    if (!durante) CortaParaUmaLinha();
    for (int s = 0; s < NumCurvas; ++s) {
        if (!CheckCorrida[size_t(s)]) continue;
        const int ultimo = m_registros.Pontos(s);
        if (s == 0) {
            for (int l = 1; l <= ultimo; ++l) {
                const int i = l - 1;
                // A long test writes past the 20-row growth limit; the row is made first.
                while (m_linhas.size() <= i) m_linhas.push_back(cLinha());
                m_linhas[i].textos = LinhaDoPonto(0, l).textos;
                if (LinhasGrade() < LimiteCrescimento) m_linhas.push_back(cLinha());
            }
        } else {
            if (durante) continue;
            m_linhas.insert(0, cLinha());
            for (int l = ultimo; l >= 1; --l) m_linhas.insert(0, LinhaDoPonto(s, l));
        }
        for (int l = 1; l <= ultimo; ++l) {
            const int i = l - 1;
            if (i < m_linhas.size()) m_linhas[i].cor = CorCorrida[size_t(s)];
        }
    }
    endResetModel();
}

void cTabelaResultados::PreparaTabelaTeste(bool jaListado, const cPlanoTabela& plano)
{
    beginResetModel();
    if (LinhasGrade() > 3 && jaListado) {
        m_linhas.removeFirst();
        while (!m_linhas.isEmpty() && !m_linhas[0].textos[3].isEmpty()) m_linhas.removeFirst();
        if (LinhasGrade() > 3) m_linhas.removeFirst();
    }
    m_linhas.insert(0, cLinha());
    const int n = std::clamp(plano.NumPontos, 0, cRegistrosTeste::UltimaLinha);
    for (int i = n; i >= 1; --i) {
        cLinha l;
        l.textos[0] = QString::number(i);
        l.textos[1] = TextoSimples(plano.ListaPressoes[size_t(i)]);
        if (plano.Estatico) l.textos[2] = FormataNumero(plano.ListaLD[size_t(i)], 3);
        l.textos[3] = FormataNumero(ConverteComprimento(plano.ListaLevantesMM[size_t(i)]), 3);
        l.textos[9] = TextoAlvo(PressaoTesteAlvo);
        m_linhas.insert(0, l);
    }
    endResetModel();
}

int cTabelaResultados::rowCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : int(m_linhas.size()); }

int cTabelaResultados::columnCount(const QModelIndex& pai) const { return pai.isValid() ? 0 : NumColunasTabela; }

QVariant cTabelaResultados::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= m_linhas.size() || indice.column() >= NumColunasTabela) return {};
    switch (papel) {
    case Qt::DisplayRole: return m_linhas[indice.row()].textos[size_t(indice.column())];
    case Qt::ForegroundRole: return QBrush(Cor(indice.row() + LinhasFixasTabela));
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    default: return {};
    }
}

QVariant cTabelaResultados::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal) return QAbstractTableModel::headerData(secao, orientacao, papel);
    if (papel == Qt::DisplayRole) return Titulo(secao) + QLatin1Char('\n') + Unidade(secao);
    if (papel == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}
