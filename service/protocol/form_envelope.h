#pragma once

#include "protocol/envelope.h"

#include <limits>
#include <QByteArrayView>

// The multipart form of a "/run" request (uploads): a text field "action" and one field
// "data[<member>]" per member of the data object. Text fields become members of "data", file
// fields become Envelope::files under the same member name.
namespace FormEnvelope {

// True when a Content-Type header value announces such a form.
bool isForm(QByteArrayView contentType);

// Throws ServiceError "bad_request" for a malformed form, an unknown or repeated field, text
// that is not UTF-8, a missing action, or more than maxParts parts.
Envelope decode(QByteArrayView body, QByteArrayView contentType,
                qsizetype maxParts = std::numeric_limits<qsizetype>::max());

} // namespace FormEnvelope
