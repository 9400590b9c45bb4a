/*
 * Tests the persisted settings map, the credential store when no keyring is reachable, the
 * language tables, text, money, hour and date formatting, Turkish-aware search and name order,
 * role checks and saved sort choices. The settings map, local store, language table and role list
 * are shared singletons, so init puts each back to a known state before every row. The store file
 * lives in a temporary home that initTestCase sets before LocalDB::instance() is first used. Most
 * tests are data-driven: a _data slot fills QFETCH columns and the matching slot runs once per
 * row.
 */
#include "test_program.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/local_db.h"
#include "utils/name_order.h"
#include "utils/search_text.h"
#include "utils/sort_manager.h"
#include "utils/user_permission.h"

#include <QJsonDocument>
#include <QSettings>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One list item for the SortManager tests: the name shows where the item ended up, and the date
// may be empty, an integer, a QDateTime or text.
struct Row
{
    QString name;
    // Left invalid for undated rows; sortList expects those after every dated row in both
    // directions.
    QVariant date;
};

} // namespace

// Row must be a registered metatype before a QList<Row> can travel through a QTest column. The
// macro sits outside the anonymous namespace because it specialises a template at global scope.
Q_DECLARE_METATYPE(Row)

namespace {

// Parse errors and non-object documents both give an empty object, which some rows rely on as "no
// table".
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Reduces rows to their names so a whole order can be compared in one QCOMPARE.
QStringList names(const QList<Row> &rows)
{
    QStringList list;
    for (const Row &row : rows)
        list.append(row.name);
    return list;
}

// Language tables kept in the source tree; init points AppLocale at this folder for every row.
QString sourceLocaleFolder()
{
    return QStringLiteral(CORVANA_SOURCE_DIR "/tests/utils_prefs/locale");
}

} // namespace

class TestUtilsPrefs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void loadApplicationSettings_data();
    void loadApplicationSettings();
    void gettersFallBack_data();
    void gettersFallBack();
    void themeColorRoundTrips_data();
    void themeColorRoundTrips();
    void settersSaveWholeMap();

    void credentialsWithoutKeyringAreNotStored();
    void clearRemovesEveryKey();

    void getLang_data();
    void getLang();
    void selectingLanguageSwitchesTable();
    void badLanguageKeepsTable_data();
    void badLanguageKeepsTable();

    void capitalize_data();
    void capitalize();
    void searchFold_data();
    void searchFold();
    void currency_data();
    void currency();
    void hours_data();
    void hours();
    void formatDate_data();
    void formatDate();

    void hasPermission_data();
    void hasPermission();
    void roleListOrder();

    void sortList_data();
    void sortList();
    void nameOrder_data();
    void nameOrder();
    void sortPreference_data();
    void sortPreference();

private:
    // Temporary home for the INI store, alive for the whole run so every test writes to the same
    // file.
    QTemporaryDir m_home;
};

void TestUtilsPrefs::initTestCase()
{
    // A temporary directory that could not be created would send every write to an unknown place,
    // so the run stops here.
    QVERIFY(m_home.isValid());
    // No keyring can answer here: the keyring case has its own test inside a private session.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvana-no-bus");
    // Must come before LocalDB::instance() first opens its QSettings, or the store would be
    // created under the real user profile; the next check proves the order held.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_home.path());
    QVERIFY(LocalDB::instance().store().fileName().startsWith(m_home.path()));
}

void TestUtilsPrefs::init()
{
    // Empties the store so a value written by one row can never be read back by the next.
    LocalDB::instance().store().clear();
    // Puts the in-memory map back to its defaults; clearing the store alone would not reset what
    // the running program holds.
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    // An empty table makes getLang return the Turkish default text for every key.
    lang().replaceAll({});
    // Some tests point AppLocale at a temporary folder; this sends the next test back to the
    // source tables.
    AppLocale::setTableFolder(sourceLocaleFolder());
    // With no roles, hasPermission grants every key, so earlier role changes cannot leak into
    // later tests.
    setUserRoles({});
}

void TestUtilsPrefs::loadApplicationSettings_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("errorText");

    // A null QString means nothing is written to the store, unlike an empty string, which would be
    // stored. With nothing stored the loader starts in dark mode.
    QTest::newRow("nothing stored") << QString() << true << "tr_TR"
                                    << "Hata";
    // A stored null counts as light, which differs from a key that is absent altogether.
    QTest::newRow("dark mode null") << R"({"isDarkMode":null})" << false << "tr_TR"
                                    << "Hata";
    QTest::newRow("light") << R"({"isDarkMode":false})" << false << "tr_TR"
                           << "Hata";
    // Only the language is given: dark mode falls back as if nothing were stored, and the English
    // table is loaded, so the error text reads "Error".
    QTest::newRow("language only") << R"({"language":"en_US"})" << true << "en_US"
                                   << "Error";
    // Valid JSON that is not an object, and text that is not JSON, both load exactly like an empty
    // store.
    QTest::newRow("not an object") << "[1, 2]" << true << "tr_TR"
                                   << "Hata";
    QTest::newRow("not json") << "{broken" << true << "tr_TR"
                              << "Hata";
}

