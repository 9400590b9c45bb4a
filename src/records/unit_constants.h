#pragma once

#include "localised_text.h"

#include <QList>
#include <QString>

#include <optional>

// The unit codes of work items ("unit_name") and proposal lines ("unit"). Holds nothing; make one
// wherever a label is needed.
class UnitConstants
{
public:
    struct Unit
    {
        QString code;
        LocalisedText label;
    };

    // The codes in the order the work-item form offers them.
    static const QList<Unit> &units();

    // The label of a unit code in the language of `lookup`; any other code, empty included, comes
    // back unchanged.
    std::optional<QString> getLangCode(const std::optional<QString> &code, const TextLookup &lookup) const;
};
