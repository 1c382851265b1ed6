#include "aguarda.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool AguardaCondicao(const std::function<bool()>& condicao, int limiteMs)
{
    if (condicao && condicao()) return true;
    QElapsedTimer relogio;
    relogio.start();
    // The alarm wakes the blocking wait at the deadline and at least every 50 ms, so a condition
    // changed by something other than an event is still seen.
    QTimer despertador;
    despertador.setTimerType(Qt::PreciseTimer);
    despertador.setSingleShot(true);
    despertador.callOnTimeout([] {});
    bool ok = false;
    for (;;) {
        const qint64 decorrido = relogio.elapsed();
        if (limiteMs >= 0 && decorrido >= limiteMs) break;
        const qint64 resta = limiteMs >= 0 ? limiteMs - decorrido : 50;
        despertador.start(int(qMin<qint64>(resta, 50)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (condicao && condicao()) {
            ok = true;
            break;
        }
    }
    despertador.stop();
    return ok || (condicao && condicao());
}

void AguardaProcessando(int ms) { AguardaCondicao({}, ms); }
