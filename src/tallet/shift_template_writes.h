#pragma once

#include "records/shift_template_model.h"

#include <functional>
#include <optional>

class QObject;

// Sends the changes of the user's shift template document, one at a time and in the order they
// were made. The whole document goes each time, so each change is built on the document as last
// stored: the one the service answered the previous write with, or a newer push. A change made
// while another is on its way waits for it instead of undoing it (RecordWrites, as every write of
// one record that may follow another before its answer).
namespace ShiftTemplateWrites {

// Given the document as last stored, the document to send; nothing when the change no longer
// applies (the template it was made on is gone).
using Change = std::function<std::optional<ShiftTemplateModel>(const ShiftTemplateModel &stored)>;

// Sends `change` ("record.new" into "local_sync") once the changes before it have been answered.
// `onError` runs after the request layer's own toast, `onSuccess` once the service stored it, both
// only while `caller` lives. A change still waiting when the signed-in session ends is dropped.
void send(QObject *caller, Change change, std::function<void()> onError = {},
          std::function<void()> onSuccess = {});

// The document the next change is built on.
ShiftTemplateModel stored();

// Whether a change is on its way or waiting.
bool pending();

} // namespace ShiftTemplateWrites
