// The comparison graph: curves of the five comparison slots against one horizontal variable,
// with a left and a right vertical axis. Draws on any QPainter inside a given rectangle, so the
// screen, the print page and a test image share one drawing. Scales, ticks, numbers, the
// pixel <-> value mapping and the cursor readout are plain functions below.
#pragma once

#include "records/registros.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <limits>

class QPainter;
class QPaintDevice;

inline constexpr int NumCurvas = 5;
// Variable code of "Nenhum": a vertical axis with no curve.
inline constexpr int VariavelNenhum = 50;

// Slot marker colours: the left-axis curve (shpCorrida) and the right-axis curve (shpCorridaD).
inline const std::array<QColor, NumCurvas> CoresCorrida{
    QColor(255, 0, 0), QColor(17, 170, 68), QColor(0, 0, 255), QColor(255, 68, 255), QColor(255, 128, 0)};
inline const std::array<QColor, NumCurvas> CoresCorridaD{
    QColor(255, 128, 128), QColor(9, 236, 66), QColor(128, 128, 255), QColor(255, 128, 255), QColor(255, 192, 128)};
inline const QColor CorCursor{0, 0, 128};

// What the caller decides about the drawing: which slots show, their colours, line width, grid.
struct cAparenciaGrafico {
    std::array<bool, NumCurvas> CheckCurva{true, false, false, false, false};
    std::array<QColor, NumCurvas> CorCurva = CoresCorrida;   // left axis
    std::array<QColor, NumCurvas> CorCurvaD = CoresCorridaD; // right axis
    int EspessuraTraco = 1;                                  // the current slot draws 1 wider
    bool Grade = true;
    QColor CorFrente{0, 0, 0}; // axes, ticks, grid and numbers
};

// ---- Scales -----------------------------------------------------------------------------------

struct cEscala {
    double maximo = 0;
    int divisoes = 0;
};
// Axis maximum and division count for a largest value: a round step (1, 2, 2.5 or 5 x a power
// of ten) giving about 8 divisions from 0, the maximum a whole number of steps above the value.
cEscala ArredondaEscala(double v);
// The round step (1, 2, 2.5 or 5 x a power of ten) not smaller than bruto; 1 for a step that
// is not a positive number.
double PassoRedondo(double bruto);

struct cFaixaRedonda {
    double minimo = 0, maximo = 1;
    int divisoes = 1;
};
// A scale over [menor, maior] in round steps, about 8 divisions, both ends on whole steps.
// folga: the maximum lies a step above a value that falls on it, so the top point is not
// drawn on the frame.
cFaixaRedonda FaixaRedonda(double menor, double maior, bool folga);

// ---- Test kinds -------------------------------------------------------------------------------

// What a test varies between its points: the valve lift (static) or the test pressure (dynamic).
// Graus: a static test whose openings are angles (never a length, never an L/D).
enum class TipoEnsaio { Estatico, Dinamico, Indefinido, Graus };
// From the slot's mode text; a text that names neither is read from the points (a test with
// lift ratios is static), else Indefinido.
TipoEnsaio TipoDoSlot(const cRegistrosTeste& r, int slot);
// A test is drawn only against the quantity it varies: static against lift ratio or opening,
// dynamic against test pressure; flow and orifice suit both. Indefinido suits every axis.
bool CombinaComEixoX(TipoEnsaio tipo, int variavelX);
// Row 0 (all zeros) is a real point of the curve only when both quantities are zero where the
// test starts from: zero lift gives zero flow, but not zero test pressure.
bool OrigemReal(TipoEnsaio tipo, int variavelX, int codigoY);
// Slots whose curves are drawn: visible, holding points and matching the horizontal variable.
std::array<bool, NumCurvas> SlotsTracados(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis,
                                          int variavelX);