void TestUtilsPrefs::loadApplicationSettings()
{
    QFETCH(QString, stored);
    QFETCH(bool, dark);
    QFETCH(QString, language);
    QFETCH(QString, errorText);
    // Writes the row's raw text under the key the loader reads, skipping the setters so malformed
    // content can reach it.
    if (!stored.isNull())
        LocalDB::instance().store().setValue(ApplicationSettings::storeKey, stored);
    // The spy has to exist before the load, because the load emits the theme signal exactly once,
    // even when the mode did not change.
    QSignalSpy themeMode(&settings(), &ApplicationSettings::themeModeChanged);

    ::loadApplicationSettings();

    QCOMPARE(settings().isDarkMode(), dark);
    QCOMPARE(themeMode.count(), 1);
    QCOMPARE(themeMode.first().first().toBool(), dark);
    QCOMPARE(settings().language(), language);
    // The loader also chooses the language table: under en_US the lookup gives the English text,
    // otherwise the Turkish default.
    QCOMPARE(AppLocale().getLang(QStringLiteral("Hata"), QStringLiteral("L208")), errorText);
    // Keys the stored map does not name keep their initial values.
    QCOMPARE(settings().selectedCurrency(), QStringLiteral("TRY"));
    QCOMPARE(settings().workHoursPerDay(), 8.0);
    QCOMPARE(applicationSettings().value(QStringLiteral("currencySymbol")).toString(), QStringLiteral("₺"));
}

void TestUtilsPrefs::gettersFallBack_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::newRow("entries missing") << QJsonObject();
    QJsonObject nulls;
    // Builds a map holding every known key set to null, so each getter meets a present but
    // unusable value.
    for (const QString &key : ApplicationSettings::initialValues().keys())
        nulls.insert(key, QJsonValue::Null);
    QTest::newRow("entries null") << nulls;
    // Each key holds a value of a type its getter does not accept, for example a string for a bool
    // and a number for a string; each getter must return its default.
    QTest::newRow("entries of another type") << parse(R"({"language": 1, "isDarkMode": "yes",
        "themeColor": "blue", "selectedCurrency": [], "lastSelectedProjectId": 2,
        "isSidebarExpanded": 0, "workHoursPerDay": "8"})");
}

void TestUtilsPrefs::gettersFallBack()
{
    QFETCH(QJsonObject, map);
    // replaceAll drops every key that is not in the given map, so every getter below works only
    // from the row's map.
    applicationSettings().replaceAll(map);
    QCOMPARE(settings().language(), QStringLiteral("tr_TR"));
    QCOMPARE(settings().isDarkMode(), false);
    QCOMPARE(settings().themeColor(), 0xff009fe3u);
    QCOMPARE(settings().selectedCurrency(), QStringLiteral("TRY"));
    QCOMPARE(settings().lastSelectedProjectId(), QString());
    QCOMPARE(settings().isSidebarExpanded(), true);
    QCOMPARE(settings().workHoursPerDay(), 8.0);
}

void TestUtilsPrefs::themeColorRoundTrips_data()
{
    QTest::addColumn<quint32>("argb");
    QTest::addColumn<QString>("text");
    QTest::newRow("default") << 0xff009fe3u << "0xff009fe3";
    QTest::newRow("opaque black") << 0xff000000u << "0xff000000";
    // The stored text is hexadecimal without padding: 0x0a00ff10 is saved as "0xa00ff10", and the
    // leading zero of an alpha below 16 disappears.
    QTest::newRow("alpha below 16") << 0x0a00ff10u << "0xa00ff10";
    // Zero is saved as "0x0", and the loader must not mistake it for a missing color.
    QTest::newRow("transparent black") << 0x00000000u << "0x0";
}

void TestUtilsPrefs::themeColorRoundTrips()
{
    QFETCH(quint32, argb);
    QFETCH(QString, text);
    QSignalSpy changed(&settings(), &ApplicationSettings::themeColorChanged);
    settings().setThemeColor(argb);
    // setThemeColor writes the text form straight into the map, so the text can be checked before
    // any reload.
    QCOMPARE(applicationSettings().value(QStringLiteral("themeColor")).toString(), text);
    QCOMPARE(changed.count(), 1);

    // Read back from the store, as at the next start.
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    ::loadApplicationSettings();
    QCOMPARE(settings().themeColor(), argb);
}

void TestUtilsPrefs::settersSaveWholeMap()
{
    // Only the sidebar signal is counted: the other setters are run just to prove the whole map
    // reaches the store.
    QSignalSpy sidebar(&settings(), &ApplicationSettings::sidebarExpandedChanged);
    settings().setSelectedCurrency(QStringLiteral("USD"));
    settings().setLastSelectedProjectId(QStringLiteral("projects/7"));
    settings().setIsSidebarExpanded(false);
    settings().setIsDarkMode(false);

    // Each setter saves the full map as one JSON string under storeKey, so the latest write
    // carries every key.
    const QJsonObject stored =
        parse(LocalDB::instance().store().value(ApplicationSettings::storeKey).toString().toUtf8());
    QCOMPARE(stored, applicationSettings().value());
    // Every key is stored, including those that were never set, not only the changed ones.
    QCOMPARE(stored.size(), ApplicationSettings::initialValues().size());
    QCOMPARE(stored.value(QStringLiteral("selectedCurrency")).toString(), QStringLiteral("USD"));
    QCOMPARE(stored.value(QStringLiteral("lastSelectedProjectId")).toString(), QStringLiteral("projects/7"));
    QCOMPARE(sidebar.count(), 1);
    QCOMPARE(sidebar.first().first().toBool(), false);
    QCOMPARE(settings().isDarkMode(), false);
}

