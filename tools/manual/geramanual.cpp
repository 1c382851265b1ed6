// Builds the operator's manual PDF from its Markdown source with Qt's text engine, and writes
// the page where each help section starts.
//
// In the source, a line "<!-- secao: Nome -->" marks the heading below it as the section Nome;
// a line "<!-- indice -->" is replaced by the table of contents; a picture whose file is
// missing is left out. Every top-level heading starts a new page.
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QAbstractTextDocumentLayout>

#include <cmath>
#include <cstdio>

namespace {

// Layout and page sizes below are in device pixels at this resolution, and image scaling converts
// from 96 dpi to it.
constexpr int Resolucao = 300;

// One heading as laid out: its level, its trimmed text and its 1-based page.
struct cTitulo {
    int nivel;
    QString texto;
    int pagina = 0;
};

struct cFonte {
    QString markdown;
    QHash<QString, QString> secoes; // section name -> heading text
    QStringList imagens;            // picture files referenced and present
};

// Text after the first space, so "## Ajustes da bancada" gives "Ajustes da bancada".
QString TextoTitulo(const QString& linha) { return linha.section(QLatin1Char(' '), 1).trimmed(); }

cFonte PreparaFonte(const QString& texto, const QString& pastaImagens)
{
    cFonte f;
    static const QRegularExpression marca(QStringLiteral("^<!--\\s*secao:\\s*(\\w+)\\s*-->\\s*$"));
    static const QRegularExpression imagem(QStringLiteral("^!\\[[^\\]]*\\]\\(([^)]+)\\)\\s*$"));
    // Holds a marker's name until the next line starting with '#'; a second marker before that
    // heading replaces the first.
    QString pendente;
    QStringList saida;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        const auto m = marca.match(linha);
        if (m.hasMatch()) {
            pendente = m.captured(1);
            continue;
        }
        if (!pendente.isEmpty() && linha.startsWith(QLatin1Char('#'))) {
            // A later marker with the same name replaces the earlier heading text.
            f.secoes.insert(pendente, TextoTitulo(linha));
            pendente.clear();
        }
        const auto im = imagem.match(linha);
        if (im.hasMatch()) {
            // Only the file name of the reference is kept and looked up in pastaImagens, so
            // "img/tela.png" becomes "<pasta>/tela.png". A missing file drops the whole line.
            const QString arquivo = QFileInfo(pastaImagens + QLatin1Char('/') + QFileInfo(im.captured(1)).fileName()).absoluteFilePath();
            if (!QFileInfo::exists(arquivo)) continue;
            f.imagens << arquivo;
            QString l = linha;
            // The path becomes a file URL, the same key Monta registers the picture under with
            // addResource.
            l.replace(im.capturedStart(1), im.capturedLength(1), QUrl::fromLocalFile(arquivo).toString());
            saida << l;
            continue;
        }
        saida << linha;
    }
    f.markdown = saida.join(QLatin1Char('\n'));
    return f;
}

