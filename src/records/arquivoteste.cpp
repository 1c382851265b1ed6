#include "records/arquivoteste.h"

#include "records/motor.h"

#include "base/avisos.h"
#include "base/funcoes.h"
#include "base/registro.h"
#include "base/textoarquivo.h"
#include "base/caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using C = cRegistrosTeste;

const QString FimLinha = QStringLiteral("\r\n");
const QString Separador = QStringLiteral(" ; ");
constexpr const char* Codificacao = "windows-1252";
// A test file is a few kilobytes; anything this large is not one.
constexpr qint64 TamanhoMaximo = 1 << 20;
// Guards the numbering loop against a folder that matches every candidate name.
constexpr int MaximoRenumeracoes = 100000;

const QString ErroCarregar = QStringLiteral("Erro ao carregar o arquivo selecionado.");
const QString ErroInvalido = QStringLiteral("O Arquivo não foi carregado.\r\nContem informações inválidas");
const QString ErroGravar = QStringLiteral("Ocorreu um erro ao gravar o arquivo.");

const QString TitulosDados = QStringLiteral(
    "NUMERO (uni) ; DEPRESSÃO (PolH2O) ; FLUXO (Cfm) ; ABERTURA (mm) ; ORIFÍCIO (uni) ; "
    "LEVANTE (uni) ; FLUXO/AREA (Cfm/mm2) ; VELOCIDADE (m/s) ;");
const QString TitulosCsv = QStringLiteral(
    "NUMERO (uni) ; DEPRESSÃO (PolH2O) ; FLUXO (Cfm) ; ABERTURA (mm) ; ORIFÍCIO (uni) ; "
    "LEVANTE (uni) ; FLUXO/AREA (Cfm/mm2) ; VELOCIDADE (m/s)  ; ANALÓGICA 0 (PolH2O) ; "
    "ANALÓGICA 1 (PolH2O) ; ANALÓGICA 2 (PolH2O) ; ANALÓGICA 3 (V) ; ANALÓGICA 4 (V); SWIRL (RPM)");
const QString MarcaObservacao = QStringLiteral("OBSERVAÇÃO_1; ;");

// Removes spaces only, so raw CR and LF of an escaped note stay part of it.
QString TiraEspacos(const QString& texto)
{
    qsizetype i = 0, f = texto.size();
    while (i < f && texto.at(i) == QLatin1Char(' ')) ++i;
    while (f > i && texto.at(f - 1) == QLatin1Char(' ')) --f;
    return texto.mid(i, f - i);
}

QString TiraEspacosInicio(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    return texto.mid(i);
}

bool EhLinhaNotas(const QString& linha)
{
    return TiraEspacosInicio(linha).toUpper().startsWith(QLatin1String("NOTAS"));
}

QString Normaliza(const QString& linha) { return linha.trimmed().toUpper(); }

// A note escaped in the file may itself hold a CR LF ("Õ" then "Ò"), which splits its line;
// join the pieces back up to the filler line that always follows the notes.
void JuntaNotas(QStringList& linhas)
{
    const qsizetype limite = std::min<qsizetype>(linhas.size(), C::LinhasCabecalhoLidas);
    for (qsizetype i = 0; i < limite; ++i) {
        if (!EhLinhaNotas(linhas.at(i))) continue;
        for (qsizetype j = i + 1; j < linhas.size(); ++j) {
            if (TiraEspacos(linhas.at(j)) != MarcaObservacao) continue;
            if (j > i + 1) {
                linhas[i] = linhas.mid(i, j - i).join(FimLinha);
                linhas.remove(i + 1, j - i - 1);
            }
            break;
        }
        return;
    }
}

LeituraLinha LeLinha(const QString& texto, C::PontosSlot& pontos, int linha, std::span<const int> variaveis)
{
    if (linha < 0 || linha > C::UltimaLinha) return LeituraLinha::Incompleta;
    for (const int v : variaveis) pontos[v][linha] = 0;
    if (texto.trimmed().isEmpty()) return LeituraLinha::Vazia;
    const qsizetype n = qsizetype(variaveis.size());
    QStringList partes = texto.split(QLatin1Char(';'));
    if (partes.size() < n) return LeituraLinha::Incompleta;
    // Whatever follows the last needed separator belongs to the last value (and spoils it).
    if (partes.size() > n) {
        partes[n - 1] = partes.mid(n - 1).join(QLatin1Char(';'));
        partes.resize(n);
    }
    bool numeros = true;
    for (qsizetype i = 0; i < n; ++i) {
        QString valor = partes.at(i);
        pontos[variaveis[i]][linha] = LeNumero(valor);
        if (!NumeroValido(valor)) numeros = false;
    }
    return numeros ? LeituraLinha::Valida : LeituraLinha::NaoNumerica;
}

