// Main window: owns the shared state object, runs start-up and shutdown, shows the link state.
#pragma once

#include "../records/arquivoteste.h"
#include "frmmsgbox.h"
#include "sistema.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QAction;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class frmDEBUG;
class cPictureBox;
class cMontaFundoGauge;
class cVertical;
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
    bool Encerrando() const { return m_encerrando; }

    std::array<QLabel*, 2> lblFlag{};
    QLabel* lblFlagTeste = nullptr;
    std::array<QToolButton*, 2> tbtnAdEx{};

    // Live panel: eight readouts (0 ambient pressure, 1 temperature, 2 auxiliary pressure,
    // 3 flow pressure, 4 test pressure, 5..7 analog inputs) and the orifice factor (8).
    QFrame* fraRT = nullptr;
    std::array<QGroupBox*, 8> fraVar{};
    std::array<QLabel*, 9> lblNum{};
    std::array<QLabel*, 8> lblEsc{};
    QLabel* lblEstabiliz = nullptr;
    // Fan, set-point, power bar and orifice buttons.
    std::array<QPushButton*, 2> optLigaDesliga{};
    QLineEdit* txtSetPoint = nullptr;
    std::array<QPushButton*, 2> cmdSetPointMaisMenos{};
    QGroupBox* fraPotMotor = nullptr;
    QFrame* shpMolduraPotMotor = nullptr;
    QFrame* shpPotMotor = nullptr;
    QFrame* shpCursorFreio = nullptr;
    QLabel* txtPercentualFreio = nullptr;
    QGroupBox* fraOrificios = nullptr;
    std::array<QPushButton*, 7> cmdOrificio{}; // 1..6
    // Dials and bar.
    cPictureBox* picGauget = nullptr;
    cPictureBox* picGauge2 = nullptr;
    cPictureBox* picVertical = nullptr;
    std::unique_ptr<cMontaFundoGauge> GaugeFluxo;
    std::unique_ptr<cMontaFundoGauge> GaugeVariavel;
    std::unique_ptr<cVertical> BarraPressao;
    // What the selectable dial shows (1 test pressure, 2 flow pressure, 3 flow, ...).
    int VariavelGauge = 1;
    // PID panel.
    QFrame* lblFundoConfPID = nullptr;
    std::array<QLineEdit*, 3> txtPID{};
    std::array<QPushButton*, 6> cmdPID{};
    QPushButton* cmdFechaPID = nullptr;
    double EscalaFonteStatus = 2;

    // Refreshes the live readouts (labels are written only when their text changes).
    void AtualizaMostradores();
    // Power bar with the fan power in percent.
    void DesenhaPotencia(double v);
    void PosicionaCursorPotencia(double v);
    // Click on the power frame at x (frame coordinates).
    void ClicaPotencia(int x, int y);
    void AbreFechaPID(bool abrir);
    void AtualizaGaugeFluxo();
    void AtualizaGaugeVariavel();
    // Click on the bar: the target test pressure from the click's height.
    void ClicaBarra(double y);
    QAction* menuRestaurar = nullptr;
    QAction* menuSair = nullptr;
    QAction* menuPortaSerial = nullptr;
    QAction* menu_inf = nullptr;
    QAction* menu_PID = nullptr;
    QAction* menuVerificarAtualizacao = nullptr;
    QAction* menuExpotar = nullptr;
    frmDEBUG* JanelaDepuracao() const { return m_debug; }
    frmConfigPC* JanelaPorta();
    frmInf* JanelaInformacoes();

    // Shows the product information window (menu "Informações da Eletrônica").
    void MenuInformacoes();
    // "Restaurar Configuração Padrão".
    void RestauraConfiguracaoPadrao();
    // CSV export of the test shown (slot CorridaAtual).
    void ExportaCsv();
    // What the test file code needs from the bench, the settings and the file dialog.
    EntradasArquivoTeste EntradasArquivo();
    // Replaces the file dialog (tests answer with a path).
    std::function<QString(const QString&, ModoDialogo)> DialogoArquivo;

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
    void CriaPaineisAoVivo();
    void PreparaProximoTeste();
    void DispoePaineis(int sw, int sh);
    void CoresAlarmes();
    void DefineTexto(QLabel* rotulo, const QString& texto);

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
    // Settings are written back only after they were read: a close during start-up must not
    // replace good files with half-loaded values.
    bool m_configCarregada = false;
    bool m_gardoCarregado = false;
    double m_ultimaPotencia = -1;
    double m_ultimaBarra = -1e300;
    // Last values drawn on the dials: an unchanged needle and readout are not redrawn.
    double m_ultimoFluxo = -1e300;
    double m_ultimoVariavel = -1e300;
    bool PonteiroMudou(const cMontaFundoGauge& g, double v, double& ultimo);
    qint64 m_ultimoLento = -1000000;
    QElapsedTimer m_relogioPainel;
};
