// The user's logos (screen and print), the maker's logo strip and the report header: the
// built-in pictures, where the user's files live, and reading and writing them safely.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Holder sizes.
inline constexpr QSize TamanhoFundoUsuario{280, 65};  // the screen logo as kept
inline constexpr QSize TamanhoLogoCliente{279, 65};   // the screen logo as shown
inline constexpr QSize TamanhoLogoFabrica{241, 49};   // the maker's strip
// Files larger than this, or pictures wider or taller than this, are refused.
inline constexpr qint64 TamanhoMaximoArquivoLogo = 20LL * 1024 * 1024;
inline constexpr int LadoMaximoLogo = 8000;
// Pictures with a longer side are read reduced to it.
inline constexpr int LadoLeituraLogo = 2000;

enum class TipoLogo { Tela, Impressao };

// Built-in pictures, drawn here so a fresh installation needs no files.
QImage LogoUsuarioPadrao();   // grey-green panel, "Logo Usuário", 280 x 65
QImage HeaderUsuarioPadrao(); // white panel, black frame, "Logo Usuário", 340 x 85
QImage LogoFabrica();         // the maker's strip, 241 x 49
QImage HeaderRelatorio();     // the application's report header, 289 x 77

QSize TamanhoLogo(TipoLogo tipo);
QImage LogoPadraoInterno(TipoLogo tipo);
// The user's saved logo under the data root ("Config/ClientePic.bmp", "Config/ClientePicPrn.bmp").
QString ArquivoLogoUsuario(TipoLogo tipo);
// The installed default in the program's folder ("Config/BarraBaseCliente.bmp",
// "Config/HeaderUsuario.bmp").
QString ArquivoLogoPadrao(TipoLogo tipo);

// The picture stretched to the size (aspect not kept).
QImage Estica(const QImage& imagem, QSize tamanho);

// Reads a PNG, JPEG or BMP picture, refusing a file that is not one of those, is larger than
// 20 MB, or is wider or taller than 8000 pixels. On refusal: a null image and a Portuguese
// reason in erro.
QImage LeImagemLogo(const QString& caminho, QString& erro);

// The user's saved logo, stretched to its holder; the built-in one when there is none or it
// cannot be read.
QImage CarregaLogoUsuario(TipoLogo tipo);
// The default picture: the installed file when readable, else the built-in one.
QImage CarregaLogoPadrao(TipoLogo tipo);

// Saves the picture as a bitmap, creating the folder; the old file stays whole until the new
// one is completely written. False with a reason when it fails.
bool GravaImagemLogo(const QImage& imagem, const QString& caminho, QString& erro);