QString LinhaNumeros(const C::PontosSlot& pontos, int linha, std::span<const int> variaveis)
{
    QStringList valores;
    for (const int v : variaveis) valores << NumeroInvariante(pontos[v][linha]);
    return valores.join(Separador);
}

QString ListaFatores(const QList<double>& fatores)
{
    QString lista;
    for (qsizetype i = 0; i < std::min<qsizetype>(fatores.size(), 6); ++i)
        lista += FormataNumero(fatores.at(i), 2) + QStringLiteral(" | ");
    return lista;
}

// The list as a read left it lost the space between its last " | " and the closing " ; ".
QString ListaDoSlot(const QString& lida)
{
    QString lista = lida;
    lista.replace(QLatin1Char('\r'), QLatin1Char(' '));
    lista.replace(QLatin1Char('\n'), QLatin1Char(' '));
    lista = TiraEspacos(lista);
    return lista.endsWith(QLatin1Char('|')) ? lista + QLatin1Char(' ') : lista;
}

// A stray line break in a header field would shift every later line of the file.
QString UmaLinha(QString texto)
{
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

// A header value on one line; the spaces that replace a line break at either end are dropped,
// as the reader drops them, so rewriting the file gives the same bytes.
QString ValorUmaLinha(const QString& texto)
{
    const QString linha = UmaLinha(texto);
    if (linha.isEmpty()) return linha;
    // Only spaces left: the reader's own value for an empty field.
    const QString aparado = TiraEspacos(linha);
    return aparado.isEmpty() ? QStringLiteral(" ") : aparado;
}

QString QuebrasCrLf(QString texto)
{
    texto.replace(FimLinha, QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto.replace(QLatin1Char('\n'), FimLinha);
    return texto;
}

QString TextoArquivo(const C& registros, int slot, bool csv, const QString& fatores, const QString& serie)
{
    const C::CamposSlot& c = registros.DadosTeste[slot];
    auto campo = [&](int i) { return ValorUmaLinha(c[i]); };
    QStringList l;
    l << TituloPrograma + Separador;
    l << QStringLiteral("PRESSAO_ABS ; ") + campo(C::PressaoAbs) + QStringLiteral(" ; kPa") + Separador;
    l << QStringLiteral("TEMPERATURA ; ") + campo(C::Temperatura) + QStringLiteral(" ; Celcius") + Separador;
    l << QStringLiteral("MODO ; ") + campo(C::Modo) + Separador;
    l << QStringLiteral("DATA DA CRIACAO ; ") + campo(C::DataCriacao) + Separador;
    l << QStringLiteral("DATA DA MODIFICACAO ; ") + campo(C::DataModificacao) + Separador;
    l << QStringLiteral("TIPO ; ") + campo(C::Tipo) + Separador;
    l << QStringLiteral("DIÂMETRO_VALVULA ; ") + campo(C::DiametroValvula) + Separador;
    l << QStringLiteral("DIÂMETRO_HASTE ; ") + campo(C::DiametroHaste) + Separador;
    l << QStringLiteral("ÁREA_VÁLVULA ; ") + campo(C::AreaValvula) + Separador;
    l << QStringLiteral("FATOR_CORREÇÃO ; ") + UmaLinha(fatores) + Separador;
    const QString notas = csv ? QuebrasCrLf(c[C::Notas]) : EscapaQuebras(c[C::Notas]);
    l << QStringLiteral("NOTAS ;") + notas + Separador;
    l << MarcaObservacao << QStringLiteral("OBSERVAÇÃO_2; ;") << QStringLiteral("OBSERVAÇÃO_3; ;");
    l << QStringLiteral("SERIAL ; ") + ValorUmaLinha(serie) + Separador;
    l << QStringLiteral("SOBRA1 ;") + QStringLiteral("  ") + Separador;
    l << QStringLiteral("SOBRA2 ; ") + QStringLiteral(" ") + Separador;

    const C::PontosSlot& p = registros.PontosTeste[slot];
    const int n = registros.Pontos(slot);
    if (csv) {
        l << TitulosCsv;
        for (int r = 0; r <= n; ++r)
            l << LinhaNumeros(p, r, VariaveisDados) + Separador + LinhaNumeros(p, r, VariaveisAnalogicas);
    } else {
        l << QStringLiteral("DADOS_ANALOGICOS:");
        for (int r = 0; r <= n; ++r) l << LinhaNumeros(p, r, VariaveisAnalogicas);
        l << QString() << QStringLiteral("DADOS:") << TitulosDados;
        for (int r = 0; r <= n; ++r) l << LinhaNumeros(p, r, VariaveisDados);
    }
    return l.join(FimLinha) + FimLinha;
}

bool Utf8Valido(const QByteArray& bytes)
{
    QStringDecoder decodificador(QStringDecoder::Utf8);
    const QString texto = decodificador.decode(bytes);
    return !decodificador.hasError();
}

// An empty folder would silently mean the working directory.
bool PastaValida(const QString& pasta) { return !pasta.isEmpty() && QFileInfo(pasta).isDir(); }

bool PastaExiste(const QString& caminho) { return PastaValida(PastaDoCaminho(caminho)); }

// What the test file has no place for goes in a note beside it: a degrees test's openings are
// angles ([Teste]), and the job the test was run for ([Trabalho], UTF-8). A test with neither
// leaves no note (an old one goes).
const std::array<std::pair<int, const char*>, 4> CamposTrabalho{{{C::Cliente, "Cliente"},
                                                                 {C::Cabecote, "Cabecote"},
                                                                 {C::Porta, "Porta"},
                                                                 {C::Operador, "Operador"}}};

void GravaNotaTeste(const QString& caminho, const C::CamposSlot& campos)
{
    const QString nota = CaminhoNotaTeste(caminho);
    const bool graus = campos[C::AberturaGraus] == QLatin1String("1");
    bool trabalho = false;
    for (const auto& [campo, chave] : CamposTrabalho) trabalho = trabalho || !campos[campo].trimmed().isEmpty();
    const bool levante = !campos[C::SensorLevante].isEmpty();
    bool motor = false;
    for (const cCampoMotor& k : CamposMotor) motor = motor || !campos[size_t(k.campo)].trimmed().isEmpty();
    if (!graus && !trabalho && !levante && !motor) {
        if (QFile::exists(nota) && !QFile::remove(nota)) RegistraEvento(QStringLiteral("Nota antiga não removida: ") + nota);
        return;
    }
    QByteArray texto;
    if (graus) texto += "[Teste]\r\nAberturaEmGraus=1\r\n";
    if (trabalho) {
        texto += "[Trabalho]\r\n";
        // One line per value: line breaks and surrounding spaces do not survive.
        for (const auto& [campo, chave] : CamposTrabalho)
            texto += QByteArray(chave) + '=' + campos[campo].simplified().toUtf8() + "\r\n";
    }
    if (levante) {
        // The openings in the test file are the measured lifts; the plan's are here.
        texto += "[Levante]\r\n";
        texto += "Sensor=" + campos[C::SensorLevante].simplified().toUtf8() + "\r\n";
        texto += "Planejado=" + campos[C::LevantesPlanejados].simplified().toUtf8() + "\r\n";
        texto += "Tolerancia=" + campos[C::ToleranciaLevante].simplified().toUtf8() + "\r\n";
    }
    if (motor) {
        // The engine the port is for, in mm, cm² and degrees.
        texto += "[Motor]\r\n";
        for (const cCampoMotor& k : CamposMotor)
            texto += QByteArray(k.chave) + '=' + campos[size_t(k.campo)].simplified().toUtf8() + "\r\n";
    }
    QSaveFile f(nota);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) < 0 || !f.commit())
        RegistraEvento(QStringLiteral("Falha ao gravar a nota ") + nota + QStringLiteral(": ") + f.errorString());
}

