/*
 * Builds the comparison side of the main window: the graph, the results table and its grid, the
 * engine panel, the slots and test data panels, the test browser, a draggable divider, and two
 * buttons that switch between the acquisition and visualisation screens. Changes to slots,
 * captured points, fan state, chosen axes and units all lead to Redesenha. Redesenha copies slot
 * visibility and colours into the graph and table, fills the table's plan while a test runs, may
 * move the horizontal axis, and then plots. TelaVisualizacao, RazaoDivisor and the captured-point
 * count are state shared with the layout, which is reached through Dispoe, a callable that may be
 * unset.
 */
#include "app/ui/painelcomparacao.h"

#include "display/analisemotor.h"
#include "display/ui/painelmotor.h"

#include "settings/notificadorconfig.h"

#include "app/sistema.h"
#include "base/caminhos.h"
#include "display/tabelaresultados.h"
#include "display/ui/graderesultados.h"
#include "display/ui/picturegrafico.h"
#include "records/ui/navegadortestes.h"
#include "records/ui/painelcorridas.h"
#include "records/ui/paineldadosensaio.h"
#include "settings/notificadorunidades.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QMouseEvent>
#include <QToolButton>

cPainelComparacao::cPainelComparacao(cSistema& sistema, QWidget* centro) : QObject(centro), m_sistema(sistema)
{
    cSistema& s = m_sistema;
    // A calibration is watched on the live values: the live screen comes forward.
    connect(&s.Calibracao, &cCalibracao::calibracaoIniciada, this, [this] {
        if (TelaVisualizacao) MostraVisualizacao(false);
    });
    picGrafico1 = new cPictureGrafico(s.Registros, centro);
    picGrafico1->setObjectName(QStringLiteral("picGrafico1"));
    Tabela = new cTabelaResultados(s.Registros, this);
    Grid1 = new cGradeResultados(Tabela, centro);
    fraAnaliseMotor = new cPainelMotor(centro);
    fraCorridas = new cPainelCorridas(s.Corridas, centro);
    fraDadosEnsaio = new cPainelDadosEnsaio(s.Corridas, centro);
    Navegador = new cNavegadorTestes(s.Corridas, s.Avisos(), centro);
    // The browser stays hidden until MostraVisualizacao(true).
    Navegador->hide();

    // This thin vertical line is the divider handle; dragging it is handled in eventFilter.
    lblCO = new QFrame(centro);
    lblCO->setObjectName(QStringLiteral("lblCO_0"));
    lblCO->setFrameShape(QFrame::VLine);
    lblCO->setFrameShadow(QFrame::Raised);
    lblCO->setCursor(Qt::SizeHorCursor);
    lblCO->resize(6, 100);
    lblCO->installEventFilter(this);
    lblCO->hide();

    const QString fig = PastaPrograma() + QStringLiteral("fig/");
    tbtnVariaveisW = new QToolButton(centro);
    tbtnVariaveisW->setObjectName(QStringLiteral("tbtnVariaveisW"));
    tbtnVariaveisW->setToolTip(QStringLiteral("Tela de Aquisição"));
    tbtnGraficoW = new QToolButton(centro);
    tbtnGraficoW->setObjectName(QStringLiteral("tbtnGraficoW"));
    tbtnGraficoW->setToolTip(QStringLiteral("Tela de Visualização"));
    for (QToolButton* b : {tbtnVariaveisW, tbtnGraficoW}) {
        b->setIconSize(QSize(40, 24));
        b->resize(48, 30);
    }
    connect(tbtnVariaveisW, &QToolButton::clicked, this, [this] { MostraVisualizacao(false); });
    connect(tbtnGraficoW, &QToolButton::clicked, this, [this] { MostraVisualizacao(true); });

    // The graph follows the slots, the settings and the captured points.
    cCorridas& c = s.Corridas;
    connect(&c, &cCorridas::visibilidadeMudou, this, [this] { Redesenha(); });
    connect(&c, &cCorridas::graficoPedido, this, [this] { Redesenha(); });
    connect(&c, &cCorridas::tabelaPedida, this, [this] { Redesenha(); });
    connect(&c, &cCorridas::testesApagados, this, [this] {
        m_pontosCapturados = 0;
        Tabela->Limpa();
        Redesenha();
    });
    // Title changes from both the slots and the browser go directly to the top-level window's
    // title.
    connect(&c, &cCorridas::tituloMudou, centro->window(), &QWidget::setWindowTitle);
    connect(Navegador, &cNavegadorTestes::tituloMudou, centro->window(), &QWidget::setWindowTitle);
    // The captured line number becomes the table's count of points done.
    connect(&s.Sequencia, &cSequenciaTeste::pontoCapturado, this, [this](int linha) {
        m_pontosCapturados = linha;
        Redesenha();
    });
    connect(&s.Sequencia, &cSequenciaTeste::fimTeste, this, [this] {
        m_pontosCapturados = 0;
        Navegador->AtualizaArquivos();
        Redesenha();
    });
    // Fan on: only the running test is listed; "O": everything visible is listed again.
    connect(&s.Controle, &cControlePressao::fluxoLigadoMudou, this, [this] { Redesenha(); });
    // Axes chosen on the graph are written to the settings and announced before the redraw, so the
    // new choice is stored even if the redraw moves the horizontal axis.
    connect(picGrafico1, &cPictureGrafico::VariaveisMudaram, this, [this](int x, int ye, int yd) {
        m_sistema.Config.EixoHorizontal = x;
        m_sistema.Config.EixoEsquerdo = ye;
        m_sistema.Config.EixoDireito = yd;
        // The axes chosen are kept at once.
        cNotificadorConfig::instancia().AnunciaMudanca();
        Redesenha();
    });
    // Axis captions and column titles carry the units.
    connect(&cNotificadorUnidades::instancia(), &cNotificadorUnidades::unidadesMudaram, this, [this] {
        Tabela->MontaTabela();
        Redesenha();
    });
    // The graph starts on the axes stored in the settings, narrowed to quint8.
    const cConfig& cfg = s.Config;
    picGrafico1->Grafico.VariavelX = quint8(cfg.EixoHorizontal);
    picGrafico1->Grafico.VariavelYE = quint8(cfg.EixoEsquerdo);
    picGrafico1->Grafico.VariavelYD = quint8(cfg.EixoDireito);
    Tabela->MontaTabela();
    // At construction Dispoe is normally not yet set, so this call only sets the flag, icons and
    // visibility. The layout and the redraw run later, once Dispoe exists.
    MostraVisualizacao(false);
}

