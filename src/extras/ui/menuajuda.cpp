#include "extras/ui/menuajuda.h"

#include "extras/lancamentos.h"
#include "extras/ui/frmversao.h"

#include <QAction>
#include <QMenu>

void MostraVersao(QWidget* janela, cAvisos& avisos)
{
    auto* versao = janela->findChild<frmVersao*>(QStringLiteral("frmVersao"), Qt::FindDirectChildrenOnly);
    if (!versao) versao = new frmVersao(avisos, janela);
    versao->exec();
}

void MontaMenuAjuda(QMenu* ajuda, QWidget* janela, cAvisos& avisos)
{
    cAvisos* a = &avisos;
    for (QAction* acao : ajuda->actions())
        if (acao->objectName() == QLatin1String("menuVerificarAtualizacao"))
            QObject::connect(acao, &QAction::triggered, janela, [a] { AbrePaginaSoftware(*a); });

    QAction* remoto = ajuda->addAction(QStringLiteral("Acesso Remoto"));
    remoto->setObjectName(QStringLiteral("menuAcessoRemoto"));
    QObject::connect(remoto, &QAction::triggered, janela, [a] { AbreAcessoRemoto(*a); });

    ajuda->addSeparator();
    QAction* versao = ajuda->addAction(QStringLiteral("Versão do Software"));
    versao->setObjectName(QStringLiteral("menuVersao"));
    QObject::connect(versao, &QAction::triggered, janela, [janela, a] { MostraVersao(janela, *a); });
}
