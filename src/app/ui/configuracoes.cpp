/*
 * Builds the settings part of the main window as a named child object, so ConfiguracoesDe can find
 * it again. It links the engineering window, when there is one, to the live components and to the
 * system's signals. It also opens the three settings windows. Each window is created on its first
 * opening, kept as a child of the main window, and shown modally with exec. The windows get the
 * shared settings plus small lambdas that read or change the live components at the moment they
 * are called.
 */
#include "app/ui/configuracoes.h"

#include <cmath>

#include "app/ui/frmgauges.h"
#include "app/ui/painelcomparacao.h"
#include "base/funcoes.h"
#include "display/ui/painelgauges.h"
#include "flow/ui/frmdebug.h"
#include "display/tabelaresultados.h"
#include "settings/ui/frmcalibentradas.h"
#include "settings/ui/frmconfigescalas.h"
#include "settings/ui/frmconfiggerais.h"
#include "settings/unidades.h"
#include "app/sistema.h"
#include "flow/sensorlevante.h"

#include <QLineEdit>
#include <cmath>

cConfiguracoes::cConfiguracoes(frmGauges& janela) : QObject(&janela), m_janela(janela)
{
    // ConfiguracoesDe searches for exactly this name among the window's direct children, so the
    // two must stay equal.
    setObjectName(QStringLiteral("configuracoes"));
    // The menu items are placed and connected with the rest of the menu bar.
    janela.Gauges().Avisos = &janela.Sistema().Avisos();

    // The engineering window shows and edits the live parts; its readouts follow the tick in
    // debug mode only.
    if (frmDEBUG* d = janela.JanelaDepuracao()) {
        cSistema& s = janela.Sistema();
        d->Liga(s.Enlace, s.Variaveis, s.Medicao, s.Disco, s.Controle, s.FlagTeste, s.Avisos());
        // d is the connection's context, so the lambda, which holds s by reference, is dropped
        // with the engineering window.
        connect(&s, &cSistema::tickAtualizacao, d, [d, &s] {
            if (s.ModoDepuracao && d->isVisible()) d->AtualizaTempoReal();
        });
        connect(&s, &cSistema::conectado, d, &frmDEBUG::PreencheConstantes);
        connect(&s.Disco, &cDiscoOrificios::orificioSelecionado, d,
                [d, &s] { d->txtConstanteAtual->setText(FormataNumero(s.Disco.ConstanteFluxo, 6)); });
        connect(d, &frmDEBUG::janelaPrincipalPedida, &janela, [&janela] {
            janela.show();
            janela.raise();
            janela.activateWindow();
        });
    }
}

cConfiguracoes* ConfiguracoesDe(frmGauges& janela)
{
    // Returns null if no cConfiguracoes was constructed for this window.
    return janela.findChild<cConfiguracoes*>(QStringLiteral("configuracoes"), Qt::FindDirectChildrenOnly);
}

void cConfiguracoes::AbreEscalas()
{
    cSistema& s = m_janela.Sistema();
    // Created once and reused on later openings; the main window owns it and deletes it.
    if (!m_escalas) m_escalas = new frmConfigEscalas(s.Config, s.Avisos(), &m_janela);
    m_escalas->exec();
}

void cConfiguracoes::AbreGerais()
{
    cSistema& s = m_janela.Sistema();
    if (!m_gerais) {
        cContextoGerais c;
        c.NumOrificios = [&s] { return s.Disco.NumOrificios; };
        // Reads the constants table 12 entries on from the index: i = 0 reads entry 12, i = 3
        // reads entry 15.
        c.PosicaoBase = [&s](int i) { return s.Enlace.TabelaConstantes[size_t(i + 12)]; };
        // Indexes outside 1..6 give 0 without touching the array, so FluxoNominal(0) and
        // FluxoNominal(7) both return 0.
        c.FluxoNominal = [&s](int i) { return i >= 1 && i <= 6 ? s.Disco.FluxoNominalOrificio[size_t(i)] : 0; };
        // True only with six or more orifices and the product code and serial number not one of
        // the two exceptions below.
        c.SextoOrificio = [&s] {
            const QString codigo = s.Enlace.CodigoProduto;
            return s.Disco.NumOrificios >= 6 && codigo != QLatin1String("17.302.90") &&
                   !(codigo == QLatin1String("17.302.93") && s.Enlace.NumeroSerie == QLatin1String("398105527002004"));
        };
        // The number of points may change only with the fan off and no test running.
        c.PodeMudarPontos = [&s] { return !s.Controle.FluxoLigado && !s.FlagTeste.TesteEmAndamento; };
        c.DefinePontos = [&s](int n) { s.Sequencia.NumPontos = n; };
        c.DefineSensorLevante = [&s](const cOpcoesSensorLevante& o) { s.SensorLevante.DefineOpcoes(o, s.Avisos()); };
        c.LeituraLevante = [&s] {
            const double mm = s.SensorLevante.LevanteMM();
            // A non-finite reading shows dashes and the sensor's reason instead of a length.
            return std::isfinite(mm) ? TextoComprimento(mm) + QStringLiteral(" ") + UnidadeComprimento
                                     : QStringLiteral("--- (") + s.SensorLevante.Motivo() + QStringLiteral(")");
        };
        m_gerais = new frmConfigGerais(s.Config, s.Avisos(), c, &m_janela);
        // A table change rebuilds the comparison table before the redraw, so the redraw uses the
        // new columns.
        connect(m_gerais, &frmConfigGerais::tabelaMudou, this, [this] {
            m_janela.Comparacao().Tabela->MontaTabela();
            m_janela.Comparacao().Redesenha();
        });
    }
    m_gerais->exec();
}

void cConfiguracoes::AbreEntradas()
{
    cSistema& s = m_janela.Sistema();
    if (!m_entradas) {
        const cMedicoes& m = s.Medicao.Medicoes;
        // m refers to the live measurements, so each call returns the current raw values in this
        // order: test, flow and auxiliary pressure, then the three analog inputs.
        m_entradas = new frmCalibEntradas(s.Config, s.Avisos(), [&m] {
            return std::array<double, 6>{m.PressaoTesteBruta, m.PressaoFluxoBruta, m.PressaoAuxBruta,
                                         m.AnalogicaBruta[0], m.AnalogicaBruta[1], m.AnalogicaBruta[2]};
        }, &m_janela);
        m_entradas->DadosValidos = [&s] { return s.Medicao.DadosValidos(); };
    }
    m_entradas->exec();
}
