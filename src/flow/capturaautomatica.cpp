/*
 * Watches the live values and asks for a test point exactly as Space would, once the flow has
 * stayed stable for the set time. A 100 ms timer runs only while the option is on and calls
 * Avalia. Avalia first has Calcula store one flow sample for each new bench block and pick the
 * state from a fixed order of checks. Publica then runs the stable-time clock, which counts only
 * while the state is Contando. When the countdown reaches zero and the sequence allows it,
 * SolicitaCaptura is called. m_solicitando and m_capturaPropria tell this class's captures apart
 * from the operator's, so PontoCapturado announces only its own.
 */
#include "flow/capturaautomatica.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/flagteste.h"
#include "flow/fluxo.h"
#include "flow/medicao.h"
#include "flow/sensorlevante.h"
#include "flow/sequencia.h"
#include "link/enlace.h"
#include "records/registros.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <cmath>

cCapturaAutomatica::cCapturaAutomatica(const cEnlace& enlace, const cMedicao& medicao, const cControlePressao& controle,
                                       const cDiscoOrificios& disco, const cFlagTeste& flag,
                                       const cRegistrosTeste& registros, cSequenciaTeste& sequencia,
                                       const cAvisosEncaminhados& avisos, cConfig& config, QObject* pai)
    : QObject(pai), m_enlace(enlace), m_medicao(medicao), m_controle(controle), m_disco(disco), m_flag(flag),
      m_registros(registros), m_sequencia(sequencia), m_avisos(avisos), m_config(config)
{
    // Started at once so the stale-data check in Calcula has a valid clock before the first block
    // arrives.
    m_desdeBloco.start();
    // Its own timer, not the update tick: a capture waits inside this handler while the tick
    // keeps measuring.
    m_relogio.setInterval(100);
    connect(&m_relogio, &QTimer::timeout, this, &cCapturaAutomatica::Avalia);
    // The reason and its time are kept so the AjusteOLevante text can show the reason for 8 s.
    connect(&m_sequencia, &cSequenciaTeste::capturaSemPonto, this, [this](const QString& motivo) {
        m_semPonto = motivo;
        m_desdeSemPonto.start();
    });
    // Starts the timer at once if the option is already on in the loaded settings.
    AjustaRelogio();
}

void cCapturaAutomatica::AjustaRelogio()
{
    // Off, nothing is watched: the program is not woken ten times a second for it.
    if (Ativa() == m_relogio.isActive()) return;
    // On switching on, the sample ring is emptied and the block count is taken as it is now.
    // Blocks from before therefore add no samples, and the stale limit counts from this moment.
    if (Ativa()) {
        m_numAmostras = 0;
        m_proximaAmostra = 0;
        m_blocos = m_enlace.BlocosRecebidos;
        m_desdeBloco.restart();
        m_relogio.start();
    } else {
        m_relogio.stop();
    }
}

bool cCapturaAutomatica::Ativa() const { return m_config.MaosLivres.CapturaAutomatica; }

const cOpcoesMaosLivres& cCapturaAutomatica::Opcoes() const { return m_config.MaosLivres; }

void cCapturaAutomatica::DefineOpcoes(const cOpcoesMaosLivres& opcoes, cAvisos& avisos)
{
    // The running stable count is dropped, so a changed stable time is counted from zero.
    // AtualizaEstado then also starts or stops the timer.
    m_config.MaosLivres = opcoes;
    GravaOpcoesMaosLivres(opcoes, avisos);
    m_estavel.invalidate();
    AtualizaEstado();
}

int cCapturaAutomatica::SegundosRestantes() const
{
    if (m_estado != Estado::Contando || !m_estavel.isValid()) return -1;
    // The value rounds up to whole seconds. With a stable time of 5 and 3200 ms elapsed, 1800 ms
    // are left, and (1800+999)/1000 gives 2. From 5000 ms on it returns 0.
    const qint64 resta = qint64(m_config.MaosLivres.TempoEstavel) * 1000 - m_estavel.elapsed();
    return resta <= 0 ? 0 : int((resta + 999) / 1000);
}

