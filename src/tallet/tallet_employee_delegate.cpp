#include "tallet/tallet_employee_delegate.h"

#include "records/ledger_model.h"
#include "shell/controls/avatar_painter.h"
#include "shell/controls/material_icons.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/tallet_employee_model.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/tallet_functions.h"
#include "utils/user_permission.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kPinkAccent(0xFF, 0x40, 0x81);

QString multiplierTail(std::optional<double> multiplier)
{
    const double m = multiplier.value_or(1.0);
    return m == 1.0 ? QString() : QStringLiteral("  x") + removeTrailingZeros(m);
}

} // namespace

QStringList TalletEmployeeDelegate::chipTexts(const LedgerModel &entry)
{
    QStringList chips;
    const double normal = entry.startTime && entry.endTime
                              ? hoursOrZero(entry.id.toString(), [&] { return totalHoursNormal(entry); })
                              : 0.0;
    if (normal > 0)
        chips.append(Formating().formatHoursToDays(roundToTwoDecimals(normal)) +
                     multiplierTail(entry.wageMultiplier));
    if (entry.isOvertime == true) {
        const double overtime = hoursOrZero(entry.id.toString(), [&] { return totalHoursOvertime(entry); });
        if (overtime > 0)
            chips.append(QString::number(roundToTwoDecimals(overtime), 'f', 1) + QStringLiteral(" saat") +
                         multiplierTail(entry.overtimeMultiplier));
    }
    return chips;
}

QString TalletEmployeeDelegate::amountText(const DesktopWriteTalletState &state,
                                           const EmployeeModel &employee)
{
    if (!UserPermission::hasPermission(QStringLiteral("can_view_total_amount_in_payroll")))
        return {};
    return Formating().money(state.calculateHourlyWage(employee), state.entryCurrency());
}

QSize TalletEmployeeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}

void TalletEmployeeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const auto *model = qobject_cast<const TalletEmployeeModel *>(index.model());
    if (!model)
        return;
    DesktopWriteTalletState &state = model->state();
    const QString id = index.data(TalletEmployeeModel::IdRole).toString();
    const auto employee = state.employee(id);
    if (!employee)
        return;
    const ColorScheme &scheme = Theme::scheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        painter->fillRect(row, scheme.surfaceContainer);

    const AvatarLook look{employee->name.value_or(QString()), employee->image.value_or(QString()), 20, 1.0,
                          employee->gender == QLatin1String("male") ? MaterialColor::Blue : kPinkAccent};
    paintAvatar(*painter, QPointF(row.left() + 32, row.center().y()), look,
                avatarPhotoFor(look, const_cast<QWidget *>(option.widget)));

    const bool written = state.isWritten(id);
    const bool selected = state.isSelected(id);
    int right = row.right() - 12;
    if (selected && !written) {
        const QIcon check = MaterialIcons::icon(Glyph::CheckCircle, MaterialColor::Green, 24);
        check.paint(painter, QRect(right - 24, row.center().y() - 12, 24, 24));
        right -= 32;
        if (const QString amount = amountText(state, *employee); !amount.isEmpty()) {
            QFont bold = option.font;
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(scheme.onSurface);
            const int width = painter->fontMetrics().horizontalAdvance(amount);
            painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignVCenter, amount);
            right -= width + 8;
        }
    } else if (written) {
        right -= 90; // the delete control
    }

    const int left = row.left() + 64;
    QFont title = option.font;
    title.setPointSizeF(title.pointSizeF() + 1);
    painter->setFont(title);
    painter->setPen(written ? scheme.outline : scheme.onSurface);
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(QRect(left, row.top() + 8, right - left, 24), Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(name, Qt::ElideRight, right - left));

    QList<LedgerModel> entries = state.recordsOf(id);
    if (selected && !written)
        entries.append(state.ledgerRecord());
    QFont small = option.font;
    small.setPointSize(9);
    painter->setFont(small);
    int x = left;
    const int y = row.top() + 38;
    for (const LedgerModel &entry : std::as_const(entries)) {
        const QStringList chips = chipTexts(entry);
        for (int i = 0; i < chips.size(); ++i) {
            const bool overtime = i == 1 || !(entry.startTime && entry.endTime);
            const int width = painter->fontMetrics().horizontalAdvance(chips[i]) + 30;
            if (x + width > right)
                break;
            QPainterPath chip;
            chip.addRoundedRect(QRectF(x, y, width, 24), 6, 6);
            painter->fillPath(chip, scheme.surfaceContainerHigh);
            MaterialIcons::icon(0xE425 /* timer */, overtime ? MaterialColor::Orange : MaterialColor::Blue,
                                16)
                .paint(painter, x + 6, y + 4, 16, 16);
            painter->setPen(scheme.onSurface);
            painter->drawText(QRect(x + 24, y, width - 26, 24), Qt::AlignVCenter, chips[i]);
            x += width + 8;
        }
    }
    painter->restore();
}
