/*
 * Turns a tab-separated descriptor text into two lists of cDescritor, one for the real-time block
 * (OUTPC section) and one for the settings block (INPFLASH section), giving each entry a byte
 * offset equal to the summed sizes of the entries before it in the same block.
 * MontaDescritoresPadrao supplies the built-in text as lines. CarregaDescritores walks them with a
 * section state, pads short forms out to twelve fields, and converts fields through CodigoTipo and
 * ValorInicial. It then sets both block sizes and writes a listing. Problems are collected in
 * mensagens and the listing in registro; nothing is thrown.
 */
#include "vars/descritores.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Lines starting with ';' are comments, a lone word picks a section, and data lines follow the
// twelve-column header, value = a·raw + b. Titles use '_' because spaces would split fields. Names
// may repeat (TstConteudo appears three times) and each copy still gets its own offset.
const char* const TextoPadrao[] = {
    ";************************************************************",
    "; Estrutura OUTPC - variáveis em tempo real ",
    "OUTPC",
    ";************************************************************",
    ";Nome\t\ttipo\t\tunidade\ta\tb (y=ax+b)\tmin\tmax\tlim_min\tlim_max\tcasas\ttitulo\tselecionavel",
    "secondh\t\tunsignedchar\tSeg\t1\t0\t0\t255\t0\t255\t0\tContador_de_Tempo_H\t0\t; 0",
    "secondl\t\tunsignedchar\tSeg\t1\t0\t0\t255\t0\t255\t0\tContador_de_Tempo\t1\t; 0",
    "rpm\t\tunsignedint\trpm\t1\t0\t0\t13000\t400\t9500\t0\tRotação\t1\t; 1",
    "adv_deg\t\tint\tºAPMS\t0.1\t0\t0\t60\t0\t40\t1\tAvanço_do_Ponto\t1\t; 3",
    "squirt\t\tunsignedchar\tflags\t1\t0\t0\t255\t0\t255\t0\tFlags_squirt\t0\t; 6",
    "engine\t\tunsignedchar\tflags\t1\t0\t0\t255\t0\t255\t0\tFlags\t0\t; 7",
    "spare93\t\tunsignedchar\tSemU\t1\t0\t0\t255\t0\t255\t0\tEspera_NUsada\t0\t; 8",
    "spare95\t\tunsignedchar\tSemU\t1\t0\t0\t255\t0\t255\t0\tEspera_NUsada\t0\t; 9",
    "pw1\t\tunsignedint\tms\t0.001\t0\t0\t25\t2\t15\t2\tTempo_de_Injeção\t1\t; 10",
    "map\t\tint\tkPa\t0.1\t0\t0\t200\t20\t130\t1\tPressão_MAP_Admissão\t1\t; 12",
    "mat\t\tint\tºC\t0.05555\t-17.7\t-40\t180\t-10\t120\t0\tTemperatura_do_Ar_da_Admissão_MAT\t1\t; 14",
    "clt\t\tint\tºC\t0.05555\t-17.7\t-40\t150\t-10\t120\t0\tTemperatura_do_Motor\t1\t; 16",
    "tps\t\tint\t%\t0.1\t0\t-10\t110\t5\t90\t0\tPosição_do_Acelerador\t1\t; 18",
    "batt\t\tint\tVolts\t0.1\t0\t0\t25\t7\t16\t1\tTensão_da_Bateria\t1\t; 20",
    "ego1\t\tint\tAFR\t0.1\t0\t12\t17\t12\t17\t1\tRelação_Ar/Comb._EGO\t0\t; 22",
    "lambdaVoltage\tint\tVolts\t0.01\t0\t0\t1\t0.3\t0.5\t2\tTensão_da_EGO\t0\t; 24",
    "afrtgt1\t\tunsignedchar\tAFR\t0.1\t0\t0\t25.5\t7\t25.5\t1\tRelação_Ar/Combustível\t0\t; 26",
    "egocor1\t\tint\t%\t1\t0\t0\t200\t50\t150\t0\tCorreção_EGO\t0\t; 27",
    "aircor\t\tint\t%\t1\t0\t0\t200\t50\t150\t0\tCorreção_MAT\t0\t; 29",
    "warmcor\t\tint\t%\t1\t0\t0\t200\t50\t150\t0\tCorreção_WarmUp\t0\t; 31",
    "knock\t\tint\tVolts\t0.1\t0\t0\t5\t1\t4\t1\tTensão_do_Sensor_Knock\t0\t; 33",
    "knockcor\t\tint\tºAPMS\t0.1\t0\t0\t60\t0\t40\t1\tCorreção_por_Knock\t0\t; 35",
    "cold_adv_deg\tint\tºAPMS\t0.1\t0\t-30\t30\t-30\t30\t1\tCorreção_Avanço_X_Temp\t0\t; 37",
    "real_coil_dura\tunsignedint\tms\t0.001\t0\t0\t44\t7\t20\t2\tTempo_de_Carga_Bobina-MEDIDO\t0\t; 39",
    "vecurr1\t\tint\tEV\t1\t0\t0\t200\t0\t200\t0\tEficiência_Volumêtrica\t0\t; 41",
    "dtPreErr\tint\tms\t0.001\t0\t-32.768\t32.737\t-20\t20\t2\tDiferença_Entre_Períodos\t1\t; 43",
    "deltaT\t\tint\tms\t0.001\t0\t0\t32.737\t0\t32.737\t2\tPeríodo\t1\t; 45",
    "idleopen\tint\t%\t1\t0\t0\t100\t10\t90\t0\tAbertura_da_Fast_Idle\t0\t; 47",
    "erros\t\tunsignedint\tflags\t1\t0\t0\t65535\t0\t65535\t0\tCódigo_dos_Erros\t0\t; 49",
    ";",
    "; squirt (bits):",
    ";     bit 0 injetando",
    ";     bit 1 sequencial",
    ";     bit 2 partida",
    ";     bit 3 pos-partida",
    ";     bit 4 aquecimento",
    ";     bit 5 aceleracao",
    ";     bit 6 desaceleracao",
    ";     bit 7 reservado",
    ";",
    "; engine (bits):",
    ";     bit 0 funcionando",
    ";     bit 1 partida",
    ";     bit 2 pos-partida",
    ";     bit 3 aquecimento",
    ";     bit 4 tps aceleracao",
    ";     bit 5 tps desaceleracao",
    ";     bit 6 map aceleracao",
    ";     bit 7 marcha lenta",
    ";",
    "; erros (bits, um por falha):",
    ";         bit 0 sensor de pressao de teste",
    ";         bit 1 sensor de pressao de fluxo",
    ";         bit 2 sensor de pressao auxiliar",
    ";         bit 3 sensor de pressao atmosferica",
    ";         bit 4 sensor de temperatura ambiente",
    ";         bit 5 entrada analogica 0",
    ";         bit 6 entrada analogica 1",
    ";         bit 7 entrada analogica 2",
    ";         bit 8 motor do ventilador",
    ";         bit 9 inversor do ventilador",
    ";         bit 10 motor de passo do disco",
    ";         bit 11 fim de curso do disco",
    ";         bit 12 medidor de swirl",
    ";         bit 13 memoria de configuracao",
    ";         bit 14 tensao de alimentacao",
    ";         bit 15 comunicacao interna",
    "",
    "",
    ";************************************************************",
    "; Estrutura INPFLASH - configuracao do controlador",
    "INPFLASH",
    ";************************************************************",
    ";Nome\t\ttipo\t\tunidade\ta\tb (y=ax+b)\tmin\tmax\tlim_min\tlim_max\tcasas\ttitulo\tselecionavel",
    "revisao\t\tunsignedchar\tSemU\t1\t0\t0\t255\t0\t255\t0\tVersao_Tabela\t1",
    "MododeOperacao\tunsignedchar\tSemU\t1\t0\t0\t255\t0\t255\t0\tVersao_Tabela\t1",
    "CargaAjustada\tunsignedint\t%\t0.1\t0\t0\t100\t1\t100\t0\tFrenagem_Usuario\t1",
    "TstConteudo\tunsignedint\tSemU\t1\t0\t0\t65535\t0\t65535\t0\tTesteConteudo_1\t1",
    "SetPointVelocidade\tunsignedint\trpm\t1\t0\t0\t65535\t0\t65535\t0\tSetpoint_VelocidadeRoloRPM\t1",
    "SetPointRotacao\tunsignedint\trpm\t1\t0\t0\t25000\t1\t25000\t0\tSetpoint_Rotacao_do_motoro\t1",
    "SetPointTorque\tunsignedint\tNm\t1\t0\t0\t1023\t1\t1023\t0\tSetpoint_de_carga\t1",
    "PID_Kp\t\tunsignedint\t%\t0.01\t0\t0\t650\t0\t650\t2\tFrenagem_Usuario\t1",
    "PID_Ki\t\tunsignedint\tSemU\t0.0001\t0\t0\t1\t0\t1\t4\tFrenagem_Usuario\t1",
    "PID_Kd\t\tunsignedint\tSemU\t0.01\t0\t0\t100\t0\t100\t2\tFrenagem_Usuario\t1",
    "PID_SaidaMax\tunsignedint\t%\t0.1\t0\t0\t100\t0\t100\t1\tFrenagem_Usuario\t1",
    "TstConteudo\tunsignedint\tSemU\t1\t0\t0\t65535\t0\t65535\t0\tTesteConteudo_2\t1",
    "ModoSteper\tunsignedchar\tSemU\t1\t0\t0\t255\t0\t255\t0\tStepper\t1",
    "Step\t\tunsignedint\tSemU\t1\t0\t0\t65535\t0\t65535\t0\tStepper\t1",
    "ModoSteper_2\tunsignedchar\tSemU\t1\t0\t0\t255\t0\t255\t0\tStepper\t1",
    "Step_2\t\tunsignedint\tSemU\t1\t0\t0\t65535\t0\t65535\t0\tStepper\t1",
    "TstConteudo\tunsignedint\tSemU\t1\t0\t0\t65535\t0\t65535\t0\tTesteConteudo_3\t1",
    "",
    "",
    ";************************************************************",
    "; Lista de gauges",
    "GAUGES",
    ";************************************************************",
    "0\tRotação",
    "1\tAvanço_do_Ponto",
    "2\tContador_de_Tempo",
};

