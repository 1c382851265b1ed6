// Command transactions with the bench: start, wait, receive, decode, time-out and USB recovery.
#include "link/enlace.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/registro.h"

#include <QThread>
#include <exception>
#include <utility>

namespace {
QString NumeroComEspaco(qint64 n) { return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n); }
const QString SerieUnicaExaustao = QStringLiteral("398105527002004");
} // namespace

cEnlace::cEnlace(cAvisos& avisos, QObject* pai) : QObject(pai), m_avisos(avisos)
{
    m_relogio.start();
    TimerCOMM.setInterval(10);
    m_timerUSB.setInterval(10);
    m_aberturaUSB.setSingleShot(true);
    m_prazo.setSingleShot(true);
    m_atraso.setSingleShot(true);
    connect(&TimerCOMM, &QTimer::timeout, this, &cEnlace::TickTimerCOMM);
    connect(&m_timerUSB, &QTimer::timeout, this, &cEnlace::PollRecuperacaoUSB);
    connect(&m_aberturaUSB, &QTimer::timeout, this, &cEnlace::AbrePortaRecuperada);
    connect(&m_prazo, &QTimer::timeout, this, [this] {
        RegistraEvento(QStringLiteral("Comando <") + ComandoEmCurso() + QStringLiteral("> sem resposta no prazo"));
        // The reply is given up: what it still owes is drained before the next command.
        if (m_comandoPendente == ComandoEmCurso()) {
            TimerCOMM.stop();
            m_comandoPendente.clear();
        }
        FalhaTentativa();
    });
    connect(&m_atraso, &QTimer::timeout, this, [this] {
        if (m_emCurso) EnviaTentativa();
        else AgendaProximo();
    });
    connect(&Serial, &cPortaSerial::OnComm, this, &cEnlace::RecepcaoSerial);
    // Recovery must not run inside the port's own signal.
    connect(&Serial, &cPortaSerial::AdaptadorRemovido, this, &cEnlace::IniciaRecuperacaoUSB, Qt::QueuedConnection);
    connect(&Serial, &cPortaSerial::FalhaGrave, this, [this](int) {
        m_avisos.Mensagem(QStringLiteral("Ocorrreu um erro grave ao acessar a porta serial\nO aplicativo será finalizado."));
        emit falhaGraveSerial();
    }, Qt::QueuedConnection);
}

cEnlace::~cEnlace() { Para(); }

void cEnlace::Para()
{
    TimerCOMM.stop();
    m_timerUSB.stop();
    m_aberturaUSB.stop();
    m_prazo.stop();
    m_atraso.stop();
}

void cEnlace::DefineBancoConectado(bool conectado)
{
    m_bancoDesconectado = !conectado;
    if (conectado) {
        // What was learned of the last bench's blocks does not hold for this one.
        m_somasCertas = 0;
        m_serieBlocos.clear();
        m_serieAlheia.clear();
        m_blocosAlheios = 0;
        m_falhasSeguidas = 0;
        m_leituraHabilitada = true;
    }
    AgendaProximo();
}

void cEnlace::ReiniciaAposFirmware()
{
    m_modoFirmware = 0;
    m_bancoDesconectado = true;
    TimerCOMM.setInterval(50);
    TimerCOMM.stop();
    m_timeoutsSeguidos = 0;
    m_leituraHabilitada = true;
}

void cEnlace::DefinePorta(int numero)
{
    PortaNumero = numero;
    PortaNome = QStringLiteral("COM%1").arg(numero);
}

