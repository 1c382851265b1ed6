// Test plans the operator keeps: the last one saved comes back with the next "Novo Teste", and
// named ones (one per head type, say) are picked in the form. Kept in their own file beside the
// settings, in physical units, so a unit change never changes a plan.
#pragma once

#include "records/dadoscorrida.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

struct cPlanoTeste {
    bool Dinamico = false;
    TipoLevante Levante = TipoLevante::LevanteDiametro;
    // L/D ratios, degrees, or mm (lift mode); NaoNumero for a row left empty.
    std::array<double, NumLinhasLevante> Levantes{};
    std::array<bool, NumLinhasLevante> LevantesMarcados{};
    // PolH2O; NaoNumero for an empty row.
    std::array<double, NumLinhasPressao> Pressoes{};
    std::array<bool, NumLinhasPressao> PressoesMarcadas{};
    double PressaoTeste = NaoNumero; // PolH2O
    double Abertura = NaoNumero;     // mm
    double DiametroValvula = NaoNumero, DiametroHaste = NaoNumero; // mm
    QString QuantidadeValvulas;
    QString Tipo; // as stored in a test ("Admissão", "Exaustão" or typed)
};

// What the form holds, in the units in use, as a plan; and back.
cPlanoTeste PlanoDaEntrada(const cEntradaDadosCorrida& e);
cEntradaDadosCorrida EntradaDoPlano(const cPlanoTeste& p);

QString CaminhoPlanos();
// The plan of the last test saved from the form.
bool GravaUltimoPlano(const cPlanoTeste& p, const QString& caminho = CaminhoPlanos());
std::optional<cPlanoTeste> LeUltimoPlano(const QString& caminho = CaminhoPlanos());
// Named plans, in the order they were first kept; keeping a name again replaces its plan.
QStringList NomesPlanos(const QString& caminho = CaminhoPlanos());
bool GravaPlano(const QString& nome, const cPlanoTeste& p, const QString& caminho = CaminhoPlanos());
std::optional<cPlanoTeste> LePlano(const QString& nome, const QString& caminho = CaminhoPlanos());
bool ApagaPlano(const QString& nome, const QString& caminho = CaminhoPlanos());
