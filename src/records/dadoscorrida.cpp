/*
 * Checks the test data form and turns it into what a test needs. The typed file name is normalised
 * and moved past existing files. CalculaDadosCorrida validates the form and picks the usable rows,
 * and MontaListasTeste builds the point lists from exactly those rows. PreencheNovoTeste writes
 * the result into the next-test slot, with diameters in mm and area in cm². For stored tests,
 * PodeEditarNotas gates GravaNotas, which rewrites the file and rolls the slot back when the write
 * fails; DataHoraParaTela reads record dates written in different locales.
 */
#include "records/dadoscorrida.h"

#include "records/motor.h"

#include "base/caminhos.h"
#include "base/funcoes.h"
#include "records/arquivoteste.h"
#include "settings/unidades.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <numbers>

namespace {

using C = cRegistrosTeste;

// Full-precision number text in the user's notation (what LeNumero reads back unchanged).
QString TextoSimples(double v)
{
    // 15 significant digits in 'g' keep a double's value through a write and a read; only the
    // decimal point is swapped and no grouping is added.
    QString t = QString::number(v, 'g', 15);
    if (SeparadorDecimal == 1) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// LeNumero gives NaoNumero for text it cannot read, so this tells a read value from a failed one.
bool EhNumero(double v) { return v != NaoNumero; }

} // namespace

ResultadoNome NormalizaNomeTeste(const QString& digitado, QString& nome)
{
    const QString t = digitado.trimmed();
    if (!NomeValido(t)) return ResultadoNome::Invalido;
    QString base = t;
    if (base.endsWith(QLatin1String(".stf"), Qt::CaseInsensitive)) base.chop(4);
    // Only dots and spaces left would make a hidden or unnamed file.
    if (base.trimmed().isEmpty() || base.count(QLatin1Char('.')) == base.size()) {
        nome = QStringLiteral("???.stf");
        return ResultadoNome::Vazio;
    }
    // Only the character four from the end is checked: "Cabeca" becomes "Cabeca_001.stf",
    // "Cabeca_002" stays "Cabeca_002.stf", and "Porta" becomes "Porta_001.stf".
    if (base.size() < 4 || base.at(base.size() - 4) != QLatin1Char('_')) base += QStringLiteral("_001");
    nome = base + QStringLiteral(".stf");
    return ResultadoNome::Valido;
}

QString NomeLivre(const QString& pasta, const QString& nome)
{
    QString n = nome;
    // Bounded: a folder cannot hold every name of the numbering.
    for (int i = 0; i < 100000 && QFileInfo::exists(pasta + n); ++i) n = ProximoNome(n);
    return n;
}

double AreaValvulas(double diametro, double haste, double quantidade, bool emMM)
{
    // n × (D² − d²) × π / 4. With D = 40, d = 7 mm and two valves this is 2 × 1551 × π / 4 ≈
    // 2436.3 mm², which the division by 100 turns into 24.363 cm².
    const double a = quantidade * (diametro * diametro - haste * haste) * std::numbers::pi / 4;
    return emMM ? a / 100 : a;
}

QString TextoArea(double area, bool emMM) { return FormataNumero(area, emMM ? 3 : 4); }

QString TipoArmazenado(const QString& textoCombo)
{
    const QString t = textoCombo.trimmed();
    if (t == QStringLiteral("Admissão")) return QStringLiteral("Admissão");
    if (t == QStringLiteral("Exaustão")) return QStringLiteral("Exaustão");
    return t;
}

cCalculoDadosCorrida CalculaDadosCorrida(const cEntradaDadosCorrida& e)
{
    cCalculoDadosCorrida c;
    // Only millimetres give an area in cm²; every other length unit gives its own square.
    const bool emMM = UnidadeComprimento == QLatin1String("mm");
    const double d = LeNumero(e.DiametroValvula);
    const double haste = LeNumero(e.DiametroHaste);
    const double n = LeNumero(e.QuantidadeValvulas);

    // The type list's third entry takes a typed type.
    const QString tipo = e.Tipo.trimmed();
    // The comparison uses the trimmed text, but TextoTipoOutro keeps the text as typed, and an
    // empty entry becomes the combo's " Outro".
    if (tipo != QStringLiteral("Admissão") && tipo != QStringLiteral("Exaustão")) {
        c.TipoOutro = true;
        c.TextoTipoOutro = e.Tipo.isEmpty() ? QStringLiteral(" Outro") : e.Tipo;
    }

    if (!e.Dinamico) {
        for (int i = 0; i < NumLinhasLevante; ++i) {
            if (!e.LevantesMarcados[size_t(i)]) continue;
            const double v = LeNumero(e.Levantes[size_t(i)]);
            // A value of -1 or less, or NaN, drops the row: it is absent from LinhasAceitas and
            // its LevantesMM entry stays empty.
            if (!(v > -1)) continue;
            // In L/D mode the typed value is a ratio, so lift = valve diameter × ratio: 0.25 with
            // D = 40 gives "10". Without a readable diameter, no L/D row is accepted.
            if (e.Levante == TipoLevante::LevanteDiametro) {
                if (!EhNumero(d)) continue;
                c.LevantesMM[size_t(i)] = TextoSimples(d * v);
            } else {
                c.LevantesMM[size_t(i)] = TextoSimples(v);
            }
            c.LinhasAceitas.push_back(i);
        }
    } else {
        for (int i = 0; i < NumLinhasPressao; ++i) {
            if (!e.PressoesMarcadas[size_t(i)] || !NumeroValido(e.Pressoes[size_t(i)].trimmed())) continue;
            // A test pressure of 0 or less could never be reached.
            if (!(LeNumero(e.Pressoes[size_t(i)]) > 0)) continue;
            c.LinhasAceitas.push_back(i);
        }
    }

    // The area is computed before validation, so the area box can show it even when the form is
    // refused.
    if (EhNumero(d) && EhNumero(haste) && EhNumero(n)) {
        c.AreaValor = AreaValvulas(d, haste, n, emMM);
        c.Area = TextoArea(c.AreaValor, emMM);
    }

    // A refusal keeps Area and LinhasAceitas but empties the lift texts; the lambda returns a copy
    // of c.
    auto recusa = [&c](const QString& motivo) {
        c.Valido = false;
        c.Motivo = motivo;
        c.LevantesMM = {};
        return c;
    };
    // The checks run in this order, and only the first one that fails sets Motivo.
    if (c.LinhasAceitas.empty()) return recusa(QStringLiteral("Nenhum ponto válido foi marcado."));
    if (!EhNumero(n) || n == 0) return recusa(QStringLiteral("Quantidade de válvulas inválida."));
    // A negative valve count passes the check above and is caught here, because it makes the area
    // negative.
    if (!EhNumero(d) || !EhNumero(haste) || !(c.AreaValor > 0))
        return recusa(QStringLiteral("Diâmetros inválidos: a área da válvula deve ser maior que zero."));
    if (!e.Dinamico && !(LeNumero(e.PressaoTeste) > 0)) return recusa(QStringLiteral("Pressão de teste inválida."));
    if (e.Dinamico && !(LeNumero(e.Abertura) >= 0)) return recusa(QStringLiteral("Abertura da válvula inválida."));
    // A pressure the bench's scale does not reach is never planned.
    if (e.PressaoMaxima > 0) {
        // The 1e-9 margin lets a pressure typed exactly at the maximum through, despite rounding.
        const auto acima = [&e](const QString& t) { return LeNumero(t) > e.PressaoMaxima + 1e-9; };
        bool algumaAcima = !e.Dinamico && acima(e.PressaoTeste);
        if (e.Dinamico)
            for (int i : c.LinhasAceitas) algumaAcima = algumaAcima || acima(e.Pressoes[size_t(i)]);
        if (algumaAcima)
            return recusa(QStringLiteral("Pressão de teste acima do máximo da escala (") +
                          TextoPressaoTeste(e.PressaoMaxima) + QLatin1Char(' ') + UnidadePressaoTeste +
                          QStringLiteral(")."));
    }
    c.Valido = true;
    return c;
}

cListasTeste MontaListasTeste(const cEntradaDadosCorrida& e, const cCalculoDadosCorrida& c)
{
    cListasTeste l;
    l.Dinamico = e.Dinamico;
    l.LevanteEmGraus = !e.Dinamico && e.Levante == TipoLevante::Graus;
    if (!c.Valido) return l;
    l.NumPontos = int(c.LinhasAceitas.size());
    l.AreaValvula = AreaParaCm2(c.AreaValor);
    if (!e.Dinamico) {
        const double pressao = LeNumero(e.PressaoTeste);
        // The lists are filled in one loop, so index k of each belongs to accepted row
        // LinhasAceitas[k].
        for (int i : c.LinhasAceitas) {
            // ListaLD gets the row's value as typed, whatever the lift mode.
            l.ListaLD.push_back(LeNumero(e.Levantes[size_t(i)]));
            const double v = LeNumero(c.LevantesMM[size_t(i)]);
            // Degrees are an angle, not a length: they are kept as typed.
            l.ListaLevantesMM.push_back(e.Levante == TipoLevante::Graus ? v : ComprimentoParaMM(v));
            l.ListaPressoes.push_back(pressao);
        }
    } else {
        // Every point of a dynamic test shares the one valve opening, and ListaLD stays empty.
        const double abertura = ComprimentoParaMM(LeNumero(e.Abertura));
        for (int i : c.LinhasAceitas) {
            l.ListaPressoes.push_back(LeNumero(e.Pressoes[size_t(i)]));
            l.ListaLevantesMM.push_back(abertura);
        }
    }
    return l;
}

QString DataHoraRegistro(const QDateTime& quando)
{
    // Uses the default locale, so the text follows the writing machine; DataHoraParaTela reads
    // such texts back.
    return QLocale().toString(quando.date(), QLocale::ShortFormat) + QStringLiteral(" - ") +
           QLocale().toString(quando.time(), QLocale::LongFormat);
}

void PreencheNovoTeste(cRegistrosTeste& r, const cEntradaDadosCorrida& e, const cCalculoDadosCorrida& c,
                       const QString& pasta, const QString& nome, const QString& notas, const QDateTime& agora)
{
    auto& s = r.DadosTeste[C::SlotNovoTeste];
    s[C::Pasta] = pasta;
    s[C::NomeArquivo] = nome;
    s[C::Tipo] = TipoArmazenado(c.TipoOutro ? c.TextoTipoOutro : e.Tipo);
    s[C::Modo] = e.Dinamico ? QStringLiteral("Dinâmico") : QStringLiteral("Estático");
    s[C::Notas] = notas;
    s[C::DataModificacao] = DataHoraRegistro(agora);
    s[C::DiametroValvula] = TextoSimples(ComprimentoParaMM(LeNumero(e.DiametroValvula)));
    s[C::DiametroHaste] = TextoSimples(ComprimentoParaMM(LeNumero(e.DiametroHaste)));
    s[C::QuantidadeValvulas] = e.QuantidadeValvulas.trimmed();
    s[C::AreaValvula] = TextoSimples(AreaParaCm2(c.AreaValor));
    // With an empty folder, the name is kept as given and the disk is not checked.
    if (!pasta.isEmpty()) s[C::NomeArquivo] = NomeLivre(pasta, nome);
}

void RestauraNovoTeste(cRegistrosTeste& r)
{
    // Only the name and notes are reset; every other field keeps what PreencheNovoTeste last
    // wrote.
    auto& s = r.DadosTeste[C::SlotNovoTeste];
    s[C::Notas] = QStringLiteral("Sem notas");
    s[C::NomeArquivo] = QStringLiteral("Teste_001.stf");
}

bool PodeEditarNotas(const cRegistrosTeste& r)
{
    const int slot = r.CorridaAtual;
    if (slot < 0 || slot >= C::NumSlotsTeste || r.UltimoPonto[size_t(slot)] < 1) return false;
    const auto& c = r.DadosTeste[size_t(slot)];
    if (c[C::NomeArquivo].trimmed().isEmpty()) return false;
    QString pasta = c[C::Pasta];
    // The folder may be stored with or without its final separator, so one is added before the
    // name. isFile is false for a missing path or a directory.
    if (!pasta.isEmpty() && !EhSeparador(pasta.back())) pasta += QLatin1Char('/');
    return QFileInfo(pasta + c[C::NomeArquivo]).isFile();
}

ResultadoArquivo GravaNotas(cRegistrosTeste& r, const QString& notas, const QDateTime& agora,
                            const EntradasArquivoTeste& entradas, cAvisos& avisos, const std::array<QString, 4>* trabalho,
                            const cDadosMotor* motor)
{
    if (!PodeEditarNotas(r)) return ResultadoArquivo::Cancelado;
    auto& c = r.DadosTeste[r.CorridaAtual];
    // Snapshot of the slot's fields, restored if the write does not complete.
    const auto antes = c;
    c[C::Notas] = notas;
    if (trabalho) {
        const int campos[4] = {C::Cliente, C::Cabecote, C::Porta, C::Operador};
        // simplified trims the text and collapses inner whitespace, so "  Porta   1 " is stored as
        // "Porta 1".
        for (int i = 0; i < 4; ++i) c[campos[i]] = (*trabalho)[size_t(i)].simplified();
    }
    if (motor) DefineDadosMotorNosCampos(c, *motor);
    c[C::DataModificacao] = DataHoraRegistro(agora);
    // The test file, never the CSV export.
    const bool csv = r.ExportandoCsv;
    r.ExportandoCsv = false;
    const ResultadoArquivo resultado = GravaArquivoTeste(r, true, true, entradas, avisos);
    r.ExportandoCsv = csv;
    // What is shown stays what the file holds.
    if (resultado != ResultadoArquivo::Concluido) c = antes;
    return resultado;
}

QString DataHoraParaTela(const QString& armazenada)
{
    const QString texto = armazenada.trimmed();
    QDate data;
    // Numeric day/month/year in either order (the writing machine's), ISO, or "13 Dec 2026".
    static const QRegularExpression numerica(QStringLiteral("(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})"));
    static const QRegularExpression porExtenso(QStringLiteral("(\\d{1,2})\\.? (?:de )?([A-Za-zç]{3})[a-zç]*\\.?,? (?:de )?(\\d{4})"));
    static const QRegularExpression hora(QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?:\\s*([AaPp])\\.?[Mm]\\.?)?"));
    int fimData = -1;
    if (const auto m = numerica.match(texto); m.hasMatch()) {
        int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
        int dia = a, mes = b, ano = c;
        // A four-digit first group means year-month-day: "2024-03-05" is 5 March 2024.
        if (m.captured(1).size() == 4) {
            ano = a, mes = b, dia = c;
        } else {
            // Month first only where the writing locale surely put it first.
            const bool mesPrimeiro = b > 12 || (a <= 12 && QLocale::system().dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('M')));
            if (mesPrimeiro) std::swap(dia, mes);
            if (ano < 100) ano += 2000;
        }
        // An impossible date, such as month 13, leaves data invalid, and the stored text is shown
        // unchanged.
        data = QDate(ano, mes, dia);
        fimData = int(m.capturedEnd());
    } else if (const auto m2 = porExtenso.match(texto); m2.hasMatch()) {
        static const char* const meses[][2] = {{"jan", "jan"}, {"feb", "fev"}, {"mar", "mar"}, {"apr", "abr"},
                                               {"may", "mai"}, {"jun", "jun"}, {"jul", "jul"}, {"aug", "ago"},
                                               {"sep", "set"}, {"oct", "out"}, {"nov", "nov"}, {"dec", "dez"}};
        // The first three letters are matched against English and Portuguese abbreviations, so "13
        // Dec 2026" and "13 de dezembro de 2026" give the same date.
        const QString nome = m2.captured(2).toLower();
        for (int i = 0; i < 12; ++i)
            if (nome == QLatin1String(meses[i][0]) || nome == QLatin1String(meses[i][1]))
                data = QDate(m2.captured(3).toInt(), i + 1, m2.captured(1).toInt());
        fimData = int(m2.capturedEnd());
    }
    if (!data.isValid()) return armazenada;
    QString resultado = data.toString(QStringLiteral("dd/MM/yyyy"));
    // The time is searched only after the date, so the date's digits are never read as hours.
    if (const auto h = hora.match(texto, fimData); h.hasMatch()) {
        int hh = h.captured(1).toInt();
        const QString ampm = h.captured(4).toLower();
        // "1:05 PM" becomes 13:05 and "12:30 AM" becomes 00:30; missing seconds count as 0.
        if (ampm == QLatin1String("p") && hh < 12) hh += 12;
        if (ampm == QLatin1String("a") && hh == 12) hh = 0;
        const QTime t(hh, h.captured(2).toInt(), h.captured(3).isEmpty() ? 0 : h.captured(3).toInt());
        // An impossible time, such as 25:00, is dropped and only the date is shown.
        if (t.isValid()) resultado += QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
    }
    return resultado;
}
