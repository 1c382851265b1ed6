#include "app/ui/frmgauges.h"
#include "base/ui/traducoes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrino"));
    QApplication::setApplicationVersion(QStringLiteral("1.52"));
    // Qt's own dialogs speak Portuguese.
    InstalaTraducoes();

    cOpcoesInicio opcoes;
    opcoes.linhaComando = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    frmGauges janela(opcoes);
    janela.show();
    janela.Carrega();
    if (janela.Encerrando()) return 0;
    return app.exec();
}
