/*
 * Turns each monitor operation into a list of Passo steps, each holding request bytes, expected
 * reply length and time limit, and walks it as cCanalMonitor asks. Setup methods build the list
 * and call Comeca, which resets the shared state; TomaPedido hands out the current step, and
 * Resposta judges its reply, picks the next step and calls Avanca, which ends the run when the
 * list runs out or a stop applies. Operations that arm the flash record m_inicioProtecao, where
 * the locking steps begin, so a failed block or a stop still reaches them. Log lines gather in
 * m_registro until TomaRegistro takes them.
 */
#include "firmware/protocolomonitor.h"

#include "firmware/imagems19.h"

using namespace Monitor;

namespace {

QByteArray Comando(quint8 c, int endereco, quint8 operando)
{
    QByteArray b;
    b.append(char(c));
    // Every command is four bytes: code, address high, address low, operand.
    b.append(char((endereco >> 8) & 0xFF));
    b.append(char(endereco & 0xFF));
    b.append(char(operando));
    return b;
}

QString Hex4(int v) { return QString::number(v, 16).toUpper().rightJustified(4, QLatin1Char('0')); }

} // namespace

QString cProtocoloMonitor::LinhaBytes(const QString& prefixo, const QByteArray& bytes)
{
    QString s = prefixo;
    // Three characters per byte plus six for each line break every 16 bytes.
    s.reserve(prefixo.size() + bytes.size() * 3 + bytes.size() / 16 * 6);
    for (int i = 0; i < bytes.size(); ++i) {
        s += QString::number(quint8(bytes.at(i)), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        s += QLatin1Char(' ');
        if ((i + 1) % 16 == 0) s += QStringLiteral("\n     ");
    }
    return s;
}

void cProtocoloMonitor::Comeca(std::vector<Passo> passos)
{
    m_passos = std::move(passos);
    m_atual = 0;
    m_inicioProtecao = 0;
    // An empty list is an immediate success, e.g. Sonda(0).
    m_estado = m_passos.empty() ? Estado::Sucesso : Estado::Andamento;
    m_motivo = Motivo::Nenhum;
    m_aguardando = false;
    // Set so the first request of every operation asks the channel to flush the line.
    m_limpar = true;
    m_falhou = false;
    m_interromper = false;
    m_apagamentoEnviado = false;
    m_enderecoFalha = -1;
    m_progresso = 0;
    m_dados.clear();
    m_imagem.clear();
}

void cProtocoloMonitor::Sonda(int tentativas)
{
    std::vector<Passo> p;
    // Each probe expects three bytes ending in RespostaSonda; the first good one ends the
    // operation.
    for (int i = 0; i < tentativas; ++i) p.emplace_back(Tipo::Sonda, QByteArray(1, char(Monitor::Sonda)), 3, LimiteSonda);
    Comeca(std::move(p));
}

void cProtocoloMonitor::Exclamacoes(int vezes)
{
    std::vector<Passo> p;
    // A reply length of 0 means no reply is read; the channel just waits PausaExclamacoes.
    for (int i = 0; i < vezes; ++i) p.emplace_back(Tipo::Exclamacao, QByteArrayLiteral("!!!"), 0, PausaExclamacoes);
    Comeca(std::move(p));
}

void cProtocoloMonitor::Le(int endereco, int n)
{
    // The operand carries n - 1, so 1..LeituraMaxima bytes; the reply is the data plus three more
    // bytes.
    n = qBound(1, n, LeituraMaxima);
    std::vector<Passo> p;
    p.emplace_back(Tipo::Leitura, Comando(LeMemoria, endereco, quint8(n - 1)), n + 3, LimiteComando, endereco);
    Comeca(std::move(p));
}

void cProtocoloMonitor::Arma(std::vector<Passo>& passos, quint8 area, const QByteArray& palavra, const QString& aviso)
{
    for (int k = 0; k < 4; ++k) {
        // One command per word byte at offsets 0..3 of the area's page (area 0x02 gives
        // 0x0200..0x0203); a short word is padded with 0.
        Passo p(Tipo::Armacao, Comando(EscreveRam, area << 8 | k, quint8(k < palavra.size() ? palavra.at(k) : 0)), 3,
                LimiteComando, 0, k);
        if (k == 0) p.aviso = aviso;
        passos.push_back(p);
    }
    // Read back for the log only.
    passos.emplace_back(Tipo::LeArmacao, Comando(LeMemoria, area << 8, 0x0F), 19, LimiteComando);
}

void cProtocoloMonitor::Apaga(quint8 area, const cFabricante& fabricante)
{
    std::vector<Passo> p;
    Arma(p, area, fabricante.PalavraApagamento, QStringLiteral("Liberando Apagamento .."));
    Passo apaga(Tipo::Apagamento, QByteArray(1, char(ApagaTudo)), 3, LimiteApagamento);
    apaga.aviso = QStringLiteral("Executando operação de mass erase..");
    p.push_back(apaga);
    // Index where the locking steps start; stored after Comeca because Comeca resets it to 0.
    const size_t protecao = p.size();
    Arma(p, area, fabricante.PalavraProtecao, QStringLiteral("Protegendo Flash .."));
    Comeca(std::move(p));
    m_inicioProtecao = protecao;
}

void cProtocoloMonitor::Grava(quint8 area, const cFabricante& fabricante, const QByteArray& imagem)
{
    std::vector<Passo> p;
    Arma(p, area, fabricante.PalavraEscrita, QStringLiteral("Liberando Escrita .."));
    for (int i = 0; i + ImagemS19::TamanhoBloco <= imagem.size(); i += ImagemS19::TamanhoBloco) {
        const QByteArray bloco = imagem.mid(i, ImagemS19::TamanhoBloco);
        // The erased flash already holds a block of 0xFF.
        if (bloco.count(char(0xFF)) == bloco.size()) continue;
        const int a = ImagemS19::Inicio + i;
        // The four-byte header with operand 0x0F is followed by the 16 data bytes; only a 3-byte
        // status comes back.
        p.emplace_back(Tipo::Bloco, Comando(GravaBloco, a, 0x0F) + bloco, 3, LimiteComando, a);
    }
    const size_t protecao = p.size();
    Arma(p, area, fabricante.PalavraProtecao, QStringLiteral("Protegendo Flash .."));
    Comeca(std::move(p));
    m_inicioProtecao = protecao;
}

void cProtocoloMonitor::Verifica(const QByteArray& imagem)
{
    std::vector<Passo> p;
    for (int i = 0; i < imagem.size(); i += LeituraMaxima) {
        const int n = qMin(LeituraMaxima, int(imagem.size()) - i);
        // The last chunk may be shorter; indice holds each chunk's length for the comparison.
        p.emplace_back(Tipo::Verificacao, Comando(LeMemoria, ImagemS19::Inicio + i, quint8(n - 1)), n + 3, LimiteComando,
                       ImagemS19::Inicio + i, n);
    }
    Comeca(std::move(p));
    // Stored after Comeca, which clears it; Resposta compares against it and Avanca uses it to set
    // the final progress.
    m_imagem = imagem;
}

void cProtocoloMonitor::LeFlash()
{
    std::vector<Passo> p;
    // 16-byte reads from Inicio, the last starting at 0xF7F0: 2944 reads.
    for (int a = ImagemS19::Inicio; a < ImagemS19::Fim; a += ImagemS19::TamanhoBloco)
        p.emplace_back(Tipo::Despejo, Comando(LeMemoria, a, 0x0F), 19, LimiteComando, a);
    p.front().aviso = QStringLiteral("Lendo flash");
    Comeca(std::move(p));
}

void cProtocoloMonitor::Sai()
{
    std::vector<Passo> p;
    p.emplace_back(Tipo::Saida, QByteArray(1, char(Monitor::Sai)), 3, LimiteComando);
    Comeca(std::move(p));
}

cProtocoloMonitor::Pedido cProtocoloMonitor::TomaPedido()
{
    if (!TemPedido()) return {};
    const Passo& p = m_passos[m_atual];
    if (!p.aviso.isEmpty()) m_registro << p.aviso;
    // The last block, at offset 47088, gives 47088 / 471 = 99; one at offset 23552 gives 50.
    if (p.tipo == Tipo::Bloco) m_progresso = (p.endereco - ImagemS19::Inicio) / 471;
    if (p.tipo == Tipo::Verificacao) m_progresso = (p.endereco - ImagemS19::Inicio) * 100 / ImagemS19::Tamanho;
    if (p.tipo == Tipo::Apagamento) m_apagamentoEnviado = true;
    if (RegistraBytes) m_registro << LinhaBytes(QStringLiteral("TX: "), p.bytes);
    m_aguardando = true;
    // The flush flag is handed out once and cleared, so only the start or a bad reply triggers a
    // flush.
    Pedido r{p.bytes, p.resposta, p.limiteMs, m_limpar};
    m_limpar = false;
    return r;
}

void cProtocoloMonitor::Resposta(const QByteArray& r)
{
    // A reply with no request outstanding, or after the run ended, is ignored.
    if (m_estado != Estado::Andamento || !m_aguardando) return;
    m_aguardando = false;
    const Passo& p = m_passos[m_atual];
    if (p.resposta > 0 && r.size() < p.resposta) {
        if (r.isEmpty())
            m_registro << QStringLiteral("Sem resposta em %1 segundos tamanho: 0").arg(p.limiteMs / 1000);
        else
            m_registro << QStringLiteral("Resposta Incompleta. Tamanho: %1").arg(r.size());
    }
    if (RegistraBytes && !r.isEmpty()) m_registro << LinhaBytes(QStringLiteral("RX: "), r);
    // A good reply is exactly the expected length and ends with the status trailer.
    const bool bom = p.resposta == 0 || (r.size() == p.resposta && r.endsWith(p.tipo == Tipo::Sonda ? RespostaSonda : RespostaOk));
    // A bad reply may be followed by stray bytes, so the next request asks for a flush.
    if (!bom) m_limpar = true;

    size_t proximo = m_atual + 1;
    switch (p.tipo) {
    case Tipo::Sonda:
        if (bom) {
            m_registro << QStringLiteral("Modo monitor ativo.");
            Termina(true);
            return;
        }
        // Only the last probe's failure fails the operation; earlier ones move to the next probe.
        if (proximo >= m_passos.size()) {
            Termina(false, Motivo::RespostaErrada);
            return;
        }
        break;
    case Tipo::Exclamacao:
    case Tipo::LeArmacao:
        break;
    case Tipo::Armacao:
        // Arming errors are logged (first byte only) but do not stop the run.
        if (!bom && p.indice == 0) m_registro << QStringLiteral("MCU retornou erro durante escrita do byte 1");
        break;
    case Tipo::Apagamento:
        if (!bom) {
            m_registro << QStringLiteral("MCU retornou erro ao apagar flash...");
            // The run goes on to the locking steps and fails at the end through m_falhou.
            m_falhou = true;
        }
        break;
    case Tipo::Bloco:
        if (!bom) {
            m_registro << QStringLiteral("Erro na gravacao deste bloco.");
            m_falhou = true;
            m_enderecoFalha = p.endereco;
            // Skips the remaining blocks straight to the locking steps; qMax only ever moves
            // forward.
            proximo = qMax(proximo, m_inicioProtecao);
        }
        break;
    case Tipo::Leitura:
        // The three trailing status bytes are cut off, leaving the data.
        if (bom) m_dados = r.left(r.size() - 3);
        Termina(bom, bom ? Motivo::Nenhum : Motivo::RespostaErrada);
        return;
    case Tipo::Verificacao: {
        if (!bom) {
            Termina(false, Motivo::RespostaErrada);
            return;
        }
        const int inicio = p.endereco - ImagemS19::Inicio;
        const QByteArray esperado = m_imagem.mid(inicio, p.indice);
        for (int i = 0; i < p.indice; ++i) {
            if (r.at(i) == esperado.at(i)) continue;
            // The first differing byte's address is recorded and the run ends.
            m_enderecoFalha = p.endereco + i;
            m_registro << QStringLiteral("Flash difere do arquivo no endereço 0x") + Hex4(m_enderecoFalha);
            Termina(false, Motivo::Divergencia);
            return;
        }
        break;
    }
    case Tipo::Despejo:
        // A bad reply adds 16 bytes of 0xFF, so each block still sits at offset a - Inicio in
        // m_dados.
        m_dados += bom ? r.left(16) : QByteArray(16, char(0xFF));
        break;
    case Tipo::Saida:
        Termina(true);
        return;
    }
    m_atual = proximo;
    Avanca();
}

void cProtocoloMonitor::Avanca()
{
    if (m_estado != Estado::Andamento || m_aguardando) return;
    if (m_interromper) {
        // Without locking steps a stop ends the run at once.
        if (m_inicioProtecao == 0) {
            Termina(false, Motivo::Interrompido);
            return;
        }
        // Never leave the flash armed: skip to the locking word.
        if (m_atual < m_inicioProtecao) m_atual = m_inicioProtecao;
    }
    // At the end of the list a stop outranks a failure, and a failure outranks success.
    if (m_atual >= m_passos.size()) {
        if (m_interromper)
            Termina(false, Motivo::Interrompido);
        else if (m_falhou)
            Termina(false, Motivo::RespostaErrada);
        else {
            // Operations with an image or locking steps finish at 99, whatever the last step set.
            if (!m_imagem.isEmpty() || m_inicioProtecao) m_progresso = 99;
            Termina(true);
        }
    }
}

void cProtocoloMonitor::Termina(bool sucesso, Motivo motivo)
{
    m_estado = sucesso ? Estado::Sucesso : Estado::Falha;
    // Success always clears the reason.
    m_motivo = sucesso ? Motivo::Nenhum : motivo;
    m_aguardando = false;
}

void cProtocoloMonitor::Interrompe()
{
    if (m_estado != Estado::Andamento) return;
    m_interromper = true;
    // While a reply is awaited Avanca returns at once; Resposta calls it again afterwards and the
    // stop applies there.
    Avanca();
}

void cProtocoloMonitor::PortaPerdida()
{
    if (m_estado == Estado::Andamento) Termina(false, Motivo::PortaPerdida);
}

// The lines are returned and the list left empty, so each line is taken once.
QStringList cProtocoloMonitor::TomaRegistro() { return std::exchange(m_registro, {}); }
