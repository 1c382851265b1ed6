// What the test data form checks and computes before a test is armed: the file name rule, the
// valve area, the rows a test is built from and the next-test slot.
#pragma once

#include "records/arquivoteste.h"
#include "records/registros.h"
#include "settings/opcoesmaoslivres.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

inline constexpr int NumLinhasLevante = 15;
inline constexpr int NumLinhasPressao = 10;

// Lift entry modes of the form.
enum class TipoLevante { LevanteDiametro = 0, Graus = 1, Levante = 2 };

enum class ResultadoNome { Valido, Invalido, Vazio };

// Name of a test file as typed, made ready to be stored: a final ".stf" (any case) dropped,
// "_001" appended unless the name already ends in "_" and three characters, ".stf" appended.
// Invalido for a name with a forbidden character, Vazio when nothing is left of it.
ResultadoNome NormalizaNomeTeste(const QString& digitado, QString& nome);

// The name itself while it names an existing file of the folder, else the next free one of the
// numbering (Teste_001.stf -> Teste_002.stf ...).
QString NomeLivre(const QString& pasta, const QString& nome);

// Area of n valves with diameter d and stem diameter haste, typed in the length unit: cm² from
// mm, else the square of the unit. emMM chooses between them.
double AreaValvulas(double diametro, double haste, double quantidade, bool emMM);
// The area box's text: 3 decimals for cm² from mm, 4 otherwise.
QString TextoArea(double area, bool emMM);

// What the form holds when "Calcular" or "Salvar" is pressed; texts as typed.
struct cEntradaDadosCorrida {
    bool Dinamico = false;
    TipoLevante Levante = TipoLevante::LevanteDiametro;
    QString DiametroValvula, DiametroHaste, QuantidadeValvulas;
    // Port type as the combo shows it (" Admissão", " Exaustão", " Outro" or typed text).
    QString Tipo;
    std::array<QString, NumLinhasLevante> Levantes;
    std::array<bool, NumLinhasLevante> LevantesMarcados{};
    std::array<QString, NumLinhasPressao> Pressoes;
    std::array<bool, NumLinhasPressao> PressoesMarcadas{};
    // Test pressure of a static test and valve opening of a dynamic test.
    QString PressaoTeste;
    QString Abertura;
    // The pressure scale's maximum in the unit the pressures are typed in (0: no limit).
    double PressaoMaxima = 0;
};

// The result of "Calcular".
struct cCalculoDadosCorrida {
    bool Valido = false;
    QString Area;
    double AreaValor = 0;
    // Rows (0-based) a point is taken at, in order: ticked rows with a usable value.
    std::vector<int> LinhasAceitas;
    // Lift column in the length unit for the accepted rows of a static test (others empty).
    std::array<QString, NumLinhasLevante> LevantesMM;
    // Typed or " Outro" type: it takes the third entry of the type list.
    bool TipoOutro = false;
    QString TextoTipoOutro;
    // Why the form is not valid (empty when it is).
    QString Motivo;
};

cCalculoDadosCorrida CalculaDadosCorrida(const cEntradaDadosCorrida& e);

// What the test sequence receives, built from the accepted rows only so a point's lift and its
// L/D always come from the same row. Lifts in mm, pressures in the user's unit, area in cm².
struct cListasTeste {
    bool Dinamico = false;
    // The lifts are angles as typed (degrees mode of a static test), not lengths in mm.
    bool LevanteEmGraus = false;
    int NumPontos = 0;
    double AreaValvula = 0;
    std::vector<double> ListaLD;
    std::vector<double> ListaLevantesMM;
    std::vector<double> ListaPressoes;
    // Automatic capture and sounds, as chosen with this test.
    cOpcoesMaosLivres MaosLivres;
};
cListasTeste MontaListasTeste(const cEntradaDadosCorrida& e, const cCalculoDadosCorrida& c);

// Port type as stored: "Admissão", "Exaustão" or the typed text.
QString TipoArmazenado(const QString& textoCombo);

// Fills the next-test slot from the form: name (already normalised), folder (with its final
// separator), type, mode, notes, diameters in mm, number of valves as typed, area in cm².
// The name is then moved past the files that exist in the folder.
void PreencheNovoTeste(cRegistrosTeste& r, const cEntradaDadosCorrida& e, const cCalculoDadosCorrida& c,
                       const QString& pasta, const QString& nome, const QString& notas, const QDateTime& agora);

// The next-test slot as after an empty folder: default name and notes.
void RestauraNovoTeste(cRegistrosTeste& r);

// Short date, " - ", long time, as the test records write them.
QString DataHoraRegistro(const QDateTime& quando);
// A date and time as a record holds it (written in whatever locale the writing machine had),
// shown the one way the screen shows dates: dd/mm/aaaa hh:mm:ss. Text that is no date is shown
// as it is. The record itself never changes.
QString DataHoraParaTela(const QString& armazenada);

// The notes editor works only on a stored test: slot CorridaAtual is a test slot with at least
// one point whose file is on disk (a test still running has no file to rewrite).
bool PodeEditarNotas(const cRegistrosTeste& r);
// New notes for slot CorridaAtual: modification date set and the file rewritten in place with
// the slot's own serial number and factors.
// The job and the engine data, when given, go with them (beside the file).
ResultadoArquivo GravaNotas(cRegistrosTeste& r, const QString& notas, const QDateTime& agora,
                            const EntradasArquivoTeste& entradas, cAvisos& avisos,
                            const std::array<QString, 4>* trabalho = nullptr, const struct cDadosMotor* motor = nullptr);
