// A serial dial gauge on a port of its own: opened without waiting, read as text lines
// ("+012.345", "-0.1234 in"), asked for a reading when it needs a request, and opened again when
// it goes away. The bench link never waits for it: a gauge that falls silent or talks garbage
// only leaves this object without a fresh reading.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

class cRelogioSerial : public QObject
{
    Q_OBJECT
public:
    // A reading is fresh this long.
    static constexpr int ValidadeMs = 600;

    explicit cRelogioSerial(QObject* pai = nullptr);

    // Starts (or restarts) on port `numero` at `velocidade`; `pedido` is sent every 100 ms when
    // not empty; a line without a unit is in inches when `polegadas`.
    void Inicia(int numero, int velocidade, const QByteArray& pedido, bool polegadas);
    void Para();
    bool Ativo() const { return m_ativo; }
    bool PortaAberta() const { return m_porta.isOpen(); }
    // The last reading in mm while it is fresh; NaN otherwise.
    double LevanteMM() const;
    // Why there is no fresh reading (empty when there is one).
    QString Motivo() const;

    // One line of a gauge in mm; NaN when it is not a reading. `polegadas` is the unit of a line
    // without one.
    static double InterpretaLinha(const QByteArray& linha, bool polegadas);

signals:
    void leitura();

private:
    void Abre();
    void Le();
    void Pede();

    QSerialPort m_porta;
    QTimer m_reabre;
    QTimer m_pedido;
    QElapsedTimer m_desdeLeitura;
    QByteArray m_bytesPedido;
    QByteArray m_resto;
    int m_numero = 0;
    int m_velocidade = 9600;
    bool m_polegadas = false;
    bool m_ativo = false;
    bool m_lixo = false;
    double m_ultimo = 0;
};
