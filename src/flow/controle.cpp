// Fan, set-point and PID: everything goes to the controller through its variables.
#include "flow/controle.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "flow/flagteste.h"
#include "flow/medicao.h"
#include "link/enlace.h"
#include "settings/config.h"
#include "settings/unidades.h"
#include "vars/variaveis.h"

#include <QTimer>
#include <cmath>

cControlePressao::cControlePressao(cEnlace& enlace, cVariaveis& variaveis, cConfig& config, cMedicao& medicao,
                                   cFlagTeste& flag, cAvisos& avisos, QObject* pai)
    : QObject(pai), m_enlace(enlace), m_variaveis(variaveis), m_config(config), m_medicao(medicao), m_flag(flag),
      m_avisos(avisos)
{
    // Values that stop being live leave nothing stable behind: no capture from frozen data.
    connect(&m_medicao, &cMedicao::validadeMudou, this, [this](bool validos) {
        if (validos) return;
        Estabilidade = {};
        if (Estabilizacao == 0) return;
        Estabilizacao = 0;
        emit estabilizacaoMudou(0);
    });
}

void cControlePressao::AvaliaEstabilidade()
{
    // Stability: 19 flow-pressure samples, then one evaluation.
    const cMedicoes& m = m_medicao.Medicoes;
    cEstabilidade& e = Estabilidade;
    ++e.indice;
    e.buffer[size_t(e.indice)] = m.Calibrado[1];
    if (e.indice > 18) {
        if (LeNumero(TextoSetPoint) == NaoNumero) {
            TextoSetPoint = QStringLiteral("0");
            emit setPointMudou();
        }
        Estabilizacao = ::AvaliaEstabilidade(e, Estabilizacao, ConvertePressao(m.Calibrado[0]), LeNumero(TextoSetPoint),
                                             double(m_config.ToleranciaSetPoint), FluxoLigado);
        emit estabilizacaoMudou(Estabilizacao);
        e.indice = 0;
    }

    // State text while measuring with the fan on and no capture in progress.
    if (FluxoLigado && !(m_flag.AmostrasCaptura >= 1 && m_flag.AmostrasCaptura <= 9)) {
        if (Estabilizacao < 10)
            m_flag.DefineFlagTeste(QStringLiteral("Aguarde"), 0x00E0E0E0);
        else if (m_flag.TesteEmAndamento)
            m_flag.DefineFlagTeste(QStringLiteral("Estabilizado - Aguardando Captura"), 0x0000FFFF);
    }
}

void cControlePressao::BancoPerdido()
{
    m_variaveis.EscreveVariavel(QStringLiteral("MododeOperacao"), 0, 0, m_variaveis.Envio());
    if (FluxoLigado) {
        FluxoLigado = false;
        emit fluxoLigadoMudou();
    }
    AtualizaTxtSetPoint();
}

void cControlePressao::ConvertePressoes(const QString& de, const QString& para)
{
    AlvoPressao = ConvertePressaoEntre(AlvoPressao, de, para);
    if (ModoControle == 3) {
        const double v = LeNumero(TextoSetPoint);
        if (v != NaoNumero) TextoSetPoint = TextoPressaoTeste(ConvertePressaoEntre(v, de, para));
    }
    emit setPointMudou();
    emit alvoPressaoMudou();
}

void cControlePressao::BancoReiniciado()
{
    ++ComandosVentilador;
    if (!FluxoLigado) return;
    FluxoLigado = false;
    emit fluxoLigadoMudou();
}

void cControlePressao::LigaDesligaFluxo(bool desligar, std::function<void(bool)> aoConcluir)
{
    const int comando = ++ComandosVentilador;
    const bool conectado = !m_enlace.BancoDesconectado();
    // Three sends 20 ms apart at most, each awaiting the bench's acknowledgement.
    cEnvioVariavel envio;
    envio.tentativas = 3;
    envio.pausaMs = 20;
    if (desligar) {
        // The operator's stop is shown at once; the bench is told as soon as the line is free.
        FluxoLigado = false;
        m_flag.DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
        EnviaDesligamento(comando, conectado, [conectado, aoConcluir](bool ok) {
            if (aoConcluir) aoConcluir(ok || !conectado);
        });
        emit fluxoLigadoMudou();
        return;
    }
    if (m_medicao.FirmwareDesatualizado) {
        m_avisos.MostraAviso(QStringLiteral("ATUALIZAÇÃO DE FIRMWARE NECESSÁRIA\r\n\r\nENSAIO CANCELADO"), 15);
        if (aoConcluir) aoConcluir(false);
        return;
    }
    if (!conectado) {
        // A fan the controller never heard of is not running.
        m_variaveis.EscreveVariavel(QStringLiteral("MododeOperacao"), ModoControle + 1, 0, 0);
        m_avisos.MostraAviso(FalhaComandoBanco, 3);
        if (aoConcluir) aoConcluir(false);
        return;
    }
    envio.aoConcluir = [this, comando, aoConcluir](bool ok) {
        // An "O" (or any fan command) given meanwhile has the last word.
        if (ComandosVentilador != comando) {
            if (aoConcluir) aoConcluir(false);
            return;
        }
        if (!ok) m_avisos.MostraAviso(FalhaComandoBanco, 3);
        // Announced either way: the "I" pressed shows "O" again when the bench did not take it.
        FluxoLigado = ok;
        emit fluxoLigadoMudou();
        if (aoConcluir) aoConcluir(ok);
    };
    m_variaveis.EscreveVariavel(QStringLiteral("MododeOperacao"), ModoControle + 1, 0, 1, std::move(envio));
}

