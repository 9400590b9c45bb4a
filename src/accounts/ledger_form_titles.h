#pragma once

#include <QString>

// The titles other pages give the ledger entry forms they open for payments, in the language
// chosen now; a form opened with one of them looks it up again when the language changes.
QString paymentAddTitle();
QString paymentEditTitle();
