// Opens the user's manual at a page with a PDF reader.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class cAvisos;

// The manual's sections that a window's "Ajuda" (or F1) opens.
enum class SecaoManual {
    Principal,       // main window, F1
    Gauges,          // gauge configuration
    DadosTeste,      // test data form
    ConfigGerais,    // general bench settings
    CalibEntradas,   // analog input calibration
    Escalas,         // units screen
    Informacoes,     // product information
    Firmware,        // firmware update
    Porta,           // port window
    Logo,            // user logo windows
};

// Every section, in the enum's order.
QList<SecaoManual> SecoesManual();
// The section's name as the manual's source and page map write it ("Principal", "Gauges", ...).
QString NomeSecao(SecaoManual secao);

// The page map the manual's build writes next to the PDF: one "Name page" line per section.
QHash<QString, int> LePaginasManual(const QString& arquivo);
// The page of the manual where a section starts (from the page map; 1 when the map lacks it).
int PaginaManual(SecaoManual secao);

// The manual in the program's folder.
QString CaminhoManual();
// Its page map.
QString CaminhoPaginasManual();

// The readers tried, in order, as program name and arguments for the page.
struct cLeitorPdf {
    QString programa;
    QStringList argumentos;
};
QList<cLeitorPdf> LeitoresPdf(const QString& caminho, int pagina);

// What the operator is told when no PDF reader can show the manual.
QString TextoSemLeitorPdf();
// Starts a reader on the manual at the page; "Erro no Arquivo de ajuda." when the manual is
// missing, TextoSemLeitorPdf() when no reader can show it.
void AbreManual(const QString& caminho, int pagina, cAvisos& avisos);
// The manual in the program's folder at the section's page.
void AbreManual(SecaoManual secao, cAvisos& avisos);
