#include "base/textoarquivo.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* Codificacao = "windows-1252";
}

QByteArray CodificaWindows1252(const QString& texto, CaracteresInvalidos politica, QString& trocados, bool& ok)
{
    QStringEncoder codificador(Codificacao);
    ok = codificador.isValid();
    if (!ok) return {};
    QByteArray bytes = codificador.encode(texto);
    if (!codificador.hasError()) return bytes;
    if (politica == CaracteresInvalidos::Recusa) {
        ok = false;
        return {};
    }

    QString limpo;
    limpo.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const qsizetype n =
            texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView caractere(texto.constData() + i, n);
        QStringEncoder um(Codificacao);
        const QByteArray teste = um.encode(caractere);
        if (um.hasError()) {
            limpo += QLatin1Char('?');
            if (!trocados.contains(caractere)) trocados += caractere;
        } else {
            limpo += caractere;
        }
        i += n - 1;
    }
    QStringEncoder final(Codificacao);
    return final.encode(limpo);
}

cGravacaoTexto GravaTexto(const QString& caminho, const QString& texto, CaracteresInvalidos politica)
{
    cGravacaoTexto r;
    bool ok = false;
    const QByteArray bytes = CodificaWindows1252(texto, politica, r.trocados, ok);
    if (!ok) {
        r.estado = QStringEncoder(Codificacao).isValid() ? cGravacaoTexto::CaractereInvalido
                                                         : cGravacaoTexto::CodificacaoIndisponivel;
        return r;
    }
    // The previous file stays whole until the new one is complete on disk.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(bytes) != bytes.size() || !arquivo.commit()) {
        r.estado = cGravacaoTexto::FalhaArquivo;
        r.codigo = int(arquivo.error());
        r.erro = arquivo.errorString();
        arquivo.cancelWriting();
    }
    return r;
}

QString GravaLinhasTexto(const QString& caminho, const QStringList& linhas)
{
    QString texto;
    for (const QString& l : linhas) texto += l + QStringLiteral("\r\n");
    const cGravacaoTexto r = GravaTexto(caminho, texto, CaracteresInvalidos::Recusa);
    switch (r.estado) {
    case cGravacaoTexto::Gravado: return {};
    case cGravacaoTexto::FalhaArquivo: return r.erro;
    default: return QStringLiteral("caracteres que não podem ser gravados no arquivo");
    }
}

bool LeLinhasTexto(const QString& caminho, QStringList& linhas, qint64 limiteBytes)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return false;
    if (arquivo.size() > limiteBytes) return false;
    const QByteArray dados = arquivo.readAll();
    QStringDecoder cp1252(Codificacao);
    const QString texto = cp1252.decode(dados);
    linhas = texto.split(QStringLiteral("\r\n"));
    // The last line ends with CR LF too: drop the empty piece after it.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return true;
}
