/*
 * Draws the built-in pictures with QPainter: the user placeholder panels, the maker's strip and
 * the report header. The functions here also find, read and write the user's logo files. Loading
 * goes from a path through the checks in LeImagemLogo (exists, file size, format, side length) to
 * decoding and flattening transparency onto white. CarregaLogoUsuario then stretches the result to
 * its holder. Every failed load falls back to the built-in picture for that logo type. Writing
 * goes through QSaveFile as BMP.
 */
#include "print/logos.h"

#include "base/caminhos.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

namespace {

// Draws a filled panel with a frame of the given thickness and "Logo Usuário" centred in bold
// Arial.
QImage Quadro(QSize tamanho, const QColor& fundo, const QColor& moldura, int espessura, int pixelsFonte)
{
    QImage img(tamanho, QImage::Format_RGB32);
    img.fill(fundo);
    QPainter p(&img);
    p.setPen(QPen(moldura, espessura));
    // The pen is centred on the path, so the rectangle is inset by half its width to keep the
    // stroke inside the image. For a 2-pixel pen on 340 x 85 the rectangle is (1, 1, 338, 83), and
    // the stroke covers 0 to 2 and 338 to 340.
    p.drawRect(QRectF(espessura / 2.0, espessura / 2.0, tamanho.width() - espessura, tamanho.height() - espessura));
    QFont f;
    f.setFamilies({QStringLiteral("Arial")});
    f.setPixelSize(pixelsFonte);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("Logo Usuário"));
    return img;
}

} // namespace

// The screen placeholder at 280 x 65, with a 1-pixel frame and 18-pixel text.
QImage LogoUsuarioPadrao() { return Quadro(TamanhoFundoUsuario, QColor(176, 196, 176), QColor(40, 56, 40), 1, 18); }

// A 2-pixel frame stays visible when the page is shown reduced.
QImage HeaderUsuarioPadrao() { return Quadro({340, 85}, Qt::white, Qt::black, 2, 20); }

