/*
 * Installs Qt's Brazilian Portuguese qtbase translation, then a supplementary translator that
 * answers a few file-icon-provider texts. Both are parented to the application object. The
 * supplement forwards each request to TraducaoComplementar, which returns an empty string for any
 * text it does not know, so Qt moves on to the other installed translators.
 */
#include "base/ui/traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace {

// Texts of Qt 6 contexts that the packaged Portuguese translation does not cover.
class cTraducaoComplementar : public QTranslator
{
public:
    using QTranslator::QTranslator;
    // Claims to hold translations even though it loads no file.
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override
    {
        return TraducaoComplementar(contexto, texto);
    }
};

} // namespace

QString TraducaoComplementar(const char* contexto, const char* texto)
{
    // Only the QAbstractFileIconProvider context is answered; a null pointer or any other context
    // gives an empty string.
    if (!contexto || !texto || std::strcmp(contexto, "QAbstractFileIconProvider") != 0) return {};
    static const char* const pares[][2] = {{"Folder", "Pasta"},  {"Drive", "Unidade"}, {"File", "Arquivo"},
                                           {"Alias", "Atalho"},  {"Shortcut", "Atalho"}, {"Unknown", "Desconhecido"}};
    for (const auto& p : pares)
        if (std::strcmp(texto, p[0]) == 0) return QString::fromUtf8(p[1]);
    return {};
}

void InstalaTraducoes()
{
    auto* app = QCoreApplication::instance();
    auto* qt = new QTranslator(app);
    if (qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    // Installed last, asked first; it answers only for its own few texts.
    QCoreApplication::installTranslator(new cTraducaoComplementar(app));
}
