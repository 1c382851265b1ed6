// The test data form: where the next test's file goes and under which name, its valve data and
// points, and a browser of the test files of a folder whose headers serve as a template.
#pragma once

#include "records/dadoscorrida.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class cPaginaMotor;
class cAvisos;
class cCampoValidado;
struct cConfig;
struct cListasTeste;

class frmDadosCorrida : public QDialog
{
    Q_OBJECT
public:
    using AoSalvar = std::function<void(const cListasTeste&)>;

    // aoSalvar receives the armed test's definition after slot 7 was filled.
    frmDadosCorrida(cRegistrosTeste& registros, const cConfig& config, cAvisos& avisos, AoSalvar aoSalvar,
                    QWidget* pai = nullptr);

    // What the file page shows of today's conditions (ambient in base units).
    struct cCondicoes {
        double PressaoAtm = 0;
        double Temperatura = 0;
        QString Serie;
    };
    void DefineCondicoes(const cCondicoes& c) { m_condicoes = c; }
    // Folder the folder list opens at (the main window's folder list).
    void DefinePasta(const QString& pasta) { m_pastaInicial = pasta; }
    // Asks for a text (F2 on the file list); replaceable so it can run without a screen.
    std::function<QString(const QString& pergunta, const QString& padrao)> PedeTexto;

    // The folder the folder list shows, with its final "/".
    QString PastaAtual() const;
    // Fills the form as each opening does.
    void Prepara();

    // The two pages (Frame3_0 files, Frame3_1 test data) as tabs.
    QTabWidget* tabPaginas = nullptr;
    // The third page: the engine the port is for.
    cPaginaMotor* pagMotor = nullptr;
    std::array<QFrame*, 2> Frame3{};
    QComboBox* Drive11 = nullptr;
    QListWidget* Dir11 = nullptr;
    QListWidget* File11 = nullptr;
    QPushButton* cmdExplorerCor = nullptr;
    QPushButton* cmdBrowse = nullptr;
    // 0 file name, 1 valve diameter, 3 stem diameter, 5 number of valves (2 is the notes box).
    std::array<QLineEdit*, 6> txtDados{};
    QPlainTextEdit* txtNotas = nullptr;
    // The job the test is run for (customer, head, port, operator), kept beside the test file.
    QLineEdit* txtCliente = nullptr;
    QLineEdit* txtCabecote = nullptr;
    QLineEdit* txtPorta = nullptr;
    QLineEdit* txtOperador = nullptr;
    std::array<QLabel*, 8> lblDados{};
    std::array<QLabel*, 2> lblUnid{};
    QComboBox* cmbModo = nullptr;
    QComboBox* cmbTipo = nullptr;
    QLineEdit* txtArea = nullptr;
    QLineEdit* txtNumMedidas = nullptr;
    std::array<QRadioButton*, 3> optTipSta{};
    // Toggled by Shift+A on the main window; kept between openings, hidden, read by nothing.
    QCheckBox* optInicioFim = nullptr;
    static inline bool InicioFim = false;
    std::array<QFrame*, 2> fraW1{};
    // Rows 1..15 (index 0 unused).
    std::array<QLineEdit*, NumLinhasLevante + 1> txtLevante{};
    std::array<QCheckBox*, NumLinhasLevante + 1> chkLevantes{};
    std::array<QLineEdit*, NumLinhasLevante + 1> txtLevanteMM{};
    QLineEdit* txtDepressU = nullptr;
    std::array<QLineEdit*, NumLinhasPressao> txtPressPad{};
    std::array<QCheckBox*, NumLinhasPressao> chkPressPad{};
    QLineEdit* txtAberturaU = nullptr;
    // Plans: the last test's plan ("Último teste") and the named ones the operator keeps.
    QComboBox* cmbPlano = nullptr;
    QPushButton* cmdGuardarPlano = nullptr;
    QPushButton* cmdExcluirPlano = nullptr;
    // Why "Salvar" is not available, beside it.
    QLabel* lblMotivo = nullptr;
    // Hands-free test: automatic capture once stable for the set seconds, and the sounds.
    QCheckBox* chkCapturaAutomatica = nullptr;
    QLineEdit* txtTempoEstavel = nullptr;
    QCheckBox* chkSons = nullptr;
    QPushButton* cmdSalvar = nullptr;
    QPushButton* cmdFechar = nullptr;
    QPushButton* cmdAjuda = nullptr;

signals:
    // The prepared test's folder changed (main window title and folder list follow).
    void pastaEscolhida(const QString& pasta);
    // Title of the results table's lift column ("Graus" or the length unit).
    void tituloColunaLevante(const QString& titulo);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void MostraPagina(int i);
    void MudaModo(int i);
    void MudaTipoLevante(int i);
    void AtualizaLegendas();
    void PreencheLevantesPadrao();
    cEntradaDadosCorrida Entrada() const;
    // The computed boxes, "Salvar" and its reason follow what is typed.
    void Recalcula();
    // Fills the plan boxes from a plan (texts in the units in use).
    void AplicaEntrada(const cEntradaDadosCorrida& e);
    void AtualizaListaPlanos(const QString& escolhido);
    void EscolhePlano(int i);
    void GuardaPlano();
    void ExcluiPlano();
    void Salvar();
    void AbrePasta(const QString& pasta, bool escolhePrevia);
    void AtualizaArquivos(bool escolhePrevia);
    void ClicaArquivo();
    void MudaDrive(int i);
    void ApagaArquivo();
    void RenomeiaArquivo();
    void Restaura();

    cRegistrosTeste& m_registros;
    const cConfig& m_config;
    cAvisos& m_avisos;
    AoSalvar m_aoSalvar;
    cCondicoes m_condicoes;
    QString m_pastaInicial;
    QString m_pasta;
    TipoLevante m_tipoLevante = TipoLevante::LevanteDiametro;
    std::array<QLabel*, 2> m_titulosLevante{};
    QLabel* m_lblDiametro = nullptr;
    QLabel* m_lblHaste = nullptr;
    QLabel* m_lblArea = nullptr;
    QLabel* m_lblPressao = nullptr;
    QLabel* m_lblAbertura = nullptr;
    class QGroupBox* m_grupoPressoes = nullptr;
    QTabWidget* m_paginas = nullptr;
    QStackedWidget* m_modos = nullptr;
    bool m_preparando = false;
    bool m_aplicandoPlano = false;
    cCampoValidado* m_campoTempoEstavel = nullptr;
};
