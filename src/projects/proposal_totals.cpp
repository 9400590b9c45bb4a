/*
 * Fills a proposal's derived amounts from its work items and tax rate, and parses typed decimals.
 * The amounts are worked out as Money, and each is turned into a double only once it is final.
 */
#include "projects/proposal_totals.h"

#include "records/money.h"
#include "records/proposal_model.h"

#include <QRegularExpression>

void calculateTotals(ProposalModel &proposal)
{
    Money sum;
    if (proposal.workItems) {
        for (WorkItem &item : *proposal.workItems) {
            const Money line = Money::fromDouble(item.unitPrice.value_or(0.0))
                                   .times(item.quantity.value_or(0.0), Money::UnitsPerCent);
            // Each item's stored total is the same Money value that goes into the sum, so the
            // stored line totals and the subtotal agree.
            item.totalPrice = line.toDouble();
            sum += line;
        }
    }
    const Money tax = sum.percent(proposal.taxRate.value_or(0.0), Money::UnitsPerCent);
    proposal.totalAmount = sum.toDouble();
    proposal.totalTaxAmount = tax.toDouble();
    proposal.grandTotal = (sum + tax).toDouble();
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
