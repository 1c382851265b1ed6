/*
 * Builds the text that follows the state word on the state line, reading the flag, sequence,
 * pressure control, measurement, link, connection, records and settings objects through const
 * references and never changing them. Atualiza runs Calcula, which picks a branch from the state
 * word and the test, fan and link flags, then stores the result and emits guiaMudou only when the
 * guidance or the word changed. TextoEstado joins Palavra() and the stored guidance through
 * Compoe. TesteTerminado keeps the end-of-test text in m_fimTeste, which GuiaSemTeste shows while
 * idle until Calcula clears it. The two std::function hooks are optional and are checked before
 * each call.
 */
#include "flow/guiaestado.h"

#include "base/funcoes.h"
#include "flow/controle.h"
#include "flow/flagteste.h"
#include "flow/medicao.h"
#include "flow/sequencia.h"
#include "link/conexao.h"
#include "link/enlace.h"
#include "records/registros.h"
#include "settings/config.h"
#include "settings/unidades.h"

#include <QDir>

namespace {
using C = cRegistrosTeste;

// Compares the state word with an ASCII literal; the state words are matched exactly, so any
// change of spelling in cFlagTeste silently turns a branch off.
bool Eh(const QString& palavra, const char* texto) { return palavra == QLatin1String(texto); }
} // namespace

cGuiaEstado::cGuiaEstado(const cFlagTeste& flag, const cSequenciaTeste& sequencia, const cControlePressao& controle,
                         const cMedicao& medicao, const cEnlace& enlace, const cConexao& conexao,
                         const cRegistrosTeste& registros, const cConfig& config, QObject* pai)
    : QObject(pai), m_flag(flag), m_sequencia(sequencia), m_controle(controle), m_medicao(medicao), m_enlace(enlace),
      m_conexao(conexao), m_registros(registros), m_config(config)
{
}

QString cGuiaEstado::Compoe(const QString& palavra, const QString& guia)
{
    // With no guidance the line is the bare word, so no trailing dash is ever shown.
    return guia.isEmpty() ? palavra : palavra + QStringLiteral(" — ") + guia;
}

QString cGuiaEstado::TextoEstado() const { return Compoe(Palavra(), m_guia); }

QString cGuiaEstado::Palavra() const
{
    const QString& palavra = m_flag.TextoFlagTeste;
    // While a test is armed this word is replaced: PontoAtual counts the points already captured,
    // so 0 gives "Teste definido" and, say, 2 gives "Teste em andamento".
    if (m_flag.TesteEmAndamento && Eh(palavra, "Aguardando Novo Teste"))
        return m_sequencia.PontoAtual > 0 ? QStringLiteral("Teste em andamento") : QStringLiteral("Teste definido");
    return palavra;
}

void cGuiaEstado::TesteTerminado(bool salvo)
{
    if (!salvo) {
        m_fimTeste = QStringLiteral("Teste NÃO gravado: os pontos continuam na tela");
    } else {
        const auto& s0 = m_registros.DadosTeste[0];
        // The folder is normalised to '/' so a slash can be appended when missing, then converted
        // back for display, e.g. folder "C:\Testes" and name "a.stf" give "C:\Testes\a.stf" on
        // Windows.
        QString pasta = QDir::fromNativeSeparators(s0[C::Pasta]);
        if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
        m_fimTeste = QStringLiteral("Teste salvo em ") + QDir::toNativeSeparators(pasta + s0[C::NomeArquivo]);
    }
    // Recomputed at once so the line names the file without waiting for the next update.
    Atualiza();
}

void cGuiaEstado::Atualiza()
{
    const QString guia = Calcula();
    // The word is tracked as well because TextoEstado shows it: a new word with the same guidance
    // must still emit guiaMudou.
    if (guia == m_guia && m_palavra == m_flag.TextoFlagTeste) return;
    m_guia = guia;
    m_palavra = m_flag.TextoFlagTeste;
    emit guiaMudou();
}

