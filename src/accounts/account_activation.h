#pragma once

#include <memory>

class CustomConfirmDialog;
struct AccountModel;

// Makes an account passive, or an archived one active again, after a confirmation that shows the
// account's row: a copy of the account is sent whole with "archived" flipped. The dialog closes
// once the service has stored it and stays open when the write is refused; the lists change only
// with the service's push. Returns the dialog.
CustomConfirmDialog *archivedAcoounts(std::shared_ptr<const AccountModel> account);
