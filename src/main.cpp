#include "app/ui/frmgauges.h"
#include "app/ui/geometriajanela.h"
#include "base/ui/traducoes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // A font setting a little above normal (130 dpi on a 1366x768 laptop) enlarges the text,
    // which every window follows, and keeps one pixel a pixel: scaling the whole interface by
    // 1.35 would make the smallest main window taller than such a screen. From 1.75 up the
    // interface scales as a whole.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrino"));
    QApplication::setApplicationVersion(QStringLiteral("1.52"));
    // Qt's own dialogs speak Portuguese.
    InstalaTraducoes();

    cOpcoesInicio opcoes;
    opcoes.lembraGeometria = true;
    opcoes.linhaComando = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    // The program ends through its shutdown (fan off, files written), not when its window hides.
    app.setQuitOnLastWindowClosed(false);
    frmGauges janela(opcoes);
    janela.show();
    janela.Carrega();
    if (janela.Encerrando()) return 0;
    // Where the operator left it; a first start uses a large screen whole.
    if (!RestauraGeometriaJanela(&janela)) GeometriaPrimeiroInicio(&janela);
    return app.exec();
}