void TestUtilsPrefs::credentialsWithoutKeyringAreNotStored()
{
    const QJsonObject credentials{{QStringLiteral("user"), QStringLiteral("ali@example.com")},
                                  {QStringLiteral("password"), QStringLiteral("Gizli-123")}};
    // With the session bus pointed at a path that does not exist, the protector has no keyring to
    // write to.
    LocalDB db(createCredentialProtector());
    db.setJson(credentials);

    QJsonObject answer;
    bool answered = false;
    // getJson answers through a callback, possibly later, so the test waits for the flag instead
    // of reading the result right after the call.
    db.getJson(this, [&](const QJsonObject &read) {
        answer = read;
        answered = true;
    });
    QTRY_VERIFY(answered);
    // The running program still knows the sign-in; nothing reached the store.
    QCOMPARE(answer, credentials);
    // sync forces any pending write to disk, so the checks below look at the real file.
    db.store().sync();
    QVERIFY(!db.store().contains(LocalDB::credentialsKey));
    QFile file(db.store().fileName());
    // Passes when the file does not exist, or when it exists but the password text is nowhere in
    // its bytes.
    QVERIFY(!file.open(QIODevice::ReadOnly) || !file.readAll().contains("Gizli-123"));

    // The next start finds nothing.
    LocalDB next(createCredentialProtector());
    answered = false;
    next.getJson(this, [&](const QJsonObject &read) {
        answer = read;
        answered = true;
    });
    QTRY_VERIFY(answered);
    QVERIFY(answer.isEmpty());
}

void TestUtilsPrefs::clearRemovesEveryKey()
{
    LocalDB &db = LocalDB::instance();
    settings().setSelectedCurrency(QStringLiteral("EUR"));
    // Keys of different kinds, such as a sort index, a window size and an agenda view, show that
    // clear removes more than the settings key.
    db.store().setValue(employeeListSortKey, 3);
    db.store().setValue(QStringLiteral("EmployeeAdd"), QStringLiteral(R"({"height":600,"width":800})"));
    db.store().setValue(QStringLiteral("defaultAgendaView"), QStringLiteral("month"));

    bool done = false;
    // clear removes the keys at once and reports completion through the callback later; the two
    // checks below depend on that order.
    db.clear(this, [&done] { done = true; });
    QVERIFY(db.store().allKeys().isEmpty());
    // Waits until the completion callback has run from the event loop.
    QTRY_VERIFY(done);
    // The running program keeps its settings until the next start.
    QCOMPARE(settings().selectedCurrency(), QStringLiteral("EUR"));
}

void TestUtilsPrefs::getLang_data()
{
    QTest::addColumn<QJsonObject>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no table") << QJsonObject() << "L208"
                              << "Hata";
    QTest::newRow("key in table") << parse(R"({"L208": "Error"})") << "L208"
                                  << "Error";
    QTest::newRow("key absent") << parse(R"({"L209": "Other"})") << "L208"
                                << "Hata";
    // Keys are matched exactly, so a key that differs only in case falls back to the default.
    QTest::newRow("no case folding") << parse(R"({"l208": "Error"})") << "L208"
                                     << "Hata";
    // A one-letter key is looked up like any other key, with no special handling.
    QTest::newRow("bare L absent") << parse(R"({"L208": "Error"})") << "L"
                                   << "Hata";
    QTest::newRow("bare L present") << parse(R"({"L": "Shared"})") << "L"
                                    << "Shared";
    // An empty string stored in the table is returned as it is; only a missing, null or non-string
    // entry falls back to the default.
    QTest::newRow("empty text") << parse(R"({"L208": ""})") << "L208"
                                << "";
    QTest::newRow("not a text") << parse(R"({"L208": 5})") << "L208"
                                << "Hata";
    QTest::newRow("null") << parse(R"({"L208": null})") << "L208"
                          << "Hata";
}

void TestUtilsPrefs::getLang()
{
    QFETCH(QJsonObject, table);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    lang().replaceAll(table);
    // The first argument is the Turkish default text and the second is the table key.
    QCOMPARE(AppLocale().getLang(QStringLiteral("Hata"), key), expected);
}

