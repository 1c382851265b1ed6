/*
 * Orifice calibration and sensor zeroing for the flow bench. A calibration moves m_estado from
 * Parada to PerguntandoPlaca (a question that does not block), then to LigandoVentilador (plate
 * set-point applied, fan started), then to Calibrando. m_flag.ContadorCalibracao holds its
 * progress, and a nonzero count is what Calibrando() tests. PassoCalibracao raises the count on
 * stable ticks, and TerminaCalibracao computes nominal/measured and lets the operator keep or drop
 * it. A fan stop in the middle cancels. PerguntaFatoresSalvos asks once per run whether saved
 * factors stay, and ZeraSensores makes the current pressures read zero.
 */
#include "flow/calibracao.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "flow/controle.h"
#include "flow/disco.h"
#include "flow/flagteste.h"
#include "flow/medicao.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <cmath>

namespace {
const QString FimLinha = QStringLiteral("\r\n");
constexpr quint32 CorCalibrando = 0x000080FF;
} // namespace

cCalibracao::cCalibracao(cConfig& config, cMedicao& medicao, cControlePressao& controle, cDiscoOrificios& disco,
                         cFlagTeste& flag, cAvisos& avisos, QObject* pai)
    : QObject(pai), m_config(config), m_medicao(medicao), m_controle(controle), m_disco(disco), m_flag(flag),
      m_avisos(avisos)
{
    // The fan stopping (by "O", a lost bench or a refused start) ends a calibration unfinished.
    connect(&m_controle, &cControlePressao::fluxoLigadoMudou, this, [this] {
        // This fires on every fan change. TerminaCalibracao clears the counter before it stops the
        // fan, so a normal end does not come here as a cancel.
        if (Calibrando() && !m_controle.FluxoLigado) CancelaCalibracao();
    });
}

bool cCalibracao::Calibrando() const { return m_flag.ContadorCalibracao != 0; }

// Factors are always shown with three decimals, in the questions as well as the notices.
QString cCalibracao::TextoFator(double fator) { return FormataNumero(fator, 3); }

QString cCalibracao::TextoProgresso() const
{
    if (!Calibrando()) return {};
    // The orifice index is clamped to 1..6 before it is used as an index, here and in the other
    // methods.
    const int orificio = qBound(1, m_disco.OrificioAtual, 6);
    const int nominal = m_disco.FluxoNominalOrificio[size_t(orificio)];
    const QString alvo = QStringLiteral("placa de %1 Cfm a ").arg(nominal) + FormataNumero(ConvertePressao(PressaoPlaca), 1) +
                         QLatin1Char(' ') + UnidadePressaoTeste;
    if (m_estado == Estado::LigandoVentilador) return alvo + QStringLiteral(": ligando o ventilador");
    // The counter runs from 1 to PassosCalibracao, so the percent is 100*(c-1)/(P-1); for example,
    // if PassosCalibracao were 11, a count of 6 would give 50 %.
    const int pct = qBound(0, int(100.0 * (m_flag.ContadorCalibracao - 1) / (PassosCalibracao - 1)), 100);
    const QString fluxo = FormataNumero(ConverteFluxo(m_medicao.Medicoes.FluxoOrificio), 1) + QLatin1Char(' ') + UnidadeFluxo;
    // This uses the same stability threshold as PassoCalibracao, so the note shows exactly when
    // ticks are not being counted.
    const QString espera = m_controle.Estabilizacao > 10 ? QString() : QStringLiteral(" (aguardando fluxo estável)");
    return alvo + QStringLiteral(": fluxo medido ") + fluxo + QStringLiteral(" — %1 %").arg(pct) + espera;
}

bool cCalibracao::IniciaCalibracao()
{
    // Refused while a question, a run or a pending factor decision is open. A true return only
    // means the question was asked.
    if (m_estado != Estado::Parada || Calibrando() || m_decidindo) return false;
    const int orificio = qBound(1, m_disco.OrificioAtual, 6);
    const int nominal = m_disco.FluxoNominalOrificio[size_t(orificio)];
    m_estado = Estado::PerguntandoPlaca;
    m_avisos.PerguntaSemEsperar(QStringLiteral("Posicione a placa de ") + QString::number(nominal) +
                                    QStringLiteral(" Cfm / 10 PolH2O no banco.\n\n\"Sim\" começa a calibração "
                                                   "com a placa posicionada; \"Não\" cancela."),
                                false, this, [this](bool sim) {
                                    // The state is checked again because a cancel may have come
                                    // while the question was open.
                                    if (m_estado != Estado::PerguntandoPlaca) return;
                                    if (!sim) {
                                        m_estado = Estado::Parada;
                                        return;
                                    }
                                    ComecaCalibracao();
                                });
    return true;
}

