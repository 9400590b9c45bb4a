#pragma once

#include <QString>

#include <optional>

struct ProposalModel;

// Each line's total as quantity times unit price, their sum, the tax on it and the grand total, an
// absent value counting as 0. The line totals and the tax are rounded half away from zero to whole
// cents, so that the printed lines add up to the printed totals; the sums are exact.
void calculateTotals(ProposalModel &proposal);

// A decimal number with a point, blanks around it ignored ("12.5", " 3 ", ".5"); none for any other
// text (a comma, letters, an exponent, the empty text).
std::optional<double> readDecimal(const QString &text);
