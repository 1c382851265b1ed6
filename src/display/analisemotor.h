// The engine figures of the open tests, as the comparison screen's panel, the report and the
// spreadsheet export list them: one row per visible test, in its slot, with the change against
// the reference test. Computed here, never in a window.
#pragma once

#include "display/grafico.h"
#include "records/motor.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The figures' columns after the test's name.
inline constexpr int NumFigurasMotor = 5; // mean flow, hp, kW, port velocity, speed at the limit

struct cLinhaMotor {
    int slot = 0;
    QString nome;
    bool referencia = false;
    bool comDados = false;
    bool exaustao = false;
    // In display units (flow unit, hp, kW, m/s or ft/s, rpm); NaN when it cannot be worked out.
    std::array<double, NumFigurasMotor> valores{};
    // Against the reference test's, in %; NaN without one.
    std::array<double, NumFigurasMotor> variacao{};
};

// Titles with units, the test's name first; each on two lines ("\n").
QStringList TitulosMotor();
// Velocity unit of the figures: m/s with mm and cm, ft/s ("pés/s") with inches.
QString UnidadeVelocidadeMotor();
// Rows of the visible slots holding a test (slot order).
QVector<cLinhaMotor> LinhasMotor(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis,
                                 const std::array<QString, NumCurvas>& nomes, double limiteMS);
// Some row has engine data (the panel and the report show the figures only then).
bool AlgumComMotor(const QVector<cLinhaMotor>& linhas);
// A row as cell texts: "—" where there is no data, "n.a." where a figure does not apply (exhaust),
// the change in parentheses ("412 (+3,5 %)").
QStringList TextosLinhaMotor(const cLinhaMotor& l);
// The report's four lines' values, units included: mean flow, power (hp and kW), port velocity,
// speed at the limit ("412 hp / 307 kW (+3,5 %)").
std::array<QString, 4> TextosRelatorioMotor(const cLinhaMotor& l, double limiteMS);
