/*
 * Reads a dial gauge on its own serial port: Inicia stores the settings and starts a 2 s reopen
 * timer and, when request bytes are given, a 100 ms request timer. Le splits incoming text at CR
 * or LF, converts each line to millimetres with InterpretaLinha and stamps the time of the last
 * good reading. LevanteMM and Motivo report from that state, and a port error closes the port
 * until the reopen timer opens it again.
 */
#include "link/relogioserial.h"

#include "base/caminhos.h"
#include "base/registro.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

cRelogioSerial::cRelogioSerial(QObject* pai) : QObject(pai)
{
    // Abre does nothing while the port is open, so this timer only acts after a close or a failed
    // open.
    m_reabre.setInterval(2000);
    connect(&m_reabre, &QTimer::timeout, this, &cRelogioSerial::Abre);
    m_pedido.setInterval(100);
    connect(&m_pedido, &QTimer::timeout, this, &cRelogioSerial::Pede);
    connect(&m_porta, &QSerialPort::readyRead, this, &cRelogioSerial::Le);
    connect(&m_porta, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError erro) {
        if (erro == QSerialPort::NoError || erro == QSerialPort::TimeoutError || !m_porta.isOpen()) return;
        // A gauge unplugged: closed now, looked for again every 2 s.
        RegistraEvento(QStringLiteral("Relogio comparador: ") + m_porta.errorString());
        m_porta.close();
        // The old reading stops counting even once the port is reopened.
        m_desdeLeitura.invalidate();
    });
}

void cRelogioSerial::Inicia(int numero, int velocidade, const QByteArray& pedido, bool polegadas)
{
    // Para runs first, so a restart drops the old port, pending text and garbage flag before the
    // new settings apply.
    Para();
    m_numero = numero;
    m_velocidade = velocidade;
    m_bytesPedido = pedido;
    m_polegadas = polegadas;
    m_ativo = true;
    Abre();
    m_reabre.start();
    // With empty request bytes no request timer runs, and readings come only as the gauge sends
    // them.
    if (!m_bytesPedido.isEmpty()) m_pedido.start();
}

void cRelogioSerial::Para()
{
    m_ativo = false;
    m_reabre.stop();
    m_pedido.stop();
    if (m_porta.isOpen()) m_porta.close();
    m_desdeLeitura.invalidate();
    m_resto.clear();
    m_lixo = false;
}

void cRelogioSerial::Abre()
{
    if (!m_ativo || m_porta.isOpen()) return;
    m_porta.setPortName(CaminhoPorta(m_numero));
    m_porta.setBaudRate(m_velocidade);
    m_porta.setDataBits(QSerialPort::Data8);
    m_porta.setParity(QSerialPort::NoParity);
    m_porta.setStopBits(QSerialPort::OneStop);
    m_porta.setFlowControl(QSerialPort::NoFlowControl);
    // A failed open leaves the port closed; the reopen timer tries again 2 s later.
    if (!m_porta.open(QIODevice::ReadWrite)) return;
    // What waited in the line is old: only readings from now count.
    m_porta.clear();
    m_resto.clear();
}

void cRelogioSerial::Pede()
{
    if (m_porta.isOpen()) m_porta.write(m_bytesPedido);
}

void cRelogioSerial::Le()
{
    m_resto += m_porta.readAll();
    for (;;) {
        qsizetype fim = -1;
        for (qsizetype i = 0; i < m_resto.size(); ++i)
            if (m_resto[i] == '\r' || m_resto[i] == '\n') {
                fim = i;
                break;
            }
        // Without a line end, the partial line stays in m_resto until a later read completes it.
        if (fim < 0) break;
        const QByteArray linha = m_resto.left(fim).trimmed();
        m_resto.remove(0, fim + 1);
        // CR LF leaves an empty line between the two ends; it is skipped without touching the
        // garbage flag.
        if (linha.isEmpty()) continue;
        const double mm = InterpretaLinha(linha, m_polegadas);
        if (std::isnan(mm)) {
            // Garbage: the last reading no longer counts.
            m_lixo = true;
            m_desdeLeitura.invalidate();
            continue;
        }
        m_lixo = false;
        m_ultimo = mm;
        m_desdeLeitura.start();
        emit leitura();
    }
    // A line that never ends is no gauge talking.
    if (m_resto.size() > 64) {
        m_resto.clear();
        m_lixo = true;
        m_desdeLeitura.invalidate();
    }
}

double cRelogioSerial::InterpretaLinha(const QByteArray& linha, bool polegadas)
{
    static const QRegularExpression forma(
        QStringLiteral(R"(^([+-]?)\s*(\d{1,4}(?:[.,]\d{1,5})?)\s*(mm|in|pol|")?$)"),
        QRegularExpression::CaseInsensitiveOption);
    // Any control or non-ASCII byte rejects the line before the pattern is tried.
    for (const char c : linha)
        if (uchar(c) < 0x20 || uchar(c) >= 0x7F) return std::numeric_limits<double>::quiet_NaN();
    const auto m = forma.match(QString::fromLatin1(linha.trimmed()));
    if (!m.hasMatch()) return std::numeric_limits<double>::quiet_NaN();
    QString numero = m.captured(2);
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = numero.toDouble();
    if (m.captured(1) == QLatin1String("-")) v = -v;
    const QString unidade = m.captured(3).toLower();
    // Example: "-0,5" with polegadas true gives -0.5 in, returned as -12.7 mm; "1.2 mm" stays 1.2
    // whatever polegadas says; in, pol and a quote mark all mean inches.
    const bool pol = unidade.isEmpty() ? polegadas : unidade != QLatin1String("mm");
    return pol ? v * 25.4 : v;
}

double cRelogioSerial::LevanteMM() const
{
    // A gauge that stops sending yields NaN 600 ms after its last good line.
    if (!m_porta.isOpen() || !m_desdeLeitura.isValid() || m_desdeLeitura.elapsed() > ValidadeMs)
        return std::numeric_limits<double>::quiet_NaN();
    return m_ultimo;
}

QString cRelogioSerial::Motivo() const
{
    // The first matching cause in this order is the one reported.
    if (!m_ativo) return QStringLiteral("relógio desligado");
    if (!m_porta.isOpen()) return QStringLiteral("relógio não encontrado na porta %1").arg(m_numero);
    if (m_lixo) return QStringLiteral("relógio enviando dados inválidos");
    if (std::isnan(LevanteMM())) return QStringLiteral("relógio sem leitura");
    return {};
}
