#pragma once

#include <array>
#include <memory>

class CustomConfirmDialog;
struct EmployeeModel;

// Asks over the employee's preview row whether to make the employee passive (active again when
// passive), then stores a copy with "archived" flipped. A success closes the dialog and the list
// follows the service's push; a failure shows its toast and leaves the dialog open. Returns the
// dialog.
CustomConfirmDialog *archivedEmployee(std::shared_ptr<const EmployeeModel> employee,
                                      const std::array<bool, 3> &days);
