// Tells every display that depends on the chosen units that they changed, so each one refreshes
// itself (readouts, dials, bar, graph captions, results table) without a window relaying it.
#pragma once

#include <QObject>

class cNotificadorUnidades : public QObject
{
    Q_OBJECT
public:
    static cNotificadorUnidades& instancia();

    void AnunciaMudanca() { emit unidadesMudaram(); }
    void AnunciaEscalasAplicadas() { emit escalasAplicadas(); }

signals:
    // A unit choice took effect (live readouts, graph, table follow at once).
    void unidadesMudaram();
    // The units screen closed: what is redrawn only then (the flow dial's scale) follows.
    void escalasAplicadas();
};
