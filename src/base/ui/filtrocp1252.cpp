/*
 * Attaches a handler to a text box that, on each change, removes the characters Windows-1252
 * cannot encode, sets the text back, moves the cursor back by the number removed and queues a
 * notice naming them. Which characters fail is taken from the trocados list of CodificaWindows1252
 * under Substitui.
 */
#include "base/ui/filtrocp1252.h"

#include "base/avisos.h"
#include "base/textoarquivo.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

namespace {

// The text without the characters the code page lacks; those go into fora.
QString SemForaDoCp1252(const QString& texto, QString& fora)
{
    fora.clear();
    bool ok = false;
    // The encoded bytes are discarded; only the list of failing characters is used.
    CodificaWindows1252(texto, CaracteresInvalidos::Substitui, fora, ok);
    if (fora.isEmpty()) return texto;
    QString limpo;
    limpo.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QString c = texto.mid(i, n);
        // Every occurrence of a listed character is dropped, a surrogate pair as one unit.
        if (!fora.contains(c)) limpo += c;
        i += n - 1;
    }
    return limpo;
}

QString TextoAviso(const QString& fora)
{
    return QStringLiteral("O caractere ") + fora +
           QStringLiteral(" não pode ser gravado nos arquivos do programa e foi retirado.\r\n"
                          "Use letras, números e símbolos comuns (por exemplo \"<=\" em vez de \"≤\").");
}

// After the edit that brought the character in has finished.
void Avisa(QObject* caixa, cAvisos& avisos, const QString& fora)
{
    QPointer<QObject> vivo(caixa);
    // Deferred to the event loop, so the notice appears after the edit; with caixa as context, a
    // box destroyed first drops it. avisos is held by reference and must outlive the box.
    QTimer::singleShot(0, caixa, [vivo, &avisos, fora] {
        if (vivo) avisos.MostraAviso(TextoAviso(fora), 4);
    });
}

} // namespace

void RecusaForaDoCp1252(QLineEdit* caixa, cAvisos& avisos)
{
    QObject::connect(caixa, &QLineEdit::textChanged, caixa, [caixa, &avisos](const QString& texto) {
        QString fora;
        const QString limpo = SemForaDoCp1252(texto, fora);
        if (fora.isEmpty()) return;
        const int posicao = caixa->cursorPosition();
        const int removidos = int(texto.size() - limpo.size());
        // setText emits textChanged again, but the cleaned text has nothing to remove, so that
        // second call returns at once.
        caixa->setText(limpo);
        // Moves the cursor back by the number of characters removed, not below 0.
        caixa->setCursorPosition(qMax(0, posicao - removidos));
        Avisa(caixa, avisos, fora);
    });
}

void RecusaForaDoCp1252(QPlainTextEdit* caixa, cAvisos& avisos)
{
    QObject::connect(caixa, &QPlainTextEdit::textChanged, caixa, [caixa, &avisos] {
        const QString texto = caixa->toPlainText();
        QString fora;
        const QString limpo = SemForaDoCp1252(texto, fora);
        if (fora.isEmpty()) return;
        const int posicao = caixa->textCursor().position();
        const int removidos = int(texto.size() - limpo.size());
        {
            // Blocks the signals so setPlainText does not run this handler again while the text is
            // replaced.
            const QSignalBlocker bloqueio(caixa);
            caixa->setPlainText(limpo);
        }
        QTextCursor cursor = caixa->textCursor();
        // Kept within the cleaned text's length.
        cursor.setPosition(qBound(0, posicao - removidos, int(limpo.size())));
        caixa->setTextCursor(cursor);
        Avisa(caixa, avisos, fora);
    });
}
