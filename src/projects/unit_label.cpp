#include "projects/unit_label.h"

#include "records/unit_constants.h"
#include "utils/app_locale.h"

QString unitLabel(const std::optional<QString> &code)
{
    // The unit table holds the default and key of each name.
    const TextLookup lookup = [](const QString &text, const QString &key) {
        return AppLocale().getLang(text, key);
    };
    return UnitConstants().getLangCode(code, lookup).value_or(QString());
}
