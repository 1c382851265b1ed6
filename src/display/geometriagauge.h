// Geometry of the dial and bar gauges as plain functions, so scales, needle and readout
// positions can be checked without drawing anything.
#pragma once

#include <QColor>
#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>
#include <array>
#include <initializer_list>

// The dial's angles use pi as 3.141592654, not the exact constant.
inline constexpr double PiGauge = 3.141592654;
inline constexpr double GrausParaRadianos = PiGauge / 180.0;
// Scale start (210 degrees) and end (-30 degrees).
inline constexpr double AnguloInicioEscala = 3.665191429666667;
inline constexpr double AnguloFimEscala = -0.5235987756666667;

// Colours shared by both gauges.
inline const QColor CorFundoJanela{192, 202, 192};
inline const QColor CorZonaVerde{0, 128, 0};
inline const QColor CorZonaLaranja{255, 153, 0};
inline const QColor CorZonaVermelha{255, 0, 0};
inline const QColor CorZonaAmarela{255, 255, 0};

// Nearest integer, halves to the even neighbour.
int ArredondaPar(double valor);

// ---- Dial ------------------------------------------------------------------------------------

// Value to angle in radians: Minimo at 210 degrees, Maximo at -30, clockwise over 240.
double AnguloDoValor(double valor, double minimo, double maximo);

struct cAngulosZonas {
    double div1 = 0; // radians
    double div2 = 0;
};
// Tipo 1 is the fixed layout of the flow dial; any other value follows Div1 and Div2.
cAngulosZonas AngulosZonas(int tipo, double minimo, double maximo, double div1, double div2);

// One zone arc, counter-clockwise from inicio over varredura (radians).
struct cArcoZona {
    QColor cor;
    int largura = 1;
    double inicio = 0;
    double varredura = 0;
};
// Green, orange and red arcs in drawing order; div2 is the value (at 0 or below the green arc
// ends at 358 degrees and the red one starts at 0). A limit beyond the scale is held at the
// scale end, one mapped below 0 degrees is taken one turn up, and an empty sweep draws nothing.
std::array<cArcoZona, 3> ArcosZonas(const cAngulosZonas& angulos, double div2);

// Counter-clockwise sweep from inicio to fim in [0, 2 pi).
double VarreduraArco(double inicio, double fim);

// Requested divisions to the drawn count: 5..16, and 13-15 become 16.
float LimitaDivisoes(float divisoes);

struct cGeometriaDial {
    int centroX = 0;
    int centroY = 0;
    double refMin = 0;
    int raio = 0;      // tick radius
    QRectF quadroFace; // square the face picture is stretched into
    double raioZonas = 0;
};
cGeometriaDial GeometriaDial(QSize tamanho);

// Source rectangle of the face picture: 0.6 pixel in from the left, 0.4 pixel short.
QRectF OrigemFaceDial(QSize figura);

struct cMarcaDial {
    double angulo = 0; // radians
    double valor = 0;
    QString texto;
    QColor cor;
    QLine traco;
    QPointF posTexto; // top-left corner of the number
};
// Ticks and numbers for the clamped division count; the numbers' font size is TamanhoFonteMarcas.
// Numbers carry the decimals the value step needs (none for whole steps).
QVector<cMarcaDial> MarcasDial(const cGeometriaDial& g, double minimo, double maximo, float divisoes,
                               const cAngulosZonas& angulos);
double TamanhoFonteMarcas(double refMin);
QLine TracoDial(double angulo, int cx, int cy, int raio, double refMin);

// Top-left corners of the caption and of the unit.
QPointF PosicaoNomeDial(const cGeometriaDial& g, int comprimento);
QPointF PosicaoUnidadeDial(const cGeometriaDial& g, int comprimento);

// Needle angle, pinned to the scale ends.
double AnguloPonteiro(double valor, double minimo, double maximo);

// Tail T, tip P and shoulders S1, S2.
struct cPonteiro {
    QPoint cauda, ponta, ombro1, ombro2;
};
cPonteiro PontosPonteiro(double angulo, int cx, int cy, int raio);

// The readout's text: the value with 1 decimal as FormataNumero writes it, trimmed and cut to
// its last 6 characters (separator included). It is drawn as one run, so the seven-segment
// font puts its point (".") or comma (",") right after the digit it follows.
QString TextoMostrador(double valor);

// Top-left corner of the readout's rightmost digit cell; the text ends one digit advance to
// the right of it.
QPointF PosicaoMostrador(int cx, int cy, int raio);
double TamanhoFonteMostrador(double refMin);

// ---- Scales ----------------------------------------------------------------------------------

// The smallest readable full scale at or above valor: 1, 1.2, 1.6, 2, 2.4, 3, 4, 5, 6 or 8 times
// a power of ten, so quarters and eighths of it print in few digits (40 stays 40, 99.6 becomes
// 100, 1.445 becomes 1.6).
double EscalaLegivel(double valor);
// Fewest decimals (0..3) that print every value exactly.
int CasasExatas(std::initializer_list<double> valores);
// Dial divisions (5..12) whose step is 1, 2, 2.5 or 5 times a power of ten; 8 when none is.
float DivisoesLegiveis(double faixa);

// ---- Bar -------------------------------------------------------------------------------------

struct cLinhaEscalaBarra {
    double y = 0;
    double x1 = 0;      // left end; the right end is xDireitaTraco
    bool maior = false; // major ticks carry a number
    QString texto;
    QPointF posTexto;
};

struct cEscalaBarra {
    int xMenorTraco = 0;
    int xDireitaTraco = 0;
    double topo = 0;
    double base = 0;
    double passo = 0;
    int yBaseEscala = 0;
    int yTopoEscala = 0;
    double fonteNumeros = 0;
    QVector<cLinhaEscalaBarra> linhas; // empty on a surface too small for a scale
};
// interno: inner size; alturaExterna: the surface's outer height.
cEscalaBarra EscalaBarra(QSize interno, int alturaExterna, double minimo, double maximo);

// Surface y of a value on the bar's scale.
double YDoValorBarra(double valor, int yBase, int yTopo, double minimo, double maximo);

struct cFaixaZona {
    QColor cor;
    double y1 = 0;
    double y2 = 0;
};
// Red, green and yellow stripes in drawing order; they sit at x = xDireitaTraco + 5.
std::array<cFaixaZona, 3> FaixasZonas(int yBase, int yTopo, double minimo, double maximo, double div1,
                                      double div2);

struct cBarra {
    QColor cor;
    QColor corTexto;
    double yTopo = 0;
    bool visivel = false;
    QRect retangulo; // inclusive corners, as filled
    QString texto;
};
cBarra Barra(double valor, QSize interno, int yBase, int yTopo, float minimo, float maximo, float div1,
             float div2);

// Font sizes in points and text rows of the bar.
double TamanhoFonteMostradorBarra(int largura);
double TamanhoFonteNomeBarra(int largura);
double YMostradorBarra(int altura);

// Target value from a click at surface y (already moved up by 3): clamped to the scale, then
// truncated to a whole step (1 unit unless the unit needs tenths).
double AlvoDoClique(double y, int yBase, int yTopo, float maximo, double passo = 1);
// Whole-pixel y of the arrow for a target value.
int YAlvo(double alvo, int yBase, int yTopo, float maximo);
std::array<QPoint, 3> SetaAlvo(int yAlvo, int xMenorTraco, QSize externo);
