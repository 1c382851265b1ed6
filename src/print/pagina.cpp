#include "print/pagina.h"

#include "base/funcoes.h"
#include "records/dadoscorrida.h"
#include "records/derivadas.h"
#include "settings/unidades.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace {

using C = cRegistrosTeste;

// A header number in the user's units; text that is not a number is printed as it stands.
QString Numero(const QString& texto, double (*converte)(double), int casas)
{
    const double v = LeNumero(texto);
    if (v == NaoNumero) return texto.trimmed();
    return FormataNumero(converte(v), casas);
}

QFont FonteTexto(int pixels)
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial")});
    f.setPixelSize(qMax(6, pixels));
    f.setBold(false);
    return f;
}

// Top line index T of a block, counted from its first line L = 0.
int LinhaTopo(int pontos, bool tabela) { return tabela ? 5 + pontos : 4; }

void Texto(QPainter& p, int x, int y, int largura, int altura, const QString& texto)
{
    const QFontMetrics fm(p.font(), p.device());
    const QString cabe = largura > 0 ? fm.elidedText(texto, Qt::ElideRight, largura) : texto;
    p.drawText(QRect(x, y, qMax(1, largura), altura), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cabe);
}

} // namespace

QVector<int> ColunasDerivadas(int variavelYE, int variavelYD)
{
    QVector<int> c;
    if (EhDerivada(variavelYE)) c.push_back(variavelYE);
    if (EhDerivada(variavelYD) && variavelYD != variavelYE) c.push_back(variavelYD);
    return c;
}

