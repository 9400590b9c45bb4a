#pragma once

#include "utils/app_locale.h"

// Switches the program to American English with the language tables of the source tree, as the
// settings' language selector does, and back to Turkish at the end of the scope.
struct EnglishTables
{
    EnglishTables()
    {
        AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
        AppLocale::selectLanguage(QStringLiteral("en_US"));
    }
    ~EnglishTables()
    {
        AppLocale::selectLanguage(QStringLiteral("tr_TR"));
        AppLocale::setTableFolder({});
    }
    EnglishTables(const EnglishTables &) = delete;
    EnglishTables &operator=(const EnglishTables &) = delete;
};
