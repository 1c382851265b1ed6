/*
 * Reads Instalacao.ini from the program's folder through QSettings and turns it into a
 * cInstalacao. ComandoAcessoRemoto resolves the configured remote-access program to a full path,
 * or to a Portuguese error text. The Abre functions read the file again on every call, so edits to
 * it take effect on the next click, and they report every failure through cAvisos rather than
 * returning it.
 */
#include "extras/lancamentos.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/lancador.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

QString ArquivoInstalacao() { return PastaPrograma() + QStringLiteral("Instalacao.ini"); }

cInstalacao LeInstalacao(const QString& arquivo)
{
    cInstalacao inst;
    // With no such file, every field keeps its default.
    if (!QFileInfo(arquivo).isFile()) return inst;
    QSettings s(arquivo, QSettings::IniFormat);
    // The defaults are passed in, so a missing key keeps the built-in address. A key that is
    // present but blank gives an empty string, which AbreEndereco reports as not configured.
    inst.paginaInicial = s.value(QStringLiteral("Enderecos/PaginaInicial"), inst.paginaInicial).toString().trimmed();
    inst.paginaSoftware = s.value(QStringLiteral("Enderecos/PaginaSoftware"), inst.paginaSoftware).toString().trimmed();
    // This key has no default: a missing key leaves the field empty, which means not configured.
    inst.acessoRemoto = s.value(QStringLiteral("AcessoRemoto/Programa")).toString().trimmed();
    // A list in the file ("a, b") or one plain word.
    const QVariant args = s.value(QStringLiteral("AcessoRemoto/Argumentos"));
    // QSettings reads a comma-separated INI value back as a QStringList and a single word as a
    // QString. The word becomes a one-item list, and an empty value gives no arguments.
    inst.argumentosAcessoRemoto = args.typeId() == QMetaType::QStringList ? args.toStringList()
                                  : args.toString().isEmpty()            ? QStringList()
                                                                         : QStringList{args.toString()};
    return inst;
}

cInstalacao LeInstalacao() { return LeInstalacao(ArquivoInstalacao()); }

cComandoAcesso ComandoAcessoRemoto(const cInstalacao& instalacao)
{
    cComandoAcesso c;
    const QString nome = instalacao.acessoRemoto;
    if (nome.isEmpty()) {
        c.erro = QStringLiteral("Nenhum programa de acesso remoto está configurado nesta instalação.\n\n"
                                "Informe o programa em %1 (seção [AcessoRemoto], chave Programa).")
                     .arg(ArquivoInstalacao());
        return c;
    }
    QString caminho;
    // A name containing '/' is taken as a path and must be an existing executable file. Any other
    // name is searched for by Lancador().localizaPrograma.
    if (nome.contains(QLatin1Char('/'))) {
        const QFileInfo info(nome);
        if (info.isFile() && info.isExecutable()) caminho = info.absoluteFilePath();
    } else {
        caminho = Lancador().localizaPrograma(nome);
    }
    // Both failures, a bad path or a name not found, give the same "not installed" message.
    if (caminho.isEmpty()) {
        c.erro = QStringLiteral("O programa de acesso remoto \"%1\" não está instalado neste computador.").arg(nome);
        return c;
    }
    c.programa = caminho;
    c.argumentos = instalacao.argumentosAcessoRemoto;
    return c;
}

void AbreEndereco(const QString& endereco, cAvisos& avisos)
{
    // fromUserInput also accepts bare host names by adding a scheme. An empty address is checked
    // explicitly.
    const QUrl url = QUrl::fromUserInput(endereco);
    if (endereco.isEmpty() || !url.isValid()) {
        avisos.Mensagem(QStringLiteral("Endereço não configurado nesta instalação."));
        return;
    }
    // A false result from abreEndereco is reported with the normalised URL.
    if (!Lancador().abreEndereco(url))
        avisos.Mensagem(QStringLiteral("Não foi possível abrir o navegador em %1.").arg(url.toString()));
}

void AbrePaginaInicial(cAvisos& avisos) { AbreEndereco(LeInstalacao().paginaInicial, avisos); }
void AbrePaginaSoftware(cAvisos& avisos) { AbreEndereco(LeInstalacao().paginaSoftware, avisos); }

void AbreAcessoRemoto(cAvisos& avisos)
{
    // The reason from ComandoAcessoRemoto is shown exactly as it was built.
    const cComandoAcesso c = ComandoAcessoRemoto(LeInstalacao());
    if (!c.erro.isEmpty()) {
        avisos.Mensagem(c.erro);
        return;
    }
    if (!Lancador().iniciaPrograma(c.programa, c.argumentos))
        avisos.Mensagem(QStringLiteral("Não foi possível iniciar o programa de acesso remoto %1.").arg(c.programa));
}
