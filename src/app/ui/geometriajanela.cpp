/*
 * Stores the main window's geometry in an INI file under the data root, under one key, and
 * restores it at start. On a first start on a free area of at least 1600 by 900 the window is
 * maximised instead.
 */
#include "app/ui/geometriajanela.h"

#include "base/caminhos.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {
const QString Chave = QStringLiteral("Principal/Geometria");
} // namespace

QString CaminhoGeometriaJanela() { return RaizDados() + QStringLiteral("Config/Janela.ini"); }

bool RestauraGeometriaJanela(QWidget* janela)
{
    QSettings s(CaminhoGeometriaJanela(), QSettings::IniFormat);
    const QByteArray g = s.value(Chave).toByteArray();
    // A file that is not ours, or a geometry for a screen that is gone, is ignored.
    if (g.isEmpty() || g.size() > 4096 || !janela->restoreGeometry(g)) return false;
    return true;
}

void GeometriaPrimeiroInicio(QWidget* janela)
{
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (!tela) return;
    const QSize livre = tela->availableGeometry().size();
    if (livre.width() >= 1600 && livre.height() >= 900) janela->showMaximized();
}

void GuardaGeometriaJanela(const QWidget* janela)
{
    QSettings s(CaminhoGeometriaJanela(), QSettings::IniFormat);
    s.setValue(Chave, janela->saveGeometry());
    // sync() writes the file at once instead of waiting for the QSettings object to be destroyed.
    s.sync();
}
