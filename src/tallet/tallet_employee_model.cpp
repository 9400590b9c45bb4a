/*
 * Serves one tab of the bulk page's employees as a flat list of ids and caches what the delegate
 * would otherwise recompute for every row. `refresh` rebuilds the ids from the page state and
 * empties the chip and amount caches, so `entryChips` and `amountText` are worked out again on the
 * next paint. The width cache is kept across refreshes because it depends only on the font and the
 * text. Names are looked up in the state by id on each `data` call, so an id the state no longer
 * knows shows an empty name.
 */
#include "tallet/tallet_employee_model.h"

#include "tallet/desktop_write_tallet_state.h"
#include "tallet/tallet_employee_delegate.h"
#include "utils/formating.h"

#include <QFont>
#include <QFontMetrics>

TalletEmployeeModel::TalletEmployeeModel(DesktopWriteTalletState &state, int tab, QObject *parent)
    : QAbstractListModel(parent), m_state(state), m_tab(tab)
{}

int TalletEmployeeModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root has rows.
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant TalletEmployeeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &id = m_ids[index.row()];
    switch (role) {
    case IdRole:
        return id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const auto employee = m_state.employee(id);
        return employee ? Formating().capitalize(employee->name.value_or(QString())) : QString();
    }
    default:
        return {};
    }
}

const QStringList &TalletEmployeeModel::entryChips() const
{
    // Empty after construction and after each `refresh`, so the first paint after a refresh
    // computes the list and later rows reuse it.
    if (!m_entryChips)
        m_entryChips = TalletEmployeeDelegate::chipTexts(m_state.ledgerRecord());
    return *m_entryChips;
}

QString TalletEmployeeModel::amountText(const EmployeeModel &employee) const
{
    const double rate = m_state.rateOf(employee);
    // Keyed by rate alone, so employees with the same rate share one computed text until the next
    // refresh.
    auto found = m_amounts.constFind(rate);
    if (found == m_amounts.constEnd())
        found = m_amounts.insert(rate, TalletEmployeeDelegate::amountText(m_state, employee));
    return *found;
}

int TalletEmployeeModel::advance(const QFont &font, const QString &text) const
{
    // The separator keeps the font key and the text apart, so two different pairs cannot join into
    // the same key.
    const QString key = font.key() + u'\x1f' + text;
    auto found = m_advances.constFind(key);
    if (found == m_advances.constEnd()) {
        // Bounds memory: once the cache holds more than 4096 entries it starts over instead of
        // evicting single entries.
        if (m_advances.size() > 4096)
            m_advances.clear();
        found = m_advances.insert(key, QFontMetrics(font).horizontalAdvance(text));
    }
    return *found;
}

void TalletEmployeeModel::refresh()
{
    m_entryChips.reset();
    m_amounts.clear();
    QStringList ids;
    for (const auto &employee : m_state.tabEmployees(m_tab))
        ids.append(employee->id.value_or(QString()));
    // Unchanged ids in the same order avoid a reset, so views keep their selection and scroll and
    // only repaint.
    if (ids != m_ids) {
        beginResetModel();
        m_ids = std::move(ids);
        endResetModel();
    } else if (!m_ids.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_ids.size()) - 1));
    }
}
