#include "display/ui/painelgauges.h"

#include "records/derivadas.h"

#include "base/funcoes.h"
#include "display/geometriagauge.h"
#include "display/ui/cmontafundogauge.h"
#include "display/ui/cvertical.h"
#include "display/ui/frmconfgauge.h"
#include "display/ui/picturebox.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/medicao.h"
#include "settings/config.h"
#include "settings/notificadorunidades.h"
#include "settings/unidades.h"

#include <cmath>

namespace {
// Last value of the selectable dial while it shows dashes for want of a running test.
constexpr double SemAbertura = -2e300;
} // namespace

cPainelGauges::cPainelGauges(const cMedicao& medicao, cControlePressao& controle, const cDiscoOrificios& disco,
                             const cConfig& config, QWidget* centro)
    : QObject(centro), m_medicao(medicao), m_controle(controle), m_disco(disco), m_config(config)
{
    picGauget = new cPictureBox(centro);
    picGauget->setObjectName(QStringLiteral("picGauget"));
    picGauge2 = new cPictureBox(centro);
    picGauge2->setObjectName(QStringLiteral("picGauge2"));
    picVertical = new cPictureBox(centro);
    picVertical->setObjectName(QStringLiteral("picVertical_0"));
    GaugeFluxo = std::make_unique<cMontaFundoGauge>(picGauget);
    GaugeFluxo->Nome = QStringLiteral("Fluxo");
    GaugeFluxo->Unidade = UnidadeFluxo;
    GaugeFluxo->Minimo = 0;
    GaugeFluxo->Maximo = qint16(m_disco.MaximoGaugeFluxo);
    GaugeFluxo->Div1 = 0.01;
    GaugeFluxo->Div2 = 1.0;
    GaugeFluxo->divisoes = float(m_disco.DivisoesGaugeFluxo);
    GaugeVariavel = std::make_unique<cMontaFundoGauge>(picGauge2);
    BarraPressao = std::make_unique<cVertical>(picVertical);
    BarraPressao->Nome = QStringLiteral("Pressão de Teste");
    BarraPressao->Unidade = UnidadePressaoTeste;
    BarraPressao->Minimo = 0;
    AjustaEscalaPressao();
    SelecionaVarGauge(VariavelGauge);
    connect(picVertical, &cPictureBox::MouseDown, this, [this](Qt::MouseButton, QPointF p) { ClicaBarra(p.y()); });
    connect(picGauge2, &cPictureBox::DblClick, this, &cPainelGauges::AbreConfGauge);
    connect(picGauge2, &cPictureBox::MouseDown, this, [this](Qt::MouseButton b, QPointF) {
        if (b == Qt::RightButton) AbreConfGauge();
    });
    connect(&m_disco, &cDiscoOrificios::escalaFluxoMudou, this, [this] {
        GaugeFluxo->Maximo = qint16(m_disco.MaximoGaugeFluxo);
        GaugeFluxo->divisoes = float(m_disco.DivisoesGaugeFluxo);
        GaugeFluxo->Unidade = UnidadeFluxo;
        if (Pronto) GaugeFluxo->MontaFundoGauge(1);
        if (Pronto && !m_medicao.DadosValidos()) GaugeFluxo->MontaSemDados();
        m_ultimoFluxo = -1e300;
    });
    // Stale values show as dashes, never as a frozen needle; live ones are drawn afresh.
    // Even while the window is being laid out again (the settings reloaded): a needle once
    // drawn never stays over a value that is no longer live.
    connect(&m_medicao, &cMedicao::validadeMudou, this, [this](bool validos) {
        m_ultimaBarra = m_ultimoFluxo = m_ultimoVariavel = -1e300;
        if (!validos)
            MostraSemDados();
        else if (validos && Pronto)
            Atualiza();
    });
    // New units: the bar's and the selectable dial's faces and the live needles at once; the flow dial's scale follows its
    // own signal (the disc rescales it when the units screen closes).
    connect(&cNotificadorUnidades::instancia(), &cNotificadorUnidades::unidadesMudaram, this, [this] {
        BarraPressao->Unidade = UnidadePressaoTeste;
        AjustaEscalaPressao();
        // The selectable dial's value is converted at once: its unit caption goes with it.
        SelecionaVarGauge(VariavelGauge);
        m_ultimaBarra = m_ultimoFluxo = m_ultimoVariavel = -1e300;
        if (!Pronto) return;
        BarraPressao->MontaFundoVertical();
        GaugeVariavel->MontaFundoGauge(2);
        if (m_medicao.DadosValidos())
            Atualiza();
        else
            MostraSemDados();
    });
    // The scale maximum is set on the units screen: bar and pressure dial follow when it closes.
    connect(&cNotificadorUnidades::instancia(), &cNotificadorUnidades::escalasAplicadas, this, [this] {
        AjustaEscalaPressao();
        m_ultimaBarra = m_ultimoVariavel = -1e300;
        if (!Pronto) return;
        BarraPressao->MontaFundoVertical();
        GaugeVariavel->MontaFundoGauge(2);
        if (m_medicao.DadosValidos())
            Atualiza();
        else
            MostraSemDados();
    });
    connect(&m_controle, &cControlePressao::alvoPressaoMudou, this, [this] {
        BarraPressao->ModoSetPoint = quint8(m_controle.ModoControle);
        if (Pronto) BarraPressao->MontaTarget(-1, m_controle.AlvoPressao);
    });
}

