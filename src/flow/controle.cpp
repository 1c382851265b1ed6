// Orifice disc and fan control: everything goes to the controller through its variables.
#include "../app/aguarda.h"
#include "../app/funcoes.h"
#include "../app/registro.h"
#include "../app/sistema.h"
#include "../settings/unidades.h"

#include <QCoreApplication>
#include <QThread>
#include <cmath>

namespace {
const QString FalhaComando = QStringLiteral("O banco não confirmou o comando enviado.\nVerifique a comunicação com o banco.");
}

void cSistema::EscolheConstanteFluxo()
{
    const int n = IndiceConstante(qBound(1, OrificioAtual, 6), TipoProximoTeste == QStringLiteral("Exaustão"),
                                  BancoComExaustaoSeparada());
    ConstanteFluxo = TabelaConstantes[size_t(n)];
}

void cSistema::SteperOrificio(int n)
{
    if (n < 1 || n > 6) return;
    OrificioAtual = n;
    EscolheConstanteFluxo();
    const int nominal = FluxoNominalOrificio[size_t(n)];
    MaximoGaugeFluxo = UnidadeFluxo == QLatin1String("L/s") ? int(std::nearbyint(nominal / 2.0)) : nominal;
    DivisoesGaugeFluxo = n == 1 ? 5 : n == 6 ? 6 : 10;
    emit orificioSelecionado(n);
    emit escalaFluxoMudou();

    const int alvo = int(std::nearbyint(Config.CorrecaoPosicaoOrificio[size_t(n)] + TabelaConstantes[size_t(n + 12)]));
    int d = alvo - PosicaoStepper;
    // Orifice 1 homes the disc against its stop.
    if (n == 1) d = d != 0 ? d - 600 : -3000;
    const bool horario = d >= 0;
    const QString sentido = horario ? QStringLiteral("horário.") : QStringLiteral("anti-horário.");
    const int codigo = horario ? 1 : 2;

    // Retries go by the controller's acknowledgement; without a bench only the copy changes.
    const bool conectado = !BancoDesconectado;
    EscreveVariavel(QStringLiteral("Step"), std::abs(d), 0, 1);
    RegistraEvento(QStringLiteral("Enviou numero de passos ") + sentido);
    bool ok = ResultadoEscrita == 1;
    if (conectado && !ok) {
        EscreveVariavel(QStringLiteral("Step"), std::abs(d), 0, 1);
        RegistraEvento(QStringLiteral("2a tentativa de numero de passos ") + sentido);
        ok = ResultadoEscrita == 1;
    }
    QThread::msleep(20);
    EscreveVariavel(QStringLiteral("ModoSteper"), codigo, 0, 1);
    RegistraEvento(QStringLiteral("Aciona ") + sentido);
    bool okModo = ResultadoEscrita == 1;
    if (conectado && !okModo) {
        QThread::msleep(30);
        EscreveVariavel(QStringLiteral("ModoSteper"), codigo, 0, 1);
        RegistraEvento(QStringLiteral("2a tentativa de Aciona ") + sentido);
        okModo = ResultadoEscrita == 1;
    }
    PosicaoStepper = alvo;
    if (conectado && !(ok && okModo)) m_avisos->MostraAviso(FalhaComando, 3);
}

void cSistema::VerificaOverflow()
{
    const cMedicoes& m = Medicoes;
    if (FluxoLigado) {
        const double q = ConverteFluxo(FluxoDaPressao(m.Calibrado[1], ConstanteFluxo, OrificioAtual)) *
                         Config.FatorOrificio[size_t(qBound(1, OrificioAtual, 6))];
        const double maximo = MaximoGaugeFluxo;
        if (q > maximo + 6 + MargemOverflow * maximo) {
            QThread::msleep(10);
            LigaDesligaFluxo(true);
            RegistraEvento(QStringLiteral("Mandou desligar motor em overFlow"));
            DesligadoPorOverflow = true;
            QCoreApplication::processEvents();
        }
        return;
    }
    const double x = m.PressaoFluxoBruta + Config.OffsetEntrada[1];
    if (x >= 0.4 && DesligadoPorOverflow) {
        RegistraEvento(QStringLiteral("Entrou em OverFlow - FluxoOf"));
        DesligadoPorOverflow = false;
        QThread::msleep(50);
        if (OrificioAtual < NumOrificios) {
            SteperOrificio(OrificioAtual + 1);
            // The disc turns meanwhile; the screen keeps answering.
            AguardaProcessando(1500);
            LigaDesligaFluxo(false);
        } else {
            SteperOrificio(1);
        }
    }
}

