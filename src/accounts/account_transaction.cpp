/*
 * Reads one ledger record from one account's side: its direction, its counterpart, the kind shown
 * as title, the counterpart line and the texts of the edit and delete dialogs. Each answer comes
 * from the collection prefix of the `to` and `from` ids, the record's tags and the two general
 * accounts. Names are looked up in the global employee, project, account and contractor lists.
 * Every text goes through AppLocale with a Turkish default and a key.
 */
#include "accounts/account_transaction.h"

#include "records/account_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/expense_category.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

namespace AccountTransaction {

namespace {

const QString kOtherRevenues = QStringLiteral("accounts/other_revenues");
const QString kOtherExpenses = QStringLiteral("accounts/other_expenses");

QString collectionOf(const QString &id)
{
    // Example: "projects/42" gives "projects". An id without a slash is its own collection, so an
    // empty id falls to the last branch of each chooser.
    const qsizetype slash = id.indexOf(u'/');
    return slash < 0 ? id : id.left(slash);
}

// The last record of `list` with this "_id"; null when none.
template<typename Record> std::shared_ptr<Record> lastIn(const RecordList<Record> &list, const QString &id)
{
    const auto &records = list.value();
    // Searching from the end lets a later duplicate of an id win over an earlier one.
    for (auto it = records.crbegin(); it != records.crend(); ++it) {
        if ((*it)->id.value_or(QString()) == id)
            return *it;
    }
    return nullptr;
}

template<typename Record> QString nameIn(const RecordList<Record> &list, const QString &id)
{
    const std::shared_ptr<Record> record = lastIn(list, id);
    // Empty when no record has the id or the found record has no name; callers then use a generic
    // word or show nothing.
    return record ? record->name.value_or(QString()) : QString();
}

QString incomeOrExpense(bool incoming)
{
    const AppLocale locale;
    return incoming ? locale.getLang(QStringLiteral("Gelir"), QStringLiteral("L172"))
                    : locale.getLang(QStringLiteral("Gider"), QStringLiteral("L187"));
}

// The expense category of the record's tags, "Diğer" when no tag names one.
QString categoryName(const LedgerModel &record)
{
    const QList<ExpenseCategory> &categories = expenseCategories();
    const auto find = [&categories](const QString &value) -> const ExpenseCategory * {
        for (const ExpenseCategory &category : categories)
            if (category.value == value)
                return &category;
        return nullptr;
    };
    const ExpenseCategory *category = nullptr;
    // The first tag other than "expense" that matches a category value wins, and the assignment
    // inside the condition stops the loop there. If no tag matches, "diger" is used, and if that
    // is missing too the result is empty.
    for (const QJsonValue &tag : record.tags.value_or(QJsonArray())) {
        if (tag.toString() != QLatin1String("expense") && (category = find(tag.toString())))
            break;
    }
    if (!category)
        category = find(QStringLiteral("diger"));
    return category ? AppLocale().getLang(category->name.turkish, category->name.key) : QString();
}

QString rawCounterpartLine(const LedgerModel &record, const QString &accountId)
{
    const AppLocale locale;
    const bool incoming = isIncoming(record, accountId);
    const QString other = counterpart(record, accountId);
    // The branches mirror title(). A project record tagged expense reads "Proje Masrafı" over
    // "Name • Category"; without the tag it reads over the bare project name.
    const QString kind = collectionOf(other);
    if (kind == QLatin1String("employees"))
        return nameIn(employeeList(), other);
    if (kind == QLatin1String("projects")) {
        const QString name = nameIn(projectList(), other);
        if (!isExpense(record))
            return name;
        return (name.isEmpty() ? locale.getLang(QStringLiteral("Proje"), QStringLiteral("L386")) : name) +
               QStringLiteral(" • ") + categoryName(record);
    }
    if (kind == QLatin1String("accounts")) {
        // The general accounts get their fixed labels only on their own side: other_revenues as
        // the source of an incoming record, other_expenses as the target of an outgoing one.
        // Otherwise they are named like any account.
        if (incoming && other == kOtherRevenues)
            return locale.getLang(QStringLiteral("Genel Gelirler Hesabı"), QStringLiteral("L175"));
        if (!incoming && other == kOtherExpenses)
            return locale.getLang(QStringLiteral("Genel Giderler Hesabı"), QStringLiteral("L177"));
        return nameIn(accountsList(), other);
    }
    if (kind == QLatin1String("project_contractors")) {
        // Contractor payments are named from the record's project and contractor links, not from
        // the counterpart id. Both unknown gives "Proje → Yüklenici".
        QString project = nameIn(projectList(), record.projectLinkId.toString());
        QString contractor = nameIn(contractorList(), record.contractorLinkId.toString());
        if (project.isEmpty())
            project = locale.getLang(QStringLiteral("Proje"), QStringLiteral("L386"));
        if (contractor.isEmpty())
            contractor = locale.getLang(QStringLiteral("Yüklenici"), QStringLiteral("L586"));
        return project + QStringLiteral(" → ") + contractor;
    }
    return incomeOrExpense(incoming);
}

enum class DeletedKind { Expense, Income, Transfer, Payment };

DeletedKind deletedKind(const LedgerModel &record)
{
    // Checked in order: an expense tag or an other_expenses target, then an other_revenues source,
    // then a transfer. Anything else, such as an employee payment, is a payment.
    if (isExpense(record) || record.to.toString() == kOtherExpenses)
        return DeletedKind::Expense;
    if (record.from.toString() == kOtherRevenues)
        return DeletedKind::Income;
    return isTransfer(record) ? DeletedKind::Transfer : DeletedKind::Payment;
}

} // namespace

bool isIncoming(const LedgerModel &record, const QString &accountId)
{
    // A record whose `to` is not a string, or is another account, reads as outgoing, even when it
    // does not touch this account.
    return record.to.isString() && record.to.toString() == accountId;
}

bool raisesBalance(const LedgerModel &record, const QString &accountId)
{
    const double amount = record.value.toDouble(0);
    // Example: an outgoing amount of -50 raises the balance. An amount of 0 raises it when
    // incoming and lowers it when outgoing, and a missing value reads as 0.
    return isIncoming(record, accountId) ? amount >= 0 : amount < 0;
}

QString counterpart(const LedgerModel &record, const QString &accountId)
{
    return (isIncoming(record, accountId) ? record.from : record.to).toString();
}

QString title(const LedgerModel &record, const QString &accountId)
{
    const AppLocale locale;
    const bool incoming = isIncoming(record, accountId);
    const QString other = counterpart(record, accountId);
    const QString kind = collectionOf(other);
    if (kind == QLatin1String("employees"))
        return locale.getLang(QStringLiteral("Personel Ödemesi"), QStringLiteral("L710"));
    if (kind == QLatin1String("projects")) {
        return isExpense(record) ? locale.getLang(QStringLiteral("Proje Masrafı"), QStringLiteral("L711"))
                                 : locale.getLang(QStringLiteral("Proje Ödemesi"), QStringLiteral("L712"));
    }
    if (kind == QLatin1String("accounts")) {
        // Money from other_revenues or to other_expenses is plain income or expense; any other
        // pair of accounts is a transfer.
        if ((incoming && other == kOtherRevenues) || (!incoming && other == kOtherExpenses))
            return incomeOrExpense(incoming);
        return locale.getLang(QStringLiteral("Hesaplar Arası Transfer"), QStringLiteral("L229"));
    }
    if (kind == QLatin1String("project_contractors"))
        return locale.getLang(QStringLiteral("Yüklenici Ödemesi"), QStringLiteral("L713"));
    return incomeOrExpense(incoming);
}

QString counterpartLine(const LedgerModel &record, const QString &accountId)
{
    const QString line = rawCounterpartLine(record, accountId);
    // Names and fallbacks are capitalised here in one place. An empty line stays empty so the row
    // can drop it.
    return line.isEmpty() ? line : Formating().capitalize(line);
}

double balanceAfter(const LedgerModel &record, const QString &accountId)
{
    // A missing balance reads as 0, so callers check hasBalance first. hasBalance accepts either
    // side's balance, not only the side read here.
    return (isIncoming(record, accountId) ? record.toBalance : record.fromBalance).toDouble(0);
}

bool hasBalance(const LedgerModel &record)
{
    return record.toBalance.isDouble() || record.fromBalance.isDouble();
}

bool isExpense(const LedgerModel &record)
{
    return hasTag(record, QStringLiteral("expense"));
}

bool isTransfer(const LedgerModel &record)
{
    const QString from = record.from.toString();
    const QString to = record.to.toString();
    // Example: accounts/a to accounts/b is a transfer; a record from other_revenues or to
    // other_expenses is not.
    return collectionOf(from) == QLatin1String("accounts") && collectionOf(to) == QLatin1String("accounts") &&
           from != kOtherRevenues && to != kOtherExpenses;
}

QString editTitle(const LedgerModel &record)
{
    const AppLocale locale;
    if (isExpense(record))
        return locale.getLang(QStringLiteral("Masraf Düzenle"), QStringLiteral("L714"));
    if (isTransfer(record))
        return locale.getLang(QStringLiteral("Transfer Düzenle"), QStringLiteral("L715"));
    return locale.getLang(QStringLiteral("İşlem Düzenle"), QStringLiteral("L716"));
}

QString deleteTitle(const LedgerModel &record)
{
    const AppLocale locale;
    switch (deletedKind(record)) {
    case DeletedKind::Expense:
        return locale.getLang(QStringLiteral("Masraf Sil"), QStringLiteral("L305"));
    case DeletedKind::Income:
        return locale.getLang(QStringLiteral("Gelir Sil"), QStringLiteral("L873"));
    case DeletedKind::Transfer:
        return locale.getLang(QStringLiteral("Transfer Sil"), QStringLiteral("L871"));
    case DeletedKind::Payment:
        break;
    }
    return locale.getLang(QStringLiteral("Ödeme Sil"), QStringLiteral("L626"));
}

QString deleteQuestion(const LedgerModel &record)
{
    const AppLocale locale;
    switch (deletedKind(record)) {
    case DeletedKind::Expense:
        return locale.getLang(QStringLiteral("Bu masrafı silmek istediğinizden emin misiniz?"),
                              QStringLiteral("L87"));
    case DeletedKind::Income:
        return locale.getLang(QStringLiteral("Bu geliri silmek istediğinizden emin misiniz?"),
                              QStringLiteral("L874"));
    case DeletedKind::Transfer:
        return locale.getLang(QStringLiteral("Bu transferi silmek istediğinizden emin misiniz?"),
                              QStringLiteral("L872"));
    case DeletedKind::Payment:
        break;
    }
    return locale.getLang(QStringLiteral("Bu ödemeyi silmek istediğinizden emin misiniz?"),
                          QStringLiteral("L95"));
}

} // namespace AccountTransaction
