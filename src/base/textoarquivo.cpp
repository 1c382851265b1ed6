/*
 * Converts between QString and Windows-1252 bytes with Qt's string encoders, falling back from
 * UTF-8 on reading. GravaTexto encodes through CodificaWindows1252 and then writes through
 * QSaveFile, reporting which step failed in cGravacaoTexto; GravaLinhasTexto joins lines with CR
 * LF and refuses characters the code page lacks. LeLinhasTexto reads the bytes under a size limit
 * and DecodificaLinhasTexto decodes them and splits on CR LF.
 */
#include "base/textoarquivo.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {
constexpr const char* Codificacao = "windows-1252";

// A file a text editor saved as UTF-8: valid UTF-8 holding some byte above 0x7F. Windows-1252
// text with accents is practically never valid UTF-8, so such files keep their own reading.
bool DecodificaUtf8(const QByteArray& dados, QString& texto)
{
    // Pure ASCII is left to the Windows-1252 decoder, which reads it the same way.
    if (std::all_of(dados.begin(), dados.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8); // skips an initial BOM
    texto = utf8.decode(dados);
    return !utf8.hasError();
}
} // namespace

QByteArray CodificaWindows1252(const QString& texto, CaracteresInvalidos politica, QString& trocados, bool& ok)
{
    QStringEncoder codificador(Codificacao);
    // Invalid when Qt has no encoder for the code page.
    ok = codificador.isValid();
    if (!ok) return {};
    QByteArray bytes = codificador.encode(texto);
    // Everything encoded: the bytes are returned and trocados is left as it was.
    if (!codificador.hasError()) return bytes;
    if (politica == CaracteresInvalidos::Recusa) {
        ok = false;
        return {};
    }

    QString limpo;
    limpo.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A surrogate pair is taken as one character, so an emoji gives one '?', not two.
        const qsizetype n =
            texto.at(i).isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView caractere(texto.constData() + i, n);
        // A fresh encoder per character keeps one failure from marking the next characters.
        QStringEncoder um(Codificacao);
        const QByteArray teste = um.encode(caractere);
        if (um.hasError()) {
            limpo += QLatin1Char('?');
            // Each unencodable character is listed once, however often it appears.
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
        // With the encoder valid, ok can only be false because Recusa met a character the code
        // page lacks.
        r.estado = QStringEncoder(Codificacao).isValid() ? cGravacaoTexto::CaractereInvalido
                                                         : cGravacaoTexto::CodificacaoIndisponivel;
        return r;
    }
    // The previous file stays whole until the new one is complete on disk.
    QSaveFile arquivo(caminho);
    // Open, a short write and commit all count as failure; cancelWriting then discards the
    // temporary file.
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
    // Every line, the last included, ends with CR LF; an empty list writes an empty file.
    for (const QString& l : linhas) texto += l + QStringLiteral("\r\n");
    const cGravacaoTexto r = GravaTexto(caminho, texto, CaracteresInvalidos::Recusa);
    switch (r.estado) {
    case cGravacaoTexto::Gravado: return {};
    case cGravacaoTexto::FalhaArquivo: return r.erro;
    // A refused character and a missing code page both give this one message.
    default: return QStringLiteral("caracteres que não podem ser gravados no arquivo");
    }
}

bool LeBytesArquivo(const QString& caminho, QByteArray& dados, qint64 limiteBytes)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return false;
    // The size is checked before anything is read, so an oversized file fails without being
    // loaded.
    if (arquivo.size() > limiteBytes) return false;
    dados = arquivo.readAll();
    return arquivo.error() == QFileDevice::NoError;
}

QStringList DecodificaLinhasTexto(const QByteArray& dados)
{
    QString texto;
    if (!DecodificaUtf8(dados, texto)) {
        QStringDecoder cp1252(Codificacao);
        texto = cp1252.decode(dados);
    }
    // Only CR LF ends a line; a lone LF or CR stays inside its line.
    QStringList linhas = texto.split(QStringLiteral("\r\n"));
    // The last line ends with CR LF too: drop the empty piece after it.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

bool LeLinhasTexto(const QString& caminho, QStringList& linhas, qint64 limiteBytes)
{
    QByteArray dados;
    if (!LeBytesArquivo(caminho, dados, limiteBytes)) return false;
    linhas = DecodificaLinhasTexto(dados);
    return true;
}