void cCalibracao::ComecaCalibracao()
{
    const int orificio = qBound(1, m_disco.OrificioAtual, 6);
    // The counter is set first, so Calibrando() is already true and a fan stop from here on
    // cancels the run.
    m_flag.ContadorCalibracao = 1;
    m_estado = Estado::LigandoVentilador;
    RegistraEvento(QStringLiteral("Calibracao iniciada no orificio %1").arg(orificio));
    emit calibracaoIniciada();
    // The plate is rated at 10 PolH2O; the set-point box shows it in the user's unit, which the
    // stability check compares against.
    const double alvo = ConvertePressao(PressaoPlaca);
    m_controle.ModoControle = 3;
    m_controle.TextoSetPoint =
        std::fabs(alvo - std::round(alvo)) < 1e-9 ? QString::number(qint64(std::round(alvo))) : FormataNumero(alvo, 2);
    m_controle.AplicaSetPoint();
    m_controle.LigaDesligaFluxo(false, [this](bool ok) {
        if (m_estado != Estado::LigandoVentilador) return;
        // A refused fan start cancels the run, restoring the flag and telling the operator.
        if (!ok) {
            CancelaCalibracao();
            return;
        }
        m_estado = Estado::Calibrando;
    });
}

void cCalibracao::PassoCalibracao()
{
    if (!Calibrando()) return;
    m_flag.DefineFlagTeste(QStringLiteral("Calibrando"), CorCalibrando);
    // Only stable ticks count, from the moment ComecaCalibracao set 1, so a run needs
    // PassosCalibracao-1 stable ticks.
    if (m_controle.Estabilizacao > 10) ++m_flag.ContadorCalibracao;
    if (m_flag.ContadorCalibracao >= PassosCalibracao) TerminaCalibracao();
}

void cCalibracao::TerminaCalibracao()
{
    const int orificio = qBound(1, m_disco.OrificioAtual, 6);
    const int nominal = m_disco.FluxoNominalOrificio[size_t(orificio)];
    // The flow of this tick before any factor: the factor replaces the old one, not multiplies it.
    const double medido = m_medicao.Medicoes.FluxoOrificio;
    // Example: a 100 Cfm plate measured at 95 gives 1.0526. A measurement of zero or below gives
    // 0, which the range check below refuses.
    const double fator = medido > 0 ? nominal / medido : 0;
    // Cleared first, so switching the fan off below is the end, not a cancel.
    m_flag.ContadorCalibracao = 0;
    m_estado = Estado::Parada;
    m_controle.LigaDesligaFluxo(true);
    // The factor is accepted only in (0, FatorMaximo]. Even then it is written only if the
    // operator answers "Sim".
    if (medido > 0 && fator > 0 && fator <= FatorMaximo) {
        // The operator sees the new factor beside the old one and chooses.
        const double anterior = m_config.FatorOrificio[size_t(orificio)];
        RegistraEvento(QStringLiteral("Calibracao: orificio %1 fator medido %2").arg(orificio).arg(fator, 0, 'f', 4));
        // The pending decision blocks IniciaCalibracao until the answer comes.
        m_decidindo = true;
        m_flag.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
        m_avisos.PerguntaSemEsperar(
            QStringLiteral("Calibração do orifício de %1 Cfm concluída: fator ").arg(nominal) + TextoFator(fator) +
                QStringLiteral(" (anterior ") + TextoFator(anterior) + QStringLiteral(").\n\nFluxo medido na placa: ") +
                FormataNumero(ConverteFluxo(medido), 1) + QLatin1Char(' ') + UnidadeFluxo +
                QStringLiteral(".\n\n\"Sim\" usa o novo fator; \"Não\" mantém o anterior."),
            false, this, [this, orificio, fator, anterior, nominal](bool usar) {
                m_decidindo = false;
                if (!usar) {
                    RegistraEvento(QStringLiteral("Calibracao: fator anterior mantido"));
                    m_avisos.MostraAviso(QStringLiteral("Fator do orifício de %1 Cfm mantido: ").arg(nominal) +
                                             TextoFator(anterior) + QLatin1Char('.'),
                                         4);
                    return;
                }
                m_config.FatorOrificio[size_t(orificio)] = fator;
                RegistraEvento(QStringLiteral("Calibracao: orificio %1 fator %2").arg(orificio).arg(fator, 0, 'f', 4));
                // The live factor changes only if the same orifice is still selected when the
                // answer comes; the saved table changes either way.
                if (qBound(1, m_disco.OrificioAtual, 6) == orificio) emit fatorMudou(fator);
                emit configuracaoMudou();
                m_avisos.MostraAviso(QStringLiteral("Calibração do orifício de %1 Cfm gravada: fator ").arg(nominal) +
                                         TextoFator(fator) + QLatin1Char('.'),
                                     4);
            });
        // The accepted branch has already set the flag, so it returns here.
        return;
    } else {
        RegistraEvento(QStringLiteral("Calibracao recusada: orificio %1 fluxo %2").arg(orificio).arg(medido));
        m_avisos.MostraAviso(QStringLiteral("Falha na calibração do orifício ") + QString::number(nominal) +
                                 QStringLiteral("Cfm: o fluxo medido (") + FormataNumero(medido, 1) +
                                 QStringLiteral(" Cfm) não corresponde à placa.") + FimLinha +
                                 QStringLiteral("O fator anterior foi mantido."),
                             5);
    }
    m_flag.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
}

