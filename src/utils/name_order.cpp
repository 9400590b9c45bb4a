#include "name_order.h"

#include <QCollator>
#include <QLocale>

namespace NameOrder {

namespace {

// The collator of the language in force, made again when the language changes.
const QCollator &collator()
{
    thread_local QString language;
    thread_local QCollator collator;
    const QString current = QLocale().name();
    if (current != language) {
        language = current;
        collator = QCollator(QLocale());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator;
}

} // namespace

int compare(const QString &a, const QString &b)
{
    const int order = collator().compare(a, b);
    return order != 0 ? order : QString::compare(a, b);
}

} // namespace NameOrder
