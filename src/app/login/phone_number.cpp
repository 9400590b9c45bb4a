#include "app/login/phone_number.h"

#include <phonenumbers/phonenumberutil.h>

#include <QLocale>

#include <algorithm>
#include <set>

using i18n::phonenumbers::PhoneNumberUtil;

int PhoneNumber::callingCode() const
{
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
    if (!util.IsValidNumberForRegion(parsed, region))
        return false;
    const PhoneNumberUtil::PhoneNumberType type = util.GetNumberType(parsed);
    return type == PhoneNumberUtil::MOBILE || type == PhoneNumberUtil::FIXED_LINE_OR_MOBILE;
}

const QList<PhoneNumber::Country> &PhoneNumber::countries()
{
    static const QList<Country> list = [] {
        const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
        std::set<std::string> regions;
        util.GetSupportedRegions(&regions);
        QList<Country> countries;
        for (const std::string &region : regions) {
            const QString iso = QString::fromStdString(region);
            const QLocale::Territory territory = QLocale::codeToTerritory(iso);
            const QString name =
                territory == QLocale::AnyTerritory ? iso : QLocale::territoryToString(territory);
            countries.append({iso, util.GetCountryCodeForRegion(region), name});
        }
        std::sort(countries.begin(), countries.end(),
                  [](const Country &a, const Country &b) { return a.name.localeAwareCompare(b.name) < 0; });
        return countries;
    }();
    return list;
}
