// The results table: one row per point of the visible slots (or per planned point of the
// prepared test), with titles and units as two fixed rows and each slot's rows in its colour.
// Rows are numbered as in the grid: 0 titles, 1 units, points from 2.
#pragma once

#include "display/grafico.h"
#include "records/registros.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The point columns, then the derived quantities (standard flow, Cd valve, Cd curtain, change),
// then a lift sensor test's planned lift and difference.
inline constexpr int NumColunasTabela = 20;
inline constexpr int PrimeiraColunaDerivada = 14;
inline constexpr int ColunaVariacao = 17;
inline constexpr int ColunaLevantePlanejado = 18;
inline constexpr int ColunaDiferencaLevante = 19;
inline constexpr int LinhasFixasTabela = 2;

// Planned points of the prepared test, entries 1..NumPontos.
struct cPlanoTabela {
    int NumPontos = 0;
    bool Estatico = true;
    std::array<double, cRegistrosTeste::NumLinhas> ListaPressoes{};
    std::array<double, cRegistrosTeste::NumLinhas> ListaLD{};
    std::array<double, cRegistrosTeste::NumLinhas> ListaLevantesMM{}; // mm
};

class cTabelaResultados : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit cTabelaResultados(const cRegistrosTeste& registros, QObject* pai = nullptr);

    // What the listings follow; set by the caller.
    std::array<bool, NumCurvas> CheckCorrida{true, false, false, false, false};
    std::array<QColor, NumCurvas> CorCorrida = CoresCorrida;
    bool TelaVisualizacao = false;
    bool FluxoLigado = false;
    int PressaoTesteAlvo = 28; // PolH2O
    // Inputs not enabled (auxiliary pressure, analog inputs 0 and 1) show nothing, as on the live
    // panel; the file keeps what was recorded.
    std::array<bool, 6> EntradaHabilitada{true, true, true, true, true, true};
    // Lifts of the prepared test were entered in degrees: column 3 is an angle, never converted
    // as a length.
    bool AberturaEmGraus = false;
    // The prepared or running test (acquisition screen): its planned rows head the listing and
    // the first PontosDoTeste of them show the measured points of slot 0 instead. Only while
    // PontosDoTeste is above 0 does slot 0 hold the running test.
    bool PlanoAtivo = false;
    cPlanoTabela Plano;
    int PontosDoTeste = 0;

    // Titles, units and one empty row.
    void MontaTabela();
    // Lists afresh, from the point tables only (no row of an earlier listing survives): with a
    // plan on the acquisition screen, the running test's block first (a row with its name, then
    // the plan's rows, measured or planned); then, unless the fan runs there, the visible slots:
    // the one in use first, then the others in slot order, each block under a row with its file
    // name (slot 0 not when it holds the running test). With the fan running on the acquisition
    // screen and no plan, slot 0 only.
    void AtualizaTabela();
    // The prepared test's plan takes the head of the listing (a plan listed before is
    // replaced), then the table is listed again.
    void PreparaTabelaTeste(const cPlanoTabela& plano);
    // Text colour of grid rows primeira + 1 .. ultima + 1: the slot's colour.
    void ColoreLinhas(int slot, int primeira, int ultima);
    // Only the fixed rows and one empty row.
    void Limpa();
    // Unit of column 3: "Graus" in the degrees lift mode, else the length unit.
    void DefineAberturaEmGraus(bool graus);

    QString Titulo(int coluna) const;
    QString Unidade(int coluna) const;
    // Grid rows including the two fixed ones.
    int LinhasGrade() const { return LinhasFixasTabela + int(m_linhas.size()); }
    // Text of a grid cell (rows 0 and 1 are the titles and units).
    QString Texto(int linhaGrade, int coluna) const;
    // Cell texts of one stored point (slot, row), as the grid lists them.
    QStringList TextosDoPonto(int slot, int linha) const;
    // Some listed test was taken with a lift sensor (its planned lift and difference columns
    // have values).
    bool ComLevanteMedido() const { return m_comLevanteMedido; }
    // The row naming a test (its block's first row, spanning the table).
    bool LinhaDeNome(int linhaGrade) const;
    // Text colour of a point row; black when never coloured.
    QColor Cor(int linhaGrade) const;

    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    // Horizontal header: title and unit on two lines.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

private:
    struct cLinha {
        std::array<QString, NumColunasTabela> textos;
        QColor cor;
        bool cabecalho = false; // the row naming a test's block (its file name in column 0)
    };
    cLinha LinhaDoPonto(int slot, int linha) const;
    cLinha LinhaCabecalhoTeste(int slot) const;
    cLinha LinhaPlanejada(int ponto) const;
    // Rows of the visible slots as listed without a plan.
    QVector<cLinha> ListagemSlots(bool incluiSlot0, bool somenteSlot0) const;
    void CortaParaUmaLinha();
    // The header of what the slot holds (the armed test's for the live slot still unnamed).
    const cRegistrosTeste::CamposSlot& Cabecalho(int slot) const;
    // Column 3 is titled in degrees: every test it lists is a degrees test.
    void DefineColunaGraus();
    bool m_colunaGraus = false;
    bool m_comLevanteMedido = false;

    const cRegistrosTeste& m_registros;
    QVector<cLinha> m_linhas; // grid rows 2..
};

// Derived variable code of a table column; -1 for the point columns.
int CodigoDerivadoDaColuna(int coluna);

// A stored value as plain number text in the user's notation.
QString TextoSimples(double valor);
