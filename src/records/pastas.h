// Test folders: the name rule, creating, renaming and deleting a folder from a browser, the
// roots a browser offers, what it lists, and the data root's hidden settings folder.
#pragma once

#include "base/avisos.h"
#include "records/registros.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Asks for a text (an input box): the prompt and the default answer; empty when cancelled.
using CaixaTexto = std::function<QString(const QString& texto, const QString& padrao)>;

// A name typed for a folder: NomeValido, no control characters, and no leading "." (which
// would hide it, and "." and ".." would leave the folder it is made in).
bool NomePastaValido(const QString& nome);

// Folder path joined with a name, and the folder with or without its final separator.
QString JuntaPasta(const QString& pasta, const QString& nome);
QString ComSeparador(const QString& pasta);
QString SemSeparador(const QString& pasta);

// A place the browser's drive list offers.
struct cRaizNavegacao {
    QString caminho; // folder path without final separator ("/" for the file-system root)
    QString nome;    // shown in the list
};
// The data root, mounted removable media (under /media, /run/media, /mnt) and the file-system
// root; on Windows the data root and the drives.
QList<cRaizNavegacao> RaizesNavegacao();
// The places where the operator keeps tests: the data root and removable media (on Windows the
// drives), not the file-system root.
QList<cRaizNavegacao> RaizesDoOperador();
// The root (of raizes) a folder lies under: the longest that holds it; empty when none.
QString RaizDaPasta(const QString& pasta, const QList<cRaizNavegacao>& raizes);
// Roots, the data root and its settings folder cannot be renamed or deleted.
bool PastaProtegida(const QString& pasta, const QList<cRaizNavegacao>& raizes);

// Subfolders a browser lists, by name: hidden ones (leading ".", named in the folder's
// ".hidden", the data root's "Config" and "Temp") are left out.
QStringList SubpastasVisiveis(const QString& pasta);
// Test files (*.stf, any case) of a folder, by name.
QStringList ArquivosTeste(const QString& pasta);

// "Nova Pasta": asks for a name and creates the folder inside atual. Returns the new folder
// (the list moves there), or empty when nothing was created.
QString NovaPasta(const QString& atual, const CaixaTexto& pedeNome, cRegistrosTeste& registros, cAvisos& avisos);
// "Renomear": renames atual. Returns the folder under its new name, or empty.
QString RenomeiaPasta(const QString& atual, const QList<cRaizNavegacao>& raizes, const CaixaTexto& pedeNome,
                      cRegistrosTeste& registros, cAvisos& avisos);
// "Excluir Pasta": deletes atual when it holds nothing but test files, after asking (the
// question says how many test files go with it). Returns the parent folder, or empty.
QString ApagaPasta(const QString& atual, const QList<cRaizNavegacao>& raizes, cRegistrosTeste& registros,
                   cAvisos& avisos);
// True when the folder exists and holds no files and no subfolders; a missing folder shows
// "A pasta não existe!".
bool PastaVazia(const QString& caminho, cAvisos& avisos);

// Makes sure pasta/subpasta exists (creating both when criar is set); a subfolder it made, or
// one without its read-me, gets the hidden mark and "Leiame.txt". True when it exists.
bool GarantePasta(const QString& pasta, const QString& subpasta, bool criar);
// The data root and its hidden "Config" folder with the read-me.
bool GaranteRaizDados();
// The eight lines of Config/Leiame.txt.
QStringList LinhasLeiame();
