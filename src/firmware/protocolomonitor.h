// The resident monitor's wire protocol as a pure state machine: an operation becomes a series of
// requests; the caller sends each one, hands back the reply bytes (or what arrived when its time
// ran out) and takes the next, until the operation ends in success or failure.
#pragma once

#include "firmware/fabricante.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace Monitor {
inline const QByteArray RespostaSonda("\xE1\x00\x3E", 3);
inline const QByteArray RespostaOk("\xE0\x00\x3E", 3);
inline constexpr quint8 Sonda = 0x0D;
inline constexpr quint8 EscreveRam = 0xA2;
inline constexpr quint8 LeMemoria = 0xA7;
inline constexpr quint8 GravaBloco = 0xA8;
inline constexpr quint8 ApagaTudo = 0xB6;
inline constexpr quint8 Sai = 0xB4;
// Monitor memory.
inline constexpr int EnderecoProduto = 0xFE90;  // 27 bytes: code (0-10), serial (12-26)
inline constexpr int EnderecoRevHardware = 0xFEB8;
inline constexpr int EnderecoRevMonitor = 0xFEFE;
// Time limits (ms). The probe is short so that "!!!" bursts come often in the key-switch loop.
inline constexpr int LimiteSonda = 30;
inline constexpr int LimiteComando = 1000;
inline constexpr int LimiteApagamento = 3000;
inline constexpr int PausaExclamacoes = 50;
// Largest read the monitor answers (n + 1 bytes with n one byte).
inline constexpr int LeituraMaxima = 256;
} // namespace Monitor

class cProtocoloMonitor
{
public:
    enum class Estado { Parado, Andamento, Sucesso, Falha };
    enum class Motivo { Nenhum, RespostaErrada, Divergencia, PortaPerdida, Interrompido };

    struct Pedido {
        QByteArray Bytes;
        int Resposta = 0;    // reply length; 0 when none is awaited
        int LimiteMs = 0;    // how long the reply may take, or the pause when none is awaited
        bool Limpar = false; // discard stray input before sending (first request, or after a bad reply)
    };

    // ---- Operations; each one starts afresh --------------------------------------------------
    // Up to `tentativas` probes; success at the first right answer.
    void Sonda(int tentativas = 10);
    // "!!!" `vezes` times, each followed by a pause.
    void Exclamacoes(int vezes = 3);
    // n bytes (1..256) from the address; Dados() afterwards.
    void Le(int endereco, int n);
    // Arms, mass-erases and locks the flash; fails when the erase is not acknowledged.
    void Apaga(quint8 area, const cFabricante& fabricante);
    // Arms, programs every block that is not all 0xFF, locks; stops at the first refused block.
    void Grava(quint8 area, const cFabricante& fabricante, const QByteArray& imagem);
    // Reads the whole program area back and compares it with the image.
    void Verifica(const QByteArray& imagem);
    // Reads every 16-byte block of the program area (the engineering dump); replies are logged.
    void LeFlash();
    // Leaves the monitor (reply not examined).
    void Sai();

    // ---- Driving -----------------------------------------------------------------------------
    bool TemPedido() const { return m_estado == Estado::Andamento && !m_aguardando; }
    Pedido TomaPedido();
    // The bytes received for the request taken last: complete, or what came before its time ran out.
    void Resposta(const QByteArray& recebidos);
    // Stop at the next safe point: a running programming still locks the flash first.
    void Interrompe();
    // The port went away: nothing more can be sent.
    void PortaPerdida();

    Estado estado() const { return m_estado; }
    bool Terminou() const { return m_estado == Estado::Sucesso || m_estado == Estado::Falha; }
    Motivo motivo() const { return m_motivo; }
    QByteArray Dados() const { return m_dados; }
    // Percent of the program area done by Grava or Verifica (0..99).
    int Progresso() const { return m_progresso; }
    // The erase command has gone out (the flash may no longer hold what it held).
    bool ApagamentoEnviado() const { return m_apagamentoEnviado; }
    // The refused block (Grava) or the first differing address (Verifica); -1 when none.
    int EnderecoFalha() const { return m_enderecoFalha; }
    // Event log lines produced since the last call.
    QStringList TomaRegistro();
    // Also log every request and reply as bytes (costly; only when someone reads them).
    bool RegistraBytes = false;

    // "TX: " / "RX: " line for bytes, 16 per line.
    static QString LinhaBytes(const QString& prefixo, const QByteArray& bytes);

private:
    enum class Tipo { Sonda, Exclamacao, Leitura, Armacao, LeArmacao, Apagamento, Bloco, Verificacao, Despejo, Saida };
    struct Passo {
        Passo(Tipo t, QByteArray b, int r, int l, int e = 0, int i = 0)
            : tipo(t), bytes(std::move(b)), resposta(r), limiteMs(l), endereco(e), indice(i) {}
        Tipo tipo;
        QByteArray bytes;
        int resposta = 0;
        int limiteMs = 0;
        int endereco = 0;
        int indice = 0;
        QString aviso; // logged before the request goes out
    };

    void Comeca(std::vector<Passo> passos);
    void Arma(std::vector<Passo>& passos, quint8 area, const QByteArray& palavra, const QString& aviso);
    void Avanca();
    void Termina(bool sucesso, Motivo motivo = Motivo::Nenhum);
    void SaltaParaProtecao();

    std::vector<Passo> m_passos;
    size_t m_atual = 0;
    size_t m_inicioProtecao = 0; // first locking step; 0 when the operation has none
    Estado m_estado = Estado::Parado;
    Motivo m_motivo = Motivo::Nenhum;
    bool m_aguardando = false;
    bool m_limpar = false;
    bool m_falhou = false;
    bool m_interromper = false;
    bool m_apagamentoEnviado = false;
    int m_enderecoFalha = -1;
    int m_progresso = 0;
    QByteArray m_dados;
    QByteArray m_imagem;
    QStringList m_registro;
};
