/*
 * Holds the behaviour the ledger entry forms share. Setters write straight into m_entry. Picks,
 * currency changes and dates emit the signals the view listens to. The currency is kept twice: on
 * the entry for saving, and in m_currency for the view, which is told only when the code really
 * changes. `keepAsLoaded` and `hasUnsavedInput` compare JSON snapshots, and `submit` refuses a
 * second save or a missing end before calling the derived form's `send`.
 */
#include "accounts/ledger_form_state.h"

#include "accounts/ledger_form_rules.h"
#include "shell/mdi/close_window.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>

LedgerFormState::LedgerFormState(const Flags &flags, QString windowKey, QObject *parent)
    : QObject(parent), m_flags(flags), m_windowKey(std::move(windowKey))
{}

bool LedgerFormState::currencyLocked() const
{
    return LedgerFormRules::locksCurrency(m_sourceType, m_targetType);
}

QString LedgerFormState::itemCurrency() const
{
    return LedgerFormRules::itemCurrency(m_entry.from, m_entry.to, m_sourceType, m_targetType);
}

void LedgerFormState::pickSource(const QString &id)
{
    m_entry.from = id;
    // Only a project or link end forces a currency, so only then is it recomputed here; `rebuilt`
    // below does the same whenever either end locks it.
    if (m_sourceType == SourceListType::projects || m_sourceType == SourceListType::projectcontractors)
        setCurrency(itemCurrency());
    Q_EMIT sidesChanged();
    rebuilt();
}

void LedgerFormState::pickTarget(const QString &id)
{
    m_entry.to = id;
    if (m_targetType == SourceListType::projects || m_targetType == SourceListType::projectcontractors)
        setCurrency(itemCurrency());
    Q_EMIT sidesChanged();
    rebuilt();
}

void LedgerFormState::chooseCurrency(const QString &code)
{
    // While the currency is locked the choice is ignored; the view then offers only the forced
    // code.
    if (currencyLocked())
        return;
    setCurrency(code);
}

void LedgerFormState::pickDay(const QDate &day)
{
    // Local midnight of the day, stored as a double of ms since epoch.
    m_entry.date = double(day.startOfDay().toMSecsSinceEpoch());
    Q_EMIT dateChanged();
}

void LedgerFormState::setDescription(const QString &text)
{
    m_entry.description = text;
}

void LedgerFormState::setAttachments(const QStringList &links)
{
    m_entry.attachments = links;
}

void LedgerFormState::setAmount(const std::optional<Money> &amount)
{
    // No amount writes a null value, which `storedAmount` reads back as no amount.
    m_entry.value = amount ? amount->toJson() : QJsonValue();
}

void LedgerFormState::keepAsLoaded()
{
    m_loaded = snapshot();
}

bool LedgerFormState::hasUnsavedInput() const
{
    // The :: prefix calls the free function of the same name instead of this member.
    return ::hasUnsavedInput(snapshot(), m_loaded);
}

QJsonObject LedgerFormState::snapshot() const
{
    QJsonObject entry = m_entry.toJson();
    entry.insert(QStringLiteral("categories"), QJsonArray::fromStringList(m_categories));
    return entry;
}

bool LedgerFormState::submit()
{
    // While a save is under way, or while either end is not chosen, this returns false and nothing
    // is sent.
    if (m_isSaving.value() || !LedgerFormRules::isChosen(m_entry.from) ||
        !LedgerFormRules::isChosen(m_entry.to))
        return false;
    // The flag is set before `send` so a second tap during the request is refused. Here only
    // PrepareError resets it; a failed request resets it through `failed`.
    m_isSaving.set(true);
    try {
        send();
    } catch (const LedgerFormRules::PrepareError &error) {
        qDebug().noquote() << QStringLiteral("Hata: ") + error.message();
        m_isSaving.set(false);
        return false;
    }
    return true;
}

void LedgerFormState::rebuilt()
{
    if (currencyLocked())
        setCurrency(itemCurrency());
}

void LedgerFormState::setCurrency(const QString &code)
{
    // The entry is written before the early return because m_currency starts as "TRY" while a
    // copied entry may hold no currency, so an equal code must still reach the entry.
    m_entry.currency = code;
    if (m_currency == code)
        return;
    m_currency = code;
    Q_EMIT currencyChanged();
}

void LedgerFormState::finish()
{
    // The window key given at construction names the window that closes.
    closeWindow(m_windowKey);
}

void LedgerFormState::failed()
{
    m_isSaving.set(false);
}
