// Test record tables shared by the capture, the test files, the graph, the results table and
// the comparison slots.
#pragma once

#include <QString>

#include <array>

// Options of the quantities derived from the stored points (records/derivadas).
struct cOpcoesDerivadas {
    double PressaoPadraoKPa = 101.325;
    double TemperaturaPadraoC = 15.0;
    // Comparison slot the change of flow is measured against.
    int SlotReferencia = 0;
};

class cRegistrosTeste
{
public:
    static constexpr int NumSlotsDados = 9;  // DadosTeste slots 0..8
    static constexpr int NumSlotsPontos = 7; // PontosTeste slots 0..6
    static constexpr int NumSlotsTeste = 6;  // slots with an UltimoPonto: 0..5
    static constexpr int NumCampos = 37;
    static constexpr int NumVariaveis = 37;
    static constexpr int NumLinhas = 21; // rows 0..20; row 0 is the origin
    static constexpr int UltimaLinha = NumLinhas - 1;
    static constexpr int NumLinhasCabecalho = 31;
    static constexpr int LinhasCabecalhoLidas = 30;

    // Slot roles; 0..4 are the comparison slots.
    static constexpr int SlotCarga = 5;
    static constexpr int SlotAquisicao = 6;
    static constexpr int SlotNovoTeste = 7;
    static constexpr int SlotPrevia = 8;

    // Header fields of DadosTeste; 0 and 16..36 are unused.
    enum Campo : int {
        PressaoAbs = 1,
        Temperatura,
        Modo,
        DataCriacao,
        DataModificacao,
        Tipo,
        DiametroValvula,
        DiametroHaste,
        FatorCorrecao,
        Notas,
        Pasta,
        NomeArquivo,
        Serie,
        AreaValvula,
        QuantidadeValvulas,
        // "1" when the openings are angles in degrees (never a length, never an L/D); kept beside
        // the test file, not in it.
        AberturaGraus,
        // The job the test was run for (customer, head, port, operator); beside the file too.
        Cliente,
        Cabecote,
        Porta,
        Operador,
        // A test taken with a lift sensor: the sensor's name, the plan's lifts (mm, ";"-separated,
        // point 1 first) and the tolerance (mm). Its openings are the measured lifts. Beside the
        // file too.
        SensorLevante,
        LevantesPlanejados,
        ToleranciaLevante,
        // The engine the port is for (records/motor): base units, invariant numbers, empty when
        // not given. Beside the file too.
        Cilindros,
        DiametroCilindro,
        Curso,
        ValvulasPorCilindro,
        RotacaoPotencia,
        LevanteCame,
        DuracaoCame,
        ReferenciaDuracao,
        AreaPorta
    };

    // One slot of the point table, indexed [variable code][row].
    using PontosSlot = std::array<std::array<double, NumLinhas>, NumVariaveis>;
    using CamposSlot = std::array<QString, NumCampos>;

    std::array<CamposSlot, NumSlotsDados> DadosTeste;
    std::array<PontosSlot, NumSlotsPontos> PontosTeste;
    // Last row holding data per slot (a whole number); 0 means the slot is empty.
    std::array<double, NumSlotsTeste> UltimoPonto{};
    // The slot the writer, the reader, the summary panel and the CSV export act on.
    quint8 CorridaAtual = 0;
    bool ExportandoCsv = false;
    // A test file to load next instead of asking; the reader consumes it.
    QString ArquivoPendente;
    QString PastaInicialDialogo;
    // First 30 lines of the last file read (index 0 = line 1); the rest are empty.
    std::array<QString, NumLinhasCabecalho> LinhasCabecalho;
    // Display names of the point variables 20..35; the other codes are empty.
    std::array<QString, NumVariaveis> NomesVariaveis;
    cOpcoesDerivadas Derivadas;

    cRegistrosTeste();

    // The slot's test was taken with a lift sensor: the plan's lift of point `linha` (mm; NaN
    // without a sensor or a planned lift there).
    double LevantePlanejado(int slot, int linha) const;
    // The slot's openings are degrees.
    bool EmGraus(int slot) const
    {
        return slot >= 0 && slot < NumSlotsDados && DadosTeste[size_t(slot)][AberturaGraus] == QLatin1String("1");
    }

    // Start-up state: empty texts, empty slots, and flow = row number in slots 0..5.
    void Inicializa();

    // Number of the slot's last row as an index 0..20 (the slot's curve is rows 0..Pontos).
    int Pontos(int slot) const;

    // Type of the next test ("Admissão" or "Exaustão"): field Tipo of the next-test slot.
    const QString& TipoProximoTeste() const { return DadosTeste[SlotNovoTeste][Tipo]; }
    void DefineTipoProximoTeste(const QString& tipo) { DadosTeste[SlotNovoTeste][Tipo] = tipo; }
    bool ProximoTesteExaustao() const { return TipoProximoTeste() == QStringLiteral("Exaustão"); }

    // The file dialog opens next where the given file lies.
    void LembraPasta(const QString& caminho);
};

// Point variables the test file keeps, in the column order of its two sections.
inline constexpr std::array<int, 6> VariaveisAnalogicas{20, 21, 22, 23, 24, 34};
inline constexpr std::array<int, 8> VariaveisDados{26, 27, 28, 29, 30, 31, 35, 32};
