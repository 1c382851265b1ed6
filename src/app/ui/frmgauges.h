// Main window: a shell over the owner of the program's state. It holds one controller per
// screen region, the menus and keys, and the layout (Dispoe).
#pragma once

#include "app/sistema.h"
#include "app/ui/frmmsgbox.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class frmDEBUG;
class frmConfigPC;
class frmInf;
class cPainelStatus;
class cPainelAoVivo;
class cPainelControle;
class cPainelGauges;
class cPainelComparacao;
class cBotoesCalibracao;
class cPainelLogos;
class cTeclasAquisicao;
class cPromptPonto;
class cDivisoresAquisicao;

struct cOpcoesInicio {
    // Command-line text (arguments joined by spaces).
    QString linhaComando;
    // The splash window; tests switch it off.
    bool mostrarAbertura = true;
    // The window's place is kept at exit (the program itself; tests leave it alone).
    bool lembraGeometria = false;
};

class frmGauges : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmGauges(const cOpcoesInicio& opcoes, QWidget* pai = nullptr);
    ~frmGauges() override;

    cSistema& Sistema() { return *m_sistema; }
    cAvisos& Avisos() { return m_sistema->Avisos(); }
    // Replaces how messages are shown (tests use a recorder); null restores the windows.
    void DefineAvisos(cAvisos* avisos);

    // The start-up sequence; run again by "Restaurar Configuração Padrão".
    void Carrega();
    // The shutdown path: save settings, end the program. The first call wins.
    void Encerra();
    // What ends the program; tests replace it.
    std::function<void()> FinalizaPrograma;

    int AjusteTitulo = 0;
    bool frmGaugesEmFoco = false;
    bool LayoutPronto = false;
    bool Encerrando() const { return m_encerrando; }
    double EscalaFonteStatus = 2;

    // Screen regions.
    cPainelStatus& Status() { return *m_status; }
    cPainelAoVivo& AoVivo() { return *m_aoVivo; }
    cPainelControle& Controles() { return *m_controles; }
    cPainelGauges& Gauges() { return *m_gauges; }
    cPainelComparacao& Comparacao() { return *m_comparacao; }
    cPainelLogos& Logos() { return *m_logos; }
    cTeclasAquisicao& Teclas() { return *m_teclas; }
    cDivisoresAquisicao& Divisores() { return *m_divisores; }

    QAction* menuRestaurar = nullptr;
    QAction* menuSair = nullptr;
    QAction* menuPortaSerial = nullptr;
    QAction* menu_inf = nullptr;
    QAction* menu_PID = nullptr;
    QAction* menuVerificarAtualizacao = nullptr;
    QAction* menuExpotar = nullptr;
    QAction* menu_TeladeGraficos = nullptr;
    QAction* menuNovoTeste = nullptr;
    QAction* menuAbrirTeste = nullptr;
    frmDEBUG* JanelaDepuracao() const { return m_debug; }
    frmConfigPC* JanelaPorta();
    frmInf* JanelaInformacoes();

    // Shows the product information window (menu "Informações da Eletrônica").
    void MenuInformacoes();
    // "Restaurar Configuração Padrão".
    void RestauraConfiguracaoPadrao();
    void AbreFechaPID(bool abrir);
    // Dials, bar, readouts and power bar from the live values.
    void AtualizaMostradores();

    // "Novo Teste": the test data form; "Salvar" arms the test.
    void NovoTeste();
    // "Abrir Teste...": a stored test into the first free slot (or one the operator frees).
    void AbreTeste();
    // The notes editor of the test in use.
    void AbreNotas();
    // Space on the main window (the capture request).
    void TeclaEspaco();

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void CriaMenus();
    static QString TextoMenuTela(bool visualizacao);
    void LigaJanela();
    void Dispoe();
    void MostraAbertura();
    // Start-up step for the logos.
    void CarregaLogotipos();

    cOpcoesInicio m_opcoes;
    std::unique_ptr<cAvisosJanela> m_avisosJanela;
    cSistema* m_sistema = nullptr;
    cPainelStatus* m_status = nullptr;
    cPainelAoVivo* m_aoVivo = nullptr;
    cPainelControle* m_controles = nullptr;
    cPainelGauges* m_gauges = nullptr;
    cPainelComparacao* m_comparacao = nullptr;
    cBotoesCalibracao* m_calibracao = nullptr;
    cPainelLogos* m_logos = nullptr;
    cTeclasAquisicao* m_teclas = nullptr;
    cPromptPonto* m_prompt = nullptr;
    cDivisoresAquisicao* m_divisores = nullptr;
    frmDEBUG* m_debug = nullptr;
    frmConfigPC* m_porta = nullptr;
    frmInf* m_inf = nullptr;
    bool m_encerrando = false;
};
