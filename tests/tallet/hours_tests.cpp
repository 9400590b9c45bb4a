/*
 * Checks the free functions that turn stored times into hours, money and text: totalHoursNormal
 * and totalHoursOvertime with their lenient stored* forms, wageAmount with entryPay, two-decimal
 * rounding, trailing-zero trimming, the localized duration text, and the project and account name
 * lookups. Most tests are data-driven: a _data method builds a table, and the test method fetches
 * one row per run. Tests that depend on the language setting or on projectList and accountsList
 * set them at the start of the test. Debug output is captured through a file-scope handler and
 * list while lenient sums are checked.
 */
#include "test_tallet.h"

#include "records/account_model.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "records/shift_template_item.h"
#include "server/record_names.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/tallet_functions.h"

#include <QRegularExpression>
#include <QTest>

#include <cmath>

namespace {

// A null text stands for a missing time.
std::optional<QString> given(const QString &text)
{
    // An empty but non-null text still becomes a present value; only a null QString maps to
    // nullopt, so the two reach the hours functions differently.
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// Holds the debug messages seen by captureDebug while it is installed; it lives at file scope
// because a QtMessageHandler is a plain function pointer and cannot capture.
QStringList capturedDebugLines;

// Keeps only QtDebugMsg messages; warnings and other types are dropped and are not forwarded to
// the previous handler.
void captureDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        capturedDebugLines << message;
}

} // namespace

void TestTallet::hoursOfAShift_data()
{
    QTest::addColumn<bool>("overtime");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<double>("hours");

    // A null QString, which given() turns into a missing time.
    const QString none;
    QTest::newRow("day shift") << false << "08:00"
                               << "17:00"
                               << "01:00" << 8.0;
    // An end before the start is read as crossing midnight: 22:00 to 06:00 is 8 hours, and less 1
    // it is 7.
    QTest::newRow("night shift") << false << "22:00"
                                 << "06:00"
                                 << "01:00" << 7.0;
    // 20:00 to 04:00 is 8 hours, and less 00:30 it is 7.5.
    QTest::newRow("night shift, half-hour break") << false << "20:00"
                                                  << "04:00"
                                                  << "00:30" << 7.5;
    // 30 minutes less a 60-minute break would be negative, and the result is 0.
    QTest::newRow("break longer than the span") << false << "08:00"
                                                << "08:30"
                                                << "01:00" << 0.0;
    // Equal start and end give 0, not a 24-hour shift.
    QTest::newRow("equal times are no day") << false << "08:00"
                                            << "08:00"
                                            << "00:00" << 0.0;
    // 08:10 to 16:20 is 490 minutes, and less 45 it is 445 minutes.
    QTest::newRow("off the quarter hours") << false << "08:10"
                                           << "16:20"
                                           << "00:45" << 445 / 60.0;
    // Missing times count as 0 hours rather than failing.
    QTest::newRow("no times") << false << none << none << none << 0.0;
    // A missing break counts as none, so 08:00 to 16:20 is 500 minutes.
    QTest::newRow("missing break") << false << "08:00"
                                   << "16:20" << none << 500 / 60.0;
    QTest::newRow("overtime") << true << "18:00"
                              << "21:00" << none << 3.0;
    // 23:00 to 01:30 wraps past midnight and gives 2.5 hours.
    QTest::newRow("overtime past midnight") << true << "23:00"
                                            << "01:30" << none << 2.5;
    QTest::newRow("overtime of equal times") << true << "18:00"
                                             << "18:00" << none << 0.0;
    QTest::newRow("no overtime times") << true << none << none << none << 0.0;
}

