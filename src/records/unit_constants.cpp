/*
 * Holds the unit table and turns a stored unit code into its label. units() builds the table once
 * and returns it, and getLangCode walks it in order for each lookup.
 */
#include "unit_constants.h"

namespace {

// Codes and keys are Latin-1, and the Turkish label is UTF-8 because it contains letters such as
// "ü".
UnitConstants::Unit unit(const char *code, const char *key, const char *turkish)
{
    return {QString::fromLatin1(code), {QString::fromLatin1(key), QString::fromUtf8(turkish)}};
}

} // namespace

const QList<UnitConstants::Unit> &UnitConstants::units()
{
    // A function-local static: it is built on the first call and shared by every later call.
    static const QList<Unit> units{
        unit("m2", "L315", "Metre Kare"),     unit("m3", "L316", "Metre Küp"),
        unit("m", "L314", "Metre"),           unit("kg", "L275", "Kilogram"),
        unit("lt", "L298", "Litre"),          unit("pcs", "L11", "Adet"),
        unit("set", "L487", "Takım"),         unit("box", "L287", "Kutu"),
        unit("ton", "L511", "Ton"),           unit("cm", "L451", "Santimetre"),
        unit("mm", "L318", "Milimetre"),      unit("km", "L276", "Kilometre"),
        unit("gr", "L196", "Gram"),           unit("dm2", "L101", "Desimetre Kare"),
        unit("dm3", "L102", "Desimetre Küp"),
    };
    return units;
}

std::optional<QString> UnitConstants::getLangCode(const std::optional<QString> &code,
                                                  const TextLookup &lookup) const
{
    // An empty code comes back before any lookup.
    if (!code)
        return code;
    for (const Unit &unit : units()) {
        // The match is exact and case-sensitive, so "M2" finds nothing and comes back unchanged.
        if (unit.code == *code)
            return lookup(unit.label.turkish, unit.label.key);
    }
    return code;
}
