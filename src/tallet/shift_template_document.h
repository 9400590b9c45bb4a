#pragma once

#include "records/shift_template_model.h"

#include <optional>

// Changes to a user's shift template document. Each takes the document as last pushed and returns
// the changed copy to send; the shared document itself is never touched (only its push replaces it).
namespace ShiftTemplateDocument {

// The template as it is matched against the stored ones: without its position.
ShiftTemplateItem withoutOrder(ShiftTemplateItem item);

// The position of the stored template equal to `item` compared without "order"; -1 when none is.
int indexOf(const ShiftTemplateModel &document, const ShiftTemplateItem &item);

// The document with `item` saved into it. A new template (`opened` empty) is appended with the
// order count + 1. An edited one replaces the stored template equal to `opened` (the template as
// its form opened it) compared without "order", taking that template's position; when it is gone
// it is appended. A user without a document gets one of type "shift_template" owned by `owner`.
ShiftTemplateModel withSaved(const ShiftTemplateModel &document, ShiftTemplateItem item,
                             const std::optional<ShiftTemplateItem> &opened, const QString &owner);

// The templates renumbered 1..n in list order.
void renumber(ShiftTemplateModel &document);

// The template dragged from `from` to `to` (positions counted before the move; a move to the right
// lands one before `to`), renumbered.
ShiftTemplateModel withMoved(const ShiftTemplateModel &document, int from, int to);

// The template at `index` removed, the rest renumbered.
ShiftTemplateModel withRemoved(const ShiftTemplateModel &document, int index);

} // namespace ShiftTemplateDocument
