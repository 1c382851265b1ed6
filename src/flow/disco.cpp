// Orifice disc: selection, stepper moves, flow constant, flow-dial scale, overflow protection.
#include "flow/disco.h"

#include "base/aguarda.h"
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

#include <QCoreApplication>
#include <QThread>
#include <cmath>

cDiscoOrificios::cDiscoOrificios(cEnlace& enlace, cVariaveis& variaveis, cConfig& config,
                                 const cRegistrosTeste& registros, const cMedicao& medicao, cControlePressao& controle,
                                 cAvisos& avisos, QObject* pai)
    : QObject(pai), m_enlace(enlace), m_variaveis(variaveis), m_config(config), m_registros(registros),
      m_medicao(medicao), m_controle(controle), m_avisos(avisos)
{
}

void cDiscoOrificios::Reinicia()
{
    NumOrificios = 6;
    FluxoNominalOrificio = {0, 25, 50, 100, 200, 300, 400};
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
    SteperOrificio(1);
    RegistraEvento(QStringLiteral("Disco de Orifícios para Ponto Zero"));
}

void cDiscoOrificios::EscolheConstanteFluxo()
{
    const int n = IndiceConstante(qBound(1, OrificioAtual, 6), m_registros.ProximoTesteExaustao(),
                                  m_enlace.BancoComExaustaoSeparada());
    ConstanteFluxo = m_enlace.TabelaConstantes[size_t(n)];
}

void cDiscoOrificios::SteperOrificio(int n)
{
    if (n < 1 || n > 6) return;
    OrificioAtual = n;
    EscolheConstanteFluxo();
    const int nominal = FluxoNominalOrificio[size_t(n)];
    MaximoGaugeFluxo = UnidadeFluxo == QLatin1String("L/s") ? int(std::nearbyint(nominal / 2.0)) : nominal;
    DivisoesGaugeFluxo = n == 1 ? 5 : n == 6 ? 6 : 10;
    emit orificioSelecionado(n);
    emit escalaFluxoMudou();

    const int alvo = int(std::nearbyint(m_config.CorrecaoPosicaoOrificio[size_t(n)] + m_enlace.TabelaConstantes[size_t(n + 12)]));
    int d = alvo - PosicaoStepper;
    // Orifice 1 homes the disc against its stop.
    if (n == 1) d = d != 0 ? d - 600 : -3000;
    const bool horario = d >= 0;
    const QString sentido = horario ? QStringLiteral("horário.") : QStringLiteral("anti-horário.");
    const int codigo = horario ? 1 : 2;

    // Retries go by the controller's acknowledgement; without a bench only the copy changes.
    const bool conectado = !m_enlace.BancoDesconectado;
    m_variaveis.EscreveVariavel(QStringLiteral("Step"), std::abs(d), 0, 1);
    RegistraEvento(QStringLiteral("Enviou numero de passos ") + sentido);
    bool ok = m_variaveis.ResultadoEscrita == 1;
    if (conectado && !ok) {
        m_variaveis.EscreveVariavel(QStringLiteral("Step"), std::abs(d), 0, 1);
        RegistraEvento(QStringLiteral("2a tentativa de numero de passos ") + sentido);
        ok = m_variaveis.ResultadoEscrita == 1;
    }
    QThread::msleep(20);
    m_variaveis.EscreveVariavel(QStringLiteral("ModoSteper"), codigo, 0, 1);
    RegistraEvento(QStringLiteral("Aciona ") + sentido);
    bool okModo = m_variaveis.ResultadoEscrita == 1;
    if (conectado && !okModo) {
        QThread::msleep(30);
        m_variaveis.EscreveVariavel(QStringLiteral("ModoSteper"), codigo, 0, 1);
        RegistraEvento(QStringLiteral("2a tentativa de Aciona ") + sentido);
        okModo = m_variaveis.ResultadoEscrita == 1;
    }
    PosicaoStepper = alvo;
    if (conectado && !(ok && okModo)) m_avisos.MostraAviso(FalhaComandoBanco, 3);
}

void cDiscoOrificios::VerificaOverflow()
{
    const cMedicoes& m = m_medicao.Medicoes;
    if (m_controle.FluxoLigado) {
        const double q = ConverteFluxo(m.FluxoOrificio) * m_config.FatorOrificio[size_t(qBound(1, OrificioAtual, 6))];
        const double maximo = MaximoGaugeFluxo;
        if (q > maximo + 6 + MargemOverflow * maximo) {
            QThread::msleep(10);
            m_controle.LigaDesligaFluxo(true);
            RegistraEvento(QStringLiteral("Mandou desligar motor em overFlow"));
            DesligadoPorOverflow = true;
            QCoreApplication::processEvents();
        }
        return;
    }
    const double x = m.PressaoFluxoBruta + m_config.OffsetEntrada[1];
    if (x >= 0.4 && DesligadoPorOverflow) {
        RegistraEvento(QStringLiteral("Entrou em OverFlow - FluxoOf"));
        DesligadoPorOverflow = false;
        QThread::msleep(50);
        if (OrificioAtual < NumOrificios) {
            SteperOrificio(OrificioAtual + 1);
            // The disc turns meanwhile; the screen keeps answering.
            AguardaProcessando(1500);
            m_controle.LigaDesligaFluxo(false);
        } else {
            SteperOrificio(1);
        }
    }
}
