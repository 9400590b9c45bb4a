/*
 * Pure functions over a shift template document. Each copies the given document, edits the copy's
 * list and returns it. Templates are matched by content with their order ignored, and renumber
 * restores orders 1..n after moves and removals.
 */
#include "tallet/shift_template_document.h"

#include "records/record_copy.h"

namespace ShiftTemplateDocument {

ShiftTemplateItem withoutOrder(ShiftTemplateItem item)
{
    item.order.reset();
    return item;
}

int indexOf(const ShiftTemplateModel &document, const ShiftTemplateItem &item)
{
    const QList<ShiftTemplateItem> list = document.list.value_or(QList<ShiftTemplateItem>());
    // Order is stripped from both sides, so a template reordered since its form opened still
    // matches. With duplicates, the first equal template wins.
    const ShiftTemplateItem match = withoutOrder(item);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (withoutOrder(list[i]) == match)
            return int(i);
    }
    return -1;
}

ShiftTemplateModel withSaved(const ShiftTemplateModel &document, ShiftTemplateItem item,
                             const std::optional<ShiftTemplateItem> &opened, const QString &owner)
{
    ShiftTemplateModel changed = copyRecord(document);
    if (!document.list) {
        changed.type = QStringLiteral("shift_template");
        changed.owner = owner;
        changed.list = QList<ShiftTemplateItem>();
    }
    QList<ShiftTemplateItem> &list = *changed.list;
    if (const int at = opened ? indexOf(changed, *opened) : -1; at >= 0) {
        // The replacement keeps the stored order rather than the edited item's, so saving never
        // moves a template.
        item.order = list[at].order;
        list[at] = item;
        return changed;
    }
    // For example, three stored templates give the new one order 4; the existing orders are left
    // as they are.
    item.order = list.size() + 1;
    list.append(item);
    return changed;
}

void renumber(ShiftTemplateModel &document)
{
    if (!document.list)
        return;
    for (qsizetype i = 0; i < document.list->size(); ++i)
        (*document.list)[i].order = i + 1;
}

ShiftTemplateModel withMoved(const ShiftTemplateModel &document, int from, int to)
{
    ShiftTemplateModel changed = copyRecord(document);
    if (!changed.list)
        return changed;
    QList<ShiftTemplateItem> &list = *changed.list;
    if (from < 0 || from >= list.size())
        return changed;
    // Taking the item out shifts later positions left. For example, from 1 to 4 becomes move(1,
    // 3).
    if (from < to)
        --to;
    // Clamping keeps a drop past the end, or a negative target, inside the list.
    to = std::clamp(to, 0, int(list.size()) - 1);
    list.move(from, to);
    renumber(changed);
    return changed;
}

ShiftTemplateModel withRemoved(const ShiftTemplateModel &document, int index)
{
    ShiftTemplateModel changed = copyRecord(document);
    if (changed.list && index >= 0 && index < changed.list->size())
        changed.list->removeAt(index);
    renumber(changed);
    return changed;
}

} // namespace ShiftTemplateDocument
