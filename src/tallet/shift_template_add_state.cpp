/*
 * Holds the form's working copy of a shift template, the template as the form opened it, and the
 * saving flag. Each setter writes one field of m_item and emits changed, and hasUnsavedInput
 * compares m_item against the m_loaded baseline. save hands the working copy, the opened template
 * and the current user to ShiftTemplateWrites. The document change it sends is built with
 * ShiftTemplateDocument::withSaved, and the last two callbacks handle failure and success.
 */
#include "tallet/shift_template_add_state.h"

#include "records/record_copy.h"
#include "records/shift_template_model.h"
#include "shell/controls/custom_snack_bar.h"
#include "tallet/shift_template_document.h"
#include "tallet/shift_template_writes.h"
#include "tallet/time_select_form_state.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

ShiftTemplateAddState::ShiftTemplateAddState(const std::optional<ShiftTemplateItem> &opened, QObject *parent)
    : QObject(parent), m_opened(opened ? std::optional(copyRecord(*opened)) : std::nullopt)
{
    // m_opened is what withSaved later matches the stored template against, so it stays as opened
    // while m_item takes the edits.
    if (m_opened) {
        m_item = *m_opened;
    } else {
        m_item = TimeSelectFormState::defaultPlan();
        m_item.name = AppLocale().getLang(QStringLiteral("Yeni Kısayol"), QStringLiteral("L567"));
        m_item.color = amber();
    }
    // m_loaded is the baseline for hasUnsavedInput, so a fresh form counts as unchanged until the
    // user edits it.
    m_loaded = m_item;
}

const QList<QColor> &ShiftTemplateAddState::palette()
{
    static const QList<QColor> colors = {
        QColor(0xF44336), QColor(0xE91E63), QColor(0x9C27B0), QColor(0x673AB7), QColor(0x3F51B5),
        QColor(0x2196F3), QColor(0x03A9F4), QColor(0x00BCD4), QColor(0x009688), QColor(0x4CAF50),
        QColor(0x8BC34A), QColor(0xCDDC39), QColor(0xFFEB3B), QColor(0xFFC107), QColor(0xFF9800),
        QColor(0xFF5722), QColor(0x795548), QColor(0x607D8B)};
    return colors;
}

quint32 ShiftTemplateAddState::amber()
{
    return QColor(0xFFC107).rgba();
}

void ShiftTemplateAddState::setName(const QString &name)
{
    m_item.name = name;
    Q_EMIT changed();
}

void ShiftTemplateAddState::setDescription(const QString &description)
{
    m_item.description = description;
    Q_EMIT changed();
}

void ShiftTemplateAddState::setProjectId(const QString &projectId)
{
    // Only this setter skips an unchanged value, so a project field repeating its current
    // selection emits no changed.
    if (m_item.projectId == projectId)
        return;
    m_item.projectId = projectId;
    Q_EMIT changed();
}

void ShiftTemplateAddState::presetProjectId(const QString &projectId)
{
    setProjectId(projectId);
    // Moving the baseline along with the value keeps a preselected project from making
    // hasUnsavedInput true.
    m_loaded.projectId = m_item.projectId;
}

void ShiftTemplateAddState::setTimePlan(const ShiftTemplateItem &plan)
{
    TimeSelectFormState::copyTimePlan(plan, m_item);
    Q_EMIT changed();
}

void ShiftTemplateAddState::setEmployeeIds(const QStringList &ids)
{
    m_item.employeeIds = ids;
    Q_EMIT changed();
}

void ShiftTemplateAddState::removeEmployee(const QString &id)
{
    // A template without employees starts from an empty list, so removing from it stores an empty
    // list rather than leaving the field unset.
    QStringList ids = m_item.employeeIds.value_or(QStringList());
    ids.removeAll(id);
    setEmployeeIds(ids);
}

void ShiftTemplateAddState::setColor(quint32 argb)
{
    m_item.color = argb;
    Q_EMIT changed();
}

void ShiftTemplateAddState::save(std::function<void()> onSaved)
{
    // A second save while one is in flight is ignored. The flag is cleared only by the failure
    // callback, so it stays set after success.
    if (m_saving.value())
        return;
    m_saving.set(true);
    ShiftTemplateWrites::send(
        this,
        [item = m_item, opened = m_opened, owner = currentUserId()](const ShiftTemplateModel &stored) {
            return std::optional(ShiftTemplateDocument::withSaved(stored, item, opened, owner));
        },
        [this] {
            m_saving.set(false);
            const AppLocale locale;
            CustomSnackBar().error(
                locale.getLang(QStringLiteral("Kısayol kaydedilemedi."), QStringLiteral("L290")),
                locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")));
        },
        [onSaved = std::move(onSaved)] {
            // A null onSaved is allowed; success then does nothing further here.
            if (onSaved)
                onSaved();
        });
}