// Reads the note beside a test file into its fields (a missing or foreign note changes nothing).
void LeNotaTeste(const QString& caminho, C::CamposSlot& campos)
{
    QFile f(CaminhoNotaTeste(caminho));
    if (!f.open(QIODevice::ReadOnly)) return;
    QString secao;
    for (const QByteArray& bruta : f.read(16384).split('\n')) {
        const QString l = QString::fromUtf8(bruta).trimmed();
        if (l.startsWith(QLatin1Char('[')) && l.endsWith(QLatin1Char(']'))) {
            secao = l.mid(1, l.size() - 2);
            continue;
        }
        const qsizetype igual = l.indexOf(QLatin1Char('='));
        if (igual <= 0) continue;
        const QString chave = l.left(igual).trimmed(), valor = l.mid(igual + 1).trimmed();
        if (chave == QLatin1String("AberturaEmGraus") && valor == QLatin1String("1")) campos[C::AberturaGraus] = valor;
        if (secao == QLatin1String("Motor")) {
            // Only numbers are taken: a hand-edited note cannot put text where a figure goes.
            bool numero = false;
            valor.toDouble(&numero);
            for (const cCampoMotor& k : CamposMotor)
                if (chave == QLatin1String(k.chave) && numero) campos[size_t(k.campo)] = valor.left(20);
            continue;
        }
        if (secao == QLatin1String("Levante")) {
            if (chave == QLatin1String("Sensor")) campos[C::SensorLevante] = valor.left(60);
            if (chave == QLatin1String("Planejado")) campos[C::LevantesPlanejados] = valor.left(400);
            if (chave == QLatin1String("Tolerancia")) campos[C::ToleranciaLevante] = valor.left(20);
            continue;
        }
        if (secao != QLatin1String("Trabalho")) continue;
        for (const auto& [campo, nome] : CamposTrabalho)
            if (chave == QLatin1String(nome)) campos[campo] = valor.left(200);
    }
}

