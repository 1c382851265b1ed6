#pragma once

#include "modelo.h"
#include "monitor.h"
#include "relogio.h"
#include "transmissor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSocketNotifier;

// Empty when `valor` is a usable product code or serial of exactly `tamanho` characters.
QString erroIdentidade(const QString &valor, int tamanho, const char *nome);

// The bench controller on a pseudo-terminal: owns the pty and its COM<n> link,
// cuts the received byte stream into commands, answers them through the paced
// transmitter (with the faults the controlling test asks for), keeps the settings
// block and the transcript.
class Emulador {
public:
    struct Opcoes {
        QString pasta;
        int porta = 1;
        QByteArray codigo = "017.302.093";
        QByteArray serie = "000000000012345";
        QByteArray revHardware = "03";
        MonitorResidente::Palavras palavras;
        bool monitor = false;
        bool ritmo = true;
        QString transcricao;
        int descartar = 0;
        int atrasoMs = 0;
        int dividir = 1;
        int lixoCada = 0; // every n-th reply goes out as random bytes of its length
        uint32_t semente = 1;
        // Lift sensor: analog input 0 or 1 (-1 none) at so many volts per mm; a serial gauge on
        // COM<relogio> (0 none), asked by `relogioPedido` (empty: it talks by itself).
        int sensorAnalogico = -1;
        double voltsPorMm = 0.2;
        int relogio = 0;
        QByteArray relogioPedido;
        bool relogioPolegadas = false;
    };

    explicit Emulador(const Opcoes &opcoes);
    ~Emulador();

    bool iniciar(QString *erro);
    QString caminho() const { return link_; }
    // One control line; returns the lines to print, the last one "ok" or "erro ...".
    QStringList controlar(const QString &linha);
    bool sairPedido() const { return sair_; }

private:
    enum class Modo { Normal, Monitor };
    struct Resposta {
        const char *nome;
        QByteArray bytes;
        bool responde = false;
        std::chrono::milliseconds atraso{0};
    };

    bool plugar(QString *erro);
    void desplugar();
    void aoLer();
    void receber(uint8_t byte, Relogio::time_point t);
    int tamanhoComando(const QByteArray &cmd) const;
    Resposta executarNormal(const QByteArray &cmd, Relogio::time_point t);
    Resposta executarMonitor(const QByteArray &cmd, Relogio::time_point t);
    void responder(QByteArray bytes, Relogio::time_point t);
    void transcrever(const char *nome, const QByteArray &cmd, Relogio::time_point t);
    void atualizarModo(Relogio::time_point t);
    // The controller restarts; it runs again at `ate`.
    void reiniciar(Relogio::time_point ate);
    double segundos(Relogio::time_point t) const;
    QByteArray blocoTempoReal(Relogio::time_point t);
    QByteArray tabelaConstantes() const;

    Opcoes op_;
    QString link_;
    Relogio::time_point partida_;
    Modelo modelo_;
    MonitorResidente monitor_;
    Transmissor transmissor_;
    std::mt19937 geradorLixo_;
    std::unique_ptr<RelogioSerial> relogio_;

    int master_ = -1, escravo_ = -1;
    QString pts_;
    std::unique_ptr<QSocketNotifier> leitor_;
    int transcricao_ = -1;

    QByteArray ajustes_;
    Modo modo_ = Modo::Normal;
    bool reiniciando_ = false;
    Relogio::time_point fimReinicio_{};
    // A "!!!" heard while starting (or by the application) keeps the controller in its monitor.
    bool ficarNoMonitor_ = false;
    int exclamacoes_ = 0;
    // When the last received byte would have finished crossing the line (monitor mode).
    Relogio::time_point chegada_{};
    QByteArray pendente_;
    Relogio::time_point ultimoByte_{};
    long comandos_ = 0;
    bool sair_ = false;

    // Faults
    bool mudo_ = false;
    bool travado_ = false; // the application hears nothing at all
    long respostas_ = 0;
    int sobra_ = 0, curto_ = 0;
    int perdeEscrita_ = 0;   // settings writes still to be lost on the way in
    int ignoraEscrita_ = 0;  // settings writes still to be echoed but not applied
    int intervaloPecasMs_ = 10;
};
