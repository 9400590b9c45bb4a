#pragma once

#include <QString>

class QLabel;
class QWidget;

// Parts shared by the sign-in sub-pages.
namespace LoginFormParts {

// A heading in the small headline style.
QLabel *heading(const QString &text, QWidget *parent);
// A line of plain, wrapping text in the body style.
QLabel *text(const QString &text, QWidget *parent);

} // namespace LoginFormParts