QImage LogoFabrica()
{
    QImage img(TamanhoLogoFabrica, QImage::Format_RGB32);
    QPainter p(&img);
    // A vertical gradient from the top row to the bottom row covers the whole image, so no prior
    // fill is needed.
    QLinearGradient fundo(0, 0, 0, img.height());
    fundo.setColorAt(0, QColor(24, 64, 120));
    fundo.setColorAt(1, QColor(10, 32, 68));
    p.fillRect(img.rect(), fundo);
    p.setRenderHint(QPainter::Antialiasing);
    // Three air streams.
    p.setPen(QPen(QColor(120, 200, 255), 3, Qt::SolidLine, Qt::RoundCap));
    // Three wavy strokes at y 14, 24.5 and 35 run from x 8 to x 44, left of the text that begins
    // at x 52.
    for (int i = 0; i < 3; ++i) {
        QPainterPath c;
        const double y = 14 + 10.5 * i;
        c.moveTo(8, y);
        c.cubicTo(20, y - 6, 30, y + 6, 44, y);
        p.drawPath(c);
    }
    QFont f;
    f.setFamilies({QStringLiteral("Arial")});
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The name in 24 pixels fills the top band up to y 32, and the 11-pixel tagline sits from y 30
    // to 46.
    p.drawText(QRect(52, 2, 186, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("KELVARTO"));
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(200, 220, 240));
    p.drawText(QRect(53, 30, 186, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Bancadas de Fluxo de Ar"));
    return img;
}

QImage HeaderRelatorio()
{
    // The 241 x 49 maker strip is stretched to 289 x 49 (width only) along the top. The caption
    // row takes y 50 to 76.
    QImage img({289, 77}, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.drawImage(QRect(0, 0, 289, 49), LogoFabrica());
    QFont f;
    f.setFamilies({QStringLiteral("Arial")});
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(10, 32, 68));
    p.drawText(QRect(2, 50, 285, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavrino - Relatório de Ensaio"));
    return img;
}

// The print holder, 340 x 85, matches HeaderUsuarioPadrao.
QSize TamanhoLogo(TipoLogo tipo) { return tipo == TipoLogo::Tela ? TamanhoFundoUsuario : QSize(340, 85); }

QImage LogoPadraoInterno(TipoLogo tipo) { return tipo == TipoLogo::Tela ? LogoUsuarioPadrao() : HeaderUsuarioPadrao(); }

QString ArquivoLogoUsuario(TipoLogo tipo)
{
    // The user's copy lives under the data root, while the installed default lives under the
    // program folder.
    return RaizDados() + (tipo == TipoLogo::Tela ? QStringLiteral("Config/ClientePic.bmp")
                                                 : QStringLiteral("Config/ClientePicPrn.bmp"));
}

QString ArquivoLogoPadrao(TipoLogo tipo)
{
    return PastaPrograma() + (tipo == TipoLogo::Tela ? QStringLiteral("Config/BarraBaseCliente.bmp")
                                                     : QStringLiteral("Config/HeaderUsuario.bmp"));
}

QImage Estica(const QImage& imagem, QSize tamanho)
{
    // A null picture stays null. One already at the target size comes back as it is, without
    // resampling.
    if (imagem.isNull()) return {};
    if (imagem.size() == tamanho) return imagem;
    return imagem.scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The checks run cheapest first: existence, file size, content format, header size, then decoding.
// Each refusal sets erro and returns a null image, and erro is left untouched on success.
QImage LeImagemLogo(const QString& caminho, QString& erro)
{
    const QFileInfo info(caminho);
    if (!info.isFile()) {
        erro = QStringLiteral("O arquivo não foi encontrado:\n") + caminho;
        return {};
    }
    if (info.size() > TamanhoMaximoArquivoLogo) {
        erro = QStringLiteral("A imagem é grande demais (mais de 20 MB). Escolha uma imagem menor.");
        return {};
    }
    QImageReader leitor(caminho);
    // The format comes from the file's bytes, so a renamed file is judged by what it holds, not by
    // its extension.
    leitor.setDecideFormatFromContent(true);
    const QByteArray formato = leitor.format().toLower();
    if (formato != "png" && formato != "jpeg" && formato != "jpg" && formato != "bmp") {
        erro = QStringLiteral("O arquivo escolhido não é uma imagem PNG, JPEG ou BMP.");
        return {};
    }
    // The size comes from the header, before any pixel is decoded.
    const QSize tamanho = leitor.size();
    if (tamanho.width() > LadoMaximoLogo || tamanho.height() > LadoMaximoLogo) {
        erro = QStringLiteral("A imagem é grande demais (mais de 8000 pixels de lado). Escolha uma imagem menor.");
        return {};
    }
    // A large picture is read reduced (the logo is kept far smaller anyway), so the reader's
    // memory guard never refuses a picture within the side limit above.
    if (tamanho.width() > LadoLeituraLogo || tamanho.height() > LadoLeituraLogo)
        leitor.setScaledSize(tamanho.scaled(LadoLeituraLogo, LadoLeituraLogo, Qt::KeepAspectRatio));
    // Room for any picture within the side limit, 16 bits a channel with alpha included
    // (8000 x 8000 x 8 bytes), where Qt's default would refuse it.
    leitor.setAllocationLimit(600);
    // After the reduction set above, a 6000 x 3000 picture arrives as 2000 x 1000.
    QImage img = leitor.read();
    if (img.isNull()) {
        erro = QStringLiteral("Não foi possível ler a imagem: ") + leitor.errorString();
        return {};
    }
    // A picture without alpha is only converted to 32-bit RGB.
    if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB32);
    // Transparent areas are paper: drawn on white, on screen and printed.
    QImage branco(img.size(), QImage::Format_RGB32);
    branco.fill(Qt::white);
    QPainter p(&branco);
    p.drawImage(0, 0, img);
    p.end();
    return branco;
}

// The reason in erro is discarded. A missing or unreadable file quietly yields the built-in
// picture.
QImage CarregaLogoUsuario(TipoLogo tipo)
{
    QString erro;
    const QString caminho = ArquivoLogoUsuario(tipo);
    if (QFileInfo::exists(caminho)) {
        const QImage img = LeImagemLogo(caminho, erro);
        // Screen logos become 280 x 65 and print logos 340 x 85.
        if (!img.isNull()) return Estica(img, TamanhoLogo(tipo));
    }
    return LogoPadraoInterno(tipo);
}

QImage CarregaLogoPadrao(TipoLogo tipo)
{
    QString erro;
    const QString caminho = ArquivoLogoPadrao(tipo);
    if (QFileInfo::exists(caminho)) {
        const QImage img = LeImagemLogo(caminho, erro);
        // The installed default is used at its own size, unlike the user's logo.
        if (!img.isNull()) return img;
    }
    return LogoPadraoInterno(tipo);
}

bool GravaImagemLogo(const QImage& imagem, const QString& caminho, QString& erro)
{
    if (imagem.isNull()) {
        erro = QStringLiteral("Não há imagem para gravar.");
        return false;
    }
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath())) {
        erro = QStringLiteral("Não foi possível criar a pasta de ") + caminho;
        return false;
    }
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        erro = QStringLiteral("Não foi possível gravar ") + caminho + QStringLiteral(": ") + arquivo.errorString();
        return false;
    }
    // The picture goes into QSaveFile's temporary file, and commit renames it over the target. On
    // any failure cancelWriting drops the temporary, and the old file is left as it was.
    if (!imagem.save(&arquivo, "BMP") || !arquivo.commit()) {
        arquivo.cancelWriting();
        erro = QStringLiteral("Não foi possível gravar ") + caminho + QStringLiteral(".");
        return false;
    }
    return true;
}