void cCalibracao::CancelaCalibracao()
{
    // A no-op when nothing is running, including the fan-stop signal that follows a normal end.
    if (!Calibrando()) return;
    m_flag.ContadorCalibracao = 0;
    m_estado = Estado::Parada;
    RegistraEvento(QStringLiteral("Calibracao cancelada"));
    m_flag.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
    m_avisos.MostraAviso(QStringLiteral("Calibração cancelada: o fator do orifício não foi alterado."), 3);
}

void cCalibracao::PerguntaFatoresSalvos()
{
    // A bench back after a loss is the same run: the choice already made stands.
    if (m_perguntando || m_fatoresDecididos) return;
    const int n = qBound(1, m_disco.NumOrificios, 6);
    QString texto = QStringLiteral("Usar Fatores de Calibração Salvos:") + FimLinha;
    bool algumDiferente = false;
    for (int i = 1; i <= n; ++i) {
        const double f = m_config.FatorOrificio[size_t(i)];
        texto += QString::number(m_disco.FluxoNominalOrificio[size_t(i)]) + QStringLiteral("Cfm = ") + TextoFator(f) + FimLinha;
        // Every orifice in use counts: a factor on the last one is offered like the others.
        if (f != 1) algumDiferente = true;
    }
    // When every factor in use is 1 there is nothing to ask. m_fatoresDecididos stays false then,
    // so a later call checks again.
    if (!algumDiferente) return;
    m_perguntando = true;
    m_avisos.PerguntaSemEsperar(texto, true, this, [this, n](bool manter) {
        m_perguntando = false;
        m_fatoresDecididos = true;
        if (manter) return;
        // "Não" resets every orifice in use to 1, so the current orifice's factor is 1 as well.
        for (int i = 1; i <= n; ++i) m_config.FatorOrificio[size_t(i)] = 1;
        emit fatorMudou(1);
        emit configuracaoMudou();
    });
}

bool cCalibracao::ZeraSensores()
{
    if (!m_medicao.DadosValidos()) {
        m_avisos.MostraAviso(QStringLiteral("Sem leituras do banco: os sensores não foram zerados."), 3);
        return false;
    }
    const cMedicoes& m = m_medicao.Medicoes;
    // Refused only when air really flows (the fan turning), said with the figure; a fan state
    // shown on but not running does not stop a zero.
    if (m.PotenciaMotor > PotenciaComAr) {
        m_avisos.MostraAviso(QStringLiteral("Há ar passando pelo banco (potência do ventilador ") +
                                 FormataNumero(m.PotenciaMotor, 1) +
                                 QStringLiteral(" %).\nDesligue o ventilador (O) e espere ele parar antes de zerar os sensores."),
                             5);
        return false;
    }
    const double bruto[3] = {m.PressaoTesteBruta, m.PressaoFluxoBruta, m.PressaoAuxBruta};
    // Minus gain times raw: the calibrated reading is 0 now whatever the gain.
    for (size_t k = 0; k < 3; ++k) m_config.OffsetEntrada[k] = -m_config.GanhoEntrada[k] * bruto[k];
    RegistraEvento(QStringLiteral("Sensores zerados"));
    emit configuracaoMudou();
    // The readings shown are the Calibrado values already held in Medicoes, the ones the new zero
    // cancels.
    auto leitura = [&](double polH2O) { return FormataNumero(ConvertePressao(polH2O), 2); };
    m_avisos.MostraAviso(QStringLiteral("Sensores zerados: pressão de teste, pressão de fluxo e pressão auxiliar.\n"
                                        "As leituras de agora (") +
                             leitura(m.Calibrado[0]) + QStringLiteral(", ") + leitura(m.Calibrado[1]) + QStringLiteral(" e ") +
                             leitura(m.Calibrado[2]) + QLatin1Char(' ') + UnidadePressaoTeste +
                             QStringLiteral(") passam a ser o zero."),
                         4);
    return true;
}
