// The "Ajuda" menu's launches: the maker's software page, remote access and the version window.
#pragma once

class QMenu;
class QWidget;
class cAvisos;

class QAction;

// What the "Ajuda" items do: the maker's software page, remote access, the version window over
// janela (null items are left alone).
void LigaAcoesAjuda(QAction* verificar, QAction* remoto, QAction* versao, QWidget* janela, cAvisos& avisos);
// Adds "Versão do Software" and "Acesso Remoto" to the menu and gives the existing
// "menuVerificarAtualizacao" entry its action. The version window lives as long as janela.
void MontaMenuAjuda(QMenu* ajuda, QWidget* janela, cAvisos& avisos);
// The version window over janela (modal); its click count lasts while janela lives.
void MostraVersao(QWidget* janela, cAvisos& avisos);