bool cEnlace::IniciaTransacao(const QString& nome, int tamanho, int intervaloMs, const QByteArray& bytes, bool limpar)
{
    if (!Serial.PortOpen()) return false;
    if (limpar && m_bancoDesconectado) return false;
    // The controller may be in its monitor: no application command may reach it.
    if (m_modoFirmware == 1) return false;
    m_comandoPendente = nome;
    // Bytes a late reply may still owe (its transaction already failed): drained whole.
    const int devidos = m_resposta.Faltando();
    const bool iniciada = devidos > 0 && devidos < m_resposta.Tamanho();
    m_resposta.Inicia(tamanho);
    if (limpar && !LimpaSerial(devidos, iniciada)) return false;
    Serial.Output(bytes);
    TimerCOMM.setInterval(intervaloMs);
    TimerCOMM.start();
    if (nome == QLatin1String("LER OutPC")) RecebeNoLugar(tamanho);
    return true;
}

void cEnlace::RecebeNoLugar(int tamanho)
{
    // The live block is asked 16 times a second and comes at line speed (10 bits a byte at
    // 115200 baud), plus a moment for the controller to begin: it is awaited here and read
    // whole, instead of waking the event loop for each piece the driver hands over. A reply
    // that is late or slow is then taken as it comes, as any other.
    QThread::usleep((unsigned long)(qint64(tamanho) * 10 * 1000000 / 115200 + 300));
    if (!Serial.PortOpen()) return;
    // What came is read now (the port reports it to the receive handler at once).
    Serial.AguardaBytes(0);
    if (Serial.InBufferCount() > 0) RecepcaoSerial();
}

bool cEnlace::RespostaDevida() const
{
    return TimerCOMM.isActive() && m_resposta.Faltando() > 0 && !m_comandoPendente.isEmpty();
}

bool cEnlace::RespostaIniciada() const
{
    return RespostaDevida() && m_resposta.Faltando() < m_resposta.Tamanho();
}

void cEnlace::EnviaComando(cComandoEnlace comando)
{
    m_fila.push_back(std::move(comando));
    AgendaProximo();
}

void cEnlace::AgendaProximo()
{
    // Outcomes never reach a caller from inside its own call: the queue moves from the loop.
    if (m_proximoAgendado || (m_fila.empty() && !m_emCurso)) return;
    m_proximoAgendado = true;
    QTimer::singleShot(0, this, [this] {
        m_proximoAgendado = false;
        Proximo();
    });
}

void cEnlace::Proximo()
{
    if (m_emCurso || m_atraso.isActive()) return;
    while (!m_fila.empty() && !m_emCurso) {
        // A reply still owed (a live block, a late answer) comes in whole or times out first,
        // so it never meets the next reply; its end moves the queue again.
        if (RespostaDevida()) return;
        m_emCurso = std::move(m_fila.front());
        m_fila.pop_front();
        m_tentativa = 0;
        if (m_emCurso->atrasoMs > 0) {
            m_atraso.start(m_emCurso->atrasoMs);
            return;
        }
        EnviaTentativa();
    }
}

void cEnlace::EnviaTentativa()
{
    if (!m_emCurso) return;
    const cComandoEnlace& c = *m_emCurso;
    if (!Serial.PortOpen() || m_modoFirmware == 1 || (c.exigeConexao && m_bancoDesconectado)) {
        Conclui(ResultadoComando::BancoPerdido);
        return;
    }
    if (RespostaDevida()) {
        // Owed since the delay began: tried again when it ends.
        m_atraso.start(5);
        return;
    }
    m_ultimoComandoCompleto.clear();
    if (!IniciaTransacao(c.nome, c.tamanho, c.intervaloMs, c.bytes, c.exigeConexao)) {
        Conclui(ResultadoComando::BancoPerdido);
        return;
    }
    m_prazo.start(c.limiteMs);
}

void cEnlace::FalhaTentativa()
{
    if (!m_emCurso) return;
    m_prazo.stop();
    ++m_tentativa;
    const cComandoEnlace& c = *m_emCurso;
    const bool perdido = !Serial.PortOpen() || m_modoFirmware == 1 || (c.exigeConexao && m_bancoDesconectado);
    if (perdido) {
        Conclui(ResultadoComando::BancoPerdido);
        return;
    }
    if (m_tentativa >= c.tentativas) {
        Conclui(ResultadoComando::SemResposta);
        return;
    }
    m_atraso.start(qMax(0, c.pausaMs));
}

