// Analog input calibration: for each of the six input channels the live raw reading, the
// calibrated result, and its gain, offset, unit and enable flag. A changed gain or offset is
// checked and stored when its box is left; boxes the operator did not change are never written
// back, so opening, tabbing and saving leave the stored values exact.
#pragma once

#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class cAvisos;
class cCampoValidado;
struct cConfig;

class frmCalibEntradas : public QDialog
{
    Q_OBJECT
public:
    // Raw readings: channels 0..2 pressures in PolH2O, 3..5 volts.
    using LeituraBruta = std::function<std::array<double, 6>()>;
    frmCalibEntradas(cConfig& config, cAvisos& avisos, LeituraBruta leitura, QWidget* pai = nullptr);

    std::array<QLabel*, 6> lblNumOri{};
    std::array<QLabel*, 6> lblNumVolts{};
    std::array<QLineEdit*, 6> txtMult{};
    std::array<QLineEdit*, 6> txtSomar{};
    std::array<QLineEdit*, 6> txtUnidade{};
    std::array<QLabel*, 6> lblNum{};
    std::array<QLabel*, 6> lblEsc{};
    // The analog input that is the lift sensor must read a length: said here when it does not.
    QLabel* lblSensorLevante = nullptr;
    void AtualizaAvisoLevante();
    std::array<QCheckBox*, 6> chkEnable{};
    QPushButton* cmdSalvar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAjuda = nullptr;
    QTimer TimerUpdate;
    // False while the readings are not live (no bench): they show dashes, never a frozen value.
    std::function<bool()> DadosValidos = [] { return true; };

    // The boxes from the stored values (every time the window opens).
    void Preenche();
    // The readings and results (every 100 ms while open).
    void AtualizaLeituras();
    // "Salvar": changed boxes, units and flags stored; false when a box is refused.
    bool Salva();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void HabilitaLinha(int k, bool sim);

    cConfig& m_config;
    cAvisos& m_avisos;
    LeituraBruta m_leitura;
    std::array<cCampoValidado*, 6> m_ganho{};
    std::array<cCampoValidado*, 6> m_offset{};
};
