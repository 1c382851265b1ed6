/*
 * Maps serial port numbers and the program's folders to filesystem paths. Environment variables,
 * when set, take precedence over the platform defaults. Both folder helpers return a trailing
 * slash so callers can append file names directly.
 */
#include "caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString CaminhoPorta(int numero)
{
    const QByteArray pasta = qgetenv("TAVRINO_PORTAS");
    // With TAVRINO_PORTAS set, port n is the file COMn inside that folder on every platform.
    if (!pasta.isEmpty()) return QDir(QString::fromLocal8Bit(pasta)).filePath(QStringLiteral("COM%1").arg(numero));
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(numero);
#else
    // Ports 1–8 map to ttyUSB0–7, 9–12 to ttyACM0–3 and 13–16 to ttyS0–3, so port 10 is
    // /dev/ttyACM1. Any other number gives an empty path.
    if (numero >= 1 && numero <= 8) return QStringLiteral("/dev/ttyUSB%1").arg(numero - 1);
    if (numero >= 9 && numero <= 12) return QStringLiteral("/dev/ttyACM%1").arg(numero - 9);
    if (numero >= 13 && numero <= 16) return QStringLiteral("/dev/ttyS%1").arg(numero - 13);
    return {};
#endif
}

bool PortaExiste(int numero)
{
    const QString caminho = CaminhoPorta(numero);
    // An empty path counts as an absent port.
    return !caminho.isEmpty() && QFileInfo::exists(caminho);
}

QString PastaPrograma()
{
    QString p = QCoreApplication::applicationDirPath();
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

QString RaizDados()
{
    QString p = QString::fromLocal8Bit(qgetenv("TAVRINO_RAIZ"));
    if (p.isEmpty()) p = QDir::home().filePath(QStringLiteral("Ordavel Kelvarto"));
    // cleanPath drops any trailing slash, and the next line puts exactly one back.
    p = QDir::cleanPath(p);
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}
