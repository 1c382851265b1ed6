// Engineering window: the event log, the raw real-time block as it arrives, the flow constants
// (shown and edited), the overflow margin and the engineering offsets. Shown only in debug mode;
// the values it holds are used either way.
#pragma once

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class cAvisos;
class cCampoValidado;
class cControlePressao;
class cDiscoOrificios;
class cEnlace;
class cFlagTeste;
class cMedicao;
class cVariaveis;

class frmDEBUG : public QWidget
{
    Q_OBJECT
public:
    explicit frmDEBUG(QWidget* pai = nullptr);
    QPlainTextEdit* DEBUGText;

    // The live parts the window shows and edits (once, before the first block).
    void Liga(cEnlace& enlace, cVariaveis& variaveis, cMedicao& medicao, cDiscoOrificios& disco,
              const cControlePressao& controle, const cFlagTeste& flag, cAvisos& avisos);

    // 1..6 intake, 7..12 exhaust constants of orifices 1..6.
    std::array<QLineEdit*, 13> txtCteFluxO{};
    QLineEdit* txtConstanteAtual = nullptr;
    QLineEdit* txtOverFlow = nullptr;
    QLineEdit* txtC = nullptr;
    QLineEdit* Text1 = nullptr;
    std::array<QCheckBox*, 8> chkOP7{};
    std::array<QLabel*, 9> lblDebug{};
    // Offsets of "Momento:", "Circunf:", "Ressaltos:"; 3 the "OP_Calc:" integer.
    std::array<QLineEdit*, 4> txtDebug{};
    QLabel* lblEstabiliz = nullptr;
    std::array<QLabel*, 2> Label1{};
    // The whole real-time block, byte by byte.
    QLabel* lblBytes = nullptr;
    QPushButton* cmdEncerra = nullptr;
    QPushButton* cmdJogo = nullptr;
    QPushButton* cmdCarrega = nullptr;

    int OpCalc = 0;

    // The constants from the bench's table (after every connection).
    void PreencheConstantes();
    // The real-time readouts from the last block.
    void AtualizaTempoReal();

signals:
    // "jogo" pressed.
    void jogoPedido();
    // "trocas": the main window asked for.
    void janelaPrincipalPedida();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void AcrescentaLinha(const QString& linha);
    void CarregaTeste();

    cEnlace* m_enlace = nullptr;
    cVariaveis* m_variaveis = nullptr;
    cMedicao* m_medicao = nullptr;
    cDiscoOrificios* m_disco = nullptr;
    const cControlePressao* m_controle = nullptr;
    const cFlagTeste* m_flag = nullptr;
    cAvisos* m_avisos = nullptr;
    std::array<cCampoValidado*, 13> m_constantes{};
    cCampoValidado* m_margem = nullptr;
    std::array<cCampoValidado*, 4> m_offsets{};
    bool m_pastaDefinida = false;
};