// Lays the document out for the page; returns the page height used.
void Monta(QTextDocument& doc, const cFonte& fonte, const QString& indice, QPdfWriter& pdf, const QSizeF& pagina)
{
    // Monta runs once per contents pass, so earlier content is dropped first.
    doc.clear();
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // Laying out against the PDF device keeps font metrics the same as when painting.
    doc.documentLayout()->setPaintDevice(&pdf);
    doc.setPageSize(pagina);
    for (const QString& arquivo : fonte.imagens) {
        QImage img(arquivo);
        doc.addResource(QTextDocument::ImageResource, QUrl::fromLocalFile(arquivo), img);
    }
    QString md = fonte.markdown;
    md.replace(QStringLiteral("<!-- indice -->"), indice);
    doc.setMarkdown(md);

    // Pictures fit the page width (screens were grabbed at about 96 dpi); top-level headings
    // start a page; headings get some colour and spacing.
    QTextCursor c(&doc);
    // Tables span the text width; the contents table's page column stays narrow.
    bool primeiraTabela = true;
    // Walks only top-level frames. The contents table gets its 85/15 columns only when it is the
    // document's first table and has two columns.
    for (QTextFrame::iterator it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        auto* tabela = qobject_cast<QTextTable*>(it.currentFrame());
        if (!tabela) continue;
        QTextTableFormat tf = tabela->format();
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setCellPadding(6);
        tf.setBorderCollapse(true);
        tf.setBorderBrush(QColor(170, 170, 170));
        if (primeiraTabela && tabela->columns() == 2)
            tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 85), QTextLength(QTextLength::PercentageLength, 15)});
        primeiraTabela = false;
        tabela->setFormat(tf);
    }
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int nivel = b.blockFormat().headingLevel();
        if (nivel > 0) {
            QTextBlockFormat bf = b.blockFormat();
            // The first block is left alone, so the manual does not open with an empty page.
            if (nivel == 1 && b != doc.begin()) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            bf.setTopMargin(nivel == 1 ? 0 : 40);
            bf.setBottomMargin(20);
            c.setPosition(b.position());
            c.setBlockFormat(bf);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            QTextCharFormat cf;
            cf.setForeground(QColor(0, 60, 120));
            c.mergeCharFormat(cf);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.charFormat().isImageFormat()) continue;
            QTextImageFormat f = frag.charFormat().toImageFormat();
            const QImage img(QUrl(f.name()).toLocalFile());
            if (img.isNull()) continue;
            // Qt scales image sizes from 96 dpi to the device; sizes here are at 96 dpi.
            double largura = img.width();
            // The limit is the printable width less 20 pixels, in 96-dpi units. With an A4 width
            // of about 2008 px, (2008 − 20) × 96 / 300 ≈ 636, so a 1280-px screenshot is drawn 636
            // wide and its height is scaled by the same ratio.
            const double maxima = (pagina.width() - 20) * 96.0 / Resolucao;
            if (largura > maxima) largura = maxima;
            f.setWidth(largura);
            f.setHeight(largura * img.height() / img.width());
            c.setPosition(frag.position());
            c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(f);
        }
    }
    // Lay everything out again with the final formats.
    doc.markContentsDirty(0, doc.characterCount());

    // A heading at the foot of a page, or parted from what follows it, goes to the next page: the
    // help opens at the heading's page. Moving one shifts the rest, so look again until none is left.
    for (int volta = 0; volta < 40; ++volta) {
        // Each pass moves at most one heading; after 40 passes the layout is kept as it is.
        bool moveu = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().headingLevel() <= 0) continue;
            const double topo = doc.documentLayout()->blockBoundingRect(b).top();
            const QTextBlock seguinte = b.next();
            const double topoSeguinte =
                seguinte.isValid() ? doc.documentLayout()->blockBoundingRect(seguinte).top() : topo;
            // The heading's offset from the top of its page. With a page height of 3000, a top at
            // 8850 lies 2850 into page 3, past 90 % (2700), so it is moved.
            const double naPagina = topo - std::floor(topo / pagina.height()) * pagina.height();
            // A heading counts as separated when the block after it starts on another page; the
            // last block never does.
            const bool separado = std::floor(topoSeguinte / pagina.height()) != std::floor(topo / pagina.height());
            if (!separado && naPagina < pagina.height() * 0.9) continue;
            QTextBlockFormat bf = b.blockFormat();
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setPosition(b.position());
            c.setBlockFormat(bf);
            moveu = true;
            // Positions below this heading are stale now, so the scan restarts from the top.
            break;
        }
        if (!moveu) break;
    }
}

QList<cTitulo> Titulos(QTextDocument& doc, double alturaPagina)
{
    QList<cTitulo> t;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int nivel = b.blockFormat().headingLevel();
        if (nivel <= 0) continue;
        const QRectF r = doc.documentLayout()->blockBoundingRect(b);
        // Page = floor(top / height) + 1, the same page height that painting slices by.
        t.append({nivel, b.text().trimmed(), int(r.top() / alturaPagina) + 1});
    }
    return t;
}

