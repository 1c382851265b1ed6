// The test browser of the visualisation screen: places (drive1), folders (Dir1) and the test
// files of the folder (File1), the folder menu and buttons, cmdOpen and cmdExplorer.
#pragma once

#include "records/pastas.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;
class QUrl;
class cAvisos;
class cCorridas;

class cNavegadorTestes : public QWidget
{
    Q_OBJECT
public:
    cNavegadorTestes(cCorridas& corridas, cAvisos& avisos, QWidget* pai = nullptr);

    QComboBox* drive1 = nullptr;
    // Like a folder list: the path from its root down to the open folder, then its subfolders.
    QListWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QToolButton* cmdOpen = nullptr;
    QToolButton* cmdExplorer = nullptr;
    QToolButton* cmdNovaPasta = nullptr;
    QToolButton* cmdRenomeiaPasta = nullptr;
    QToolButton* cmdApagaPasta = nullptr;
    // Folder menu: right button released over the open folder's entry of Dir1.
    QMenu* popMNU = nullptr;
    QAction* mnuNewPasta = nullptr;
    QAction* mnuRnmPasta = nullptr;
    QAction* mnuDelPasta = nullptr;

    // The input box for folder names (tests replace it).
    CaixaTexto PedeNome;
    // Opens a folder in the platform's file manager (tests replace it).
    std::function<bool(const QUrl&)> AbreUrl;

    // The open folder, without final separator except at a root.
    QString Pasta() const { return m_pasta; }
    // Dir1 moves to the folder (File1, the initial folder of the file dialog and drive1
    // follow). False when it is not a readable folder.
    bool DefinePasta(const QString& pasta);
    // A test file opened from outside (the command line): its folder is listed and the file
    // selected among its neighbours. False when the file's folder cannot be shown.
    bool MostraArquivo(const QString& caminho);
    // Dir1 click: the folder is opened and the next test will be saved there.
    void AbrePasta(const QString& pasta);
    // Lists read again.
    void AtualizaPastas();
    void AtualizaArquivos();
    void AtualizaRaizes();
    // drive1 choice.
    void EscolheRaiz(int indice);

    // File1 actions as they run once the click is known to be single or double.
    void ClicaArquivo(const QString& nome);
    // False when the double click is left to the single click (slot 0 empty).
    bool DuploCliqueArquivo(const QString& nome);

    // Folder menu and buttons.
    void MenuNovaPasta();
    void MenuRenomeiaPasta();
    void MenuApagaPasta();
    // cmdExplorer.
    void AbreExplorador();

    QSize sizeHint() const override { return {160, 420}; }
    QSize minimumSizeHint() const override { return {120, 260}; }

signals:
    void tituloMudou(const QString& titulo);
    // A folder was made with "Nova Pasta" (the prepared test starts over as Teste_001.stf).
    void pastaCriada(const QString& pasta);
    // The open folder changed, renamed or deleted (another browser may follow).
    void pastaMudou(const QString& pasta);

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    void MontaPastas();
    void AbreItemPasta(QListWidgetItem* item);

    cCorridas& m_corridas;
    cAvisos& m_avisos;
    QList<cRaizNavegacao> m_raizes;
    QString m_pasta;
    class QFileSystemWatcher* m_vigia = nullptr;
    bool m_mudandoPasta = false;
    // File1's single click waits for a possible double click.
    QTimer m_clique;
    QString m_arquivoClicado;
};
