// Orifice disc: selection, stepper moves, flow constant, flow-dial scale, overflow protection.
#include "flow/disco.h"

#include "base/avisos.h"
#include "base/registro.h"
#include "flow/controle.h"
#include "flow/fluxo.h"
#include "flow/medicao.h"
#include "link/enlace.h"
#include "records/registros.h"
#include "settings/config.h"
#include "settings/unidades.h"
#include "vars/variaveis.h"

#include <QTimer>
#include <memory>
#include <cmath>

cDiscoOrificios::cDiscoOrificios(cEnlace& enlace, cVariaveis& variaveis, cConfig& config,
                                 const cRegistrosTeste& registros, const cMedicao& medicao, cControlePressao& controle,
                                 cAvisos& avisos, QObject* pai)
    : QObject(pai), m_enlace(enlace), m_variaveis(variaveis), m_config(config), m_registros(registros),
      m_medicao(medicao), m_controle(controle), m_avisos(avisos)
{
    m_reinicio.setSingleShot(true);
    connect(&m_reinicio, &QTimer::timeout, this, &cDiscoOrificios::ReiniciaAposOverflow);
}

void cDiscoOrificios::Reinicia()
{
    NumOrificios = 6;
    // The six-orifice set until a bench says otherwise, sized as after its connection.
    FluxoNominalOrificio = {0, 25, 50, 100, 200, 300, 420};
    PosicaoStepper = 0;
}

void cDiscoOrificios::ConfiguraDiscoOrificios()
{
    if (m_enlace.BancoDeCincoOrificios()) {
        NumOrificios = 5;
        FluxoNominalOrificio = {0, 25, 50, 100, 200, 250, 0};
    } else {
        NumOrificios = 6;
        FluxoNominalOrificio = {0, 25, 50, 100, 200, 300, 420};
    }
    emit discoOrificiosMudou();
    // Homing turns the disc against its stop through the orifices: never with air through it.
    // A bench back with its fan running (a short loss, a replug) keeps its disc where it is; a
    // bench that cannot tell is not moved either.
    m_configurando = true;
    m_enlace.LeBlocoAgora([this](bool lido) {
        if (!lido || m_medicao.ArPassandoNoBloco()) {
            RegistraEvento(QStringLiteral("Disco de Orifícios mantido no orifício %1: ar passando no banco").arg(OrificioAtual));
            OrificioAtual = qBound(1, OrificioAtual, NumOrificios);
            EscolheConstanteFluxo();
            AtualizaEscalaFluxo();
        } else {
            SteperOrificio(1);
            RegistraEvento(QStringLiteral("Disco de Orifícios para Ponto Zero"));
        }
        m_configurando = false;
        emit configuracaoConcluida();
    });
}

void cDiscoOrificios::EscolheConstanteFluxo()
{
    const int n = IndiceConstante(qBound(1, OrificioAtual, 6), m_registros.ProximoTesteExaustao(),
                                  m_enlace.BancoComExaustaoSeparada());
    ConstanteFluxo = m_enlace.TabelaConstantes[size_t(n)];
}

void cDiscoOrificios::AtualizaEscalaFluxo()
{
    const int n = qBound(1, OrificioAtual, 6);
    const int nominal = FluxoNominalOrificio[size_t(n)];
    MaximoGaugeFluxo = UnidadeFluxo == QLatin1String("L/s") ? int(std::nearbyint(nominal / 2.0)) : nominal;
    DivisoesGaugeFluxo = n == 1 ? 5 : n == 6 ? 6 : 10;
    // Every tick a whole number in the unit shown (12 L/s: 0, 2, 4 ... not 0, 2.4, 4.8).
    if (MaximoGaugeFluxo % DivisoesGaugeFluxo != 0)
        for (int d : {5, 6, 4, 8, 10, 12, 7, 3})
            if (MaximoGaugeFluxo % d == 0) {
                DivisoesGaugeFluxo = d;
                break;
            }
    emit escalaFluxoMudou();
}

void cDiscoOrificios::SteperOrificio(int n)
{
    if (n < 1 || n > 6) return;
    OrificioAtual = n;
    EscolheConstanteFluxo();
    emit orificioSelecionado(n);
    AtualizaEscalaFluxo();

    const int alvo = int(std::nearbyint(m_config.CorrecaoPosicaoOrificio[size_t(n)] + m_enlace.TabelaConstantes[size_t(n + 12)]));
    int d = alvo - PosicaoStepper;
    // Orifice 1 homes the disc against its stop.
    if (n == 1) d = d != 0 ? d - 600 : -3000;
    const bool horario = d >= 0;
    const QString sentido = horario ? QStringLiteral("horário.") : QStringLiteral("anti-horário.");
    const int codigo = horario ? 1 : 2;

    // Two tries each, by the controller's acknowledgement; without a bench only the copy changes.
    const bool conectado = !m_enlace.BancoDesconectado();
    auto falhou = std::make_shared<bool>(false);
    cEnvioVariavel passos;
    passos.tentativas = 2;
    passos.aoConcluir = [falhou](bool ok) {
        if (!ok) *falhou = true;
    };
    m_variaveis.EscreveVariavel(QStringLiteral("Step"), std::abs(d), 0, 1, std::move(passos));
    RegistraEvento(QStringLiteral("Enviou numero de passos ") + sentido);
    // The controller takes the direction a moment after the count.
    cEnvioVariavel modo;
    modo.tentativas = 2;
    modo.atrasoMs = 20;
    modo.pausaMs = 30;
    modo.aoConcluir = [this, falhou, conectado](bool ok) {
        if (conectado && (!ok || *falhou)) m_avisos.MostraAviso(FalhaComandoBanco, 3);
    };
    m_variaveis.EscreveVariavel(QStringLiteral("ModoSteper"), codigo, 0, 1, std::move(modo));
    RegistraEvento(QStringLiteral("Aciona ") + sentido);
    PosicaoStepper = alvo;
}

