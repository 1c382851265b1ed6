/*
 * Builds and resets the test record tables and reads from them with bounds checks. Inicializa
 * gives the start-up state: empty texts, zero points, row numbers as flow in the test slots, and
 * the display names of codes 20..35. The readers check slot and row first, so an index out of
 * range gives 0 or NaN.
 */
#include "records/registros.h"

#include <QStringList>
#include <limits>

#include "records/arquivoteste.h"

#include <cmath>

cRegistrosTeste::cRegistrosTeste()
{
    Inicializa();
}

void cRegistrosTeste::Inicializa()
{
    for (auto& campos : DadosTeste) campos.fill(QString());
    for (auto& slot : PontosTeste)
        for (auto& variavel : slot) variavel.fill(0.0);
    // Slots 0..5 start with flow = row number in every row (row 0 keeps flow 0).
    for (int s = 0; s < NumSlotsTeste; ++s)
        for (int linha = 0; linha < NumLinhas; ++linha) PontosTeste[s][28][linha] = linha;
    UltimoPonto.fill(0.0);
    CorridaAtual = 0;
    ExportandoCsv = false;
    ArquivoPendente.clear();
    PastaInicialDialogo.clear();
    LinhasCabecalho.fill(QString());

    NomesVariaveis.fill(QString());
    const char16_t* nomes[] = {u"Pressão de Teste0", u"Pressão de Fluxo", u"Pressão Auxiliar",
                               u"Ent. Analógica 0",  u"Ent. Analógica 1", u"Ent. Analógica 2",
                               u"Número",            u"Pressão de Teste", u"Fluxo",
                               u"Abertura Válvula",  u"Orifício",         u"Levante (Lift)",
                               u"Velocidade",        u"Fluxo Alvo",       u"RPM Swirl",
                               u"Fluxo Por Área"};
    // Name i goes to code 20+i, so code 28, which Inicializa fills with the row numbers, is
    // "Fluxo".
    for (int i = 0; i < 16; ++i) NomesVariaveis[20 + i] = QString::fromUtf16(nomes[i]);
}

// A slot outside 0..5, or a last row that is NaN, infinite or negative, gives 0. Anything over 20
// is capped at 20, and a fraction is cut: 7.9 gives 7.
int cRegistrosTeste::Pontos(int slot) const
{
    if (slot < 0 || slot >= NumSlotsTeste) return 0;
    const double u = UltimoPonto[slot];
    if (!std::isfinite(u) || u < 0) return 0;
    return u > UltimaLinha ? UltimaLinha : int(u);
}

void cRegistrosTeste::LembraPasta(const QString& caminho)
{
    PastaInicialDialogo = PastaDoCaminho(caminho);
}

// linha counts from 1: point 1 reads the first ";" entry. With "2;4;;6", point 3 is an empty entry
// and gives NaN, and point 5 lies past the list and gives NaN too.
double cRegistrosTeste::LevantePlanejado(int slot, int linha) const
{
    if (slot < 0 || slot >= NumSlotsDados || linha < 1) return std::numeric_limits<double>::quiet_NaN();
    const CamposSlot& c = DadosTeste[size_t(slot)];
    if (c[SensorLevante].isEmpty()) return std::numeric_limits<double>::quiet_NaN();
    const QStringList lista = c[LevantesPlanejados].split(QLatin1Char(';'));
    bool ok = false;
    const double v = linha <= lista.size() ? lista[linha - 1].trimmed().toDouble(&ok) : 0.0;
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}
