#pragma once

#include <memory>

class DeleteConfirmDialog;
struct ProjectContractorsModel;

// Asks whether a contractor's link to a project goes ("Projeyi Sil", with the note that the balance
// booked through the link is reset and the link's project and description below it) and, only on
// "Sil", sends a copy of the link marked archived. The shared link stays as it is: the page drops
// its row once the service pushes the archived link. Returns the dialog.
DeleteConfirmDialog *archiveProjectLink(std::shared_ptr<const ProjectContractorsModel> link);
