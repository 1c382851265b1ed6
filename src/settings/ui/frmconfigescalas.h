// Units screen: the display unit of every kind of quantity, the print-table option and the
// maximum of the test-pressure scale. A choice takes effect at once; "Cancelar" (or Esc) puts
// back what was in use when the window opened; closing announces that the scales were applied.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class cAvisos;
class cCampoValidado;
struct cConfig;

class frmConfigEscalas : public QDialog
{
    Q_OBJECT
public:
    frmConfigEscalas(cConfig& config, cAvisos& avisos, QWidget* pai = nullptr);

    // One more unit list: its label, entries, the index in use and what choosing an index does.
    // Every list goes through here, so a new kind of choice is one call.
    QComboBox* AcrescentaLista(const QString& nome, const QString& rotulo, const QStringList& itens,
                               std::function<int()> atual, std::function<void(int)> escolhe);
    // The lists and boxes from the settings in use (every time the window opens).
    void Preenche();

    QComboBox* cmbFluxo = nullptr;
    QComboBox* cmbDepressao = nullptr;
    QComboBox* cmbTemp = nullptr;
    QComboBox* cmbPressao = nullptr;
    QComboBox* cmbTamanho = nullptr;
    QComboBox* cmbVelocidade = nullptr;
    QComboBox* cmbTempo = nullptr;
    QComboBox* cmbPadrao = nullptr;
    QComboBox* cmbFatorCorrecao = nullptr;
    QCheckBox* chkImpTab = nullptr;
    QLineEdit* txtMaxCarga = nullptr;
    cCampoValidado* campoMaxCarga = nullptr;
    // "Salvar" (keeps what was chosen) and "Cancelar" (goes back to the units at opening).
    QPushButton* cmdFechar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* cmdAjuda = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct cLista {
        QComboBox* combo;
        std::function<int()> atual;
        std::function<void(int)> escolhe;
    };
    cConfig& m_config;
    cAvisos& m_avisos;
    QGridLayout* m_grade = nullptr;
    std::vector<cLista> m_listas;
    bool m_preenchendo = false;
    std::vector<int> m_inicio;
    int m_fatorInicio = 0;
    bool m_imprimirInicio = false;
    int m_maximoInicio = 0;
};
