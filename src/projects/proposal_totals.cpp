#include "projects/proposal_totals.h"

#include "records/proposal_model.h"

#include <QRegularExpression>

void calculateTotals(ProposalModel &proposal)
{
    double sum = 0.0;
    if (proposal.workItems) {
        for (WorkItem &item : *proposal.workItems) {
            item.totalPrice = item.quantity.value_or(0.0) * item.unitPrice.value_or(0.0);
            sum += *item.totalPrice;
        }
    }
    proposal.totalAmount = sum;
    proposal.totalTaxAmount = sum * proposal.taxRate.value_or(0.0) / 100.0;
    proposal.grandTotal = sum + *proposal.totalTaxAmount;
}

std::optional<double> readDecimal(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}
