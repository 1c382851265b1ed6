// Choice of the quantity shown on the selectable dial, opened from the dial itself (double
// click or right click). A choice takes effect at once; "Aplica no Guage" redraws the face.
#pragma once

#include <QDialog>
#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class cAvisos;
class cPainelGauges;
struct cConfig;

class frmConfGauge : public QDialog
{
    Q_OBJECT
public:
    frmConfGauge(cPainelGauges& gauges, const cConfig& config, cAvisos* avisos, QWidget* pai = nullptr);

    QLabel* lblGauge = nullptr;
    // 0 maximum, 1 upper limit, 2 lower limit, 3 minimum of gauge 0 (read only).
    std::array<QLineEdit*, 4> txtDados{};
    std::array<QRadioButton*, 13> optVariavel{};
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdFechar = nullptr;
    QPushButton* cmdAjuda = nullptr;

    // The range boxes from the settings, in the velocity unit.
    void Preenche();

protected:
    void showEvent(QShowEvent* e) override;

private:
    cPainelGauges& m_gauges;
    const cConfig& m_config;
    cAvisos* m_avisos;
    QButtonGroup* m_grupo = nullptr;
};