void cEnlace::Conclui(ResultadoComando r)
{
    if (!m_emCurso) return;
    m_prazo.stop();
    m_atraso.stop();
    cComandoEnlace c = std::move(*m_emCurso);
    m_emCurso.reset();
    if (r == ResultadoComando::Concluido && c.tentativas > 1 && m_tentativa > 0)
        RegistraEvento(QStringLiteral("Comando <") + c.nome + QStringLiteral("> completado na tentativa ") +
                       QString::number(m_tentativa + 1));
    // Told from the event loop, never from inside the receive handler or a timer of the link:
    // whatever the caller does then (a message box, another command) cannot re-enter it.
    if (c.aoConcluir) QTimer::singleShot(0, this, [f = std::move(c.aoConcluir), r] { f(r); });
    AgendaProximo();
}

bool cEnlace::LimpaSerial(int devidos, bool iniciada)
{
    // Drain until the line is quiet, so the tail of a late reply is never counted into the next
    // one. Once a late reply has started, its remaining bytes are awaited too (a busy machine
    // may pause its sender for longer than the quiet gap). Bounded, so a controller that never
    // stops sending cannot hang the program.
    if (Serial.PortOpen()) {
        m_drenando = true;
        QElapsedTimer relogio;
        relogio.start();
        bool comecou = iniciada;
        for (int voltas = 0; voltas < 200 && Serial.PortOpen(); ++voltas) {
            if (Serial.InBufferCount() > 0 || Serial.AguardaBytes(0)) {
                devidos -= int(Serial.Input().size());
                comecou = true;
                Serial.AguardaBytes(10);
                continue;
            }
            if (!comecou || devidos <= 0 || relogio.elapsed() > 100) break;
            Serial.AguardaBytes(10);
        }
        m_drenando = false;
    }
    if (!Serial.PortOpen() || !Serial.Descarta()) {
        m_resposta.Descarta();
        IniciaRecuperacaoUSB();
        return false;
    }
    m_resposta.Descarta();
    return true;
}

void cEnlace::AbandonaTransacao()
{
    TimerCOMM.stop();
    m_timeoutsSeguidos = 0;
    m_resposta.Abandona();
    m_resposta.Descarta();
    m_comandoPendente.clear();
}

void cEnlace::EnviaSemResposta(const QByteArray& bytes)
{
    if (Serial.PortOpen() && m_modoFirmware != 1) Serial.Output(bytes);
}

void cEnlace::IniciaProcura()
{
    // Nothing of the connection check may go out during the scan: neither its next "P" nor
    // the time-out of the one it sent; what was queued for the bench is given up.
    AbandonaTransacao();
    m_bancoDesconectado = true;
    m_procurandoBanco = true;
    m_comandoPendente = QStringLiteral("P");
    CancelaFila();
}

void cEnlace::CancelaFila()
{
    m_atraso.stop();
    m_prazo.stop();
    if (m_emCurso) Conclui(ResultadoComando::BancoPerdido);
    while (!m_fila.empty()) {
        m_emCurso = std::move(m_fila.front());
        m_fila.pop_front();
        Conclui(ResultadoComando::BancoPerdido);
    }
}

void cEnlace::TerminaProcura()
{
    m_procurandoBanco = false;
    m_comandoPendente.clear();
    AgendaProximo();
}

bool cEnlace::EnviaSonda(const QByteArray& bytes)
{
    if (!LimpaSerial()) return false;
    return Serial.Output(bytes);
}

QString cEnlace::LeSonda()
{
    RespostaIdentificacao = QString::fromLatin1(Serial.Input());
    return RespostaIdentificacao;
}