// The same rule for timesheet entries and shift templates.
void TestTallet::hoursOfAShift()
{
    QFETCH(bool, overtime);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, pause);
    QFETCH(double, hours);

    // The entry and the shift get the same values, so both overloads must agree; each branch also
    // checks that the other part stays at 0.
    LedgerModel entry;
    ShiftTemplateItem shift;
    if (overtime) {
        entry.overtimeStartTime = shift.overtimeStartTime = given(start);
        entry.overtimeEndTime = shift.overtimeEndTime = given(end);
        QCOMPARE(totalHoursOvertime(entry), hours);
        QCOMPARE(totalHoursOvertime(shift), hours);
        QCOMPARE(totalHoursNormal(entry), 0.0); // the overtime never leaks into the shift
    } else {
        entry.startTime = shift.startTime = given(start);
        entry.endTime = shift.endTime = given(end);
        entry.breakTime = shift.breakTime = given(pause);
        QCOMPARE(totalHoursNormal(entry), hours);
        QCOMPARE(totalHoursNormal(shift), hours);
        QCOMPARE(totalHoursOvertime(entry), 0.0);
    }
}

void TestTallet::unreadableTimesFail_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<QString>("message");

    // Texts without exactly one colon, including empty text, fail with the format message that
    // quotes the text; texts that split into parts that are not numbers fail with the bad part
    // named in quotes.
    QTest::newRow("no colon") << "0800"
                              << "00:00"
                              << "Geçersiz saat formatı: 0800";
    QTest::newRow("two colons") << "08:00:00"
                                << "00:00"
                                << "Geçersiz saat formatı: 08:00:00";
    QTest::newRow("dot") << "8.00"
                         << "00:00"
                         << "Geçersiz saat formatı: 8.00";
    QTest::newRow("empty text") << ""
                                << "00:00"
                                << "Geçersiz saat formatı: ";
    QTest::newRow("minutes not a number") << "8:xx"
                                          << "00:00"
                                          << "Invalid number: \"xx\"";
    QTest::newRow("empty hour") << ":30"
                                << "00:00"
                                << "Invalid number: \"\"";
    // The start is sound here; the bad text is the break, which must fail as well.
    QTest::newRow("bad break") << "08:00"
                               << "1:3O"
                               << "Invalid number: \"3O\"";
    // Digits that do not parse as a number fail as a number, not as an hour out of range.
    QTest::newRow("beyond any clock") << "99999999999:00"
                                      << "00:00"
                                      << "Invalid number: \"99999999999\"";
}

void TestTallet::unreadableTimesFail()
{
    QFETCH(QString, start);
    QFETCH(QString, pause);
    QFETCH(QString, message);

    const LedgerModel entry{.startTime = start, .endTime = "17:00", .breakTime = pause};
    // The first unreadable part throws TimeFormatError, so reaching QFAIL means nothing threw.
    try {
        totalHoursNormal(entry);
        QFAIL("no error");
    } catch (const TimeFormatError &error) {
        QCOMPARE(error.message(), message);
    }
    // The same texts serve as overtime start and end; in every row one of them is unreadable, so
    // the overtime sum throws too.
    const ShiftTemplateItem shift{.overtimeStartTime = start, .overtimeEndTime = pause};
    QVERIFY_THROWS_EXCEPTION(TimeFormatError, totalHoursOvertime(shift));
}

// The views that add stored records up skip an unreadable record with one line in the debug log,
// while the writers' form keeps the error.
void TestTallet::lenientHoursCountUnreadableAsZero()
{
    // broken fails in both parts, with 8:xx in its shift and 0800 in its overtime; sound is 9
    // hours less 1.
    const LedgerModel broken{
        .id = "ledger/7", .startTime = "8:xx", .endTime = "17:00", .overtimeStartTime = "0800"};
    const LedgerModel sound{.id = "ledger/8", .startTime = "08:00", .endTime = "17:00", .breakTime = "01:00"};

    capturedDebugLines.clear();
    // The handler is installed only around the stored* calls and restored before any check, so a
    // failing check cannot leave it in place.
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    const double normal = storedHoursNormal(broken) + storedHoursNormal(sound);
    // A copy taken after the shift sums, so their lines are counted apart from the overtime line.
    const QStringList normalLines = capturedDebugLines;
    const double overtime = storedHoursOvertime(broken);
    qInstallMessageHandler(previous);

    // broken counts 0 and sound counts 8, with one debug line that names the record's id.
    QCOMPARE(normal, 8.0);
    QCOMPARE(normalLines.size(), 1);
    QVERIFY(normalLines.first().contains(QStringLiteral("ledger/7")));
    QCOMPARE(overtime, 0.0);
    // The overtime adds one more line, which carries the parse error's message.
    QCOMPARE(capturedDebugLines.size(), 2);
    QVERIFY(capturedDebugLines.last().contains(QStringLiteral("Geçersiz saat formatı: 0800")));
    // The strict function still throws on the same record.
    QVERIFY_THROWS_EXCEPTION(TimeFormatError, totalHoursNormal(broken));
}