QString cGuiaEstado::Calcula()
{
    const QString& palavra = m_flag.TextoFlagTeste;
    // The saved file is named only until something else happens.
    if (m_flag.TesteEmAndamento || m_controle.FluxoLigado || m_enlace.BancoDesconectado()) m_fimTeste.clear();

    // The order of the checks decides which text wins; for example the hands-free text comes
    // before the running-fan-without-test message and before the Aguarde and capture branches.
    if (Eh(palavra, "Aguardando Banco")) return GuiaAguardandoBanco();
    if (Eh(palavra, "Iniciando")) return QStringLiteral("Banco conectado, as leituras estão se estabilizando");
    if (Eh(palavra, "Banco reiniciado") && !m_controle.FluxoLigado) {
        // PontoAtual is the number of captured points, so the point the operator resumes at is
        // PontoAtual + 1.
        if (m_flag.TesteEmAndamento)
            return QStringLiteral("o ventilador parou: pressione \"I\" para continuar no ") +
                   TextoPonto(m_sequencia.PontoAtual + 1);
        return QStringLiteral("o ventilador parou: pressione \"I\" para ligá-lo de novo");
    }
    if (Eh(palavra, "Calibrando")) {
        // The hook may be unset; an empty progress falls back to the generic wait text.
        const QString progresso = ProgressoCalibracao ? ProgressoCalibracao() : QString();
        const QString fim = m_flag.TesteEmAndamento ? QStringLiteral("o teste continua depois com \"I\"")
                                                    : QStringLiteral("aguarde o fim da calibração");
        // Without progress the text starts with a capital; with a test armed it adds the resume
        // hint, e.g. "Aguarde o fim da calibração; o teste continua depois com \"I\"".
        return progresso.isEmpty() ? QStringLiteral("Aguarde o fim da calibração") + (m_flag.TesteEmAndamento ? QStringLiteral("; ") + fim : QString())
                                   : progresso + QStringLiteral("; ") + fim;
    }
    if (Eh(palavra, "Adquirindo!!!")) {
        const int ponto = m_sequencia.PontoAtual + 1;
        // Below 10 the sequence's PassoAmostragem pushes its sample deadline forward, so the count
        // really is paused, not merely slow.
        if (m_controle.Estabilizacao < 10)
            return QStringLiteral("Amostragem pausada: fluxo instável (") + TextoPonto(ponto) + QLatin1Char(')');
        // Clamped to at least 1 so the moment before the first sample is counted reads "Amostra 1
        // de 10", not 0.
        const int amostra = qMax(1, m_flag.AmostrasCaptura);
        return QStringLiteral("Amostra %1 de 10 do ").arg(amostra) + TextoPonto(ponto) +
               QStringLiteral(": mantenha o fluxo estável");
    }
    // Hands-free says what it waits for, as the banner does.
    if (m_flag.TesteEmAndamento && !m_sequencia.Capturando() && OrientacaoMaosLivres) {
        QString o = OrientacaoMaosLivres();
        if (!o.isEmpty()) {
            // Capitalised because the hook's text opens the guidance here; the index is valid
            // since the string was checked not empty.
            o[0] = o[0].toUpper();
            return o + QStringLiteral(" (") + TextoPonto(m_sequencia.PontoAtual + 1) + QLatin1Char(')');
        }
    }
    // A running fan with nothing to capture says so, whatever the stability.
    if (m_controle.FluxoLigado && !m_flag.TesteEmAndamento)
        return QStringLiteral("Ventilador ligado sem teste definido: Novo Teste (Ctrl+N) define os pontos");
    if (Eh(palavra, "Aguarde")) return GuiaAguarde();
    if (Eh(palavra, "Estabilizado - Aguardando Captura")) return GuiaCaptura();
    if (Eh(palavra, "Aguardando Novo Teste")) return GuiaSemTeste();
    // Any other word gets no guidance, and Compoe then shows the word alone.
    return {};
}

QString cGuiaEstado::GuiaAguardandoBanco() const
{
    // In browsing mode a closed port is expected, so it is reported as such before any link
    // problem.
    if (ModoNavegacao && !m_enlace.Serial.PortOpen())
        return QStringLiteral("Visualizando testes gravados: a porta serial não é aberta");
    // The link checks go from the most specific cause (adapter lost, search running) to a closed
    // port and finally a silent bench.
    if (m_enlace.RecuperandoUSB()) return QStringLiteral("Adaptador USB desconectado: ligue o cabo do banco novamente");
    if (m_conexao.LocalizacaoAtiva || m_enlace.ProcurandoBanco())
        return QStringLiteral("Procurando o banco nas portas seriais");
    if (!m_enlace.Serial.PortOpen())
        return QStringLiteral("Porta ") + m_enlace.PortaNome +
               QStringLiteral(" fechada: verifique o cabo ou escolha a porta em Comunicação > Porta Serial");
    return QStringLiteral("O banco não responde na porta ") + m_enlace.PortaNome +
           QStringLiteral(": verifique se está ligado e o cabo");
}

