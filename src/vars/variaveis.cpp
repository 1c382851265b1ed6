// Reading and writing the controller's settings by name through the local copy of its block.
#include "vars/variaveis.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "link/enlace.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Both references are stored, so the link and notice objects must outlive this object.
cVariaveis::cVariaveis(cEnlace& enlace, cAvisos& avisos) : m_enlace(enlace), m_avisos(avisos) {}

int cVariaveis::Envio() const { return m_enlace.Envio(); }

// Replaces Descritores with the built-in text parsed again. The parser messages appear on screen
// only in debug mode, while the listing always goes to the event log.
bool cVariaveis::CarregaDescritores()
{
    const bool ok = ::CarregaDescritores(MontaDescritoresPadrao(), Descritores);
    if (ModoDepuracao)
        for (const QString& m : Descritores.mensagens) m_avisos.Mensagem(m);
    for (const QString& l : Descritores.registro) RegistraEvento(l);
    return ok;
}

// Uses a linear search for an exact name in the settings list, and the first match wins. With a
// repeated name such as TstConteudo, later entries cannot be reached by name. A missing name is
// logged and gives -1.
int cVariaveis::IndiceVariavel(const QString& nome)
{
    const auto& lista = Descritores.ListaInpRam;
    for (size_t i = 0; i < lista.size(); ++i)
        if (lista[i].nome == nome) return int(i);
    if (ModoDepuracao)
        m_avisos.Mensagem(QStringLiteral("Nome: ") + nome + QStringLiteral(" inpRAM nao encontrado na lista! Erro de programacao.."));
    RegistraEvento(QStringLiteral("Nome: ") + nome + QStringLiteral(" inpRAM nao encontrado na lista!"));
    return -1;
}

namespace {
// Byte position of an element, or -1 when it falls outside the copy.
int PosicaoElemento(const cDescritor& d, int elemento, int tamanhoCopia)
{
    // Returns -1 when the type has no size or the element index is outside 0..elementos-1. For
    // example, an unsignedint at offset 10, element 2, gives position 14, which needs a copy of at
    // least 16 bytes.
    const int tamanho = TamanhoTipo(d.tipo);
    if (tamanho == 0 || elemento < 0 || elemento >= d.elementos) return -1;
    const int pos = d.offset + elemento * tamanho;
    return pos >= 0 && pos + tamanho <= tamanhoCopia ? pos : -1;
}
} // namespace

// Bytes are big-endian and then scaled. For an int with bytes 0xFF 0x9C: 65436 − 65536 = −100, and
// with a 0.1 this reads −10. An unknown name or position reads 0, the same as a real zero.
double cVariaveis::LeVariavel(const QString& nome, int elemento)
{
    const int i = IndiceVariavel(nome);
    if (i < 0) return 0;
    const cDescritor& d = Descritores.ListaInpRam[size_t(i)];
    const int pos = PosicaoElemento(d, elemento, int(ImagemInpRam.size()));
    if (pos < 0) return 0;
    auto byte = [&](int k) { return double(ImagemInpRam[size_t(pos + k)]); };
    double raw = 0;
    switch (d.tipo) {
    case TipoChar: raw = byte(0) >= 128 ? byte(0) - 256 : byte(0); break;
    case TipoUnsignedChar: raw = byte(0); break;
    case TipoInt: raw = byte(0) * 256 + byte(1); if (raw > 32767) raw -= 65536; break;
    case TipoUnsignedInt: raw = byte(0) * 256 + byte(1); break;
    case TipoUnsignedLInt: raw = ((byte(0) * 256 + byte(1)) * 256 + byte(2)) * 256 + byte(3); break;
    default: raw = 0; break;
    }
    return raw * d.a + d.b;
}

