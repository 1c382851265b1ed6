// Firmware update window: the controller's identity, the image file, and the update itself.
// Modal; while it works in the monitor it owns the serial port. The buttons start the update's
// actions and return at once; the window follows their signals and closes only once the
// monitor has been left.
#pragma once

#include "firmware/atualizacao.h"

#include <QDialog>
#include <QTimer>
#include <array>

class cAvisos;
class cConexao;
class cEnlace;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmAtualizaFirmware : public QDialog
{
    Q_OBJECT
public:
    // pastaInicial: where the file dialog opens (the current test folder); modoDepuracao shows
    // "Ler Flash".
    frmAtualizaFirmware(cEnlace& enlace, cConexao& conexao, cAvisos& avisos, bool modoDepuracao,
                        const QString& pastaInicial, QWidget* pai = nullptr);
    ~frmAtualizaFirmware() override;

    // Called by the opener when the modal window has returned.
    void FinalizarForm();

    cAtualizacaoFirmware Atualizacao;

    QGroupBox* fraIdentidade;
    QGroupBox* fraAtualizacao;
    QLineEdit* txtCodigo;
    QLineEdit* txtRevSoft;
    QLineEdit* txtRevHard;
    QLineEdit* txtSerial;
    QLineEdit* txtCodigoAt;
    QLineEdit* txtRevSoftAt;
    QLineEdit* txtRevHardAt;
    QLineEdit* txtArquivo;
    QLabel* emer;
    std::array<QLabel*, 2> lblFlag{};
    QPushButton* cmdLer;
    QPushButton* cmdAtualizar;
    QPushButton* cmdFechar;
    QPushButton* cmdAjuda;
    QPushButton* cmdSelecionar;
    QPushButton* cmdLerFlash;

    // The buttons' actions.
    void LerDoBanco();
    // The identity read from the running application ended.
    void TerminaLeitura(bool ok);
    void SelecionaArquivo();
    void Atualizar();
    void LerFlash();
    // An action (monitor entry, update, dump) or the closing is running.
    bool Ocupada() const { return m_ocupada || m_fechando || m_lendo; }

public slots:
    // Esc and the close box: as "Fechar", but a running programming is stopped only when the
    // operator confirms, a running action ends before the window goes, and the window goes
    // once the monitor has been told to leave.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void Ativa();
    void ConcluiAtivacao();
    void AoTerminarAcao(cAtualizacaoFirmware::Acao acao, bool sucesso);
    void ResetaCamposAtualizacao();
    void MostraIdentidade();
    void HabilitaIdentidade(bool sim);
    void HabilitaBotoes(bool sim);
    void DefineFlag(int i, const QString& texto, quint32 cor);
    void Fecha();
    void ConcluiFechamento();
    void FimDeAcao();
    // The link as it is now: a pulled cable or a restarting controller shows "Desconectado"; a
    // bench back after it is read again (after an update, its new revision).
    void VigiaLink();

    cEnlace& m_enlace;
    QTimer* m_vigiaLink = nullptr;
    cAvisos& m_avisos;
    QString m_pasta;
    // Where the running dump goes.
    QString m_arquivoFlash;
    bool m_ocupada = false;
    bool m_fecharPedido = false;
    // The monitor is being left before the window goes.
    bool m_fechando = false;
    bool m_lendo = false;
    std::vector<QWidget*> m_rotulosIdentidade;
};