void TestTallet::wageAmount_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<std::optional<bool>>("isOvertime");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("amount"); // exact, as the service stores it

    const QString none;
    // 8 hours at 1.5 × 100 USD is 1200, and 3 overtime hours at 2 × 100 is 600, for a sum of 1800.
    QTest::newRow("with overtime") << "17:00"
                                   << "01:00" << std::optional(true) << "USD"
                                   << "1800";
    // With the overtime flag false or missing, only the shift's 1200 is paid.
    QTest::newRow("overtime off") << "17:00"
                                  << "01:00" << std::optional(false) << "USD"
                                  << "1200";
    QTest::newRow("overtime flag missing") << "17:00"
                                           << "01:00" << std::optional<bool>() << "USD"
                                           << "1200";
    // 833.333…: rounded to the cent before it is stored.
    QTest::newRow("rounded to cents") << "16:20" << none << std::optional<bool>() << "USD"
                                      << "833.33";
    // The employee has no EUR rate, so the amount is 0.
    QTest::newRow("no rate in the currency") << "17:00"
                                             << "01:00" << std::optional(true) << "EUR"
                                             << "0";
    // A missing currency falls to the TRY rate of 50, giving 600 for the shift and 300 for the
    // overtime.
    QTest::newRow("no currency is TRY") << "17:00"
                                        << "01:00" << std::optional(true) << none << "900";
    // 7.5 h × 1.5 × 33.33 = 374.9625 and 3 h × 2 × 33.33 = 199.98: 574.9425, once rounded.
    QTest::newRow("awkward rate with overtime") << "16:30"
                                                << "01:00" << std::optional(true) << "PLN"
                                                << "574.94";
    // 8.5 h × 33.33 = 283.305 exactly (the nearest double is below it): half a cent goes up.
    QTest::newRow("awkward rate, half a cent") << "16:30" << none << std::optional(false) << "AZN"
                                               << "283.31";
}

void TestTallet::wageAmount()
{
    QFETCH(QString, end);
    QFETCH(QString, pause);
    QFETCH(std::optional<bool>, isOvertime);
    QFETCH(QString, currency);
    QFETCH(QString, amount);

    // Multipliers apply only where the row keeps them: 1.5 on the shift, 2 on the overtime.
    LedgerModel entry{.currency = given(currency),
                      .startTime = "08:00",
                      .endTime = end,
                      .breakTime = given(pause),
                      .isOvertime = isOvertime,
                      .overtimeStartTime = "18:00",
                      .overtimeEndTime = "21:00",
                      .overtimeMultiplier = 2.0};
    // Rows with a null pause also leave the multiplier unset, so the 16:20 row pays 500 minutes at
    // a flat 100.
    if (!pause.isNull())
        entry.wageMultiplier = 1.5;
    const EmployeeModel employee{
        .hourlyRates =
            CurrencyRates{.tryAmount = 50.0, .aznAmount = 33.33, .plnAmount = 33.33, .usdAmount = 100.0}};

    const Money result = ::wageAmount(entry, employee);
    QCOMPARE(result.toPlainText(), Money::fromDecimalText(amount)->toPlainText());
    // An employee with no rates earns an empty Money for any row.
    QCOMPARE(::wageAmount(entry, EmployeeModel{}), Money());
    // The parts add up to the amount stored.
    const EntryPay pay = entryPay(entry, employee.hourlyRates->moneyFor(ledgerCurrency(entry)));
    // entryPay takes the rate for the entry's currency and splits the pay; its normal part plus
    // overtime() must equal wageAmount to the cent.
    QCOMPARE(pay.normal + pay.overtime(), result);
}

