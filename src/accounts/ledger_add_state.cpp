/*
 * Holds a new ledger entry from the moment the form opens until it is sent. The constructor fills
 * in its ends, date and currency, and swap and chooseCategory change it while the form is open.
 * send tags the entry and records it in the ledger collection, then calls finish on success or
 * failed on error.
 */
#include "accounts/ledger_add_state.h"

#include "accounts/ledger_form_rules.h"
#include "server/server.h"
#include "utils/clock.h"

#include <QJsonArray>

LedgerAddState::LedgerAddState(const Opening &opening, const Flags &flags, QString windowKey, QObject *parent)
    : LedgerFormState(flags, std::move(windowKey), parent)
{
    m_entry.date = double(Clock::nowMs());
    if (opening.sourceId)
        m_entry.from = *opening.sourceId;
    if (opening.targetId)
        m_entry.to = *opening.targetId;
    m_sourceType = opening.sourceType;
    m_targetType = opening.targetType;
    // Without a chosen currency the entry is in TRY.
    m_currency = opening.selectedCurrency.value_or(QStringLiteral("TRY"));
    m_entry.currency = m_currency;
}

void LedgerAddState::afterFirstFrame()
{
    rebuilt();
}

void LedgerAddState::swap()
{
    if (m_entry.from.isNull() && m_entry.to.isNull())
        return;
    std::swap(m_entry.from, m_entry.to);
    Q_EMIT sidesChanged();
    rebuilt();
}

void LedgerAddState::chooseCategory(const QString &value)
{
    if (m_categories == QStringList{value})
        return;
    m_categories = {value};
}

void LedgerAddState::send()
{
    QJsonArray tags;
    if (m_flags.isExpense) {
        tags.append(QStringLiteral("expense"));
        for (const QString &category : std::as_const(m_categories))
            tags.append(category);
    } else {
        tags.append(QStringLiteral("payment"));
    }
    m_entry.tags = tags;
    // Link ids are derived before toJson so that they go out with the record.
    LedgerFormRules::deriveLinkIds(m_entry);
    // createdAt marks the moment of sending, while date stays at the moment the form opened.
    m_entry.createdAt = Clock::nowMs();
    server().recordData.run(
        this, [this] { failed(); }, [this](const QJsonObject &) { finish(); },
        {{"collection", "ledger"}, {"record", m_entry.toJson()}, {"date", QJsonArray{m_entry.date}}});
}
