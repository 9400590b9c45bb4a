#pragma once

#include "records/shift_template_model.h"
#include "utils/observable.h"

#include <functional>

class QObject;

// Sends the user's shift template document and tells when a further change may be built on the
// document held now. Only the push replaces the held document, so from the send until its push
// arrives (or the send fails) `busy` is true and the template controls wait: a change made then
// would be built on a document the service has already replaced, and would undo the first.
namespace ShiftTemplateWrites {

Observable<bool> &busy();

// Sends `document` whole ("record.new" into "local_sync"); nothing when a send is on its way.
// `onError` runs after the request layer's own toast, `onSuccess` once the service stored it.
void send(QObject *context, const ShiftTemplateModel &document, std::function<void()> onError,
          std::function<void()> onSuccess);

} // namespace ShiftTemplateWrites
