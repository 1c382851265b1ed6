// The control region of the main window: fan buttons, the set-point box and its steps, the
// power bar, the orifice buttons and the PID panel.
#pragma once

#include <QObject>
#include <array>
#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class cControlePressao;
class cDiscoOrificios;
class cMedicao;

class cPainelControle : public QObject
{
    Q_OBJECT
public:
    cPainelControle(cControlePressao& controle, cDiscoOrificios& disco, const cMedicao& medicao, QWidget* centro);

    std::array<QPushButton*, 2> optLigaDesliga{};
    QLineEdit* txtSetPoint = nullptr;
    // What the set-point box drives (the arrow keys change it).
    QLabel* lblModoControle = nullptr;
    std::array<QPushButton*, 2> cmdSetPointMaisMenos{};
    QGroupBox* fraPotMotor = nullptr;
    QFrame* shpMolduraPotMotor = nullptr;
    QFrame* shpPotMotor = nullptr;
    QFrame* shpCursorFreio = nullptr;
    QLabel* txtPercentualFreio = nullptr;
    QGroupBox* fraOrificios = nullptr;
    std::array<QPushButton*, 7> cmdOrificio{}; // 1..6
    // PID panel.
    QFrame* lblFundoConfPID = nullptr;
    std::array<QLineEdit*, 3> txtPID{};
    std::array<QPushButton*, 6> cmdPID{};
    QPushButton* cmdFechaPID = nullptr;

    // Asked before "I" switches the fan on; true when it took the press itself (a dynamic test's
    // pressure sweep starts with it).
    std::function<bool()> AntesDeLigar;

    // Power bar with the fan power in percent; empty, with a dashed grey text, while the live
    // values are not live.
    void DesenhaPotencia(double v);
    static QString TextoPotenciaSemDados();
    void PosicionaCursorPotencia(double v);
    // Click on the power frame at (x, y), frame coordinates: the fan power from the click.
    void ClicaPotencia(int x, int y);
    // Sizes the fan buttons, the set-point steps, the orifice buttons and the power bar for a
    // window escala times the smallest one (1 = their own sizes; larger windows grow them).
    void Dimensiona(double escala);
    // Shows or hides the PID panel with the gains read from the controller.
    void MostraPID(bool abrir);

signals:
    // "Fechar" on the PID panel.
    void fechaPIDPedido();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void AtualizaTextosPID();

    cControlePressao& m_controle;
    cDiscoOrificios& m_disco;
    const cMedicao& m_medicao;
    double m_ultimaPotencia = -1;
    double m_escala = 0;
    // Colour state of each orifice button (-1 not styled yet, 0 normal, 1 selected).
    std::array<int, 7> m_marcados{-1, -1, -1, -1, -1, -1, -1};
};
