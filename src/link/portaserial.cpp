#include "link/portaserial.h"

#include "base/caminhos.h"

#include <QFileInfo>

#include <cerrno>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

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
    // A port opens with the system reporting every byte.
    m_limiar = 1;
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
    if (!m_porta.isOpen()) return false;
    // A look without waiting asks the system how much is there: the port's own wait would also
    // report a time-out as an error each time nothing is.
    if (ms <= 0 && m_porta.handle() >= 0) {
        int n = 0;
        if (::ioctl(m_porta.handle(), FIONREAD, &n) == 0 && n < m_limiar) return false;
    }
    return m_porta.waitForReadyRead(ms);
}

bool cPortaSerial::Output(const QByteArray& bytes)
{
    if (!m_porta.isOpen()) return false;
    m_evento = EventoEnvio;
    // A command is a few bytes the driver takes at once: written straight to the device, so the
    // event loop is not woken twice more per command to write it later. Whatever the driver
    // does not take now (or anything queued before) goes through the port's own buffer, in order.
    qint64 escritos = 0;
    if (m_porta.bytesToWrite() == 0 && m_porta.handle() >= 0) {
        const ssize_t n = ::write(m_porta.handle(), bytes.constData(), size_t(bytes.size()));
        if (n > 0) escritos = n;
        else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) escritos = 0;
    }
    if (escritos == bytes.size()) return true;
    const QByteArray resto = bytes.mid(int(escritos));
    return m_porta.write(resto) == resto.size();
}

void cPortaSerial::DefineLimiarRecepcao(int bytes)
{
    // The line discipline reports input to poll only once VMIN bytes are waiting (VTIME 0); a
    // non-blocking read still returns whatever is there, so a short reply is read by the time-out.
    const int limiar = qBound(1, bytes, 255);
    if (limiar == m_limiar || !m_porta.isOpen() || m_porta.handle() < 0) return;
    termios t{};
    if (::tcgetattr(m_porta.handle(), &t) != 0) return;
    t.c_cc[VMIN] = cc_t(limiar);
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(m_porta.handle(), TCSANOW, &t) == 0) m_limiar = limiar;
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