bool cControlePressao::DesligamentoVigente(int comando) const
{
    // Another fan command, a lost bench (the reconnection sends the fan state again) or a closed
    // port ends the retries.
    return ComandosVentilador == comando && !FluxoLigado && !m_enlace.BancoDesconectado() && m_enlace.Serial.PortOpen();
}

void cControlePressao::EnviaDesligamento(int comando, bool avisar, std::function<void(bool)> aoConcluir)
{
    // Three sends 20 ms apart at most, each awaiting the bench's acknowledgement.
    cEnvioVariavel envio;
    envio.tentativas = 3;
    envio.pausaMs = 20;
    envio.aoConcluir = [this, comando, avisar, aoConcluir](bool ok) {
        if (aoConcluir) aoConcluir(ok);
        auto novamente = [this, comando](bool avisarDeNovo) {
            QTimer::singleShot(NovaTentativaDesligamentoMs, this, [this, comando, avisarDeNovo] {
                if (!DesligamentoVigente(comando)) return;
                RegistraEvento(QStringLiteral("Desligamento do ventilador enviado de novo"));
                EnviaDesligamento(comando, avisarDeNovo, {});
            });
        };
        if (!ok) {
            if (avisar) m_avisos.MostraAviso(FalhaComandoBanco, 3);
            novamente(false);
            return;
        }
        // A bench that reports its fan must show it stopped soon after; else it is told again.
        if (!m_medicao.BitVentiladorConhecido()) return;
        QTimer::singleShot(ConfirmacaoDesligamentoMs, this, [this, comando, avisar, novamente] {
            if (!DesligamentoVigente(comando) || !m_medicao.DadosValidos() || m_medicao.VentiladorParadoNoBloco()) return;
            RegistraEvento(QStringLiteral("Banco confirmou o desligamento mas o ventilador continua ligado"));
            if (avisar)
                m_avisos.MostraAviso(QStringLiteral("O banco não desligou o ventilador.\nO comando está sendo enviado de novo."), 3);
            novamente(false);
        });
    };
    m_variaveis.EscreveVariavel(QStringLiteral("MododeOperacao"), 0, 0, 1, std::move(envio));
}

void cControlePressao::AplicaSetPoint(int tentativas)
{
    if (TextoSetPoint.trimmed().isEmpty()) TextoSetPoint = QStringLiteral("0");
    const double v = LeNumero(TextoSetPoint);
    if (v != NaoNumero) {
        if (ModoControle == 0) {
            m_variaveis.EscreveVariavel(QStringLiteral("CargaAjustada"), v, 0, m_variaveis.Envio());
        } else if (ModoControle == 3) {
            AlvoPressao = v;
            int c = PolH2OParaSetPoint(PressaoParaPolH2O(v) - m_config.OffsetEntrada[0]);
            if (c < 0) c = 0;
            cEnvioVariavel envio;
            envio.tentativas = tentativas;
            m_variaveis.EscreveVariavel(QStringLiteral("SetPointTorque"), c, 0, m_variaveis.Envio(), std::move(envio));
            emit alvoPressaoMudou();
        }
    }
    emit setPointMudou();
    AtualizaTxtSetPoint();
}

void cControlePressao::PassoSetPoint(bool menos)
{
    double v = LeNumero(TextoSetPoint);
    if (v == NaoNumero) v = 0;
    const double passo = (UnidadePressaoTeste == QLatin1String("PSI") || UnidadePressaoTeste == QLatin1String("kPa")) ? 0.1 : 1;
    v = menos ? v - passo : v + passo;
    // Steps of a tenth must not collect binary noise.
    v = std::nearbyint(v * 10) / 10;
    if (v < 0) v = 0;
    if (ModoControle == 0 && v > 100) v = 100;
    // The scale's maximum is kept in PolH2O: compared in the unit shown.
    if (ModoControle == 3) v = std::min(v, std::floor(ConvertePressao(m_config.MaximoEscalaPressao) / passo + 1e-9) * passo);
    // A value with tenths keeps them with a step of 1 too (20,5 + 1 is 21,5, not 22).
    const bool decimos = passo < 1 || std::fabs(v - std::nearbyint(v)) > 1e-9;
    TextoSetPoint = FormataNumero(v, decimos ? 1 : 0);
    AplicaSetPoint();
}

