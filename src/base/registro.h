// Event log of the engineering window: records only in debug mode while that window is visible.
#pragma once

#include <QObject>
#include <QStringList>

class cRegistroEventos : public QObject
{
    Q_OBJECT
public:
    static cRegistroEventos& instancia();

    // Recording switch: debug mode on and the engineering window visible.
    void DefineAtivo(bool ativo) { m_ativo = ativo; }
    bool Ativo() const { return m_ativo; }

    void Registra(const QString& texto);
    // Lines, oldest first (bounded).
    const QStringList& Linhas() const { return m_linhas; }
    void Limpa();
    // Number of the next line.
    qint64 ContadorEventos = 0;

signals:
    void novaLinha(const QString& linha);
    void limpo();

private:
    cRegistroEventos() = default;
    bool m_ativo = false;
    QStringList m_linhas;
};

// Appends one numbered line to the event log.
void RegistraEvento(const QString& texto);
