/*
 * Keeps and saves the editor's copy of a ledger entry. The constructor copies the record, fills a
 * missing date with the current time, derives both ends' list types from their ids and, for an
 * expense, reads the categories from the tags; `afterFirstFrame` then settles the currency. Picks
 * and swaps set the list types before the base class rebuilds, so a locked currency follows the
 * new ends. `send` retags the copy, derives its link ids and posts it as the replacement of the
 * original record, using the original's id and rev as they were at construction.
 */
#include "accounts/ledger_edit_state.h"

#include "accounts/ledger_form_rules.h"
#include "records/record_copy.h"
#include "server/server.h"
#include "utils/clock.h"
#include "utils/formating.h"

#include <QJsonArray>

namespace {

const QString kExpense = QStringLiteral("expense");
const QString kPayment = QStringLiteral("payment");

} // namespace

LedgerEditState::LedgerEditState(const LedgerModel &record, const Flags &flags, QString windowKey,
                                 QObject *parent)
    : LedgerFormState(flags, std::move(windowKey), parent), m_original(record)
{
    // Edits go to the copy, so m_original stays as given and `send` can still name the old record
    // and its rev.
    m_entry = copyRecord(record);
    // A null or absent date becomes the current time in ms since epoch, so the entry always has a
    // date to show and save.
    if (record.date.isNull() || record.date.isUndefined())
        m_entry.date = double(Clock::nowMs());
    // Only a non-empty string id sets a list type; otherwise the end keeps the base class default,
    // accounts.
    if (LedgerFormRules::isChosen(m_entry.from))
        m_sourceType = LedgerFormRules::listTypeOf(m_entry.from.toString());
    if (LedgerFormRules::isChosen(m_entry.to))
        m_targetType = LedgerFormRules::listTypeOf(m_entry.to.toString());
    const QJsonArray tags = m_entry.tags.value_or(QJsonArray());
    // Categories are read only for an expense whose stored tags hold "expense"; every other tag
    // then counts as a category. For example, ["expense","fuel"] gives ["fuel"].
    if (m_flags.isExpense && tags.contains(kExpense)) {
        for (const QJsonValue &tag : tags)
            if (tag.toString() != kExpense)
                m_categories.append(tag.toString());
    }
}

std::optional<Money> LedgerEditState::storedAmount(const LedgerModel &record)
{
    // A value that is not a JSON number (absent, null or text) leaves the amount field empty.
    if (!record.value.isDouble())
        return std::nullopt;
    return ledgerValue(record);
}

void LedgerEditState::afterFirstFrame()
{
    // The stored code is used unless it is absent or empty, in which case the ends' forced
    // currency is used ("TRY" by default). `rebuilt` then replaces either one with the forced code
    // whenever an end locks the currency.
    const QString stored = m_entry.currency.value_or(QString());
    setCurrency(stored.isEmpty() ? itemCurrency() : stored);
    rebuilt();
}

void LedgerEditState::pickSource(const QString &id)
{
    // The type must be set before the base call, because its currency check and `rebuilt` read it.
    m_sourceType = LedgerFormRules::listTypeOf(id);
    LedgerFormState::pickSource(id);
}

void LedgerEditState::pickTarget(const QString &id)
{
    m_targetType = LedgerFormRules::listTypeOf(id);
    LedgerFormState::pickTarget(id);
}

bool LedgerEditState::swapShown() const
{
    // The button shows only when both ends can be edited, because a swap changes both of them.
    return m_flags.swappable && m_flags.sourceEnabled && m_flags.targetEnabled;
}

void LedgerEditState::swap()
{
    if (!swapShown() || m_entry.from.isNull() || m_entry.to.isNull())
        return;
    // Ids and list types swap together, so each end's type still matches its id.
    std::swap(m_entry.from, m_entry.to);
    std::swap(m_sourceType, m_targetType);
    // sidesChanged makes the view rebuild its pickers with the swapped ids. `rebuilt` then
    // recomputes a locked currency, which the other end may now force.
    Q_EMIT sidesChanged();
    rebuilt();
}

// Other tags than "expense" and "payment" go, one "payment" goes, "expense" is added when missing,
// and the category follows it.
void LedgerEditState::chooseCategory(const QString &value)
{
    m_categories = {value};
    QJsonArray tags;
    bool paymentDropped = false;
    for (const QJsonValue &tag : m_entry.tags.value_or(QJsonArray())) {
        // Only the first "payment" is dropped. For example, ["payment","payment","x"] with value
        // "fuel" keeps only the second "payment" and ends as ["payment","expense","fuel"].
        if (tag == QJsonValue(kPayment) && !paymentDropped) {
            paymentDropped = true;
            continue;
        }
        if (tag == QJsonValue(kExpense) || tag == QJsonValue(kPayment))
            tags.append(tag);
    }
    if (!tags.contains(kExpense))
        tags.append(kExpense);
    // Any earlier category tag was dropped by the loop, so the new value is the only category in
    // the tags.
    tags.append(value);
    m_entry.tags = tags;
}

void LedgerEditState::tagForSave()
{
    QJsonArray tags;
    if (m_flags.isExpense) {
        // For an expense, "expense" and the current categories are taken out and put back at the
        // end, with only the first category. For example, ["a","expense","fuel"] with categories
        // ["fuel"] becomes ["a","expense","fuel"] again.
        for (const QJsonValue &tag : m_entry.tags.value_or(QJsonArray()))
            if (tag != QJsonValue(kExpense) && !m_categories.contains(tag.toString()))
                tags.append(tag);
        tags.append(kExpense);
        if (!m_categories.isEmpty())
            tags.append(m_categories.first());
    } else {
        // Any other entry keeps its tags and gains "payment" if it does not have it yet.
        tags = m_entry.tags.value_or(QJsonArray());
        if (!tags.contains(kPayment))
            tags.append(kPayment);
    }
    m_entry.tags = tags;
}

// One "record.new" stores the edited copy and archives the old record in the same transaction
// ("replaces"). The copy goes without "_id" and "_key", always live, with the "_rev" the old record
// was loaded with: the service refuses the edit when someone changed or deleted that record meanwhile.
void LedgerEditState::send()
{
    // Tags and link ids are settled on m_entry before toJson, so the record carries them.
    // deriveLinkIds may throw PrepareError, and `submit` catches it before any request goes out.
    tagForSave();
    LedgerFormRules::deriveLinkIds(m_entry);
    QJsonObject record = m_entry.toJson();
    for (const char *member : {"_id", "_key"})
        record.remove(QLatin1String(member));
    record.insert("_rev", m_original.rev);
    record.insert("archived", false);
    // `failed` clears the saving flag so the user can try again; `finish` closes the window. The
    // date goes as a one-element array.
    server().recordData.run(
        this, [this] { failed(); }, [this](const QJsonObject &) { finish(); },
        {{"collection", "ledger"},
         {"record", record},
         {"date", QJsonArray{m_entry.date}},
         {"replaces", QJsonArray{m_original.id}}});
}
