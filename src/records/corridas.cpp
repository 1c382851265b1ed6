/*
 * Keeps the view state of each test slot (visibility, display name, colour index) beside the
 * shared cRegistrosTeste records, which hold the fields and points themselves. Each load here goes
 * through Carrega, which sets CorridaAtual and ArquivoPendente around CarregaArquivoTeste and
 * clears the path afterwards. A slot counts as loaded only while the records report points for it,
 * so names and visibility are recomputed from the records by AtualizaNomesTestes after loads,
 * deletes and pushes. Slot 0 receives captures: RecusaSlotZero blocks loading and deleting there
 * during a capture, and EmpurraCorridas shifts every slot down one to free it. Views are refreshed
 * only through the emitted signals.
 */
#include "records/corridas.h"

#include <algorithm>

#include "base/caminhos.h"
#include "base/funcoes.h"
#include "records/dadoscorrida.h"
#include "settings/unidades.h"

#include <QFileInfo>

namespace {

using C = cRegistrosTeste;

// The 15 captured point variables a slot carries (the 14 stored ones and the corrected flow).
constexpr std::array<int, 15> VariaveisCapturadas{20, 21, 22, 23, 24, 34, 26, 27, 28, 29, 30, 31, 35, 32, 33};

// Shown by RecusaSlotZero; the CR LF splits it into two lines.
const QString AvisoCaptura = QStringLiteral(
    "Um teste está sendo adquirido na primeira posição.\r\n"
    "Aguarde o fim do teste para carregar outro arquivo nela.");

// Adds "/" only to a non-empty folder that does not already end in a separator, so Pasta +
// NomeArquivo forms a path; an empty folder stays empty and leaves the bare name.
QString ComPasta(QString pasta)
{
    if (!pasta.isEmpty() && !EhSeparador(pasta.back())) pasta += QLatin1Char('/');
    return pasta;
}

// A diameter never typed (empty or not a number) shows blank, not the parser's "not a number".
QString Diametros(const C::CamposSlot& c)
{
    // LeNumero gives NaoNumero for text that does not parse; other values are converted to the
    // display length unit with 3 decimals.
    auto texto = [](const QString& t) {
        const double v = LeNumero(t);
        return v == NaoNumero ? QString() : FormataNumero(ConverteComprimento(v), 3);
    };
    const QString valvula = texto(c[C::DiametroValvula]);
    const QString haste = texto(c[C::DiametroHaste]);
    // Only when both are blank is the result empty; with one diameter typed, the "  /  " still
    // shows with the other side blank.
    if (valvula.isEmpty() && haste.isEmpty()) return {};
    return valvula + QStringLiteral("  /  ") + haste;
}

// The factors list as a file holds it ("1.00 | 0.98 | ..."), with this machine's separator, so
// one panel never shows "," and "." side by side.
QString FatoresNaTela(QString lista)
{
    // A value of 1 is treated as the comma setting: every "." becomes ","; otherwise every ","
    // becomes ".". The "|" between factors is untouched.
    if (SeparadorDecimal == 1)
        lista.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        lista.replace(QLatin1Char(','), QLatin1Char('.'));
    return lista.trimmed();
}

} // namespace

// Besides being shown, this text marks a free slot: SlotParaAcrescentar, AcrescentaArquivo and
// EmpurraCorridas compare names against it.
const QString cCorridas::SemNome = QStringLiteral("------");

// Only slot 0 starts visible and every slot starts unnamed.
cCorridas::cCorridas(cRegistrosTeste& registros, cAvisos& avisos, QObject* pai)
    : QObject(pai), m_registros(registros), m_avisos(avisos)
{
    m_visivel.fill(false);
    m_visivel[0] = true;
    m_nomes.fill(SemNome);
}

// Each palette index has a pair of colours, one for esquerda and one for direita; an index outside
// the valid slots gives black.
QColor cCorridas::CorDaPaleta(int indice, bool direita)
{
    static const QColor esquerda[NumCorridas] = {QColor(255, 0, 0), QColor(17, 170, 68), QColor(0, 0, 255),
                                                 QColor(255, 68, 255), QColor(255, 128, 0)};
    static const QColor direitaCores[NumCorridas] = {QColor(255, 128, 128), QColor(9, 236, 66), QColor(128, 128, 255),
                                                     QColor(255, 128, 255), QColor(255, 192, 128)};
    if (!SlotValido(indice)) return QColor(Qt::black);
    return direita ? direitaCores[indice] : esquerda[indice];
}