bool cCapturaAutomatica::BancoPerdido() const { return m_enlace.BancoDesconectado() || m_enlace.RecuperandoUSB(); }

bool cCapturaAutomatica::AdaptadorRemovido() const { return m_enlace.RecuperandoUSB(); }

cCapturaAutomatica::Estado cCapturaAutomatica::Calcula()
{
    using C = cRegistrosTeste;
    // Sampling happens before the option check. Each look that sees a new block stores the present
    // corrected flow in the 10-slot ring, overwriting the oldest once the ring is full.
    if (m_enlace.BlocosRecebidos != m_blocos) {
        m_blocos = m_enlace.BlocosRecebidos;
        m_desdeBloco.restart();
        m_amostras[size_t(m_proximaAmostra)] = m_medicao.Medicoes.FluxoCorrigidoAtual;
        m_proximaAmostra = (m_proximaAmostra + 1) % int(m_amostras.size());
        m_numAmostras = qMin(m_numAmostras + 1, int(m_amostras.size()));
    }
    // The checks run in priority order and the first one that fails names the state. Lost data
    // therefore outranks a pause, and a pause outranks the lift and stability rules.
    if (!Ativa()) return Estado::Desligada;
    if (!m_flag.TesteEmAndamento) return Estado::SemTeste;
    if (m_sequencia.Capturando()) return Estado::Capturando;
    // A capture of its own that ended without a point (interrupted) is over.
    m_capturaPropria = false;
    // A lost bench may still run its fan: the fan on screen says nothing then.
    if (BancoPerdido()) return Estado::SemDados;
    if (!m_controle.FluxoLigado) return Estado::SemVentilador;
    if (!m_medicao.DadosValidos() ||
        m_desdeBloco.elapsed() > LimiteBlocoMs)
        return Estado::SemDados;
    if (m_disco.DesligadoPorOverflow || m_medicao.Medicoes.PassosPendentes > 0) return Estado::Pausada;
    if (m_avisos.AvisoAberto() || (JanelaAberta && JanelaAberta())) return Estado::Pausada;
    if (m_flag.ContadorCalibracao != 0) return Estado::Pausada;

    // The point to be taken is the row after the last one captured.
    const int proximo = m_sequencia.PontoAtual + 1;
    const bool dinamico = m_sequencia.PontoDinamico != 0 ||
                          m_registros.DadosTeste[C::SlotNovoTeste][C::Modo] == QStringLiteral("Dinâmico");
    if (dinamico) {
        // Only the pressure the sweep has set for the point to be taken.
        const int j = m_sequencia.PontoDinamico;
        // PontoDinamico 0 means the sweep has set no point yet. The bound keeps the index inside
        // ListaPressoes.
        if (j == 0 || j != proximo || j >= int(m_sequencia.ListaPressoes.size())) return Estado::AguardaVarredura;
        const double alvo = m_sequencia.ListaPressoes[size_t(j)];
        // Pressure mode is required, with the set-point within 0.051 of the listed pressure. For a
        // listed 25, "25.0" passes and "24.9" fails.
        if (m_controle.ModoControle != 3 || std::fabs(LeNumero(m_controle.TextoSetPoint) - alvo) > 0.051)
            return Estado::AguardaVarredura;
    } else if (m_sequencia.UsaLevanteMedido()) {
        // The lift itself says the operator turned to the next point: no need to watch the flow.
        const double medido = m_sequencia.Sensor->LevanteMM();
        if (!std::isfinite(medido)) return Estado::SemLevante;
        if (!m_sequencia.Sensor->DentroDaTolerancia(medido, m_sequencia.LevantePlanejadoProximo()))
            return Estado::AjusteOLevante;
    } else if (m_sequencia.PontoAtual > 0) {
        const int linha = m_sequencia.PontoAtual;
        // A newly captured row becomes the reference, and the flow must leave it again before the
        // next capture.
        if (linha != m_pontoReferencia) {
            m_pontoReferencia = linha;
            m_saiu = false;
        }
        // The point's averaged flow, taken to the target pressure from its averaged test pressure.
        const auto& a = m_registros.PontosTeste[C::SlotAquisicao];
        // The row is clamped to the table, so an out-of-range PontoAtual cannot index past the
        // point arrays.
        const size_t k = size_t(qBound(0, linha, C::UltimaLinha));
        const double ref = FluxoAlvo(a[27][k], m_config.PressaoTesteAlvo, a[28][k]);
        // The threshold is a relative one with a floor. For a reference flow of 50 it is 0.02×50 =
        // 1.0. For 10 it would be 0.2, so the floor of 0.3 is used.
        const double limite = qMax(MudancaMinima * std::fabs(ref), MudancaMinimaCfm);
        const double diferenca = std::fabs(MediaRecente() - ref);
        // m_saiu latches and stays true until the reference row changes. With a reference of 50
        // and a threshold of 1.0, a later difference of 0.7 lets the count go on, while 0.4 means
        // MudeOLevante again.
        if (diferenca > limite) m_saiu = true;
        // Back at the captured lift (half the step, so noise at the edge does not count).
        if (!m_saiu || diferenca <= limite / 2) return Estado::MudeOLevante;
    }
    // The controller's stability score must reach 10. When PontoAtual is 0, the first point comes
    // straight here with no flow comparison.
    if (m_controle.Estabilizacao < 10) return Estado::AguardaEstabilidade;
    return Estado::Contando;
}

