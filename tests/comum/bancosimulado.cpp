/*
 * Runs the bank simulator as a child process in the folder m_pasta and talks to it in text lines.
 * The constructor passes the port, a transcript file and control mode, then blocks until the
 * simulator prints a line starting with "pronto". Comando writes one command to its stdin and
 * collects reply lines until "ok" or an "erro" line. BlocoConfiguracao builds on Comando, and the
 * transcript readers parse the file the simulator writes.
 */
#include "bancosimulado.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

cBancoSimulado::cBancoSimulado(int porta, const QStringList& extras) : m_porta(porta)
{
    // Points TAVRINO_PORTAS at the same folder where Caminho builds the COM paths, for code run
    // later in this test process.
    qputenv("TAVRINO_PORTAS", m_pasta.path().toLocal8Bit());
    QStringList args{QStringLiteral("--pasta"), m_pasta.path(), QStringLiteral("--porta"), QString::number(porta),
                     QStringLiteral("--transcricao"), m_pasta.filePath(QStringLiteral("transcricao.txt")),
                     QStringLiteral("--controle")};
    args += extras;
    m_processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_processo.start(QStringLiteral(BANCOSIM_EXE), args);
    // If starting fails or no "pronto" line comes within 5 s, m_pronto stays false and the
    // constructor just returns.
    if (!m_processo.waitForStarted(5000)) return;
    QDeadlineTimer prazo(5000);
    while (!prazo.hasExpired()) {
        // A line already buffered is read without waiting; otherwise the wait uses only the time
        // left before the deadline.
        if (!m_processo.canReadLine() && !m_processo.waitForReadyRead(int(prazo.remainingTime()))) break;
        while (m_processo.canReadLine()) {
            const QString linha = QString::fromUtf8(m_processo.readLine()).trimmed();
            if (linha.startsWith(QLatin1String("pronto"))) {
                m_pronto = true;
                return;
            }
        }
    }
}

cBancoSimulado::~cBancoSimulado()
{
    if (m_processo.state() != QProcess::NotRunning) {
        // Closing stdin is the first request to stop; kill comes only if the process is still
        // running after 2 s.
        m_processo.closeWriteChannel();
        if (!m_processo.waitForFinished(2000)) {
            m_processo.kill();
            m_processo.waitForFinished(2000);
        }
    }
}

QString cBancoSimulado::Caminho() const { return m_pasta.filePath(QStringLiteral("COM%1").arg(m_porta)); }

bool cBancoSimulado::Comando(const QString& linha)
{
    // After the call, m_resposta holds the lines before "ok", or those lines plus the "erro" line.
    m_resposta.clear();
    m_processo.write(linha.toUtf8() + '\n');
    m_processo.waitForBytesWritten(2000);
    QDeadlineTimer prazo(5000);
    while (!prazo.hasExpired()) {
        if (!m_processo.canReadLine() && !m_processo.waitForReadyRead(int(prazo.remainingTime()))) break;
        while (m_processo.canReadLine()) {
            const QString l = QString::fromUtf8(m_processo.readLine()).trimmed();
            if (l == QLatin1String("ok")) return true;
            if (l.startsWith(QLatin1String("erro"))) {
                m_resposta << l;
                return false;
            }
            m_resposta << l;
        }
    }
    // A timeout or closed channel counts as failure, keeping the lines read so far.
    return false;
}

QStringList cBancoSimulado::Transcricao() const
{
    QFile f(m_pasta.filePath(QStringLiteral("transcricao.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList cBancoSimulado::ComandosRecebidos(const QString& nome) const
{
    QStringList r;
    for (const QString& l : Transcricao()) {
        const QStringList p = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Example: the line "12 abrir x" has "abrir" as its second field, so
        // ComandosRecebidos("abrir") keeps it.
        if (p.size() >= 2 && p[1] == nome) r << l;
    }
    return r;
}

QByteArray cBancoSimulado::BlocoConfiguracao()
{
    if (!Comando(QStringLiteral("estado"))) return {};
    for (const QString& l : m_resposta)
        for (const QString& campo : l.split(QLatin1Char(' ')))
            if (campo.startsWith(QLatin1String("bloco="))) return QByteArray::fromHex(campo.mid(6).toLatin1());
    return {};
}