cPainelGauges::~cPainelGauges() = default;

void cPainelGauges::AbreConfGauge()
{
    // Kept between openings: it remembers the marked choice.
    if (!m_confGauge) m_confGauge = new frmConfGauge(*this, m_config, Avisos, picGauge2->window());
    m_confGauge->exec();
}

void cPainelGauges::AjustaEscalaPressao()
{
    const double maximoPol = m_config.MaximoEscalaPressao > 0 ? m_config.MaximoEscalaPressao : 40;
    m_maximoPressao = EscalaLegivel(ConvertePressao(maximoPol));
    m_limitePressao = ConvertePressao(maximoPol * 38 / 40);
    BarraPressao->Maximo = float(m_maximoPressao);
    BarraPressao->Div1 = float(ConvertePressao(maximoPol * 2 / 40));
    BarraPressao->Div2 = float(m_limitePressao);
    const bool decimal = UnidadePressaoTeste == QLatin1String("PSI") || UnidadePressaoTeste == QLatin1String("kPa");
    BarraPressao->PassoAlvo = decimal ? 0.1 : 1;
    AjustaFaixaGaugeVariavel();
}

void cPainelGauges::AjustaFaixaGaugeVariavel()
{
    if (!GaugeVariavel || !BarraPressao) return;
    cMontaFundoGauge& g = *GaugeVariavel;
    g.Minimo = 0;
    if (VariavelGauge == 1 || VariavelGauge == 2 || VariavelGauge == 4) {
        g.Maximo = m_maximoPressao;
        g.Div1 = g.Maximo / 2;
        g.Div2 = m_limitePressao;
        g.divisoes = DivisoesLegiveis(g.Maximo);
    } else {
        g.Maximo = 160;
        g.Div1 = 80;
        g.Div2 = 128;
        g.divisoes = 8;
    }
}

void cPainelGauges::SelecionaVarGauge(int codigo)
{
    if (codigo == 33) {
        if (!Pronto) return;
        // The range follows the quantity when its face is drawn, so needle and numbers agree.
        AjustaFaixaGaugeVariavel();
        GaugeVariavel->MontaFundoGauge(2);
        m_ultimoVariavel = -1e300;
        if (!m_medicao.DadosValidos()) {
            if (VariavelGauge != 0) GaugeVariavel->MontaSemDados();
        } else {
            Atualiza();
        }
        return;
    }
    QString nome, unidade;
    switch (codigo) {
    case 1: nome = QStringLiteral("Press. Teste"); unidade = UnidadePressaoTeste; break;
    case 2: nome = QStringLiteral("Press. Fluxo"); unidade = UnidadePressaoTeste; break;
    case 3: nome = QStringLiteral("Fluxo"); unidade = UnidadeFluxo; break;
    case 4: nome = QStringLiteral("Press. Auxiliar"); unidade = UnidadePressaoTeste; break;
    case 5: nome = QStringLiteral("Velocidade"); unidade = UnidadeVelocidade; break;
    case 6: case 7: case 8:
        nome = QStringLiteral("Analógico %1").arg(codigo - 6);
        unidade = UnidadeEntrada[size_t(codigo - 3)];
        break;
    case 9: {
        nome = QStringLiteral("Abertura");
        const bool graus = AberturaAtual && AberturaAtual().graus;
        unidade = graus ? QStringLiteral("Graus") : UnidadeComprimento;
        break;
    }
    case 10: nome = QStringLiteral("Fluxo Alvo"); unidade = UnidadeFluxo; break;
    case 11: nome = QStringLiteral("Swirl"); unidade = QStringLiteral("RPM"); break;
    case 12: nome = QStringLiteral("Fluxo Padrão"); unidade = UnidadeFluxo; break;
    default: return;
    }
    GaugeVariavel->Nome = nome;
    GaugeVariavel->Unidade = unidade;
}

void cPainelGauges::RedesenhaFundos()
{
    SelecionaVarGauge(VariavelGauge);
    GaugeFluxo->Unidade = UnidadeFluxo;
    GaugeFluxo->MontaFundoGauge(1);
    AjustaFaixaGaugeVariavel();
    GaugeVariavel->MontaFundoGauge(2);
    BarraPressao->Unidade = UnidadePressaoTeste;
    BarraPressao->MontaFundoVertical();
    m_ultimaBarra = m_ultimoFluxo = m_ultimoVariavel = -1e300;
    if (!m_medicao.DadosValidos()) MostraSemDados();
}

