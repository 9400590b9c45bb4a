#pragma once

#include "records/shift_template_item.h"
#include "utils/observable.h"

#include <QColor>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

// What the shift template form edits: a copy of the template (or a new one) and the saving flag.
// Each change announces `changed` once; nothing is sent before `save`.
class ShiftTemplateAddState : public QObject
{
    Q_OBJECT
public:
    // A copy of `opened`, or a new template: "Yeni Kısayol", amber, 08:00–17:00 with a one-hour
    // break, overtime off with 18:00–21:00 filled in, multipliers 1.
    explicit ShiftTemplateAddState(const std::optional<ShiftTemplateItem> &opened, QObject *parent = nullptr);

    // The 18 swatch colours (Material shade 500, red … blue grey).
    static const QList<QColor> &palette();
    static quint32 amber();

    bool isEditing() const { return m_opened.has_value(); }
    const std::optional<ShiftTemplateItem> &opened() const { return m_opened; }
    const ShiftTemplateItem &item() const { return m_item; }
    Observable<bool> &saving() { return m_saving; }

    void setName(const QString &name);
    void setDescription(const QString &description);
    void setProjectId(const QString &projectId);
    // The project the field preselects while it is built: where the form starts, not input.
    void presetProjectId(const QString &projectId);
    void setTimePlan(const ShiftTemplateItem &plan);
    void setEmployeeIds(const QStringList &ids);
    void removeEmployee(const QString &id);
    void setColor(quint32 argb);
    // Whether the template differs from what the form opened with.
    bool hasUnsavedInput() const { return m_item != m_loaded; }

    // Saves the template into a copy of the user's document and sends that whole, after the template
    // writes already on their way. `onSaved` runs once the service stored it; a failure clears the
    // flag and shows "Kısayol kaydedilemedi.". Nothing while saving.
    void save(std::function<void()> onSaved);

Q_SIGNALS:
    void changed();

private:
    std::optional<ShiftTemplateItem> m_opened;
    ShiftTemplateItem m_item;
    ShiftTemplateItem m_loaded;
    Observable<bool> m_saving{false};
};