QString TextoRaizDados()
{
    QString raiz = RaizDados();
    while (raiz.size() > 1 && EhSeparador(raiz.back())) raiz.chop(1);
    return QDir::toNativeSeparators(raiz);
}

} // namespace

QString EscolheArquivoCsv(const QString& pasta, cAvisos& avisos)
{
    QString caminho = avisos.DialogoArquivo(QStringLiteral("csv"), ModoDialogo::Salvar, pasta);
    if (caminho.isEmpty()) return {};
    if (!NomeDoCaminho(caminho).contains(QLatin1Char('.'))) caminho += QStringLiteral(".csv");
    if (!ArquivoExiste(caminho).isEmpty() && !avisos.Pergunta(QStringLiteral("Arquivo já existe. Deseja substituir?")))
        return {};
    return caminho;
}

ResultadoArquivo GravaArquivoTeste(cRegistrosTeste& registros, bool sobrescrever, bool serieDoTeste,
                                   const EntradasArquivoTeste& entradas, cAvisos& avisos)
{
    const int slot = registros.CorridaAtual;
    if (slot >= C::NumSlotsTeste) {
        RegistraEvento(QStringLiteral("Gravação de teste pedida para o slot %1").arg(slot));
        avisos.MostraAviso(ErroGravar, 6);
        return ResultadoArquivo::Falhou;
    }
    C::CamposSlot& campos = registros.DadosTeste[slot];
    const bool csv = registros.ExportandoCsv;
    // A rewrite keeps the factors the test was measured with; a new test takes today's.
    const bool fatoresDoSlot = !csv && sobrescrever && !TiraEspacos(campos[C::FatorCorrecao]).isEmpty();
    const QString fatores = fatoresDoSlot ? ListaDoSlot(campos[C::FatorCorrecao]) : ListaFatores(entradas.FatoresOrificio);
    const QString serie = !csv && serieDoTeste ? campos[C::Serie] : entradas.NumeroSerie;

    bool naRaiz = false;
    for (;;) {
        QString caminho;
        if (csv) {
            caminho = EscolheArquivoCsv(registros.PastaInicialDialogo, avisos);
            if (caminho.isEmpty()) return ResultadoArquivo::Cancelado;
        } else {
            QString pasta = campos[C::Pasta];
            if (!pasta.isEmpty() && !EhSeparador(pasta.back())) pasta += QLatin1Char('/');
            // Once moved to the data root the name may belong to another test there: number it.
            if ((!sobrescrever || naRaiz) && PastaValida(pasta)) {
                int voltas = 0;
                while (!ArquivoExiste(pasta + campos[C::NomeArquivo]).isEmpty()) {
                    if (++voltas > MaximoRenumeracoes) {
                        avisos.MostraAviso(ErroGravar, 6);
                        return ResultadoArquivo::Falhou;
                    }
                    campos[C::NomeArquivo] = ProximoNome(campos[C::NomeArquivo]);
                }
            }
            caminho = pasta + campos[C::NomeArquivo];
        }

        if (!PastaExiste(caminho)) {
            if (naRaiz) {
                RegistraEvento(QStringLiteral("Pasta inexistente ao gravar ") + caminho);
                avisos.MostraAviso(ErroGravar + FimLinha + QStringLiteral("Pasta inválida!!"), 6);
                return ResultadoArquivo::Falhou;
            }
            campos[C::Pasta] = RaizDados();
            registros.PastaInicialDialogo = RaizDados();
            naRaiz = true;
            const QString pergunta = ErroGravar + FimLinha + QStringLiteral("Pasta inválida!!") + FimLinha +
                                     QStringLiteral("Clique em OK para o arquivo ser gravado em '") + TextoRaizDados() +
                                     QStringLiteral("'.  Verifique a consistência da pasta escolhida anteriormente!!!");
            if (!avisos.Pergunta(pergunta)) return ResultadoArquivo::Cancelado;
            continue;
        }

        registros.LembraPasta(caminho);
        const cGravacaoTexto gravacao =
            GravaTexto(caminho, TextoArquivo(registros, slot, csv, fatores, serie), CaracteresInvalidos::Substitui);
        if (gravacao.estado == cGravacaoTexto::CodificacaoIndisponivel) {
            avisos.MostraAviso(ErroGravar + FimLinha + QStringLiteral("Codificação Windows-1252 indisponível."), 6);
            return ResultadoArquivo::Falhou;
        }
        if (!gravacao.Ok()) {
            RegistraEvento(QStringLiteral("Falha ao gravar ") + caminho + QStringLiteral(": ") + gravacao.erro);
            avisos.MostraAviso(ErroGravar + FimLinha + QStringLiteral("Codigo: ") + QString::number(gravacao.codigo), 6);
            return ResultadoArquivo::Falhou;
        }
        const QString& trocados = gravacao.trocados;
        RegistraEvento(QStringLiteral("Gravou ") + caminho);
        if (!csv) GravaNotaTeste(caminho, campos);
        if (!csv && !fatoresDoSlot) campos[C::FatorCorrecao] = TiraEspacos(fatores);
        if (!trocados.isEmpty())
            avisos.Mensagem(QStringLiteral("Os caracteres ") + trocados +
                            QStringLiteral(" não existem na codificação do arquivo e foram gravados como \"?\"."));
        return ResultadoArquivo::Concluido;
    }
}

