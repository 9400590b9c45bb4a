/*
 * Wraps the libphonenumber singleton and ICU's locale data: calling codes and validity come from
 * the library's metadata for the stored ISO code, the international form drops the national prefix
 * when the number parses, and the country list pairs each supported region with its calling code
 * and an ICU display name, sorted by a collator of the display language.
 */
#include "app/login/phone_number.h"

#include "utils/search_text.h"

#include <phonenumbers/phonenumberutil.h>

#include <QCollator>
#include <QLocale>

#include <unicode/uloc.h>

#include <algorithm>
#include <set>

using i18n::phonenumbers::PhoneNumberUtil;

int PhoneNumber::callingCode() const
{
    // The library answers 0 for a region code it does not know.
    return PhoneNumberUtil::GetInstance()->GetCountryCodeForRegion(isoCode.toStdString());
}

QString PhoneNumber::international() const
{
    // A number the library can read loses its national trunk prefix ("0532…" in Turkey), which
    // has no place after the calling code; anything else is sent as typed, without spaces.
    const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber parsed;
    QString digits = nationalNumber;
    if (util.Parse(nationalNumber.toStdString(), isoCode.toStdString(), &parsed) ==
        PhoneNumberUtil::NO_PARSING_ERROR) {
        std::string significant;
        util.GetNationalSignificantNumber(parsed, &significant);
        digits = QString::fromStdString(significant);
    }
    // Only spaces are stripped, so a number that failed to parse keeps any dashes or brackets as
    // typed.
    digits.remove(QLatin1Char(' '));
    return QLatin1Char('+') + QString::number(callingCode()) + digits;
}

bool PhoneNumber::isValidMobile() const
{
    const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber parsed;
    const std::string region = isoCode.toStdString();
    if (nationalNumber.trimmed().isEmpty() ||
        util.Parse(nationalNumber.toStdString(), region, &parsed) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    // Region-specific validity rejects a number that parses but belongs elsewhere, e.g. an entry
    // starting "+49" while TR is selected.
    if (!util.IsValidNumberForRegion(parsed, region))
        return false;
    const PhoneNumberUtil::PhoneNumberType type = util.GetNumberType(parsed);
    // FIXED_LINE_OR_MOBILE is accepted because some regions' metadata cannot tell the two kinds
    // apart.
    return type == PhoneNumberUtil::MOBILE || type == PhoneNumberUtil::FIXED_LINE_OR_MOBILE;
}

QString PhoneNumber::countryName(const QString &isoCode, const QString &languageCode)
{
    // "und_TR": a locale of no language whose country is the one asked about.
    const QByteArray country = "und_" + isoCode.toLatin1();
    const QByteArray display = languageCode.toLatin1();
    // The name is bounded by 128 UTF-16 units; a longer one ends in a buffer-overflow failure and
    // falls back to the code.
    UChar name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uloc_getDisplayCountry(country.constData(), display.constData(), name,
                                                  int32_t(std::size(name)), &status);
    // Without a name of its own ICU answers the code itself.
    if (U_FAILURE(status) || length <= 0 || status == U_USING_DEFAULT_WARNING)
        return isoCode;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(name), length);
}

QList<PhoneNumber::Country> PhoneNumber::countries(const QString &languageCode)
{
    const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
    std::set<std::string> regions;
    util.GetSupportedRegions(&regions);
    QList<Country> countries;
    countries.reserve(qsizetype(regions.size()));
    for (const std::string &region : regions) {
        const QString iso = QString::fromStdString(region);
        countries.append({iso, util.GetCountryCodeForRegion(region), countryName(iso, languageCode)});
    }
    // Sorting with the collator of the display language places accented names where that language
    // expects them.
    const QCollator collator{QLocale(languageCode)};
    std::sort(countries.begin(), countries.end(), [&collator](const Country &a, const Country &b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return countries;
}

bool PhoneNumber::Country::matches(const QString &search) const
{
    // The search is trimmed and folded once; the ISO code and the "+" dialling code are then
    // checked against that folded value with plain contains.
    const QString wanted = SearchText::fold(search.trimmed());
    return SearchText::contains(name, wanted) || isoCode.toLower().contains(wanted) ||
           (QLatin1Char('+') + QString::number(callingCode)).contains(wanted);
}