QString cCapturaAutomatica::Orientacao(bool curta) const
{
    switch (m_estado) {
    case Estado::Desligada:
    case Estado::SemTeste:
        return {};
    case Estado::SemVentilador:
        return curta ? QStringLiteral("Ligue o ventilador") : QStringLiteral("ventilador desligado: \"I\" liga e a captura automática continua");
    case Estado::SemDados:
        return curta ? QStringLiteral("Sem dados do banco")
                     : QStringLiteral("sem dados do banco: a captura automática volta com as leituras");
    case Estado::Pausada:
        // The causes are checked in this order: overflow, disc, calibration, then a message. When
        // a message and a calibration coincide, the text names the calibration.
        if (m_disco.DesligadoPorOverflow)
            return curta ? QStringLiteral("Pausa: troca de orifício")
                         : QStringLiteral("em pausa: trocando de orifício; o ventilador volta a ligar sozinho");
        if (m_medicao.Medicoes.PassosPendentes > 0)
            return curta ? QStringLiteral("Pausa: disco girando")
                         : QStringLiteral("em pausa: o disco está girando; a captura continua quando ele parar");
        if (m_flag.ContadorCalibracao != 0)
            return curta ? QStringLiteral("Pausa: calibração")
                         : QStringLiteral("em pausa: calibração em andamento; o teste continua depois com \"I\"");
        return curta ? QStringLiteral("Pausa: feche a mensagem")
                     : QStringLiteral("em pausa: uma mensagem ou janela está aberta; feche-a (OK) e a captura continua");
    case Estado::AguardaVarredura:
        return curta ? QStringLiteral("Ajustando a pressão") : QStringLiteral("ajustando a pressão do ponto");
    case Estado::MudeOLevante:
        return curta ? QStringLiteral("Mude o levante")
                     : QStringLiteral("mude o levante: a captura é automática quando o fluxo estabilizar");
    case Estado::SemLevante:
        return curta ? QStringLiteral("Sem leitura do levante")
                     : QStringLiteral("sem leitura do levante medido (%1): a captura automática volta com a leitura")
                           .arg(m_sequencia.Sensor ? m_sequencia.Sensor->Motivo() : QString());
    case Estado::AjusteOLevante: {
        if (curta) return QStringLiteral("Ajuste o levante");
        const QString u = QStringLiteral(" ") + UnidadeComprimento;
        QString texto = QStringLiteral("ajuste o levante para %1 (medido %2): a captura é automática dentro de ± %3")
                            .arg(TextoComprimento(m_sequencia.LevantePlanejadoProximo()) + u,
                                 TextoComprimento(m_sequencia.Sensor->LevanteMM()) + u,
                                 TextoComprimento(m_sequencia.Sensor->ToleranciaMM()) + u);
        // A recent capture that ended without a point puts its reason in front, for 8 s after it
        // happened.
        if (m_desdeSemPonto.isValid() && m_desdeSemPonto.elapsed() < 8000) texto = m_semPonto + QStringLiteral(" — ") + texto;
        return texto;
    }
    case Estado::AguardaEstabilidade:
        return curta ? QStringLiteral("Aguardando estabilização") : QStringLiteral("aguardando o fluxo estabilizar");
    case Estado::Contando: {
        const int s = SegundosRestantes();
        // At 0 seconds the count has run out but the capture is still waiting for the sequence to
        // allow it, so "Capturando..." is already shown.
        return s > 0 ? QStringLiteral("Captura em %1 s").arg(s) : QStringLiteral("Capturando...");
    }
    case Estado::Capturando:
        return QStringLiteral("Capturando...");
    }
    return {};
}

