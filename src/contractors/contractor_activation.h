#pragma once

#include <memory>

class CustomConfirmDialog;
struct ContractorModel;

// Makes a contractor passive, or a passive one active again, after a confirmation that shows the
// contractor's row (only its phone chips react there): a copy of the contractor is sent whole with
// "archived" flipped. The dialog closes once the service has stored it and stays open when the write
// is refused; the lists change only with the service's push. Returns the dialog.
CustomConfirmDialog *archivedContractor(std::shared_ptr<const ContractorModel> contractor);
