// The serial port object every byte to and from the bench passes through.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>

class cPortaSerial : public QObject
{
    Q_OBJECT
public:
    // Error numbers reported by PortOpen(true).
    enum Erro { SemErro = 0, ErroPortaInexistente = 8002, ErroPortaOcupada = 8005, ErroSemPermissao = 8010,
                ErroPortaFalhou = 8021 };
    // Event codes of the receive event.
    enum Evento { EventoEnvio = 1, EventoRecepcao = 2, EventoBreak = 1001 };

    explicit cPortaSerial(QObject* pai = nullptr);

    int CommPort = 1;
    // Opens (true) or closes (false); on failure returns the error number, else 0.
    int DefinePortOpen(bool abrir);
    bool PortOpen() const { return m_porta.isOpen(); }
    // Queues bytes in order; false when the port is closed or the write failed.
    bool Output(const QByteArray& bytes);
    qint64 InBufferCount() const { return m_porta.isOpen() ? m_porta.bytesAvailable() : 0; }
    // Waits up to ms for more bytes to arrive (they are then counted by InBufferCount).
    bool AguardaBytes(int ms);
    QByteArray Input();
    // Discards pending input and output, the system's buffers included; false on failure.
    bool Descarta();
    // Bytes the system gathers before it reports input (1: every byte). A wait for the rest of
    // a reply of known length then wakes once instead of once for each piece the driver hands over.
    void DefineLimiarRecepcao(int bytes);
    int CommEvent() const { return m_evento; }
    QString Caminho() const { return m_porta.portName(); }

    // Error number for a failed open: a device the user may not open is not "in use" (Linux
    // reports both as a permission error).
    static int ErroDeAbertura(QSerialPort::SerialPortError erro, bool acessivel);

signals:
    // Bytes arrived (receive threshold 1).
    void OnComm();
    // The adapter went away (read/write/resource error): the port has been closed.
    void AdaptadorRemovido();
    // Any other failure of an open port.
    void FalhaGrave(int codigo);

private:
    void TrataErro(QSerialPort::SerialPortError erro);

    QSerialPort m_porta;
    int m_evento = 0;
    int m_limiar = 1;
};