// The slot goes through m_cor to a palette index, so a colour follows its test when
// EmpurraCorridas rotates m_cor.
QColor cCorridas::CorEsquerda(int slot) const { return SlotValido(slot) ? CorDaPaleta(m_cor[slot]) : QColor(Qt::black); }

QColor cCorridas::CorDireita(int slot) const
{
    return SlotValido(slot) ? CorDaPaleta(m_cor[slot], true) : QColor(Qt::black);
}

// Every entry must be a valid slot and none may repeat, else the call is ignored silently; for
// example {0, 0, 2, 3, 4} stops at the second 0. An unchanged set emits nothing.
void cCorridas::DefineIndicesCor(const std::array<int, 5>& indices)
{
    std::array<bool, NumCorridas> usado{};
    for (int i : indices) {
        if (!SlotValido(i) || usado[i]) return;
        usado[i] = true;
    }
    if (m_cor == indices) return;
    m_cor = indices;
    emit nomesMudaram();
    emit graficoPedido();
    emit tabelaPedida();
}

bool cCorridas::Visivel(int slot) const { return SlotValido(slot) && m_visivel[slot]; }

QString cCorridas::NomeExibido(int slot) const { return SlotValido(slot) ? m_nomes[slot] : SemNome; }

// True only for the loaded reference slot while at least two slots are loaded, so a lone test is
// never marked as the reference.
bool cCorridas::MostraReferencia(int slot) const
{
    if (slot != Referencia() || !Carregada(slot)) return false;
    int carregadas = 0;
    for (int i = 0; i < NumCorridas; ++i) carregadas += Carregada(i) ? 1 : 0;
    return carregadas >= 2;
}

// The reference lives in the shared records (Derivadas.SlotReferencia), not in this object;
// choosing the current one again emits nothing.
void cCorridas::DefineReferencia(int slot)
{
    if (!SlotValido(slot) || slot == Referencia()) return;
    m_registros.Derivadas.SlotReferencia = slot;
    emit nomesMudaram();
    emit graficoPedido();
    emit tabelaPedida();
}

// Loaded means the records report points; a slot with a name or file fields but no points is not
// loaded.
bool cCorridas::Carregada(int slot) const { return SlotValido(slot) && m_registros.Pontos(slot) > 0; }

// Resets only view state, not the records. visibilidadeMudou is emitted for every slot, even
// unchanged ones, unlike DefineVisivel.
void cCorridas::Reinicia()
{
    m_cor = {0, 1, 2, 3, 4};
    for (int i = 0; i < NumCorridas; ++i) {
        m_visivel[i] = i == 0;
        m_nomes[i] = SemNome;
        emit visibilidadeMudou(i, m_visivel[i]);
    }
    emit nomesMudaram();
}

// Emits only on a real change.
void cCorridas::DefineVisivel(int slot, bool visivel)
{
    if (!SlotValido(slot) || m_visivel[slot] == visivel) return;
    m_visivel[slot] = visivel;
    emit visibilidadeMudou(slot, visivel);
}

// Unlike DefineVisivel, always asks for the names and the graph again, even when the box did not
// change.
void cCorridas::ClicaCaixa(int slot, bool marcada)
{
    if (!SlotValido(slot)) return;
    DefineVisivel(slot, marcada);
    emit nomesMudaram();
    emit graficoPedido();
}

// Names come from each loaded slot's NomeArquivo; while a test runs, slot 0 shows SemNome.
void cCorridas::AtualizaNomesTestes(bool testeEmAndamento)
{
    for (int i = 0; i < NumCorridas; ++i) {
        if (Carregada(i)) {
            const QString& nome = m_registros.DadosTeste[i][C::NomeArquivo];
            // A slot whose points were never stored has no name to show.
            m_nomes[i] = (i == 0 && testeEmAndamento) || nome.isEmpty() ? SemNome : nome;
            // Every loaded slot is made visible here, so a slot hidden through its box shows again
            // after the next load, delete or push.
            DefineVisivel(i, true);
        } else {
            // An unloaded slot loses its name but keeps its visibility flag.
            m_nomes[i] = SemNome;
        }
    }
    emit nomesMudaram();
    AtualizaResumo();
}

void cCorridas::AtualizaResumo()
{
    emit resumoPedido();
    emit tituloMudou(TituloResumo());
}

void cCorridas::AtualizaDados()
{
    emit dadosPedido();
    emit tituloMudou(TituloDados());
}

