// Carries the monitor protocol over the link's port: sends each request, collects the reply
// bytes as they arrive and hands them back at once, so the next request leaves without waiting
// for a timer. One operation at a time; it runs on the event loop and reports its end.
#pragma once

#include "firmware/protocolomonitor.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QTimer>

class cEnlace;

class cCanalMonitor : public QObject
{
    Q_OBJECT
public:
    explicit cCanalMonitor(cEnlace& enlace, QObject* pai = nullptr);

    // Starts the operation already set up in the protocol (the port must have been taken raw)
    // and returns at once. terminou() follows, always from the event loop, never from inside
    // this call. The protocol must outlive the operation.
    void Inicia(cProtocoloMonitor& protocolo);
    // The operator's stop: the protocol ends at its next safe point (a programming still locks
    // the flash first).
    void Interrompe();
    // Drops the operation without reporting it (its owner is going away).
    void Abandona();
    // An operation runs or its end has not been reported yet.
    bool Ocupado() const { return m_protocolo != nullptr || m_entrega.isActive(); }

    // When set, every request and reply line also goes here (the flash dump).
    QStringList* Captura = nullptr;
    // Bytes that went out and came in through this channel (figures for the benchmark).
    quint64 BytesEnviados = 0;
    quint64 BytesRecebidos = 0;

signals:
    // The operation's progress changed (percent).
    void progresso(int percentual);
    // The operation ended: success, or the protocol's reason for failing.
    void terminou(bool sucesso, cProtocoloMonitor::Motivo motivo);

private:
    void Proximo();
    void AoReceber(const QByteArray& bytes);
    void AoEsgotar();
    void Conclui();
    void PortaPerdida();
    void VerificaFim();
    void Registra();

    cEnlace& m_enlace;
    cProtocoloMonitor* m_protocolo = nullptr;
    QTimer m_limite;
    // Reports the end from the event loop, out of the link's receive handler and the caller.
    QTimer m_entrega;
    bool m_sucesso = false;
    cProtocoloMonitor::Motivo m_motivo = cProtocoloMonitor::Motivo::Nenhum;
    QByteArray m_recebido;
    int m_esperado = 0;
    bool m_aguardando = false;
    // A reply is being handed over: a stop asked meanwhile is taken up by it.
    bool m_tratando = false;
    int m_progresso = -1;
};