void TestUtilsPrefs::selectingLanguageSwitchesTable()
{
    // Counts table changes; a successful selection replaces the table and emits changed exactly
    // once.
    QSignalSpy changed(&lang(), &ObservableBase::changed);
    // One call loads the table, saves the language into the settings map and the store, and
    // changes the default QLocale.
    AppLocale::selectLanguage(QStringLiteral("en_US"));

    QCOMPARE(changed.count(), 1);
    QCOMPARE(AppLocale().getLang(QStringLiteral("Hata"), QStringLiteral("L208")), QStringLiteral("Error"));
    QCOMPARE(AppLocale().getLang(QStringLiteral("Varsayılan"), QStringLiteral("L99999")),
             QStringLiteral("Varsayılan"));
    QCOMPARE(settings().language(), QStringLiteral("en_US"));
    // Formatting elsewhere that uses a default-constructed QLocale follows the selected language.
    QCOMPARE(QLocale().language(), QLocale::English);
    QCOMPARE(QLocale().territory(), QLocale::UnitedStates);
    const QJsonObject stored =
        parse(LocalDB::instance().store().value(ApplicationSettings::storeKey).toString().toUtf8());
    QCOMPARE(stored.value(QStringLiteral("language")).toString(), QStringLiteral("en_US"));

    // Turkish needs no table: its texts are the defaults.
    AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    // A switch back to Turkish still counts as a table change, and every key then falls back to
    // its default text.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(AppLocale().getLang(QStringLiteral("Hata"), QStringLiteral("L208")), QStringLiteral("Hata"));
    QCOMPARE(QLocale().language(), QLocale::Turkish);
}

void TestUtilsPrefs::badLanguageKeepsTable_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file"); // written relative to the table folder; none when empty
    QTest::addColumn<QByteArray>("content");

    // A table file exists, yet the code is refused, so a file on disk alone does not make a
    // language selectable.
    QTest::newRow("unknown code") << "xx_XX"
                                  << "xx_XX.json" << QByteArray(R"({"L208": "Fehler"})");
    QTest::newRow("missing table") << "de_DE"
                                   << "" << QByteArray();
    QTest::newRow("broken table") << "de_DE"
                                  << "de_DE.json" << QByteArray(R"({"L208": )");
    QTest::newRow("table not an object") << "de_DE"
                                         << "de_DE.json" << QByteArray(R"(["Fehler"])");
    // The file is written outside the locale folder, next to it inside the temporary root. A code
    // that contains a path part must not reach it.
    QTest::newRow("path in code") << "../de_DE"
                                  << "../de_DE.json" << QByteArray(R"({"L208": "Fehler"})");
}

void TestUtilsPrefs::badLanguageKeepsTable()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("locale"));
    QVERIFY(QDir().mkpath(folder));
    // A private copy of the English table lets each row add broken or stray files without touching
    // the source tree.
    QVERIFY(QFile::copy(sourceLocaleFolder() + QStringLiteral("/en_US.json"),
                        folder + QStringLiteral("/en_US.json")));
    if (!file.isEmpty()) {
        QFile table(folder + u'/' + file);
        QVERIFY(table.open(QIODevice::WriteOnly));
        table.write(content);
    }
    AppLocale::setTableFolder(folder);
    // Starts from a non-empty table, so a failed switch that cleared the table would show up as
    // the Turkish text below.
    AppLocale::selectLanguage(QStringLiteral("en_US"));

    QSignalSpy changed(&lang(), &ObservableBase::changed);
    AppLocale::selectLanguage(code);
    // A refused or unreadable language must leave the current table untouched and emit nothing.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(AppLocale().getLang(QStringLiteral("Hata"), QStringLiteral("L208")), QStringLiteral("Error"));
}

void TestUtilsPrefs::capitalize_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // A null input gives an empty string, not a null one.
    QTest::newRow("null") << "tr_TR" << QString() << "";
    QTest::newRow("mixed case and spaces") << "en_US"
                                           << "aHMET   yILMAZ"
                                           << "Ahmet Yilmaz";
    // Leading whitespace stays in place and the first letter after it is still raised.
    QTest::newRow("leading space kept") << "tr_TR"
                                        << " ali"
                                        << " Ali";
    // Any run of whitespace, including a tab and a newline, becomes a single space, even at the
    // end.
    QTest::newRow("trailing run becomes one space") << "tr_TR"
                                                    << "ali \t\n"
                                                    << "Ali ";
    // The accent combines with the e and must stay attached to it when the letter is raised.
    QTest::newRow("combining mark stays with first letter") << "tr_TR"
                                                            << "e\u0301cole"
                                                            << "E\u0301cole";
    // Unicode's own mapping outside Turkish and Azerbaijani: I lowers to i, i raises to I.
    QTest::newRow("English: no dotless i") << "en_US"
                                           << "IŞIK"
                                           << "Işik";
    QTest::newRow("English: i raises to I") << "en_US"
                                            << "ilk ışık"
                                            << "Ilk Işık";
    QTest::newRow("German: i raises to I") << "de_DE"
                                           << "işleri"
                                           << "Işleri";
    // Turkish and Azerbaijani keep the dotted and the dotless i apart.
    QTest::newRow("Turkish: i raises to İ") << "tr_TR"
                                            << "işleri"
                                            << "İşleri";
    QTest::newRow("Turkish: I lowers to ı") << "tr_TR"
                                            << "KALIP IŞIKLIK"
                                            << "Kalıp Işıklık";
    QTest::newRow("Turkish: İ lowers to i") << "tr_TR"
                                            << "İBRAHİM İNŞAAT"
                                            << "İbrahim İnşaat";
    QTest::newRow("Turkish: I with a combining dot") << "tr_TR"
                                                     << "ALI\u0307"
                                                     << "Ali";
    QTest::newRow("Turkish: ı raises to I") << "tr_TR"
                                            << "ılık"
                                            << "Ilık";
    QTest::newRow("Azerbaijani: as Turkish") << "az_AZ"
                                             << "iŞ İLİ"
                                             << "İş İli";
}