// The parser stays in Nenhuma until the first section word, and data lines seen before that word
// are skipped.
enum class Secao { Nenhuma, TempoReal, Configuracao, Gauges };

// Builds one event-log line: name, two tabs, unit, then offset, type code, a, b, min, max, limits,
// decimals and selectable with up to 12 significant digits, and the title last, which is not the
// input column order.
QString LinhaDescritor(const cDescritor& d)
{
    const QChar t = QLatin1Char('\t');
    QString s = d.nome + t + t + d.unidade;
    for (double v : {double(d.offset), double(d.tipo), d.a, d.b, d.min, d.max, d.limMin, d.limMax, d.casas,
                     d.selecionavel})
        s += t + QString::number(v, 'g', 12);
    return s + t + d.titulo;
}

} // namespace

// An unknown type has size 0, so an unknown entry takes no room and the entry after it gets the
// same offset.
int TamanhoTipo(int tipo)
{
    switch (tipo) {
    case TipoChar:
    case TipoUnsignedChar: return 1;
    case TipoInt:
    case TipoUnsignedInt: return 2;
    case TipoUnsignedLInt: return 4;
    default: return 0;
    }
}

// Matching uses toUpper, so "unsignedInt" and "UNSIGNEDINT" give the same code; the unsigned long
// word is accepted only when aceitaLInt is set, which the parser does for the settings block.
int CodigoTipo(const QString& palavra, bool aceitaLInt)
{
    const QString p = palavra.toUpper();
    if (p == QLatin1String("CHAR")) return TipoChar;
    if (p == QLatin1String("UNSIGNEDCHAR")) return TipoUnsignedChar;
    if (p == QLatin1String("INT")) return TipoInt;
    if (p == QLatin1String("UNSIGNEDINT")) return TipoUnsignedInt;
    if (aceitaLInt && p == QLatin1String("UNSIGNEDLINT")) return TipoUnsignedLInt;
    return TipoDesconhecido;
}