// Refuses only slot 0, and only when the CapturaEmAndamento callback is set and returns true; true
// means refused, after the warning was shown.
bool cCorridas::RecusaSlotZero(int slot)
{
    if (slot != 0 || !CapturaEmAndamento || !CapturaEmAndamento()) return false;
    m_avisos.MostraAviso(AvisoCaptura, 3);
    return true;
}

// CorridaAtual is set first because the reader writes into slot CorridaAtual. An empty caminho
// leaves the choice to the file dialog, and no Entradas callback gives empty inputs. CorridaAtual
// is left on slot even on failure; callers restore it.
ResultadoArquivo cCorridas::Carrega(int slot, const QString& caminho)
{
    m_registros.CorridaAtual = quint8(slot);
    // Only this load's own file: a path some preview left behind must not stand in for the
    // file dialog.
    m_registros.ArquivoPendente = caminho;
    const ResultadoArquivo r =
        CarregaArquivoTeste(m_registros, Entradas ? Entradas() : EntradasArquivoTeste{}, m_avisos);
    m_registros.ArquivoPendente.clear();
    return r;
}

// A loaded slot is only selected; an empty one gets the dialog first. If the slot still has no
// points afterwards, the previous slot becomes current again. Returns whether the slot is loaded.
bool cCorridas::SelecionaCorrida(int slot)
{
    if (!SlotValido(slot)) return false;
    const int anterior = CorridaAtual();
    if (!Carregada(slot)) {
        if (RecusaSlotZero(slot)) return false;
        Carrega(slot, {});
    }
    const bool carregada = Carregada(slot);
    if (carregada) {
        m_registros.CorridaAtual = quint8(slot);
        DefineVisivel(slot, true);
    } else {
        m_registros.CorridaAtual = quint8(anterior);
    }
    AtualizaNomesTestes(false);
    emit graficoPedido();
    emit tabelaPedida();
    return carregada;
}

// Always reloads, even a loaded slot. If the slot still has points afterwards (old or new), it
// stays current; only a slot left empty gives back the previous one. True only for Concluido.
bool cCorridas::MudaTeste(int slot)
{
    if (!SlotValido(slot) || RecusaSlotZero(slot)) return false;
    const int anterior = CorridaAtual();
    const ResultadoArquivo r = Carrega(slot, {});
    emit graficoPedido();
    if (Carregada(slot))
        DefineVisivel(slot, true);
    else
        m_registros.CorridaAtual = quint8(anterior);
    AtualizaNomesTestes(false);
    return r == ResultadoArquivo::Concluido;
}

// Deleting only zeroes UltimoPonto; the fields and point values stay in the records until
// overwritten.
void cCorridas::ApagaTeste(int slot)
{
    // The points of a test being captured are never thrown away from here.
    if (!SlotValido(slot) || RecusaSlotZero(slot)) return;
    m_registros.UltimoPonto[slot] = 0;
    DefineVisivel(slot, false);
    AtualizaNomesTestes(false);
    // At least one slot stays visible: if none is, slot 0 is shown even when empty.
    bool algum = false;
    for (bool v : m_visivel) algum = algum || v;
    if (!algum) DefineVisivel(0, true);
    emit nomesMudaram();
    emit graficoPedido();
}

// Asks nothing and has no capture check; ConfirmaApagaTodos holds the question.
void cCorridas::ApagaTodos()
{
    for (int i = 0; i < NumCorridas; ++i) {
        m_registros.UltimoPonto[i] = 0;
        m_nomes[i] = SemNome;
        DefineVisivel(i, false);
    }
    DefineVisivel(0, true);
    m_registros.CorridaAtual = 0;
    m_cor = {0, 1, 2, 3, 4};
    emit testesApagados();
    emit nomesMudaram();
    AtualizaResumo();
    emit graficoPedido();
}

// With nothing loaded, returns true without asking. One loaded slot gets the singular question,
// more get the count, e.g. 3 gives "Fechar os 3 testes abertos na tela?".
bool cCorridas::ConfirmaApagaTodos()
{
    int abertos = 0;
    for (int i = 0; i < NumCorridas; ++i) abertos += Carregada(i) ? 1 : 0;
    if (abertos == 0) return true;
    return m_avisos.PerguntaPadraoNao(abertos == 1 ? QStringLiteral("Fechar o teste aberto na tela?")
                                                   : QStringLiteral("Fechar os %1 testes abertos na tela?").arg(abertos));
}