cTextosBloco TextosBloco(const cRegistrosTeste& r, int slot, bool tabela, const QVector<int>& extras)
{
    cTextosBloco t;
    if (slot < 0 || slot >= NumCurvas) return t;
    const C::CamposSlot& c = r.DadosTeste[size_t(slot)];
    QString notas = c[C::Notas];
    notas.replace(QLatin1Char('\r'), QLatin1Char('/')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.esquerda[0] = (QStringLiteral("NOTAS  : ") + notas).left(115);
    t.esquerda[1] = QStringLiteral("ÁREA VÁLVULA:   ") + Numero(c[C::AreaValvula], ConverteArea, 4) + QLatin1Char(' ') +
                    UnidadeArea;
    t.esquerda[2] = (QStringLiteral("CORREÇÃO   :   ") + c[C::FatorCorrecao]).left(65);
    t.esquerda[3] = QStringLiteral("DATA DA CRIAÇÃO :   ") + DataHoraParaTela(c[C::DataCriacao]).left(44);
    t.esquerda[4] = QStringLiteral("ARQUIVO   :   ") + c[C::NomeArquivo].left(36);
    t.direita[0] = QStringLiteral("    CONDIÇÕES DO TESTE :     ") + Numero(c[C::PressaoAbs], ConvertePressaoAtm, 1) +
                   QStringLiteral("  ") + UnidadePressaoAtm + QStringLiteral("   ") +
                   Numero(c[C::Temperatura], ConverteTemperatura, 1) + QStringLiteral("  ") + UnidadeTemperatura;
    t.direita[1] = QStringLiteral("    DIÂMETRO VÁLVULA  /  HASTE  :   ") +
                   Numero(c[C::DiametroValvula], ConverteComprimento, 3) + QLatin1Char(' ') + UnidadeComprimento +
                   QStringLiteral("  /  ") + Numero(c[C::DiametroHaste], ConverteComprimento, 3) + QLatin1Char(' ') +
                   UnidadeComprimento;
    t.direita[2] = QStringLiteral("    TIPO    :    ") + c[C::Tipo];
    t.direita[3] = QStringLiteral("    MODO    :    ") + c[C::Modo];
    if (tabela) {
        t.cabecalhoTabela = {QStringLiteral(" Nº"), QStringLiteral("Press. Teste (") + UnidadePressaoTeste + QLatin1Char(')'),
                             QStringLiteral("Levante (L/D)"),
                             QStringLiteral("Abertura (") + UnidadeComprimento + QLatin1Char(')'),
                             QStringLiteral("Fluxo (") + UnidadeFluxo + QLatin1Char(')')};
        for (int codigo : extras)
            t.cabecalhoTabela << (codigo == VarVariacao ? NomeDerivada(codigo)
                                                        : NomeDerivada(codigo) + QStringLiteral(" (") +
                                                              UnidadeDerivada(codigo) + QLatin1Char(')'));
        const int n = r.Pontos(slot);
        for (int k = 1; k <= n; ++k) {
            QStringList linha{QString::number(k), FormataNumero(ValorExibido(r, k, 27, slot), 2),
                              FormataNumero(ValorExibido(r, k, 31, slot), 2),
                              FormataNumero(ValorExibido(r, k, 29, slot), 3),
                              FormataNumero(ValorExibido(r, k, 28, slot), 2)};
            // A value that cannot be derived prints blank.
            for (int codigo : extras) {
                const double v = ValorDerivadoExibido(r, slot, codigo, k);
                linha << (std::isfinite(v) ? FormataNumero(v, codigo == VarCdValvula || codigo == VarCdCortina ? 3
                                                           : codigo == VarVariacao                         ? 1
                                                                                                            : 2)
                                           : QString());
            }
            t.linhasTabela.push_back(linha);
        }
    }
    return t;
}

QVector<int> SlotsImpressos(const cRegistrosTeste& r, const cEntradaPagina& e)
{
    QVector<int> s;
    for (int i = e.ApenasUltimo ? 0 : NumCurvas - 1; i >= 0; --i)
        if (r.Pontos(i) > 0 && e.Visivel[size_t(i)]) s.push_back(i);
    return s;
}

QSize TamanhoPagina(const QPageLayout& layout)
{
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    return {int(std::lround(mm.width() * 96.0 / 25.4)), int(std::lround(mm.height() * 96.0 / 25.4))};
}

cGeometriaPagina ComporPagina(QPainter& p, QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e)
{
    cGeometriaPagina g;
    g.pagina = pagina;
    const int W = pagina.width();
    const int H = pagina.height();
    p.save();
    p.setClipRect(QRect(0, 0, W, H));
    p.fillRect(QRect(0, 0, W, H), Qt::white);

    g.header = QRect(QPoint(30, 30), TamanhoHeader);
    g.headerUsuario = QRect(QPoint(370, 30), TamanhoHeaderUsuario);
    // Pictures are stretched to their places, whatever their own size.
    if (!e.Header.isNull()) p.drawImage(g.header, e.Header);
    if (!e.HeaderUsuario.isNull()) p.drawImage(g.headerUsuario, e.HeaderUsuario);

    p.setPen(QPen(Qt::black, 1));
    p.setFont(FonteTexto(12));
    const QDateTime agora = e.Momento.isValid() ? e.Momento : QDateTime::currentDateTime();
    // Dates read one way everywhere: dd/mm/aaaa hh:mm:ss.
    const QString impresso =
        QStringLiteral("Impresso em: ") + agora.toString(QStringLiteral("dd/MM/yyyy - HH:mm:ss"));
    // A few pixels under the notes line, so long notes never touch it.
    g.impresso = QRect(W - 300, int(std::lround(H - 59.0)), 290, 16);
    Texto(p, g.impresso.x(), g.impresso.y(), g.impresso.width(), g.impresso.height(), impresso);

    // The block stack, bottom up; its height decides where the graph ends. When the blocks
    // would leave the plot too short, the lines get closer and, failing that, the points
    // tables are left out, so the page always holds the whole report.
    const int y0 = int(std::lround(H - 74.0));
    const QVector<int> impressos = SlotsImpressos(r, e);
    auto topoPilha = [&](bool tabela) {
        int L = 0, T = -1;
        for (int s : impressos) {
            T = L + LinhaTopo(r.Pontos(s), tabela);
            L = T + 2;
        }
        return T;
    };
    bool tabela = e.ImprimirTabela;
    int passo = PassoLinha;
    if (!impressos.isEmpty()) {
        const int disponivel = y0 - 56 - 165 - AlturaMinimaPlot;
        auto cabe = [&](int passoTeste, bool comTabela) { return passoTeste * topoPilha(comTabela) <= disponivel; };
        while (passo > 9 && !cabe(passo, tabela)) --passo;
        if (!cabe(passo, tabela) && tabela) {
            tabela = false;
            g.tabelasOmitidas = true;
            passo = PassoLinha;
            while (passo > 8 && !cabe(passo, tabela)) --passo;
        }
    }
    g.passo = passo;
    const int topo = impressos.isEmpty() ? -1 : topoPilha(tabela);
    g.yGrafico = impressos.isEmpty() ? y0 + 42 : y0 - passo * topo - 56;

    // Graph: the page mode of the screen's graph engine.
    cGrafico grafico(r);
    grafico.VariavelX = quint8(e.VariavelX);
    grafico.VariavelYE = quint8(e.VariavelYE);
    grafico.VariavelYD = quint8(e.VariavelYD);
    grafico.Aparencia.CheckCurva = e.Visivel;
    grafico.Aparencia.CorCurva = e.Cor;
    grafico.Aparencia.CorCurvaD = e.CorD;
    grafico.Aparencia.EspessuraTraco = qMax(1, e.EspessuraTraco);
    grafico.Aparencia.Grade = e.Grade;
    const int tipo = qMax(2, int(std::lround(g.yGrafico / 10.0)));
    grafico.PlotaMatriz(p, QRect(0, 0, W, H), tipo);
    g.plot = grafico.Retangulo();

    // Axis captions.
    p.setPen(QPen(Qt::black, 1));
    p.setFont(FonteTexto(12));
    const QFontMetrics fm(p.font(), p.device());
    Texto(p, 90, 138, W / 2 - 100, 16, TituloEixo(r, e.VariavelYE) + QLatin1Char(' '));
    if (e.VariavelYD != VariavelNenhum) {
        const QString t = TituloEixo(r, e.VariavelYD);
        const int largura = fm.horizontalAdvance(t) + 2;
        Texto(p, W - 110 - largura, 138, largura, 16, t);
    }
    {
        const QString t = TituloEixo(r, e.VariavelX);
        const int largura = fm.horizontalAdvance(t) + 2;
        Texto(p, W / 2 - largura / 2, g.yGrafico + 25, largura, 16, t);
    }

    // Blocks.
    p.setFont(FonteTexto(int(std::lround(12.0 * passo / PassoLinha))));
    auto y = [&](int n) { return y0 - passo * n; };
    int L = 0;
    for (int s : impressos) {
        const int n = r.Pontos(s);
        const cTextosBloco t = TextosBloco(r, s, tabela, ColunasDerivadas(e.VariavelYE, e.VariavelYD));
        const int T = L + LinhaTopo(n, tabela);
        p.setPen(Qt::black);
        // The left column stops where the right one begins (its first line has the row alone).
        Texto(p, 50, y(L), W - 60, passo, t.esquerda[0]);
        for (int i = 1; i < 5; ++i) Texto(p, 50, y(L + i), 370 - 50 - 6, passo, t.esquerda[size_t(i)]);
        for (int i = 0; i < 4; ++i) Texto(p, 370, y(L + 1 + i), W - 370 - 10, passo, t.direita[size_t(i)]);
        if (tabela) {
            // Columns at fixed places; each value right-aligned under its heading. Derived
            // quantities chosen on the graph take two more places, the others moving closer.
            const int nc = int(t.cabecalhoTabela.size());
            const int base[5] = {50, 90, 250, 390, 540};
            const int junto[7] = {50, 85, 215, 320, 440, 560, 680};
            int colunas[7];
            for (int c = 0; c < nc; ++c) colunas[c] = nc > 5 ? junto[c] : base[c];
            const QFontMetrics fmb(p.font(), p.device());
            int larguras[7];
            for (int c = 0; c < nc; ++c) {
                larguras[c] = fmb.horizontalAdvance(t.cabecalhoTabela[c]) + 2;
                Texto(p, colunas[c], y(L + 5 + n), larguras[c] + 40, passo, t.cabecalhoTabela[c]);
            }
            for (int k = 1; k <= n; ++k) {
                const QStringList& linha = t.linhasTabela[k - 1];
                const int yl = y(L + 5 + n - k);
                p.drawText(QRect(colunas[0], yl, 30, passo), Qt::AlignLeft | Qt::AlignTop, linha[0]);
                for (int c = 1; c < nc; ++c)
                    p.drawText(QRect(colunas[c], yl, larguras[c], passo), Qt::AlignRight | Qt::AlignTop, linha[c]);
            }
        }
        const int lado = qMin(10, passo - 3);
        const QRect quadrado(35, y(T) + 3, lado, lado);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(e.Cor[size_t(s)]);
        p.drawRect(quadrado);
        p.setBrush(Qt::NoBrush);
        cBlocoPagina b;
        b.slot = s;
        b.linhas = T - L + 1;
        b.tabela = tabela;
        b.quadrado = quadrado;
        b.caixa = QRect(QPoint(35, y(T)), QPoint(W - 10, y(L) + passo - 1));
        g.blocos.push_back(b);
        L = T + 2;
    }
    p.restore();
    return g;
}

QImage ImagemPagina(QSize pagina, const cRegistrosTeste& r, const cEntradaPagina& e, double escala,
                    cGeometriaPagina* geometria)
{
    QImage img(QSize(int(std::lround(pagina.width() * escala)), int(std::lround(pagina.height() * escala))),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.scale(escala, escala);
    const cGeometriaPagina g = ComporPagina(p, pagina, r, e);
    if (geometria) *geometria = g;
    return img;
}

cGeometriaPagina ComporNoDispositivo(QPainter& p, const QRect& alvo, QSize pagina, const cRegistrosTeste& r,
                                     const cEntradaPagina& e)
{
    p.save();
    p.translate(alvo.topLeft());
    p.scale(double(alvo.width()) / pagina.width(), double(alvo.height()) / pagina.height());
    const cGeometriaPagina g = ComporPagina(p, pagina, r, e);
    p.restore();
    return g;
}

bool GravaPdf(const QString& caminho, const QPageLayout& layout, const cRegistrosTeste& r, const cEntradaPagina& e,
              QString& erro)
{
    // Written beside the target and renamed over it only when complete.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("Não foi possível criar o arquivo ") + caminho + QStringLiteral(": ") + arquivo.errorString();
        return false;
    }
    const QPageLayout inteira(layout.pageSize(), layout.orientation(), QMarginsF(0, 0, 0, 0));
    {
        QPdfWriter pdf(&arquivo);
        pdf.setCreator(TituloPrograma);
        pdf.setTitle(QStringLiteral("Relatório de Ensaio"));
        pdf.setPageLayout(inteira);
        QPainter p;
        if (!p.begin(&pdf)) {
            arquivo.cancelWriting();
            erro = QStringLiteral("Não foi possível gerar o PDF.");
            return false;
        }
        const QRect alvo = inteira.fullRectPixels(pdf.resolution());
        ComporNoDispositivo(p, QRect(QPoint(0, 0), alvo.size()), TamanhoPagina(inteira), r, e);
        p.end();
    }
    if (!arquivo.commit()) {
        erro = QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QStringLiteral(".");
        return false;
    }
    return true;
}

QString NomeRelatorio(const cRegistrosTeste& r, int slot, const QString& extensao)
{
    QString nome = slot >= 0 && slot < NumCurvas ? r.DadosTeste[size_t(slot)][C::NomeArquivo].trimmed() : QString();
    if (nome.endsWith(QStringLiteral(".stf"), Qt::CaseInsensitive)) nome.chop(4);
    if (nome.isEmpty()) nome = QStringLiteral("Relatorio");
    return nome + QLatin1Char('.') + extensao;
}
