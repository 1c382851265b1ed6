// Reading and writing the controller's settings by name through the local copy of its block.
#include "vars/variaveis.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "link/enlace.h"

#include <QTimer>
#include <cmath>
#include <utility>

cVariaveis::cVariaveis(cEnlace& enlace, cAvisos& avisos) : m_enlace(enlace), m_avisos(avisos)
{
    // Outside the releasing call's stack: that one may still be inside its own wait.
    QObject::connect(&m_enlace, &cEnlace::linhaLiberada, &m_contexto,
                     [this] { QTimer::singleShot(0, &m_contexto, [this] { EnviaAdiadas(); }); });
}

int cVariaveis::Envio() const { return m_enlace.Envio(); }

bool cVariaveis::CarregaDescritores()
{
    const bool ok = ::CarregaDescritores(MontaDescritoresPadrao(), Descritores);
    if (ModoDepuracao)
        for (const QString& m : Descritores.mensagens) m_avisos.Mensagem(m);
    for (const QString& l : Descritores.registro) RegistraEvento(l);
    return ok;
}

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
    const int tamanho = TamanhoTipo(d.tipo);
    if (tamanho == 0 || elemento < 0 || elemento >= d.elementos) return -1;
    const int pos = d.offset + elemento * tamanho;
    return pos >= 0 && pos + tamanho <= tamanhoCopia ? pos : -1;
}
} // namespace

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

