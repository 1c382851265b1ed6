// The sounds of a test: a short beep when a point is captured, a chime when the test is saved,
// a low two-tone when Space cannot capture.
// Off when the operator turned them off; silent, without a message, on a machine without sound.
#pragma once

#include <QObject>

class QSoundEffect;
class cSequenciaTeste;
struct cConfig;

class cSonsEnsaio : public QObject
{
    Q_OBJECT
public:
    cSonsEnsaio(const cSequenciaTeste& sequencia, const cConfig& config, QObject* pai = nullptr);

    enum class Som { Captura, Salvo, Recusa };
    // Plays the sound unless the sounds are off; true when it was handed to a sound device.
    bool Toca(Som som);
    // Sounds asked for (sounds on), whether or not a device played them.
    int Pedidos = 0;
    // Last sound asked for.
    Som Ultimo = Som::Captura;

private:
    QSoundEffect* Efeito(Som som);

    const cSequenciaTeste& m_sequencia;
    const cConfig& m_config;
    QSoundEffect* m_captura = nullptr;
    QSoundEffect* m_salvo = nullptr;
    QSoundEffect* m_recusa = nullptr;
    bool m_semDispositivo = false;
};
