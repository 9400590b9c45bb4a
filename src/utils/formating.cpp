/*
 * Turns numbers, money, hour counts and dates into display text for the language in the settings,
 * and reads typed numeric dates back. Decimal texts come from roundDecimal, which rounds on the
 * shortest decimal text of a double rather than its binary value. Words come through word(), and
 * counts choose a form through takesSingular. Date texts use tables keyed by the exact language
 * code, read from the settings on each call.
 */
#include "formating.h"

#include "app_locale.h"
#include "application_settings.h"
#include "records/currency_info.h"
#include "utils/clock.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A number written out in decimal: digits before and after the point, without a sign.
struct Decimal
{
    // Set only for a negative input whose rounded digits are not all zero, so -0.04 at one decimal
    // gives "0.0" without a sign.
    bool negative = false;
    QString whole;
    QString fraction;
};

// v with exactly `decimals` digits after the point, rounded half away from zero on the shortest
// decimal text that reads back as v (so 0.25 gives 0.3 and 1.005 gives 1.01, as a reader expects).
// A result that rounds to zero carries no minus sign. Nothing for infinities and NaN.
std::optional<Decimal> roundDecimal(double v, int decimals)
{
    if (!std::isfinite(v))
        return std::nullopt;
    // Example: 2.675 gives the text "2.675", so at two decimals the first dropped digit is 5 and
    // the result is "2.68".
    const QString text = QString::number(std::abs(v), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(u'.');
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    QString digits =
        (point < 0 ? text : text.left(point)) + fraction.left(decimals).leftJustified(decimals, u'0');
    // Only the first dropped digit decides. The carry turns trailing nines into zeros and may add
    // a digit: 9.96 at one decimal makes "99" into "100", read as whole "10" and fraction "0".
    if (fraction.size() > decimals && fraction.at(decimals) >= u'5') {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == u'9'; --i)
            digits[i] = u'0';
        if (i < 0)
            digits.prepend(u'1');
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    return Decimal{v < 0 && !zero, digits.left(digits.size() - decimals), digits.right(decimals)};
}

// fixed(v): one digit after the point.
std::optional<QString> fixed(double v)
{
    const auto d = roundDecimal(v, 1);
    if (!d)
        return std::nullopt;
    return (d->negative ? QStringLiteral("-") : QString()) + d->whole + u'.' + d->fraction;
}

// short(v): fixed(v) without a final ".0".
std::optional<QString> shortened(double v)
{
    auto text = fixed(v);
    // Only a zero fraction is dropped: 2.04 gives "2", 2.06 gives "2.1".
    if (text && text->endsWith(QStringLiteral(".0")))
        text->chop(2);
    return text;
}

QString withGroups(const QString &whole)
{
    QString grouped = whole;
    // Commas go in from the right every three digits; each insert lies left of the earlier ones,
    // so they stay in place: "1234567" becomes "1,234,567", "123" is unchanged.
    for (qsizetype i = grouped.size() - 3; i > 0; i -= 3)
        grouped.insert(i, u',');
    return grouped;
}

QString word(const char *turkish, const char *key)
{
    // Hands the Turkish text and the key to a fresh AppLocale's getLang and returns its answer.
    return AppLocale().getLang(QString::fromUtf8(turkish), QString::fromLatin1(key));
}

QString zeroHours()
{
    return word("{0} Saat", "L611").replace(QStringLiteral("{0}"), QStringLiteral("0"));
}

// Whether the current language puts the singular after `count`: French for 0 and 1, the others for 1.
bool takesSingular(qint64 count)
{
    return count == 1 || (count == 0 && settings().language().startsWith(QLatin1String("fr")));
}

// `one` or `many` as `count` takes, its "{0}" replaced by the count.
QString countedText(qint64 count, QString one, QString many)
{
    return (takesSingular(count) ? one : many).replace(QStringLiteral("{0}"), QString::number(count));
}

using Patterns = QHash<QString, QString>;

// The day, abbreviated month and year ("yMMMd") of each language.
const Patterns &shortMonthDates()
{
    // Keys are whole language codes as the settings hold them; a code not listed finds no pattern,
    // and the date texts then come out empty.
    static const Patterns patterns{
        {QStringLiteral("tr_TR"), QStringLiteral("d MMM yyyy")},
        {QStringLiteral("en_US"), QStringLiteral("MMM d, yyyy")},
        {QStringLiteral("es_ES"), QStringLiteral("d MMM yyyy")},
        {QStringLiteral("de_DE"), QStringLiteral("d. MMM yyyy")},
        {QStringLiteral("fr_FR"), QStringLiteral("d MMM yyyy")},
        {QStringLiteral("az_AZ"), QStringLiteral("d MMM yyyy")},
    };
    return patterns;
}

// The long date ("yMMMMd") of each language.
const Patterns &longDates()
{
    static const Patterns patterns{
        {QStringLiteral("tr_TR"), QStringLiteral("d MMMM yyyy")},
        {QStringLiteral("en_US"), QStringLiteral("MMMM d, yyyy")},
        {QStringLiteral("es_ES"), QStringLiteral("d 'de' MMMM 'de' yyyy")},
        {QStringLiteral("de_DE"), QStringLiteral("d. MMMM yyyy")},
        {QStringLiteral("fr_FR"), QStringLiteral("d MMMM yyyy")},
        {QStringLiteral("az_AZ"), QStringLiteral("d MMMM yyyy")},
    };
    return patterns;
}

// The month's name and the year ("yMMMM") of each language.
const Patterns &monthYears()
{
    static const Patterns patterns{
        {QStringLiteral("tr_TR"), QStringLiteral("MMMM yyyy")},
        {QStringLiteral("en_US"), QStringLiteral("MMMM yyyy")},
        {QStringLiteral("es_ES"), QStringLiteral("MMMM 'de' yyyy")},
        {QStringLiteral("de_DE"), QStringLiteral("MMMM yyyy")},
        {QStringLiteral("fr_FR"), QStringLiteral("MMMM yyyy")},
        {QStringLiteral("az_AZ"), QStringLiteral("MMMM yyyy")},
    };
    return patterns;
}

// The numeric year-month-day pattern ("yMd") of each language.
const Patterns &numericDates()
{
    static const Patterns patterns{
        {QStringLiteral("tr_TR"), QStringLiteral("dd.MM.yyyy")},
        {QStringLiteral("en_US"), QStringLiteral("M/d/yyyy")},
        {QStringLiteral("es_ES"), QStringLiteral("d/M/yyyy")},
        {QStringLiteral("de_DE"), QStringLiteral("d.M.yyyy")},
        {QStringLiteral("fr_FR"), QStringLiteral("dd/MM/yyyy")},
        {QStringLiteral("az_AZ"), QStringLiteral("dd.MM.yyyy")},
    };
    return patterns;
}

// `date` by the pattern of the settings' language in `patterns`, with that language's month names;
// empty for a language without a pattern or an invalid date.
QString inLanguage(const Patterns &patterns, const QDate &date)
{
    const QString language = settings().language();
    const QString pattern = patterns.value(language);
    if (pattern.isEmpty() || !date.isValid())
        return {};
    return QLocale(language).toString(date, pattern);
}

// Turkish and Azerbaijani write the dotted İ/i and the dotless I/ı as two letter pairs.
bool hasTurkishCasing()
{
    const QString language = settings().language();
    return language.startsWith(QLatin1String("tr")) || language.startsWith(QLatin1String("az"));
}

QString lowerCase(QString text, bool turkish)
{
    if (turkish) {
        text.replace(QStringLiteral("I\u0307"), QStringLiteral("i")); // I with a combining dot above
        text.replace(QChar(0x0130), QLatin1Char('i'));                // İ
        text.replace(QLatin1Char('I'), QChar(0x0131));                // ı
    }
    return text.toLower();
}

QString upperCase(QString text, bool turkish)
{
    if (turkish)
        text.replace(QLatin1Char('i'), QChar(0x0130)); // İ; ı becomes I by itself
    return text.toUpper();
}

} // namespace

