// Port window: choose, test and search the serial port.
#pragma once

#include <QDialog>

class cSistema;
class QComboBox;
class QLabel;
class QPushButton;

class frmConfigPC : public QDialog
{
    Q_OBJECT
public:
    frmConfigPC(cSistema& sistema, QWidget* pai = nullptr);

    QComboBox* SelPorta;
    QPushButton* Testar;
    QPushButton* AutoLocButtom;
    QPushButton* cmdAjuda;
    QPushButton* cmdFechar;
    QLabel* lblFlag;

    // Choosing a port in the list; forcar reopens even the selected one ("Testar").
    void EscolhePorta(bool forcar);
    void Localiza();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void AtualizaStatus();
    cSistema& m_sistema;
};
