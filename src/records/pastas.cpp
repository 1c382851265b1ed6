/*
 * Manages the folders the test browser shows. It offers navigation roots and lists visible
 * subfolders and .stf files. It also creates, renames and deletes folders at the user's request,
 * and makes the data root's Config folder with a read-me and marks it hidden. Paths are compared
 * only after Limpa, so different spellings of one folder match. The user actions report through
 * cAvisos and log failures with RegistraEvento. On success each one sets
 * registros.PastaInicialDialogo so the next file dialog opens there. The data root, its Config
 * folder, filesystem roots and every navigation root are protected from rename and delete.
 */
#include "records/pastas.h"

#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "base/textoarquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Kept out of the data root's listing and protected from rename and delete.
const QString PastaConfig = QStringLiteral("Config");
// The program's scratch folder in the data root.
const QString PastaTemp = QStringLiteral("Temp");
// Read-me that GarantePasta writes into the folders it creates.
const QString NomeLeiame = QStringLiteral("Leiame.txt");
// File managers (GNOME Files, Dolphin, ...) hide the names listed here.
const QString ArquivoOcultos = QStringLiteral(".hidden");

const QString ErroRenomear = QStringLiteral(
    "Ocorreu um erro ao tentar renomear a pasta selecionada.\r\n"
    "Ela pode estar aberta por outro aplicativo ou protegida contra escrita.");
const QString ErroExcluir = QStringLiteral(
    "Ocorreu um erro ao tentar excluir a pasta selecionada.\r\n"
    "Ela pode estar aberta por outro aplicativo ou protegida contra escrita.");
// Shown whenever a folder holds anything other than plain .stf files.
const QString SoVazias = QStringLiteral("Somente pastas vazias podem ser apagadas.");

// The typed name is shown between angle brackets.
QString TextoNomeInvalido(const QString& nome)
{
    return QStringLiteral("O nome digitado <") + nome + QStringLiteral("> contém caracteres inválidos.");
}

// Turns native separators into '/', drops ".", ".." and doubled separators, then trims trailing
// separators. For example, "C:\Dados\Testes\" gives "C:/Dados/Testes".
QString Limpa(const QString& pasta) { return SemSeparador(QDir::cleanPath(QDir::fromNativeSeparators(pasta))); }

// The match ignores case, so "A.STF" counts as a test.
bool EhTeste(const QString& nome) { return nome.endsWith(QLatin1String(".stf"), Qt::CaseInsensitive); }

// Names a folder's ".hidden" lists.
QStringList NomesOcultos(const QString& pasta)
{
    // An unreadable or missing file gives an empty list.
    QFile f(JuntaPasta(pasta, ArquivoOcultos));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList nomes;
    // Reads at most 64 KiB, one name per line. Trimming copes with "\r\n" endings, and blank lines
    // are dropped.
    for (const QByteArray& linha : f.read(64 * 1024).split('\n')) {
        const QString nome = QString::fromUtf8(linha).trimmed();
        if (!nome.isEmpty()) nomes << nome;
    }
    return nomes;
}

// The subfolder gets the platform's hidden mark: the attribute on Windows, a line in the
// parent's ".hidden" elsewhere (a leading dot would change the folder's name).
void OcultaPasta(const QString& pasta, const QString& nome)
{
#ifdef Q_OS_WIN
    // The current attributes are kept and the hidden flag is added; if they cannot be read,
    // nothing changes.
    const std::wstring caminho = QDir::toNativeSeparators(JuntaPasta(pasta, nome)).toStdWString();
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    if (atributos != INVALID_FILE_ATTRIBUTES) SetFileAttributesW(caminho.c_str(), atributos | FILE_ATTRIBUTE_HIDDEN);
#else
    QStringList nomes = NomesOcultos(pasta);
    // A name already listed leaves the file untouched, so repeated calls add no duplicates.
    if (nomes.contains(nome)) return;
    nomes << nome;
    // QSaveFile writes to a temporary file and replaces the old list only on commit, so a failed
    // write leaves it as it was. A failure to open is silent; only a failed commit is logged.
    QSaveFile f(JuntaPasta(pasta, ArquivoOcultos));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write((nomes.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit()) RegistraEvento(QStringLiteral("Não foi possível ocultar ") + JuntaPasta(pasta, nome));
#endif
}

} // namespace