bool cEnlace::AssumePortaBruta()
{
    if (m_portaBruta) return true;
    if (!LinhaLivre()) {
        RegistraEvento(QStringLiteral("Linha ocupada por outra transacao; porta nao cedida"));
        return false;
    }
    m_portaBruta = true;
    m_modoFirmware = 1;
    m_leituraHabilitada = false;
    // The application protocol is not spoken while the port is raw.
    m_bancoDesconectado = true;
    AbandonaTransacao();
    return true;
}

void cEnlace::DevolvePortaBruta()
{
    if (!m_portaBruta) return;
    // What the monitor still sends must not be taken for the reply of the next command.
    if (Serial.PortOpen()) Serial.Descarta();
    m_portaBruta = false;
    m_modoFirmware = 0;
    AgendaProximo();
}

bool cEnlace::EnviaBruto(const QByteArray& bytes)
{
    return m_portaBruta && Serial.PortOpen() && Serial.Output(bytes);
}

void cEnlace::ECU_Ler_outpc()
{
    // The queue goes first; a block still owed is judged by the link timer: a second request
    // would only meet its reply on the line.
    if (!LinhaLivre() || RespostaDevida()) return;
    IniciaTransacao(QStringLiteral("LER OutPC"), 51, 45, QByteArray(1, char(13)));
}

void cEnlace::LeBlocoAgora(std::function<void(bool)> aoConcluir)
{
    cComandoEnlace c;
    c.nome = QStringLiteral("LER OutPC");
    c.bytes = QByteArray(1, char(13));
    c.tamanho = 51;
    c.intervaloMs = 45;
    c.limiteMs = 500;
    c.aoConcluir = [aoConcluir = std::move(aoConcluir)](ResultadoComando r) {
        if (aoConcluir) aoConcluir(r == ResultadoComando::Concluido);
    };
    EnviaComando(std::move(c));
}

void cEnlace::LeAtrito(std::function<void(bool)> aoConcluir)
{
    cComandoEnlace c;
    c.nome = QStringLiteral("l");
    c.bytes = QByteArrayLiteral("l");
    c.tamanho = 125;
    c.intervaloMs = 150;
    c.aoConcluir = [this, aoConcluir = std::move(aoConcluir)](ResultadoComando r) {
        const bool lido = r == ResultadoComando::Concluido;
        for (int i = 0; i < 18; ++i) {
            double v = 0;
            if (lido) {
                v = LeNumero(TextoAtrito.mid(7 * i, 6));
                // A field that is not a number must not become a huge negative constant.
                if (v == NaoNumero) v = 0;
            }
            TabelaConstantes[i + 1] = v;
        }
        if (aoConcluir) aoConcluir(lido);
    };
    EnviaComando(std::move(c));
}

