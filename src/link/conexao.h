// Finding the bench and keeping the connection: opening the port, the port scan, the
// connection check and the link status text.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class cAvisos;
class cEnlace;

// What "Testar comunicação com o Banco" found: the bench's answer time, or what failed.
struct cResultadoTesteComunicacao {
    bool ok = false;
    // Time of one identification exchange, ms (-1 when none completed).
    int ms = -1;
    QString texto;
};

class cConexao : public QObject
{
    Q_OBJECT
public:
    cConexao(cEnlace& enlace, cAvisos& avisos, QObject* pai = nullptr);
    ~cConexao() override;

    QTimer Connect_Check;
    // 0: a "P" goes out at the next tick; 1: its outcome is awaited.
    int PassoConexao = 0;
    bool LocalizacaoAtiva = false;
    QString TextoStatusConexao = QStringLiteral("Desconectado");
    quint32 CorStatusConexao;
    // Text the link label shows now (the connection check compares with it).
    QString StatusExibido;

    bool AbrePorta(bool mostrarMensagens, bool semVerificacao);
    // Starts the port scan (COM1..COM16, 17 probes of 100 ms each); false when one is running
    // or a command holds the line. buscaTerminada tells how it ended.
    bool LocalizaBanco(bool mostrarMensagens);
    // The operator chose port n: reopen on it and remember it.
    void SelecionaPorta(int numero);
    // The transactions failed three times in a row: check the connection again.
    void VerificaNovamente();
    // The firmware screen holds the port: no check meanwhile; then it starts again from its
    // first step.
    void PausaVerificacao() { Connect_Check.stop(); }
    void RetomaVerificacao()
    {
        PassoConexao = 0;
        VerificaNovamente();
    }
    // Status text and colour as at start-up (nothing is connected).
    void ReiniciaStatus();
    // Reopens port n (as a choice in the port window does), gives the bench up to limiteMs to
    // identify itself and times one identification exchange; the result comes through
    // aoConcluir (at once when the test cannot start).
    void TestaComunicacao(int numero, std::function<void(const cResultadoTesteComunicacao&)> aoConcluir,
                          int limiteMs = 3000);
    bool TestandoComunicacao() const { return bool(m_aoTestar); }
    // Every timer stops (shutdown).
    void Para();
    // Why the last open failed and why the last identification attempt failed, for the operator.
    QString UltimaFalhaAbertura;
    QString UltimaFalhaConexao;

signals:
    // The link label's text or colour changed (read TextoStatusConexao/CorStatusConexao).
    void statusConexaoMudou();
    // The bench answered as a flow bench: reading may start (the disc homes here).
    void bancoIdentificado();
    // The status turned "Conectado": the post-connection sequence runs now.
    void conexaoEstabelecida();
    // The status left "Conectado".
    void desconectado();
    // No bench answers: the state text waits for one.
    void aguardandoBanco();
    // A port was found or chosen: the settings remember it.
    void portaDefinida();
    // The port scan ended (achou: a flow bench answered).
    void buscaTerminada(bool achou);

private:
    void TickConnectCheck();
    // The scan's steps: next port, one probe, its answer 100 ms later, the end.
    void ProximaPortaBusca();
    void SondaBusca();
    void AvaliaBusca();
    void FimBusca(bool achou);
    void AvaliaTesteComunicacao();
    void ConcluiTeste(const cResultadoTesteComunicacao& r);
    // The adapter went away: the bench is lost until it answers again through the new port.
    void AdaptadorRemovido();
    void AtualizaStatusConexao();

    cEnlace& m_enlace;
    cAvisos& m_avisos;
    // Outcome of the connection check's "P" (-1 while awaited).
    int m_resultadoP = -1;
    // The scan in progress.
    QTimer m_timerBusca;
    int m_portaBusca = 0;
    int m_tentativaBusca = 0;
    int m_portaAnterior = 1;
    bool m_mensagensBusca = false;
    std::function<void()> m_passoBusca;
    // The communication test in progress.
    QTimer m_timerTeste;
    QElapsedTimer m_relogioTeste;
    int m_limiteTeste = 0;
    QString m_portaTeste;
    std::function<void(const cResultadoTesteComunicacao&)> m_aoTestar;
};
