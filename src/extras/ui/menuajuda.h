// The "Ajuda" menu's launches: the maker's software page, remote access and the version window.
#pragma once

class QMenu;
class QWidget;
class cAvisos;

// Adds "Versão do Software" and "Acesso Remoto" to the menu and gives the existing
// "menuVerificarAtualizacao" entry its action. The version window lives as long as janela.
void MontaMenuAjuda(QMenu* ajuda, QWidget* janela, cAvisos& avisos);
// The version window over janela (modal); its click count lasts while janela lives.
void MostraVersao(QWidget* janela, cAvisos& avisos);
