/*
 * Keeps the loaded language table in an observable map and mirrors its text entries into a plain
 * hash, which getLang reads. Loading takes the language code from the settings, checks it against
 * the language list, reads "<folder>/<code>.json" and replaces the map's content, and the mirror
 * is rebuilt from the map's changed signal. selectLanguage stores the code, sets the default
 * QLocale and then loads.
 */
#include "app_locale.h"

#include "application_settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>

namespace {

// Turkish is the only code whose missing table clears the loaded one.
const QString turkish = QStringLiteral("tr_TR");

// The text entries of the loaded table, kept in step with `lang` so that a lookup neither
// allocates nor goes through JSON values. Entries that are not texts count as absent.
QHash<QString, QString> &texts()
{
    static QHash<QString, QString> table;
    return table;
}

QString &folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

ObservableMap &lang()
{
    static ObservableMap table;
    // The lambda runs once, on the first call, so the mirror is connected only once however often
    // lang() is called.
    static const bool mirrored = [] {
        // Connected first, so that every other listener already reads the new texts.
        QObject::connect(&table, &ObservableBase::changed, &table, [] {
            QHash<QString, QString> entries;
            // The hash is rebuilt whole on each change; entries that are not strings are dropped,
            // so getLang falls back to the default for them.
            const QJsonObject &content = table.value();
            for (auto it = content.begin(); it != content.end(); ++it) {
                if (it->isString())
                    entries.insert(it.key(), it->toString());
            }
            texts() = std::move(entries);
        });
        return true;
    }();
    Q_UNUSED(mirrored);
    return table;
}

const QList<AppLocale::Language> &AppLocale::languages()
{
    static const QList<Language> list{
        {QStringLiteral("tr_TR"), QStringLiteral("Türkçe")},
        {QStringLiteral("en_US"), QStringLiteral("English")},
        {QStringLiteral("es_ES"), QStringLiteral("Español")},
        {QStringLiteral("de_DE"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr_FR"), QStringLiteral("Français")},
        {QStringLiteral("az_AZ"), QStringLiteral("Azərice")},
    };
    return list;
}

std::function<QString(const QString &, const QString &)> AppLocale::lookup()
{
    // Each call makes a fresh AppLocale, which holds nothing, so the function reads whichever
    // table is loaded at the time of the call.
    return [](const QString &text, const QString &key) { return AppLocale().getLang(text, key); };
}

QString AppLocale::getLang(const QString &defaultText, const QString &key) const
{
    const QHash<QString, QString> &table = texts();
    const auto it = table.constFind(key);
    // With an empty table, as for Turkish, every key is missing and every default is returned.
    return it == table.constEnd() ? defaultText : *it;
}

void AppLocale::loadLanguageFromJsonFile()
{
    const QString code = settings().language();
    const auto &known = languages();
    // An unknown stored code is logged and leaves the loaded table as it is.
    if (std::none_of(known.begin(), known.end(), [&code](const Language &l) { return l.code == code; })) {
        qDebug().noquote() << "Bilinmeyen dil kodu:" << code;
        return;
    }
    QFile file(tableFolder() + u'/' + code + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing Turkish file clears the table so the defaults show; a missing table for
        // another language keeps the previous texts.
        if (code == turkish)
            lang().replaceAll({});
        else
            qDebug().noquote() << "Dil tablosu bulunamadı:" << file.fileName();
        return;
    }
    QJsonParseError error;
    const QJsonDocument table = QJsonDocument::fromJson(file.readAll(), &error);
    // Unreadable JSON or a non-object document also keeps the loaded table.
    if (!table.isObject()) {
        qDebug().noquote() << "Dil tablosu okunamadı:" << file.fileName() << error.errorString();
        return;
    }
    // Goes through lang(), so the mirror is connected before the content is replaced.
    lang().replaceAll(table.object());
}

void AppLocale::selectLanguage(const QString &code)
{
    // Stored first, because loadLanguageFromJsonFile reads the code back from the settings; in the
    // other order the old language would load.
    settings().setLanguage(code);
    // "en_US" splits into "en" and "US"; a code with no underscore gives an empty country.
    const QString language = code.section(u'_', 0, 0);
    const QString country = code.section(u'_', 1, 1);
    QLocale::setDefault(QLocale(QLocale::codeToLanguage(language), QLocale::codeToTerritory(country)));
    loadLanguageFromJsonFile();
}

QString AppLocale::tableFolder()
{
    const QString &folder = folderOverride();
    // An empty override means the default folder, so setTableFolder with an empty string restores
    // it.
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/assets/locale")
                            : folder;
}

void AppLocale::setTableFolder(const QString &folder)
{
    folderOverride() = folder;
}
