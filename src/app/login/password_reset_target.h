#pragma once

#include "utils/observable.h"

#include <QString>

// Where the last accepted reset-code request went, for the reset page: the channel ("email" or
// "phone") and the address (the trimmed e-mail address or the international number). Both are
// empty at start and replaced by the next accepted request.
Observable<QString> &resendPasswordType();
Observable<QString> &resendPasswordTypeString();