bool LeLinhasArquivoTeste(const QString& caminho, QStringList& linhas, QString& erro, bool* terminado)
{
    QByteArray bytes;
    if (!LeBytesArquivoTeste(caminho, bytes, erro)) return false;
    return DivideLinhasArquivoTeste(bytes, linhas, erro, terminado);
}

bool LeBytesArquivoTeste(const QString& caminho, QByteArray& bytes, QString& erro)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        erro = QStringLiteral("Não foi possível abrir o arquivo.");
        return false;
    }
    bytes = arquivo.read(TamanhoMaximo + 1);
    if (arquivo.error() != QFileDevice::NoError) {
        erro = QStringLiteral("Falha na leitura do arquivo.");
        return false;
    }
    return true;
}

bool DivideLinhasArquivoTeste(const QByteArray& bytes, QStringList& linhas, QString& erro, bool* terminado)
{
    if (bytes.isEmpty()) {
        erro = QStringLiteral("O arquivo está vazio.");
        return false;
    }
    if (bytes.size() > TamanhoMaximo) {
        erro = QStringLiteral("O arquivo passa de 1 MiB e não é um arquivo de teste.");
        return false;
    }
    bool altos = false;
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n') {
            erro = QStringLiteral("O arquivo contém dados binários e não é um arquivo de teste.");
            return false;
        }
        altos = altos || u >= 0x80;
    }
    // Every test file holds "Â" followed by a letter, which is never valid UTF-8; a file that
    // decodes as UTF-8 was re-saved by another program.
    if (bytes.startsWith("\xEF\xBB\xBF") || (altos && Utf8Valido(bytes))) {
        erro = QStringLiteral("O arquivo foi salvo em UTF-8; arquivos de teste usam a codificação Windows-1252.");
        return false;
    }
    if (!bytes.contains("\r\n")) {
        erro = QStringLiteral("As linhas do arquivo não terminam em CR LF.");
        return false;
    }
    QStringDecoder decodificador(Codificacao);
    if (!decodificador.isValid()) {
        erro = QStringLiteral("Codificação Windows-1252 indisponível.");
        return false;
    }
    QString texto = decodificador.decode(bytes);
    if (decodificador.hasError()) {
        erro = QStringLiteral("O arquivo não está na codificação Windows-1252.");
        return false;
    }
    // Files cut short, or saved without the last line end, still read up to their last byte.
    const bool fimDeLinha = texto.endsWith(FimLinha);
    if (terminado) *terminado = fimDeLinha;
    if (fimDeLinha) texto.chop(2);
    linhas = texto.split(FimLinha);
    JuntaNotas(linhas);
    return true;
}