void TestTallet::roundToTwoDecimals_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("rounded");

    QTest::newRow("7.456") << 7.456 << 7.46;
    QTest::newRow("8.0") << 8.0 << 8.0;
    // 0.125 is exact in binary, so the tie goes away from zero, and so does -0.125.
    QTest::newRow("exact tie away from zero") << 0.125 << 0.13;
    QTest::newRow("negative exact tie") << -0.125 << -0.13;
    // 2.675 and 1.005 are stored as doubles slightly below the written value, so they round down.
    QTest::newRow("2.675 is stored below") << 2.675 << 2.67;
    QTest::newRow("1.005 is stored below") << 1.005 << 1.0;
    // 448 minutes is 7.4666… hours, which rounds up to 7.47.
    QTest::newRow("7.4666…") << 448 / 60.0 << 7.47;
}

void TestTallet::roundToTwoDecimals()
{
    QFETCH(double, x);
    QFETCH(double, rounded);
    QCOMPARE(::roundToTwoDecimals(x), rounded);
}

void TestTallet::removeTrailingZeros_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");

    QTest::newRow("1.5") << 1.5 << "1.5";
    QTest::newRow("2.0") << 2.0 << "2";
    QTest::newRow("10.0") << 10.0 << "10";
    QTest::newRow("100.0") << 100.0 << "100";
    QTest::newRow("0.25") << 0.25 << "0.25";
    QTest::newRow("1.25") << 1.25 << "1.25";
    // 1.999 is rounded to 2.00 first, and then the zeros are removed.
    QTest::newRow("two decimals first") << 1.999 << "2";
}

void TestTallet::removeTrailingZeros()
{
    QFETCH(double, x);
    QFETCH(QString, text);
    QCOMPARE(::removeTrailingZeros(x), text);
}

void TestTallet::formatDecimalToTimeInTurkish_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("text");

    QTest::newRow("2.5") << 2.5 << "2 saat 30 dakika";
    // 30 hours is 1 day and 6 hours, while zero hours are shown in seconds.
    QTest::newRow("30") << 30.0 << "1 gün 6 saat";
    QTest::newRow("zero") << 0.0 << "0 saniye";
    // 0.999 hours is 59.94 minutes, which rounds to 60 and carries into 1 hour.
    QTest::newRow("60 minutes carry") << 0.999 << "1 saat";
    // 170 hours is 168 hours for a week plus 2.
    QTest::newRow("a week") << 170.0 << "1 hafta 2 saat";
    // The sign goes only before the first unit.
    QTest::newRow("negative") << -2.5 << "-2 saat 30 dakika";
    QTest::newRow("minutes only") << 0.25 << "15 dakika";
    // 2 weeks (336 h) plus 1 day, 1 hour and 1 minute uses every unit from weeks down to minutes.
    QTest::newRow("all units") << 7 * 24 * 2 + 24 + 1 + 1 / 60.0 << "2 hafta 1 gün 1 saat 1 dakika";
}

void TestTallet::formatDecimalToTimeInTurkish()
{
    QFETCH(double, hours);
    QFETCH(QString, text);
    QCOMPARE(::formatDecimalToTime(hours), text);
}

void TestTallet::formatDecimalToTimeInOtherLanguages_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("zero");

    QTest::newRow("en") << "en_US"
                        << "1 week 1 day 1 hour 30 minutes"
                        << "0 seconds";
    QTest::newRow("es") << "es_ES"
                        << "1 semana 1 día 1 hora 30 minutos"
                        << "0 segundos";
    QTest::newRow("de") << "de_DE"
                        << "1 Woche 1 Tag 1 Stunde 30 Minuten"
                        << "0 Sekunden";
    // French keeps the singular for zero.
    QTest::newRow("fr") << "fr_FR"
                        << "1 semaine 1 jour 1 heure 30 minutes"
                        << "0 seconde";
    QTest::newRow("az") << "az_AZ"
                        << "1 həftə 1 gün 1 saat 30 dəqiqə"
                        << "0 saniyə";
}

