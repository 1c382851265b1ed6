// Carries the monitor protocol over the link's port: sends each request, collects the reply
// bytes as they arrive and hands them back at once, so the next request leaves without waiting
// for a timer. Events keep flowing meanwhile.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class cEnlace;
class cProtocoloMonitor;

class cCanalMonitor : public QObject
{
    Q_OBJECT
public:
    explicit cCanalMonitor(cEnlace& enlace, QObject* pai = nullptr);

    // Runs the protocol's operation to its end (the port must have been taken raw). interromper
    // is asked while it runs; true stops it at its next safe point. False unless it succeeded.
    bool Executa(cProtocoloMonitor& protocolo, const std::function<bool()>& interromper = {});
    // Called when the operation's progress changes (percent).
    std::function<void(int)> AoProgresso;
    // When set, every request and reply line also goes here (the flash dump).
    QStringList* Captura = nullptr;
    // Bytes that went out and came in through this channel (figures for the benchmark).
    quint64 BytesEnviados = 0;
    quint64 BytesRecebidos = 0;

private:
    void Proximo();
    void AoReceber(const QByteArray& bytes);
    void Conclui();
    void Registra();

    cEnlace& m_enlace;
    cProtocoloMonitor* m_protocolo = nullptr;
    QTimer m_limite;
    QByteArray m_recebido;
    int m_esperado = 0;
    bool m_aguardando = false;
    int m_progresso = -1;
};
