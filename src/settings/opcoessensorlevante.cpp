/*
 * Holds the valve lift sensor options: type, serial gauge port and speed, request text, inch flag
 * and tolerance in mm. They are stored as six text lines in Config/SensorLevante.ini.
 * Interpretation starts from the defaults and takes each line only when it parses and lies in its
 * range. Loading warns, logs and rewrites the file when a present file cannot be read or has a bad
 * line. MilimetrosPorUnidade converts a unit name to millimetres.
 */
#include "settings/opcoessensorlevante.h"

#include "base/avisos.h"
#include "base/caminhos.h"
#include "base/registro.h"
#include "base/textoarquivo.h"

#include <QDir>
#include <QFile>

// Indexed by the sensor type's integer value, 0..3, the same range the loader accepts.
const QStringList& NomesSensorLevante()
{
    static const QStringList nomes{QStringLiteral("Nenhum"), QStringLiteral("Entrada analógica 0"),
                                   QStringLiteral("Entrada analógica 1"), QStringLiteral("Relógio comparador serial")};
    return nomes;
}

// The only serial speeds a loaded file may hold.
const QList<int>& VelocidadesRelogio()
{
    static const QList<int> v{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return v;
}

// The typed escapes \r and \n (a backslash and a letter) become the carriage-return and line-feed
// bytes, so "?\r" typed as four characters sends two bytes.
QByteArray BytesPedido(const QString& pedido)
{
    QByteArray b = pedido.toLatin1();
    b.replace("\\r", "\r").replace("\\n", "\n");
    return b;
}

QString CaminhoOpcoesSensorLevante() { return RaizDados() + QStringLiteral("Config/SensorLevante.ini"); }

QStringList LinhasOpcoesSensorLevante(const cOpcoesSensorLevante& o)
{
    return {QString::number(int(o.Tipo)),
            QString::number(o.PortaRelogio),
            QString::number(o.VelocidadeRelogio),
            o.PedidoRelogio,
            o.RelogioEmPolegadas ? QStringLiteral("1") : QStringLiteral("0"),
            QString::number(o.ToleranciaMM, 'g', 6)};
}

bool InterpretaOpcoesSensorLevante(const QStringList& linhas, cOpcoesSensorLevante& o)
{
    const cOpcoesSensorLevante padrao;
    o = padrao;
    bool bom = linhas.size() >= 6;
    // A missing line is skipped here because the size check above has already marked it. A bad or
    // out-of-range line leaves destino untouched and clears bom.
    const auto inteiro = [&](int i, int minimo, int maximo, int& destino) {
        if (i >= linhas.size()) return;
        bool ok = false;
        const int v = linhas[i].trimmed().toInt(&ok);
        if (ok && v >= minimo && v <= maximo) destino = v;
        else bom = false;
    };
    // A bad or missing type line gives type 0.
    int tipo = 0;
    inteiro(0, 0, 3, tipo);
    o.Tipo = TipoSensorLevante(tipo);
    inteiro(1, int(Faixa::PortaRelogio.min), int(Faixa::PortaRelogio.max), o.PortaRelogio);
    int velocidade = o.VelocidadeRelogio;
    inteiro(2, 1, 1000000, velocidade);
    // The speed must both parse and be in VelocidadesRelogio: "9601" parses but is refused, and
    // the default is kept.
    if (VelocidadesRelogio().contains(velocidade)) o.VelocidadeRelogio = velocidade;
    else bom = false;
    // The request text is taken untrimmed and cut to 32 characters; it never marks the file bad.
    if (linhas.size() > 3) o.PedidoRelogio = linhas[3].left(32);
    int pol = 0;
    inteiro(4, 0, 1, pol);
    o.RelogioEmPolegadas = pol == 1;
    if (linhas.size() > 5) {
        bool ok = false;
        const double t = linhas[5].trimmed().toDouble(&ok);
        if (ok && t >= Faixa::ToleranciaLevante.min && t <= Faixa::ToleranciaLevante.max) o.ToleranciaMM = t;
        else bom = false;
    }
    return bom;
}

void CarregaOpcoesSensorLevante(cOpcoesSensorLevante& o, cAvisos& avisos)
{
    o = cOpcoesSensorLevante{};
    const QString caminho = CaminhoOpcoesSensorLevante();
    if (!QFile::exists(caminho)) return;
    QStringList linhas;
    // The warning names the sensor type now in o, read from the file when that line was good.
    if (LeLinhasTexto(caminho, linhas, 4096) && InterpretaOpcoesSensorLevante(linhas, o)) return;
    RegistraEvento(QStringLiteral("SensorLevante.ini danificado: valores padrao nas linhas ruins"));
    avisos.MostraAviso(QStringLiteral("O arquivo Config/SensorLevante.ini estava danificado.\n"
                                      "Confira o sensor de levante em Configurações Gerais (sensor: %1).")
                           .arg(NomesSensorLevante().value(int(o.Tipo))),
                       5);
    GravaOpcoesSensorLevante(o, avisos);
}

bool GravaOpcoesSensorLevante(const cOpcoesSensorLevante& o, cAvisos& avisos)
{
    QDir().mkpath(RaizDados() + QStringLiteral("Config"));
    const QString erro = GravaLinhasTexto(CaminhoOpcoesSensorLevante(), LinhasOpcoesSensorLevante(o));
    if (erro.isEmpty()) return true;
    avisos.Mensagem(QStringLiteral("Não foi possível gravar o sensor de levante (Config/SensorLevante.ini).\r\n") + erro);
    return false;
}

// The match ignores case and surrounding spaces, so "IN " gives 25.4. An unknown unit returns 0,
// never a factor.
double MilimetrosPorUnidade(const QString& unidade)
{
    const QString u = unidade.trimmed().toLower();
    if (u == QLatin1String("mm")) return 1.0;
    if (u == QLatin1String("pol") || u == QLatin1String("in") || u == QLatin1String("\"")) return 25.4;
    return 0.0;
}
