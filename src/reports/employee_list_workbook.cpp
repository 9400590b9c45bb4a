#include "reports/list_workbook_export.h"
#include "reports/list_workbooks.h"

#include "records/currency_info.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QDateTime>

namespace {

// What the rows show in the user's language, looked up on the UI thread: the gender words and the
// screen's date pattern.
struct GenderWords
{
    QString male;
    QString female;
    QString datePattern;
};

// A date cell shown with the screen's pattern; empty without a date.
WorkbookCell dateCell(const std::optional<qint64> &msecs, const QString &pattern)
{
    if (!msecs)
        return {};
    return WorkbookCell::day(QDateTime::fromMSecsSinceEpoch(*msecs).toLocalTime().date(),
                             pattern.isEmpty() ? QStringLiteral("dd.MM.yyyy") : pattern);
}

// One cell per currency, in display order: the rate shown as the screen shows money ("₺250.00"); an
// empty cell where the employee has no rate above 0 in that currency.
WorkbookRow hourlyRateCells(const std::optional<CurrencyRates> &rates)
{
    WorkbookRow cells;
    for (const CurrencyInfo &currency : supportedCurrencies()) {
        const Money rate = rates ? rates->moneyFor(currency.code) : Money();
        if (!rate.isValid() || rate.isNegative() || rate.isZero()) {
            cells.append(WorkbookCell());
            continue;
        }
        WorkbookCell cell = WorkbookCell::money(rate, currency.code);
        cell.number = rate.toDouble(); // a wage of more decimals is kept as stored
        cells.append(cell);
    }
    return cells;
}

WorkbookRow employeeRow(const EmployeeModel &employee, const GenderWords &gender)
{
    WorkbookRow row = textCells({
        employee.name.value_or(QString()),
        employee.email.value_or(QString()),
        employee.identityNumber.value_or(QString()),
    });
    row << dateCell(employee.birthDate, gender.datePattern)
        << dateCell(employee.registrationDate, gender.datePattern);
    row << textCells({
        employee.gender.toLower() == QLatin1String("male") ? gender.male : gender.female,
        employee.skills.join(QStringLiteral(", ")),
        employee.insuranceNumber.value_or(QString()),
        employee.phones.join(QStringLiteral(", ")),
        employee.address.value_or(QString()),
    });
    row << hourlyRateCells(employee.hourlyRates) << textCells({employee.description.value_or(QString())});
    // One column per currency, each balance with the sign and the format of the employees page.
    for (const CurrencyInfo &currency : supportedCurrencies())
        row.append(WorkbookCell::money(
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
    };
    // "Bakiye (TRY ₺)": a title for each currency's column.
    const auto perCurrency = [&header](const QString &title) {
        for (const CurrencyInfo &currency : supportedCurrencies())
            header.append(title + QStringLiteral(" (") + currency.code + u' ' + currency.symbol + u')');
    };
    perCurrency(locale.getLang(QStringLiteral("Saatlik Ücret"), QStringLiteral("L447")));
    header.append(locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    perCurrency(locale.getLang(QStringLiteral("Bakiye"), QStringLiteral("L46")));
    return header;
}

} // namespace

QFuture<void> generateEmployeeListExcel(const QString &title, const QList<EmployeeModel> &employees)
{
    const AppLocale locale;
    const GenderWords gender{locale.getLang(QStringLiteral("Erkek"), QStringLiteral("L142")),
                             locale.getLang(QStringLiteral("Kadın"), QStringLiteral("L257")),
                             Formating().datePattern()};
    return exportListWorkbook(
        {title, employeeHeader(), employees.size(), [employees, gender](WorkbookSheet &sheet) {
             for (const EmployeeModel &employee : employees)
                 sheet.rows.append(employeeRow(employee, gender));
         }});
}