bool NomePastaValido(const QString& nome)
{
    // Besides NomeValido, a leading dot is refused, as are control characters 0x00..0x1F and 0x7F.
    if (!NomeValido(nome) || nome.startsWith(QLatin1Char('.'))) return false;
    for (const QChar c : nome)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

QString ComSeparador(const QString& pasta)
{
    // An empty path stays empty instead of becoming "/", and a path already ending in a separator
    // is not given a second one.
    if (pasta.isEmpty() || EhSeparador(pasta.back())) return pasta;
    return pasta + QLatin1Char('/');
}

QString SemSeparador(const QString& pasta)
{
    QString p = pasta;
    // Trims trailing separators but keeps a lone "/" and a drive root such as "C:/"; "/dados//"
    // gives "/dados".
    while (p.size() > 1 && EhSeparador(p.back()) && !p.endsWith(QLatin1String(":/")) && !p.endsWith(QLatin1String(":\\")))
        p.chop(1);
    return p;
}

QString JuntaPasta(const QString& pasta, const QString& nome) { return ComSeparador(pasta) + nome; }

// The data root always comes first. On Windows each drive follows, labelled with its path.
// Elsewhere come the valid, ready volumes mounted under /media/, /run/media/ or /mnt/, and then
// "/" last.
QList<cRaizNavegacao> RaizesNavegacao()
{
    QList<cRaizNavegacao> raizes;
    const QString dados = Limpa(RaizDados());
    raizes.append({dados, NomeDoCaminho(dados)});
#ifdef Q_OS_WIN
    for (const QFileInfo& d : QDir::drives()) raizes.append({Limpa(d.absoluteFilePath()), d.absoluteFilePath()});
#else
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString raiz = v.rootPath();
        if (!v.isValid() || !v.isReady()) continue;
        if (!raiz.startsWith(QLatin1String("/media/")) && !raiz.startsWith(QLatin1String("/run/media/")) &&
            !raiz.startsWith(QLatin1String("/mnt/")))
            continue;
        // A volume without a display name is labelled with the last part of its mount path.
        const QString nome = v.displayName().isEmpty() ? NomeDoCaminho(raiz) : v.displayName();
        raizes.append({Limpa(raiz), nome});
    }
    raizes.append({QStringLiteral("/"), QStringLiteral("/")});
#endif
    return raizes;
}

QList<cRaizNavegacao> RaizesDoOperador()
{
    QList<cRaizNavegacao> raizes = RaizesNavegacao();
#ifndef Q_OS_WIN
    // Outside Windows the operator sees only the data root and the removable mounts.
    raizes.removeIf([](const cRaizNavegacao& r) { return r.caminho == QLatin1String("/"); });
#endif
    return raizes;
}

// The longest matching root wins, so a root nested inside another is chosen over the outer one.
// The separator added to the prefix stops "/mnt/a" from matching "/mnt/ab". The result is empty
// when no root contains the folder.
QString RaizDaPasta(const QString& pasta, const QList<cRaizNavegacao>& raizes)
{
    const QString p = Limpa(pasta);
    QString melhor;
    for (const cRaizNavegacao& r : raizes) {
        const bool dentro = p == r.caminho || p.startsWith(ComSeparador(r.caminho));
        if (dentro && r.caminho.size() > melhor.size()) melhor = r.caminho;
    }
    return melhor;
}

bool PastaProtegida(const QString& pasta, const QList<cRaizNavegacao>& raizes)
{
    const QString p = Limpa(pasta);
    const QString dados = Limpa(RaizDados());
    // Only exact matches are protected; folders inside a root can still be renamed or deleted.
    if (p == dados || p == JuntaPasta(dados, PastaConfig) || QDir(p).isRoot()) return true;
    for (const cRaizNavegacao& r : raizes)
        if (p == r.caminho) return true;
    return false;
}

QStringList SubpastasVisiveis(const QString& pasta)
{
    const QDir dir(pasta);
    // Sorted by name ignoring case. Names listed in ".hidden" are removed, and at the data root
    // Config and Temp are removed too.
    QStringList nomes = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    const QStringList ocultos = NomesOcultos(pasta);
    const bool raizDados = Limpa(pasta) == Limpa(RaizDados());
    nomes.removeIf([&](const QString& n) {
        return ocultos.contains(n) || (raizDados && (n == PastaConfig || n == PastaTemp));
    });
    return nomes;
}

