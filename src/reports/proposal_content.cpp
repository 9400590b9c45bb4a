/*
 * Turns a proposal record into the ProposalContent the PDF writer prints: localized labels, the
 * formatted date, the work item rows, and the totals in the proposal's currency. The logo is left
 * empty for the writer's caller to fill. The only failure is a proposal without a date; it returns
 * no content and, when asked for, a localized error text.
 */
#include "reports/proposal_pdf.h"

#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/unit_label.h"

#include <QDateTime>

std::optional<ProposalContent> ProposalContent::make(const ProposalModel &proposal, QString *error)
{
    const AppLocale locale;
    // The date is the only required field; `error` is written only when the caller passes a
    // pointer.
    if (!proposal.date) {
        if (error)
            *error = locale.getLang(QStringLiteral("Teklifin tarihi yok"), QStringLiteral("L720"));
        return std::nullopt;
    }
    const Formating formating;
    const QString currency = proposal.defaultCurrency.value_or(QString());
    // Without a currency the plain number is printed.
    const auto money = [&](std::optional<double> amount) {
        // A missing amount prints as 0 in the proposal's currency.
        return formating.currency(formating.plain(amount.value_or(0.0)), currency);
    };

    ProposalContent content;
    // The stored date is read as seconds since the epoch.
    content.date = formating.formatDate(QDateTime::fromSecsSinceEpoch(*proposal.date));
    content.documentTitle = proposal.documentTitle.value_or(QString());
    content.projectLabel = locale.getLang(QStringLiteral("FİRMA/PROJE"), QStringLiteral("L166"));
    content.projectDetails = proposal.projectDetails.value_or(QString());
    content.contractorLabel = locale.getLang(QStringLiteral("YÜKLENİCİ"), QStringLiteral("L602"));
    content.contractorDetails = proposal.contractorDetails.value_or(QString());

    content.itemHeader = {locale.getLang(QStringLiteral("İş Kalemi"), QStringLiteral("L245")),
                          locale.getLang(QStringLiteral("Miktar"), QStringLiteral("L317")),
                          locale.getLang(QStringLiteral("Birim"), QStringLiteral("L76")),
                          locale.getLang(QStringLiteral("Birim Fiyat"), QStringLiteral("L77")),
                          locale.getLang(QStringLiteral("Toplam"), QStringLiteral("L512"))};
    // A missing item list gives no rows; each row has five texts in the same order as itemHeader.
    for (const WorkItem &item : proposal.workItems.value_or(QList<WorkItem>())) {
        content.items.append({formating.capitalize(item.name.value_or(QString())),
                              formating.quantity(item.quantity.value_or(0.0)), unitLabel(item.unit),
                              money(item.unitPrice), money(item.totalPrice)});
    }

    // The rate is printed with two decimals, so a rate of 18 gives the localized tax label
    // followed by " (18.00%)".
    const QString tax = locale.getLang(QStringLiteral("KDV"), QStringLiteral("L272")) + QStringLiteral(" (") +
                        QString::number(proposal.taxRate.value_or(0.0), 'f', 2) + QStringLiteral("%)");
    // The order matters: the writer prints the last entry as the grand total.
    content.totals = {
        {locale.getLang(QStringLiteral("Ara Toplam"), QStringLiteral("L38")), money(proposal.totalAmount)},
        {tax, money(proposal.totalTaxAmount)},
        {locale.getLang(QStringLiteral("Genel Toplam"), QStringLiteral("L179")), money(proposal.grandTotal)}};

    content.offerTitle = locale.getLang(QStringLiteral("Şirket Teklifi"), QStringLiteral("L643"));
    content.offer = proposal.companyOffer.value_or(QString());
    content.acceptanceTitle = locale.getLang(QStringLiteral("Sahibin Kabulü"), QStringLiteral("L449"));
    content.acceptance = proposal.ownerAcceptance.value_or(QString());
    content.signature = locale.getLang(QStringLiteral("İmza / Kaşe"), QStringLiteral("L236"));
    content.notesTitle = locale.getLang(QStringLiteral("Notlar"), QStringLiteral("L331"));
    content.notes = proposal.notes.value_or(QString());
    return content;
}
