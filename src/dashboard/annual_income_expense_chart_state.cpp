/*
 * Sums one account's ledger records for a year into six pie categories, with separate sums for
 * each currency. YearLedgerState runs `kQuery` with the account from choiceVars and checks pushed
 * records with `takes`. `m_sums` caches the sums for each currency asked for. getIncomeExpenseData
 * fills a currency's entry on first request from all loaded entries. entriesChanged moves every
 * cached currency by what leaves and joins. entriesReset and an account change empty the cache.
 * `count` picks the category from the part before "/" of the other side's id.
 */
#include "dashboard/annual_income_expense_chart_state.h"

#include "records/ledger_model.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"

namespace {

// The text before the first "/" of an id; the whole text when it has none.
QStringView collectionPrefix(const QString &id)
{
    const qsizetype slash = id.indexOf(u'/');
    return slash < 0 ? QStringView(id) : QStringView(id).left(slash);
}

} // namespace

// The query takes records from or to the account in [startdate, enddate) that are not archived. It
// has no currency condition.
const QString AnnualIncomeExpenseChartState::kQuery = QStringLiteral(
    "(r.date >= @startdate) AND (r.date < @enddate) AND (r._from == @acoount OR r._to == @acoount) AND "
    "(r.archived != true)");

AnnualIncomeExpenseChartState::AnnualIncomeExpenseChartState(QObject *parent)
    : YearLedgerState(kQuery, parent)
{}

QJsonObject AnnualIncomeExpenseChartState::choiceVars() const
{
    return {{QStringLiteral("acoount"), acoount.value()}};
}

bool AnnualIncomeExpenseChartState::takes(const LedgerModel &record) const
{
    // Every currency: the currency chosen only picks which of the loaded records are summed.
    const QJsonValue account(acoount.value());
    // Pushed records are matched on the account alone, like the query. The id is wrapped as a JSON
    // value because `from` and `to` are JSON values.
    return record.from == account || record.to == account;
}

void AnnualIncomeExpenseChartState::selectAccount(const QString &accountId)
{
    // The sums belong to the account: the next ones are of the new account's records.
    m_sums.clear();
    acoount.set(accountId);
    load();
}

void AnnualIncomeExpenseChartState::selectCurrency(const QString &code)
{
    currenc.set(code);
}

void AnnualIncomeExpenseChartState::count(Sums &sums, const LedgerModel &entry, const QString &account,
                                          const QString &currency, int sign)
{
    // A record whose ledgerCurrency differs from the asked currency adds nothing to these sums.
    if (ledgerCurrency(entry) != currency)
        return;
    // A sign of -1 negates the value, so a leaving record takes back exactly the amount it once
    // added.
    const Money amount = sign < 0 ? -ledgerValue(entry) : ledgerValue(entry);
    const QString from = entry.from.toString();
    const QString to = entry.to.toString();
    // "Into the account" is tested first, so a record both from and to the account counts as
    // income. For example, a record from "projects/x" is project income, and one from "accounts/y"
    // is other income.
    if (entry.to.isString() && to == account) {
        sums[collectionPrefix(from) == u"projects" ? projectIncome : otherIncome] += amount;
    } else if (entry.from.isString() && from == account) {
        // An absent target has no collection: it counts as another expense.
        const QStringView target = collectionPrefix(to);
        // For example, an outgoing record to "project_contractors/z" is a contractor expense, and
        // one to "accounts/y" is another expense.
        const Category category = target == u"employees"             ? employeeExpense
                                  : target == u"project_contractors" ? contractorExpense
                                  : target == u"projects"            ? projectExpense
                                                                     : otherExpense;
        sums[category] += amount;
    }
}

AnnualIncomeExpenseChartState::Sums
AnnualIncomeExpenseChartState::incomeExpenseSums(const QList<std::shared_ptr<LedgerModel>> &entries,
                                                 const QString &account, const QString &currency)
{
    Sums sums{};
    for (const std::shared_ptr<LedgerModel> &entry : entries)
        count(sums, *entry, account, currency, 1);
    return sums;
}

void AnnualIncomeExpenseChartState::entriesReset()
{
    m_sums.clear();
}

void AnnualIncomeExpenseChartState::entriesChanged(const Records &left, const Records &joined)
{
    // Each currency's sums move by the records that leave and join (exact Money, in their currency).
    for (auto it = m_sums.begin(); it != m_sums.end(); ++it) {
        for (const std::shared_ptr<LedgerModel> &entry : left)
            count(*it, *entry, acoount.value(), it.key(), -1);
        for (const std::shared_ptr<LedgerModel> &entry : joined)
            count(*it, *entry, acoount.value(), it.key(), 1);
    }
}

QList<PieData> AnnualIncomeExpenseChartState::getIncomeExpenseData() const
{
    const QString &currency = currenc.value();
    // A currency's sums are built on first request and then kept. `m_sums` is mutable so that this
    // const getter can store them.
    auto sums = m_sums.find(currency);
    if (sums == m_sums.end())
        sums = m_sums.insert(currency, incomeExpenseSums(entries.value(), acoount.value(), currency));
    QList<PieData> slices;
    // All six categories are returned in enum order, including any whose sum is zero.
    for (int category = 0; category < kCategoryCount; ++category)
        slices.append({categoryLabel(category), (*sums)[category]});
    return slices;
}

QString AnnualIncomeExpenseChartState::categoryLabel(int category)
{
    const AppLocale locale;
    switch (category) {
    case otherIncome:
        return locale.getLang(QStringLiteral("Diğer Gelir"), QStringLiteral("L109"));
    case otherExpense:
        return locale.getLang(QStringLiteral("Diğer Gider"), QStringLiteral("L111"));
    case projectIncome:
        return locale.getLang(QStringLiteral("Proje Geliri"), QStringLiteral("L397"));
    case employeeExpense:
        return locale.getLang(QStringLiteral("Personel Gideri"), QStringLiteral("L367"));
    case contractorExpense:
        return locale.getLang(QStringLiteral("Yüklenici Gideri"), QStringLiteral("L593"));
    case projectExpense:
        return locale.getLang(QStringLiteral("Proje Masrafları"), QStringLiteral("L401"));
    default:
        return {};
    }
}

QColor AnnualIncomeExpenseChartState::categoryColour(int category)
{
    static constexpr quint32 colours[kCategoryCount] = {
        0xFF4CAF50, 0xFFFA9F1B, projectsTabColor, employeeTabColor, contractorsTabColor, projectsTabColor};
    // Any index outside the six categories is drawn in gray.
    if (category < 0 || category >= kCategoryCount)
        return Qt::gray;
    return QColor::fromRgba(colours[category]);
}
