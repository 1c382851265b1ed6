#include "flow/sequencia.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/flagteste.h"
#include "flow/fluxo.h"
#include "flow/medicao.h"
#include "flow/sensorlevante.h"
#include "link/enlace.h"
#include "records/arquivoteste.h"
#include "records/registros.h"
#include "settings/config.h"
#include "settings/unidades.h"
#include "vars/variaveis.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>
#include <memory>

namespace {

using C = cRegistrosTeste;

// Full-precision number text in the user's notation.
QString TextoCompleto(double v)
{
    QString t = QString::number(v, 'g', 15);
    if (SeparadorDecimal == 1) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// A pressure as the set-point box shows it.
QString TextoPressao(double v) { return TextoPressaoTeste(v); }

QString DataHora()
{
    const QDateTime agora = QDateTime::currentDateTime();
    return QLocale().toString(agora.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
           QLocale().toString(agora.time(), QLocale::LongFormat);
}

// The header a finished test carries: the prepared test's description and today's conditions.
void CompletaCabecalho(C& r, const cMedicoes& m)
{
    const auto& novo = r.DadosTeste[C::SlotNovoTeste];
    auto& s0 = r.DadosTeste[0];
    for (int campo : {C::Pasta, C::NomeArquivo, C::Modo, C::Tipo, C::DiametroValvula, C::DiametroHaste, C::AreaValvula,
                      C::FatorCorrecao, C::Notas, C::AberturaGraus, C::Cliente, C::Cabecote, C::Porta, C::Operador,
                      C::SensorLevante, C::LevantesPlanejados, C::ToleranciaLevante, C::Cilindros,
                      C::DiametroCilindro, C::Curso, C::ValvulasPorCilindro, C::RotacaoPotencia, C::LevanteCame,
                      C::DuracaoCame, C::ReferenciaDuracao, C::AreaPorta})
        s0[campo] = novo[campo];
    s0[C::PressaoAbs] = TextoCompleto(m.PressaoAtm);
    s0[C::Temperatura] = TextoCompleto(m.TemperaturaAmbiente);
    s0[C::DataCriacao] = DataHora();
    s0[C::DataModificacao] = s0[C::DataCriacao];
    s0[C::Serie] = m.SerieBanco;
}

} // namespace

EntradasArquivoTeste MontaEntradasArquivo(const cEnlace& enlace, const cConfig& config, int numOrificios)
{
    EntradasArquivoTeste e;
    e.NumeroSerie = enlace.NumeroSerie;
    for (int i = 1; i <= numOrificios && i <= 6; ++i) e.FatoresOrificio << config.FatorOrificio[size_t(i)];
    return e;
}

cSequenciaTeste::cSequenciaTeste(cEnlace& enlace, cVariaveis& variaveis, cConfig& config, cRegistrosTeste& registros,
                                 cMedicao& medicao, cControlePressao& controle, cDiscoOrificios& disco,
                                 cFlagTeste& flag, cAvisos& avisos, QObject* pai)
    : QObject(pai), m_enlace(enlace), m_variaveis(variaveis), m_config(config), m_registros(registros),
      m_medicao(medicao), m_controle(controle), m_disco(disco), m_flag(flag), m_avisos(avisos)
{
    m_timerAmostra.setInterval(10);
    m_timerAmostra.setTimerType(Qt::PreciseTimer);
    connect(&m_timerAmostra, &QTimer::timeout, this, &cSequenciaTeste::PassoAmostragem);
    m_timerVarredura.setSingleShot(true);
    connect(&m_timerVarredura, &QTimer::timeout, this, [this] {
        // The wait between pressures is over: the fan must still run.
        if (m_estadoVarredura != EstadoVarredura::AguardandoIntervalo) return;
        if (SequenciaParada()) TerminaVarredura();
        else AplicaPressaoVarredura();
    });
    // The fan, the bench and the data end a capture or a sweep as soon as they change: looked
    // at once the handler that changed them has finished (the overflow protection first turns
    // the disc and counts its pause).
    auto avalia = [this] { QTimer::singleShot(0, this, &cSequenciaTeste::AvaliaInterrupcoes); };
    connect(&m_controle, &cControlePressao::fluxoLigadoMudou, this, avalia);
    connect(&m_enlace, &cEnlace::comunicacaoCaiu, this, avalia);
    connect(&m_enlace, &cEnlace::adaptadorRemovido, this, avalia);
    connect(&m_medicao, &cMedicao::validadeMudou, this, avalia);
    connect(&m_disco, &cDiscoOrificios::reinicioTerminou, this, avalia);
}

void cSequenciaTeste::ArmaTeste(const cDefinicaoTeste& d)
{
    m_dinamico = d.Dinamico;
    m_registros.DadosTeste[C::SlotNovoTeste][C::AberturaGraus] = d.LevanteEmGraus ? QStringLiteral("1") : QString();
    NumPontos = qBound(0, d.NumPontos, C::UltimaLinha);
    AreaValvulaAtual = d.AreaValvula;
    ListaPressoes.fill(0);
    ListaLevantesMM.fill(0);
    ListaLD.fill(0);
    for (size_t i = 0; i < d.ListaPressoes.size() && i + 1 < ListaPressoes.size(); ++i) ListaPressoes[i + 1] = d.ListaPressoes[i];
    for (size_t i = 0; i < d.ListaLevantesMM.size() && i + 1 < ListaLevantesMM.size(); ++i)
        ListaLevantesMM[i + 1] = d.ListaLevantesMM[i];
    for (size_t i = 0; i < d.ListaLD.size() && i + 1 < ListaLD.size(); ++i) ListaLD[i + 1] = d.ListaLD[i];
    // A static test holds one pressure, a dynamic one one opening, for every point.
    if (!m_dinamico) ListaPressoes.fill(d.ListaPressoes.empty() ? 0 : d.ListaPressoes.front());
    else ListaLevantesMM.fill(d.ListaLevantesMM.empty() ? 0 : d.ListaLevantesMM.front());
    // A test taken on a measured lift keeps its plan and tolerance beside the file.
    auto& novo = m_registros.DadosTeste[C::SlotNovoTeste];
    novo[C::SensorLevante].clear();
    novo[C::LevantesPlanejados].clear();
    novo[C::ToleranciaLevante].clear();
    if (UsaLevanteMedido()) {
        QStringList plano;
        for (int i = 1; i <= NumPontos; ++i) plano << QString::number(ListaLevantesMM[size_t(i)], 'g', 10);
        novo[C::SensorLevante] = Sensor->Nome();
        novo[C::LevantesPlanejados] = plano.join(QLatin1Char(';'));
        novo[C::ToleranciaLevante] = QString::number(Sensor->ToleranciaMM(), 'g', 6);
    }
    // Numbering never carries over from a test left unfinished.
    PontoAtual = 0;
    m_corridasEmpurradas = false;
    m_flag.TesteEmAndamento = true;
    m_disco.SteperOrificio(1);
    m_controle.ModoControle = 3;
    m_controle.TextoSetPoint = TextoPressao(ListaPressoes[1]);
    m_controle.AplicaSetPoint();
}

void cSequenciaTeste::ConvertePressoes(const QString& de, const QString& para)
{
    for (double& p : ListaPressoes) p = ConvertePressaoEntre(p, de, para);
}

bool cSequenciaTeste::UsaLevanteMedido() const
{
    return Sensor && Sensor->Ativo() && m_registros.DadosTeste[C::SlotNovoTeste][C::AberturaGraus].isEmpty();
}

double cSequenciaTeste::LevantePlanejadoProximo() const
{
    return ListaLevantesMM[size_t(qBound(1, PontoAtual + 1, int(ListaLevantesMM.size()) - 1))];
}

void cSequenciaTeste::SolicitaCaptura(bool noLevante)
{
    // One capture at a time: a second request inside the first's sampling is ignored.
    if (Capturando()) return;
    if (m_controle.Estabilizacao < 10 || !CapturaLiberada) return;
    if (!m_flag.TesteEmAndamento || !m_controle.FluxoLigado) return;
    // The plate of a calibration is on the bench, not the head.
    if (m_flag.ContadorCalibracao != 0) return;
    // A point is never taken from values that are not live (a lost bench, an unplugged adapter).
    if (m_enlace.BancoDesconectado() || !m_medicao.DadosValidos()) return;
    CapturaLiberada = false;
    emit reiniciaTimerStatus();
    if (m_medicao.FirmwareDesatualizado) {
        m_avisos.MostraAviso(QStringLiteral("ATUALIZAÇÃO DE FIRMWARE NECESSÁRIA\r\n\r\nENSAIO CANCELADO"), 15);
        return;
    }
    m_flag.DefineFlagTeste(QStringLiteral("Adquirindo!!!"), 0x0000FF00);
    m_capturaNoLevante = noLevante;
    PegarVariaveisAgora();
}

QString cSequenciaTeste::MotivoSemCaptura() const
{
    if (Capturando())
        return m_estadoCaptura == EstadoCaptura::Amostrando ? QStringLiteral("Captura já em andamento.")
                                                            : QStringLiteral("O teste está sendo gravado.");
    if (!m_flag.TesteEmAndamento) return QStringLiteral("Nenhum teste definido: Novo Teste (Ctrl+N) define os pontos.");
    if (m_flag.ContadorCalibracao != 0) return QStringLiteral("Calibração em andamento: a captura volta depois dela.");
    if (m_enlace.BancoDesconectado() || !m_medicao.DadosValidos())
        return QStringLiteral("Sem leituras do banco: nenhum ponto é capturado sem dados ao vivo.");
    if (!m_controle.FluxoLigado) return QStringLiteral("Ventilador desligado: pressione \"I\" para ligá-lo.");
    if (m_controle.Estabilizacao < 10)
        return QStringLiteral("Fluxo ainda instável (%1 de 10): aguarde estabilizar.").arg(qBound(0, m_controle.Estabilizacao, 10));
    if (!CapturaLiberada) return QStringLiteral("Captura liberada em instantes: pressione Espaço de novo.");
    if (UsaLevanteMedido() && !std::isfinite(Sensor->LevanteMM()))
        return QStringLiteral("Sem leitura do levante medido (%1): o ponto não é capturado.").arg(Sensor->Motivo());
    return {};
}

bool cSequenciaTeste::CapturaDoOperador()
{
    const QString motivo = MotivoSemCaptura();
    if (!motivo.isEmpty()) {
        emit capturaRecusada(motivo);
        m_avisos.MostraAviso(motivo, 2.5);
        return false;
    }
    if (UsaLevanteMedido()) {
        const double medido = Sensor->LevanteMM(), planejado = LevantePlanejadoProximo();
        if (!Sensor->DentroDaTolerancia(medido, planejado)) {
            const QString u = QStringLiteral(" ") + UnidadeComprimento;
            const QString pergunta =
                QStringLiteral("O levante medido (%1) está fora da tolerância do planejado (%2 ± %3).\r\n\r\n"
                               "Registrar o ponto no levante medido?\r\n\r\n"
                               "Sim: o ponto fica com o levante medido.  Não: ajuste o levante e pressione Espaço.")
                    .arg(TextoComprimento(medido) + u, TextoComprimento(planejado) + u,
                         TextoComprimento(Sensor->ToleranciaMM()) + u);
            // Asked without blocking; the answer's capture checks everything again.
            m_avisos.PerguntaSemEsperar(pergunta, true, this, [this](bool sim) {
                if (sim) SolicitaCaptura();
            });
            return false;
        }
    }
    SolicitaCaptura();
    return Capturando();
}

void cSequenciaTeste::PegarVariaveisAgora()
{
    m_estadoCaptura = EstadoCaptura::Amostrando;
    // Older tests move down once per test, even when its first capture was cut short.
    if (PontoAtual == 0 && !m_corridasEmpurradas) {
        m_corridasEmpurradas = true;
        TrataInicioTeste();
    }
    m_linhaCaptura = PontoAtual + 1;
    m_somaP = m_somaQ = m_somaL = 0;
    m_amostra = 0;
    m_levanteMedido = UsaLevanteMedido();
    m_relogioCaptura.start();
    // The first sample now, the second a second later, the others 100 ms apart.
    m_prazoAmostra = 1000;
    PassoAmostragem();
    if (m_estadoCaptura == EstadoCaptura::Amostrando) m_timerAmostra.start();
}

void cSequenciaTeste::PassoAmostragem()
{
    if (m_estadoCaptura != EstadoCaptura::Amostrando) return;
    // A fan switched off, a bench lost, frozen data or a test given up ends the capture
    // instead of waiting for ever.
    // A calibration or a bench whose own block says its fan stopped ends it too: every sample of
    // a point is taken with the fan running.
    if (!m_controle.FluxoLigado || m_enlace.BancoDesconectado() || !m_medicao.DadosValidos() || !m_flag.TesteEmAndamento ||
        m_flag.ContadorCalibracao != 0 || m_medicao.VentiladorParadoNoBloco()) {
        InterrompeCaptura();
        return;
    }
    const qint64 agora = m_relogioCaptura.elapsed();
    if (m_amostra > 0) {
        // Sampling pauses while the flow is unstable.
        if (m_controle.Estabilizacao < 10) m_prazoAmostra = agora + 100;
        if (agora < m_prazoAmostra) return;
        m_prazoAmostra = agora + 100;
    }
    if (m_amostra >= 10) {
        m_timerAmostra.stop();
        m_flag.AmostrasCaptura = 0;
        // The next point waits for the flow to be judged stable again.
        m_controle.Estabilizacao = 0;
        emit amostra(0);
        RegistraPonto();
        return;
    }
    const cMedicoes& m = m_medicao.Medicoes;
    if (m_levanteMedido) {
        // Every sample has its lift: none, or (hands-free) one off the plan, and there is no point.
        const double levante = Sensor->LevanteMM();
        if (!std::isfinite(levante)) {
            InterrompeCaptura(QStringLiteral("Captura interrompida: sem leitura do levante medido (%1); o ponto não foi registrado.")
                                  .arg(Sensor->Motivo()));
            return;
        }
        if (m_capturaNoLevante && !m_dinamico && !Sensor->DentroDaTolerancia(levante, ListaLevantesMM[size_t(m_linhaCaptura)])) {
            InterrompeCaptura(QStringLiteral("O levante saiu da tolerância durante a amostragem: o ponto não foi registrado."));
            return;
        }
        m_somaL += levante;
    }
    m_somaP += m.Calibrado[0];
    m_somaQ += m.FluxoMedido;
    ++m_amostra;
    m_flag.AmostrasCaptura = m_amostra;
    emit amostra(m_amostra);
}

void cSequenciaTeste::InterrompeCaptura(const QString& motivo)
{
    m_timerAmostra.stop();
    m_estadoCaptura = EstadoCaptura::Livre;
    m_flag.AmostrasCaptura = 0;
    m_controle.Estabilizacao = 0;
    emit amostra(0);
    if (!motivo.isEmpty()) {
        // Said by the prompt and the state line; hands-free goes on once the lift is right.
        RegistraEvento(motivo);
        emit capturaSemPonto(motivo);
        if (!m_capturaNoLevante) m_avisos.MostraAviso(motivo, 3);
        return;
    }
    RegistraEvento(QStringLiteral("Captura interrompida: ventilador desligado ou banco perdido"));
    m_avisos.MostraAviso(QStringLiteral("Captura interrompida: o ponto não foi registrado."), 3);
}

void cSequenciaTeste::RegistraPonto()
{
    const int r = m_linhaCaptura;
    PontoAtual = r;

    // The point, in base units, into the live slot and slot 0.
    const cMedicoes& m = m_medicao.Medicoes;
    auto& a = m_registros.PontosTeste[C::SlotAquisicao];
    const size_t k = size_t(r);
    a[20][k] = m.Calibrado[0];
    a[21][k] = m.Calibrado[1];
    a[22][k] = m_config.GanhoEntrada[2] * m.PressaoAuxBruta + m_config.OffsetEntrada[2];
    a[23][k] = m.Calibrado[3];
    a[24][k] = m.Calibrado[4];
    a[26][k] = r;
    a[27][k] = m_somaP / 10;
    a[28][k] = m_somaQ / 10;
    a[29][k] = ListaLevantesMM[k];
    a[30][k] = m_disco.FluxoNominalOrificio[size_t(qBound(1, m_disco.OrificioAtual, 6))];
    a[31][k] = m_registros.DadosTeste[C::SlotNovoTeste][C::Modo] == QStringLiteral("Estático") ? ListaLD[k] : 0;
    if (m_levanteMedido && m_amostra > 0) {
        // The point is where the valve was: the mean measured lift, and its L/D on the same valve.
        const double medido = m_somaL / m_amostra;
        if (a[31][k] != 0 && ListaLevantesMM[k] > 0) a[31][k] *= medido / ListaLevantesMM[k];
        a[29][k] = medido;
    }
    a[32][k] = m.VelocidadePorta;
    a[33][k] = m.FluxoCorrigidoAtual;
    a[34][k] = m_config.DentesSwirl > 0 ? m.ContagemSwirl / m_config.DentesSwirl : 0;
    a[35][k] = FluxoPorArea(a[28][k], AreaValvulaAtual);
    for (int v = 20; v <= 35; ++v)
        if (v != 25) m_registros.PontosTeste[0][size_t(v)][k] = a[size_t(v)][k];
    // The live slot's openings are what the armed test's are (degrees or a length).
    for (int campo : {C::AberturaGraus, C::SensorLevante, C::LevantesPlanejados, C::ToleranciaLevante})
        m_registros.DadosTeste[0][campo] = m_registros.DadosTeste[C::SlotNovoTeste][campo];
    m_registros.UltimoPonto[0] = r;
    GravaRecuperacao();

    PontoCapturado = true;
    emit pontoCapturado(r);
    if (r < NumPontos) {
        m_estadoCaptura = EstadoCaptura::Livre;
        if (m_estadoVarredura == EstadoVarredura::AguardandoCaptura && !PlanejaOrificio(r))
            QTimer::singleShot(0, this, &cSequenciaTeste::PassoVarredura);
        return;
    }
    PontoAtual = 0;
    m_corridasEmpurradas = false;
    m_estadoCaptura = EstadoCaptura::Gravando;
    m_controle.LigaDesligaFluxo(true);
    m_flag.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
    CompletaCabecalho(m_registros, m_medicao.Medicoes);
    m_flag.TesteEmAndamento = false;
    m_disco.SteperOrificio(1);
    // Saved first: success is announced only for a test that is on disk.
    GravaTesteFinal(true);
}

namespace {
// Passes everything on, but answers a question itself and keeps its text: the sequence asks it
// again without blocking.
class cAvisosSemPergunta : public cAvisos
{
public:
    cAvisosSemPergunta(cAvisos& destino, bool resposta) : m_destino(destino), m_resposta(resposta) {}
    QString pergunta;
    void MostraAviso(const QString& t, double tempo) override { m_destino.MostraAviso(t, tempo); }
    void MostraTexto(const QString& t) override { m_destino.MostraTexto(t); }
    void AtualizaTexto(const QString& t) override { m_destino.AtualizaTexto(t); }
    void FechaAviso() override { m_destino.FechaAviso(); }
    void MostraAvisoPermanente(const QString& t) override { m_destino.MostraAvisoPermanente(t); }
    void FechaAvisoPermanente() override { m_destino.FechaAvisoPermanente(); }
    void Mensagem(const QString& t) override { m_destino.Mensagem(t); }
    bool Pergunta(const QString& t) override
    {
        pergunta = t;
        return m_resposta;
    }
    QString DialogoArquivo(const QString&, ModoDialogo, const QString&) override { return {}; }

private:
    cAvisos& m_destino;
    bool m_resposta;
};
} // namespace

void cSequenciaTeste::GravaTesteFinal(bool primeira)
{
    m_estadoCaptura = EstadoCaptura::Gravando;
    m_registros.CorridaAtual = 0;
    cAvisosSemPergunta avisos(m_avisos, !primeira);
    const ResultadoArquivo r =
        GravaArquivoTeste(m_registros, false, false, MontaEntradasArquivo(m_enlace, m_config, m_disco.NumOrificios), avisos);
    if (r == ResultadoArquivo::Concluido) {
        ConcluiTeste(true);
        return;
    }
    if (!(primeira && r == ResultadoArquivo::Cancelado && !avisos.pergunta.isEmpty())) {
        PerguntaRegravar();
        return;
    }
    // The writing asked something (its folder is gone): asked now, without holding anything up.
    m_estadoCaptura = EstadoCaptura::PerguntandoGravacao;
    m_avisos.PerguntaSemEsperar(avisos.pergunta, false, this, [this](bool sim) {
        if (m_estadoCaptura != EstadoCaptura::PerguntandoGravacao) return;
        if (sim) GravaTesteFinal(false);
        else PerguntaRegravar();
    });
}

void cSequenciaTeste::PerguntaRegravar()
{
    m_estadoCaptura = EstadoCaptura::PerguntandoGravacao;
    m_avisos.PerguntaSemEsperar(QStringLiteral("O teste não foi gravado. Os pontos continuam na tela.\n"
                                               "Tentar gravar novamente?"),
                                false, this, [this](bool sim) {
                                    if (m_estadoCaptura != EstadoCaptura::PerguntandoGravacao) return;
                                    if (!sim) {
                                        ConcluiTeste(false);
                                        return;
                                    }
                                    GravaTesteFinal(true);
                                });
}

void cSequenciaTeste::ConcluiTeste(bool salvo)
{
    m_estadoCaptura = EstadoCaptura::Livre;
    if (salvo) {
        ApagaRecuperacao();
        emit testeSalvo();
        // Announced without covering the work, naming the file.
        const auto& s0 = m_registros.DadosTeste[0];
        m_avisos.Notifica(QStringLiteral("Teste salvo: ") + s0[C::NomeArquivo]);
    }
    emit fimTeste(salvo);
    if (m_estadoVarredura != EstadoVarredura::Parada) QTimer::singleShot(0, this, &cSequenciaTeste::PassoVarredura);
}

void cSequenciaTeste::TrataInicioTeste()
{
    // Older tests move down; the live test takes slot 0 with nothing of another test in it.
    emit inicioTeste();
}

bool cSequenciaTeste::IniciaSequenciaDinamica()
{
    if (!m_flag.TesteEmAndamento || !m_dinamico || PontoDinamico != 0 || m_estadoVarredura != EstadoVarredura::Parada)
        return false;
    // While the sweep runs, an overflow stops the fan and turns the disc. Hands-free, the fan
    // comes back by itself and the sweep goes on at the same point; otherwise the sweep pauses
    // and the operator resumes it with "I".
    m_religavaAposOverflow = m_disco.ReligaAposOverflow;
    m_disco.ReligaAposOverflow = m_config.MaosLivres.CapturaAutomatica;
    m_motivoPausa.clear();
    m_pausasAntes = m_disco.PausasPorOverflow;
    // Only the "I" just pressed may switch the fan on; once it ran, a fan that goes off (by "O",
    // the overflow protection or a lost bench) ends the sweep. A fan command given meanwhile
    // takes the operator's word away from the "I".
    m_pedidoDoOperador = true;
    m_comandosNoInicio = m_controle.ComandosVentilador;
    m_estadoVarredura = EstadoVarredura::AguardandoIntervalo;
    PassoVarredura();
    return true;
}

bool cSequenciaTeste::SequenciaParada() const
{
    return !m_controle.FluxoLigado || !m_flag.TesteEmAndamento || m_enlace.BancoDesconectado() ||
           m_flag.ContadorCalibracao != 0;
}

void cSequenciaTeste::PassoVarredura()
{
    if (m_estadoVarredura == EstadoVarredura::Parada) return;
    // After a pause the sweep goes on from the next point, not from its first pressure.
    const int j = PontoAtual + 1;
    if (j > NumPontos || !m_flag.TesteEmAndamento) {
        TerminaVarredura();
        return;
    }
    // A fan switched off ends the sweep, even right after a capture; one the protection stopped
    // for a larger orifice is waited for.
    if (PontoDinamico != 0 && !m_controle.FluxoLigado) {
        if (m_disco.ReinicioPendente()) AguardaReinicio(EstadoVarredura::AguardandoIntervalo);
        else TerminaVarredura();
        return;
    }
    PontoDinamico = j;
    PontoCapturado = false;
    // Set-points stay 12 s apart; the wait ends at once when the fan goes off, the test is
    // given up or the bench is lost.
    if (m_ultimoPassoDinamico.isValid() && m_ultimoPassoDinamico.elapsed() < 12000) {
        const qint64 resta = 12000 - m_ultimoPassoDinamico.elapsed();
        auto aguarda = [this, resta] {
            m_pedidoDoOperador = false;
            m_estadoVarredura = EstadoVarredura::AguardandoIntervalo;
            m_timerVarredura.start(int(qMax<qint64>(0, resta)));
        };
        // "I" is obeyed now, at the set-point in force; the next pressure follows in time.
        LigaESegue(aguarda);
        return;
    }
    AplicaPressaoVarredura();
}

void cSequenciaTeste::LigaESegue(const std::function<void()>& seguir)
{
    if (m_controle.FluxoLigado) {
        m_pedidoDoOperador = false;
        seguir();
        return;
    }
    // Only the "I" that started the sweep may switch the fan on, and only before any other fan
    // command came.
    const bool pode = m_pedidoDoOperador && m_controle.ComandosVentilador == m_comandosNoInicio;
    m_pedidoDoOperador = false;
    if (!pode) {
        TerminaVarredura();
        return;
    }
    m_estadoVarredura = EstadoVarredura::LigandoVentilador;
    m_controle.LigaDesligaFluxo(false, [this, seguir](bool ok) {
        if (m_estadoVarredura != EstadoVarredura::LigandoVentilador) return;
        if (!ok || !m_flag.TesteEmAndamento) TerminaVarredura();
        else seguir();
    });
}

void cSequenciaTeste::AplicaPressaoVarredura()
{
    const int j = PontoDinamico;
    m_ultimoPassoDinamico.restart();
    m_controle.ModoControle = 3;
    m_controle.TextoSetPoint = TextoPressao(ListaPressoes[size_t(j)]);
    // The set-point is sent twice when the bench did not acknowledge the first.
    m_controle.AplicaSetPoint(2);
    LigaESegue([this] { AguardaCapturaVarredura(); });
}

void cSequenciaTeste::AguardaCapturaVarredura()
{
    // The operator captures the point as usual; "O" ends the sweep (the test stays).
    m_controle.Estabilizacao = 0;
    m_estadoVarredura = EstadoVarredura::AguardandoCaptura;
}

bool cSequenciaTeste::PlanejaOrificio(int r)
{
    const double p = m_somaP / 10;
    const double q = m_somaQ / 10;
    if (!(p > 0.5) || !(q > 0)) return false;
    double maior = 0;
    int pontoMaior = 0;
    for (int j = r + 1; j <= NumPontos && j < int(ListaPressoes.size()); ++j) {
        const double pj = PressaoEmPolH2O(ListaPressoes[size_t(j)], UnidadePressaoTeste);
        if (pj > maior) {
            maior = pj;
            pontoMaior = j;
        }
    }
    if (maior <= p) return false;
    const double previsto = q * std::sqrt(maior / p);
    const int n = m_disco.OrificioParaFluxo(previsto);
    if (n <= m_disco.OrificioAtual) return false;
    const bool religa = m_disco.ReligaAposOverflow;
    RegistraEvento(QStringLiteral("Varredura: fluxo previsto de %1 Cfm a %2 PolH2O; orificio %3")
                       .arg(previsto, 0, 'f', 1)
                       .arg(maior, 0, 'f', 1)
                       .arg(n));
    m_disco.TrocaOrificioParado(n, religa);
    if (religa) {
        AguardaReinicio(EstadoVarredura::AguardandoIntervalo);
        return true;
    }
    m_motivoPausa = QStringLiteral("O fluxo previsto para o ponto %1 (%2 %3 a %4 %5) passa da capacidade do orifício.\n"
                                   "O ventilador foi desligado e o disco passou ao orifício de %6 Cfm.\n"
                                   "Ensaio dinâmico pausado: pressione \"I\" para continuar no ponto %7.")
                        .arg(pontoMaior)
                        .arg(FormataNumero(ConverteFluxo(previsto), 1), UnidadeFluxo,
                             TextoPressaoTeste(ListaPressoes[size_t(pontoMaior)]), UnidadePressaoTeste)
                        .arg(m_disco.FluxoNominalOrificio[size_t(n)])
                        .arg(PontoAtual + 1);
    TerminaVarredura();
    return true;
}

void cSequenciaTeste::AguardaReinicio(EstadoVarredura depois)
{
    m_timerVarredura.stop();
    m_estadoAposReinicio = depois;
    m_estadoVarredura = EstadoVarredura::AguardandoReinicio;
}

void cSequenciaTeste::TerminaVarredura()
{
    if (m_estadoVarredura == EstadoVarredura::Parada && PontoDinamico == 0) return;
    m_timerVarredura.stop();
    m_estadoVarredura = EstadoVarredura::Parada;
    PontoDinamico = 0;
    m_disco.ReligaAposOverflow = m_religavaAposOverflow;
    if (m_controle.FluxoLigado && !m_flag.TesteEmAndamento) m_controle.LigaDesligaFluxo(true);
    if (!m_motivoPausa.isEmpty()) {
        if (m_flag.TesteEmAndamento) {
            RegistraEvento(QStringLiteral("Ensaio dinamico pausado para troca de orificio"));
            m_avisos.MostraAviso(m_motivoPausa, 10);
        }
        m_motivoPausa.clear();
        m_pausasAntes = m_disco.PausasPorOverflow;
    } else if (m_disco.PausasPorOverflow != m_pausasAntes && m_flag.TesteEmAndamento) {
        const int n = qBound(1, m_disco.OrificioAtual, 6);
        RegistraEvento(QStringLiteral("Ensaio dinamico pausado por overFlow"));
        m_avisos.MostraAviso(QStringLiteral("O fluxo passou da capacidade do orifício. O disco passou ao orifício de "
                                            "%1 Cfm.\nEnsaio dinâmico pausado: pressione \"I\" para continuar "
                                            "no ponto %2.")
                                 .arg(m_disco.FluxoNominalOrificio[size_t(n)])
                                 .arg(PontoAtual + 1),
                             10);
    }
}

void cSequenciaTeste::AvaliaInterrupcoes()
{
    if (m_estadoCaptura == EstadoCaptura::Amostrando) PassoAmostragem();
    switch (m_estadoVarredura) {
    case EstadoVarredura::Parada: break;
    case EstadoVarredura::LigandoVentilador:
        // The fan is not on yet: only the test, the bench or a calibration ends this wait.
        if (!m_flag.TesteEmAndamento || m_enlace.BancoDesconectado() || m_flag.ContadorCalibracao != 0)
            TerminaVarredura();
        break;
    case EstadoVarredura::AguardandoIntervalo:
    case EstadoVarredura::AguardandoCaptura:
        // The protection stopped the fan for a larger orifice and brings it back: wait for it.
        if (!m_controle.FluxoLigado && m_disco.ReinicioPendente() && m_flag.TesteEmAndamento &&
            !m_enlace.BancoDesconectado() && m_flag.ContadorCalibracao == 0) {
            AguardaReinicio(m_estadoVarredura);
            break;
        }
        if (SequenciaParada()) TerminaVarredura();
        break;
    case EstadoVarredura::AguardandoReinicio:
        if (!m_flag.TesteEmAndamento || m_enlace.BancoDesconectado() || m_flag.ContadorCalibracao != 0) {
            TerminaVarredura();
        } else if (m_controle.FluxoLigado && !m_disco.ReinicioPendente()) {
            // Back on: the same point again (its set-point is in force), or the next one.
            if (m_estadoAposReinicio == EstadoVarredura::AguardandoCaptura) AguardaCapturaVarredura();
            else {
                m_estadoVarredura = EstadoVarredura::AguardandoIntervalo;
                PassoVarredura();
            }
        } else if (!m_disco.ReinicioPendente()) {
            // The restart was cancelled ("O", "I") or refused: the operator decides.
            TerminaVarredura();
        }
        break;
    }
}

void cSequenciaTeste::Encerra()
{
    m_timerAmostra.stop();
    m_timerVarredura.stop();
    if (m_estadoCaptura == EstadoCaptura::Amostrando) {
        m_estadoCaptura = EstadoCaptura::Livre;
        m_flag.AmostrasCaptura = 0;
    }
    m_estadoVarredura = EstadoVarredura::Parada;
    PontoDinamico = 0;
}

void cSequenciaTeste::AbandonaTeste()
{
    m_flag.TesteEmAndamento = false;
    PontoAtual = 0;
    m_corridasEmpurradas = false;
    ApagaRecuperacao();
    AvaliaInterrupcoes();
}

QString cSequenciaTeste::CaminhoRecuperacao()
{
    return RaizDados() + QStringLiteral("Config/TesteInterrompido.stf");
}

void cSequenciaTeste::GravaRecuperacao()
{
    // A copy, so the live slot keeps its own folder and name.
    auto copia = std::make_unique<C>(m_registros);
    CompletaCabecalho(*copia, m_medicao.Medicoes);
    QDir().mkpath(RaizDados() + QStringLiteral("Config"));
    copia->DadosTeste[0][C::Pasta] = RaizDados() + QStringLiteral("Config/");
    copia->DadosTeste[0][C::NomeArquivo] = QStringLiteral("TesteInterrompido.stf");
    copia->CorridaAtual = 0;
    copia->ExportandoCsv = false;
    cAvisosRegistrados silencio;
    const auto r = GravaArquivoTeste(*copia, true, false, MontaEntradasArquivo(m_enlace, m_config, m_disco.NumOrificios),
                                     silencio);
    if (r != ResultadoArquivo::Concluido) RegistraEvento(QStringLiteral("Falha ao gravar o arquivo de recuperacao"));
}

void cSequenciaTeste::ApagaRecuperacao() { QFile::remove(CaminhoRecuperacao()); }

QString cSequenciaTeste::CaminhoRecuperacaoOferecida()
{
    return RaizDados() + QStringLiteral("Config/TesteInterrompidoOferecido.stf");
}

void cSequenciaTeste::OfereceRecuperacao()
{
    // Set aside while the question is open, so a test begun meanwhile keeps its own recovery
    // file; one set aside by a run that ended before the answer is offered first.
    const QString caminho = CaminhoRecuperacaoOferecida();
    if (!QFile::exists(caminho)) {
        if (!QFile::exists(CaminhoRecuperacao())) return;
        if (!QFile::rename(CaminhoRecuperacao(), caminho)) {
            RegistraEvento(QStringLiteral("Arquivo de recuperacao nao pode ser separado"));
            return;
        }
        QFile::remove(CaminhoNotaTeste(caminho));
        QFile::rename(CaminhoNotaTeste(CaminhoRecuperacao()), CaminhoNotaTeste(caminho));
    }
    auto lido = std::make_unique<C>();
    lido->Inicializa();
    lido->ArquivoPendente = caminho;
    lido->CorridaAtual = 0;
    cAvisosRegistrados silencio;
    if (CarregaArquivoTeste(*lido, {}, silencio) != ResultadoArquivo::Concluido) {
        RegistraEvento(QStringLiteral("Arquivo de recuperacao ilegivel: descartado"));
        QFile::remove(caminho);
        return;
    }
    const int pontos = int(lido->UltimoPonto[0]);
    // Asked without holding the start-up: the link and the screen come up meanwhile.
    m_avisos.PerguntaSemEsperar(QStringLiteral("Um teste foi interrompido antes de ser gravado (%1 ponto(s)).\n"
                                               "Deseja guardá-lo?")
                                    .arg(pontos),
                                false, this, [this](bool sim) { GuardaRecuperacao(sim); });
}

void cSequenciaTeste::GuardaRecuperacao(bool guardar)
{
    const QString caminho = CaminhoRecuperacaoOferecida();
    if (!QFile::exists(caminho)) return;
    if (!guardar) {
        QFile::remove(caminho);
        return;
    }
    // Kept as a normal test file next to where the next test goes, under a free name.
    QString pasta = m_registros.DadosTeste[C::SlotNovoTeste][C::Pasta];
    if (pasta.isEmpty() || !QDir(pasta).exists()) pasta = RaizDados();
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\'))) pasta += QLatin1Char('/');
    QString nome = QStringLiteral("Teste_Recuperado.stf");
    int voltas = 0;
    while (QFile::exists(pasta + nome) && ++voltas < 100000) nome = ProximoNome(nome);
    if (!QFile::copy(caminho, pasta + nome)) {
        m_avisos.Mensagem(QStringLiteral("Não foi possível guardar o teste interrompido em ") + pasta + nome);
        return;
    }
    // A degrees test keeps its note beside it.
    if (QFile::exists(CaminhoNotaTeste(caminho))) QFile::copy(CaminhoNotaTeste(caminho), CaminhoNotaTeste(pasta + nome));
    QFile::remove(caminho);
    QFile::remove(CaminhoNotaTeste(caminho));
    m_avisos.MostraAviso(QStringLiteral("O teste interrompido foi guardado como ") + pasta + nome, 5);
}
