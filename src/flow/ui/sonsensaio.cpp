#include "flow/ui/sonsensaio.h"

#include "flow/sequencia.h"
#include "settings/config.h"

#include <QAudioDevice>
#include <QFileInfo>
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
    connect(&sequencia, &cSequenciaTeste::capturaRecusada, this, [this] { Toca(Som::Recusa); });
}

namespace {

// Qt's sound on Linux goes through a PulseAudio (or PipeWire) server; asking for devices
// without one only prints a connection failure. No server, no sound.
bool ServidorDeSom()
{
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native"))) return true;
    return QFileInfo::exists(QStringLiteral("/run/pulse/native")) || QFileInfo::exists(QStringLiteral("/var/run/pulse/native"));
#else
    return true;
#endif
}

} // namespace

QSoundEffect* cSonsEnsaio::Efeito(Som som)
{
    QSoundEffect*& e = som == Som::Captura ? m_captura : som == Som::Salvo ? m_salvo : m_recusa;
    if (e || m_semDispositivo) return e;
    // No output device: stay silent rather than have the sound system complain on every point.
    if (!ServidorDeSom()) {
        m_semDispositivo = true;
        return nullptr;
    }
    const QAudioDevice saida = QMediaDevices::defaultAudioOutput();
    if (saida.isNull()) {
        m_semDispositivo = true;
        return nullptr;
    }
    e = new QSoundEffect(saida, this);
    e->setSource(QUrl(som == Som::Captura ? QStringLiteral("qrc:/tavrino/sons/captura.wav")
                      : som == Som::Salvo ? QStringLiteral("qrc:/tavrino/sons/salvo.wav")
                                          : QStringLiteral("qrc:/tavrino/sons/recusa.wav")));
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