void cEnlace::RecepcaoSerial()
{
    // While draining, the flush discards what arrives; the port scan reads the port itself; the
    // firmware screen gets the raw bytes.
    if (m_drenando || m_procurandoBanco || m_completando) return;
    if (m_modoFirmware == 1) {
        if (m_portaBruta) {
            const QByteArray b = Serial.Input();
            if (!b.isEmpty()) emit bytesBrutos(b);
        }
        return;
    }
    bool recebeu = false;
    try {
      for (;;) {
        while (Serial.InBufferCount() > 0) {
            recebeu = true;
            switch (m_resposta.Acrescenta(Serial.Input())) {
            case cMontagemResposta::Estado::Incompleta: continue;
            case cMontagemResposta::Estado::Sobra:
                RegistraEvento(QStringLiteral("Apos o comando<") + m_comandoPendente + QStringLiteral("> foram recebidos ") +
                               NumeroComEspaco(m_resposta.Excesso()) + QStringLiteral(" bytes sem destino especifico."));
                m_comandoPendente.clear();
                {
                    // Stray bytes are most often the head of a late reply as long as the last
                    // one: its tail is drained too, so it never starts the next reply.
                    const int resto = m_resposta.Tamanho() - m_resposta.Excesso();
                    LimpaSerial(qMax(0, resto), resto > 0);
                }
                EnviaSemResposta(QByteArray(22, 'j'));
                AgendaProximo();
                continue;
            case cMontagemResposta::Estado::Completa:
                // Nothing is owed any more: the link timer has nothing to judge.
                TimerCOMM.stop();
                Decodifica(m_comandoPendente, m_resposta.Resposta());
                AgendaProximo();
                break;
            case cMontagemResposta::Estado::Truncada: break;
            }
            m_resposta.Descarta();
            m_falhasSeguidas = 0;
        }
        // The rest of a reply already begun follows at line speed: it is waited for here, a
        // few milliseconds at most, rather than waking the event loop for every piece of it.
        const int faltando = m_resposta.Faltando();
        if (m_comandoPendente.isEmpty() || faltando <= 0 || faltando >= m_resposta.Tamanho() || faltando > 128) break;
        // The system is asked to report only once the whole rest is in: one wake, not one per
        // piece. Outside this wait every byte is reported, so a stray one is seen as it comes.
        m_completando = true;
        Serial.DefineLimiarRecepcao(faltando);
        const bool chegou = Serial.AguardaBytes(qMin(20, 3 + faltando * 87 / 1000));
        Serial.DefineLimiarRecepcao(1);
        m_completando = false;
        // Slower than the line: the rest is taken piece by piece, as each comes.
        if (!chegou && Serial.InBufferCount() <= 0) break;
      }
    } catch (const std::exception& e) {
        // A garbled reply must not end a running test: drop it and go on.
        RegistraEvento(QStringLiteral("Falha ao tratar a resposta do comando <") + m_comandoPendente +
                       QStringLiteral(">: ") + QString::fromLocal8Bit(e.what()));
        m_resposta.Descarta();
        m_resposta.Abandona();
        m_comandoPendente.clear();
        m_completando = false;
    }
    // Any byte received resets the count, even when the surplus branch sent the 22 "j" since.
    if (recebeu) m_timeoutsSeguidos = 0;
}

void cEnlace::Decodifica(const QString& nomePendente, const QByteArray& r)
{
    const QString nome = nomePendente;
    m_ultimoComandoCompleto = nome;
    m_comandoPendente.clear();
    const QString texto = QString::fromLatin1(r);
    if (nome == QLatin1String("LER OutPC")) {
        if (m_timeoutsSeguidos != 0)
            RegistraEvento(QStringLiteral("Comando: <a> completado com ") + NumeroComEspaco(m_timeoutsSeguidos) +
                           QStringLiteral(" timeouts"));
        else
            RegistraEvento(QStringLiteral("Comando: <LER OutPC> completado."));
        if (!BlocoAceitavel(r)) {
            ++BlocosRecusados;
            if (m_emCurso && m_emCurso->nome == nome) Conclui(ResultadoComando::SemResposta);
            return;
        }
        for (int i = 0; i < 51; ++i) BlocoTempoReal[size_t(i)] = quint8(r.at(i));
        ++BlocosRecebidos;
        emit blocoRecebido();
    } else if (nome == QLatin1String("P")) {
        RespostaIdentificacao = texto;
        NumeroSerie = texto.right(15);
        CodigoProduto = CodigoCurto(texto.left(11));
    } else if (nome == QLatin1String("N")) {
        NomeProduto = texto.right(50);
    } else if (nome == QLatin1String("F")) {
        RevisaoFirmware = texto;
    } else if (nome == QLatin1String("H")) {
        RevisaoHardware = texto;
    } else if (nome == QLatin1String("l")) {
        TextoAtrito = texto;
    } else if (nome == QLatin1String("r")) {
        RegistraEvento(QStringLiteral("Comando: <r> completado."));
        for (int i = 0; i < r.size() && i < int(BufferLeitura.size()); ++i) BufferLeitura[size_t(i)] = quint8(r.at(i));
    } else if (nome == QLatin1String("W")) {
        RegistraEvento(QStringLiteral("Comando: <W> completado."));
        for (int i = 0; i < r.size() && i < int(BufferEcoEscrita.size()); ++i) BufferEcoEscrita[size_t(i)] = quint8(r.at(i));
    }
    if (m_emCurso && m_emCurso->nome == nome) Conclui(ResultadoComando::Concluido);
}

