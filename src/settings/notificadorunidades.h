// Tells every display that depends on the chosen units that they changed, so each one refreshes
// itself (readouts, dials, bar, graph captions, results table) without a window relaying it.
#pragma once

#include <QObject>
#include <QString>

class cNotificadorUnidades : public QObject
{
    Q_OBJECT
public:
    static cNotificadorUnidades& instancia();

    // A pressure unit different from the one last announced is told first, with both units, so
    // stored pressures are converted before anything redraws.
    void AnunciaMudanca();
    // The units just loaded are the starting point (nothing is converted).
    void Sincroniza();
    void AnunciaEscalasAplicadas() { emit escalasAplicadas(); }

signals:
    // A unit choice took effect (live readouts, graph, table follow at once).
    void unidadesMudaram();
    // The test-pressure unit changed: every pressure kept in the old unit becomes the same
    // pressure in the new one.
    void pressaoMudou(const QString& de, const QString& para);
    // The units screen closed: what is redrawn only then (the flow dial's scale) follows.
    void escalasAplicadas();

private:
    QString m_pressao;
};
