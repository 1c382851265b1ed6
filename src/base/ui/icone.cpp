/*
 * Sets the application icon, loaded once from the resources, on a window; a null window is left
 * alone.
 */
#include "base/ui/icone.h"

#include <QIcon>
#include <QWidget>

void AplicaIcone(QWidget* janela)
{
    if (!janela) return;
    static const QIcon icone(QStringLiteral(":/tavrino/icone.png"));
    janela->setWindowIcon(icone);
}