bool PreencheCabecalho(std::span<const QString> linhas, cRegistrosTeste::CamposSlot& campos)
{
    const struct {
        const char16_t* chave;
        int campo;
    } chaves[] = {{u"PRESSAO_ABS", C::PressaoAbs},
                  {u"TEMPERATURA", C::Temperatura},
                  {u"MODO", C::Modo},
                  {u"DATA DA CRIACAO", C::DataCriacao},
                  {u"DATA DA MODIFICACAO", C::DataModificacao},
                  {u"TIPO", C::Tipo},
                  {u"DIÂMETRO_VALVULA", C::DiametroValvula},
                  {u"DIÂMETRO_HASTE", C::DiametroHaste},
                  {u"ÁREA_VÁLVULA", C::AreaValvula},
                  {u"FATOR_CORREÇÃO", C::FatorCorrecao},
                  {u"SERIAL", C::Serie}};
    for (const auto& c : chaves) {
        const QString valor = ValorDoCabecalho(linhas, QString::fromUtf16(c.chave));
        if (valor.isEmpty()) return false;
        campos[c.campo] = valor;
    }
    const QString notas = ValorDoCabecalho(linhas, QStringLiteral("NOTAS"));
    campos[C::Notas] = TiraEspacos(notas).isEmpty() ? QStringLiteral("Sem notas") : EscapaQuebras(notas);
    return true;
}

ResultadoArquivo CarregaArquivoTeste(cRegistrosTeste& registros, const EntradasArquivoTeste& entradas,
                                     cAvisos& avisos)
{
    (void)entradas;
    QString caminho = registros.ArquivoPendente;
    registros.ArquivoPendente.clear();
    if (caminho.isEmpty())
        caminho = avisos.DialogoArquivo(QStringLiteral("stf"), ModoDialogo::Abrir, registros.PastaInicialDialogo);
    if (caminho.isEmpty() || ArquivoExiste(caminho).isEmpty()) return ResultadoArquivo::Cancelado;
    registros.LembraPasta(caminho);
    QByteArray bytes;
    QString erro;
    if (!LeBytesArquivoTeste(caminho, bytes, erro)) {
        RegistraEvento(QStringLiteral("Arquivo de teste recusado: ") + caminho + QLatin1Char(' ') + erro);
        avisos.MostraAviso(ErroCarregar + FimLinha + erro, 4);
        return ResultadoArquivo::Falhou;
    }
    return CarregaBytesArquivoTeste(registros, bytes, caminho, avisos);
}