// Loads into the current slot through the dialog; CorridaAtual needs no restoring because the
// target is the current slot.
ResultadoArquivo cCorridas::Abre()
{
    const int alvo = CorridaAtual();
    if (RecusaSlotZero(alvo)) return ResultadoArquivo::Cancelado;
    const ResultadoArquivo r = Carrega(alvo, {});
    AtualizaNomesTestes(false);
    emit graficoPedido();
    emit tabelaPedida();
    return r;
}

// Like Abre, but with the given file instead of the dialog.
ResultadoArquivo cCorridas::SubstituiPorArquivo(const QString& caminho)
{
    // A file that went away since the list was read is ignored silently.
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) return ResultadoArquivo::Cancelado;
    const int alvo = CorridaAtual();
    if (RecusaSlotZero(alvo)) return ResultadoArquivo::Cancelado;
    const ResultadoArquivo r = Carrega(alvo, caminho);
    AtualizaNomesTestes(false);
    emit graficoPedido();
    emit tabelaPedida();
    return r;
}

// Starts after the current slot, wrapping to 0 past the last slot. If no free slot lies at or
// above that, the start slot itself is reused; for example, current 2 with slots 3 and 4 named
// gives 3.
int cCorridas::SlotParaAcrescentar() const
{
    int a = CorridaAtual() + 1;
    if (a >= NumCorridas) a = 0;
    // The first free slot from a upwards; free slots below a are not considered.
    for (int s = a; s < NumCorridas; ++s)
        if (m_nomes[s] == SemNome) return s;
    return a;
}

// False only when slot 0 has no name; otherwise true, even when the file is missing or the load
// fails. The target becomes current and visible before loading and is not restored.
bool cCorridas::AcrescentaArquivo(const QString& caminho)
{
    if (m_nomes[0] == SemNome) return false;
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile()) return true;
    const int alvo = SlotParaAcrescentar();
    if (RecusaSlotZero(alvo)) return true;
    m_registros.CorridaAtual = quint8(alvo);
    DefineVisivel(alvo, true);
    Carrega(alvo, caminho);
    AtualizaNomesTestes(false);
    emit graficoPedido();
    emit tabelaPedida();
    return true;
}

void cCorridas::EmpurraCorridas()
{
    // Read before the shift, since AtualizaNomesTestes rewrites m_nomes afterwards.
    const bool zeroCarregado = m_nomes[0] != SemNome;
    // Walking down from the second-last slot copies each slot into the next before that one is
    // overwritten; the last slot's test is dropped.
    for (int i = NumCorridas - 2; i >= 0; --i) {
        // Only fields 1..19 and the captured variables move; other variables of the destination
        // slot keep their values.
        for (int c = 1; c <= 19; ++c) m_registros.DadosTeste[i + 1][c] = m_registros.DadosTeste[i][c];
        for (const int v : VariaveisCapturadas) m_registros.PontosTeste[i + 1][v] = m_registros.PontosTeste[i][v];
        m_registros.UltimoPonto[i + 1] = m_registros.UltimoPonto[i];
        // Each shifted slot inherits the visibility of the one it came from, but only if it now
        // holds points.
        if (NovosEnsaiosVisiveis) DefineVisivel(i + 1, m_visivel[i] && Carregada(i + 1));
    }
    // The new test starts from an empty record: no row or field of the test that was here can
    // reach its file, and no file name lets the notes editor write the new points into the old.
    m_registros.DadosTeste[0] = {};
    // Every variable of slot 0 is zeroed, not only the captured ones.
    for (auto& variavel : m_registros.PontosTeste[0]) variavel.fill(0.0);
    m_registros.UltimoPonto[0] = 0;
    DefineVisivel(0, true);
    // The colours move with their tests; the new test takes the colour of the one dropped.
    std::rotate(m_cor.rbegin(), m_cor.rbegin() + 1, m_cor.rend());
    // The reference moves with its test; when that test is dropped, the previous test (now
    // slot 1) is what the new one is compared with.
    int& referencia = m_registros.Derivadas.SlotReferencia;
    // For example 2 becomes 3, while the last slot or a negative value becomes 1.
    referencia = referencia >= 0 && referencia < NumCorridas - 1 ? referencia + 1 : 1;
    // The test in use moves with it too (the slot panel's bold name, the table's first block);
    // when it is the one dropped, the new test is the one in use.
    const int atual = m_registros.CorridaAtual;
    // For example 0 becomes 1; the last slot becomes 0.
    m_registros.CorridaAtual = quint8(atual >= 0 && atual < NumCorridas - 1 ? atual + 1 : 0);
    if (zeroCarregado) emit linhasEmpurradas();
    // With true, slot 0 shows SemNome while the new test runs.
    AtualizaNomesTestes(true);
    emit corridasEmpurradas();
    AtualizaDados();
    emit graficoPedido();
}

