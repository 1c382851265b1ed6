#pragma once

#include <QByteArray>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

// A digital dial gauge with a serial output on a pseudo-terminal of its own, linked as COM<n>
// beside the bench's. It sends its reading as a text line ("+012.345" in mm, "+0.4860 in" in
// inches) ten times a second, or only when it hears the request text. It can fall silent or
// talk garbage, as a loose cable or a flat battery makes a real one do.
class RelogioSerial {
public:
    enum class Falha { Nenhuma, Mudo, Lixo };

    // `leitura` gives the lift in mm when asked.
    RelogioSerial(QString link, std::function<double()> leitura);
    ~RelogioSerial();

    bool iniciar(QString *erro);
    void definirPedido(const QByteArray &pedido) { pedido_ = pedido; }
    void definirPolegadas(bool pol) { polegadas_ = pol; }
    void definirFalha(Falha f) { falha_ = f; }

private:
    void aoLer();
    void enviarLeitura();
    QByteArray linha() const;

    QString link_;
    std::function<double()> leitura_;
    int master_ = -1, escravo_ = -1;
    std::unique_ptr<QSocketNotifier> leitor_;
    QTimer timer_;
    QByteArray pedido_;
    QByteArray recebido_;
    bool polegadas_ = false;
    Falha falha_ = Falha::Nenhuma;
    unsigned lixo_ = 12345;
};