ResultadoArquivo CarregaBytesArquivoTeste(cRegistrosTeste& registros, const QByteArray& bytes, const QString& caminho,
                                          cAvisos& avisos)
{
    auto falha = [&](const QString& detalhe) {
        RegistraEvento(QStringLiteral("Arquivo de teste recusado: ") + caminho + QLatin1Char(' ') + detalhe);
        avisos.MostraAviso(detalhe.isEmpty() ? ErroCarregar : ErroCarregar + FimLinha + detalhe, 4);
        return ResultadoArquivo::Falhou;
    };
    // Odd rows load as earlier versions loaded them; the event log says where they were.
    QStringList estranhas;
    auto anota = [&](LeituraLinha lida, qsizetype indice) {
        if (lida == LeituraLinha::Incompleta) estranhas << QString::number(indice + 1) + QStringLiteral(" (faltam valores)");
        if (lida == LeituraLinha::NaoNumerica) estranhas << QString::number(indice + 1) + QStringLiteral(" (valor não numérico)");
    };
    const int alvo = registros.CorridaAtual;
    if (alvo >= C::NumSlotsTeste) return falha({});

    QStringList linhas;
    QString erro;
    bool terminado = true;
    if (!DivideLinhasArquivoTeste(bytes, linhas, erro, &terminado)) return falha(erro);

    std::array<QString, C::NumLinhasCabecalho> cabecalho;
    for (qsizetype i = 0; i < std::min<qsizetype>(linhas.size(), C::LinhasCabecalhoLidas); ++i) cabecalho[i] = linhas.at(i);
    // Everything is parsed into a record of its own that starts empty: nothing of the test
    // loaded before (its analog values, a field this file lacks) can end up in this one. The
    // tables change only when the file loads.
    C::CamposSlot campos{};
    if (!PreencheCabecalho(cabecalho, campos))
        return falha(terminado ? QString() : QStringLiteral("O arquivo está incompleto: a última linha não termina em CR LF."));
    auto pontos = std::make_unique<C::PontosSlot>();
    for (auto& variavel : *pontos) variavel.fill(0.0);

    const auto achaSecao = [&](const QString& titulo) {
        for (qsizetype k = 0; k < linhas.size(); ++k)
            if (Normaliza(linhas.at(k)) == titulo) return k;
        return qsizetype(-1);
    };
    const qsizetype secaoDados = achaSecao(QStringLiteral("DADOS:"));
    if (secaoDados < 0) {
        RegistraEvento(QStringLiteral("Arquivo de teste sem DADOS: ") + caminho);
        avisos.MostraAviso(ErroInvalido, 2);
        return ResultadoArquivo::Falhou;
    }
    const qsizetype secaoAnalogica = achaSecao(QStringLiteral("DADOS_ANALOGICOS:"));
    if (secaoAnalogica >= 0) {
        // The last line of the file is never an analog row; the empty line the writer puts
        // before "DADOS:" is read as one more (all zeros), except past the table's last row,
        // where refusing it would make a test of 21 rows unloadable once written.
        int linha = 0;
        for (qsizetype k = secaoAnalogica + 1; k < linhas.size() - 1; ++k) {
            if (Normaliza(linhas.at(k)) == QLatin1String("DADOS:")) break;
            if (linha > C::UltimaLinha && linhas.at(k).trimmed().isEmpty()) continue;
            if (linha > C::UltimaLinha) return falha({});
            anota(LeLinhaAnalogica(linhas.at(k), *pontos, linha), k);
            ++linha;
        }
    }

    // Every line after the column titles is a row, an empty one included.
    int linhasDados = 0;
    for (qsizetype k = secaoDados + 2; k < linhas.size(); ++k) {
        if (linhasDados > C::UltimaLinha) return falha({});
        anota(LeLinhaDados(linhas.at(k), *pontos, linhasDados), k);
        ++linhasDados;
    }
    // A file cut short: its last row may be cut too, whatever it reads as.
    if (!terminado && linhas.size() > secaoDados + 2 && estranhas.isEmpty())
        estranhas << QString::number(linhas.size()) + QStringLiteral(" (arquivo cortado)");
    // A data section with only its titles leaves the slot empty.
    const int ultimo = std::max(0, linhasDados - 1);
    campos[C::Pasta] = PastaDoCaminho(caminho);
    campos[C::NomeArquivo] = NomeDoCaminho(caminho);
    LeNotaTeste(caminho, campos);

    registros.LinhasCabecalho = cabecalho;
    // The staging slot and the target take the file's record whole.
    for (const int slot : {int(C::SlotCarga), alvo}) {
        registros.DadosTeste[slot] = campos;
        registros.PontosTeste[slot] = *pontos;
        registros.UltimoPonto[slot] = ultimo;
    }
    RegistraEvento(QStringLiteral("Carregou ") + caminho);
    if (!estranhas.isEmpty()) {
        RegistraEvento(QStringLiteral("Linhas lidas como zero ou -100000: ") + estranhas.join(QStringLiteral(", ")));
        // Loaded as always, but the operator hears which rows could not be read, in one line.
        QStringList numeros;
        for (const QString& e : estranhas) numeros << e.section(QLatin1Char(' '), 0, 0);
        avisos.MostraAviso(QStringLiteral("Linhas do arquivo que não puderam ser lidas (valores ausentes ou não "
                                          "numéricos, lidos como zero): ") +
                               numeros.join(QStringLiteral(", ")),
                           6);
    }
    return ResultadoArquivo::Concluido;
}

