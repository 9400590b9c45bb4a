/*
 * Holds the program's settings as one JSON object in an observable map, filled from initialValues
 * on first use and merged with the stored copy by loadApplicationSettings. Getters read a typed
 * value and return a fallback when the key is missing or holds another type. Each setter writes
 * one key and saves the whole object as compact JSON to the local store; some setters then emit a
 * signal. loadApplicationSettings announces the theme mode and loads the language table after the
 * merge.
 */
#include "application_settings.h"

#include "app_locale.h"
#include "local_db.h"

#include <QDebug>
#include <QJsonDocument>

namespace {

const QString languageKey = QStringLiteral("language");
const QString darkModeKey = QStringLiteral("isDarkMode");
const QString themeColorKey = QStringLiteral("themeColor");
const QString currencyKey = QStringLiteral("selectedCurrency");
const QString lastProjectKey = QStringLiteral("lastSelectedProjectId");
const QString sidebarKey = QStringLiteral("isSidebarExpanded");
const QString workHoursKey = QStringLiteral("workHoursPerDay");

// Serves both as the initial stored text and as the fallback when the stored text does not parse.
constexpr quint32 defaultThemeColor = 0xff009fe3;

QString textOr(const QString &key, const QString &fallback)
{
    const QJsonValue value = applicationSettings().value(key);
    // A value of another type falls back: a stored number under the language key gives the
    // fallback.
    return value.isString() ? value.toString() : fallback;
}

bool boolOr(const QString &key, bool fallback)
{
    const QJsonValue value = applicationSettings().value(key);
    return value.isBool() ? value.toBool() : fallback;
}

} // namespace

ObservableMap &applicationSettings()
{
    static ObservableMap map;
    // The comma expression makes the initial fill run once, on the first call.
    static const bool filled = (map.replaceAll(ApplicationSettings::initialValues()), true);
    Q_UNUSED(filled);
    return map;
}

ApplicationSettings &settings()
{
    static ApplicationSettings instance;
    return instance;
}

QJsonObject ApplicationSettings::initialValues()
{
    return {
        {QStringLiteral("askForPassword"), false},
        {languageKey, QStringLiteral("tr_TR")},
        {QStringLiteral("currencySymbol"), QStringLiteral("₺")},
        {darkModeKey, true},
        {sidebarKey, true},
        {lastProjectKey, QString()},
        {currencyKey, QStringLiteral("TRY")},
        {themeColorKey, themeColorText(defaultThemeColor)},
        {workHoursKey, 8.0},
    };
}

QString ApplicationSettings::themeColorText(quint32 argb)
{
    // Lowercase hex with no padding: 0x0A0B0C0D becomes "0xa0b0c0d".
    return QStringLiteral("0x") + QString::number(argb, 16);
}

QString ApplicationSettings::language() const
{
    return textOr(languageKey, QStringLiteral("tr_TR"));
}

bool ApplicationSettings::isDarkMode() const
{
    // The fallback only applies when the stored copy replaced the initial true with something that
    // is not a boolean.
    return boolOr(darkModeKey, false);
}

quint32 ApplicationSettings::themeColor() const
{
    const QString text = textOr(themeColorKey, QString());
    bool ok = false;
    // "0xff00ff00" reads as 0xff00ff00; text without "0x" (including an uppercase "0X"), non-hex
    // digits or a value beyond 32 bits gives the default.
    const quint32 argb = text.startsWith(QStringLiteral("0x")) ? text.mid(2).toUInt(&ok, 16) : 0;
    return ok ? argb : defaultThemeColor;
}

QString ApplicationSettings::selectedCurrency() const
{
    return textOr(currencyKey, QStringLiteral("TRY"));
}

QString ApplicationSettings::lastSelectedProjectId() const
{
    return textOr(lastProjectKey, QString());
}

bool ApplicationSettings::isSidebarExpanded() const
{
    return boolOr(sidebarKey, true);
}

double ApplicationSettings::workHoursPerDay() const
{
    const QJsonValue value = applicationSettings().value(workHoursKey);
    // isDouble holds for any JSON number, so a stored whole number such as 8 is read too.
    return value.isDouble() ? value.toDouble() : 8.0;
}

void ApplicationSettings::setLanguage(const QString &code)
{
    // No signal is emitted; selectLanguage loads the table itself.
    put(languageKey, code);
}

void ApplicationSettings::setIsDarkMode(bool dark)
{
    put(darkModeKey, dark);
    Q_EMIT themeModeChanged(dark);
}

void ApplicationSettings::setThemeColor(quint32 argb)
{
    put(themeColorKey, themeColorText(argb));
    Q_EMIT themeColorChanged(argb);
}

void ApplicationSettings::setSelectedCurrency(const QString &code)
{
    put(currencyKey, code);
}

void ApplicationSettings::setLastSelectedProjectId(const QString &projectId)
{
    put(lastProjectKey, projectId);
}

void ApplicationSettings::setIsSidebarExpanded(bool expanded)
{
    put(sidebarKey, expanded);
    Q_EMIT sidebarExpandedChanged(expanded);
}

void ApplicationSettings::put(const QString &key, const QJsonValue &value)
{
    applicationSettings().insert(key, value);
    // Each setter rewrites the whole stored object, not just its own key.
    saveApplicationSettings();
}

void ApplicationSettings::saveApplicationSettings() const
{
    const QByteArray text = QJsonDocument(applicationSettings().value()).toJson(QJsonDocument::Compact);
    // The whole object is stored under the single storeKey.
    LocalDB::instance().store().setValue(storeKey, QString::fromUtf8(text));
}

void loadApplicationSettings()
{
    const QString stored = LocalDB::instance().store().value(ApplicationSettings::storeKey).toString();
    // With nothing stored the defaults remain, and the signal and language load below still run.
    if (!stored.isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
        if (document.isObject()) {
            QJsonObject merged = applicationSettings().value();
            const QJsonObject storedMap = document.object();
            // Stored keys overwrite the defaults, defaults missing from the stored copy stay, and
            // stored keys that have no default are kept as well.
            for (auto it = storedMap.begin(); it != storedMap.end(); ++it)
                merged.insert(it.key(), it.value());
            applicationSettings().replaceAll(merged);
        } else {
            qDebug() << "Kayıtlı uygulama ayarları okunamadı; varsayılanlar kullanılıyor";
        }
    }
    // Emitted even when nothing changed, so listeners apply the theme mode at start.
    Q_EMIT settings().themeModeChanged(settings().isDarkMode());
    // Runs after the merge, so the stored language is the one loaded.
    AppLocale::loadLanguageFromJsonFile();
}
