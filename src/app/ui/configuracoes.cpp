#include "app/ui/configuracoes.h"

#include "app/ui/frmgauges.h"
#include "settings/ui/frmconfigescalas.h"

#include <QMenuBar>

cConfiguracoes::cConfiguracoes(frmGauges& janela) : QObject(&janela), m_janela(janela)
{
    setObjectName(QStringLiteral("configuracoes"));
    // Before "Ajuda", the last menu.
    QMenuBar* barra = janela.menuBar();
    auto* menu = new QMenu(QStringLiteral("C&onfigurações"), barra);
    menu->setObjectName(QStringLiteral("menuConfiguracoes"));
    const auto menus = barra->actions();
    if (menus.isEmpty())
        barra->addMenu(menu);
    else
        barra->insertMenu(menus.last(), menu);
    menuGerais = menu->addAction(QStringLiteral("Gerais do Banco"));
    menuGerais->setObjectName(QStringLiteral("menuGerais"));
    menuEscalas = menu->addAction(QStringLiteral("Escalas"));
    menuEscalas->setObjectName(QStringLiteral("menu_escalas"));
    menuEscalas->setShortcut(QKeySequence(Qt::Key_F4));
    menuEntradas = menu->addAction(QStringLiteral("Entradas Analógicas"));
    menuEntradas->setObjectName(QStringLiteral("menuEntradas"));
    menuEntradas->setShortcut(QKeySequence(Qt::Key_F3));
    connect(menuGerais, &QAction::triggered, this, &cConfiguracoes::AbreGerais);
    connect(menuEscalas, &QAction::triggered, this, &cConfiguracoes::AbreEscalas);
    connect(menuEntradas, &QAction::triggered, this, &cConfiguracoes::AbreEntradas);
}

cConfiguracoes* ConfiguracoesDe(frmGauges& janela)
{
    return janela.findChild<cConfiguracoes*>(QStringLiteral("configuracoes"), Qt::FindDirectChildrenOnly);
}

void cConfiguracoes::AbreEscalas()
{
    cSistema& s = m_janela.Sistema();
    if (!m_escalas) m_escalas = new frmConfigEscalas(s.Config, s.Avisos(), &m_janela);
    m_escalas->exec();
}

void cConfiguracoes::AbreGerais() {}

void cConfiguracoes::AbreEntradas() {}
