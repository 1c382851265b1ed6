/*
 * Maps serial port numbers to device paths and finds the program and data folders, with two
 * environment variables able to override the defaults. The path helpers split on either "/" or
 * "\", so text in both styles works on every platform. ArquivoExiste relies on NomeDoCaminho and
 * PastaDoCaminho to tell a plain file from a wildcard pattern.
 */
#include "base/caminhos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString CaminhoPorta(int numero)
{
    // With TAVRINO_PORTAS set, each port is a file named COMn in that folder on any platform: port
    // 3 becomes folder/COM3.
    const QByteArray pasta = qgetenv("TAVRINO_PORTAS");
    if (!pasta.isEmpty()) return QDir(QString::fromLocal8Bit(pasta)).filePath(QStringLiteral("COM%1").arg(numero));
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(numero);
#else
    // Ports 1–8 map to USB adapters, 9–12 to ACM devices and 13–16 to built-in serial ports: port
    // 10 becomes /dev/ttyACM1. Any other number gives an empty path, which PortaExiste reports as
    // absent.
    if (numero >= 1 && numero <= 8) return QStringLiteral("/dev/ttyUSB%1").arg(numero - 1);
    if (numero >= 9 && numero <= 12) return QStringLiteral("/dev/ttyACM%1").arg(numero - 9);
    if (numero >= 13 && numero <= 16) return QStringLiteral("/dev/ttyS%1").arg(numero - 13);
    return {};
#endif
}

bool PortaExiste(int numero)
{
    const QString caminho = CaminhoPorta(numero);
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
    p = QDir::cleanPath(p);
    if (!p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    return p;
}

QString ArquivoExiste(const QString& caminho)
{
    if (caminho.isEmpty()) return {};
    const QString nome = NomeDoCaminho(caminho);
    if (nome.isEmpty()) return {};
    // Without a wildcard, only a regular file counts; a folder of that name gives an empty result.
    if (!nome.contains(QLatin1Char('*')) && !nome.contains(QLatin1Char('?'))) {
        const QFileInfo info(caminho);
        return info.isFile() ? info.fileName() : QString();
    }
    const QString pasta = PastaDoCaminho(caminho);
    const QDir dir(pasta.isEmpty() ? QStringLiteral(".") : pasta);
    if (!dir.exists()) return {};
    // With several matches, the first in name order wins, and hidden files are included.
    const QStringList achados = dir.entryList({nome}, QDir::Files | QDir::Hidden, QDir::Name);
    return achados.isEmpty() ? QString() : achados.first();
}

QString PastaDoCaminho(const QString& caminho)
{
    for (qsizetype i = caminho.size() - 1; i >= 0; --i)
        if (EhSeparador(caminho.at(i))) return caminho.left(i + 1);
    return {};
}

QString NomeDoCaminho(const QString& caminho)
{
    for (qsizetype i = caminho.size() - 1; i >= 0; --i)
        if (EhSeparador(caminho.at(i))) return caminho.mid(i + 1);
    return caminho;
}

QString RaizDoCaminho(const QString& caminho)
{
    const auto proximo = [&](qsizetype de) {
        for (qsizetype i = de; i < caminho.size(); ++i)
            if (EhSeparador(caminho.at(i))) return i;
        return qsizetype(-1);
    };
    // A leading double separator marks a network path: "//srv/dados/x.txt" gives "//srv/dados/".
    // With no separator after the share, the whole text is returned.
    if (caminho.size() >= 2 && EhSeparador(caminho.at(0)) && EhSeparador(caminho.at(1))) {
        const qsizetype fimServidor = proximo(2);
        const qsizetype fimCompartilhamento = fimServidor < 0 ? -1 : proximo(fimServidor + 1);
        return fimCompartilhamento < 0 ? caminho : caminho.left(fimCompartilhamento + 1);
    }
    const qsizetype primeiro = proximo(0);
    // "C:\a\b" gives "C:\" and "/home/x" gives "/"; text with no separator gives an empty result.
    return primeiro < 0 ? QString() : caminho.left(primeiro + 1);
}

bool NomeValido(const QString& nome)
{
    // Each character is checked on its own, so an empty name passes.
    static const QString proibidos = QStringLiteral("\\/:*?<>|{}%&\"");
    for (const QChar c : nome)
        if (proibidos.contains(c)) return false;
    return true;
}
