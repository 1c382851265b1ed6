// Shared text, number, colour and log helpers used by the whole program.
#pragma once

#include <QColor>
#include <QLocale>
#include <QString>

// 1 when the user's decimal separator is ",", 3 when it is "."; 0 before start-up sets it.
// Conversions use "," only for 1.
extern unsigned char SeparadorDecimal;

// Value returned by LeNumero for text that is not a number.
inline constexpr double NaoNumero = -100000.0;

// Number to text in the user's notation; casas = -1 chooses the decimals from the magnitude.
QString FormataNumero(double valor, int casas);

// Text to number accepting either separator; NaoNumero when it is not a number.
// The first overload leaves the normalised text (trimmed, separator replaced) in texto.
double LeNumero(QString& texto);
double LeNumero(const QString& texto);

// True when the text converts to a number in the user's notation.
bool NumeroValido(const QString& texto);

enum class ItemLocal { SeparadorDecimal };
// One locale item as text; empty when the locale has none.
QString LeInfoLocal(const QLocale& localidade, ItemLocal item);
// Sets SeparadorDecimal from a locale (start-up uses the system locale).
void DefineSeparadorDecimal(const QLocale& localidade);

// Colours are written as the classic 0x00BBGGRR values; system colour references have the top
// bit set and their low byte names a system element.
QColor CorVB(quint32 cor);
// RGB value (0x00BBGGRR) of a colour that may be a system colour reference; -1 when unknown.
qint64 CorDoSistema(quint32 cor);

// Short form of an 11-character product code ("017.302.093" -> "17.302.93").
QString CodigoCurto(const QString& codigo);

// Swaps CR <-> "Õ" and LF <-> "Ò" so a note fits one line of a file; its own inverse.
QString EscapaQuebras(const QString& texto);

// Colours (0x00BBGGRR).
inline constexpr quint32 CorVerde = 0x8000;
inline constexpr quint32 CorVermelha = 0xFF;
inline constexpr quint32 CorFundoAguardandoBanco = 0xFFFF80;
inline constexpr quint32 CorFundoAguardandoTeste = 0x00C0FFFF;

// Program title used in captions and message boxes.
inline const QString NomePrograma = QStringLiteral("Tavrino");
inline const QString TituloPrograma = QStringLiteral("Tavrino 1.52");