void cPainelComparacao::Redesenha()
{
    cSistema& s = m_sistema;
    // The fan target is recalculated first, since the table reads the control's state below.
    s.RecalculaFluxoAlvo();
    const cConfig& cfg = s.Config;
    cGrafico& g = picGrafico1->Grafico;
    for (int i = 0; i < cCorridas::NumCorridas; ++i) {
        const bool visivel = s.Corridas.Visivel(i);
        g.Aparencia.CheckCurva[size_t(i)] = visivel;
        g.Aparencia.CorCurva[size_t(i)] = s.Corridas.CorEsquerda(i);
        g.Aparencia.CorCurvaD[size_t(i)] = s.Corridas.CorDireita(i);
        Tabela->CheckCorrida[size_t(i)] = visivel;
        Tabela->CorCorrida[size_t(i)] = s.Corridas.CorEsquerda(i);
    }
    // A trace thickness of 0 or less in the settings is drawn as 1.
    g.Aparencia.EspessuraTraco = qMax(1, cfg.EspessuraTraco);
    g.Aparencia.Grade = cfg.GradeGrafico;
    Tabela->TelaVisualizacao = TelaVisualizacao;
    Tabela->FluxoLigado = s.Controle.FluxoLigado;
    Tabela->PressaoTesteAlvo = cfg.PressaoTesteAlvo;
    Tabela->EntradaHabilitada = cfg.EntradaHabilitada;
    // The armed test's plan, from the sequence's own lists.
    const bool emTeste = s.FlagTeste.TesteEmAndamento;
    // Outside a test the count is reset, so a later test does not begin with stale points.
    if (!emTeste) m_pontosCapturados = 0;
    Tabela->PlanoAtivo = emTeste;
    Tabela->PontosDoTeste = emTeste ? m_pontosCapturados : 0;
    if (emTeste) {
        cPlanoTabela& p = Tabela->Plano;
        const cSequenciaTeste& q = s.Sequencia;
        // The plan is cleared before each fill. The copy stops at the shorter of the table's lists
        // and the sequence's lists.
        p = cPlanoTabela();
        p.NumPontos = q.NumPontos;
        // Any mode text other than exactly "Dinâmico", including an empty one, is treated as
        // static.
        p.Estatico = s.Registros.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::Modo] !=
                     QStringLiteral("Dinâmico");
        for (size_t i = 0; i < p.ListaPressoes.size() && i < q.ListaPressoes.size(); ++i) {
            p.ListaPressoes[i] = q.ListaPressoes[i];
            p.ListaLD[i] = q.ListaLD[i];
            p.ListaLevantesMM[i] = q.ListaLevantesMM[i];
        }
    }
    // The graph never stays empty on a horizontal quantity that draws none of the open tests (a
    // running test keeps the axis its plan chose).
    if (!emTeste) {
        // The horizontal axis moves only outside a test. The new choice is saved and announced,
        // and the operator is told which quantity is now on the axis.
        const int x = EixoXQueTraca(s.Registros, g.Aparencia.CheckCurva, g.VariavelX);
        if (x != g.VariavelX) {
            g.VariavelX = quint8(x);
            s.Config.EixoHorizontal = x;
            cNotificadorConfig::instancia().AnunciaMudanca();
            s.Avisos().Notifica(QStringLiteral("Eixo horizontal do gráfico mudou para \"%1\": é o que desenha os testes abertos.")
                                    .arg(TituloEixo(s.Registros, x, EixoAberturaEmGraus(s.Registros, g.Aparencia.CheckCurva, x))));
        }
    }
    // Plotting runs before the per-slot reasons, because those reasons are checked against the
    // axis that may just have changed.
    picGrafico1->PlotaMatriz();
    // A loaded test the graph leaves out says why beside its name.
    for (int i = 0; i < cCorridas::NumCorridas; ++i) {
        const cMotivoOculto m = MotivoNaoTracado(s.Registros, i, g.VariavelX, &g.Aparencia.CheckCurva);
        fraCorridas->DefineAvisoCurva(i, m.curto, m.explicacao);
    }
    Tabela->AtualizaTabela();
    AtualizaMotor();
}