QString cGuiaEstado::GuiaSemTeste() const
{
    if (m_flag.TesteEmAndamento) {
        // The last capture is being written to its file.
        if (m_sequencia.Capturando()) return QStringLiteral("Gravando o teste");
        // Example: 3 of 8 points taken gives "parado após o ponto 3 de 8".
        if (m_sequencia.PontoAtual > 0)
            return QStringLiteral("parado após o ponto %1 de %2: ligue o ventilador (I) para continuar")
                .arg(m_sequencia.PontoAtual)
                .arg(m_sequencia.NumPontos);
        return QStringLiteral("%1 pontos: ligue o ventilador (I) para começar").arg(m_sequencia.NumPontos);
    }
    // The saved-file text appears only when no test is armed and Calcula has not cleared it.
    if (!m_fimTeste.isEmpty()) return m_fimTeste;
    return QStringLiteral("Novo Teste (Ctrl+N) define o próximo teste");
}

QString cGuiaEstado::GuiaAguarde() const
{
    const int ponto = m_sequencia.PontoAtual + 1;
    const QString sufixo = QStringLiteral(" (") + TextoPonto(ponto) + QLatin1Char(')');
    // The dynamic sweep waits its pause before the next pressure.
    if (m_controle.ModoControle == 3) {
        // A set-point text that does not parse gives NaoNumero and skips the comparison, leaving
        // the stabilisation count below.
        const double alvo = LeNumero(m_controle.TextoSetPoint);
        const double pressao = ConvertePressao(m_medicao.Medicoes.Calibrado[0]);
        const double tolerancia = double(m_config.ToleranciaSetPoint);
        if (alvo != NaoNumero) {
            const QString valores = QStringLiteral(": ") + FormataNumero(pressao, 2) + QStringLiteral(" de ") +
                                    m_controle.TextoSetPoint + QLatin1Char(' ') + UnidadePressaoTeste;
            // The band is asymmetric: with target 10 and tolerance 0.5, 9.49 or less reads low,
            // 10.5 or more reads high, anything between falls through to the stabilisation count.
            if (pressao <= alvo - (tolerancia + 0.01)) return QStringLiteral("Pressão abaixo do alvo") + valores + sufixo;
            if (pressao >= alvo + tolerancia) return QStringLiteral("Pressão acima do alvo") + valores + sufixo;
        }
    }
    // Clamped to 0..10 so a counter that ran past 10 still reads "10 de 10".
    return QStringLiteral("Fluxo estabilizando (%1 de 10)").arg(qBound(0, m_controle.Estabilizacao, 10)) + sufixo;
}

QString cGuiaEstado::GuiaCaptura() const
{
    const int ponto = m_sequencia.PontoAtual + 1;
    // CapturaLiberada is false right after arming or after a capture, until the sequence releases
    // it.
    if (!m_sequencia.CapturaLiberada) return QStringLiteral("Captura do ") + TextoPonto(ponto) + QStringLiteral(" liberada em instantes");
    // Index 0 of the lift list is unused (ArmaTeste fills from 1), and a point past the end shows
    // the last entry instead of reading out of range.
    const size_t k = size_t(qBound(1, ponto, int(m_sequencia.ListaLevantesMM.size()) - 1));
    // A static test names the opening, in degrees or in the length unit; a dynamic test names the
    // pressure set-point instead.
    const bool estatico = m_registros.DadosTeste[C::SlotNovoTeste][C::Modo] == QStringLiteral("Estático");
    QString detalhe;
    const bool graus = m_registros.DadosTeste[C::SlotNovoTeste][C::AberturaGraus] == QStringLiteral("1");
    if (estatico && graus)
        detalhe = QStringLiteral(" (abertura ") + FormataNumero(m_sequencia.ListaLevantesMM[k], 1) + QStringLiteral(" graus)");
    else if (estatico)
        detalhe = QStringLiteral(" (levante ") + FormataNumero(ConverteComprimento(m_sequencia.ListaLevantesMM[k]), 3) +
                  QLatin1Char(' ') + UnidadeComprimento + QLatin1Char(')');
    else
        detalhe = QStringLiteral(" (") + m_controle.TextoSetPoint + QLatin1Char(' ') + UnidadePressaoTeste + QLatin1Char(')');
    return QStringLiteral("Espaço captura o ") + TextoPonto(ponto) + detalhe;
}

QString cGuiaEstado::TextoPonto(int ponto) const
{
    // Point numbers here are 1-based and counted against NumPontos.
    return QStringLiteral("ponto %1 de %2").arg(ponto).arg(m_sequencia.NumPontos);
}