bool cSistema::LigaDesligaFluxo(bool desligar)
{
    const bool conectado = !BancoDesconectado;
    if (desligar) {
        EscreveVariavel(QStringLiteral("MododeOperacao"), 0, 0, 1);
        for (int i = 0; i < 2 && conectado && ResultadoEscrita != 1; ++i) {
            QThread::msleep(20);
            EscreveVariavel(QStringLiteral("MododeOperacao"), 0, 0, 1);
        }
        const bool ok = !conectado || ResultadoEscrita == 1;
        FluxoLigado = false;
        DefineFlagTeste(QStringLiteral("Aguardando Novo Teste"), CorFundoAguardandoTeste);
        emit fluxoLigadoMudou();
        if (!ok) m_avisos->MostraAviso(FalhaComando, 3);
        return ok;
    }
    if (FirmwareDesatualizado) {
        m_avisos->MostraAviso(QStringLiteral("ATUALIZAÇÃO DE FIRMWARE NECESSÁRIA\r\n\r\nENSAIO CANCELADO"), 15);
        return false;
    }
    EscreveVariavel(QStringLiteral("MododeOperacao"), ModoControle + 1, 0, 1);
    for (int i = 0; i < 2 && conectado && ResultadoEscrita != 1; ++i) {
        QThread::msleep(20);
        EscreveVariavel(QStringLiteral("MododeOperacao"), ModoControle + 1, 0, 1);
    }
    // A fan the controller never heard of is not running.
    const bool ok = conectado && ResultadoEscrita == 1;
    FluxoLigado = ok;
    emit fluxoLigadoMudou();
    if (!ok) m_avisos->MostraAviso(FalhaComando, 3);
    return ok;
}

void cSistema::AplicaSetPoint()
{
    if (TextoSetPoint.trimmed().isEmpty()) TextoSetPoint = QStringLiteral("0");
    const double v = LeNumero(TextoSetPoint);
    if (v != NaoNumero) {
        if (ModoControle == 0) {
            EscreveVariavel(QStringLiteral("CargaAjustada"), v, 0, Envio());
        } else if (ModoControle == 3) {
            AlvoPressao = v;
            int c = PolH2OParaSetPoint(PressaoParaPolH2O(v) - Config.OffsetEntrada[0]);
            if (c < 0) c = 0;
            EscreveVariavel(QStringLiteral("SetPointTorque"), c, 0, Envio());
            emit alvoPressaoMudou();
        }
    }
    emit setPointMudou();
    AtualizaTxtSetPoint();
}

void cSistema::PassoSetPoint(bool menos)
{
    static bool ocupado = false;
    if (ocupado) return;
    ocupado = true;
    double v = LeNumero(TextoSetPoint);
    if (v == NaoNumero) v = 0;
    const double passo = (UnidadePressaoTeste == QLatin1String("PSI") || UnidadePressaoTeste == QLatin1String("kPa")) ? 0.1 : 1;
    v = menos ? v - passo : v + passo;
    // Steps of a tenth must not collect binary noise.
    v = std::nearbyint(v * 10) / 10;
    if (v < 0) v = 0;
    if (ModoControle == 0 && v > 100) v = 100;
    if (ModoControle == 3 && v > Config.MaximoEscalaPressao) v = Config.MaximoEscalaPressao;
    TextoSetPoint = FormataNumero(v, passo < 1 ? 1 : 0);
    AplicaSetPoint();
    ocupado = false;
}

void cSistema::AtualizaTxtSetPoint()
{
    for (int i = 0; i < 3 && !BancoDesconectado; ++i)
        if (LeTabelaBanco() == 0) break;
    if (ModoControle == 1) {
        const double s = LeVariavel(QStringLiteral("SetPointVelocidade"), 0);
        const double ressaltos = Medicoes.Ressaltos > 0 ? Medicoes.Ressaltos : 1;
        const double velocidade = Medicoes.Circunferencia * s / ressaltos / 60;
        TextoSetPoint = FormataNumero(ConverteVelocidade(velocidade), UnidadeVelocidade == QLatin1String("m/s") ? 1 : 0);
        emit setPointMudou();
    } else if (ModoControle == 3) {
        const double v = LeNumero(TextoSetPoint);
        if (v != NaoNumero) {
            AlvoPressao = v;
            emit alvoPressaoMudou();
        }
    }
}

namespace {
const char* const NomesPID[] = {"PID_Kp", "PID_Ki", "PID_Kd"};
const double PassosPID[] = {0.1, 0.0001, 0.01};
} // namespace

QString cSistema::TextoPID(int i)
{
    const QString nome = QString::fromLatin1(NomesPID[i % 3]);
    const int indice = IndiceVariavel(nome);
    const int casas = indice >= 0 ? int(Descritores.ListaInpRam[size_t(indice)].casas) : 2;
    return FormataNumero(LeVariavel(nome, 0), casas);
}

void cSistema::AplicaPID(int i, const QString& texto)
{
    const double v = LeNumero(texto);
    if (v != NaoNumero) EscreveVariavel(QString::fromLatin1(NomesPID[i % 3]), v, 0, Envio());
    for (int k = 0; k < 3 && !BancoDesconectado; ++k)
        if (LeTabelaBanco() == 0) break;
}

void cSistema::PassoPID(int i)
{
    static bool ocupado = false;
    if (ocupado || i < 0 || i > 5) return;
    ocupado = true;
    const int k = i % 3;
    const double atual = LeVariavel(QString::fromLatin1(NomesPID[k]), 0);
    const double passo = i < 3 ? PassosPID[k] : -PassosPID[k];
    // Written as text with the gain's own decimals, so repeated steps stay exact.
    AplicaPID(k, FormataNumero(atual + passo, k == 1 ? 4 : 2));
    ocupado = false;
}