QString Indice(const QList<cTitulo>& titulos)
{
    // Markdown table with the page column right-aligned.
    QString s = QStringLiteral("| Capítulo | Página |\n|---|---:|\n");
    bool primeiro = true;
    for (const cTitulo& t : titulos) {
        if (t.nivel > 2) continue;
        // Only headings of levels 1 and 2 are listed, and the first of these is the title page.
        if (primeiro) { // the title page itself
            primeiro = false;
            continue;
        }
        if (t.texto == QStringLiteral("Sumário")) continue;
        // Chapters are bold; level-2 headings are indented four spaces.
        const QString texto = t.nivel == 1 ? QStringLiteral("**%1**").arg(t.texto) : QStringLiteral("    %1").arg(t.texto);
        s += QStringLiteral("| %1 | %2 |\n").arg(texto, t.pagina > 0 ? QString::number(t.pagina) : QStringLiteral("00"));
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // Needs four arguments; a short command line exits with 2.
    if (args.size() < 5) {
        std::fprintf(stderr, "uso: geramanual <fonte.md> <pasta de imagens> <saída.pdf> <paginas.txt>\n");
        return 2;
    }
    QFile arquivo(args.at(1));
    if (!arquivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "geramanual: não abre %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const cFonte fonte = PreparaFonte(QString::fromUtf8(arquivo.readAll()), args.at(2));

    QPdfWriter pdf(args.at(3));
    pdf.setResolution(Resolucao);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Left 20, top 18, right 20, bottom 12 mm.
    pdf.setPageMargins(QMarginsF(20, 18, 20, 12), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Manual do Tavrino"));
    pdf.setCreator(QStringLiteral("Tavrino"));
    const QRectF area = pdf.pageLayout().paintRectPixels(Resolucao);
    // A 0.8 cm footer band, about 94 px, is taken off the text height, so text never reaches the
    // footer drawn below.
    const double rodape = 0.8 / 2.54 * Resolucao;
    const QSizeF pagina(area.width(), area.height() - rodape);

    // The contents' page numbers come from a layout with the contents in it, so lay out until
    // they agree.
    QTextDocument doc;
    QList<cTitulo> titulos;
    // The first pass uses a contents table with only the header row. Each later pass lays out with
    // the table built from the previous layout and stops once rebuilding it changes nothing. After
    // four passes the last layout is painted as it is.
    QString indice = Indice({});
    for (int volta = 0; volta < 4; ++volta) {
        Monta(doc, fonte, indice, pdf, pagina);
        titulos = Titulos(doc, pagina.height());
        const QString novo = Indice(titulos);
        if (novo == indice) break;
        indice = novo;
    }

    QPainter p;
    if (!p.begin(&pdf)) {
        std::fprintf(stderr, "geramanual: não grava %s\n", qPrintable(args.at(3)));
        return 1;
    }
    // Counts pages of height pagina.height(), the same slices that Titulos numbered.
    const int paginas = doc.pageCount();
    QFont fonteRodape(QStringLiteral("DejaVu Sans"), 8);
    for (int i = 0; i < paginas; ++i) {
        if (i > 0) pdf.newPage();
        p.save();
        // Shifts page i's slice of the one continuous layout to the origin; the clip stops
        // neighbouring slices from drawing.
        p.translate(0, -i * pagina.height());
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(0, i * pagina.height(), pagina.width(), pagina.height());
        p.setClipRect(ctx.clip);
        doc.documentLayout()->draw(&p, ctx);
        p.restore();
        // The title page gets no footer.
        if (i > 0) {
            p.setFont(fonteRodape);
            p.setPen(QColor(90, 90, 90));
            // The footer sits in the lower 70 % of the band, leaving a small gap under the text.
            const QRectF r(0, area.height() - rodape * 0.7, pagina.width(), rodape * 0.7);
            p.drawLine(QPointF(0, r.top()), QPointF(pagina.width(), r.top()));
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Manual do Tavrino"));
            p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas));
        }
    }
    p.end();

    QFile mapa(args.at(4));
    if (!mapa.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) return 1;
    QHash<QString, int> porTitulo;
    // With duplicate heading texts, the first one's page is used.
    for (const cTitulo& t : titulos)
        if (!porTitulo.contains(t.texto)) porTitulo.insert(t.texto, t.pagina);
    int falhas = 0;
    // Sorted so the map's line order does not depend on hash order.
    QStringList nomes = fonte.secoes.keys();
    nomes.sort();
    for (const QString& nome : nomes) {
        const QString titulo = fonte.secoes.value(nome);
        if (!porTitulo.contains(titulo)) {
            std::fprintf(stderr, "geramanual: seção %s sem título \"%s\"\n", qPrintable(nome), qPrintable(titulo));
            ++falhas;
            continue;
        }
        // One line per section: name, page, heading text.
        mapa.write(QStringLiteral("%1 %2 %3\n").arg(nome).arg(porTitulo.value(titulo)).arg(titulo).toUtf8());
    }
    mapa.write(QStringLiteral("Paginas %1\n").arg(paginas).toUtf8());
    std::printf("geramanual: %d páginas, %d seções\n", paginas, int(nomes.size()));
    // Exits 1 when any marked section's heading was not found, though the map and PDF are still
    // written.
    return falhas ? 1 : 0;
}