QString CaminhoNotaTeste(const QString& caminhoTeste) { return caminhoTeste + QStringLiteral(".ini"); }

QString TextoArquivoTeste(const cRegistrosTeste& registros, int slot)
{
    if (slot < 0 || slot >= C::NumSlotsTeste) return {};
    const C::CamposSlot& c = registros.DadosTeste[slot];
    return TextoArquivo(registros, slot, false, ListaDoSlot(c[C::FatorCorrecao]), c[C::Serie]);
}

LeituraLinha LeLinhaAnalogica(const QString& texto, cRegistrosTeste::PontosSlot& pontos, int linha)
{
    return LeLinha(texto, pontos, linha, VariaveisAnalogicas);
}

LeituraLinha LeLinhaDados(const QString& texto, cRegistrosTeste::PontosSlot& pontos, int linha)
{
    return LeLinha(texto, pontos, linha, VariaveisDados);
}

QString ValorDoCabecalho(std::span<const QString> linhas, const QString& chave)
{
    const QString k = chave.toUpper();
    const bool notas = k == QLatin1String("NOTAS");
    const auto valor = [&](const QString& linha) {
        // The notes run to the line's last " ; ", so a ";" typed in them survives.
        const QString t = TiraEspacosInicio(linha);
        if (notas && t.toUpper().startsWith(QLatin1String("NOTAS ;"))) {
            const QString resto = t.mid(7);
            const qsizetype fim = resto.lastIndexOf(Separador);
            if (fim >= 0) return fim == 0 ? QStringLiteral(" ") : resto.left(fim);
        }
        const QString v = ValorEntreSeparadores(linha);
        return v.isEmpty() ? QStringLiteral(" ") : v;
    };
    const auto n = std::min<std::size_t>(linhas.size(), C::LinhasCabecalhoLidas);
    for (std::size_t i = 0; i < n; ++i)
        if (TiraEspacosInicio(linhas[i]).toUpper().startsWith(k)) return valor(linhas[i]);
    // Older or hand-edited files may carry the key elsewhere in the line; the notes never
    // supply another key's value.
    for (std::size_t i = 0; i < n; ++i) {
        if (!linhas[i].toUpper().contains(k)) continue;
        if (!notas && EhLinhaNotas(linhas[i])) continue;
        return valor(linhas[i]);
    }
    return {};
}

QString ValorEntreSeparadores(const QString& linha)
{
    const qsizetype primeiro = linha.indexOf(QLatin1Char(';'));
    if (primeiro < 0) return {};
    const qsizetype segundo = linha.indexOf(QLatin1Char(';'), primeiro + 1);
    if (segundo < 0) return {};
    return TiraEspacos(linha.mid(primeiro + 1, segundo - primeiro - 1));
}

QString NumeroInvariante(double valor)
{
    if (!std::isfinite(valor) || valor == 0) return QStringLiteral(" 0");
    QString texto = QString::number(valor, 'g', 15);
    texto.replace(QLatin1Char('e'), QLatin1Char('E'));
    if (texto.startsWith(QLatin1String("0.")))
        texto.remove(0, 1);
    else if (texto.startsWith(QLatin1String("-0.")))
        texto.remove(1, 1);
    return valor < 0 ? texto : QLatin1Char(' ') + texto;
}

QString ProximoNome(const QString& nome)
{
    const qsizetype tamanho = nome.size();
    const double numero = tamanho >= 7 ? LeNumero(nome.mid(tamanho - 7, 3)) : NaoNumero;
    if (numero == NaoNumero) return nome.left(std::max<qsizetype>(0, tamanho - 4)) + QStringLiteral("_001.stf");
    const qint64 proximo = qint64(std::trunc(numero)) + 1;
    const QString digitos = QStringLiteral("000") + QString::number(proximo);
    return nome.left(std::max<qsizetype>(0, tamanho - 7)) + digitos.right(proximo > 999 ? 4 : 3) +
           QStringLiteral(".stf");
}

