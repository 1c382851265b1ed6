// The dials and the test-pressure bar of the main window.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

class QWidget;
class cControlePressao;
class cDiscoOrificios;
class cMedicao;
class cMontaFundoGauge;
class cPictureBox;
class cVertical;
class cAvisos;
class frmConfGauge;
struct cConfig;

class cPainelGauges : public QObject
{
    Q_OBJECT
public:
    cPainelGauges(const cMedicao& medicao, cControlePressao& controle, const cDiscoOrificios& disco,
                  const cConfig& config, QWidget* centro);
    ~cPainelGauges() override;

    cPictureBox* picGauget = nullptr;
    cPictureBox* picGauge2 = nullptr;
    cPictureBox* picVertical = nullptr;
    std::unique_ptr<cMontaFundoGauge> GaugeFluxo;
    std::unique_ptr<cMontaFundoGauge> GaugeVariavel;
    std::unique_ptr<cVertical> BarraPressao;
    // What the selectable dial shows (1 test pressure, 2 flow pressure, 3 flow, ...).
    int VariavelGauge = 1;
    // Faces are drawn only once the window has its layout.
    bool Pronto = false;
    // Where the gauge window's "Ajuda" reports a missing manual.
    cAvisos* Avisos = nullptr;
    // The valve opening of the running test's current point (code 9 of the selectable dial):
    // mm, or degrees as typed; no test running shows dashes.
    struct cAberturaAtual {
        bool emTeste = false;
        double valor = 0;
        bool graus = false;
    };
    std::function<cAberturaAtual()> AberturaAtual;

    // Needles and bar from the live values; nothing while they are not live.
    void Atualiza();
    // No live values: dials and bar without needle or bar, their readouts dashed.
    void MostraSemDados();
    void AtualizaGaugeFluxo();
    void AtualizaGaugeVariavel();
    // Faces redrawn for new sizes; the selectable dial takes the caption and unit of its
    // quantity again, so units read from the settings reach it.
    void RedesenhaFundos();
    // The selectable dial's caption and unit for a quantity code; 0 and unknown
    // codes change nothing. The face shows them at its next drawing.
    void SelecionaVarGauge(int codigo);
    // Click on the bar: the target test pressure from the click's height.
    void ClicaBarra(double y);
    // The test-pressure scale in the display unit: the scale maximum of the settings (40
    // PolH2O unless set otherwise) converted and raised to a readable full scale; zones at 2
    // and 38 parts of 40 of it; click steps of a tenth for kPa and PSI, of one unit otherwise.
    // The bar takes it, and so does the selectable dial while it shows a pressure.
    void AjustaEscalaPressao();
    // The quantity choice of the selectable dial (double click or right click on it).
    void AbreConfGauge();
    frmConfGauge* JanelaConfGauge() const { return m_confGauge; }

private:
    bool PonteiroMudou(const cMontaFundoGauge& g, double v, double& ultimo);
    // The selectable dial's range for its quantity (pressures follow the bar's scale).
    void AjustaFaixaGaugeVariavel();

    const cMedicao& m_medicao;
    cControlePressao& m_controle;
    const cDiscoOrificios& m_disco;
    const cConfig& m_config;
    frmConfGauge* m_confGauge = nullptr;
    // Last values drawn: an unchanged needle, readout or bar is not redrawn.
    double m_ultimaBarra = -1e300;
    double m_ultimoFluxo = -1e300;
    double m_ultimoVariavel = -1e300;
    // The test-pressure scale's full scale and upper zone limit in the display unit.
    double m_maximoPressao = 40;
    double m_limitePressao = 38;
};
