/*
 * Shows one chip per employee id in a flow layout. Each call to `setEmployees` discards every old
 * chip and builds new ones, each with an avatar, a plain-text name and, when the list is longer
 * than `m_keep`, a remove button. The remove button passes its id to `m_onRemove`; the widget does
 * not change its own list. `shownNames` reads the label texts back from the built chips.
 */
#include "shell/controls/agenda_employee_chips.h"

#include "records/employee_model.h"
#include "server/record_id_index.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/profil_avatar_widget.h"
#include "shell/navigator/flow_layout.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

const QColor kPinkAccent(0xFF, 0x40, 0x81);

// A linear search over the current employee list; gives nullptr when no employee has that id.
std::shared_ptr<EmployeeModel> employeeWithId(const QString &id)
{
    for (const auto &employee : employeeList().value())
        if (recordId(*employee) == id)
            return employee;
    return nullptr;
}

} // namespace

AgendaEmployeeChips::AgendaEmployeeChips(std::function<void(const QString &id)> onRemove, QWidget *parent,
                                         int keep)
    : QWidget(parent), m_onRemove(std::move(onRemove)), m_keep(keep)
{
    auto *flow = new FlowLayout(this, 8, 4);
    flow->setContentsMargins(0, 0, 0, 0);
}

void AgendaEmployeeChips::setEmployees(const QStringList &ids)
{
    // Deleting each item's widget removes the old chips together with their remove buttons and
    // connections.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const ColorScheme &scheme = Theme::scheme();
    for (const QString &id : ids) {
        const auto employee = employeeWithId(id);
        // An id with no matching employee still gets a chip, with an empty name and image.
        const QString name = employee ? employee->name.value_or(QString()) : QString();
        // A missing employee counts as male and gets the blue avatar. Any gender other than "male"
        // gets the pink accent.
        const bool male = !employee || employee->gender == QLatin1String("male");
        auto *chip = new QFrame(this);
        chip->setObjectName(QStringLiteral("agendaEmployeeChip"));
        chip->setStyleSheet(
            QStringLiteral("#agendaEmployeeChip { border: 1px solid %1; border-radius: 16px; }")
                .arg(scheme.outlineVariant.name()));
        auto *row = new QHBoxLayout(chip);
        row->setContentsMargins(2, 2, 6, 2);
        row->setSpacing(6);
        row->addWidget(new ProfilAvatarWidget(
            AvatarLook{name, employee ? employee->image.value_or(QString()) : QString(), 12, 0.5,
                       male ? MaterialColor::Blue : kPinkAccent},
            chip));
        auto *label = new QLabel(Formating().capitalize(name), chip);
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label);
        // The test uses the size of the whole list, so it is all or nothing. With `keep` 1, two
        // ids give both chips a remove button, and a single id gives none.
        if (ids.size() > m_keep) {
            auto *remove = new QToolButton(chip);
            remove->setAutoRaise(true);
            remove->setIcon(MaterialIcons::icon(Glyph::Cancel, scheme.onSurfaceVariant, 16));
            remove->setAccessibleName(QStringLiteral("remove"));
            connect(remove, &QToolButton::clicked, this, [this, id] { m_onRemove(id); });
            row->addWidget(remove);
        }
        layout()->addWidget(chip);
    }
}

QStringList AgendaEmployeeChips::shownNames() const
{
    QStringList names;
    // This collects every QLabel descendant, in the order findChildren returns them.
    for (const QLabel *label : findChildren<QLabel *>())
        names.append(label->text());
    return names;
}