void TestUtilsPrefs::capitalize()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Changes only the language key in the map; capitalize reads it from there, and no language
    // table is loaded.
    applicationSettings().insert(QStringLiteral("language"), language);
    QCOMPARE(Formating().capitalize(text), expected);
}

void TestUtilsPrefs::searchFold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    QTest::newRow("ibra finds İbrahim") << "İbrahim Kaya"
                                        << "ibra" << true;
    QTest::newRow("inşaat finds İnşaat") << "Yıldız İnşaat"
                                         << "inşaat" << true;
    QTest::newRow("İNŞAAT finds inşaat") << "yıldız inşaat"
                                         << "İNŞAAT" << true;
    QTest::newRow("capitals found by lower case") << "İBRAHİM"
                                                  << "ibrahim" << true;
    // Dotless and dotted i are folded to the same letter for search, unlike in capitalize.
    QTest::newRow("dotless ı found by i") << "Işık Yapı"
                                          << "işik" << true;
    QTest::newRow("I found by ı") << "ILGAZ"
                                  << "ılgaz" << true;
    QTest::newRow("İ written with a combining dot") << "I\u0307brahim"
                                                    << "ibr" << true;
    // Folding joins only the i family; other Turkish letters such as Ş are not matched by their
    // plain letters.
    QTest::newRow("other letters stay apart") << "Şahin"
                                              << "sahin" << false;
    // The empty search text is contained in every name.
    QTest::newRow("empty search finds all") << "Ali"
                                            << "" << true;
    QTest::newRow("no match") << "Ali"
                              << "veli" << false;
}

void TestUtilsPrefs::searchFold()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    // Whatever the program's language.
    for (const char *language : {"tr_TR", "en_US"}) {
        applicationSettings().insert(QStringLiteral("language"), QString::fromLatin1(language));
        // Only the typed text goes through fold; contains handles the name, and the result must be
        // the same under both languages.
        QCOMPARE(SearchText::contains(name, SearchText::fold(typed)), found);
    }
}

void TestUtilsPrefs::currency_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grouping and two decimals") << "1250.5"
                                               << "TRY"
                                               << "₺1,250.50";
    // The minus sign comes before the currency symbol.
    QTest::newRow("negative") << "-20"
                              << "USD"
                              << "-$20.00";
    QTest::newRow("millions") << "-1234567.891"
                              << "EUR"
                              << "-€1,234,567.89";
    // A negative zero, or an amount that rounds to zero, is shown without a minus sign.
    QTest::newRow("negative zero") << "-0"
                                   << "TRY"
                                   << "₺0.00";
    QTest::newRow("rounds to zero") << "-0.004"
                                    << "TRY"
                                    << "₺0.00";
    // Half rounds away from zero: 0.125 becomes 0.13.
    QTest::newRow("half away from zero") << "0.125"
                                         << "PLN"
                                         << "zł0.13";
    // The amount is given as text, and 1.005 rounds up to 1.01 as the decimal digits say; as a
    // double it would sit just below 1.005.
    QTest::newRow("decimal half, not binary") << "1.005"
                                              << "AZN"
                                              << "₼1.01";
    // Rounding carries across the integer part: 999.995 becomes 1000.00, which gains a group
    // separator.
    QTest::newRow("carry into new group") << "999.995"
                                          << "TRY"
                                          << "₺1,000.00";
    // Input that is not a number, or that is not finite, is returned unchanged, with no symbol.
    QTest::newRow("not a number") << "on iki"
                                  << "TRY"
                                  << "on iki";
    QTest::newRow("not finite") << "inf"
                                << "TRY"
                                << "inf";
    // A code with no known symbol, or one in the wrong case, also leaves the amount text as it
    // was.
    QTest::newRow("unknown code") << "10"
                                  << "GBP"
                                  << "10";
    QTest::newRow("code is exact") << "10"
                                   << "try"
                                   << "10";
}

void TestUtilsPrefs::currency()
{
    QFETCH(QString, amount);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(Formating().currency(amount, code), expected);
}

// Chooses which of the three Formating hour functions a row calls; it is carried as an int because
// the enum is not a registered metatype.
enum class HoursFormat { onlyHours, toDays, toDaysAndHours };

