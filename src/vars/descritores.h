// Descriptor lists of the controller's real-time block and settings block, parsed from a
// built-in text.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

enum TipoVariavel { TipoChar = 0, TipoUnsignedChar = 1, TipoInt = 2, TipoUnsignedInt = 3, TipoUnsignedLInt = 4,
                    TipoDesconhecido = -1 };

struct cDescritor {
    QString nome;
    QString unidade;
    QString titulo;
    int offset = 0;
    int tipo = TipoDesconhecido;
    double a = 1, b = 0;
    double min = 0, max = 0;
    double limMin = 0, limMax = 0;
    double casas = 0;
    double selecionavel = 0;
    int elementos = 1;
};

// Byte size of one element of a type (0 for an unknown type).
int TamanhoTipo(int tipo);
// Type code of a type word, case-insensitive; TipoDesconhecido when not a type.
int CodigoTipo(const QString& palavra, bool aceitaLInt);
// The longest leading number of a word, "." as decimal point; 0 when there is none.
double ValorInicial(const QString& palavra);

struct cListasDescritores {
    std::vector<cDescritor> ListaOutPc;
    std::vector<cDescritor> ListaInpRam;
    int TamanhoOutPc = 0;
    int TamanhoInpRam = 0;
    // Messages the parser would show in debug mode, and the event-log listing.
    QStringList mensagens;
    QStringList registro;
};

// The built-in descriptor text, one entry per line.
QStringList MontaDescritoresPadrao();

// Parses a descriptor text. Returns true when both tables have at least 2 entries.
bool CarregaDescritores(const QStringList& texto, cListasDescritores& listas);
