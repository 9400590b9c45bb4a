#pragma once

#include <QString>

#include <optional>

class QLineEdit;

// The leading part of `text` that is a decimal amount: at least one digit, at most one point and
// at most two decimals ("12.345" gives "12.34", "-3" and "a1" give the empty text).
QString leadingDecimal(const QString &text);
// Keeps every edit of `edit` to its leading decimal amount.
void keepLeadingDecimal(QLineEdit *edit);
// The amount an input holds; none for an empty text.
std::optional<double> decimalValue(const QString &text);
