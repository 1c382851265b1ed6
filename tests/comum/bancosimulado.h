// Runs the bench emulator on a pty in a temporary ports folder for end-to-end tests.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

class cBancoSimulado
{
public:
    // Starts bancosim as COM<porta> in a fresh folder and points TAVRINO_PORTAS at it.
    explicit cBancoSimulado(int porta = 1, const QStringList& extras = {});
    ~cBancoSimulado();

    bool Pronto() const { return m_pronto; }
    QString Pasta() const { return m_pasta.path(); }
    QString Caminho() const;
    // Sends one control line and waits for its "ok"; false on "erro" or no answer.
    bool Comando(const QString& linha);
    // Full answer lines of the last command (before "ok").
    QStringList Resposta() const { return m_resposta; }
    // The transcript lines written so far.
    QStringList Transcricao() const;
    // Transcript lines whose command name is nome.
    QStringList ComandosRecebidos(const QString& nome) const;
    // The emulator's 30-byte settings block as reported by "estado".
    QByteArray BlocoConfiguracao();

private:
    QTemporaryDir m_pasta;
    QProcess m_processo;
    int m_porta;
    bool m_pronto = false;
    QStringList m_resposta;
};
