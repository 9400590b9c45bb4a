/*
 * Holds the fixed table of expense categories and maps a stored category value to its display
 * label. The table is built once, on the first call, and returned by reference;
 * getExpenseCategoryName walks it and hands the matching entry's texts to the caller's lookup.
 */
#include "expense_category.h"

namespace {

// The value and key are Latin-1 literals, while the Turkish label is decoded as UTF-8 because it
// holds letters such as ı and ş.
ExpenseCategory category(const char *value, const char *key, const char *turkish, char32_t icon,
                         quint32 color)
{
    return {QString::fromLatin1(value), {QString::fromLatin1(key), QString::fromUtf8(turkish)}, icon, color};
}

} // namespace

const QList<ExpenseCategory> &expenseCategories()
{
    // A function-local static is initialised once, on the first call, as the language guarantees;
    // every caller shares this one list, and the order here is the picker's order.
    static const QList<ExpenseCategory> categories{
        category("yemek", "L558", "Yemek", 0xE57A, 0xFFF44336),
        category("yakit", "L548", "Yakıt", 0xE546, 0xFFFF9800),
        category("malzeme", "L301", "Malzeme", 0xE179, 0xFF795548),
        category("ulasim", "L529", "Ulaşım", 0xEFF6, 0xFF2196F3),
        category("market", "L302", "Market", 0xE8CC, 0xFF4CAF50),
        category("fatura", "L150", "Fatura", 0xE8B0, 0xFF3F51B5),
        category("saglik", "L452", "Sağlık", 0xE548, 0xFFE91E63),
        category("vergi", "L543", "Vergi", 0xE263, 0xFFFF5722),
        category("muhasebe", "L320", "Muhasebe", 0xE84F, 0xFF9C27B0),
        category("egitim", "L148", "Eğitim", 0xE80C, 0xFF009688),
        category("kredi", "L284", "Kredi", 0xE8A1, 0xFFFFC107),
        category("giyim", "L194", "Giyim", 0xF19E, 0xFFCDDC39),
        category("eglence", "L149", "Eğlence", 0xE404, 0xFF673AB7),
        category("teknoloji", "L503", "Teknoloji", 0xE31E, 0xFF03A9F4),
        category("tatil", "L493", "Tatil", 0xEB3E, 0xFF00BCD4),
        category("ev", "L144", "Ev", 0xE9B2, 0xFF607D8B),
        category("sigorta", "L471", "Sigorta", 0xE9E0, 0xFFFF5252),
        category("bagis", "L51", "Bağış", 0xE87E, 0xFFFF4081),
        category("dekorasyon", "L100", "Dekorasyon", 0xE243, 0xFF3F51B5),
        category("hobi", "L230", "Hobi", 0xEA24, 0xFF9E9E9E),
        category("diger", "L107", "Diğer", 0xE5D3, 0xFF000000),
    };
    return categories;
}

QString getExpenseCategoryName(const QString &value, const TextLookup &lookup)
{
    for (const ExpenseCategory &category : expenseCategories()) {
        // Matching is exact and case-sensitive. The lookup gets both the Turkish text and the key,
        // and its answer is returned unchanged.
        if (category.value == value)
            return lookup(category.name.turkish, category.name.key);
    }
    // A value not found in the table, such as one not in this list, is shown as stored rather than
    // hidden.
    return value;
}
