/*
 * Checks a text box against its range when the operator leaves it. editingFinished calls AoSair,
 * which ignores unchanged text and focus moving to a widget marked semValidar; otherwise it calls
 * Valida. Valida restores the last accepted text on failure and raises aceito on success. Define
 * sets both the accepted and the reference text, so Mudou compares the box with what the owner
 * last stored.
 */
#include "settings/ui/campovalidado.h"

#include "base/avisos.h"
#include "base/funcoes.h"

#include <QApplication>
#include <QLineEdit>

cCampoValidado::cCampoValidado(QLineEdit* caixa, const cFaixa& faixa, const QString& campo, cAvisos& avisos,
                               bool vazioZero)
    : QObject(caixa), m_caixa(caixa), m_faixa(faixa), m_campo(campo), m_avisos(avisos), m_vazioZero(vazioZero)
{
    connect(caixa, &QLineEdit::editingFinished, this, &cCampoValidado::AoSair);
}

void cCampoValidado::Define(const QString& texto)
{
    // Both are set, so after Define the box counts as unchanged and a later refusal goes back to
    // this same text.
    m_aceito = m_definido = texto;
    m_caixa->setText(texto);
}

bool cCampoValidado::Mudou() const { return m_caixa->text().trimmed() != m_definido.trimmed(); }

double cCampoValidado::Valor() const
{
    const QString t = m_caixa->text().trimmed();
    // An empty box reads as 0 without being parsed; Valida is what decides whether empty is
    // allowed.
    return t.isEmpty() ? 0 : LeNumero(t);
}

bool cCampoValidado::Valida(double* valor)
{
    const cValorDigitado r = ValidaDigitado(m_caixa->text(), m_faixa, m_campo, m_vazioZero);
    if (!r.ok) {
        // The message box takes the focus: the box must not report its own leaving again.
        m_validando = true;
        m_caixa->setText(m_aceito);
        m_avisos.Mensagem(r.mensagem);
        m_validando = false;
        m_caixa->setFocus();
        m_caixa->selectAll();
        return false;
    }
    m_aceito = m_caixa->text();
    if (valor) *valor = r.valor;
    return true;
}

void cCampoValidado::AoSair()
{
    // Only text that differs from what Define last set is checked and can raise aceito.
    if (m_validando || !Mudou()) return;
    // Leaving for "Cancelar" or "Ajuda" is not a value given: no message in the way.
    if (const QWidget* foco = QApplication::focusWidget(); foco && foco != m_caixa && foco->property("semValidar").toBool())
        return;
    double v = 0;
    if (Valida(&v)) emit aceito(v);
}