void cDiscoOrificios::VerificaOverflow()
{
    if (!m_controle.FluxoLigado) {
        m_blocosAcima = 0;
        return;
    }
    // After an automatic restart the flow is judged only on blocks decoded since, once the
    // pressure had the stability window's time to settle.
    if (m_julgaAposReinicio) {
        if (m_enlace.BlocosRecebidos < m_blocoReinicio + BlocosAssentamento) return;
        m_julgaAposReinicio = false;
    }
    const cMedicoes& m = m_medicao.Medicoes;
    const double q = ConverteFluxo(m.FluxoOrificio) * m_config.FatorOrificio[size_t(qBound(1, OrificioAtual, 6))];
    const double maximo = MaximoGaugeFluxo;
    if (q <= maximo + 6 + MargemOverflow * maximo) {
        m_blocosAcima = 0;
        return;
    }
    // Only an overflow seen in consecutive fresh blocks (a few ticks, well within a second):
    // one odd block never stops the fan or turns the disc.
    if (++m_blocosAcima < BlocosOverflow) return;
    m_blocosAcima = 0;

    m_controle.LigaDesligaFluxo(true);
    RegistraEvento(QStringLiteral("Mandou desligar motor em overFlow"));
    m_comandosNaParada = m_controle.ComandosVentilador;
    if (OrificioAtual < NumOrificios && !ReligaAposOverflow) {
        // A dynamic sweep owns the fan: the disc turns, the fan stays off, the sweep pauses.
        RegistraEvento(QStringLiteral("Entrou em OverFlow - FluxoOf"));
        DesligadoPorOverflow = false;
        SteperOrificio(OrificioAtual + 1);
        ++PausasPorOverflow;
        return;
    }
    if (OrificioAtual < NumOrificios) {
        // One orifice per overflow; the fan comes back once the disc has turned.
        RegistraEvento(QStringLiteral("Entrou em OverFlow - FluxoOf"));
        DesligadoPorOverflow = true;
        SteperOrificio(OrificioAtual + 1);
        m_esperasDisco = 0;
        m_reinicio.start(1500);
        return;
    }
    // Even the largest orifice is too small: the fan stays off and the operator is told why.
    DesligadoPorOverflow = false;
    SteperOrificio(1);
    m_avisos.MostraAviso(QStringLiteral("O fluxo passou da capacidade do maior orifício.\n"
                                        "O ventilador foi desligado."),
                         8);
}

int cDiscoOrificios::OrificioParaFluxo(double fluxoCfm) const
{
    const int n = qBound(1, NumOrificios, 6);
    for (int i = qBound(1, OrificioAtual, n); i <= n; ++i)
        if (fluxoCfm <= FluxoNominalOrificio[size_t(i)] * FolgaPlanejada) return i;
    return n;
}

void cDiscoOrificios::TrocaOrificioParado(int n, bool religar)
{
    m_blocosAcima = 0;
    m_controle.LigaDesligaFluxo(true);
    RegistraEvento(QStringLiteral("Troca de orificio com o ventilador desligado: ") + QString::number(n));
    m_comandosNaParada = m_controle.ComandosVentilador;
    SteperOrificio(n);
    DesligadoPorOverflow = religar;
    if (!religar) return;
    m_esperasDisco = 0;
    m_reinicio.start(1500);
}

void cDiscoOrificios::ReiniciaAposOverflow()
{
    if (!DesligadoPorOverflow) return;
    // "O" or "I" pressed meanwhile, or the bench gone: the operator decides, not the protection.
    if (m_controle.ComandosVentilador != m_comandosNaParada || m_enlace.BancoDesconectado()) {
        DesligadoPorOverflow = false;
        RegistraEvento(QStringLiteral("Religamento apos overFlow cancelado"));
        emit reinicioTerminou(false);
        return;
    }
    // The disc still turning: look again shortly (for at most 10 s more).
    if (m_medicao.Medicoes.PassosPendentes > 0 && ++m_esperasDisco < 50) {
        m_reinicio.start(200);
        return;
    }
    m_controle.LigaDesligaFluxo(false, [this](bool ligou) {
        // Pending until the bench answered: nothing takes the fan's pause for a stop meanwhile.
        DesligadoPorOverflow = false;
        if (ligou) {
            m_blocoReinicio = m_enlace.BlocosRecebidos;
            m_julgaAposReinicio = true;
        }
        emit reinicioTerminou(ligou);
    });
}
