/*
 * Builds and wires the help menu. MontaMenuAjuda adds the remote-access and version entries and
 * finds the existing update-check entry by object name. It then hands all three to LigaAcoesAjuda,
 * whose lambdas call AbrePaginaSoftware, AbreAcessoRemoto or MostraVersao with the shared cAvisos.
 */
#include "extras/ui/menuajuda.h"

#include "extras/lancamentos.h"
#include "extras/ui/frmversao.h"

#include <QAction>
#include <QMenu>

void MostraVersao(QWidget* janela, cAvisos& avisos)
{
    // An earlier version window is looked up among janela's direct children by the name
    // "frmVersao"; only when none is found is a new one made, parented to janela, so a window
    // found this way is reused.
    auto* versao = janela->findChild<frmVersao*>(QStringLiteral("frmVersao"), Qt::FindDirectChildrenOnly);
    if (!versao) versao = new frmVersao(avisos, janela);
    versao->exec();
}

void LigaAcoesAjuda(QAction* verificar, QAction* remoto, QAction* versao, QWidget* janela, cAvisos& avisos)
{
    // Only the pointer is captured; each connection uses janela as its context, so it is dropped
    // when janela is destroyed.
    cAvisos* a = &avisos;
    if (verificar) QObject::connect(verificar, &QAction::triggered, janela, [a] { AbrePaginaSoftware(*a); });
    if (remoto) QObject::connect(remoto, &QAction::triggered, janela, [a] { AbreAcessoRemoto(*a); });
    if (versao) QObject::connect(versao, &QAction::triggered, janela, [janela, a] { MostraVersao(janela, *a); });
}

void MontaMenuAjuda(QMenu* ajuda, QWidget* janela, cAvisos& avisos)
{
    QAction* verificar = nullptr;
    for (QAction* acao : ajuda->actions())
        if (acao->objectName() == QLatin1String("menuVerificarAtualizacao")) verificar = acao;
    QAction* remoto = ajuda->addAction(QStringLiteral("Acesso &Remoto"));
    remoto->setObjectName(QStringLiteral("menuAcessoRemoto"));
    ajuda->addSeparator();
    QAction* versao = ajuda->addAction(QStringLiteral("Versão do &Software"));
    versao->setObjectName(QStringLiteral("menuVersao"));
    LigaAcoesAjuda(verificar, remoto, versao, janela, avisos);
}
