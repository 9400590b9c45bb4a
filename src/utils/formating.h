#pragma once

#include "records/currency_sums.h"
#include "records/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The program's one way of writing names, money, hours and dates. Holds nothing; make one wherever
// a value is shown. No operation fails: each has a fixed fallback.
class Formating
{
public:
    // Each word with a capital first letter, the rest lower-cased; runs of white space become one
    // space. A null text gives the empty text. Cases map by Unicode alone, except in Turkish and
    // Azerbaijani, whose dotted and dotless i keep apart ("işleri" gives "İşleri", "IŞIK" "Işık").
    QString capitalize(const QString &text) const;

    // The amount with the symbol of a supported currency in front: "₺1,250.50", "-$20.00". An
    // unknown code or a text that is not a number comes back unchanged.
    QString currency(const QString &amount, const QString &code) const;
    // Money as `currency` writes it ("₺1,250.50", "-$20.00"), rounded half away from zero to cents
    // on the exact amount; the plain decimal text for an unknown code, "NaN" for an amount that is not
    // valid. Every amount the program shows, prints or exports goes through here.
    QString money(Money amount, const QString &code) const;
    // One line per currency of the sums (CurrencySums::lines): the headline currency first.
    QStringList moneyLines(const CurrencySums &sums, const QString &headline) const;

    // The shortest decimal text that reads back as v, with ".0" for whole numbers: "12.0", "7.25",
    // "-0.5"; "NaN", "Infinity" and "-Infinity" for the values that are not finite.
    QString plain(double v) const;
    // A quantity as it is stored, to its four decimals, with no zeros after the last digit that
    // counts and no grouping: "0.125", "12.5", "3", "-2.75"; every screen, PDF and workbook writes
    // quantities with it. `plain` for a value that is not a number or beyond what is stored.
    QString quantity(double v) const;

    // "7.5 Saat"; zero or negative hours give "0 Saat".
    QString formatOnlyHours(double hours) const;
    // Hours in working-day words: "Yarım Gün", "Tam Gün + 2.0 saat", "2.5 gün".
    QString formatHoursToDays(double hours) const;
    // Whole working days and the hours left: "2 Gün 4 Saat".
    QString formatHoursToDaysAndHours(double hours) const;

    // The numeric year-month-day date of the current language; empty for a language without a
    // date pattern or an invalid date.
    QString formatDate(const QDateTime &date) const;
    // The pattern `formatDate` writes with ("dd.MM.yyyy" in Turkish); empty for a language without one.
    QString datePattern() const;
    // A typed date read as `formatDate` writes it in the current language ("04.05.1990",
    // "5/4/1990"), with any of ". / -" or blanks between the numbers, a year of two digits taken as
    // the latest such year not in the future, and "1990-05-04" in every language; nothing for a
    // text that is no such date.
    std::optional<QDate> parseDate(const QString &text) const;
    // The local date with the short month name and the time of day ("yMMMd" and "Hm") in the
    // current language: "14 Ara 2026 09:05", "Dec 14, 2026 09:05"; empty for a language without a
    // pattern or an invalid date.
    QString formatDateTimeShort(const QDateTime &date) const;
    // The long date with the month's name ("yMMMMd") in the current language: "1 Mart 2024",
    // "March 1, 2024"; empty for a language without a pattern or an invalid date.
    QString formatLongDate(const QDate &date) const;
    // The month name and the year ("yMMMM") in the current language: "Aralık 2024", "enero de 2025";
    // empty for a language without a pattern or an invalid date.
    QString formatMonthYear(const QDate &date) const;
    // The day with the abbreviated month name ("yMMMd") in the current language: "15 Mar 2024",
    // "Mar 15, 2024"; empty for a language without a pattern or an invalid date.
    QString formatDayMonthYear(const QDate &date) const;
    // `count` and its noun, `one` (the singular, already in the current language) or `many`, as the
    // language counts: French takes the singular for 0 and 1, the other languages for 1 alone.
    // Turkish and Azerbaijani nouns keep the singular after a number, so their tables give one word.
    QString counted(qint64 count, const QString &one, const QString &many) const;
    // The selection counter of the lists that select records: "{0} kayıt seçildi", "1 record selected".
    QString selectedRecords(qint64 count) const;
    // The contractors of a project: "{0} Yüklenici", "1 Contractor".
    QString contractorCount(qint64 count) const;
};
