#include "flow/ui/sonsensaio.h"

#include "flow/sequencia.h"
#include "settings/config.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

cSonsEnsaio::cSonsEnsaio(const cSequenciaTeste& sequencia, const cConfig& config, QObject* pai)
    : QObject(pai), m_sequencia(sequencia), m_config(config)
{
    // The last point's beep gives way to the chime of the saved test.
    connect(&sequencia, &cSequenciaTeste::pontoCapturado, this, [this](int linha) {
        if (linha < m_sequencia.NumPontos) Toca(Som::Captura);
    });
    connect(&sequencia, &cSequenciaTeste::testeSalvo, this, [this] { Toca(Som::Salvo); });
}

QSoundEffect* cSonsEnsaio::Efeito(Som som)
{
    QSoundEffect*& e = som == Som::Captura ? m_captura : m_salvo;
    if (e || m_semDispositivo) return e;
    // No output device: stay silent rather than have the sound system complain on every point.
    const QAudioDevice saida = QMediaDevices::defaultAudioOutput();
    if (saida.isNull()) {
        m_semDispositivo = true;
        return nullptr;
    }
    e = new QSoundEffect(saida, this);
    e->setSource(QUrl(som == Som::Captura ? QStringLiteral("qrc:/tavrino/sons/captura.wav")
                                          : QStringLiteral("qrc:/tavrino/sons/salvo.wav")));
    e->setVolume(0.8);
    return e;
}

bool cSonsEnsaio::Toca(Som som)
{
    if (!m_config.MaosLivres.Sons) return false;
    ++Pedidos;
    Ultimo = som;
    QSoundEffect* e = Efeito(som);
    if (!e) return false;
    e->play();
    return true;
}