// Only files are listed, sorted by name ignoring case.
QStringList ArquivosTeste(const QString& pasta)
{
    // Name filters match in any case here, as the file list of the original platform did.
    return QDir(pasta).entryList({QStringLiteral("*.stf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Returns the new folder's path, or an empty string when there is no prompt, the user cancels, or
// creation fails.
QString NovaPasta(const QString& atual, const CaixaTexto& pedeNome, cRegistrosTeste& registros, cAvisos& avisos)
{
    if (!pedeNome) return {};
    const QString nome =
        pedeNome(QStringLiteral("Informe o nome da NOVA pasta que será criada dentro da pasta:\r\n") + ComSeparador(atual),
                 QString())
            .trimmed();
    if (nome.isEmpty()) return {};
    const QString nova = JuntaPasta(atual, nome);
    // The new folder's parent must be the current folder, so a name with separators or ".." cannot
    // land elsewhere; "a/b" would give a parent ending in "/a" and is refused.
    if (!NomePastaValido(nome) || Limpa(QFileInfo(nova).absolutePath()) != Limpa(QFileInfo(atual).absoluteFilePath())) {
        avisos.MostraAviso(TextoNomeInvalido(nome), 2);
        return {};
    }
    // mkdir also fails when the name already exists, so a duplicate gets the same error.
    if (!QDir().mkdir(nova)) {
        RegistraEvento(QStringLiteral("Falha ao criar a pasta ") + nova);
        avisos.MostraAviso(QStringLiteral("Ocorreu um erro ao tentar criar a nova pasta."), 2);
        return {};
    }
    registros.PastaInicialDialogo = ComSeparador(nova);
    return nova;
}

QString RenomeiaPasta(const QString& atual, const QList<cRaizNavegacao>& raizes, const CaixaTexto& pedeNome,
                      cRegistrosTeste& registros, cAvisos& avisos)
{
    // Checked before asking, so a protected folder never reaches the prompt.
    if (PastaProtegida(atual, raizes)) {
        avisos.Mensagem(QStringLiteral("A pasta raiz não pode ser renomeada"));
        return {};
    }
    if (!pedeNome) return {};
    const QString pasta = Limpa(atual);
    const QString antigo = NomeDoCaminho(pasta);
    const QString nome = pedeNome(QStringLiteral("Informe o novo nome para a pasta:\r\n") + antigo, antigo).trimmed();
    if (nome.isEmpty()) return {};
    const QString pai = PastaDoCaminho(pasta);
    if (!NomePastaValido(nome)) {
        avisos.MostraAviso(TextoNomeInvalido(nome), 2);
        return {};
    }
    // The name is checked for validity first; an unchanged name then cancels without a message.
    if (nome == antigo) return {};
    const QString nova = pai + nome;
    // The symlink test also catches a broken link occupying the name, which exists() misses
    // because it follows the link.
    if (QFileInfo::exists(nova) || QFileInfo(nova).isSymLink()) {
        avisos.MostraAviso(QStringLiteral("O nome digitado para nova pasta <") + nome + QStringLiteral("> já existe no disco."), 3);
        return {};
    }
    if (!QDir().rename(pasta, nova)) {
        RegistraEvento(QStringLiteral("Falha ao renomear ") + pasta + QStringLiteral(" para ") + nova);
        avisos.MostraAviso(ErroRenomear, 3);
        return {};
    }
    registros.PastaInicialDialogo = ComSeparador(nova);
    return nova;
}

QString ApagaPasta(const QString& atual, const QList<cRaizNavegacao>& raizes, cRegistrosTeste& registros,
                   cAvisos& avisos)
{
    const QString pasta = Limpa(atual);
    // Protection is checked before the folder is even looked at.
    if (PastaProtegida(pasta, raizes)) {
        avisos.Mensagem(QStringLiteral("A pasta raiz não pode ser excluída"));
        return {};
    }
    const QDir dir(pasta);
    // A missing path, or a path that is not a folder, gets both warnings.
    if (!QFileInfo(pasta).isDir()) {
        avisos.MostraAviso(QStringLiteral("A pasta não existe!"), 2);
        avisos.MostraAviso(SoVazias, 2);
        return {};
    }
    // Test files may go with the folder once the user agrees; anything else keeps it.
    const QFileInfoList conteudo = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QStringList testes;
    for (const QFileInfo& f : conteudo) {
        // A subfolder, a symlink or any other file stops the delete before the user is asked.
        if (!f.isFile() || f.isSymLink() || !EhTeste(f.fileName())) {
            avisos.MostraAviso(SoVazias, 2);
            return {};
        }
        testes << f.fileName();
    }
    QString pergunta = QStringLiteral("Deseja realmente APAGAR a pasta:\r\n") + pasta + QStringLiteral("\r\ndo disco ?");
    // The question mentions the test files only when there are some, in the singular for one.
    if (testes.size() == 1)
        pergunta += QStringLiteral("\r\n\r\nO arquivo de teste (.stf) que ela contém também será apagado.");
    else if (testes.size() > 1)
        pergunta += QStringLiteral("\r\n\r\nOs %1 arquivos de teste (.stf) que ela contém também serão apagados.")
                        .arg(testes.size());
    if (!avisos.Pergunta(pergunta)) return {};

    // Only the files counted above are removed; one that appeared since keeps the folder.
    bool ok = true;
    // ok is on the right of &&, so every removal is still tried after one fails. rmdir runs only
    // if all of them succeeded, and it fails on a folder that is no longer empty.
    for (const QString& t : testes) ok = QFile::remove(JuntaPasta(pasta, t)) && ok;
    ok = ok && QDir().rmdir(pasta);
    if (!ok) {
        RegistraEvento(QStringLiteral("Falha ao excluir a pasta ") + pasta);
        avisos.MostraAviso(ErroExcluir, 2);
        return {};
    }
    RegistraEvento(QStringLiteral("Pasta excluída: ") + pasta + QStringLiteral(" (%1 arquivos de teste)").arg(testes.size()));
    // The parent is returned without a trailing separator; the dialog gets it with one.
    const QString pai = SemSeparador(PastaDoCaminho(pasta));
    registros.PastaInicialDialogo = ComSeparador(pai);
    return pai;
}

// A missing path warns, a path that is not a folder returns false silently, and hidden and system
// entries count as content.
bool PastaVazia(const QString& caminho, cAvisos& avisos)
{
    const QFileInfo info(caminho);
    if (!info.exists()) {
        avisos.MostraAviso(QStringLiteral("A pasta não existe!"), 2);
        return false;
    }
    if (!info.isDir()) return false;
    return QDir(caminho).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Each " " line gives a blank line between the text lines of the read-me.
QStringList LinhasLeiame()
{
    return {QStringLiteral(" "),
            TituloPrograma + QStringLiteral(" - Copyright © - Todos os direitos reservados."),
            QStringLiteral(" "),
            QStringLiteral("NUNCA EXCLUIR OU ALTERAR ESTA PASTA E ARQUIVOS NELA PRESENTES. "),
            QStringLiteral(" "),
            QStringLiteral("O TAVRINO USA ESTES DIRETÓRIOS PARA CONSULTAS, A SUA ALERAÇÃO TORNARÁ O PROGRAMA INSTÁVEL. "),
            QStringLiteral(" "),
            QStringLiteral("QUALQUER ANOMALIA CONTATE O SUPORTE TÉCNICO.")};
}

// With criar false this only reports whether the subfolder exists and writes nothing. With criar
// true the folder is made, given a read-me and marked hidden.
bool GarantePasta(const QString& pasta, const QString& subpasta, bool criar)
{
    const QString base = Limpa(pasta);
    const QString nome = SemSeparador(subpasta);
    const QString alvo = JuntaPasta(base, nome);
    const bool existia = QFileInfo(alvo).isDir();
    if (!existia && !criar) return false;
    if (!existia) {
        // The parent is made first. The results of mkpath and mkdir are not checked; the final
        // isDir decides, which also accepts a folder that appeared meanwhile.
        QDir().mkpath(base);
        QDir().mkdir(alvo);
        if (!QFileInfo(alvo).isDir()) return false;
    }
    // A folder made before the read-me existed gets it now; one made here gets a fresh one.
    const QString leiame = JuntaPasta(alvo, NomeLeiame);
    // An existing read-me is never overwritten. A failed write is only logged and does not make
    // the call fail.
    if (criar && (!existia || !QFileInfo::exists(leiame))) {
        const QString erro = GravaLinhasTexto(leiame, LinhasLeiame());
        if (!erro.isEmpty()) RegistraEvento(QStringLiteral("Leiame.txt não gravado: ") + erro);
    }
    // Hidden on every call that may create. Outside Windows this does nothing once the name is
    // listed.
    if (criar) OcultaPasta(base, nome);
    return true;
}

// Makes the data root and its Config folder when missing; false only when Config could not be
// made.
bool GaranteRaizDados() { return GarantePasta(RaizDados(), PastaConfig, true); }