// Requires a loaded current slot, no running test, no capture on slot 0, a folder and a name, and
// the file still on disk. Callbacks that are not set count as nothing running.
bool cCorridas::PodeEditarNotas() const
{
    const int s = CorridaAtual();
    if (!SlotValido(s) || !Carregada(s)) return false;
    if (TesteEmAndamento && TesteEmAndamento()) return false;
    if (s == 0 && CapturaEmAndamento && CapturaEmAndamento()) return false;
    const C::CamposSlot& c = m_registros.DadosTeste[s];
    if (c[C::Pasta].isEmpty() || c[C::NomeArquivo].isEmpty()) return false;
    return QFileInfo(ComPasta(c[C::Pasta]) + c[C::NomeArquivo]).isFile();
}

// Falls back to slot 0 when CorridaAtual is not a valid slot.
QString cCorridas::TituloResumo() const
{
    const int s = SlotValido(CorridaAtual()) ? CorridaAtual() : 0;
    const C::CamposSlot& c = m_registros.DadosTeste[s];
    return TituloPrograma + QStringLiteral(" - Gráficos ") + c[C::Pasta] + c[C::NomeArquivo];
}

// Always reads the new-test slot, whatever slot is current.
QString cCorridas::TituloDados() const
{
    const C::CamposSlot& c = m_registros.DadosTeste[C::SlotNovoTeste];
    return TituloPrograma + QStringLiteral(" - Ensaios ") + c[C::Pasta] + c[C::NomeArquivo];
}

// Built on each call, so the length and area labels carry the units set at that moment.
std::array<QString, 10> LegendasDadosEnsaio()
{
    return {QStringLiteral("Arquivo:"),
            QStringLiteral("Modo: "),
            QStringLiteral("Data:"),
            QStringLiteral("Tipo:"),
            QStringLiteral("Número de Pontos:"),
            QStringLiteral("Notas:"),
            QStringLiteral("Diâm. Válvula / Haste (") + UnidadeComprimento + QStringLiteral("):"),
            QString(),
            QStringLiteral("Área Válvula(") + UnidadeArea + QStringLiteral("):"),
            QStringLiteral("Fator Correção Teste:")};
}

// Indices follow LegendasDadosEnsaio; index 6 stays empty.
std::array<QString, 10> TextosResumo(const cRegistrosTeste& registros, int slot)
{
    std::array<QString, 10> t;
    // An empty slot shows nothing rather than the leftovers of the test it held.
    if (slot < 0 || slot >= cCorridas::NumCorridas || registros.Pontos(slot) <= 0) return t;
    const C::CamposSlot& c = registros.DadosTeste[slot];
    t[0] = c[C::NomeArquivo];
    t[1] = c[C::Modo];
    t[2] = DataHoraParaTela(c[C::DataCriacao]);
    t[3] = c[C::Tipo];
    t[4] = QString::number(registros.Pontos(slot));
    t[5] = Diametros(c);
    t[7] = c[C::Notas];
    t[8] = FormataNumero(ConverteArea(LeNumero(c[C::AreaValvula])), 3);
    t[9] = FatoresNaTela(c[C::FatorCorrecao]);
    return t;
}

// The point count comes from the caller rather than from the records.
std::array<QString, 10> TextosDados(const cRegistrosTeste& registros, int numPontos)
{
    std::array<QString, 10> t;
    const C::CamposSlot& c = registros.DadosTeste[C::SlotNovoTeste];
    t[0] = c[C::NomeArquivo];
    t[1] = c[C::Modo];
    t[2] = DataHoraParaTela(c[C::DataCriacao]);
    t[3] = c[C::Tipo];
    t[4] = QString::number(numPontos);
    t[5] = Diametros(c);
    t[7] = c[C::Notas];
    const double area = LeNumero(c[C::AreaValvula]);
    // An area that does not parse shows "0".
    t[8] = area == NaoNumero ? QStringLiteral("0") : FormataNumero(ConverteArea(area), 3);
    t[9] = FatoresNaTela(c[C::FatorCorrecao]);
    return t;
}
