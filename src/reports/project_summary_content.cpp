/*
 * Builds the text of the project summary document. ProjectSummaryContent::make first computes
 * every figure from the project page's lists, then turns them into localized labels and formatted
 * strings, one group of fields per card. Money is printed per currency, with the project's
 * currency on the first line, and hours with one decimal place. Nothing here paints;
 * writeProjectSummaryPdf lays out the result.
 */
#include "reports/project_summary_pdf.h"

#include "reports/project_summary_sums.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/global_state.h"

namespace {

QString hours(double value)
{
    // Fixed notation with one decimal, e.g. 8 gives "8.0" and 7.46 gives "7.5".
    return QString::number(value, 'f', 1);
}

} // namespace

ProjectSummaryContent ProjectSummaryContent::make(const SummaryLinks &links, const SummaryEntries &expenses,
                                                  const ProjectModel &project,
                                                  const SummaryEntries &timesheets, Money workItemsTotal,
                                                  const CurrencySums &payments)
{
    // The figures first: an unreadable time fails before anything else is made.
    const TimesheetSummary work = calculateTimesheetSummary(timesheets);
    const DurationInfo duration = calculateDuration(timesheets);
    const QString currency =
        project.defaultCurrency.isEmpty() ? QStringLiteral("TRY") : project.defaultCurrency;
    const ExpensesByCategory categories = calculateExpensesByCategory(expenses, currency);
    const CurrencySums expenseTotals = ProjectSummarySums::totalValue(expenses);
    const ContractorSummary contractors = calculateContractorSummary(links);
    CurrencySums remaining;
    // The remainder is the work total in the project's currency less each payment in its own
    // currency. For example, 1000 TRY of work with 400 TRY and 50 USD paid gives 600 TRY and -50
    // USD, each on its own line.
    remaining.add(currency, workItemsTotal);
    for (const auto &[code, amount] : payments.lines(currency))
        remaining.add(code, -amount);

    const Formating formating;
    const AppLocale locale;
    // The project's currency on the first line, every other currency met on a line of its own.
    const auto money = [&](const CurrencySums &sums) {
        return formating.moneyLines(sums, currency).join(u'\n');
    };
    const QString hourUnit =
        QLatin1Char(' ') + locale.getLang(QStringLiteral("Saat"), QStringLiteral("L445"));

    ProjectSummaryContent content;
    content.company = companyData().value();
    const QDateTime now = Clock::now();
    // The date in the app's format, then the time as 24-hour HH:mm.
    content.printedAt = formating.formatDate(now) + u' ' + now.toString(QStringLiteral("HH:mm"));
    content.heading = locale.getLang(QStringLiteral("Proje Özeti"), QStringLiteral("L410"));
    content.projectName = formating.capitalize(project.name.value_or(QString()));

    content.balanceTitle = locale.getLang(QStringLiteral("Bakiye Durumu"), QStringLiteral("L47"));
    content.balance = {
        {locale.getLang(QStringLiteral("Toplam Tutar"), QStringLiteral("L518")),
         formating.money(workItemsTotal, currency)},
        {locale.getLang(QStringLiteral("Alınan Ödeme"), QStringLiteral("L27")), money(payments)},
        {locale.getLang(QStringLiteral("Kalan Bakiye"), QStringLiteral("L259")), money(remaining)}};

    content.expenseTitle = locale.getLang(QStringLiteral("Masraf Özeti"), QStringLiteral("L306"));
    content.expenseTotal = {locale.getLang(QStringLiteral("Toplam Masraf"), QStringLiteral("L516")),
                            money(expenseTotals)};
    content.noExpenses = locale.getLang(QStringLiteral("Masraf bilgisi bulunamadı"), QStringLiteral("L303"));
    content.expenseHeader = {locale.getLang(QStringLiteral("Kategori"), QStringLiteral("L264")),
                             locale.getLang(QStringLiteral("Tutar"), QStringLiteral("L523")),
                             locale.getLang(QStringLiteral("Yüzde"), QStringLiteral("L603"))};
    for (const auto &[tag, summary] : categories) {
        const QString share =
            ProjectSummarySums::shareText(summary.amount, expenseTotals.of(summary.currency));
        content.expenseRows.append(
            {pdfColorFromName(tag), summary.name, formating.money(summary.amount, summary.currency), share});
    }

    content.timesheetTitle = locale.getLang(QStringLiteral("Tallet Özeti"), QStringLiteral("L430"));
    content.totalPay = {locale.getLang(QStringLiteral("Toplam Ücret"), QStringLiteral("L522")),
                        money(work.totalPay)};
    content.normal = {locale.getLang(QStringLiteral("Normal"), QStringLiteral("L324")),
                      hours(work.normalHours) + hourUnit, money(work.normalPay)};
    content.overtime = {locale.getLang(QStringLiteral("Mesai"), QStringLiteral("L310")),
                        hours(work.overtimeHours) + hourUnit, money(work.overtimePay)};
    content.personnelTitle = locale.getLang(QStringLiteral("Personel Bazlı Tallet"), QStringLiteral("L362"));
    content.personnelHeader = {locale.getLang(QStringLiteral("Personel"), QStringLiteral("L358")),
                               locale.getLang(QStringLiteral("Normal Saat"), QStringLiteral("L328")),
                               locale.getLang(QStringLiteral("Mesai Saat"), QStringLiteral("L312")),
                               locale.getLang(QStringLiteral("Tutar"), QStringLiteral("L523"))};
    // An employee's pay in the currencies of his own entries.
    for (const PersonnelDetail &person : work.personnel) {
        const QStringList codes = person.totalPay.currencies();
        // A person's pay lists their first currency first. Someone with no pay entries falls back
        // to the project's currency.
        const QString own = codes.isEmpty() ? currency : codes.first();
        content.personnelRows.append({formating.capitalize(person.name), hours(person.normalHours),
                                      hours(person.overtimeHours),
                                      formating.moneyLines(person.totalPay, own).join(u'\n')});
    }
    content.noPersonnel =
        locale.getLang(QStringLiteral("Personel tallet bilgisi bulunamadı"), QStringLiteral("L371"));

    content.durationTitle = locale.getLang(QStringLiteral("Çalışma Süresi"), QStringLiteral("L615"));
    // The day count stands alone so the document can print it large above its unit.
    content.days = QString::number(duration.days);
    content.daysUnit = locale.getLang(QStringLiteral("Gün"), QStringLiteral("L201"));
    content.firstDate = {locale.getLang(QStringLiteral("İlk Tallet"), QStringLiteral("L235")),
                         formating.formatDate(duration.firstDate.startOfDay())};
    content.lastDate = {locale.getLang(QStringLiteral("Son Tallet"), QStringLiteral("L476")),
                        formating.formatDate(duration.lastDate.startOfDay())};

    // The document adds the contractors card only when there is at least one link.
    content.hasContractors = contractors.contractorCount > 0;
    content.contractorsTitle = locale.getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597"));
    content.contractorBalance = money(contractors.totalBalance);
    content.contractorTotal = {locale.getLang(QStringLiteral("Toplam Tutar"), QStringLiteral("L518")),
                               money(contractors.totalAmount)};
    content.contractorPaid = {locale.getLang(QStringLiteral("Ödenen Tutar"), QStringLiteral("L629")),
                              money(contractors.totalPaid)};
    // The count goes through Formating so the number is worded with its unit.
    content.contractorCount = Formating().contractorCount(contractors.contractorCount);
    return content;
}
