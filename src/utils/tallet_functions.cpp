/*
 * Computes shift minutes from "HH:mm" texts, turns them into cent amounts of pay, and formats hour
 * figures as texts. parseStringTime reads each time; spanMinutes and minutesOf build on it,
 * normalMinutes and overtimeMinutes on those, and wagePay weighs the minutes by their multipliers
 * against a rate. An unreadable time travels up as TimeFormatError until hoursOrZero or
 * storedHours catch it, log the record and count 0. formatDecimalToTime splits a signed hour
 * figure into weeks, days, hours and minutes named in the settings' language.
 */
#include "tallet_functions.h"

#include "app_locale.h"
#include "application_settings.h"
#include "global_state.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Used both to move an end past midnight onto the next day and to split durations into days and
// weeks.
constexpr qint64 minutesPerDay = 24 * 60;

// An optional sign followed by one or more ASCII digits, nothing else.
bool isDecimalInteger(QStringView part)
{
    // Strips one sign only, so a lone sign leaves nothing and fails, and "+-5" fails on its second
    // sign.
    if (part.startsWith(u'+') || part.startsWith(u'-'))
        part = part.mid(1);
    return !part.isEmpty() &&
           std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

qint64 readNumber(QStringView part)
{
    bool ok = false;
    // Texts failing the digit check are never converted; they leave ok false and throw, as a value
    // beyond qint64 does.
    const qint64 value = isDecimalInteger(part) ? part.toLongLong(&ok) : 0;
    // Bounded so that the minute arithmetic below can never overflow.
    if (!ok || std::abs(value) > 1'000'000'000)
        throw TimeFormatError(QStringLiteral("Invalid number: \"%1\"").arg(part));
    return value;
}

qint64 minutesOf(const std::optional<QString> &time)
{
    return time ? parseStringTime(*time) : 0;
}

// Whole minutes from start to end, an end before the start being on the next day.
qint64 spanMinutes(const std::optional<QString> &start, const std::optional<QString> &end)
{
    const qint64 from = minutesOf(start);
    qint64 to = minutesOf(end);
    // 22:00 to 06:00 gives 360 + 1440 − 1320 = 480 minutes; equal times give 0.
    if (to < from)
        to += minutesPerDay;
    return to - from;
}

// One unit word in its singular and plural forms.
struct UnitWord
{
    const char *one;
    const char *many;
};

// Weeks, days, hours, minutes, seconds.
using UnitWords = std::array<UnitWord, 5>;

struct DurationLanguage
{
    UnitWords words;
    // The plural form is used from this count on (French counts 0 and 1 as singular).
    qint64 pluralFrom;
};

// Any code other than the five named ones, an empty one included, gets the Turkish words.
const DurationLanguage &durationLanguage(const QString &code)
{
    static const DurationLanguage tr{
        {{{"hafta", "hafta"}, {"gün", "gün"}, {"saat", "saat"}, {"dakika", "dakika"}, {"saniye", "saniye"}}},
        2};
    static const DurationLanguage en{{{{"week", "weeks"},
                                       {"day", "days"},
                                       {"hour", "hours"},
                                       {"minute", "minutes"},
                                       {"second", "seconds"}}},
                                     0};
    static const DurationLanguage es{{{{"semana", "semanas"},
                                       {"día", "días"},
                                       {"hora", "horas"},
                                       {"minuto", "minutos"},
                                       {"segundo", "segundos"}}},
                                     0};
    static const DurationLanguage de{{{{"Woche", "Wochen"},
                                       {"Tag", "Tage"},
                                       {"Stunde", "Stunden"},
                                       {"Minute", "Minuten"},
                                       {"Sekunde", "Sekunden"}}},
                                     0};
    static const DurationLanguage fr{{{{"semaine", "semaines"},
                                       {"jour", "jours"},
                                       {"heure", "heures"},
                                       {"minute", "minutes"},
                                       {"seconde", "secondes"}}},
                                     2};
    static const DurationLanguage az{
        {{{"həftə", "həftə"}, {"gün", "gün"}, {"saat", "saat"}, {"dəqiqə", "dəqiqə"}, {"saniyə", "saniyə"}}},
        2};
    if (code == QLatin1String("en"))
        return en;
    if (code == QLatin1String("es"))
        return es;
    if (code == QLatin1String("de"))
        return de;
    if (code == QLatin1String("fr"))
        return fr;
    if (code == QLatin1String("az"))
        return az;
    return tr;
}

QString countedUnit(const DurationLanguage &language, int index, qint64 count)
{
    const UnitWord &word = language.words.at(index);
    // With en's pluralFrom of 0, a count of 0 takes the plural ("0 seconds"); with fr's 2 it stays
    // singular ("0 seconde").
    const bool plural = count != 1 && count >= language.pluralFrom;
    return QString::number(count) + u' ' + QString::fromUtf8(plural ? word.many : word.one);
}

} // namespace

TimeFormatError::TimeFormatError(const QString &message) : std::runtime_error(message.toStdString()) {}

qint64 parseStringTime(const QString &text)
{
    // The usual "HH:mm" read directly; anything else takes the general path below.
    const auto digit = [&](int i) { return text.at(i) >= u'0' && text.at(i) <= u'9'; };
    // The size test runs first, so `digit` never reads past the text. "08:30" gives (0·10 + 8)·60
    // + 3·10 + 0 = 510.
    if (text.size() == 5 && text.at(2) == u':' && digit(0) && digit(1) && digit(3) && digit(4)) {
        const auto value = [&](int i) { return qint64(text.at(i).unicode() - u'0'); };
        return (value(0) * 10 + value(1)) * 60 + value(3) * 10 + value(4);
    }
    const qsizetype colon = text.indexOf(u':');
    // Exactly one colon is required; each side then goes through readNumber, so "7:5" gives 425
    // and "-1:30" gives −60 + 30 = −30.
    if (colon < 0 || text.indexOf(u':', colon + 1) >= 0)
        throw TimeFormatError(QStringLiteral("Geçersiz saat formatı: ") + text);
    const QStringView view(text);
    return readNumber(view.left(colon)) * 60 + readNumber(view.mid(colon + 1));
}

qint64 normalMinutes(const std::optional<QString> &start, const std::optional<QString> &end,
                     const std::optional<QString> &breakTime)
{
    const qint64 minutes = spanMinutes(start, end) - minutesOf(breakTime);
    // 08:00 to 17:00 with a "01:00" break gives 540 − 60 = 480; a break as long as the span or
    // longer gives 0.
    return minutes < 1 ? 0 : minutes;
}

qint64 overtimeMinutes(const std::optional<QString> &start, const std::optional<QString> &end)
{
    return spanMinutes(start, end);
}

EntryPay wagePay(qint64 normalMinutes, double wageMultiplier, qint64 overtimeMinutes,
                 double overtimeMultiplier, Money rate)
{
    // rate × minutes × multiplier / 60, the multipliers read to 1/10,000 as amounts are: every
    // factor is a whole number here, so the one rounding to cents is exact.
    const Money wageFactor = Money::fromDouble(wageMultiplier);
    const Money overtimeFactor = Money::fromDouble(overtimeMultiplier);
    // A multiplier that Money cannot hold makes both amounts invalid, as does a product or sum
    // below that overflows qint64.
    if (!wageFactor.isValid() || !overtimeFactor.isValid())
        return {Money::invalid(), Money::invalid()};
    qint64 normalWeight = 0;
    qint64 overtimeWeight = 0;
    qint64 weight = 0;
    if (__builtin_mul_overflow(normalMinutes, wageFactor.units(), &normalWeight) ||
        __builtin_mul_overflow(overtimeMinutes, overtimeFactor.units(), &overtimeWeight) ||
        __builtin_add_overflow(normalWeight, overtimeWeight, &weight))
        return {Money::invalid(), Money::invalid()};
    // Dividing a weight by 60 minutes times a whole multiplier's units gives hours × multiplier:
    // 480 minutes at 1.5 make 12 rates. The total is scaled from the summed weight, so it is
    // rounded once rather than built from two rounded parts.
    constexpr qint64 perHour = 60 * Money::UnitsPerWhole;
    return {rate.scaled(normalWeight, perHour, Money::UnitsPerCent),
            rate.scaled(weight, perHour, Money::UnitsPerCent)};
}

double hourlyWage(const EmployeeModel &employee, const QString &currency)
{
    return employee.hourlyRates ? employee.hourlyRates->getValueForCurrency(currency) : 0.0;
}

Money wageAmount(const LedgerModel &entry, const EmployeeModel &employee)
{
    const QString currency = ledgerCurrency(entry);
    // Without hourly rates the pay is computed at a default Money; time errors from entryPay pass
    // through.
    return entryPay(entry, employee.hourlyRates ? employee.hourlyRates->moneyFor(currency) : Money()).total;
}

namespace {

void logUnreadable(const QString &recordId, const TimeFormatError &error)
{
    qDebug().noquote() << "Unreadable time in" << recordId << "counted as 0 hours:" << error.message();
}

} // namespace

double hoursOrZero(const QString &recordId, const std::function<double()> &hours)
{
    try {
        // Only TimeFormatError is caught; any other exception from `hours` passes to the caller.
        return hours();
    } catch (const TimeFormatError &error) {
        logUnreadable(recordId, error);
        return 0.0;
    }
}

namespace {

// As `hoursOrZero`, without building the record's id unless a time is unreadable: the summaries
// add up many thousands of entries.
double storedHours(const LedgerModel &entry, double (*hours)(const LedgerModel &))
{
    try {
        return hours(entry);
    } catch (const TimeFormatError &error) {
        // The id text is built only here, once a time has failed.
        logUnreadable(entry.id.toString(), error);
        return 0.0;
    }
}

} // namespace

double storedHoursNormal(const LedgerModel &entry)
{
    return storedHours(entry, &totalHoursNormal<LedgerModel>);
}

double storedHoursOvertime(const LedgerModel &entry)
{
    return storedHours(entry, &totalHoursOvertime<LedgerModel>);
}

double roundToTwoDecimals(double x)
{
    return QString::number(x, 'f', 2).toDouble();
}

QString removeTrailingZeros(double x)
{
    // The two fixed decimals always follow the point, so a match starts at the point or after it
    // and zeros of the whole part survive: "10.00" loses ".00", "1.50" loses "0".
    static const QRegularExpression trailingZeros(QStringLiteral("([.]*0+)$"));
    QString text = QString::number(x, 'f', 2);
    const QRegularExpressionMatch match = trailingZeros.match(text);
    if (match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
    return text;
}

QString formatDecimalToTime(double hours)
{
    // Beyond any working time; keeps the conversions below defined.
    if (!std::isfinite(hours) || std::abs(hours) > 1e12)
        hours = 0.0;
    const double whole = std::trunc(hours);
    // std::round takes halves away from zero; 60 minutes carry into the hours.
    qint64 minutes = qint64(whole) * 60 + qint64(std::round((hours - whole) * 60));
    const bool negative = minutes < 0;
    minutes = std::abs(minutes);

    // Only the part before the first underscore picks the words: "en_US" uses "en".
    const DurationLanguage &language = durationLanguage(settings().language().section(u'_', 0, 0));
    // 170 hours are 10,200 minutes: 1 week, 10,200 / 1440 = 7 days mod 7 = 0, 170 mod 24 = 2
    // hours, 0 minutes.
    const std::array<qint64, 4> units{minutes / (7 * minutesPerDay), minutes / minutesPerDay % 7,
                                      minutes / 60 % 24, minutes % 60};
    QStringList parts;
    for (int i = 0; i < int(units.size()); ++i) {
        if (units.at(i) != 0)
            parts << countedUnit(language, i, units.at(i));
    }
    // Seconds are named only here, for a duration that rounds to 0 minutes, which then carries no
    // sign.
    if (parts.isEmpty())
        return countedUnit(language, 4, 0);
    return (negative ? QStringLiteral("-") : QString()) + parts.join(u' ');
}
