/*
 * Converts between firmware images and Motorola S-record text. CarregaS19 fills a 0xFF buffer of
 * the program area from S1 records, descrambling ".ser" lines through the maker's table, checks
 * each record's digits, length, checksum and address range, then requires the records to span
 * Inicio..Fim before reading code, revision and hardware list from fixed offsets and comparing
 * them with the controller. CarregaArquivoS19 adds size and open checks in front of it. GeraS19
 * and RegistroS1 go the other way through the same record builder, so their checksums satisfy the
 * reader.
 */
#include "firmware/imagems19.h"

#include "base/funcoes.h"

#include <QFile>
#include <QFileInfo>

using namespace ImagemS19;

namespace {

QString Hex(int valor) { return QString::number(valor, 16).toUpper(); }

bool ComecaCom(const QByteArray& linha, char tipo)
{
    // The record letter may be either case; the type digit must match exactly.
    return linha.size() >= 2 && (linha.at(0) == 'S' || linha.at(0) == 's') && linha.at(1) == tipo;
}

bool SoHexadecimal(const QByteArray& texto)
{
    for (char c : texto)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

QByteArray Registro(char tipo, int endereco, const QByteArray& dados)
{
    QByteArray b;
    // The count covers both address bytes, the data and the checksum: 16 data bytes give 0x13.
    b.append(char(dados.size() + 3));
    b.append(char((endereco >> 8) & 0xFF));
    b.append(char(endereco & 0xFF));
    b.append(dados);
    int soma = 0;
    for (char c : b) soma += quint8(c);
    // The checksum is the complement of the low byte of the sum, so the sum of every record byte
    // including it ends in 0xFF, which is what CarregaS19 checks.
    b.append(char(0xFF - (soma & 0xFF)));
    return QByteArray("S") + tipo + b.toHex().toUpper();
}

} // namespace

QByteArray DescrambleSer(const QByteArray& linha, const TabelaEmbaralhamento& tabela)
{
    QByteArray r = linha;
    for (char& c : r) {
        const quint8 b = quint8(c), imagem = tabela[b];
        // Line breaks survive either way round.
        if (b == '\r' || b == '\n' || imagem == '\r' || imagem == '\n') continue;
        c = char(imagem);
    }
    return r;
}

QByteArray ScrambleSer(const QByteArray& linha, const TabelaEmbaralhamento& tabela) { return DescrambleSer(linha, tabela); }

bool EhArquivoSer(const QString& nome) { return nome.endsWith(QLatin1String(".ser"), Qt::CaseInsensitive); }

cCargaS19 CarregaS19(const QByteArray& conteudo, bool ser, const TabelaEmbaralhamento& tabela,
                     const cIdentidadeControlador& controlador)
{
    cCargaS19 r;
    // Bytes no record fills stay 0xFF.
    r.Imagem = QByteArray(Tamanho, char(0xFF));
    if (conteudo.isEmpty()) {
        r.Detalhe = QStringLiteral("O arquivo está vazio.");
        return r;
    }
    int menor = 0xFFFF, maior = 0;
    bool cabecalho = false, resultado = true;
    auto rejeita = [&](int numero, const QString& motivo) {
        resultado = false;
        // Only the first fault sets LinhaRejeitada and Detalhe; every fault still adds its own log
        // line.
        if (r.LinhaRejeitada == 0) {
            r.LinhaRejeitada = numero;
            r.Detalhe = QStringLiteral("Linha %1: %2").arg(numero).arg(motivo);
        }
    };

    const QList<QByteArray> linhas = conteudo.split('\n');
    // Reading stops once a record reaches Fim; later lines are not examined.
    for (int i = 0; i < linhas.size() && maior < Fim; ++i) {
        const int numero = i + 1;
        const QByteArray bruta = linhas.at(i).trimmed();
        // A header is recognised both in plain form, before descrambling, and after it.
        if (ComecaCom(bruta, '0')) {
            cabecalho = true;
            continue;
        }
        // Trimmed again in case descrambling produced whitespace at either end.
        const QByteArray linha = ser ? DescrambleSer(bruta, tabela).trimmed() : bruta;
        if (ser && ComecaCom(linha, '0')) {
            cabecalho = true;
            continue;
        }
        // Only S1 records carry data; the header, S2/S3/S5 and the end records are ignored.
        if (!ComecaCom(linha, '1')) continue;

        const QByteArray hex = linha.mid(2);
        if (!SoHexadecimal(hex)) {
            r.Registro << QStringLiteral("Registro com caractere não hexadecimal na linha %1").arg(numero);
            rejeita(numero, QStringLiteral("o registro tem caracteres que não são hexadecimais."));
            continue;
        }
        // With a count of 0x13 (19), the hex after the type must be exactly 40 digits: count, two
        // address bytes, 16 data bytes, checksum.
        const int n = hex.size() >= 2 ? hex.left(2).toInt(nullptr, 16) : -1;
        // A count below 3 cannot hold the address and checksum.
        if (n < 3 || hex.size() != 2 + 2 * n) {
            r.Registro << QStringLiteral("Registro com tamanho diferente da contagem na linha %1").arg(numero);
            rejeita(numero, QStringLiteral("o tamanho do registro não confere com a sua contagem."));
            continue;
        }
        const QByteArray b = QByteArray::fromHex(hex);
        int soma = 0;
        for (char c : b) soma += quint8(c);
        if ((soma & 0xFF) != 0xFF) {
            r.Registro << QStringLiteral("Soma de verificação incorreta na linha %1").arg(numero);
            rejeita(numero, QStringLiteral("a soma de verificação do registro está incorreta."));
            continue;
        }
        // b[0] is the count; the address is big-endian in b[1] and b[2].
        const int endereco = quint8(b.at(1)) * 256 + quint8(b.at(2));
        const QByteArray dados = b.mid(3, n - 3);
        // A record just past the program area is part of files that carry a header; it is not
        // program data and is left out.
        if (cabecalho && endereco == Fim + 1) continue;
        // 16 bytes at 0xF7F8 would end at 0xF807, past Fim, and are rejected.
        if (endereco < Inicio || endereco + int(dados.size()) - 1 > Fim) {
            r.Registro << QStringLiteral("endereço fora da faixa 0x") + Hex(endereco);
            rejeita(numero, QStringLiteral("o registro do endereço 0x%1 sai da área de programa (0x4000 a 0xF7FF).")
                                .arg(Hex(endereco)));
            continue;
        }
        // A count of exactly 3 carries no data and changes neither the image nor the range.
        if (dados.isEmpty()) continue;
        r.Imagem.replace(endereco - Inicio, int(dados.size()), dados);
        menor = qMin(menor, endereco);
        // Only the lowest start and highest end are tracked; gaps between records pass and stay
        // 0xFF.
        maior = qMax(maior, endereco + int(dados.size()) - 1);
    }
    r.Registro << QStringLiteral("S19 lido. Faixa: 0x") + Hex(menor) + QStringLiteral(" - 0x") + Hex(maior);

    // Applies only when no record was rejected, so the first rejection's Detalhe is kept.
    if (resultado && (menor != Inicio || maior != Fim)) {
        resultado = false;
        r.Detalhe = QStringLiteral("O arquivo não cobre toda a área de programa (0x4000 a 0xF7FF).");
    }
    if (!resultado) return r;

    r.IdentidadeLida = true;
    r.Codigo = CodigoDaImagem(r.Imagem);
    r.RevisaoFirmware = RevisaoDaImagem(r.Imagem);
    r.HardwareCompativel = VerificaVersaodeHardwareS19(r.Imagem, controlador.RevHardware);
    // A hardware mismatch fails the load, but the code check still runs so both messages can be
    // shown.
    if (!r.HardwareCompativel) {
        r.Mensagens << QStringLiteral("O Firmware selecionado não é compativel com a versao de hardware deste produto.");
        resultado = false;
    }
    if (r.Codigo.trimmed() != controlador.Codigo.trimmed()) {
        r.Mensagens << QStringLiteral("O Firmware selecionado não é compatível com este produto.");
        // Ok stays false here while IdentidadeLida stays true, so the read identity can still be
        // shown.
        return r;
    }
    r.Ok = resultado;
    return r;
}

cCargaS19 CarregaArquivoS19(const QString& nome, const TabelaEmbaralhamento& tabela,
                            const cIdentidadeControlador& controlador)
{
    QFile f(nome);
    // For a missing file the size reads as 0, so it reaches the open failure instead.
    if (QFileInfo(nome).size() > TamanhoMaximoArquivo) {
        cCargaS19 r;
        r.Imagem = QByteArray(Tamanho, char(0xFF));
        r.Detalhe = QStringLiteral("O arquivo é grande demais para ser um firmware.");
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        cCargaS19 r;
        r.Imagem = QByteArray(Tamanho, char(0xFF));
        r.Detalhe = QStringLiteral("Não foi possível ler o arquivo: ") + f.errorString();
        return r;
    }
    // The read is capped at the same limit in case the file grew after the size check.
    return CarregaS19(f.read(TamanhoMaximoArquivo), EhArquivoSer(nome), tabela, controlador);
}

bool VerificaVersaodeHardwareS19(const QByteArray& imagem, const QString& revisao)
{
    // The offsets are only meaningful in a full-area image.
    if (imagem.size() < Tamanho) return false;
    const QByteArray procurada = revisao.toLatin1();
    if (procurada.size() != 2) return false;
    // 64 two-byte entries start at OffsetHardware, spanning image offsets 0x0410..0x048F.
    for (int e = 0; e < EntradasHardware; ++e)
        if (imagem.mid(OffsetHardware + 2 * e, 2) == procurada) return true;
    return false;
}

// The 11 bytes at OffsetCodigo are passed through CodigoCurto.
QString CodigoDaImagem(const QByteArray& imagem) { return CodigoCurto(QString::fromLatin1(imagem.mid(OffsetCodigo, 11))); }

QString RevisaoDaImagem(const QByteArray& imagem) { return QString::fromLatin1(imagem.mid(OffsetRevisao, 3)); }

QByteArray RegistroS1(int endereco, const QByteArray& dados) { return Registro('1', endereco, dados); }

QByteArray GeraS19(const QByteArray& imagem, bool todos)
{
    QByteArray s = Registro('0', 0, QByteArrayLiteral("tavrino")) + "\r\n";
    // Tamanho is 47104, 2944 whole blocks, so no bytes are left past the last full block.
    for (int i = 0; i + TamanhoBloco <= imagem.size(); i += TamanhoBloco) {
        const QByteArray bloco = imagem.mid(i, TamanhoBloco);
        // The first and last blocks always go, so the file spans the whole area.
        if (!todos && bloco.count(char(0xFF)) == TamanhoBloco && i != 0 && i + TamanhoBloco != imagem.size()) continue;
        s += RegistroS1(Inicio + i, bloco) + "\r\n";
    }
    return s + Registro('9', 0, {}) + "\r\n";
}
