// Finding the bench and keeping the connection: opening the port, the port scan, the
// connection check and the link status text.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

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
    int PassoConexao = 0;
    bool LocalizacaoAtiva = false;
    QString TextoStatusConexao = QStringLiteral("Desconectado");
    quint32 CorStatusConexao;
    // Text the link label shows now (the connection check compares with it).
    QString StatusExibido;

    bool AbrePorta(bool mostrarMensagens, bool semVerificacao);
    bool LocalizaBanco(bool mostrarMensagens);
    // The operator chose port n: reopen on it and remember it.
    void SelecionaPorta(int numero);
    // The transactions failed three times in a row: check the connection again.
    void VerificaNovamente();
    // Status text and colour as at start-up (nothing is connected).
    void ReiniciaStatus();
    // Reopens port n (as a choice in the port window does), waits up to limiteMs for the bench
    // to identify itself and times one identification exchange.
    cResultadoTesteComunicacao TestaComunicacao(int numero, int limiteMs = 3000);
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

private:
    void TickConnectCheck();
    // The adapter went away: the bench is lost until it answers again through the new port.
    void AdaptadorRemovido();
    void AtualizaStatusConexao();

    cEnlace& m_enlace;
    cAvisos& m_avisos;
};
