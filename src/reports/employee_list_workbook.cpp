#include "reports/list_workbook_export.h"
#include "reports/list_workbooks.h"

#include "records/currency_info.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QDateTime>

namespace {

// The gender words, looked up on the UI thread.
struct GenderWords
{
    QString male;
    QString female;
};

WorkbookCell dateCell(const std::optional<qint64> &msecs)
{
    if (!msecs)
        return {};
    return WorkbookCell::day(QDateTime::fromMSecsSinceEpoch(*msecs).toLocalTime().date(),
                             QStringLiteral("dd/MM/yyyy"));
}

// "₺ 250.00, $ 12.50": the rates above 0 in display order; "-" when there is none.
QString hourlyRatesCell(const std::optional<CurrencyRates> &rates)
{
    const Formating formating;
    QStringList parts;
    for (const CurrencyInfo &currency : supportedCurrencies()) {
        const double rate = rates ? rates->getValueForCurrency(currency.code) : 0.0;
        if (rate > 0)
            parts.append(currency.symbol + u' ' + formating.twoDecimals(rate));
    }
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(", "));
}

WorkbookRow employeeRow(const EmployeeModel &employee, const GenderWords &gender)
{
    WorkbookRow row = textCells({
        employee.name.value_or(QString()),
        employee.email.value_or(QString()),
        employee.identityNumber.value_or(QString()),
    });
    row << dateCell(employee.birthDate) << dateCell(employee.registrationDate);
    row << textCells({
        employee.gender.toLower() == QLatin1String("male") ? gender.male : gender.female,
        employee.skills.join(QStringLiteral(", ")),
        employee.insuranceNumber.value_or(QString()),
        employee.phones.join(QStringLiteral(", ")),
        employee.address.value_or(QString()),
        hourlyRatesCell(employee.hourlyRates),
        employee.description.value_or(QString()),
    });
    // One column per currency, each balance with the sign of the employees page.
    for (const CurrencyInfo &currency : supportedCurrencies())
        row.append(WorkbookCell::plainMoney(
            BalanceSign::shown(BalanceKind::Employee, employee.balance, currency.code), currency.code));
    return row;
}

QStringList employeeHeader()
{
    const AppLocale locale;
    QStringList header{
        locale.getLang(QStringLiteral("Adı Soyadı"), QStringLiteral("L13")),
        locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")),
        locale.getLang(QStringLiteral("Kimlik No"), QStringLiteral("L277")),
        locale.getLang(QStringLiteral("Doğum Tarihi"), QStringLiteral("L131")),
        locale.getLang(QStringLiteral("Kayıt Tarihi"), QStringLiteral("L271")),
        locale.getLang(QStringLiteral("Cinsiyet"), QStringLiteral("L98")),
        locale.getLang(QStringLiteral("Beceriler"), QStringLiteral("L56")),
        locale.getLang(QStringLiteral("Sigorta No"), QStringLiteral("L472")),
        locale.getLang(QStringLiteral("Telefon"), QStringLiteral("L505")),
        locale.getLang(QStringLiteral("Adres"), QStringLiteral("L12")),
        locale.getLang(QStringLiteral("Saatlik Ücret"), QStringLiteral("L447")),
        locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")),
    };
    const QString balance = locale.getLang(QStringLiteral("Bakiye"), QStringLiteral("L46"));
    for (const CurrencyInfo &currency : supportedCurrencies())
        header.append(balance + QStringLiteral(" (") + currency.code + u' ' + currency.symbol + u')');
    return header;
}

} // namespace

QFuture<void> generateEmployeeListExcel(const QString &title, const QList<EmployeeModel> &employees)
{
    const AppLocale locale;
    const GenderWords gender{locale.getLang(QStringLiteral("Erkek"), QStringLiteral("L142")),
                             locale.getLang(QStringLiteral("Kadın"), QStringLiteral("L257"))};
    return exportListWorkbook(
        {title, employeeHeader(), employees.size(), [employees, gender](WorkbookSheet &sheet) {
             for (const EmployeeModel &employee : employees)
                 sheet.rows.append(employeeRow(employee, gender));
         }});
}
