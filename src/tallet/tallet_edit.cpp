#include "tallet/tallet_edit.h"

void TalletEdit::open(const LedgerModel &) {}