void TestUtilsPrefs::hours_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("workHours");
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("expected");

    // The row name is built from the format, hours and work hours, which keeps each name unique.
    const auto row = [](HoursFormat format, double hours, const char *expected, double workHours = 8.0) {
        QTest::addRow("%d: %g at %g", int(format), hours, workHours)
            << int(format) << workHours << hours << QString::fromUtf8(expected);
    };
    using enum HoursFormat;
    row(onlyHours, 7.5, "7.5 Saat");
    row(onlyHours, 8, "8 Saat");
    // Hours are shown with one decimal, so 7.25 becomes 7.3 and a whole number drops its decimals.
    row(onlyHours, 7.25, "7.3 Saat");
    row(onlyHours, 0, "0 Saat");
    // Negative hours show as zero.
    row(onlyHours, -3, "0 Saat");
    row(toDays, 0, "0 saat");
    // With 8 work hours, 2 hours is 0.25 of a day and shows with one decimal as 0.3 gün.
    row(toDays, 2, "0.3 gün");
    row(toDays, 4, "Yarım Gün");
    // 6 hours is half a day plus the 2 hours left over.
    row(toDays, 6, "Yarım Gün + 2.0 saat");
    // 7.7 hours already counts as a full day at 8 work hours.
    row(toDays, 7.7, "Tam Gün");
    row(toDays, 8, "Tam Gün");
    row(toDays, 10, "Tam Gün + 2.0 saat");
    row(toDays, 12, "Bir buçuk gün");
    row(toDays, 14, "1.5 gün + 2.0 saat");
    row(toDays, 16, "Çift Gün");
    row(toDays, 18, "Çift Gün + 2.0 saat");
    row(toDays, 20, "2.5 gün");
    row(toDays, 24, "3.0 gün");
    // With zero work hours per day, no day can be counted, and both day formats fall back to a
    // plain hour text.
    row(toDays, 5, "5.0 saat", 0.0);
    row(toDaysAndHours, 0, "0 Saat");
    row(toDaysAndHours, 5.5, "5.5 Saat");
    row(toDaysAndHours, 8, "1 Gün");
    // 20 hours at 8 per day is 2 whole days with 4 hours left.
    row(toDaysAndHours, 20, "2 Gün 4 Saat");
    row(toDaysAndHours, 5, "5.0 saat", 0.0);
}

void TestUtilsPrefs::hours()
{
    QFETCH(int, format);
    QFETCH(double, workHours);
    QFETCH(double, hours);
    QFETCH(QString, expected);
    // The formatters read the day length from the settings map each time they run, so the row's
    // value takes effect at once.
    applicationSettings().insert(QStringLiteral("workHoursPerDay"), workHours);
    const Formating f;
    switch (HoursFormat(format)) {
    case HoursFormat::onlyHours:
        QCOMPARE(f.formatOnlyHours(hours), expected);
        break;
    case HoursFormat::toDays:
        QCOMPARE(f.formatHoursToDays(hours), expected);
        break;
    case HoursFormat::toDaysAndHours:
        QCOMPARE(f.formatHoursToDaysAndHours(hours), expected);
        break;
    }
}

void TestUtilsPrefs::formatDate_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("longDate");
    QTest::newRow("Turkish") << "tr_TR"
                             << "06.03.2026"
                             << "6 Mart 2026";
    QTest::newRow("English") << "en_US"
                             << "3/6/2026"
                             << "March 6, 2026";
    QTest::newRow("Spanish") << "es_ES"
                             << "6/3/2026"
                             << "6 de marzo de 2026";
    QTest::newRow("German") << "de_DE"
                            << "6.3.2026"
                            << "6. März 2026";
    QTest::newRow("French") << "fr_FR"
                            << "06/03/2026"
                            << "6 mars 2026";
    QTest::newRow("Azerbaijani") << "az_AZ"
                                 << "06.03.2026"
                                 << "6 mart 2026";
    // A language without a known date pattern gives empty text for both forms.
    QTest::newRow("no pattern") << "xx_XX"
                                << ""
                                << "";
}

void TestUtilsPrefs::formatDate()
{
    QFETCH(QString, language);
    QFETCH(QString, expected);
    applicationSettings().insert(QStringLiteral("language"), language);
    // Still 5 March in UTC, already 6 March in Istanbul: the local day is shown.
    const QDateTime date(QDate(2026, 3, 5), QTime(22, 30), Qt::UTC);
    QCOMPARE(Formating().formatDate(date), expected);
    // Invalid dates give empty text whatever the language.
    QCOMPARE(Formating().formatDate(QDateTime()), QString());
    QFETCH(QString, longDate);
    // The long form takes a date with no time, so the local date is worked out here first.
    QCOMPARE(Formating().formatLongDate(date.toLocalTime().date()), longDate);
    QCOMPARE(Formating().formatLongDate(QDate()), QString());
}