void cPainelGauges::MostraSemDados()
{
    GaugeFluxo->MontaSemDados();
    if (VariavelGauge != 0) GaugeVariavel->MontaSemDados();
    BarraPressao->ModoSetPoint = quint8(m_controle.ModoControle);
    BarraPressao->MontaSemDados();
}

bool cPainelGauges::PonteiroMudou(const cMontaFundoGauge& g, double v, double& ultimo)
{
    // Same readout text and the needle within a quarter degree: nothing visible changes.
    const double faixa = g.Maximo != g.Minimo ? double(g.Maximo - g.Minimo) : 1.0;
    const bool igual = FormataNumero(v, 1) == FormataNumero(ultimo, 1) && std::fabs(v - ultimo) * 240 / faixa < 0.25;
    if (igual) return false;
    ultimo = v;
    return true;
}

void cPainelGauges::AtualizaGaugeFluxo()
{
    const int orificio = qBound(1, m_disco.OrificioAtual, 6);
    const double f = ConverteFluxo(m_medicao.Medicoes.FluxoOrificio);
    // Small readings on the larger orifices are noise.
    const bool mostra = f > 10 || (f > 2 && orificio == 1);
    const double v = mostra ? f * m_config.FatorOrificio[size_t(orificio)] : 0;
    if (PonteiroMudou(*GaugeFluxo, v, m_ultimoFluxo)) GaugeFluxo->MontaPonteiro(v);
}

void cPainelGauges::AtualizaGaugeVariavel()
{
    const cMedicoes& m = m_medicao.Medicoes;
    const int orificio = qBound(1, m_disco.OrificioAtual, 6);
    double v = 0;
    switch (VariavelGauge) {
    case 0: return;
    case 1: v = ConvertePressao(m.Calibrado[0]); break;
    case 2: v = ConvertePressao(m.Calibrado[1]); break;
    case 3: v = ConverteFluxo(m.FluxoOrificio) * m_config.FatorOrificio[size_t(orificio)]; break;
    case 4: v = ConvertePressao(m.Calibrado[2]); break;
    case 5: v = ConverteVelocidade(m.VelocidadePorta); break;
    case 6: case 7: case 8: v = m.Calibrado[size_t(VariavelGauge - 3)]; break;
    case 9: {
        const cAberturaAtual a = AberturaAtual ? AberturaAtual() : cAberturaAtual{};
        if (!a.emTeste) {
            // No test: dashes, drawn once.
            if (m_ultimoVariavel != SemAbertura) {
                GaugeVariavel->MontaSemDados();
                m_ultimoVariavel = SemAbertura;
            }
            return;
        }
        if (m_ultimoVariavel == SemAbertura) m_ultimoVariavel = -1e300;
        v = a.graus ? a.valor : ConverteComprimento(a.valor);
        break;
    }
    case 10: v = ConverteFluxo(m.FluxoCorrigidoAtual); break;
    case 11: v = VelocidadeSwirl(m.ContagemSwirl, m_config.DentesSwirl); break;
    case 12: {
        // The live flow at standard air, from the live ambient pressure and temperature.
        const double q = FluxoPadrao(m.FluxoOrificio * m_config.FatorOrificio[size_t(orificio)], m.PressaoAtm,
                                     m.TemperaturaAmbiente, PressaoPadraoKPa,
                                     TemperaturaPadrao(m_config.IndiceTemperaturaPadrao));
        v = std::isfinite(q) ? ConverteFluxo(q) : 0;
        break;
    }
    default: break;
    }
    if (PonteiroMudou(*GaugeVariavel, v, m_ultimoVariavel)) GaugeVariavel->MontaPonteiro(v);
}

void cPainelGauges::Atualiza()
{
    if (!Pronto || !m_medicao.DadosValidos()) return;
    AtualizaGaugeVariavel();
    AtualizaGaugeFluxo();
    // Compared at the readout's finest step: sensor noise below it changes nothing visible.
    const cMedicoes& m = m_medicao.Medicoes;
    const double barra = std::nearbyint(qMax(0.0, ConvertePressao(qMax(0.0, m.Calibrado[0]))) * 100) / 100;
    if (barra != m_ultimaBarra) {
        m_ultimaBarra = barra;
        BarraPressao->ModoSetPoint = quint8(m_controle.ModoControle);
        BarraPressao->MontaBarra(barra);
    }
}

void cPainelGauges::ClicaBarra(double y)
{
    m_controle.ModoControle = 3;
    BarraPressao->ModoSetPoint = 3;
    BarraPressao->MontaTarget(float(y - 3), -1);
    // The click draws the arrow on the bare face: a stale bar keeps its dashes.
    if (!m_medicao.DadosValidos()) BarraPressao->MontaSemDados();
    const bool decimal = UnidadePressaoTeste == QLatin1String("PSI") || UnidadePressaoTeste == QLatin1String("kPa");
    m_controle.TextoSetPoint = FormataNumero(BarraPressao->Targuet, decimal ? 1 : 0);
    // Applying shows the new text in the set-point box.
    m_controle.AplicaSetPoint();
}