bool cEnlace::BlocoAceitavel(const QByteArray& r)
{
    if (r.size() != 51) return false;
    auto recusa = [](const char* motivo) {
        RegistraEvento(QStringLiteral("Bloco recusado: ") + QLatin1String(motivo));
        return false;
    };
    // Bytes 36-50 carry the serial the bench identified with: a reply shifted by stray or late
    // bytes, or noise, does not. A bench whose blocks carry another serial is believed once the
    // same one came several times in a row.
    if (NumeroSerie.size() == 15) {
        if (m_serieBlocos.isEmpty()) m_serieBlocos = NumeroSerie.toLatin1();
        const QByteArray serie = r.mid(36, 15);
        if (serie != m_serieBlocos) {
            if (serie == m_serieAlheia) ++m_blocosAlheios;
            else m_blocosAlheios = 1;
            m_serieAlheia = serie;
            if (m_blocosAlheios < BlocosParaSerieAlheia) return recusa("serie diferente da do banco");
            // The identification stays what the bench said; only the blocks' own serial is taken.
            RegistraEvento(QStringLiteral("Serie dos blocos difere da identificacao: ") + QString::fromLatin1(serie));
            m_serieBlocos = serie;
        }
        m_blocosAlheios = 0;
    }
    // Byte 34 is the sum of bytes 0-33 modulo 128; enforced once the bench has shown it keeps it.
    int soma = 0;
    for (int i = 0; i < 34; ++i) soma += quint8(r.at(i));
    const bool somaCerta = soma % 128 == quint8(r.at(34));
    if (m_somasCertas >= SomasParaConfiar) {
        if (!somaCerta) return recusa("soma de verificacao");
    } else {
        m_somasCertas = somaCerta ? m_somasCertas + 1 : 0;
    }
    return true;
}

void cEnlace::TickTimerCOMM()
{
    if (m_resposta.Faltando() == 0) {
        TimerCOMM.stop();
        AgendaProximo();
        return;
    }
    if (m_timeoutsSeguidos < 3) {
        ++m_timeoutsSeguidos;
        TimerCOMM.start();
        return;
    }
    const QString falhou = m_comandoPendente;
    RegistraEvento(QStringLiteral("Comando Falhou. Comando: <") + m_comandoPendente + QStringLiteral("> Bytes restantes :") +
                   NumeroComEspaco(m_resposta.Faltando()) + QStringLiteral(" numero:") + NumeroComEspaco(m_timeoutsSeguidos) +
                   QStringLiteral("  FALHA:") + NumeroComEspaco(m_falhasSeguidas));
    m_falhasSeguidas = qMin(m_falhasSeguidas + 1, 30000);
    m_timeoutsSeguidos = 0;
    TimerCOMM.setInterval(50);
    TimerCOMM.stop();
    m_faltavamNaFalha = m_resposta.Faltando();
    m_resposta.Descarta();
    m_comandoPendente.clear();
    if (m_falhasSeguidas >= 3) {
        RegistraEvento(QStringLiteral("Comunicacao caiu. Ocorreram") + NumeroComEspaco(m_falhasSeguidas) +
                       QStringLiteral(" falhas em sequencia"));
        m_bancoDesconectado = true;
        emit comunicacaoCaiu();
    }
    // The queued command in flight failed this try; otherwise the queue may move on.
    if (m_emCurso && m_prazo.isActive() && m_emCurso->nome == falhou) FalhaTentativa();
    else AgendaProximo();
}

