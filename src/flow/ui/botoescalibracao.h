// The calibration controls of the main window: "Calibrar Banco", "Zera Sensores" and the
// display of the selected orifice's factor (lblNum(8)). The main window places them.
#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;
class cCalibracao;
class cDiscoOrificios;
struct cConfig;

class cBotoesCalibracao : public QObject
{
    Q_OBJECT
public:
    cBotoesCalibracao(cCalibracao& calibracao, const cConfig& config, const cDiscoOrificios& disco, QWidget* centro);

    QPushButton* cmdCal = nullptr;
    QPushButton* cmdZerar = nullptr;
    // lblNum(8).
    QLabel* lblFator = nullptr;

    // Shows the factor of the selected orifice.
    void AtualizaFator();

private:
    const cConfig& m_config;
    const cDiscoOrificios& m_disco;
};
