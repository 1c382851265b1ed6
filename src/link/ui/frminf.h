// Product information window: who the connected bench is.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <vector>

class cAvisos;
class cConexao;
class cEnlace;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmInf : public QDialog
{
    Q_OBJECT
public:
    // podeLer says whether the bench is idle enough to be asked who it is.
    frmInf(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, std::function<bool()> podeLer, QWidget* pai = nullptr);

    QPlainTextEdit* txtDescricao;
    QLineEdit* txtCodigo;
    QLineEdit* txtRevSoft;
    QLineEdit* txtRevHard;
    QLineEdit* txtSerial;
    std::array<QLabel*, 2> lblFlag{};
    QPushButton* cmdLer;
    QPushButton* Command1;
    QPushButton* cmdAjuda;
    QPushButton* cmdFechar;

    // "Reler Dados".
    void Reler();
    // Opens the firmware window (set by the main window once the firmware screen exists).
    std::function<void()> AbreFirmware;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void MostraIdentidade();
    void HabilitaCampos(bool sim);
    void Ativa();

    cEnlace& m_enlace;
    cConexao& m_conexao;
    cAvisos& m_avisos;
    std::function<bool()> m_podeLer;
    bool m_lendo = false;
    // Reads the identity; aoAbrir: the window just opened (the status line ends empty).
    void Le(bool aoAbrir);
    std::vector<QWidget*> m_rotulos;
};
