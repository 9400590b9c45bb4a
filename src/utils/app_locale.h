#pragma once

#include "observable_map.h"

#include <QList>
#include <QString>

#include <functional>

// Turns a text's Turkish default and its localisation key ("L208") into the text of the chosen
// language. Holds nothing; make one wherever a text is needed.
class AppLocale
{
public:
    struct Language
    {
        QString code;       // "tr_TR"
        QString nativeName; // "Türkçe"
    };

    // The selectable languages in display order.
    static const QList<Language> &languages();

    // The loaded table's text for the key, or the default when the table has none. A single hash
    // lookup: cheap enough for every text of every screen.
    QString getLang(const QString &defaultText, const QString &key) const;
    // `getLang` as a function, for the fixed tables that hold their own defaults and keys (expense
    // categories, unit codes).
    static std::function<QString(const QString &defaultText, const QString &key)> lookup();

    // Makes the table of the current language the loaded one. A missing or broken table leaves the
    // loaded one in place; Turkish needs no table, its texts are the defaults.
    static void loadLanguageFromJsonFile();

    // The language selector's choice: stores the code, makes its locale the default one and loads
    // its table.
    static void selectLanguage(const QString &code);

    // Where the tables ("<code>.json") are read: "assets/locale" beside the program unless set.
    static QString tableFolder();
    static void setTableFolder(const QString &folder);
};

// The loaded language table, key to text; empty until a table is loaded.
ObservableMap &lang();