void cEnlace::IniciaRecuperacaoUSB()
{
    if (m_recuperandoUSB) return;
    m_recuperandoUSB = true;
    // A bench that cannot be reached is lost, whatever the cause.
    m_bancoDesconectado = true;
    RegistraEvento(QStringLiteral("Erro USB ou evento USB. Codigo:") + NumeroComEspaco(Serial.CommEvent()));
    emit corLinkMudou(CorVermelha);
    Serial.DefinePortOpen(false);
    // Nothing is pending any more: the reply cannot come through a closed port.
    m_resposta.Abandona();
    m_resposta.Descarta();
    m_comandoPendente.clear();
    TimerCOMM.stop();
    // Nothing queued can be done through a closed port.
    if (m_emCurso) Conclui(ResultadoComando::BancoPerdido);
    AgendaProximo();
    // The notice stays while the adapter is gone and never blocks: the recovery and the screen
    // go on behind it.
    m_avisos.MostraAvisoPermanente(TextoErroUSB);
    RegistraEvento(QStringLiteral("USB desconectado"));
    emit adaptadorRemovido();
    // The adapter is polled without a time limit; the user interface keeps running meanwhile.
    m_timerUSB.start();
}

void cEnlace::PollRecuperacaoUSB()
{
    if (!PortaExiste(PortaNumero)) return;
    m_timerUSB.stop();
    // The node appears a moment before the device behind it can be opened.
    m_aberturaUSB.start(45);
}

void cEnlace::AbrePortaRecuperada()
{
    RegistraEvento(QStringLiteral("Aguardando Abrir ") + FormataNumero(m_relogio.elapsed() / 1000.0, 2));
    if (!Serial.PortOpen()) {
        Serial.CommPort = PortaNumero;
        const int erro = Serial.DefinePortOpen(true);
        if (erro != 0) {
            // Present but not yet usable (the device node appears before it can be opened).
            m_timerUSB.start();
            return;
        }
    }
    RegistraEvento(QStringLiteral("Abriu ") + FormataNumero(m_relogio.elapsed() / 1000.0, 2));
    m_recuperandoUSB = false;
    m_avisos.FechaAvisoPermanente();
    emit corLinkMudou(CorVerde);
    emit adaptadorVoltou();
}

void cEnlace::LeIdentidade(char comando, int tamanho, int tentativas, int pausaMs, std::function<void(bool)> aoConcluir)
{
    cComandoEnlace c;
    c.nome = QString(QLatin1Char(comando));
    c.bytes = QByteArray(1, comando);
    c.tamanho = tamanho;
    c.intervaloMs = 30;
    c.tentativas = tentativas;
    c.pausaMs = pausaMs;
    c.aoConcluir = [aoConcluir = std::move(aoConcluir)](ResultadoComando r) {
        if (aoConcluir) aoConcluir(r == ResultadoComando::Concluido);
    };
    EnviaComando(std::move(c));
}

void cEnlace::ECU_Ler_CodigoESerial(std::function<void(bool)> f) { LeIdentidade('P', 27, 5, 100, std::move(f)); }
void cEnlace::ECU_Ler_Nome(std::function<void(bool)> f) { LeIdentidade('N', 70, 1, 0, std::move(f)); }
void cEnlace::ECU_Ler_RevSoft(std::function<void(bool)> f) { LeIdentidade('F', 3, 3, 0, std::move(f)); }
void cEnlace::ECU_Ler_RevHard(std::function<void(bool)> f) { LeIdentidade('H', 2, 1, 0, std::move(f)); }

bool cEnlace::BancoComExaustaoSeparada() const
{
    return CodigoProduto == QLatin1String("17.302.93") && NumeroSerie != SerieUnicaExaustao;
}

bool cEnlace::BancoDeCincoOrificios() const
{
    return CodigoProduto == QLatin1String("17.302.90") ||
           (CodigoProduto == QLatin1String("17.302.93") && NumeroSerie == SerieUnicaExaustao);
}
