#pragma once

#include "records/ledger_model.h"
#include "records/shift_template_item.h"

#include <QDate>
#include <QObject>
#include <QStringList>

#include <optional>

// The shift template panel's state: the prepared entry the bulk page writes and its weighted work
// hours. Every change of the entry is reported once, after the event that made it; the report that
// follows a template's application also carries the template's employees.
class ShiftTemplateListState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDescriptionDelayMs = 3000;
    static inline const QString kDescriptionTag = QStringLiteral("description");

    // The entry for today in the settings' currency: 08:00–17:00 with a one-hour break, overtime off
    // with 18:00–21:00 filled in, multipliers 1, to "accounts/claims". Its first report follows.
    explicit ShiftTemplateListState(QObject *parent = nullptr);
    ~ShiftTemplateListState() override;

    const LedgerModel &ledgerRecord() const { return m_entry; }
    // False while the entry's times cannot be read; its work hours are then 0.
    bool hoursValid() const { return m_hoursValid; }
    QDate date() const;
    QString currency() const { return m_entry.currency.value_or(QString()); }
    QString projectId() const { return m_entry.projectLinkId.toString(); }
    QString description() const { return m_entry.description.toString(); }

    // The day's local midnight.
    void setDate(const QDate &day);
    // Also the settings' selected currency.
    void setCurrency(const QString &code);
    void setProjectId(const QString &projectId);
    // Typed text: taken after the description debounce, or at once by `flushDescription`.
    void typeDescription(const QString &text);
    void flushDescription();
    // The eight values of a time plan.
    void setTimePlan(const ShiftTemplateItem &plan);
    // Copies the template's times, multipliers, description and project into the entry; the report
    // names the template's employees.
    void applyTemplate(const ShiftTemplateItem &item);
    // What the page's save writes into the entry; no report follows.
    void adoptSaved(const QString &description, const QJsonArray &tags);

Q_SIGNALS:
    // The entry changed; its report follows after the current event.
    void changed();
    // The report to the page: the entry, and the employees of a template applied since the last
    // report (none when no template was applied).
    void reported(const LedgerModel &entry, const std::optional<QStringList> &templateEmployees);

private:
    void calculateWorkHours();

    LedgerModel m_entry;
    std::optional<QStringList> m_appliedEmployees;
    bool m_hoursValid = true;
};