QString cVariaveis::EscreveVariavel(const QString& nome, double valor, int elemento, int enviar)
{
    if (nome == QLatin1String("SetPointTorque")) ++ContadorEscritasTorque;
    const int i = IndiceVariavel(nome);
    if (i < 0) return QString();
    const cDescritor d = Descritores.ListaInpRam[size_t(i)];
    const int pos = PosicaoElemento(d, elemento, int(ImagemInpRam.size()));
    if (pos < 0) return QString();

    if (valor != NaoNumero) {
        bool estouro = false;
        const double min = std::nearbyint(d.min), max = std::nearbyint(d.max);
        if (valor >= min && valor <= max && d.a != 0) {
            double raw = (valor - d.b) / d.a;
            std::vector<int> bytes;
            switch (d.tipo) {
            case TipoChar:
            case TipoUnsignedChar: {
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
            if (estouro) {
                m_avisos.Mensagem(QStringLiteral("O valor digitado está fora da faixa."));
                RegistraEvento(QString(101, QLatin1Char('*')));
                RegistraEvento(QStringLiteral("A VARIAVEL <") + nome +
                               QStringLiteral("> ESTA DEFINIDA COM LIMITE ACIMA DO POSSIVEL DE SER ARMAZENAD0....(byte>255)"));
            } else {
                for (size_t k = 0; k < bytes.size(); ++k) ImagemInpRam[size_t(pos) + k] = bytes[k];
            }
        }
        if (enviar == 1 && !estouro) ResultadoEscrita = GravaBlocoBanco(pos, TamanhoTipo(d.tipo));
        else ResultadoEscrita = 0;
    }
    return FormataNumero(LeVariavel(nome, elemento), int(d.casas));
}

int cVariaveis::LeBlocoBanco(int endereco, int tamanho)
{
    if (!m_enlace.Serial.PortOpen() || m_enlace.BancoDesconectado) return 1;
    if (!m_enlace.ReservaLinha()) return 1;
    m_enlace.PausaTimers(false);
    const int r = LeBlocoReservado(endereco, tamanho);
    m_enlace.PausaTimers(true);
    m_enlace.LiberaLinha();
    return r;
}

int cVariaveis::LeBlocoReservado(int endereco, int tamanho)
{
    if (!m_enlace.Serial.PortOpen() || m_enlace.BancoDesconectado) return 1;
    std::fill(m_enlace.BufferLeitura.begin(), m_enlace.BufferLeitura.end(), -100);
    QByteArray comando("r");
    comando += char(endereco >> 8);
    comando += char(endereco & 0xFF);
    comando += char(tamanho >> 8);
    comando += char(tamanho & 0xFF);
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        m_enlace.UltimoComandoCompleto.clear();
        if (!m_enlace.Serial.PortOpen() || m_enlace.BancoDesconectado) return 1;
        m_enlace.IniciaTransacao(QStringLiteral("r"), tamanho, 200, comando);
        if (m_enlace.AguardaResposta(QStringLiteral("r"), 1)) return 0;
    }
    return 1;
}

int cVariaveis::GravaBlocoBanco(int endereco, int tamanho)
{
    const int tamanhoBloco = Descritores.TamanhoInpRam;
    if (endereco >= tamanhoBloco) return 0;
    if (endereco < 0 || tamanho <= 0 || endereco + tamanho > int(ImagemInpRam.size())) return 0;
    if (m_enlace.BancoDesconectado) return 0;
    if (!m_enlace.ReservaLinha()) {
        // Asked from inside another transaction's wait: the copy already holds the value, and it
        // is sent as soon as the line is free.
        m_adiadas.push_back({endereco, tamanho});
        return -3;
    }
    m_enlace.PausaTimers(false);
    int resultado = 0;
    for (int e = 0; e <= tamanhoBloco && e < int(m_enlace.BufferEcoEscrita.size()); ++e) m_enlace.BufferEcoEscrita[size_t(e)] = -1;
    QByteArray comando("W");
    comando += char(endereco >> 8);
    comando += char(endereco & 0xFF);
    comando += char(tamanho >> 8);
    comando += char(tamanho & 0xFF);
    bool valido = true;
    for (int k = 0; k < tamanho; ++k) {
        const int b = ImagemInpRam[size_t(endereco + k)];
        valido = valido && b >= 0 && b <= 255;
        comando += char(b & 0xFF);
    }
    if (!valido) {
        // Bytes a failed read never delivered must not reach the controller.
        RegistraEvento(QStringLiteral("Escrita cancelada: bytes nao lidos do banco no endereco ") + QString::number(endereco));
    } else {
        m_enlace.UltimoComandoCompleto.clear();
        if (m_enlace.Serial.PortOpen() && !m_enlace.BancoDesconectado)
            m_enlace.IniciaTransacao(QStringLiteral("W"), tamanho, 200, comando);
        resultado = m_enlace.AguardaResposta(QStringLiteral("W"), 1) ? 1 : 0;
    }
    m_enlace.PausaTimers(true);
    m_enlace.LiberaLinha();
    return resultado;
}

void cVariaveis::EnviaAdiadas()
{
    if (m_adiadas.empty() || m_enlace.LinhaOcupada()) return;
    const auto adiadas = std::exchange(m_adiadas, {});
    for (const auto& [endereco, tamanho] : adiadas) GravaBlocoBanco(endereco, tamanho);
}

int cVariaveis::LeTabelaBanco()
{
    if (m_enlace.BancoDesconectado) return -1;
    if (!m_enlace.ReservaLinha()) return -3;
    m_enlace.PausaTimers(false);
    const int total = Descritores.TamanhoInpRam;
    // Only the bytes that arrived replace the copy; the rest keeps its previous value.
    auto copia = [this](int offset, int quantos) {
        for (int k = 0; k < quantos && offset + k < int(ImagemInpRam.size()); ++k)
            if (m_enlace.BufferLeitura[size_t(k)] >= 0) ImagemInpRam[size_t(offset + k)] = m_enlace.BufferLeitura[size_t(k)];
    };
    int offset = 0;
    bool falhou = false;
    while (offset + 64 <= total && !falhou) {
        falhou = LeBlocoReservado(offset, 64) != 0;
        copia(offset, 64);
        offset += 64;
    }
    if (!falhou && total - offset > 0) {
        falhou = LeBlocoReservado(offset, total - offset) != 0;
        copia(offset, total - offset);
    }
    m_enlace.PausaTimers(true);
    m_enlace.LiberaLinha();
    return falhou ? 1 : 0;
}