void cControlePressao::AtualizaTxtSetPoint()
{
    m_variaveis.LeTabelaBanco([this](bool) {
        if (ModoControle == 1) {
            const double s = m_variaveis.LeVariavel(QStringLiteral("SetPointVelocidade"), 0);
            const double ressaltos = m_medicao.RessaltosEfetivos() > 0 ? m_medicao.RessaltosEfetivos() : 1;
            const double velocidade = m_medicao.CircunferenciaEfetiva() * s / ressaltos / 60;
            TextoSetPoint = FormataNumero(ConverteVelocidade(velocidade), UnidadeVelocidade == QLatin1String("m/s") ? 1 : 0);
            emit setPointMudou();
        } else if (ModoControle == 3) {
            const double v = LeNumero(TextoSetPoint);
            if (v != NaoNumero) {
                AlvoPressao = v;
                emit alvoPressaoMudou();
            }
        }
    });
}

void cControlePressao::DefineModoControle(int modo)
{
    modo = qBound(0, modo, 3);
    if (modo == ModoControle) return;
    ModoControle = modo;
    if (modo == 3) {
        // The pressure target in force, in the unit's steps (the box is read as the target).
        const bool decimal = UnidadePressaoTeste == QLatin1String("PSI") || UnidadePressaoTeste == QLatin1String("kPa");
        const bool decimos = decimal || std::fabs(AlvoPressao - std::nearbyint(AlvoPressao)) > 1e-9;
        TextoSetPoint = FormataNumero(AlvoPressao, decimos ? 1 : 0);
    }
    // The copy as it is now: the box changes with the arrow key, not after a read.
    if (modo == 0)
        TextoSetPoint = FormataNumero(m_variaveis.LeVariavel(QStringLiteral("CargaAjustada"), 0), 0);
    else if (modo == 2)
        TextoSetPoint = FormataNumero(m_variaveis.LeVariavel(QStringLiteral("SetPointRotacao"), 0), 0);
    emit setPointMudou();
    // Refreshes the copy; mode 1 then shows the speed set-point, mode 3 redraws the target.
    AtualizaTxtSetPoint();
}

QString cControlePressao::NomeModoControle() const
{
    switch (ModoControle) {
    case 0: return QStringLiteral("Potência (%)");
    case 1: return QStringLiteral("Velocidade");
    case 2: return QStringLiteral("Rotação");
    default: return QStringLiteral("Pressão de teste (") + UnidadePressaoTeste + QLatin1Char(')');
    }
}

namespace {
const char* const NomesPID[] = {"PID_Kp", "PID_Ki", "PID_Kd"};
const double PassosPID[] = {0.1, 0.0001, 0.01};
} // namespace

QString cControlePressao::TextoPID(int i)
{
    const QString nome = QString::fromLatin1(NomesPID[i % 3]);
    const int indice = m_variaveis.IndiceVariavel(nome);
    const int casas = indice >= 0 ? int(m_variaveis.Descritores.ListaInpRam[size_t(indice)].casas) : 2;
    return FormataNumero(m_variaveis.LeVariavel(nome, 0), casas);
}

void cControlePressao::AplicaPID(int i, const QString& texto)
{
    const double v = LeNumero(texto);
    if (v != NaoNumero) m_variaveis.EscreveVariavel(QString::fromLatin1(NomesPID[i % 3]), v, 0, m_variaveis.Envio());
    AtualizaTxtPID();
}

void cControlePressao::AtualizaTxtPID()
{
    m_variaveis.LeTabelaBanco([this](bool) { emit pidMudou(); });
}

void cControlePressao::SincronizaVentilador()
{
    if (m_enlace.BancoDesconectado()) return;
    // The operator may have switched the fan off while the bench could not hear it.
    if (!FluxoLigado) {
        RegistraEvento(QStringLiteral("Banco de volta: ventilador desligado de novo"));
        LigaDesligaFluxo(true);
        return;
    }
    // The bench came back with its fan stopped (it was switched off or restarted meanwhile):
    // the screen shows what the bench does.
    if (m_enlace.BlocosRecebidos > 0 && !m_medicao.ArPassandoNoBloco()) {
        RegistraEvento(QStringLiteral("Banco de volta com o ventilador parado"));
        FluxoLigado = false;
        emit fluxoLigadoMudou();
        AtualizaTxtSetPoint();
    }
}

void cControlePressao::PassoPID(int i)
{
    if (i < 0 || i > 5) return;
    const int k = i % 3;
    const double atual = m_variaveis.LeVariavel(QString::fromLatin1(NomesPID[k]), 0);
    const double passo = i < 3 ? PassosPID[k] : -PassosPID[k];
    // Written as text with the gain's own decimals, so repeated steps stay exact.
    AplicaPID(k, FormataNumero(atual + passo, k == 1 ? 4 : 2));
}
