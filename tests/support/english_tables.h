#pragma once

#include "utils/app_locale.h"

#include <QLocale>

// Switches the program to American English with the language tables of the source tree, as the
// settings' language selector does, and back to Turkish with the built-in texts at the end of the
// scope (the table emptied, the default locale as it was).
struct EnglishTables
{
    EnglishTables()
    {
        AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
        AppLocale::selectLanguage(QStringLiteral("en_US"));
    }
    ~EnglishTables()
    {
        AppLocale::setTableFolder({});
        AppLocale::selectLanguage(QStringLiteral("tr_TR"));
        lang().replaceAll({});
        QLocale::setDefault(m_locale);
    }
    EnglishTables(const EnglishTables &) = delete;
    EnglishTables &operator=(const EnglishTables &) = delete;

private:
    QLocale m_locale;
};