void TestUtilsPrefs::hasPermission_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("granted");
    // An empty role list grants every key, even one no role names.
    QTest::newRow("no roles grant all") << QStringList() << "any_key_at_all" << true;
    // Holding the manager role grants every key.
    QTest::newRow("manager grants all") << QStringList{"manager"} << "menu_access_projects" << true;
    QTest::newRow("held key") << QStringList{"menu_access_agenda"} << "menu_access_agenda" << true;
    QTest::newRow("missing key") << QStringList{"menu_access_agenda"} << "menu_access_projects" << false;
    // Holding some roles does not grant the manager key itself.
    QTest::newRow("manager not held") << QStringList{"menu_access_agenda"} << "manager" << false;
    // Roles are compared case-sensitively, so Manager does not count as manager.
    QTest::newRow("case differs in roles") << QStringList{"Manager"} << "menu_access_projects" << false;
    QTest::newRow("case differs in key")
        << QStringList{"menu_access_agenda"} << "Menu_Access_Agenda" << false;
    QTest::newRow("employee without writing")
        << QStringList{"employee", "self_tallet"} << "employee_access_write_tallet" << false;
    QTest::newRow("employee own entries") << QStringList{"employee", "self_tallet"} << "self_tallet" << true;
}

void TestUtilsPrefs::hasPermission()
{
    QFETCH(QStringList, roles);
    QFETCH(QString, key);
    QFETCH(bool, granted);
    setUserRoles(roles);
    QCOMPARE(UserPermission::hasPermission(key), granted);
    // isPermitted takes no key, but it must agree with a check of the employee write key.
    if (key == QLatin1String("employee_access_write_tallet"))
        QCOMPARE(UserPermission::isPermitted(), granted);
}

void TestUtilsPrefs::roleListOrder()
{
    const auto &roles = roleList();
    // The list has exactly 20 entries, each pairing a role key with its Turkish label, in a fixed
    // order.
    QCOMPARE(roles.size(), 20);
    QCOMPARE(roles.first().first, QStringLiteral("menu_write_tallet"));
    QCOMPARE(roles.at(17).first, QStringLiteral("accounting_edit_records"));
    QCOMPARE(roles.at(17).second, QStringLiteral("Muhasebe kayıtlarını düzenleyebilir"));
    QCOMPARE(roles.last().first, QStringLiteral("self_tallet"));
    // Each call returns the same object, so the list is built only once.
    QCOMPARE(&roleList(), &roles);
}

void TestUtilsPrefs::sortList_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<QStringList>("expected");

    // Ascending names sort without regard to case, so A comes before b.
    const QList<Row> letters{{"b", {}}, {"A", {}}, {"c", {}}};
    QTest::newRow("names ascending") << int(SortOption::nameAsc) << letters << QStringList{"A", "b", "c"};
    QTest::newRow("names descending") << int(SortOption::nameDesc) << letters << QStringList{"c", "b", "A"};
    QTest::newRow("Turkish alphabet")
        << int(SortOption::nameAsc) << QList<Row>{{"Çağla", {}}, {"zeynep", {}}, {"Ahmet", {}}, {"Cem", {}}}
        << QStringList{"Ahmet", "Cem", "Çağla", "zeynep"};
    QTest::newRow("Turkish alphabet, descending")
        << int(SortOption::nameDesc) << QList<Row>{{"Şantiye", {}}, {"Ziraat", {}}, {"Sahil", {}}}
        << QStringList{"Ziraat", "Şantiye", "Sahil"};

    // Undated rows go last in both directions; they are not ordered as zero.
    const QList<Row> dated{{"300", qint64(300)}, {"none", {}}, {"100", qint64(100)}};
    QTest::newRow("oldest first") << int(SortOption::dateOldest) << dated
                                  << QStringList{"100", "300", "none"};
    QTest::newRow("newest first") << int(SortOption::dateNewest) << dated
                                  << QStringList{"300", "100", "none"};

    // A QDateTime and an integer of milliseconds are compared on one timeline, and a date given as
    // text counts as undated.
    const QList<Row> mixed{{"dt 200", QDateTime::fromMSecsSinceEpoch(200)},
                           {"text", QStringLiteral("yesterday")},
                           {"int 100", 100},
                           {"int 300", qint64(300)}};
    QTest::newRow("instants and integers, oldest")
        << int(SortOption::dateOldest) << mixed << QStringList{"int 100", "dt 200", "int 300", "text"};
    QTest::newRow("instants and integers, newest")
        << int(SortOption::dateNewest) << mixed << QStringList{"int 300", "dt 200", "int 100", "text"};
}

void TestUtilsPrefs::sortList()
{
    QFETCH(int, option);
    QFETCH(QList<Row>, rows);
    QFETCH(QStringList, expected);
    // The sort key names where the choice would be saved; sortList only orders and saves nothing
    // here.
    SortManager<Row> manager(SortOption(option), employeeListSortKey);
    const QStringList before = names(rows);
    const QLocale language;
    // Name sorting follows the default locale, so Turkish is forced for these rows, including the
    // letters-only rows.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The guard also runs when a QCOMPARE fails and returns early, so the next test gets the
    // locale back.
    const auto restore = qScopeGuard([&language] { QLocale::setDefault(language); });

    // The first function gives the date, the second the name used for the name options.
    const QList<Row> sorted = manager.sortList(
        rows, [](const Row &r) { return r.date; }, [](const Row &r) { return r.name; });

    QCOMPARE(names(sorted), expected);
    // sortList returns a new list and leaves its input in the original order.
    QCOMPARE(names(rows), before);
}

