/*
 * Simulates a serial dial gauge on a pseudo-terminal. iniciar opens the master, keeps a slave open
 * and publishes the slave's name through a symlink at link_. A 100 ms timer sends a reading while
 * no request text is set. Once one is set, aoLer sends one reading for each time the request
 * appears in what the other side writes. Each reading comes from the leitura callback formatted by
 * linha, or is replaced by silence or random bytes according to falha_.
 */
#include "relogio.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

RelogioSerial::RelogioSerial(QString link, std::function<double()> leitura)
    : link_(std::move(link)), leitura_(std::move(leitura))
{
    timer_.setInterval(100);
    // The timer keeps running after a request is set, but then sends nothing.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (pedido_.isEmpty())
            enviarLeitura();
    });
}

RelogioSerial::~RelogioSerial()
{
    // The notifier goes first so it never watches a descriptor that has been closed.
    leitor_.reset();
    if (master_ >= 0)
        ::close(master_);
    if (escravo_ >= 0)
        ::close(escravo_);
    ::unlink(QFile::encodeName(link_).constData());
}

bool RelogioSerial::iniciar(QString *erro)
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    char nome[128];
    // Any failure while opening, granting, unlocking or naming the pty ends the start with the
    // errno text.
    if (master_ < 0 || ::grantpt(master_) || ::unlockpt(master_) || ::ptsname_r(master_, nome, sizeof nome)) {
        *erro = QStringLiteral("relogio pty: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Our own slave end keeps the master from a hang-up while the program has the port closed.
    escravo_ = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (escravo_ >= 0) {
        termios tio{};
        ::tcgetattr(escravo_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(escravo_, TCSANOW, &tio);
    }
    const QByteArray destino = QFile::encodeName(link_);
    const QByteArray temporario = destino + ".novo";
    ::unlink(temporario.constData());
    // A symlink under a temporary name, then rename, replaces any link already at destino in one
    // step.
    if (::symlink(nome, temporario.constData()) || ::rename(temporario.constData(), destino.constData())) {
        *erro = QStringLiteral("%1: %2").arg(link_, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    leitor_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    QObject::connect(leitor_.get(), &QSocketNotifier::activated, [this] { aoLer(); });
    timer_.start();
    return true;
}

void RelogioSerial::aoLer()
{
    char buffer[512];
    ssize_t n;
    while ((n = ::read(master_, buffer, sizeof buffer)) > 0)
        recebido_.append(buffer, n);
    // Without a request text, input is only discarded.
    if (pedido_.isEmpty()) {
        recebido_.clear();
        return;
    }
    // Each match is consumed along with everything before it, and one reading goes out per match.
    // With request "R", input "xRRy" sends two readings and leaves "y".
    for (qsizetype i; (i = recebido_.indexOf(pedido_)) >= 0;) {
        recebido_.remove(0, i + pedido_.size());
        enviarLeitura();
    }
    // Keeps as many tail bytes as the request has, so a request split across two reads can still
    // match.
    if (recebido_.size() > 4096)
        recebido_ = recebido_.right(pedido_.size());
}

QByteArray RelogioSerial::linha() const
{
    const double mm = leitura_();
    // In inches: 4 decimals, zero-padded to 6, so 12.345 mm becomes "+0.4860 in". In mm: 3
    // decimals padded to 7, so 12.345 becomes "+012.345".
    if (polegadas_)
        return (mm < 0 ? "-" : "+") + QByteArray::number(std::abs(mm) / 25.4, 'f', 4).rightJustified(6, '0') + " in\r\n";
    return (mm < 0 ? "-" : "+") + QByteArray::number(std::abs(mm), 'f', 3).rightJustified(7, '0') + "\r\n";
}

void RelogioSerial::enviarLeitura()
{
    if (master_ < 0 || falha_ == Falha::Mudo)
        return;
    QByteArray bytes;
    if (falha_ == Falha::Lixo) {
        // Bytes no gauge sends, in lines: never a number by chance.
        bytes += char(0xFF);
        for (int i = 0; i < 9; ++i) {
            // A linear congruential step. The byte formula gives 0x21..0xFE, after the leading
            // 0xFF.
            lixo_ = lixo_ * 1103515245u + 12345u;
            bytes += char(0x21 + (lixo_ >> 16) % 0xDE);
        }
        bytes += "\r\n";
    } else {
        bytes = linha();
    }
    // A full pty buffer (nobody reading) loses readings, as a real line does.
    (void)!::write(master_, bytes.constData(), size_t(bytes.size()));
}
