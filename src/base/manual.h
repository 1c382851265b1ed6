// Opens the user's manual at a page with a PDF reader.
#pragma once

#include <QString>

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

// The page of the manual where a section starts.
int PaginaManual(SecaoManual secao);

// The manual in the program's folder.
QString CaminhoManual();
// Starts a reader on the manual at the page; "Erro no Arquivo de ajuda." when none can be started.
void AbreManual(const QString& caminho, int pagina, cAvisos& avisos);
// The manual in the program's folder at the section's page.
void AbreManual(SecaoManual secao, cAvisos& avisos);
