/*
 * Looks up a unit code's label in the current language, else empty.
 */
#include "utils/unit_label.h"

#include "records/unit_constants.h"
#include "utils/app_locale.h"

QString unitLabel(const std::optional<QString> &code)
{
    return UnitConstants().getLangCode(code, AppLocale::lookup()).value_or(QString());
}
