// The "Motor" page of the test data form: the engine the port is for (cylinders, bore, stroke,
// valves per cylinder, speed of peak power, the cam's lift and duration, the port's smallest
// section) and the port velocity limit. Lengths and areas in the length unit, as the rest of the
// form; every box may stay empty (a figure that needs it then shows dashes).
#pragma once

#include "records/motor.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;

class cPaginaMotor : public QFrame
{
    Q_OBJECT
public:
    explicit cPaginaMotor(QWidget* pai = nullptr);

    QLineEdit* txtCilindros = nullptr;
    QLineEdit* txtDiametroCilindro = nullptr;
    QLineEdit* txtCurso = nullptr;
    QLineEdit* txtValvulasPorCilindro = nullptr;
    QLineEdit* txtRotacaoPotencia = nullptr;
    QLineEdit* txtLevanteCame = nullptr;
    QLineEdit* txtDuracaoCame = nullptr;
    QComboBox* cmbReferenciaDuracao = nullptr;
    QLineEdit* txtAreaPorta = nullptr;
    QLineEdit* txtLimiteVelocidade = nullptr;

    // The boxes from engine data in base units, in the units in use.
    void Preenche(const cDadosMotor& m, double limiteMS);
    // The boxes read back in base units; false with the reason (naming the box and its range)
    // when one holds something that is no value for it.
    bool Le(cDadosMotor& m, double& limiteMS, QString& erro) const;
    // The captions follow the units.
    void AtualizaUnidades();

private:
    std::array<QLabel*, 10> m_rotulos{};
};
