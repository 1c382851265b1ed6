/*
 * Writes the comparison of the visible tests as semicolon-separated text. LinhasComparacaoCsv
 * assembles a header with the standard condition and the reference test, then a title row built
 * from cTabelaResultados' columns, then one row per point of each visible slot. When any row has
 * engine data, a section with the LinhasMotor figures follows. ExportaComparacaoCsv first checks
 * that there is something to export, then asks for a path and writes those lines joined by CRLF.
 */
#include "display/exportacomparacao.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/textoarquivo.h"
#include "display/analisemotor.h"
#include "display/tabelaresultados.h"
#include "records/arquivoteste.h"

#include <cmath>

namespace {

// A cell may not carry the separator or a line break into the file.
QString Celula(QString texto)
{
    // A semicolon would split the cell, so it becomes a comma; line breaks become spaces so each
    // record stays on one line (the engine titles carry "\n").
    texto.replace(QLatin1Char(';'), QLatin1Char(','));
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

} // namespace

QStringList LinhasComparacaoCsv(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis,
                                const std::array<QString, NumCurvas>& nomes, double limiteVelocidadeMS)
{
    cTabelaResultados tabela(r);
    const int ref = r.Derivadas.SlotReferencia;
    QStringList l;
    l << QStringLiteral("Comparação de testes");
    l << QStringLiteral("Condição padrão;") + FormataNumero(r.Derivadas.PressaoPadraoKPa, 3) + QStringLiteral(" kPa;") +
             FormataNumero(r.Derivadas.TemperaturaPadraoC, 0) + QStringLiteral(" °C");
    const bool temReferencia = ref >= 0 && ref < NumCurvas && r.Pontos(ref) > 0;
    // The cell stays empty when there is no reference with points.
    l << QStringLiteral("Referência da Variação;") + (temReferencia ? Celula(nomes[size_t(ref)]) : QString());
    l << QString();
    QString titulos = QStringLiteral("Teste");
    for (int c = 0; c < NumColunasTabela; ++c) {
        const QString unidade = tabela.Unidade(c);
        titulos += QLatin1Char(';') + Celula(tabela.Titulo(c));
        // The change column's unit is left out of its title.
        if (!unidade.isEmpty() && c != ColunaVariacao) titulos += QStringLiteral(" (") + Celula(unidade) + QLatin1Char(')');
    }
    l << titulos;
    for (int s = 0; s < NumCurvas; ++s) {
        if (!visiveis[size_t(s)] || r.Pontos(s) < 1) continue;
        // Points are numbered from 1 through Pontos(s).
        for (int linha = 1; linha <= r.Pontos(s); ++linha) {
            // Point rows use the slot's display name as given, without the file-name fallback that
            // LinhasMotor applies.
            QString t = Celula(nomes[size_t(s)]);
            for (const QString& texto : tabela.TextosDoPonto(s, linha)) t += QLatin1Char(';') + Celula(texto);
            l << t;
        }
    }
    const QVector<cLinhaMotor> motor = LinhasMotor(r, visiveis, nomes, limiteVelocidadeMS);
    if (AlgumComMotor(motor)) {
        // Each figure and its change against the reference in cells of their own.
        l << QString() << QStringLiteral("Análise do motor (estimativas)");
        const QStringList t = TitulosMotor();
        QString cabecalho = Celula(t[0]);
        // Each figure after the name gets a second cell for its change, so six titles give eleven
        // cells.
        for (int i = 1; i < t.size(); ++i) cabecalho += QLatin1Char(';') + Celula(t[i]) + QStringLiteral(";Variação (%)");
        l << cabecalho;
        // More decimals than the panel shows: two for flow and velocity, one for power.
        const int casas[NumFigurasMotor] = {2, 1, 1, 2, 0};
        // Missing values and changes become empty cells, not dashes.
        const auto numero = [](double v, int c) { return std::isfinite(v) ? FormataNumero(v, c) : QString(); };
        for (const cLinhaMotor& m : motor) {
            QString linha = Celula(m.nome);
            for (int i = 0; i < NumFigurasMotor; ++i)
                linha += QLatin1Char(';') + numero(m.valores[size_t(i)], casas[i]) + QLatin1Char(';') +
                         numero(m.variacao[size_t(i)], 1);
            l << linha;
        }
    }
    return l;
}

bool ExportaComparacaoCsv(const cRegistrosTeste& r, const std::array<bool, NumCurvas>& visiveis,
                          const std::array<QString, NumCurvas>& nomes, cAvisos& avisos, double limiteVelocidadeMS)
{
    bool algum = false;
    // At least one visible slot with points is needed before the file dialog opens.
    for (int s = 0; s < NumCurvas; ++s) algum = algum || (visiveis[size_t(s)] && r.Pontos(s) > 0);
    if (!algum) {
        avisos.MostraAviso(QStringLiteral("Não há testes visíveis para exportar."), 3);
        return false;
    }
    const QString caminho = EscolheArquivoCsv(r.PastaInicialDialogo, avisos);
    // An empty path, as from a cancelled dialog, ends without a message.
    if (caminho.isEmpty()) return false;
    // Characters that cannot be written are substituted instead of failing the write, and the text
    // ends with a CRLF.
    const cGravacaoTexto g = GravaTexto(caminho, LinhasComparacaoCsv(r, visiveis, nomes, limiteVelocidadeMS).join(QStringLiteral("\r\n")) +
                                                     QStringLiteral("\r\n"),
                                        CaracteresInvalidos::Substitui);
    if (!g.Ok()) {
        avisos.Mensagem(QStringLiteral("Não foi possível gravar o arquivo:\r\n") + caminho +
                        (g.erro.isEmpty() ? QString() : QStringLiteral("\r\n") + g.erro));
        return false;
    }
    return true;
}