QString Formating::capitalize(const QString &text) const
{
    const bool turkish = hasTurkishCasing();
    QString lowered;
    lowered.reserve(text.size());
    // Each whitespace run becomes one plain space; a leading or trailing run stays as one space,
    // because its empty piece is skipped below.
    bool inSpace = false;
    for (const QChar c : lowerCase(text, turkish)) {
        if (c.isSpace()) {
            if (!inSpace)
                lowered += u' ';
            inSpace = true;
        } else {
            lowered += c;
            inSpace = false;
        }
    }
    QStringList words = lowered.split(u' ');
    for (QString &piece : words) {
        if (piece.isEmpty())
            continue;
        // The first grapheme, not the first code unit, is upper-cased, so a letter with a
        // combining mark keeps it: "  iSTANBUL  city" gives " İstanbul city" in Turkish mode.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
        const qsizetype first = std::max<qsizetype>(graphemes.toNextBoundary(), 1);
        piece = upperCase(piece.left(first), turkish) + piece.mid(first);
    }
    return words.join(u' ');
}

QString Formating::counted(qint64 count, const QString &one, const QString &many) const
{
    // Unlike countedText, the number goes in front: a count of 0 gives "0 " and `many`, or `one`
    // in French.
    return QString::number(count) + u' ' + (takesSingular(count) ? one : many);
}

