/*
 * Registers each .ttf file of the :/fonts resource directory once per process, logging any failure
 * and going on. It then maps the logo family name to the condensed face and sets a 14-pixel Roboto
 * as the application font.
 */
#include "shell/style/app_fonts.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>

void AppFonts::load()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QDir fonts(QStringLiteral(":/fonts"));
    for (const QString &name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0)
            qWarning().noquote() << "Yazı tipi yüklenemedi:" << name;
    }
    QFont::insertSubstitution(QString::fromLatin1(kLogoFamily), QString::fromLatin1(kCondensedFamily));
    QFont font(QStringLiteral("Roboto"));
    font.setPixelSize(14);
    QApplication::setFont(font);
}
