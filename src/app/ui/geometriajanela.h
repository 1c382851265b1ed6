// Where the operator left the main window: it opens there again (maximised on a first start on
// a large screen), kept in its own file beside the settings.
#pragma once

class QString;
class QWidget;

// The file that holds the window's place (and its layout handles).
QString CaminhoGeometriaJanela();

// Applies the stored geometry; false when there is none (a first start) or it no longer fits a
// screen.
bool RestauraGeometriaJanela(QWidget* janela);
// A first start: maximised on a screen large enough to use it, else the window stays as it is.
void GeometriaPrimeiroInicio(QWidget* janela);
void GuardaGeometriaJanela(const QWidget* janela);