// The pattern is anchored only at the start, so "12abc" gives 12, ".5" gives 0.5 and "NA" gives 0;
// an exponent too large to represent, such as "1e999", is not finite and also gives 0.
double ValorInicial(const QString& palavra)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const auto m = numero.match(palavra.trimmed());
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const double v = m.captured(0).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// Each entry is read as UTF-8 because the titles and units contain accented letters.
QStringList MontaDescritoresPadrao()
{
    QStringList linhas;
    for (const char* l : TextoPadrao) linhas << QString::fromUtf8(l);
    return linhas;
}

// Clears listas first, so a second call replaces the earlier lists instead of adding to them.
bool CarregaDescritores(const QStringList& texto, cListasDescritores& listas)
{
    listas = cListasDescritores{};
    Secao secao = Secao::Nenhuma;
    // The two blocks keep separate running offsets, and both start at byte 0.
    int offsetTempoReal = 0, offsetConfiguracao = 0;

    for (const QString& original : texto) {
        // Tabs become spaces and the split skips empty parts, so any run of tabs or spaces
        // separates two fields.
        QString linha = QString(original).replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char(';'))) continue;
        // Cuts a trailing comment, so "rpm … 1 ; 1" keeps only the fields before the ';'.
        const int comentario = linha.indexOf(QLatin1Char(';'));
        if (comentario >= 0) linha = linha.left(comentario).trimmed();
        QStringList p = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);

        // Inside a section, a one-word line that is not a section name is reported as a line
        // missing parameters and is not stored.
        if (p.size() == 1) {
            if (p[0] == QLatin1String("OUTPC")) secao = Secao::TempoReal;
            else if (p[0] == QLatin1String("INPFLASH")) secao = Secao::Configuracao;
            else if (p[0] == QLatin1String("GAUGES")) secao = Secao::Gauges;
            else if (secao != Secao::Nenhuma)
                listas.mensagens << QStringLiteral("Faltaram Parametros na linha\n") + linha;
            continue;
        }
        if (secao == Secao::Nenhuma) continue;
        // Two-field gauge lines are only logged, and any other gauge line is ignored.
        if (secao == Secao::Gauges) {
            if (p.size() == 2)
                listas.registro << QStringLiteral("Lista de Gauge carregada, mas nao usada. ") + p[0] +
                                       QStringLiteral(" -> ") + p[1];
            continue;
        }
        const bool configuracao = secao == Secao::Configuracao;
        // For "nome tipo", the array suffix is dropped only for the range lookup; p[1] keeps it,
        // so the twelve-field path below still reads the element count. For example, "x
        // unsignedint[4]" gets min 0 and max 65535.
        if (p.size() == 2) {
            // Short form: the type's full range and defaults.
            QString tipo = p[1];
            const int colchete = tipo.indexOf(QLatin1Char('['));
            if (configuracao && colchete >= 0) tipo = tipo.left(colchete);
            double min = 0, max = 0;
            switch (CodigoTipo(tipo, configuracao)) {
            case TipoChar: min = -128; max = 127; break;
            case TipoUnsignedChar: min = 0; max = 255; break;
            case TipoInt: min = -32768; max = 32767; break;
            case TipoUnsignedInt: min = 0; max = 65535; break;
            case TipoUnsignedLInt: min = 0; max = 4294967295.0; break;
            // An unknown type leaves min and max at 0.
            default: break; // reported below, once for the line
            }
            p << QStringLiteral("NA") << QStringLiteral("1") << QStringLiteral("0") << QString::number(min, 'f', 0)
              << QString::number(max, 'f', 0);
        }
        // Seven fields become twelve: the limits copy min and max, decimals become 0, the title
        // becomes the name and selectable becomes 1. For example, "rpm unsignedint rpm 1 0 0
        // 13000" gets limits 0..13000 and the title "rpm".
        if (p.size() == 7) p << p[5] << p[6] << QStringLiteral("0") << p[0] << QStringLiteral("1");
        // Lines with any other field count (3–6 or 8–11, for example) are dropped without a
        // message.
        if (p.size() != 12) continue;

        cDescritor d;
        d.nome = p[0];
        d.unidade = p[2];
        d.a = ValorInicial(p[3]);
        d.b = ValorInicial(p[4]);
        d.min = ValorInicial(p[5]);
        d.max = ValorInicial(p[6]);
        d.limMin = ValorInicial(p[7]);
        d.limMax = ValorInicial(p[8]);
        d.casas = ValorInicial(p[9]);
        d.titulo = p[10];
        d.selecionavel = ValorInicial(p[11]);
        QString tipo = p[1];
        // "[n]" gives a rounded element count of at least 1. "[]" or a missing ']' leaves
        // elementos at 1 and the bracket in tipo, which then does not match a type.
        if (configuracao) {
            const int abre = tipo.indexOf(QLatin1Char('['));
            const int fecha = abre >= 0 ? tipo.indexOf(QLatin1Char(']'), abre) : -1;
            if (abre >= 0 && fecha > abre + 1) {
                d.elementos = qMax(1, int(std::nearbyint(ValorInicial(tipo.mid(abre + 1, fecha - abre - 1)))));
                tipo = tipo.left(abre);
            }
            d.tipo = CodigoTipo(tipo, true);
            if (d.tipo == TipoDesconhecido)
                listas.mensagens << QStringLiteral("Tipo desconhecido na linha:\n") + linha;
            d.offset = offsetConfiguracao;
            // The offset advances by size × elements, so an unsignedint[4] entry at offset 10
            // moves the next entry to offset 18.
            offsetConfiguracao += TamanhoTipo(d.tipo) * d.elementos;
            listas.ListaInpRam.push_back(d);
        } else {
            // In the real-time block an unsigned long is reported as unknown but keeps its code;
            // because the offset is not advanced, the next entry starts at the same byte.
            d.tipo = CodigoTipo(tipo, false);
            if (d.tipo == TipoDesconhecido) {
                listas.mensagens << QStringLiteral("Tipo desconhecido na linha:\n") + linha;
                // An unsigned long is not a real-time type: keep its code, advance nothing.
                if (tipo.compare(QLatin1String("UNSIGNEDLINT"), Qt::CaseInsensitive) == 0) d.tipo = TipoUnsignedLInt;
            }
            d.offset = offsetTempoReal;
            if (d.tipo != TipoUnsignedLInt) offsetTempoReal += TamanhoTipo(d.tipo);
            listas.ListaOutPc.push_back(d);
        }
    }

    // Underscores become spaces only after the split, since a space in the text would have split
    // the title into two fields.
    for (auto* lista : {&listas.ListaOutPc, &listas.ListaInpRam})
        for (auto& d : *lista) d.titulo.replace(QLatin1Char('_'), QLatin1Char(' '));
    // Block sizes count 1 byte for the char types and 2 for the int types.
    auto tamanho = [](const std::vector<cDescritor>& lista) {
        int t = 0;
        for (const auto& d : lista) t += (d.tipo == TipoChar || d.tipo == TipoUnsignedChar) ? 1
                                         : (d.tipo == TipoInt || d.tipo == TipoUnsignedInt) ? 2 : 0;
        return t;
    };
    // TamanhoInpRam sets how many bytes LeTabelaBanco reads and the upper bound on the addresses
    // GravaBlocoBanco accepts.
    listas.TamanhoOutPc = tamanho(listas.ListaOutPc);
    listas.TamanhoInpRam = tamanho(listas.ListaInpRam);

    // The listing is a size line followed by every real-time entry, then a separator and every
    // settings entry.
    listas.registro << QStringLiteral("OUTPC") << QStringLiteral("tamanho em bytes:") + QString::number(listas.TamanhoOutPc);
    for (const auto& d : listas.ListaOutPc) listas.registro << LinhaDescritor(d);
    listas.registro << QStringLiteral(" ") << QStringLiteral("INPRAM") << QStringLiteral(" ");
    for (const auto& d : listas.ListaInpRam) listas.registro << LinhaDescritor(d);
    // The result depends only on the entry counts; an entry with an unknown type still counts, and
    // the messages do not change the result.
    return listas.ListaOutPc.size() >= 2 && listas.ListaInpRam.size() >= 2;
}
