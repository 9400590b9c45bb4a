#pragma once

#include "records/ledger_model.h"
#include "shell/controls/source_entry.h"
#include "utils/observable.h"

#include <QDate>
#include <QObject>
#include <QStringList>

// What the ledger entry form and editor share: the entry being built, the ends' list types and flags,
// the currency, the chosen category and the saving flag. The two forms differ in how they start,
// swap, tag and send; each derives from this. Every change that the view shows is announced:
// `sidesChanged` (the pickers are made again), `currencyChanged` and `dateChanged`.
class LedgerFormState : public QObject
{
    Q_OBJECT
public:
    struct Flags
    {
        bool swappable = true;
        bool sourceEnabled = true;
        bool targetEnabled = true;
        bool isExpense = false;
    };

    LedgerFormState(const Flags &flags, QString windowKey, QObject *parent = nullptr);

    const LedgerModel &entry() const { return m_entry; }
    const Flags &flags() const { return m_flags; }
    const QString &windowKey() const { return m_windowKey; }
    SourceListType sourceType() const { return m_sourceType; }
    SourceListType targetType() const { return m_targetType; }
    const QString &currency() const { return m_currency; }
    const QStringList &categories() const { return m_categories; }
    Observable<bool> &isSaving() { return m_isSaving; }

    // Whether an end may be a project or a project-contractor link: the currency is then forced.
    bool currencyLocked() const;
    QString itemCurrency() const;

    // What the form's view runs once it has been shown for the first time.
    virtual void afterFirstFrame() = 0;

    // A record picked at one end, by its "_id".
    virtual void pickSource(const QString &id);
    virtual void pickTarget(const QString &id);
    // Whether the swap button is shown, and what it does.
    virtual bool swapShown() const { return m_flags.swappable; }
    virtual void swap() = 0;
    // A category the expense strip reports.
    virtual void chooseCategory(const QString &value) = 0;

    // A currency chosen in the drop-down; nothing while the currency is locked.
    void chooseCurrency(const QString &code);
    // A day picked in the date picker: the entry is dated at its local midnight.
    void pickDay(const QDate &day);
    void setDescription(const QString &text);
    // The list the attachment strip reports.
    void setAttachments(const QStringList &links);
    // A filtered amount text; one that is no number leaves the value as it was.
    // The amount typed; nothing (an empty or a refused text) leaves the entry without one.
    void setAmount(const std::optional<Money> &amount);

    // Takes the entry as it stands as the one the form opened with: once the form has filled in its
    // own starting values (the amount and currency it shows, the category the strip starts with).
    void keepAsLoaded();
    // Whether the entry or its category differs from what the form opened with.
    bool hasUnsavedInput() const;

    // Sends the entry once both ends are chosen (nothing happens otherwise). The fields must have
    // been checked by the view. Returns whether a request went out.
    bool submit();

Q_SIGNALS:
    void sidesChanged();
    void currencyChanged();
    void dateChanged();

protected:
    // The form's own steps of a save: make the entry ready and send it. Throws
    // LedgerFormRules::PrepareError when the entry cannot be made ready.
    virtual void send() = 0;
    // After every change the view shows: a locked currency follows the ends again.
    void rebuilt();
    void setCurrency(const QString &code);
    // What every form does once the service has stored the entry: the window closes. The service
    // recomputes the balances the entry moves in the same write and pushes them.
    void finish();
    void failed();

    LedgerModel m_entry;
    Flags m_flags;
    QString m_windowKey;
    SourceListType m_sourceType = SourceListType::accounts;
    SourceListType m_targetType = SourceListType::accounts;
    QString m_currency = QStringLiteral("TRY");
    QStringList m_categories;
    Observable<bool> m_isSaving{false};

private:
    // The entry with its category, as compared for unsaved input.
    QJsonObject snapshot() const;

    QJsonObject m_loaded;
};
