// The maker's web pages and the remote-access tool, as this installation names them.
#pragma once

#include <QString>
#include <QStringList>

class cAvisos;

// Instalacao.ini in the program's folder; a missing file or key keeps the default.
struct cInstalacao {
    QString paginaInicial = QStringLiteral("https://www.kelvarto.com.br/");
    QString paginaSoftware = QStringLiteral("https://www.kelvarto.com.br/software/");
    // Program started by "Acesso Remoto" (a path, or a name found on PATH); empty = not configured.
    QString acessoRemoto;
    QStringList argumentosAcessoRemoto;
};

QString ArquivoInstalacao();
cInstalacao LeInstalacao(const QString& arquivo);
cInstalacao LeInstalacao();

// What "Acesso Remoto" starts: the program's full path and its arguments, or the Portuguese
// reason it cannot start.
struct cComandoAcesso {
    QString programa;
    QStringList argumentos;
    QString erro;
};
cComandoAcesso ComandoAcessoRemoto(const cInstalacao& instalacao);

// Launches; each says what went wrong in a message box.
void AbrePaginaInicial(cAvisos& avisos);
void AbrePaginaSoftware(cAvisos& avisos);
void AbreAcessoRemoto(cAvisos& avisos);
// Opens an address in the browser; a clear message when the desktop cannot.
void AbreEndereco(const QString& endereco, cAvisos& avisos);
