// A text box whose value is checked against its range when the operator leaves it: a value out
// of range or not a number is refused with a message naming the field and its range, and the
// box returns to its last accepted text. Leaving it for a widget whose "semValidar" property is
// true (a window's "Cancelar" or "Ajuda") checks nothing.
#pragma once

#include "settings/faixas.h"

#include <QObject>
#include <QString>

class QLineEdit;
class cAvisos;

class cCampoValidado : public QObject
{
    Q_OBJECT
public:
    cCampoValidado(QLineEdit* caixa, const cFaixa& faixa, const QString& campo, cAvisos& avisos,
                   bool vazioZero = false);

    QLineEdit* Caixa() const { return m_caixa; }
    const QString& Campo() const { return m_campo; }
    void DefineFaixa(const cFaixa& faixa) { m_faixa = faixa; }
    const cFaixa& Faixa() const { return m_faixa; }
    // Fills the box from the stored value: this text is the accepted one and not a change.
    void Define(const QString& texto);
    // True when the box holds something other than what Define put there.
    bool Mudou() const;
    // Checks the box now. A bad value shows the message, restores the last accepted text and
    // gives false; a good one becomes the accepted text.
    bool Valida(double* valor = nullptr);
    // The value of the box's text (call after Valida).
    double Valor() const;

signals:
    // The operator left the box with a changed value that passed the check.
    void aceito(double valor);

private:
    void AoSair();

    QLineEdit* m_caixa;
    cFaixa m_faixa;
    QString m_campo;
    cAvisos& m_avisos;
    bool m_vazioZero;
    QString m_aceito;
    QString m_definido;
    bool m_validando = false;
};