QString cVariaveis::EscreveVariavel(const QString& nome, double valor, int elemento, int enviar, cEnvioVariavel envio)
{
    // The counter goes up on every call for this name, including calls that fail afterwards.
    if (nome == QLatin1String("SetPointTorque")) ++ContadorEscritasTorque;
    const int i = IndiceVariavel(nome);
    if (i < 0) return QString();
    const cDescritor d = Descritores.ListaInpRam[size_t(i)];
    const int pos = PosicaoElemento(d, elemento, int(ImagemInpRam.size()));
    if (pos < 0) return QString();

    // NaoNumero skips the conversion and the send and only returns the current value as text.
    if (valor != NaoNumero) {
        bool estouro = false;
        // The range check uses min and max rounded to whole numbers, so a max of 32.737 accepts
        // values up to 33.
        const double min = std::nearbyint(d.min), max = std::nearbyint(d.max);
        if (valor >= min && valor <= max && d.a != 0) {
            // For example, map = 101.3 with a 0.1 gives raw 1013 (after rounding), and the bytes
            // become 3 and 245.
            double raw = (valor - d.b) / d.a;
            std::vector<int> bytes;
            switch (d.tipo) {
            case TipoChar:
            case TipoUnsignedChar: {
                // Negative signed values wrap into the unsigned range before rounding, so −1 is
                // stored as 255 (or 65535 for an int).
                if (d.tipo == TipoChar && raw < 0) raw += 256;
                const double n = std::nearbyint(raw);
                if (n < 0 || n > 255) estouro = true;
                else bytes = {int(n)};
                break;
            }
            case TipoInt:
            case TipoUnsignedInt: {
                if (d.tipo == TipoInt && raw < 0) raw += 65536;
                const double n = std::nearbyint(raw);
                // Only the high byte needs the range check, because the low byte is always n −
                // 256·floor(n/256), which lies in 0..255.
                const double alto = std::floor(n / 256), baixo = n - alto * 256;
                if (alto < 0 || alto > 255) estouro = true;
                else bytes = {int(alto), int(baixo)};
                break;
            }
            case TipoUnsignedLInt: {
                const double n = std::nearbyint(raw);
                if (n < 0 || n >= 2147483648.0) estouro = true;
                else {
                    const quint32 v = quint32(n);
                    bytes = {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
                }
                break;
            }
            default: estouro = true; break;
            }
            // On overflow the copy is left as it was, a notice and a log entry are written, and
            // nothing is sent.
            if (estouro) {
                m_avisos.Mensagem(QStringLiteral("O valor digitado está fora da faixa."));
                RegistraEvento(QString(101, QLatin1Char('*')));
                RegistraEvento(QStringLiteral("A VARIAVEL <") + nome +
                               QStringLiteral("> ESTA DEFINIDA COM LIMITE ACIMA DO POSSIVEL DE SER ARMAZENAD0....(byte>255)"));
            } else {
                for (size_t k = 0; k < bytes.size(); ++k) ImagemInpRam[size_t(pos) + k] = bytes[k];
            }
        }
        // The send covers one element at pos, not the whole array.
        if (enviar == 1 && !estouro) GravaBlocoBanco(pos, TamanhoTipo(d.tipo), std::move(envio));
    }
    // Returns the value read back from the copy, formatted with the descriptor's decimals; it is
    // empty when the name or position is invalid.
    return FormataNumero(LeVariavel(nome, elemento), int(d.casas));
}

// Frames the command as 'W', the address high and low bytes, the length high and low bytes, then
// the data. For example, address 300 with 2 bytes gives 'W', 1, 44, 0, 2, followed by the two
// bytes.
void cVariaveis::GravaBlocoBanco(int endereco, int tamanho, cEnvioVariavel envio)
{
    auto falha = [&envio] {
        if (envio.aoConcluir) envio.aoConcluir(false);
    };
    const int tamanhoBloco = Descritores.TamanhoInpRam;
    // An address outside the block, or a range that does not fit in the copy, reports false to
    // aoConcluir before anything is queued.
    if (endereco >= tamanhoBloco || endereco < 0 || tamanho <= 0 || endereco + tamanho > int(ImagemInpRam.size())) {
        falha();
        return;
    }
    QByteArray comando("W");
    comando += char(endereco >> 8);
    comando += char(endereco & 0xFF);
    comando += char(tamanho >> 8);
    comando += char(tamanho & 0xFF);
    for (int k = 0; k < tamanho; ++k) {
        const int b = ImagemInpRam[size_t(endereco + k)];
        // Bytes a failed read never delivered must not reach the controller.
        if (b < 0 || b > 255) {
            RegistraEvento(QStringLiteral("Escrita cancelada: bytes nao lidos do banco no endereco ") + QString::number(endereco));
            falha();
            return;
        }
        comando += char(b);
    }
    const std::pair<int, int> faixa{endereco, tamanho};
    // The range stays pending until the command ends in any way, so a table read that finishes
    // first does not overwrite bytes that are still being written.
    m_escritasPendentes.push_back(faixa);
    cComandoEnlace c;
    c.nome = QStringLiteral("W");
    c.bytes = comando;
    c.tamanho = tamanho;
    c.intervaloMs = 200;
    c.tentativas = qMax(1, envio.tentativas);
    c.atrasoMs = envio.atrasoMs;
    c.pausaMs = envio.pausaMs;
    c.aoConcluir = [this, f = std::move(envio.aoConcluir), tamanhoBloco, faixa](ResultadoComando r) {
        const auto it = std::find(m_escritasPendentes.begin(), m_escritasPendentes.end(), faixa);
        if (it != m_escritasPendentes.end()) m_escritasPendentes.erase(it);
        // When the command does not complete, entries 0..tamanhoBloco of the link's write-echo
        // buffer are set to -1.
        if (r != ResultadoComando::Concluido)
            for (int e = 0; e <= tamanhoBloco && e < int(m_enlace.BufferEcoEscrita.size()); ++e)
                m_enlace.BufferEcoEscrita[size_t(e)] = -1;
        if (f) f(r == ResultadoComando::Concluido);
    };
    m_enlace.EnviaComando(std::move(c));
}

// State shared by all parts of one table read: the number of parts still outstanding, whether
// every part completed, and who to notify.
struct cVariaveis::cLeituraTabela {
    int faltam = 0;
    bool ok = true;
    std::vector<std::function<void(bool)>> aoConcluir;
};

void cVariaveis::LeTabelaBanco(std::function<void(bool)> aoConcluir)
{
    if (m_enlace.BancoDesconectado()) {
        if (aoConcluir) aoConcluir(false);
        return;
    }
    // Every part is queued now, so a whole read goes out in one run.
    auto leitura = std::make_shared<cLeituraTabela>();
    leitura->aoConcluir.push_back(std::move(aoConcluir));
    const int total = Descritores.TamanhoInpRam;
    std::fill(m_enlace.BufferLeitura.begin(), m_enlace.BufferLeitura.end(), -100);
    // Splits the read into 64-byte parts; a 150-byte block gives parts at 0, 64 and 128 with sizes
    // 64, 64 and 22. Each 'r' command has the same header as 'W' but no data.
    for (int offset = 0; offset < total; offset += 64) {
        const int quantos = qMin(64, total - offset);
        ++leitura->faltam;
        QByteArray comando("r");
        comando += char(offset >> 8);
        comando += char(offset & 0xFF);
        comando += char(quantos >> 8);
        comando += char(quantos & 0xFF);
        cComandoEnlace c;
        c.nome = QStringLiteral("r");
        c.bytes = comando;
        c.tamanho = quantos;
        c.intervaloMs = 200;
        c.tentativas = 3;
        c.aoConcluir = [this, offset, quantos, leitura](ResultadoComando r) {
            if (r == ResultadoComando::Concluido) {
                // Only the bytes that arrived replace the copy; the rest keeps its previous value,
                // and so do bytes whose write is still queued.
                for (int k = 0; k < quantos && offset + k < int(ImagemInpRam.size()); ++k) {
                    const int pos = offset + k;
                    const bool escrevendo = std::any_of(m_escritasPendentes.begin(), m_escritasPendentes.end(),
                                                        [pos](const auto& f) { return pos >= f.first && pos < f.first + f.second; });
                    if (!escrevendo && m_enlace.BufferLeitura[size_t(k)] >= 0)
                        ImagemInpRam[size_t(pos)] = m_enlace.BufferLeitura[size_t(k)];
                }
            } else {
                leitura->ok = false;
            }
            // The last part to finish notifies the listeners, with ok false if any part failed.
            if (--leitura->faltam > 0) return;
            for (auto& f : leitura->aoConcluir)
                if (f) f(leitura->ok);
        };
        m_enlace.EnviaComando(std::move(c));
    }
    // An empty block queues no commands, and the listeners are told true at once.
    if (leitura->faltam == 0) {
        for (auto& f : leitura->aoConcluir)
            if (f) f(true);
    }
}