// The engine panel takes the visibility, displayed name and left colour of each curve, filtered by
// the speed limit in the engine preferences.
void cPainelComparacao::AtualizaMotor()
{
    cSistema& s = m_sistema;
    std::array<bool, NumCurvas> visiveis{};
    std::array<QString, NumCurvas> nomes;
    std::array<QColor, NumCurvas> cores{};
    for (int i = 0; i < NumCurvas; ++i) {
        visiveis[size_t(i)] = s.Corridas.Visivel(i);
        nomes[size_t(i)] = s.Corridas.NomeExibido(i);
        cores[size_t(i)] = s.Corridas.CorEsquerda(i);
    }
    const bool antes = fraAnaliseMotor->TemDados();
    fraAnaliseMotor->Atualiza(LinhasMotor(s.Registros, visiveis, nomes, LePreferenciasMotor().LimiteVelocidadeMS), cores);
    // The panel takes room from the table only while it has something to say.
    if (antes != fraAnaliseMotor->TemDados() && Dispoe) Dispoe();
}

// Example: with PontoAtual 2, NumPontos 5 and 11 lift entries, the upper bound is qBound(1,5,10) =
// 5, so the point is qBound(1,3,5) = 3. With PontoAtual 5 the point stays at 5. Index 0 is never
// read.
cPainelGauges::cAberturaAtual cPainelComparacao::AberturaAtual() const
{
    const cSequenciaTeste& q = m_sistema.Sequencia;
    cPainelGauges::cAberturaAtual a;
    a.emTeste = m_sistema.FlagTeste.TesteEmAndamento;
    // The point the operator measures now: the one after the last captured.
    const int ponto = qBound(1, q.PontoAtual + 1, qBound(1, q.NumPontos, int(q.ListaLevantesMM.size()) - 1));
    a.valor = q.ListaLevantesMM[size_t(ponto)];
    a.graus = Tabela->AberturaEmGraus;
    return a;
}

void cPainelComparacao::TestePreparado(bool levanteEmGraus)
{
    // A new test starts with no captured points, and the table takes its lift unit (degrees or
    // millimetres) before the redraw.
    m_pontosCapturados = 0;
    Tabela->DefineAberturaEmGraus(levanteEmGraus);
    Redesenha();
}

void cPainelComparacao::MostraVisualizacao(bool visualizacao)
{
    TelaVisualizacao = visualizacao;
    const QString fig = PastaPrograma() + QStringLiteral("fig/");
    // The pressed-looking icon marks the current screen on each button, and setDown matches it.
    tbtnGraficoW->setIcon(QIcon(fig + (visualizacao ? QStringLiteral("gradeDw.bmp") : QStringLiteral("gradeUp.bmp"))));
    tbtnVariaveisW->setIcon(QIcon(fig + (visualizacao ? QStringLiteral("gaugeUp.bmp") : QStringLiteral("gaugeDw.bmp"))));
    tbtnGraficoW->setDown(visualizacao);
    tbtnVariaveisW->setDown(!visualizacao);
    Navegador->setVisible(visualizacao);
    lblCO->setVisible(visualizacao);
    // A test prepared and not started is given up on the visualisation screen.
    if (visualizacao && m_sistema.FlagTeste.TesteEmAndamento && m_sistema.Sequencia.PontoAtual == 0)
        m_sistema.Sequencia.AbandonaTeste();
    emit telaMudou(visualizacao);
    if (Dispoe) Dispoe();
    // Both calls depend on Dispoe, so nothing is laid out or drawn before the layout has been
    // connected.
    if (Dispoe) Redesenha();
}

bool cPainelComparacao::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo != lblCO) return QObject::eventFilter(alvo, e);
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Only a left press records a starting x, but presses of any button are consumed.
        if (m->button() == Qt::LeftButton) m_xPressao = int(m->position().x());
        return true;
    }
    if (e->type() == QEvent::MouseMove && m_xPressao >= 0) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (!(m->buttons() & Qt::LeftButton)) return true;
        const int largura = lblCO->parentWidget()->width();
        // Example: in a parent 1000 wide, with the divider at 170 and a press at local x 3, moving
        // to local x 53 gives 220, a ratio of 0.22. The divider is kept between 0 and 800 (the
        // width minus 200).
        const int x = qBound(0, lblCO->x() + int(m->position().x()) - m_xPressao, largura - 200);
        // A parent of zero width falls back to a ratio of 0.17.
        RazaoDivisor = largura > 0 ? double(x) / largura : 0.17;
        if (Dispoe) Dispoe();
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
        // Releasing ends the drag, so later moves without a new press are ignored.
        m_xPressao = -1;
        return true;
    }
    return QObject::eventFilter(alvo, e);
}
