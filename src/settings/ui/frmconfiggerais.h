// General bench settings: default lifts and test pressures, orifice positions, default number
// of points, target test pressure, swirl teeth, stability level and fine adjustment. Every box
// is checked against its range; "Salvar e Fechar" stores all or nothing.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class cAvisos;
class cCampoValidado;
struct cConfig;

// What the window needs from the bench and the running test.
struct cContextoGerais {
    // Orifices on the disc (5 or 6).
    std::function<int()> NumOrificios = [] { return 6; };
    // The bench's base stepper position of orifice i (1..6).
    std::function<double(int)> PosicaoBase = [](int) { return 0.0; };
    // Nominal size of orifice i (1..6), cfm; 0 when the disc has no such orifice. Until a bench
    // connects, the six-orifice set.
    std::function<int(int)> FluxoNominal = [](int i) {
        static const int tamanhos[] = {0, 25, 50, 100, 200, 300, 420};
        return i >= 1 && i <= 6 ? tamanhos[i] : 0;
    };
    // The sixth position may be set (six-orifice bench).
    std::function<bool()> SextoOrificio = [] { return true; };
    // A new number of points may also apply to the test being prepared (no fan, no test).
    std::function<bool()> PodeMudarPontos = [] { return false; };
    std::function<void(int)> DefinePontos = [](int) {};
    // The lift sensor chosen here is put to use (written to its file by the caller).
    std::function<void(const struct cOpcoesSensorLevante&)> DefineSensorLevante;
    // What the lift sensor reads now ("4,512 mm") or why it reads nothing.
    std::function<QString()> LeituraLevante;
};

class frmConfigGerais : public QDialog
{
    Q_OBJECT
public:
    frmConfigGerais(cConfig& config, cAvisos& avisos, cContextoGerais contexto, QWidget* pai = nullptr);

    std::array<QLineEdit*, 16> txtLevante{};      // 1..15
    std::array<QLineEdit*, 10> txtPressPad{};     // 0..9
    std::array<QLineEdit*, 7> txtPassosDoOrificio{}; // 1..6
    std::array<QLabel*, 7> lblOrificio{};            // 1..6
    QLineEdit* txtNumMedidas = nullptr;
    QLineEdit* txtDepressAlvo = nullptr;
    QLineEdit* txtDentesSwirl = nullptr;
    std::array<QScrollBar*, 2> hscAjuste{};
    QLabel* lblNivelEstab = nullptr;
    QLabel* lblAdjFino = nullptr;
    // The lift sensor: none, analog input 0 or 1, or a serial dial gauge (port, speed, request,
    // unit of a line without one), and the tolerance in the length unit.
    QComboBox* cmbSensorLevante = nullptr;
    QLineEdit* txtPortaRelogio = nullptr;
    QComboBox* cmbVelocidadeRelogio = nullptr;
    QLineEdit* txtPedidoRelogio = nullptr;
    QComboBox* cmbUnidadeRelogio = nullptr;
    QLineEdit* txtToleranciaLevante = nullptr;
    QLabel* lblSensorLevante = nullptr;
    QPushButton* cmdSalvar = nullptr;
    QPushButton* cmdFechar = nullptr;
    QPushButton* cmdAjuda = nullptr;

    // The controls from the settings (every time the window opens).
    void Preenche();
    // Checks every box and stores them all; false (nothing stored) when one is refused.
    bool SalvaGerais();

signals:
    // The stability level, fine adjustment or target pressure changed: the results table follows.
    void tabelaMudou();

protected:
    void showEvent(QShowEvent* e) override;

private:
    cConfig& m_config;
    cAvisos& m_avisos;
    cContextoGerais m_contexto;
    std::vector<cCampoValidado*> m_campos;
    // Bar position of the stored stability level (it may lie between two positions).
    int m_posicaoTolerancia = -1;
    // Enables the gauge's boxes for the choice and says what the sensor needs or reads.
    void AtualizaSensorLevante();
    cCampoValidado* m_campoPorta = nullptr;
    QLabel* m_rotuloTolerancia = nullptr;
    cCampoValidado* m_campoTolerancia = nullptr;
};
