// Main window: owns the shared state object, runs start-up and shutdown, shows the link state.
#pragma once

#include "frmmsgbox.h"
#include "sistema.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QAction;
class QToolButton;
class frmDEBUG;
class frmConfigPC;
class frmInf;

struct cOpcoesInicio {
    // Command-line text (arguments joined by spaces).
    QString linhaComando;
    // The splash window; tests switch it off.
    bool mostrarAbertura = true;
};

// Reads debug.ini: true when its first line, trimmed, is "SDEBUG" in any case.
bool LeArquivoDepuracao(const QString& caminho);

// The command line after quotes are replaced by spaces and the text trimmed.
QString LimpaLinhaComando(const QString& linha);
// True when the cleaned command line names an existing test file.
bool EhArquivoDeTeste(const QString& texto);

class frmGauges : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmGauges(const cOpcoesInicio& opcoes, QWidget* pai = nullptr);
    ~frmGauges() override;

    cSistema& Sistema() { return *m_sistema; }
    cAvisos& Avisos() { return *m_avisos; }
    // Replaces how messages are shown (tests use a recorder).
    void DefineAvisos(cAvisos* avisos);

    // The start-up sequence; run again by "Restaurar Configuração Padrão".
    void Carrega();
    // The shutdown path: save settings, end the program. The first call wins.
    void Encerra();
    // What ends the program; tests replace it.
    std::function<void()> FinalizaPrograma;

    // Start-up and shutdown state.
    int AjusteTitulo = 0;
    bool frmGaugesEmFoco = false;
    bool LayoutPronto = false;
    bool ModoNavegacao = false;
    QString ArquivoPendente;
    QString PastaInicialDialogo;
    int VariavelYEcopy = 28, VariavelYDcopy = 0, VariavelXcopy = 29;
    bool Encerrando() const { return m_encerrando; }

    std::array<QLabel*, 2> lblFlag{};
    QLabel* lblFlagTeste = nullptr;
    std::array<QToolButton*, 2> tbtnAdEx{};
    QAction* menuRestaurar = nullptr;
    QAction* menuSair = nullptr;
    QAction* menuPortaSerial = nullptr;
    QAction* menu_inf = nullptr;
    QAction* menu_PID = nullptr;
    QAction* menuVerificarAtualizacao = nullptr;
    frmDEBUG* JanelaDepuracao() const { return m_debug; }
    frmConfigPC* JanelaPorta();
    frmInf* JanelaInformacoes();

    // Shows the product information window (menu "Informações da Eletrônica").
    void MenuInformacoes();
    // "Restaurar Configuração Padrão".
    void RestauraConfiguracaoPadrao();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CriaControles();
    void CriaMenus();
    void LigaSistema();
    void AtualizaRotulosConexao();
    void AtualizaFlagTeste();
    void AtualizaBotoesAdEx();
    void Dispoe();
    void MostraAbertura();

    // Start-up steps that other parts of the program fill in.
    void CarregaLogotipos();
    void CarregaConfiguracao();
    void GravaConfiguracao();
    void GravaConfiguracaoPadrao();
    void CarregaConfiguracaoControlador();
    void GravaConfiguracaoControlador();

    cOpcoesInicio m_opcoes;
    std::unique_ptr<cAvisosJanela> m_avisosJanela;
    cAvisos* m_avisos = nullptr;
    cSistema* m_sistema = nullptr;
    frmDEBUG* m_debug = nullptr;
    frmConfigPC* m_porta = nullptr;
    frmInf* m_inf = nullptr;
    bool m_encerrando = false;
};
