// Settings of the bench kept in memory for the whole run and stored in Config.ini / Gardo.ini.
#pragma once

#include "settings/opcoesmaoslivres.h"
#include "settings/opcoessensorlevante.h"

#include <QString>
#include <QStringList>
#include <array>

class cAvisos;
class cVariaveis;

struct cConfig {
    // Hands-free tests (a file of their own, Config/MaosLivres.ini).
    cOpcoesMaosLivres MaosLivres;
    // The valve lift sensor (Config/SensorLevante.ini).
    cOpcoesSensorLevante SensorLevante;
    int IndiceFatorCorrecao = 2;
    int DentesSwirl = 8;
    // Graph axes: left, right, horizontal (point variable codes).
    int EixoEsquerdo = 28, EixoDireito = 27, EixoHorizontal = 31;
    int EspessuraTraco = 1;
    // Standard air for the standard-condition flow: 101.325 kPa at 15, 20 or 25 °C (index 0..2).
    int IndiceTemperaturaPadrao = 0;
    // Next test as last prepared.
    QString ModoProximo = QStringLiteral("Estático");
    QString TipoProximo = QStringLiteral("Admissão");
    QString NotasProximo;
    QString PastaProximo;
    QString NomeArquivoProximo = QStringLiteral("Teste_001.stf");
    QString DiametroValvulaProximo = QStringLiteral("0");
    QString DiametroHasteProximo = QStringLiteral("0");
    int OrientacaoImpressao = 1;
    // Gauges 0 and 1: minimum, lower limit, upper limit, maximum.
    std::array<std::array<double, 4>, 2> Gauge{{{0, 7.777, 61.111, 88.888}, {0, 800, 9500, 15000}}};
    bool MostrarMaximo = false;
    bool GradeGrafico = true;
    std::array<double, 6> GanhoEntrada{1, 1, 1, 1, 1, 1};
    std::array<double, 6> OffsetEntrada{0, 0, 0, 0, 0, 0};
    std::array<bool, 6> EntradaHabilitada{true, true, true, false, false, false};
    bool ArredondarEscalas = false;
    std::array<int, 3> DivisoesGauge{8, 6, 6};
    bool NovosEnsaiosVisiveis = true;
    int MaximoEscalaPressao = 40;
    float ToleranciaSetPoint = 0.06f;
    int PressaoTesteAlvo = 28;
    bool ImprimirTabela = true;
    int NumMedidasPadrao = 6;
    std::array<int, 7> CorrecaoPosicaoOrificio{};          // 1..6
    std::array<double, 10> PressoesPadrao{5, 10, 15, 20, 25, 30, 28, 0, 0, 0};
    std::array<double, 16> LevantesPadrao{0, 0.025, 0.05, 0.075, 0.1, 0.125, 0.15, 0.175, 0.2, 0.225, 0.25,
                                          0.275, 0.3, 0, 0, 0}; // 1..15
    std::array<double, 7> FatorOrificio{1, 1, 1, 1, 1, 1, 1};   // 1..6
    // Set-point box text after loading.
    QString TextoSetPoint;

    // Controller values remembered in Gardo.ini.
    double Momento = 10;
    double Circunferencia = 1;
    int Ressaltos = 1;
    QString CodigoProdutoSalvo = QStringLiteral("17.302.090");
    QString SerieBloco = QStringLiteral("00000000000000");
};

// Where a load found the data it needs and what it reported.
struct cResultadoCarga {
    bool carregado = false;
    // Copy of a damaged file kept before the defaults replaced it (empty when none).
    QString copiaDanificada;
    // The file cannot be written (no Config folder, a file in its place, no permission): the
    // defaults are in use, in memory only, and motivo says why.
    bool gravavel = true;
    QString motivo;
    // The file was missing and a defaults file was written (the first start).
    bool padraoCriado = false;
};

QString CaminhoConfig();
QString CaminhoGardo();

// In-memory entries of the two loaders and writers (the file paths and the fuzz targets use
// them): bytes in, settings out, every message through avisos; true when every line was good.
bool LeConfigBytes(const QByteArray& bytes, cConfig& c, cVariaveis& variaveis, int& porta, cAvisos& avisos);
// The 120 lines the writer stores.
QStringList LinhasConfig(const cConfig& c, cVariaveis& variaveis, int porta);
bool LeGardoBytes(const QByteArray& bytes, cConfig& c, cAvisos& avisos);
QStringList LinhasGardo(const cConfig& c);

// Main settings file. The port number is read into and written from porta; the controller
// values it keeps go through the variables' copy (never sent).
// avisaCriacao false leaves the "file created" notice to the caller (AvisoArquivosCriados).
cResultadoCarga CarregaConfig(cConfig& c, cVariaveis& variaveis, int& porta, cAvisos& avisos, bool avisaCriacao = true);
bool GravaConfig(const cConfig& c, cVariaveis& variaveis, int porta, cAvisos& avisos);
// Whether the Config folder takes writes now; the first refusal is told once (where and why),
// the next ones are silent until the folder takes writes again.
bool PastaConfigAceitaGravacao(cAvisos& avisos);
bool GravaConfigPadrao(cAvisos& avisos);
// The 120 default lines, in order.
QStringList LinhasConfigPadrao();

// Controller settings file.
// avisaSemGravacao false: a folder that cannot be written was already reported.
// avisaCriacao false leaves the "file created" notice to the caller (AvisoArquivosCriados).
cResultadoCarga CarregaGardo(cConfig& c, cAvisos& avisos, bool avisaSemGravacao = true, bool avisaCriacao = true);
// One notice for the settings files written with defaults because they were missing (empty
// when none was).
QString AvisoArquivosCriados(bool config, bool gardo);
bool GravaGardo(const cConfig& c, cAvisos& avisos);
bool GravaGardoPadrao(cAvisos& avisos);
