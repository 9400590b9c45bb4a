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
    QString digits = nationalNumber;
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
