// The "Configurações" menu of the main window and the settings windows it opens, the gauge
// selection window on the selectable dial, and the engineering window's links to the live parts.
#pragma once

#include <QObject>

class QAction;
class frmGauges;
class frmConfigEscalas;
class frmConfigGerais;
class frmCalibEntradas;

class cConfiguracoes : public QObject
{
    Q_OBJECT
public:
    explicit cConfiguracoes(frmGauges& janela);

    // The "Configurações" menu items (set by the main window's menu bar).
    QAction* menuGerais = nullptr;
    QAction* menuEscalas = nullptr;
    QAction* menuEntradas = nullptr;

    // Each opens its window modally and returns when it closes.
    void AbreGerais();
    void AbreEscalas();
    void AbreEntradas();

    // The windows, created on their first opening (null before).
    frmConfigEscalas* JanelaEscalas() const { return m_escalas; }
    frmConfigGerais* JanelaGerais() const { return m_gerais; }
    frmCalibEntradas* JanelaEntradas() const { return m_entradas; }

private:
    frmGauges& m_janela;
    frmConfigEscalas* m_escalas = nullptr;
    frmConfigGerais* m_gerais = nullptr;
    frmCalibEntradas* m_entradas = nullptr;
};

// The settings part of the main window, found from it (tests open the windows through it).
cConfiguracoes* ConfiguracoesDe(frmGauges& janela);
