// The five comparison slots: which are shown, which one is in use, and every way a test enters,
// moves within or leaves them. The windows only mirror this state and call the operations.
#pragma once

#include "base/avisos.h"
#include "records/arquivoteste.h"
#include "records/registros.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class cCorridas : public QObject
{
    Q_OBJECT
public:
    static constexpr int NumCorridas = 5;
    // Name shown for an empty slot (and for slot 0 while a test runs into it).
    static const QString SemNome;

    cCorridas(cRegistrosTeste& registros, cAvisos& avisos, QObject* pai = nullptr);

    // ---- What the owner supplies --------------------------------------------------------------
    // What the test file reader needs from the bench and the settings.
    std::function<EntradasArquivoTeste()> Entradas;
    // True while slot 0 holds the points of a test still being captured: nothing may be loaded
    // over it then.
    std::function<bool()> CapturaEmAndamento;
    // True while a new test is prepared and not finished (the notes editor stays shut).
    std::function<bool()> TesteEmAndamento;
    // Points of the prepared test, for the summary of the next test.
    std::function<int()> NumPontos;
    // Setting: the push carries each slot's visibility with it.
    bool NovosEnsaiosVisiveis = true;

    // Curve colours of slot i: left axis (shpCorrida) and right axis (shpCorridaD). A test keeps
    // its colour while it is open: the colours move with the tests when the slots are pushed.
    QColor CorEsquerda(int slot) const;
    QColor CorDireita(int slot) const;
    // The palette's colours by index (0..4).
    static QColor CorDaPaleta(int indice, bool direita = false);
    // Which palette colour each slot shows; a list that is not an order of the five colours
    // (a damaged file) is ignored.
    const std::array<int, 5>& IndicesCor() const { return m_cor; }
    void DefineIndicesCor(const std::array<int, 5>& indices);

    // ---- State --------------------------------------------------------------------------------
    // The slot's curves are shown (its box ticked; the graph's CheckCurva follows).
    bool Visivel(int slot) const;
    // The name shown for the slot: its file name, or SemNome.
    QString NomeExibido(int slot) const;
    // The slot holds a test (UltimoPonto above 0).
    bool Carregada(int slot) const;
    // The name is greyed while a loaded slot's curves are hidden.
    bool NomeHabilitado(int slot) const { return Visivel(slot) || !Carregada(slot); }
    int CorridaAtual() const { return m_registros.CorridaAtual; }
    cRegistrosTeste& Registros() { return m_registros; }
    const cRegistrosTeste& Registros() const { return m_registros; }

    // Slot the change of flow ("Variação (%)") is measured against.
    int Referencia() const { return m_registros.Derivadas.SlotReferencia; }
    // Marked on the slot panel once two tests can be compared.
    bool MostraReferencia(int slot) const;

    // ---- Operations ---------------------------------------------------------------------------
    // The operator's choice of reference slot; graph and table follow.
    void DefineReferencia(int slot);
    // Start-up state: all slots empty, only slot 0 shown, slot 0 in use.
    void Reinicia();
    // The box of slot i clicked by the user.
    void ClicaCaixa(int slot, bool marcada);
    // Names from the slots; every loaded slot is shown again. testeEmAndamento: slot 0 is
    // receiving a new test, so its name reads SemNome.
    void AtualizaNomesTestes(bool testeEmAndamento);
    // Summary of slot CorridaAtual, or of the prepared test (slot 7); both set the title.
    void AtualizaResumo();
    void AtualizaDados();

    // Click on the name of slot i: a loaded slot becomes the one in use; an empty one asks for
    // a file. True when the slot is now in use.
    bool SelecionaCorrida(int slot);
    // "Mudar Teste" on slot m: the file dialog, then the slot in use when it holds a test.
    bool MudaTeste(int slot);
    // "Apagar Teste" on slot m: the slot counts as empty (its tables stay as they are).
    void ApagaTeste(int slot);
    // "Apagar Todos os Testes" / cmdX.
    void ApagaTodos();
    // Asks before every open test is closed; true when there is nothing to lose or the
    // operator agrees.
    bool ConfirmaApagaTodos();
    // cmdOpen: the file dialog for slot CorridaAtual (never a file left pending by a preview).
    ResultadoArquivo Abre();
    // File list click: the file replaces the test of slot CorridaAtual.
    ResultadoArquivo SubstituiPorArquivo(const QString& caminho);
    // File list double click: the file goes into the first free slot after CorridaAtual (or
    // replaces that slot). False when slot 0 is empty: the single click does the work then.
    bool AcrescentaArquivo(const QString& caminho);
    // Slot the double click would fill, from CorridaAtual + 1 upwards.
    int SlotParaAcrescentar() const;
    // The push at the start of a new test: slots 0..3 move down to 1..4 (slot 4's test is
    // dropped) and slot 0 forgets its file, so nothing can write the new points over it.
    void EmpurraCorridas();
    // The notes editor may open for slot CorridaAtual: a stored test with points whose file is
    // still there, and no new test prepared.
    bool PodeEditarNotas() const;

    // Title texts of the main window for the two summaries.
    QString TituloResumo() const;
    QString TituloDados() const;

signals:
    // Names, current slot or boxes changed: the slot panel redraws itself.
    void nomesMudaram();
    // The graph's CheckCurva of the slot must follow.
    void visibilidadeMudou(int slot, bool visivel);
    // The summary panel shows slot CorridaAtual, or the prepared test.
    void resumoPedido();
    void dadosPedido();
    void tituloMudou(const QString& titulo);
    // The graph must be redrawn (PlotaMatriz, screen) / the results table refreshed.
    void graficoPedido();
    void tabelaPedida();
    // cmdX: the results table goes back to its titles and the running test is abandoned.
    void testesApagados();
    // The push moved loaded slots: the results table moves their rows down.
    void linhasEmpurradas();
    // The push finished moving and naming the slots (the prepared name is refreshed next).
    void corridasEmpurradas();

private:
    ResultadoArquivo Carrega(int slot, const QString& caminho);
    bool RecusaSlotZero(int slot);
    void DefineVisivel(int slot, bool visivel);
    static bool SlotValido(int slot) { return slot >= 0 && slot < NumCorridas; }

    cRegistrosTeste& m_registros;
    cAvisos& m_avisos;
    std::array<bool, NumCorridas> m_visivel{};
    std::array<QString, NumCorridas> m_nomes;
    std::array<int, NumCorridas> m_cor{0, 1, 2, 3, 4};
};

// Texts of the summary panel "Dados do Ensaio": captions (lblDadosNome) with the current units,
// and the values (lblDados) of a loaded slot or of the prepared test.
std::array<QString, 10> LegendasDadosEnsaio();
std::array<QString, 10> TextosResumo(const cRegistrosTeste& registros, int slot);
std::array<QString, 10> TextosDados(const cRegistrosTeste& registros, int numPontos);