QString Formating::selectedRecords(qint64 count) const
{
    return countedText(count, word("{0} kayıt seçildi", "L803"), word("{0} kayıt seçildi", "L610"));
}

QString Formating::contractorCount(qint64 count) const
{
    return countedText(count, word("{0} Yüklenici", "L804"), word("{0} Yüklenici", "L613"));
}

QString Formating::plain(double v) const
{
    // NaN and the infinities get fixed names; other values get the shortest text that reads back
    // as v, with ".0" added to whole numbers: 3 gives "3.0".
    if (std::isnan(v))
        return QStringLiteral("NaN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    QString text = QString::number(v, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString Formating::quantity(double v) const
{
    // A value that makes a valid Money shows as that Money's plain text; any other falls back to
    // plain().
    const Money stored = Money::fromDouble(v);
    return stored.isValid() ? stored.toPlainText() : plain(v);
}

QString Formating::currency(const QString &amount, const QString &code) const
{
    const CurrencyInfo *info = findCurrency(code);
    // An unknown code, or an amount that does not parse as a finite number, comes back as given.
    if (!info)
        return amount;
    bool ok = false;
    const double value = amount.toDouble(&ok);
    const auto d = ok ? roundDecimal(value, 2) : std::nullopt;
    if (!d)
        return amount;
    // Example: "-1234.5" with a known code gives "-", the currency's symbol and "1,234.50"; the
    // sign goes before the symbol.
    return (d->negative ? QStringLiteral("-") : QString()) + info->symbol + withGroups(d->whole) + u'.' +
           d->fraction;
}

QString Formating::money(Money amount, const QString &code) const
{
    const CurrencyInfo *info = findCurrency(code);
    if (!info || !amount.isValid())
        return amount.toPlainText();
    // The amount is rounded to cents first; whole and cents come from the magnitude: -123456 cents
    // give "-", the symbol, "1,234" and ".56", and 7 cents read ".07".
    const qint64 cents = amount.roundedToCents().units() / Money::UnitsPerCent;
    const quint64 magnitude = cents < 0 ? quint64(-cents) : quint64(cents);
    const QString whole = withGroups(QString::number(magnitude / 100));
    const QString fraction = QString::number(magnitude % 100).rightJustified(2, u'0');
    return (cents < 0 ? QStringLiteral("-") : QString()) + info->symbol + whole + u'.' + fraction;
}

QStringList Formating::moneyLines(const CurrencySums &sums, const QString &headline) const
{
    QStringList lines;
    for (const auto &[code, amount] : sums.lines(headline))
        lines.append(money(amount, code));
    return lines;
}

QString Formating::formatOnlyHours(double hours) const
{
    // The negated test also sends NaN to the zero text.
    if (!(hours > 0))
        return zeroHours();
    const auto text = shortened(hours);
    // shortened keeps one decimal, 7.25 giving "7.3" and 8 giving "8"; only the infinities miss it
    // and fall back to plain().
    return (text ? *text : plain(hours)) + u' ' + word("Saat", "L445");
}

QString Formating::formatHoursToDays(double hours) const
{
    if (hours <= 0)
        return word("0 saat", "L2");
    // A zero day length makes the ratio infinite, fixed gives nothing and the hours are shown as
    // they are.
    const double d = settings().workHoursPerDay();
    const double a = hours / d;
    const auto t = fixed(a);
    if (!t)
        return plain(hours) + u' ' + word("saat", "L446");
    const QString day = word("gün", "L202");
    const auto plus = [&](const QString &prefix, double rest) {
        return prefix + QStringLiteral(" + ") + fixed(rest).value_or(plain(rest)) + u' ' +
               word("saat", "L446");
    };
    // The rounded ratio is compared first, so ratios rounding to a half, one, one and a half or
    // two days take those names outright: at 8 hours a day, 7.7 hours give 0.9625, "1.0", the
    // full-day word.
    if (*t == QLatin1String("0.5"))
        return word("Yarım Gün", "L556");
    if (*t == QLatin1String("1.0"))
        return word("Tam Gün", "L488");
    if (*t == QLatin1String("1.5"))
        return QStringLiteral("Bir buçuk ") + day;
    if (*t == QLatin1String("2.0"))
        return word("Çift Gün", "L620");
    // Between those marks the named part is followed by the remaining hours at one decimal: at 8
    // hours a day, 6 hours give the half-day word, " + 2.0 " and the hours word.
    if (a > 0.5 && a < 1)
        return plus(word("Yarım Gün", "L556"), hours - 0.5 * d);
    if (a > 1 && a < 1.5)
        return plus(word("Tam Gün", "L488"), hours - d);
    if (a > 1.5 && a < 2)
        return plus(QStringLiteral("1.5 ") + day, hours - 1.5 * d);
    if (a > 2 && a < 2.5)
        return plus(word("Çift Gün", "L620"), hours - 2 * d);
    // Ratios below a half or from two and a half up show as the rounded ratio and the day word: 2
    // of 8 hours give "0.3".
    return *t + u' ' + day;
}

QString Formating::formatHoursToDaysAndHours(double hours) const
{
    if (hours <= 0)
        return zeroHours();
    const double d = settings().workHoursPerDay();
    // At 8 hours a day: 19 hours give quotient 2.375 and rest 3, so "2" days and "3" hours; 16
    // give only "2" days; 5 give only "5" hours.
    const double quotient = hours / d;
    double rest = std::fmod(hours, d);
    if (rest < 0)
        rest += std::abs(d);
    const auto r = shortened(rest);
    // A zero day length gives an infinite quotient and a NaN rest, and the hours are shown as they
    // are.
    if (!std::isfinite(quotient) || !r)
        return plain(hours) + u' ' + word("saat", "L446");
    const auto days = QString::number(std::floor(quotient), 'f', 0);
    if (quotient >= 1 && rest > 0)
        return days + u' ' + word("Gün", "L201") + u' ' + *r + u' ' + word("Saat", "L445");
    if (quotient < 1)
        return *r + u' ' + word("Saat", "L445");
    return days + u' ' + word("Gün", "L201");
}

QString Formating::formatDate(const QDateTime &date) const
{
    const QString pattern = datePattern();
    if (pattern.isEmpty() || !date.isValid())
        return {};
    return date.toLocalTime().date().toString(pattern);
}

QString Formating::datePattern() const
{
    // Empty for a language not in the table, which also makes parseDate answer nothing.
    return numericDates().value(settings().language());
}

std::optional<QDate> Formating::parseDate(const QString &text) const
{
    // Three runs of digits with anything else between them; the pattern of the language orders
    // day, month and year, and a leading run of four digits is a year ("1990-05-04").
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    QStringList parts;
    for (QRegularExpressionMatchIterator it = digits.globalMatch(text); it.hasNext();)
        parts.append(it.next().captured());
    // The whole trimmed text may hold only digits, white space, dots, slashes and hyphens, so any
    // letter rejects it even when three digit runs are found.
    static const QRegularExpression separators(QStringLiteral("^[0-9\\s./\\-]*$"));
    const QString pattern = datePattern();
    if (parts.size() != 3 || pattern.isEmpty() || !separators.match(text.trimmed()).hasMatch())
        return std::nullopt;
    int day = 0;
    int month = 0;
    int year = 0;
    // A four-digit first run means year, month, day whatever the language; otherwise day and month
    // follow the pattern's order, so en_US reads the first run as the month.
    if (parts[0].size() == 4) {
        year = parts[0].toInt();
        month = parts[1].toInt();
        day = parts[2].toInt();
    } else {
        const bool monthFirst = pattern.indexOf(u'M') < pattern.indexOf(u'd');
        day = parts[monthFirst ? 1 : 0].toInt();
        month = parts[monthFirst ? 0 : 1].toInt();
        year = parts[2].toInt();
        if (parts[2].size() == 2) {
            // Two digits: the latest year with those last digits that is not in the future.
            const int thisYear = Clock::now().toLocalTime().date().year();
            // The year goes into the current century, then back one if that passes this year: when
            // this year ends in 25, "30" lands in the previous century and "20" in this one.
            year += thisYear - thisYear % 100;
            if (year > thisYear)
                year -= 100;
        } else if (parts[2].size() != 4) {
            return std::nullopt;
        }
    }
    // QDate rejects impossible values, such as day 31 in a 30-day month or month 13, and the
    // answer is then empty.
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString Formating::formatDateTimeShort(const QDateTime &date) const
{
    const QDateTime local = date.toLocalTime();
    const QString day = inLanguage(shortMonthDates(), local.date());
    // Empty when the language has no pattern; otherwise the local date, a space and the 24-hour
    // time.
    return day.isEmpty() ? QString() : day + local.toString(QStringLiteral(" HH:mm"));
}

QString Formating::formatLongDate(const QDate &date) const
{
    return inLanguage(longDates(), date);
}

QString Formating::formatMonthYear(const QDate &date) const
{
    return inLanguage(monthYears(), date);
}

// Uses the same abbreviated-month table as formatDateTimeShort, without the time.
QString Formating::formatDayMonthYear(const QDate &date) const
{
    return inLanguage(shortMonthDates(), date);
}
