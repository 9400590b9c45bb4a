#pragma once

#include <memory>

class CustomConfirmDialog;
struct ProjectModel;

// Makes a project passive, or a passive one active again, after a confirmation that shows the
// project's row: a copy of the project is sent whole with "archived" flipped. The dialog closes once
// the service has stored it and stays open when the write is refused; the lists change only with the
// service's push. Returns the dialog.
CustomConfirmDialog *toggleProjectArchived(std::shared_ptr<const ProjectModel> project);