double cCapturaAutomatica::MediaRecente() const
{
    // With no samples yet, the present value stands in for the mean.
    if (m_numAmostras == 0) return m_medicao.Medicoes.FluxoCorrigidoAtual;
    double soma = 0;
    for (int i = 0; i < m_numAmostras; ++i) soma += m_amostras[size_t(i)];
    return soma / m_numAmostras;
}

void cCapturaAutomatica::Publica(Estado e)
{
    // The stable time counts only while every condition holds without a break.
    if (e == Estado::Contando) {
        // The clock starts only when it is not running already, so an unbroken Contando keeps its
        // first start.
        if (!m_estavel.isValid()) m_estavel.start();
    } else {
        m_estavel.invalidate();
    }
    const Estado antes = m_estado;
    const int segundosAntes = m_segundos;
    m_estado = e;
    m_segundos = SegundosRestantes();
    // The signal fires only on a change. While counting, that means once for each whole second
    // that passes.
    if (e != antes || m_segundos != segundosAntes) emit estadoMudou();
}

void cCapturaAutomatica::AtualizaEstado()
{
    AjustaRelogio();
    // During this class's own request the state is held at Capturando. Recomputing here would
    // overwrite it with intermediate states.
    if (m_solicitando) return;
    Publica(Calcula());
}

void cCapturaAutomatica::Avalia()
{
    if (m_solicitando) return;
    Publica(Calcula());
    // A capture happens only in Contando, with no seconds left and the sequence allowing capture.
    if (m_estado != Estado::Contando || SegundosRestantes() != 0 || !m_sequencia.CapturaLiberada) return;
    // Exactly what Space does; the sequence makes its own checks again.
    m_solicitando = true;
    // Capturando is published before the request, so anything reacting inside SolicitaCaptura sees
    // it. m_solicitando makes reentrant calls of Avalia and AtualizaEstado return at once.
    m_estado = Estado::Capturando;
    m_segundos = -1;
    m_estavel.invalidate();
    emit estadoMudou();
    // True only for a static test on the measured lift. This is the same test Calcula uses to
    // choose the lift-sensor rule.
    m_sequencia.SolicitaCaptura(m_sequencia.UsaLevanteMedido() && m_sequencia.PontoDinamico == 0 &&
                                m_registros.DadosTeste[cRegistrosTeste::SlotNovoTeste][cRegistrosTeste::Modo] !=
                                    QStringLiteral("Dinâmico"));
    // The sampling runs on after the request: the point it ends in is this capture's.
    m_capturaPropria = m_sequencia.Capturando();
    m_solicitando = false;
    // The state is recomputed now that the request is over; Capturando persists while the sequence
    // is still sampling.
    Publica(Calcula());
}

void cCapturaAutomatica::PontoCapturado(int linha)
{
    m_estavel.invalidate();
    m_desdeSemPonto.invalidate();
    // m_solicitando covers a point written inside SolicitaCaptura itself. m_capturaPropria covers
    // one written later by sampling this class started. A point from Space alone announces
    // nothing.
    if (m_solicitando || m_capturaPropria) emit capturaAutomatica(linha);
    m_capturaPropria = false;
}