// Every language of the settings has its own words; Azerbaijani shares "gün" and "saat" with Turkish.
void TestTallet::formatDecimalToTimeInOtherLanguages()
{
    QFETCH(QString, language);
    QFETCH(QString, longText);
    QFETCH(QString, zero);

    // Only the language setting changes, and the same calls must then give that language's words.
    applicationSettings().insert(QStringLiteral("language"), language);
    // 7 × 24 + 24 + 1.5 hours is 1 week, 1 day, 1 hour and 30 minutes.
    QCOMPARE(::formatDecimalToTime(7 * 24 + 24 + 1.5), longText);
    QCOMPARE(::formatDecimalToTime(0.0), zero);
    // Twos in every unit bring out the plurals, which must contain no Turkish unit word; az_AZ
    // skips the gün and saat check because those words are its own.
    const QString plural = ::formatDecimalToTime(2 * 7 * 24 + 2 * 24 + 2 + 2 / 60.0);
    static const QRegularExpression turkish(QStringLiteral("\\b(hafta|dakika|saniye)\\b"));
    QVERIFY2(!plural.contains(turkish), qPrintable(plural));
    if (language != QLatin1String("az_AZ"))
        QVERIFY2(!plural.contains(QRegularExpression(QStringLiteral("\\b(gün|saat)\\b"))),
                 qPrintable(plural));
}

void TestTallet::namesOfProjectsAndAccounts()
{
    // Two records share projects/1, and one record has no name.
    projectList().replaceAll(
        {std::make_shared<ProjectModel>(ProjectModel{.id = "projects/1", .name = "Konut A"}),
         std::make_shared<ProjectModel>(ProjectModel{.id = "projects/2"}),
         std::make_shared<ProjectModel>(ProjectModel{.id = "projects/1", .name = "İkinci"})});
    accountsList().replaceAll(
        {std::make_shared<AccountModel>(AccountModel{.id = "accounts/main"}),
         std::make_shared<AccountModel>(AccountModel{.id = "accounts/9", .name = "Kasa"}),
         std::make_shared<AccountModel>(AccountModel{.id = "accounts/10"})});

    QCOMPARE(getProjectName("projects/1"), QStringLiteral("Konut A")); // the first match counts
    // A match without a name gives an empty text, and so do an unknown id and a null id.
    QCOMPARE(getProjectName("projects/2"), QString());
    QCOMPARE(getProjectName("projects/404"), QString());
    QCOMPARE(getProjectName(QString()), QString());

    QCOMPARE(getAccountName("accounts/9"), QStringLiteral("Kasa"));
    // The main account gets a fixed name when its record has none; unnamed and unknown accounts
    // get the unknown-account text.
    QCOMPARE(getAccountName("accounts/main"), QStringLiteral("Ana Hesap"));
    QCOMPARE(getAccountName("accounts/10"), QStringLiteral("Bilinmeyen Hesap"));
    QCOMPARE(getAccountName("accounts/404"), QStringLiteral("Bilinmeyen Hesap"));

    // The lists change under the lookups: a pushed name shows at once, a missing main is unknown.
    projectList().replaceAt(1,
                            std::make_shared<ProjectModel>(ProjectModel{.id = "projects/2", .name = "Okul"}));
    // The lookups read the current lists, so the name placed at index 1 shows at once.
    QCOMPARE(getProjectName("projects/2"), QStringLiteral("Okul"));
    accountsList().replaceAll(
        {std::make_shared<AccountModel>(AccountModel{.id = "accounts/9", .name = "Kasa"})});
    // Once the main account's record is gone, it falls back to the unknown text like any other id.
    QCOMPARE(getAccountName("accounts/main"), QStringLiteral("Bilinmeyen Hesap"));
    QCOMPARE(getAccountName("accounts/9"), QStringLiteral("Kasa"));
}
