/*
 * Maps each sort option to its menu text by passing a Turkish text and a key to
 * AppLocale::getLang; a value outside the four options gets an empty text.
 */
#include "sort_option.h"

#include "app_locale.h"

QString getDisplayName(SortOption option)
{
    const AppLocale locale;
    switch (option) {
    case SortOption::nameAsc:
        return locale.getLang(QStringLiteral("A'dan Z'ye"), QStringLiteral("L4"));
    case SortOption::nameDesc:
        return locale.getLang(QStringLiteral("Z'den A'ya"), QStringLiteral("L606"));
    case SortOption::dateOldest:
        return locale.getLang(QStringLiteral("Eskiden Yeniye"), QStringLiteral("L143"));
    case SortOption::dateNewest:
        return locale.getLang(QStringLiteral("Yeniden Eskiye"), QStringLiteral("L576"));
    }
    return {};
}