// The horizontal quantity that draws the visible tests: atual while it draws at least one of
// them (or none has points); otherwise the one that draws the most of them, in the order lift
// opening, L/D, test pressure (static and degrees tests on the first, dynamic ones on the last).
int EixoXQueTraca(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int atual);
// Which visible tests (their file names, without the extension) a horizontal quantity draws.
QStringList TestesTracados(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int variavelX);
// Why a loaded slot's curves are not drawn against variavelX, for the slot panel: a short
// caption and the explanation; both empty when it is drawn (or has no points).
struct cMotivoOculto {
    QString curto;
    QString explicacao;
};
// With the visible slots given, a degrees test beside a length test on the opening axis says so too.
cMotivoOculto MotivoNaoTracado(const cRegistrosTeste& r, int slot, int variavelX,
                               const std::array<bool, NumCurvas>* visiveis = nullptr);
// The opening axis is in degrees: every test it draws is a degrees test.
bool EixoAberturaEmGraus(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int variavelX);

struct cRetanguloPlot {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};
// Screen (tipo 0) or printed page (tipo 2 or more: plot bottom at 10 x tipo).
cRetanguloPlot RetanguloPlot(QSize superficie, int tipo);

struct cEscalasGrafico {
    double maxX = 0, minX = 0;
    double maxE = 0, minE = 0;
    double maxD = 0, minD = 0;
    int nX = 1, nE = 1, nD = 1;
};

// A point value of a slot converted to the user's units; 0 outside the table.
double ValorExibido(const cRegistrosTeste& r, int linha, int codigo, int slot);

// Maxima and divisions from the largest values of the visible slots; minima 0.
cEscalasGrafico AjustaEscalas(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int variavelX,
                              int variavelYE, int variavelYD);
using cFaixaDerivada = cFaixaRedonda;
// Scale of a derived variable over the visible slots: round steps, coefficients from 0, a change
// of flow with 0 in view and room below it for a loss.
cFaixaDerivada EscalaDerivada(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis, int codigo);

// A range that is empty or not a number is widened by 1 (0.01 horizontally) each way; round
// scales are left as they are. Derived axes keep their own round scale.
void AlargaFaixas(cEscalasGrafico& e, bool esquerdoDerivado = false, bool direitoDerivado = false);

// Decimals of the horizontal numbers: 3 for the lift ratio, 2 for the valve opening, else 0;
// more when the step between numbers would otherwise print two equal numbers (at most 3).
int CasasEixoX(int variavelX, double passo);
// Decimals for a vertical axis: 0, or more when the step is not a whole number.
int CasasEixoY(double passo);

enum class Eixo { Horizontal, Esquerdo, Direito };

struct cNumeroEscala {
    QString texto;
    QPoint pos; // top-left corner of the text
};
// Numbers of one axis with their positions (a vertical axis set to Nenhum has none).
QVector<cNumeroEscala> NumerosEscala(Eixo eixo, const cRetanguloPlot& ret, const cEscalasGrafico& e,
                                     int variavelX, int variavelYE, int variavelYD);

// Every how many horizontal numbers one is printed so that neighbours do not touch: numbers
// up to largura pixels wide, passoPixels apart.
int SaltoNumeros(double largura, int passoPixels);

// Tick marks of one axis (a vertical axis set to Nenhum has none).
QVector<QLineF> MarcasEixo(Eixo eixo, const cRetanguloPlot& ret, const cEscalasGrafico& e, int variavelYE,
                           int variavelYD);

// Pixel of a curve point, pinned to the plot's edges.
QPointF PontoCurva(double xv, double yv, Eixo eixo, const cRetanguloPlot& ret, const cEscalasGrafico& e);
// Horizontal value at surface x.
double ValorDoX(double x, const cRetanguloPlot& ret, const cEscalasGrafico& e);

// Value of variable codigoY where the slot's curve crosses horizontal value g; 0 when the slot is
// hidden or g lies outside its span. The curve starts at row 0 only where the origin is real.
double LeituraCursor(const cRegistrosTeste& r, int slot, bool visivel, int variavelX, int codigoY, double g);
// Readout text: 2 decimals, or "-" for a hidden or empty slot, a value that is not a number, or
// a value of 0 or below (only 0 when negatives are meaningful).
QString TextoLeitura(double valor, int ultimoPonto, bool visivel, bool aceitaNegativo = false);

