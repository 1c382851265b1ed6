// Config.ini and Gardo.ini: line-ordered settings files, validated line by line, replaced by
// defaults when damaged (keeping the damaged copy for the operator).
#include "settings/config.h"

#include <QSaveFile>
#include <QTemporaryFile>

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "base/textoarquivo.h"
#include "settings/faixas.h"
#include "settings/unidades.h"
#include "vars/variaveis.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>

namespace {

const QString Erro = QStringLiteral("Erro no arquivo de Configuração.");
// Bounds the load loops of CarregaConfig and CarregaGardo. Each round that finds a missing or
// faulty file writes the defaults and reads again in the next round.
constexpr int MaximoTentativas = 30;

QString Msg(const char* resto) { return Erro + QString::fromUtf8(resto); }

// Number text as this system writes it: shortest exact form, the user's separator.
QString TextoNumero(double v)
{
    // Uses 15 significant digits. When SeparadorDecimal is 1 the point becomes a comma, so 0.5 is
    // written "0,5".
    QString t = QString::number(v, 'g', 15);
    if (SeparadorDecimal == 1) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// A single-precision setting is written with the shortest digits that read back as the same
// float, so "0.06" stays "0,06" instead of showing the double nearest to the float.
QString TextoNumero(float v)
{
    // NaN and infinities are written as 0.
    if (!std::isfinite(v)) v = 0;
    std::array<char, 64> texto{};
    // to_chars with a format and no precision gives the shortest fixed digits that read back as
    // the same float. When it reports an error, 9 significant digits are used instead.
    const auto r = std::to_chars(texto.data(), texto.data() + texto.size(), v, std::chars_format::fixed);
    QString t = r.ec == std::errc() ? QString::fromLatin1(texto.data(), r.ptr - texto.data())
                                    : QString::number(double(v), 'g', 9);
    if (SeparadorDecimal == 1) t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// Flags are written as "1" or "0", which Flag reads back.
QString TextoFlag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// Trailing slashes are dropped, but a lone "/" is kept: "C:/Testes//" becomes "C:/Testes".
QString SemBarraFinal(QString p)
{
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

// Adds one slash, and only when none ends the path.
QString ComBarraFinal(QString p) { return p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/'); }

// Reads lines in order; a missing line or a value outside its range marks the file faulty.
class cLeitor
{
public:
    // The reader holds a reference to the lines, so the list must outlive it.
    cLeitor(const QStringList& linhas, cAvisos& avisos) : m_linhas(linhas), m_avisos(avisos) {}
    // Sticky: any faulty or missing line sets it and nothing clears it, so the caller learns
    // whether the whole pass was good.
    bool falha = false;

    bool Restam() const { return m_pos < m_linhas.size(); }
    QString Texto()
    {
        // Reading past the end is a fault and still advances, so every later read also finds no
        // line.
        if (m_pos >= m_linhas.size()) {
            falha = true;
            ++m_pos;
            return {};
        }
        return m_linhas[m_pos++];
    }
    // A number within [min, max]; otherwise the message (when given), the file faulty and the
    // starting value. ok tells whether this line was good.
    // inteiro: a fraction ("1.5") is as faulty as a value out of range.
    double Numero(double min, double max, double inicial, const QString& mensagem, bool* ok = nullptr,
                  bool inteiro = false)
    {
        const bool existe = m_pos < m_linhas.size();
        const QString t = Texto();
        // A missing line counts as unreadable without its empty text being parsed.
        const double v = existe ? LeNumero(t) : NaoNumero;
        // Example: with min 0, max 4 and inteiro set, "1.5" is rejected and "3" gives 3.
        const bool bom = existe && v != NaoNumero && v >= min && v <= max && (!inteiro || v == std::nearbyint(v));
        if (ok) *ok = bom;
        if (bom) return v;
        falha = true;
        // A missing line faults without a message; only a line that is present but bad is
        // reported.
        if (existe && !mensagem.isEmpty()) m_avisos.Mensagem(mensagem);
        return inicial;
    }
    int Inteiro(int min, int max, int inicial, const QString& mensagem, bool* ok = nullptr)
    {
        // The int cast only ever sees a value inside [min, max] or inicial, so it cannot overflow.
        return int(Numero(min, max, inicial, mensagem, ok, true));
    }
    // Flags read the leading number of the line: a word reads as 0 (off) and is valid.
    bool Flag(bool inicial, const QString& mensagem)
    {
        const bool existe = m_pos < m_linhas.size();
        const QString t = Texto();
        // A missing line is still a fault through Texto, but it gets no message.
        if (!existe) return inicial;
        // Only the leading number counts: "1 ligado" reads 1, "sim" reads 0 and is valid, and "2"
        // is a fault. "0.5" lies within 0..1, so it is valid and reads as off.
        static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+[.,]?\\d*|[.,]\\d+)"));
        const auto m = numero.match(t);
        const double v = m.hasMatch() ? LeNumero(m.captured(0)) : 0;
        if (v < 0 || v > 1 || v == NaoNumero) {
            falha = true;
            if (!mensagem.isEmpty()) m_avisos.Mensagem(mensagem);
            return inicial;
        }
        return v == 1;
    }

private:
    const QStringList& m_linhas;
    cAvisos& m_avisos;
    int m_pos = 0;
};

QString GuardaDanificado(const QString& caminho)
{
    const QFileInfo info(caminho);
    // Config.ini becomes Config_danificado_<yyyyMMdd-HHmmss>.ini in the same folder.
    const QString copia = info.dir().filePath(info.completeBaseName() + QStringLiteral("_danificado_") +
                                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                                              QLatin1Char('.') + info.suffix());
    // QFile::copy does not overwrite, so a copy made in the same second is removed first. An empty
    // result means no copy was kept.
    QFile::remove(copia);
    return QFile::copy(caminho, copia) ? copia : QString();
}

// Only CR LF ends a line of these files: inside a text (a note typed "ÕÒ" is escaped to it) it
// would shift every later line.
QStringList SemFimDeLinha(QStringList linhas)
{
    // "a\r\nb" becomes "a\r b": the bare CR left inside is not a line end, so the value stays on
    // its own line.
    for (QString& linha : linhas) linha.replace(QStringLiteral("\r\n"), QStringLiteral("\r "));
    return linhas;
}

QString PastaConfig() { return RaizDados() + QStringLiteral("Config"); }

// Why nothing can be written into the Config folder (empty when it is there to be written).
QString ProblemaPastaConfig()
{
    const QFileInfo info(PastaConfig());
    if (info.exists() && !info.isDir()) return QStringLiteral("há um arquivo chamado \"Config\" no lugar da pasta");
    // Creates the folder, with its parents, as a side effect when it is missing.
    if (!info.exists() && !QDir().mkpath(PastaConfig())) return QStringLiteral("a pasta não pôde ser criada");
    return {};
}

// Why a settings file could not be written, in the operator's words.
QString MotivoFalha(const cGravacaoTexto& g)
{
    // The checks go from the folder, through the code page, to permission, and end with the
    // system's own error text.
    const QString problema = ProblemaPastaConfig();
    if (!problema.isEmpty()) return problema;
    if (g.estado == cGravacaoTexto::CodificacaoIndisponivel) return QStringLiteral("a codificação Windows-1252 não está disponível");
    if (!QFileInfo(PastaConfig()).isWritable()) return QStringLiteral("não há permissão de escrita na pasta");
    return QStringLiteral("o sistema recusou a gravação (") + g.erro + QLatin1Char(')');
}

// Line (0-based) of Config.ini that holds the next test's folder.
constexpr int LinhaPasta = 28;

// A folder whose name Windows-1252 cannot hold ("Łódź") is kept whole in UTF-8 beside Config.ini,
// which keeps its bytes; the file line then holds the name with "?".
QString CaminhoPastaUtf8() { return PastaConfig() + QStringLiteral("/PastaTestes.utf8.txt"); }

QString ComoEm1252(const QString& texto, bool* perde = nullptr)
{
    QString trocados;
    bool ok = false;
    // Encodes with replacement and decodes back: the result is what the file line will read as,
    // and any replaced character marks a loss.
    const QByteArray b = CodificaWindows1252(texto, CaracteresInvalidos::Substitui, trocados, ok);
    if (perde) *perde = !trocados.isEmpty();
    const QStringList l = DecodificaLinhasTexto(b);
    // Only the first decoded line is kept; the result is empty when nothing decodes.
    return l.isEmpty() ? QString() : l.first();
}

void GuardaPastaUtf8(const QString& pasta)
{
    bool perde = false;
    ComoEm1252(pasta, &perde);
    // A folder that fits the code page needs no side copy. Removing the copy keeps an old one from
    // being used later.
    if (!perde) {
        QFile::remove(CaminhoPastaUtf8());
        return;
    }
    QSaveFile f(CaminhoPastaUtf8());
    // QSaveFile replaces the side file only on commit. A failure is logged and is not reported to
    // the operator.
    if (!f.open(QIODevice::WriteOnly) || f.write(pasta.toUtf8() + "\n") < 0 || !f.commit())
        RegistraEvento(QStringLiteral("Pasta em UTF-8 nao gravada: ") + f.errorString());
}

// The folder as the operator chose it: the UTF-8 copy when the file line is its 1252 form.
QString PastaCompleta(const QString& linha)
{
    QFile f(CaminhoPastaUtf8());
    if (!f.open(QIODevice::ReadOnly)) return linha;
    const QString inteira = QString::fromUtf8(f.readLine(8192)).trimmed();
    // The UTF-8 copy is used only while its code-page form equals the file line, so a folder line
    // changed by hand in Config.ini wins over a stale copy. Only the first 8192 bytes are read.
    return !inteira.isEmpty() && ComoEm1252(inteira) == linha ? inteira : linha;
}

// Writes the lines (CR LF, Windows-1252, atomically); the reason when it failed.
QString GravaLinhas(const QString& caminho, const QStringList& linhas, QString* trocados = nullptr)
{
    const QString problema = ProblemaPastaConfig();
    if (!problema.isEmpty()) return problema;
    // The side copy of the folder is written before Config.ini itself, and only for Config.ini
    // when it has a folder line.
    if (caminho == CaminhoConfig() && linhas.size() > LinhaPasta) GuardaPastaUtf8(linhas.at(LinhaPasta));
    // Every line, the last included, ends in CR LF. Characters the code page lacks are replaced
    // and reported through g.trocados.
    const cGravacaoTexto g = GravaTexto(caminho, linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
                                        CaracteresInvalidos::Substitui);
    if (trocados) *trocados = g.trocados;
    // Empty on success; otherwise MotivoFalha gives the reason.
    return g.Ok() ? QString() : MotivoFalha(g);
}

QString TextoSemGravacao(const QString& arquivo, const QString& motivo)
{
    return QStringLiteral("Não foi possível gravar ") + arquivo + QStringLiteral(" na pasta ") +
           QDir::toNativeSeparators(PastaConfig()) + QStringLiteral(": ") + motivo +
           QStringLiteral(".\r\nO programa vai usar as configurações padrão, e as mudanças desta sessão não serão guardadas.");
}

// Settings lines that hold free text, and how the operator knows them.
QString NomeCampoTexto(int linha)
{
    // These numbers are 1-based: CamposTrocados passes index + 1, so LinhaPasta 28 is named here
    // as 29, "Pasta dos testes".
    switch (linha) {
    case 5: return QStringLiteral("Unidade do swirl");
    case 26: return QStringLiteral("Modo do próximo teste");
    case 27: return QStringLiteral("Tipo do próximo teste");
    case 28: return QStringLiteral("Notas do próximo teste");
    case 29: return QStringLiteral("Pasta dos testes");
    case 30: return QStringLiteral("Nome do arquivo do próximo teste");
    case 31: return QStringLiteral("Diâmetro da válvula");
    case 32: return QStringLiteral("Diâmetro da haste");
    default: break;
    }
    // Each input takes four lines from 44 on, and its unit is the third of them: 46 names input 0,
    // 50 names input 1, and so on up to 66 for input 5.
    if (linha >= 44 && linha <= 67 && (linha - 44) % 4 == 2)
        return QStringLiteral("Unidade da entrada ") + QString::number((linha - 44) / 4);
    return QStringLiteral("Linha ") + QString::number(linha);
}

// Which lines lose characters to the code page, with those characters.
QStringList CamposTrocados(const QStringList& linhas)
{
    QStringList campos;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString trocados;
        bool ok = false;
        // The encoding is done only to collect the replaced characters; the bytes are discarded.
        CodificaWindows1252(linhas.at(i), CaracteresInvalidos::Substitui, trocados, ok);
        // The folder is kept whole beside the file: nothing of it is lost.
        if (i == LinhaPasta) continue;
        if (!trocados.isEmpty()) campos << NomeCampoTexto(int(i) + 1) + QStringLiteral(": ") + trocados;
    }
    return campos;
}

} // namespace

// The folder refused writes and the operator was told: nothing more is said until it takes them.
static bool g_pastaRecusada = false;


bool PastaConfigAceitaGravacao(cAvisos& av)
{
    QString motivo = ProblemaPastaConfig();
    if (motivo.isEmpty()) {
        QTemporaryFile teste(PastaConfig() + QStringLiteral("/.gravacaoXXXXXX"));
        if (teste.open()) {
            // A successful probe clears the flag, so a later refusal is reported again. The probe
            // file is removed when teste goes out of scope.
            g_pastaRecusada = false;
            return true;
        }
        // The folder can exist and look writable and still refuse the file; the two texts tell
        // these cases apart.
        motivo = QFileInfo(PastaConfig()).isWritable() ? QStringLiteral("o sistema recusou a gravação")
                                                       : QStringLiteral("a pasta é somente leitura ou não há permissão de escrita");
    }
    // Only the first refusal in a row is logged and shown, but false is returned on every refusal.
    if (!g_pastaRecusada) {
        g_pastaRecusada = true;
        RegistraEvento(QStringLiteral("Pasta de configuracao sem gravacao: ") + motivo);
        av.Mensagem(QStringLiteral("As configurações não podem ser guardadas na pasta ") +
                    QDir::toNativeSeparators(PastaConfig()) + QStringLiteral(": ") + motivo +
                    QStringLiteral(".\r\nO programa funciona normalmente, mas o que for mudado nas configurações não será "
                                   "guardado enquanto a pasta não permitir gravação."));
    }
    return false;
}


QString CaminhoConfig() { return RaizDados() + QStringLiteral("Config/Config.ini"); }
QString CaminhoGardo() { return RaizDados() + QStringLiteral("Config/Gardo.ini"); }

QStringList LinhasConfigPadrao()
{
    // The line order must match LinhasConfig and LeConfig. Port, correction index, unit indices,
    // axes and trace thickness come first.
    QStringList l{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("RPM"),
                  QStringLiteral("8"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                  QStringLiteral("0"), QStringLiteral("28"), QStringLiteral("27"), QStringLiteral("31"), QStringLiteral("1")};
    // Index 15 (the standard temperature) and then nine reserved lines.
    for (int i = 16; i <= 25; ++i) l << QStringLiteral("0");
    l << QStringLiteral("Estático") << QStringLiteral("Admissão") << QString() << SemBarraFinal(RaizDados())
      << QStringLiteral("Teste_001.stf") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("1");
    l << QStringLiteral("0") << QStringLiteral("7.777") << QStringLiteral("61.111") << QStringLiteral("88.888");
    l << QStringLiteral("0") << QStringLiteral("800") << QStringLiteral("9500") << QStringLiteral("15000");
    l << QStringLiteral("0") << QStringLiteral("1");
    // Each of the six inputs has gain, offset, unit and enabled flag. Inputs 0-2 default to PolH2O
    // and enabled, inputs 3-5 to Volts and disabled.
    for (int k = 0; k < 6; ++k)
        l << QStringLiteral("1") << QStringLiteral("0") << (k < 3 ? QStringLiteral("PolH2O") : QStringLiteral("Volts"))
          << (k < 3 ? QStringLiteral("1") : QStringLiteral("0"));
    // The values of CargaAjustada, SetPointTorque, PID_Kp, PID_Ki and PID_Kd, in that order.
    l << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0,6") << QStringLiteral("0,0015") << QStringLiteral("0");
    // ArredondarEscalas, then three gauge divisions, then NovosEnsaiosVisiveis.
    l << QStringLiteral("0") << QStringLiteral("8") << QStringLiteral("6") << QStringLiteral("6") << QStringLiteral("1");
    // Pressure scale maximum, set-point tolerance, target test pressure, fine adjustment, table
    // printing and measurements per test.
    l << QStringLiteral("40") << QStringLiteral("0.06") << QStringLiteral("28") << QStringLiteral("5") << QStringLiteral("1")
      << QStringLiteral("6");
    // Then come six orifice position corrections, ten test pressures, fifteen lifts and six
    // orifice factors.
    for (int i = 0; i < 6; ++i) l << QStringLiteral("0");
    for (const char* p : {"5", "10", "15", "20", "25", "30", "28", "0", "0", "0"}) l << QString::fromLatin1(p);
    for (const char* p : {"0.025", "0.050", "0.075", "0.100", "0.125", "0.150", "0.175", "0.200", "0.225", "0.250",
                          "0.275", "0.300", "0", "0", "0"})
        l << QString::fromLatin1(p);
    for (int i = 0; i < 6; ++i) l << QStringLiteral("1,00");
    return l;
}

bool GravaConfigPadrao(cAvisos& av)
{
    // Writes without the probe of PastaConfigAceitaGravacao; GravaLinhas still checks the folder.
    const QString motivo = GravaLinhas(CaminhoConfig(), LinhasConfigPadrao());
    if (motivo.isEmpty()) return true;
    av.Mensagem(QStringLiteral("Ocorreu um erro durante a criação do arquivo Config.ini padrão.\r\n A gravação não foi realizada. COD: ") + motivo);
    return false;
}

QStringList LinhasConfig(const cConfig& c, cVariaveis& variaveis, int porta)
{
    QStringList l;
    // A negative unit index is written as 0.
    auto indice = [](const QStringList& lista, const QString& t) { return QString::number(qMax(0, IndiceUnidade(lista, t))); };
    l << QString::number(porta) << QString::number(c.IndiceFatorCorrecao)
      << indice(ListaUnidadesTempo(), UnidadeTempo) << indice(ListaUnidadesVelocidade(), UnidadeVelocidade)
      << QStringLiteral("RPM") << QString::number(c.DentesSwirl) << indice(ListaUnidadesFluxo(), UnidadeFluxo)
      << indice(ListaUnidadesPressao(), UnidadePressaoTeste) << indice(ListaUnidadesTemperatura(), UnidadeTemperatura)
      << indice(ListaUnidadesPressaoAtm(), UnidadePressaoAtm) << indice(ListaUnidadesComprimento(), UnidadeComprimento)
      << QString::number(c.EixoEsquerdo) << QString::number(c.EixoDireito) << QString::number(c.EixoHorizontal)
      << QString::number(c.EspessuraTraco);
    l << QString::number(c.IndiceTemperaturaPadrao);
    // Nine reserved lines keep the later fields at their positions.
    for (int i = 17; i <= 25; ++i) l << QStringLiteral("0");
    l << c.ModoProximo << c.TipoProximo << EscapaQuebras(c.NotasProximo) << SemBarraFinal(c.PastaProximo)
      << c.NomeArquivoProximo << c.DiametroValvulaProximo << c.DiametroHasteProximo << QString::number(c.OrientacaoImpressao);
    // Gauge values go gauge by gauge, then position by position, as LeConfig reads them.
    for (const auto& g : c.Gauge)
        for (double v : g) l << TextoNumero(v);
    l << TextoFlag(c.MostrarMaximo) << TextoFlag(c.GradeGrafico);
    for (int k = 0; k < 6; ++k)
        l << TextoNumero(c.GanhoEntrada[k]) << TextoNumero(c.OffsetEntrada[k]) << UnidadeEntrada[size_t(k)]
          << TextoFlag(c.EntradaHabilitada[k]);
    // These values are taken from variaveis at write time; LeConfig writes them back into the
    // variables on load.
    for (const char* v : {"CargaAjustada", "SetPointTorque", "PID_Kp", "PID_Ki", "PID_Kd"})
        l << TextoNumero(variaveis.LeVariavel(QString::fromLatin1(v), 0));
    l << TextoFlag(c.ArredondarEscalas);
    for (int d : c.DivisoesGauge) l << QString::number(d);
    l << TextoFlag(c.NovosEnsaiosVisiveis) << QString::number(c.MaximoEscalaPressao)
      << TextoNumero(c.ToleranciaSetPoint) << QString::number(c.PressaoTesteAlvo)
      << QString::number(AjusteFinoSetPoint) << TextoFlag(c.ImprimirTabela) << QString::number(c.NumMedidasPadrao);
    // These arrays are indexed from 1 here, matching the i + 1 stores in LeConfig.
    for (int i = 1; i <= 6; ++i) l << QString::number(c.CorrecaoPosicaoOrificio[size_t(i)]);
    for (double p : c.PressoesPadrao) l << TextoNumero(p);
    for (int i = 1; i <= 15; ++i) l << TextoNumero(c.LevantesPadrao[size_t(i)]);
    for (int i = 1; i <= 6; ++i) l << TextoNumero(c.FatorOrificio[size_t(i)]);
    // Every line passes through SemFimDeLinha, so no text field can split a line.
    return SemFimDeLinha(l);
}

bool GravaConfig(const cConfig& c, cVariaveis& variaveis, int porta, cAvisos& av)
{
    // The same fields keep their "?" at every write: they are named once, until they change.
    static QString ultimoAvisoTrocados;
    // A refused folder is reported once, by PastaConfigAceitaGravacao, and nothing is written.
    if (!PastaConfigAceitaGravacao(av)) return false;
    const QStringList l = LinhasConfig(c, variaveis, porta);
    const QString motivo = GravaLinhas(CaminhoConfig(), l);
    if (!motivo.isEmpty()) {
        av.Mensagem(QStringLiteral("Ocorreu um erro durante a gravação do arquivo Config.ini.\r\n A gravação não foi realizada. COD: ") + motivo);
        return false;
    }
    // Replaced characters are looked for only after a successful write, in the lines just written.
    const QStringList campos = CamposTrocados(l);
    const QString aviso = campos.isEmpty() ? QString()
                                           : QStringLiteral("As configurações foram gravadas, mas alguns caracteres não existem "
                                                            "na codificação do arquivo e foram gravados como \"?\":\r\n") +
                                                 campos.join(QStringLiteral("\r\n"));
    // Example: a note with an unmappable character warns on the first write and stays silent on
    // identical later writes. A write with no losses resets the memory to empty, so the warning
    // comes back the next time.
    if (aviso != ultimoAvisoTrocados && !aviso.isEmpty()) av.Mensagem(aviso);
    ultimoAvisoTrocados = aviso;
    return true;
}

namespace {

// One pass over Config.ini: true when every line was good.
bool LeConfig(cConfig& c, cVariaveis& s, int& portaLida, cAvisos& av, const QStringList& linhas)
{
    // Lines are consumed strictly in order: each read below takes the next line, so adding or
    // removing a read shifts every later field.
    cLeitor r(linhas, av);

    // The port range is 1..16 with a default of 1. The value goes back through portaLida and is
    // not stored in c.
    const int porta = r.Inteiro(1, 16, 1, Msg(" Utilizando porta serial COM1!"));
    portaLida = porta;
    c.IndiceFatorCorrecao = r.Inteiro(0, 4, 2, Msg(" Utilizando sem correção atmosférica!"));
    DefineUnidadeTempo(r.Inteiro(0, 2, 0, Msg(" Utilizando escala padrão Segundo!")));
    DefineUnidadeVelocidade(r.Inteiro(0, 3, 1, Msg(" Utilizando escala padrão m/s!")));
    // Free text, which is never faulty while the line exists.
    UnidadeSwirl = r.Texto();
    // The range comes from Faixa::DentesSwirl; the default is 8.
    c.DentesSwirl = r.Inteiro(int(Faixa::DentesSwirl.min), int(Faixa::DentesSwirl.max), 8, Msg(" Utilizando 8 dentes por Swirl!"));
    // Indices the lists do not have keep the unit text as it is.
    DefineUnidadeFluxo(r.Inteiro(0, 5, 0, Msg(" Utilizando escala padrão Cfm!")));
    DefineUnidadePressaoTeste(r.Inteiro(0, 4, 0, Msg(" Utilizando escala padrão PolH2O!")));
    DefineUnidadeTemperatura(r.Inteiro(0, 2, 0, Msg(" Utilizando escala padrão °C!")));
    DefineUnidadePressaoAtm(r.Inteiro(0, 4, 0, Msg(" Utilizando escala padrão kPa!")));
    DefineUnidadeComprimento(r.Inteiro(0, 4, 0, Msg(" Utilizando escala mm")));
    // A vertical axis may hold 50 ("Nenhum").
    auto eixo = [&](int inicial, const QString& m, bool aceitaNenhum) {
        bool ok = false;
        const bool existe = r.Restam();
        // Numero gets an empty message here because the lambda reports on its own, and only when
        // the line existed.
        const int v = r.Inteiro(20, aceitaNenhum ? 50 : 35, inicial, QString(), &ok);
        // 40..43 are the quantities derived from the points (vertical axes only).
        if (ok && (v <= 35 || v == 50 || (aceitaNenhum && v >= 40 && v <= 43))) return v;
        if (ok) r.falha = true; // the other codes up to 49
        // Example: 45 on the left axis lies in 20..50 and is ok but not accepted, so it faults,
        // warns and gives 28. 40 on the horizontal axis lies outside 20..35 and faults inside
        // Numero.
        if (existe) av.Mensagem(m);
        return inicial;
    };
    c.EixoEsquerdo = eixo(28, Msg(" Eixo esquerdo .....!"), true);
    c.EixoDireito = eixo(27, Msg(" Eixo direito .....!"), true);
    c.EixoHorizontal = eixo(31, Msg(" Eixo horizontal .....!"), false);
    c.EspessuraTraco = r.Inteiro(1, 6, 1, Msg(" Espessura do traço 1!"));
    // Line 16 keeps the standard temperature's index; older files hold "0" there, which is 15 °C.
    {
        bool ok = false;
        // Only a missing line faults here; any text that is not 0, 1 or 2 silently becomes 0.
        const int indice = r.Texto().trimmed().toInt(&ok);
        c.IndiceTemperaturaPadrao = ok && indice >= 0 && indice <= 2 ? indice : 0;
    }
    // The reserved lines are read and discarded.
    for (int i = 17; i <= 25; ++i) r.Texto();
    c.ModoProximo = r.Texto();
    c.TipoProximo = r.Texto();
    c.NotasProximo = EscapaQuebras(r.Texto());
    // Checked before the read, so a missing folder line falls back without a message.
    const bool temPasta = r.Restam();
    QString pasta = PastaCompleta(r.Texto());
    // An empty path, one holding a NUL, or one that is not a folder falls back to RaizDados, which
    // is created. This fallback does not mark the file faulty.
    if (pasta.trimmed().isEmpty() || pasta.contains(QChar(0)) || !QFileInfo(pasta).isDir()) {
        QDir().mkpath(RaizDados());
        if (temPasta) av.Mensagem(QStringLiteral("A pasta selecionada para gravação não existe.\r\nSerá utilizada a pasta:\r\n") + RaizDados());
        pasta = RaizDados();
    }
    // cleanPath and then one trailing slash: "C:/Testes/./a" becomes "C:/Testes/a/".
    c.PastaProximo = ComBarraFinal(QDir::cleanPath(pasta));
    QString nome = r.Texto().trimmed();
    // An invalid or empty name, or the bare extension, gives the default name. A name without the
    // extension gets it, so "Ensaio" becomes "Ensaio.stf" and "x.STF" is kept. None of these cases
    // faults the file.
    if (!NomeValido(nome) || nome.isEmpty() || nome.compare(QLatin1String(".stf"), Qt::CaseInsensitive) == 0)
        nome = QStringLiteral("Teste_001.stf");
    else if (!nome.toUpper().endsWith(QLatin1String(".STF")))
        nome += QStringLiteral(".stf");
    c.NomeArquivoProximo = nome;
    c.DiametroValvulaProximo = r.Texto();
    c.DiametroHasteProximo = r.Texto();
    c.OrientacaoImpressao = r.Inteiro(1, 2, 1, Msg(" Impressão Retrato!"));

    const char* const mg0[] = {" Gauge 0 Mínimo = 0!", " Gauge 0 Limite Mínimo = 7!", " Gauge 0 Limite Máximo = 55!",
                               " Gauge 0 Máximo = 85!"};
    const char* const mg1[] = {" Gauge 1 Mínimo = 0!", " Gauge 1 Limite Mínimo = 800!", " Gauge 1 Limite Máximo = 9500!",
                               " Gauge 1 Máximo = 13000!"};
    // The defaults of a fresh cConfig are the fallback values for the gauges, divisions, pressures
    // and lifts.
    const cConfig padrao;
    for (int i = 0; i < 4; ++i) c.Gauge[0][size_t(i)] = r.Numero(0, 2000, padrao.Gauge[0][size_t(i)], Msg(mg0[i]));
    for (int i = 0; i < 4; ++i)
        c.Gauge[1][size_t(i)] = r.Numero(0, i == 3 ? 19000 : 18000, padrao.Gauge[1][size_t(i)], Msg(mg1[i]));
    // Each gauge's four values must not decrease. Otherwise the pass faults silently and the
    // values read stay in c.
    for (const auto& g : c.Gauge)
        if (g[0] > g[1] || g[1] > g[2] || g[2] > g[3]) r.falha = true;
    // A bad flag line faults with its message and keeps the given default: false for
    // MostrarMaximo, true for GradeGrafico.
    c.MostrarMaximo = r.Flag(false, Msg(" Mostrar máximo desativado!"));
    c.GradeGrafico = r.Flag(true, Msg(" Grade ativada!"));
    // Per input, the reads are gain, offset, unit text and enabled flag, as LinhasConfig writes
    // them; inputs 0-2 default to enabled.
    for (int k = 0; k < 6; ++k) {
        const QString n = QString::number(k);
        c.GanhoEntrada[size_t(k)] = r.Numero(Faixa::CalibracaoEntrada.min, Faixa::CalibracaoEntrada.max, 1, Erro + QStringLiteral(" Fator A da Entrada") + n + QStringLiteral(" = 1!"));
        c.OffsetEntrada[size_t(k)] = r.Numero(Faixa::CalibracaoEntrada.min, Faixa::CalibracaoEntrada.max, 0, Erro + QStringLiteral(" Fator B da Entrada") + n + QStringLiteral(" = 0!"));
        UnidadeEntrada[size_t(k)] = r.Texto();
        c.EntradaHabilitada[size_t(k)] = r.Flag(k < 3, Erro + QStringLiteral(" Entrada ") + n + QStringLiteral(" desabilitada!"));
    }
    // Not read from the file; it is always set to "10".
    c.TextoSetPoint = QStringLiteral("10");

    const std::pair<const char*, const char*> variaveis[] = {
        {"CargaAjustada", " Carga Ajustada 0!"},         {"SetPointTorque", " Set Point Torque Ajustado 0!"},
        {"PID_Kp", " Ganho Proporcional Ajustado 0!"}, {"PID_Ki", " Ganho Integral Ajustado 0!"},
        {"PID_Kd", " Ganho Derivativo Ajustado 0!"}};
    for (const auto& [nomeVar, mensagem] : variaveis) {
        const QString v = QString::fromLatin1(nomeVar);
        const int i = s.IndiceVariavel(v);
        double min = 0, max = 0;
        // An unknown variable leaves the range at 0..0, so only a 0 line is good.
        if (i >= 0) {
            min = s.Descritores.ListaInpRam[size_t(i)].min;
            max = s.Descritores.ListaInpRam[size_t(i)].max;
        }
        bool ok = false;
        const double valor = r.Numero(min, max, 0, Msg(mensagem), &ok);
        // A bad line stores 0. A good CargaAjustada line is stored as 10, not as the value read.
        if (!ok)
            s.EscreveVariavel(v, 0, 0, 0);
        else
            s.EscreveVariavel(v, v == QLatin1String("CargaAjustada") ? 10 : valor, 0, 0);
    }
    c.ArredondarEscalas = r.Flag(false, Msg(" Arredondar escalas desativado!"));
    for (int i = 0; i < 3; ++i)
        c.DivisoesGauge[size_t(i)] = r.Inteiro(6, 20, padrao.DivisoesGauge[size_t(i)],
                                                Erro + QStringLiteral(" Divisões do Gauge") + QString::number(i) + QStringLiteral(" igual a 6!"));
    c.NovosEnsaiosVisiveis = r.Flag(true, Msg(" Novos ensaios habilitados automaticamente!"));
    c.MaximoEscalaPressao = r.Inteiro(int(Faixa::MaximoEscalaPressao.min), int(Faixa::MaximoEscalaPressao.max), 40, Msg(" Máximo da Célula de Carga 600 N.m!"));
    c.ToleranciaSetPoint = float(r.Numero(Faixa::ToleranciaSetPoint.min, Faixa::ToleranciaSetPoint.max, 0.06, Msg("!")));
    c.PressaoTesteAlvo = r.Inteiro(int(Faixa::PressaoTesteAlvo.min), int(Faixa::PressaoTesteAlvo.max), 28, Msg(" Pressão de Teste Alvo = 28PolH2O!"));
    // Stored in the global AjusteFinoSetPoint, not in c.
    AjusteFinoSetPoint = r.Inteiro(int(Faixa::AjusteFinoSetPoint.min), int(Faixa::AjusteFinoSetPoint.max), 5, Msg("!"));
    c.ImprimirTabela = r.Flag(true, Msg(" Imprimir Taobela habilitada automaticamente!"));
    c.NumMedidasPadrao = r.Inteiro(int(Faixa::NumMedidasPadrao.min), int(Faixa::NumMedidasPadrao.max), 6, Msg(" Número de medidas por teste = 6!"));

    // Groups report once, after the group, when their last line is faulty.
    auto grupo = [&](int quantos, const cFaixa& faixa, auto&& guarda, const QString& mensagem) {
        bool ultimoOk = true;
        for (int i = 0; i < quantos; ++i) {
            const bool existe = r.Restam();
            bool ok = false;
            // Each value is read with NaoNumero as its fallback and no message, so guarda sees
            // NaoNumero for each bad line and picks its own replacement.
            const double v = r.Numero(faixa.min, faixa.max, NaoNumero, QString(), &ok, faixa.inteiro);
            guarda(i, ok ? v : NaoNumero);
            // Only the last line decides the message, and a missing one does not count. With ten
            // pressures where the third is bad and the tenth good, the third gets its default and
            // the pass faults, but nothing is shown.
            ultimoOk = ok || !existe;
        }
        if (!ultimoOk) av.Mensagem(mensagem);
    };
    // Corrections go to indices 1..6 and are rounded; a bad one becomes 0.
    grupo(6, Faixa::CorrecaoPosicaoOrificio, [&](int i, double v) { c.CorrecaoPosicaoOrificio[size_t(i + 1)] = v == NaoNumero ? 0 : int(std::nearbyint(v)); },
          Msg(" Correção da posição dos orifícios!"));
    grupo(10, Faixa::PressaoPadrao, [&](int i, double v) { c.PressoesPadrao[size_t(i)] = v == NaoNumero ? padrao.PressoesPadrao[size_t(i)] : v; },
          Msg(" Pressões de Teste para teste dinâmico recalculadas!"));
    // Lifts go to indices 1..15, each falling back to the default at the same index.
    grupo(15, Faixa::LevantePadrao, [&](int i, double v) { c.LevantesPadrao[size_t(i + 1)] = v == NaoNumero ? padrao.LevantesPadrao[size_t(i + 1)] : v; },
          Msg(" Levantes Padrões para teste estático recalculados!"));
    // A bad orifice factor becomes 1.
    grupo(6, Faixa::FatorOrificio, [&](int i, double v) { c.FatorOrificio[size_t(i + 1)] = v == NaoNumero ? 1 : v; },
          Msg(" Fator de Calibração recalculado!"));
    // c has been filled either way, with read values and fallbacks mixed; the caller decides what
    // to do when the pass was faulty.
    return !r.falha;
}

} // namespace

bool LeConfigBytes(const QByteArray& bytes, cConfig& c, cVariaveis& v, int& porta, cAvisos& av)
{
    // Decodes the bytes into lines, then runs one LeConfig pass.
    return LeConfig(c, v, porta, av, DecodificaLinhasTexto(bytes));
}

namespace {

// The defaults in memory, without a word: what a run that cannot keep its settings works with.
void CarregaPadraoEmMemoria(cConfig& c, cVariaveis& v, int& porta)
{
    // Messages go to a cAvisosRegistrados instead of to the operator.
    cAvisosRegistrados silencio;
    // The whole cConfig is reset first, including the fields LeConfig never sets.
    c = cConfig();
    // Reading the default lines also runs their side effects: units, globals and variables are set
    // just as from a file.
    LeConfig(c, v, porta, silencio, LinhasConfigPadrao());
}

cResultadoCarga SemGravacao(cConfig& c, cVariaveis& v, int& porta, cAvisos& av, const QString& motivo,
                            cResultadoCarga resultado)
{
    CarregaPadraoEmMemoria(c, v, porta);
    // carregado true with gravavel false tells the caller that the defaults are in memory while
    // the file could not be written.
    resultado.carregado = true;
    resultado.gravavel = false;
    resultado.motivo = motivo;
    av.Mensagem(TextoSemGravacao(QStringLiteral("Config.ini"), motivo));
    return resultado;
}

} // namespace

cResultadoCarga CarregaConfig(cConfig& c, cVariaveis& v, int& porta, cAvisos& av, bool avisaCriacao)
{
    cResultadoCarga resultado;
    // The Temp folder under the data root is created on each load.
    QDir().mkpath(RaizDados() + QStringLiteral("Temp"));
    for (int tentativa = 1; tentativa <= MaximoTentativas; ++tentativa) {
        const QString caminho = CaminhoConfig();
        if (!QFileInfo::exists(caminho)) {
            // Said only once the file really is there.
            const QString motivo = GravaLinhas(caminho, LinhasConfigPadrao());
            if (!motivo.isEmpty()) return SemGravacao(c, v, porta, av, motivo, resultado);
            if (avisaCriacao)
                av.Mensagem(QStringLiteral("Arquivo de configuração não encontrado. Um arquivo padrão foi gerado e será carregado!"));
            resultado.padraoCriado = true;
            // The next round reads the file just written, so the defaults are validated like any
            // other file.
            continue;
        }
        QByteArray bytes;
        const bool lido = LeBytesArquivo(caminho, bytes);
        if (!lido) {
            QFile arquivo(caminho);
            // Only when the file cannot even be opened are the defaults loaded silently into
            // memory; the load then ends with carregado false.
            if (!arquivo.open(QIODevice::ReadOnly)) {
                CarregaPadraoEmMemoria(c, v, porta);
                av.Mensagem(QStringLiteral("Ocorreu um erro durante a leitura ou gravação do arquivo Config.ini.\r\n A gravação não foi realizada. COD:") +
                            QStringLiteral(" ") + arquivo.errorString());
                return resultado;
            }
            // Too large to be settings: a damaged file.
        }
        // A faulty pass has already shown its per-line messages and left c partly filled. The
        // defaults written below are read in the next round.
        if (lido && LeConfigBytes(bytes, c, v, porta, av)) {
            resultado.carregado = true;
            RegistraEvento(QStringLiteral("Config.ini carregado."));
            return resultado;
        }
        // Keep what the operator had before the defaults replace it.
        if (resultado.copiaDanificada.isEmpty()) resultado.copiaDanificada = GuardaDanificado(caminho);
        // Only the first round copies the damaged file; a later round would be copying the
        // defaults written here.
        const QString motivo = GravaLinhas(caminho, LinhasConfigPadrao());
        if (!motivo.isEmpty()) return SemGravacao(c, v, porta, av, motivo, resultado);
        QString texto = QStringLiteral("Arquivo de configuração com falhas. Um arquivo padrão será gerado e carregado!");
        if (!resultado.copiaDanificada.isEmpty())
            texto += QStringLiteral("\nO arquivo com falhas foi guardado em: ") + QDir::toNativeSeparators(resultado.copiaDanificada);
        av.Mensagem(texto);
    }
    // Reached only after MaximoTentativas rounds without a good read; resultado then still has
    // carregado false.
    av.Mensagem(Msg(" Não foi carregado!"));
    return resultado;
}

// ---- Gardo.ini ------------------------------------------------------------------------------

namespace {
QStringList LinhasGardoPadrao()
{
    // Moment, circumference, lobes, product code and block serial, in the order LeGardoBytes reads
    // them.
    return {QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("17.302.090"),
            QStringLiteral("00000000000000")};
}
} // namespace

QStringList LinhasGardo(const cConfig& c)
{
    // The same five lines, taken from c.
    QStringList l{TextoNumero(c.Momento), TextoNumero(c.Circunferencia), QString::number(c.Ressaltos),
                  c.CodigoProdutoSalvo, c.SerieBloco};
    return SemFimDeLinha(l);
}

bool LeGardoBytes(const QByteArray& bytes, cConfig& c, cAvisos& av)
{
    const QStringList linhas = DecodificaLinhasTexto(bytes);
    cLeitor r(linhas, av);
    // The ranges cover every value the live blocks can write back.
    c.Momento = r.Numero(0, 65.535, 10, QStringLiteral("Erro no arquivo Gardo.ini - Momento de Inérica!"));
    // Only the moment line carries a message; the other fields fault silently.
    c.Circunferencia = r.Numero(0, 65.535, 1, QString());
    c.Ressaltos = r.Inteiro(0, 255, 1, QString());
    c.CodigoProdutoSalvo = r.Texto();
    c.SerieBloco = r.Texto();
    return !r.falha;
}

bool GravaGardoPadrao(cAvisos& av)
{
    const QString motivo = GravaLinhas(CaminhoGardo(), LinhasGardoPadrao());
    if (motivo.isEmpty()) return true;
    av.Mensagem(QStringLiteral("Ocorreu um erro durante a criação do arquivo Gardo.ini padrão.\r\n A gravação não foi realizada. COD: ") + motivo);
    return false;
}

bool GravaGardo(const cConfig& c, cAvisos& av)
{
    if (!PastaConfigAceitaGravacao(av)) return false;
    const QString motivo = GravaLinhas(CaminhoGardo(), LinhasGardo(c));
    if (motivo.isEmpty()) return true;
    av.Mensagem(QStringLiteral("Ocorreu um erro durante a gravação do arquivo Gardo.ini.\r\n A gravação não foi realizada. COD: ") + motivo);
    return false;
}

cResultadoCarga CarregaGardo(cConfig& c, cAvisos& av, bool avisaSemGravacao, bool avisaCriacao)
{
    cResultadoCarga resultado;
    // With no bytes every read misses, giving moment 10, circumference 1, lobes 1 and empty texts.
    // The two texts are then replaced by the default product code and serial.
    auto semGravacao = [&](const QString& motivo) {
        cAvisosRegistrados silencio;
        LeGardoBytes(QByteArray(), c, silencio);
        c.CodigoProdutoSalvo = LinhasGardoPadrao().at(3);
        c.SerieBloco = LinhasGardoPadrao().at(4);
        resultado.carregado = true;
        resultado.gravavel = false;
        resultado.motivo = motivo;
        // The operator is told only when avisaSemGravacao asks for it.
        if (avisaSemGravacao) av.Mensagem(TextoSemGravacao(QStringLiteral("Gardo.ini"), motivo));
        return resultado;
    };
    for (int tentativa = 1; tentativa <= MaximoTentativas; ++tentativa) {
        const QString caminho = CaminhoGardo();
        if (!QFileInfo::exists(caminho)) {
            const QString motivo = GravaLinhas(caminho, LinhasGardoPadrao());
            if (!motivo.isEmpty()) return semGravacao(motivo);
            if (avisaCriacao)
                av.Mensagem(QStringLiteral("Arquivo Gardo.ini não encontrado. Um arquivo padrão foi gerado e será carregado!"));
            resultado.padraoCriado = true;
            continue;
        }
        QByteArray bytes;
        // Unlike Config.ini, a file that cannot be read is handled as damaged: it is copied,
        // replaced by defaults and read again.
        if (LeBytesArquivo(caminho, bytes) && LeGardoBytes(bytes, c, av)) {
            resultado.carregado = true;
            return resultado;
        }
        if (resultado.copiaDanificada.isEmpty()) resultado.copiaDanificada = GuardaDanificado(caminho);
        const QString motivo = GravaLinhas(caminho, LinhasGardoPadrao());
        if (!motivo.isEmpty()) return semGravacao(motivo);
        QString texto = QStringLiteral("Arquivo Gardo.ini com falhas. Um arquivo padrão será gerado e carregado!");
        if (!resultado.copiaDanificada.isEmpty())
            texto += QStringLiteral("\nO arquivo com falhas foi guardado em: ") + QDir::toNativeSeparators(resultado.copiaDanificada);
        av.Mensagem(texto);
    }
    // Reached only after MaximoTentativas rounds without a good read.
    av.Mensagem(QStringLiteral("Erro no arquivo Gardo.ini. Não foi carregado!"));
    return resultado;
}

QString AvisoArquivosCriados(bool config, bool gardo)
{
    // Nothing is said when neither file was created. Both files created gives one first-run
    // message; a single one gives a message naming it.
    if (!config && !gardo) return {};
    const QString pasta = QDir::toNativeSeparators(RaizDados() + QStringLiteral("Config"));
    if (config && gardo)
        return QStringLiteral("Primeira execução: os arquivos de configuração Config.ini e Gardo.ini não foram encontrados.\n"
                              "Arquivos padrão foram gerados em ") +
               pasta + QStringLiteral(" e serão carregados.");
    return QStringLiteral("Arquivo ") + (config ? QStringLiteral("Config.ini") : QStringLiteral("Gardo.ini")) +
           QStringLiteral(" não encontrado. Um arquivo padrão foi gerado em ") + pasta + QStringLiteral(" e será carregado.");
}
