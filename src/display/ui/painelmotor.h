// The engine panel of the comparison screen: one row per open test, in its slot's colour, with
// the figures of records/motor as display/analisemotor lists them. Shown only when a test has
// engine data.
#pragma once

#include "display/analisemotor.h"

#include <QColor>
#include <QFrame>

class QLabel;
class QTableWidget;

class cPainelMotor : public QFrame
{
    Q_OBJECT
public:
    explicit cPainelMotor(QWidget* pai = nullptr);

    QLabel* lblTitulo = nullptr;
    QTableWidget* grdMotor = nullptr;

    // The rows again; colours by slot.
    void Atualiza(const QVector<cLinhaMotor>& linhas, const std::array<QColor, NumCurvas>& cores);
    // Some listed test has engine data.
    bool TemDados() const { return m_temDados; }
    // Height that shows every row whole.
    int AlturaIdeal() const;

private:
    bool m_temDados = false;
};