// Names in the alphabet of the program's language: in Turkish each of Ç, Ğ, I, Ö, Ş, Ü is a letter
// after its plain one (I, dotless, before İ), whatever the case; in English they go with their plain
// letters.
void TestUtilsPrefs::nameOrder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("Ç after C") << "tr_TR" << QStringList{"Çelik", "Cem", "Dursun"}
                               << QStringList{"Cem", "Çelik", "Dursun"};
    QTest::newRow("Ğ after G") << "tr_TR" << QStringList{"Ağır", "Agah", "Ahu"}
                               << QStringList{"Agah", "Ağır", "Ahu"};
    QTest::newRow("I, İ, ı, i") << "tr_TR" << QStringList{"İnci", "Irmak", "iğne", "ılık", "Hale", "Jale"}
                                << QStringList{"Hale", "ılık", "Irmak", "iğne", "İnci", "Jale"};
    QTest::newRow("Ö after O") << "tr_TR" << QStringList{"Özlem", "Ozan", "Pınar"}
                               << QStringList{"Ozan", "Özlem", "Pınar"};
    QTest::newRow("Ş after S, before Z") << "tr_TR" << QStringList{"Ziraat", "Şantiye", "Sahil", "Tamir"}
                                         << QStringList{"Sahil", "Şantiye", "Tamir", "Ziraat"};
    QTest::newRow("Ü after U") << "tr_TR" << QStringList{"Ünal", "Uğur", "Veli"}
                               << QStringList{"Uğur", "Ünal", "Veli"};
    QTest::newRow("case apart from order") << "tr_TR" << QStringList{"şantiye", "ZİRAAT", "çelik", "Cem"}
                                           << QStringList{"Cem", "çelik", "şantiye", "ZİRAAT"};
    QTest::newRow("bank accounts") << "tr_TR"
                                   << QStringList{"Ziraat Tl", "İş Bankası Usd", "Genel Gelirler Hesabı",
                                                  "Işık Kasa"}
                                   << QStringList{"Genel Gelirler Hesabı", "Işık Kasa", "İş Bankası Usd",
                                                  "Ziraat Tl"};
    QTest::newRow("English: letters with their plain ones")
        << "en_US" << QStringList{"Ziraat", "Şantiye", "Çelik", "Cem"}
        << QStringList{"Çelik", "Cem", "Şantiye", "Ziraat"};
}

void TestUtilsPrefs::nameOrder()
{
    QFETCH(QString, language);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    const QLocale before;
    // NameOrder sorts by the default locale's alphabet, so each row sets it and the guard below
    // restores it.
    QLocale::setDefault(QLocale(language));
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });

    // Every order the names may come in gives the one order.
    QStringList reversed(names.crbegin(), names.crend());
    // Both the given order and its reverse must give the expected list, which shows the result
    // does not depend on the input order.
    for (QStringList order : {names, reversed}) {
        // The second key is the same for every name, so the name alone decides the order.
        NameOrder::sort(
            order, [](const QString &name) { return name; }, [](const QString &) { return 0; });
        QCOMPARE(order, expected);
    }
}

void TestUtilsPrefs::sortPreference_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("nothing stored") << QVariant() << int(SortOption::nameAsc);
    // An index outside the option range, negative or not, falls back to the option given to the
    // constructor.
    QTest::newRow("out of range") << QVariant(7) << int(SortOption::nameAsc);
    QTest::newRow("negative") << QVariant(-1) << int(SortOption::nameAsc);
    // Text that is not a number falls back the same way.
    QTest::newRow("not a number") << QVariant(QStringLiteral("x")) << int(SortOption::nameAsc);
    // Index 3 maps to dateNewest.
    QTest::newRow("newest") << QVariant(3) << int(SortOption::dateNewest);
}

void TestUtilsPrefs::sortPreference()
{
    QFETCH(QVariant, stored);
    QFETCH(int, expected);
    QSettings &store = LocalDB::instance().store();
    // An invalid variant means the key is left unset.
    if (stored.isValid())
        store.setValue(projectListSortKey, stored);
    SortManager<Row> manager(SortOption::nameAsc, projectListSortKey);
    // Loading reads the stored index under the manager's key and replaces the current option only
    // when that index is valid.
    manager.loadSortPreference();
    QCOMPARE(int(manager.currentSort()), expected);

    manager.setCurrentSort(SortOption::dateOldest);
    manager.saveSortPreference();
    // The option is saved as its index: dateOldest is stored as 2.
    QCOMPARE(store.value(projectListSortKey).toInt(), 2);
    // The stored index survives the next start.
    store.sync();
    // A separate QSettings on the same file reads what reached the disk, which the sync above made
    // certain.
    QSettings reread(store.fileName(), QSettings::IniFormat);
    QCOMPARE(reread.value(projectListSortKey).toInt(), 2);
}

// TestUtilsPrefs is declared in this .cpp with Q_OBJECT, so the moc output for it is included
// below.
CORVANA_QTEST_GUILESS_MAIN(test_utils_prefs, TestUtilsPrefs)
#include "test_utils_prefs.moc"
