/*
 * Test helpers that bring a cSistema up against the bench emulator and turn its callback-based
 * operations into blocking calls. Each helper starts its work, then spins AguardaCondicao until a
 * flag or a state shows the outcome or the limit runs out. The flag lives in a shared_ptr captured
 * by the callback. A callback that fires after the wait has given up therefore still writes into
 * live memory.
 */
#include "sistemaconectado.h"

#include "app/sistema.h"
#include "aguarda.h"

#include <memory>

bool ConectaAoBanco(cSistema& s, int porta, double carga)
{
    // Descriptors are loaded before the three variables below are written.
    s.Variaveis.CarregaDescritores();
    s.Variaveis.EscreveVariavel(QStringLiteral("PID_Kp"), 0.6, 0, 0);
    s.Variaveis.EscreveVariavel(QStringLiteral("PID_Ki"), 0.0015, 0, 0);
    s.Variaveis.EscreveVariavel(QStringLiteral("CargaAjustada"), carga, 0, 0);
    // Reading and the update timer start before the port opens.
    s.Enlace.HabilitaLeitura(true);
    s.TimerUpdate.start();
    s.Enlace.DefinePorta(porta);
    s.Conexao.AbrePorta(false, false);
    return AguardaCondicao(
        [&s] { return s.Conexao.StatusExibido == QLatin1String("Conectado") && s.Enlace.LinhaLivre() && !s.PosConexaoPendente(); }, 8000);
}

bool Resultado(const std::function<void(std::function<void(bool)>)>& operacao, int limiteMs)
{
    // -1 means no outcome yet. The callback stores 1 or 0, so a flag still negative after the wait
    // reads as false.
    auto fim = std::make_shared<int>(-1);
    operacao([fim](bool ok) { *fim = ok ? 1 : 0; });
    AguardaCondicao([fim] { return *fim >= 0; }, limiteMs);
    return *fim == 1;
}

ResultadoComando Transacao(cEnlace& e, const QString& nome, int tamanho, int intervaloMs, const QByteArray& bytes,
                           int limiteMs)
{
    auto fim = std::make_shared<int>(-1);
    cComandoEnlace c;
    c.nome = nome;
    c.bytes = bytes;
    c.tamanho = tamanho;
    c.intervaloMs = intervaloMs;
    c.aoConcluir = [fim](ResultadoComando r) { *fim = int(r); };
    e.EnviaComando(std::move(c));
    AguardaCondicao([fim] { return *fim >= 0; }, limiteMs);
    // A flag still at -1 is a timeout and becomes SemResposta. Only values the callback stored are
    // cast back to ResultadoComando.
    return *fim < 0 ? ResultadoComando::SemResposta : ResultadoComando(*fim);
}

bool Ventilador(cSistema& s, bool desligar)
{
    return Resultado([&s, desligar](std::function<void(bool)> f) { s.Controle.LigaDesligaFluxo(desligar, f); });
}

bool Varredura(cSistema& s, int limiteMs)
{
    // A sweep that refuses to start is reported at once, without waiting.
    if (!s.Sequencia.IniciaSequenciaDinamica()) return false;
    AguardaCondicao(
        [&s] { return s.Sequencia.EstadoDaVarredura() == cSequenciaTeste::EstadoVarredura::Parada && !s.Sequencia.Capturando(); },
        limiteMs);
    return true;
}