// Axis caption: name, " (", unit, ")"; "Nenhum" for code 50.
QString TituloEixo(const cRegistrosTeste& r, int codigo, bool aberturaEmGraus = false);

// Dash pattern of the right-axis curves (in pen widths), so they read apart from the flow curves
// in any colour and on a black-and-white print.
inline const QVector<qreal> TracejadoDireito{5, 3};

// The legend over the plot: a solid line sample with the left axis' caption and a dashed one
// with the right axis' caption (an axis set to Nenhum has no entry).
struct cItemLegenda {
    bool tracejado = false;
    QString texto;
};
QVector<cItemLegenda> ItensLegenda(const cRegistrosTeste& r, int variavelYE, int variavelYD);

// ---- The graph --------------------------------------------------------------------------------

struct cPontoCursor {
    int x = 0;
    double valor = 0;
};

struct cLeiturasCursor {
    double g = 0; // horizontal value under the cursor
    std::array<double, NumCurvas> valorE{}, valorD{};
    std::array<QString, NumCurvas> lblVCE, lblVCD;
};

class cGrafico
{
public:
    explicit cGrafico(const cRegistrosTeste& registros);

    cAparenciaGrafico Aparencia;
    // Stored for the caller; the drawing does not use it.
    std::array<QString, NumCurvas> NomeCurva;
    quint8 VariavelX = 31;
    quint8 VariavelYE = 28;
    quint8 VariavelYD = 27;
    // Scale numbers; 9.75 bold points at 96 dpi.
    QFont Fonte;
    // Cursor readouts.
    QFont FonteLeitura;

    // Redraws the whole graph inside area (its top-left is the surface origin). tipo 0 is the
    // screen; 2 or more a printed page whose plot bottom is at 10 x tipo.
    // Variable 33 is read as stored: the caller corrects it to the target pressure beforehand.
    void PlotaMatriz(QPainter& p, const QRect& area, int tipo);

    // Readouts for a cursor at surface x, with the scales of the last drawing.
    cLeiturasCursor LeiturasCursor(double x) const;
    // Cursor line and readout labels at surface x over a drawing of the given area.
    void DesenhaCursor(QPainter& p, const QRect& area, int x) const;
    // Every measured point the last drawing drew (surface x and horizontal value), left to
    // right: the cursor's steps with the arrow keys.
    QVector<cPontoCursor> PontosMedidos() const;
    // The horizontal value of the measured point the cursor was stepped to (not a number
    // otherwise): its readouts read there exactly, not at the pixel's value.
    double ValorCursorFixo = std::numeric_limits<double>::quiet_NaN();
    // Where DesenhaCursor paints (for partial repaints).
    QRegion RegiaoCursor(const QRect& area, int x, const QPaintDevice* dispositivo) const;

    const cRetanguloPlot& Retangulo() const { return m_ret; }
    // Where the last drawing put its legend (surface coordinates; empty without one).
    QRect Legenda() const { return m_legenda; }
    // Slots whose curves the last drawing drew.
    const std::array<bool, NumCurvas>& Tracados() const { return m_tracados; }
    const cEscalasGrafico& Escalas() const { return m_escalas; }
    // Full drawings so far.
    int Desenhos() const { return m_desenhos; }

private:
    struct cRotulo {
        QRect caixa;
        QString texto;
        QColor cor;
        bool amostra = false; // a swatch of cor, then dark text; else text in cor
    };
    QVector<cRotulo> RotulosCursor(const QRect& area, int x, const QPaintDevice* dispositivo) const;
    void DesenhaLegenda(QPainter& p, int yTopo);

    const cRegistrosTeste& m_registros;
    cRetanguloPlot m_ret;
    cEscalasGrafico m_escalas;
    std::array<bool, NumCurvas> m_tracados{};
    QRect m_legenda;
    int m_desenhos = 0;
};
