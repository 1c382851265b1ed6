#include "link/portaserial.h"

#include "base/caminhos.h"

#include <QFileInfo>
#include <QTimer>

cPortaSerial::cPortaSerial(QObject* pai) : QObject(pai)
{
    connect(&m_porta, &QSerialPort::readyRead, this, [this] {
        m_evento = EventoRecepcao;
        emit OnComm();
    });
    connect(&m_porta, &QSerialPort::errorOccurred, this, &cPortaSerial::TrataErro);
}

int cPortaSerial::DefinePortOpen(bool abrir)
{
    if (!abrir) {
        if (m_porta.isOpen()) m_porta.close();
        return SemErro;
    }
    if (m_porta.isOpen()) return SemErro;
    const QString caminho = CaminhoPorta(CommPort);
    if (caminho.isEmpty()) return ErroPortaInexistente;
    m_porta.setPortName(caminho);
    m_porta.setBaudRate(QSerialPort::Baud115200);
    m_porta.setDataBits(QSerialPort::Data8);
    m_porta.setParity(QSerialPort::NoParity);
    m_porta.setStopBits(QSerialPort::OneStop);
    m_porta.setFlowControl(QSerialPort::NoFlowControl);
    if (m_porta.open(QIODevice::ReadWrite)) return SemErro;
    const QFileInfo info(caminho);
    return ErroDeAbertura(m_porta.error(), info.isReadable() && info.isWritable());
}

int cPortaSerial::ErroDeAbertura(QSerialPort::SerialPortError erro, bool acessivel)
{
    switch (erro) {
    case QSerialPort::DeviceNotFoundError:
        return ErroPortaInexistente;
    case QSerialPort::PermissionError:
        return acessivel ? ErroPortaOcupada : ErroSemPermissao;
    default:
        return ErroPortaFalhou;
    }
}

bool cPortaSerial::AguardaBytes(int ms)
{
    return m_porta.isOpen() && m_porta.waitForReadyRead(ms);
}

bool cPortaSerial::Output(const QByteArray& bytes)
{
    if (!m_porta.isOpen()) return false;
    m_evento = EventoEnvio;
    return m_porta.write(bytes) == bytes.size();
}

QByteArray cPortaSerial::Input()
{
    if (!m_porta.isOpen()) return {};
    return m_porta.readAll();
}

bool cPortaSerial::Descarta()
{
    if (!m_porta.isOpen()) return false;
    m_porta.readAll();
    return m_porta.clear(QSerialPort::AllDirections);
}

void cPortaSerial::TrataErro(QSerialPort::SerialPortError erro)
{
    switch (erro) {
    case QSerialPort::NoError:
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
    case QSerialPort::NotOpenError:
    case QSerialPort::TimeoutError:
        // Open failures are returned by DefinePortOpen; the rest is not a port failure.
        return;
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
    case QSerialPort::ResourceError:
        if (!m_porta.isOpen()) return;
        // An unplugged adapter floods errors while the port still reads as open: close at once.
        m_porta.clearError();
        m_porta.close();
        emit AdaptadorRemovido();
        return;
    default:
        if (!m_porta.isOpen()) return;
        m_porta.clearError();
        emit FalhaGrave(ErroPortaFalhou);
        return;
    }
}
