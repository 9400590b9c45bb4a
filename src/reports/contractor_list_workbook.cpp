/*
 * Exports the contractor list as a workbook, with one header row and one row per contractor in the
 * order given. The header texts are looked up when the function is called. The rows are built
 * inside the callback passed to exportListWorkbook, from a copy of the list.
 */
#include "reports/list_workbook_export.h"
#include "reports/list_workbooks.h"

#include "utils/app_locale.h"

namespace {

WorkbookRow contractorRow(const ContractorModel &contractor)
{
    // Empty members give empty text cells, so each row lines up with the header's first four
    // columns.
    WorkbookRow row = textCells({
        contractor.name.value_or(QString()),
        contractor.email.value_or(QString()),
        contractor.phones.join(QStringLiteral(", ")),
        contractor.description.value_or(QString()),
    });
    // Only the balance in the contractor's default currency is shown, in the fifth column under
    // "Bakiye".
    row.append(
        defaultCurrencyBalance(BalanceKind::Contractor, contractor.balance, contractor.defaultCurrency));
    return row;
}

QStringList contractorHeader()
{
    const AppLocale locale;
    return {locale.getLang(QStringLiteral("Adı Soyadı"), QStringLiteral("L13")),
            locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")),
            locale.getLang(QStringLiteral("Telefon"), QStringLiteral("L505")),
            locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")),
            locale.getLang(QStringLiteral("Bakiye"), QStringLiteral("L46"))};
}

} // namespace

QFuture<void> generateContractorListExcel(const QList<ContractorModel> &contractors, const QString &title)
{
    // The callback captures the list by value, so it does not depend on the caller's list once
    // this function returns.
    return exportListWorkbook(
        {title, contractorHeader(), contractors.size(), [contractors](WorkbookSheet &sheet) {
             for (const ContractorModel &contractor : contractors)
                 sheet.rows.append(contractorRow(contractor));
         }});
}
