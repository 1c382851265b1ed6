// Port window: choose, test and search the serial port.
#pragma once

#include <QDialog>

class cAvisos;
class cConexao;
class cEnlace;
class QComboBox;
class QLabel;
class QPushButton;

class frmConfigPC : public QDialog
{
    Q_OBJECT
public:
    frmConfigPC(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, QWidget* pai = nullptr);

    QComboBox* SelPorta;
    QPushButton* Testar;
    QPushButton* AutoLocButtom;
    QPushButton* cmdAjuda;
    QPushButton* cmdFechar;
    QLabel* lblFlag;
    // What the last "Testar comunicação com o Banco" found.
    QLabel* lblResultadoTeste;

    // Choosing a port in the list; forcar reopens even the selected one ("Testar").
    void EscolhePorta(bool forcar);
    void Localiza();
    // "Testar": reopens the chosen port and reports the bench's answer time or what failed.
    void TestaComunicacao();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void AtualizaStatus();
    cEnlace& m_enlace;
    cConexao& m_conexao;
    cAvisos& m_avisos;
};
