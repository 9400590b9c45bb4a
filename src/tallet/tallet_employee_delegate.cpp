/*
 * Sizes and paints the employee rows of the tallet writing list: an avatar, the name, and chips of
 * hours for each of the employee's entries and for the entry being prepared, wrapped onto as many
 * lines as needed. placedChips is the single layout that both sizeHint and paint use, so the
 * height of a row always fits its painted chips. contentRight keeps the right-hand side free for
 * the check mark and amount of a selected, unwritten employee, or for the delete control of a
 * written one. All data comes from the row's TalletEmployeeModel and its DesktopWriteTalletState;
 * with any other model a row gets no chips and paint draws nothing.
 */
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

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kPinkAccent(0xFF, 0x40, 0x81);

QString multiplierTail(std::optional<double> multiplier)
{
    // A multiplier that is missing or exactly 1.0 adds no tail; any other value adds two spaces,
    // "x", and the number as removeTrailingZeros writes it.
    const double m = multiplier.value_or(1.0);
    return m == 1.0 ? QString() : QStringLiteral("  x") + removeTrailingZeros(m);
}

} // namespace

QStringList TalletEmployeeDelegate::chipTexts(const LedgerModel &entry)
{
    QStringList chips;
    // Normal hours count only when the entry has both a start and an end time; otherwise they are
    // 0 and no normal chip is made.
    const double normal = entry.startTime && entry.endTime
                              ? hoursOrZero(entry.id.toString(), [&] { return totalHoursNormal(entry); })
                              : 0.0;
    if (normal > 0)
        chips.append(Formating().formatHoursToDays(roundToTwoDecimals(normal)) +
                     multiplierTail(entry.wageMultiplier));
    // Only an overtime value equal to true adds the overtime chip, which gives hours to one
    // decimal followed by " saat", for example 3.0 hours as "3.0 saat".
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
    // Without the permission the text is empty, and callers then reserve no width and draw no
    // amount.
    if (!UserPermission::hasPermission(QStringLiteral("can_view_total_amount_in_payroll")))
        return {};
    return Formating().money(state.calculateHourlyWage(employee), state.entryCurrency());
}

namespace {

constexpr int kTalletChipsTop = 38;
constexpr int kTalletChipGap = 8;
constexpr int kTalletChipLineGap = 4;
constexpr int kTalletRowBottom = 10;
constexpr int kTalletTextLeft = 64;

QFont talletChipFont(const QStyleOptionViewItem &option)
{
    QFont small = option.font;
    small.setPointSize(9);
    return small;
}

QFont talletAmountFont(const QStyleOptionViewItem &option)
{
    QFont bold = option.font;
    bold.setBold(true);
    return bold;
}

} // namespace

int TalletEmployeeDelegate::contentRight(const QStyleOptionViewItem &option, const QModelIndex &index,
                                         int width)
{
    const auto *model = qobject_cast<const TalletEmployeeModel *>(index.model());
    const QString id = index.data(TalletEmployeeModel::IdRole).toString();
    // This leaves out the last pixel column and a 12 px margin. For example, width 400 gives 387;
    // a selected, unwritten row subtracts 32 for the check (355) and, for a 60 px amount, a
    // further 68 (287); a written row gives 387 − 90 = 297.
    int right = width - 1 - 12;
    if (!model)
        return right;
    DesktopWriteTalletState &state = model->state();
    // A row that is both selected and written falls to the written branch and reserves room for
    // the delete control.
    if (state.isSelected(id) && !state.isWritten(id)) {
        right -= 32;
        if (const auto employee = state.employee(id)) {
            if (const QString amount = model->amountText(*employee); !amount.isEmpty())
                right -= model->advance(talletAmountFont(option), amount) + 8;
        }
    } else if (state.isWritten(id)) {
        right -= 90; // the delete control
    }
    return right;
}

QList<TalletEmployeeDelegate::Chip> TalletEmployeeDelegate::placedChips(const QStyleOptionViewItem &option,
                                                                        const QModelIndex &index, int width)
{
    const auto *model = qobject_cast<const TalletEmployeeModel *>(index.model());
    if (!model)
        return {};
    DesktopWriteTalletState &state = model->state();
    const QString id = index.data(TalletEmployeeModel::IdRole).toString();
    // Each entry's chip texts and whether it has normal hours; the prepared entry's are the model's.
    QList<std::pair<QStringList, bool>> entries;
    for (const LedgerModel &record : state.recordsOf(id))
        entries.append({chipTexts(record), record.startTime && record.endTime});
    // The entry being prepared is shown only for an employee it will be written for.
    if (state.isSelected(id) && !state.isWritten(id))
        entries.append({model->entryChips(), state.ledgerRecord().startTime && state.ledgerRecord().endTime});
    const QFont chipFont = talletChipFont(option);
    const int right = contentRight(option, index, width);
    QList<Chip> chips;
    int x = kTalletTextLeft;
    int y = kTalletChipsTop;
    for (const auto &[texts, normal] : std::as_const(entries)) {
        for (int i = 0; i < texts.size(); ++i) {
            // A chip wider than the row keeps the row's width; the text then ends in an ellipsis.
            const int chipWidth =
                std::max(0, std::min(model->advance(chipFont, texts[i]) + 30, right - kTalletTextLeft));
            // A chip wraps only when it is not first on its line, so an over-wide chip still gets
            // a line to itself. For example, with right 287 and x at 172, a 130 px chip reaches
            // 302 and moves to x 64 on the next line.
            if (x > kTalletTextLeft && x + chipWidth > right) {
                x = kTalletTextLeft;
                y += kChipHeight + kTalletChipLineGap;
            }
            // chipTexts puts the normal-hours chip first when there is one, so a second chip, or
            // any chip of an entry without normal hours, is drawn as overtime.
            chips.append({texts[i], i == 1 || !normal, QRect(x, y, chipWidth, kChipHeight)});
            x += chipWidth + kTalletChipGap;
        }
    }
    return chips;
}

QSize TalletEmployeeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The row as wide as the list shows it; as high as its lines of chips need.
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The viewport's width is used so that the chips wrap at the width the list actually shows.
    const int width = view ? view->viewport()->width() : option.rect.width();
    const QList<Chip> chips = placedChips(option, index, width);
    // The height is the last chip's bottom plus 10 px of padding, and never less than kRowHeight.
    const int bottom = chips.isEmpty() ? 0 : chips.last().rect.bottom() + 1 + kTalletRowBottom;
    return {width, std::max(kRowHeight, bottom)};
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
    // Saving and restoring keeps this row's pen, font and hints from reaching the next rows
    // painted.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus))
        painter->fillRect(row, scheme.surfaceContainer);

    // The avatar ring is blue only when the gender is exactly "male"; any other value, or none,
    // gives the pink accent.
    const AvatarLook look{employee->name.value_or(QString()), employee->image.value_or(QString()), 20, 1.0,
                          employee->gender == QLatin1String("male") ? MaterialColor::Blue : kPinkAccent};
    paintAvatar(*painter, QPointF(row.left() + 32, row.center().y()), look,
                avatarPhotoFor(look, const_cast<QWidget *>(option.widget)));

    const bool written = state.isWritten(id);
    const bool selected = state.isSelected(id);
    if (selected && !written) {
        // The check and the amount use the same 12 px margin, 32 px step and amount width that
        // contentRight subtracts.
        int right = row.right() - 12;
        const QIcon check = MaterialIcons::icon(Glyph::CheckCircle, MaterialColor::Green, 24);
        check.paint(painter, QRect(right - 24, row.center().y() - 12, 24, 24));
        right -= 32;
        if (const QString amount = model->amountText(*employee); !amount.isEmpty()) {
            painter->setFont(talletAmountFont(option));
            painter->setPen(scheme.onSurface);
            const int width = model->advance(painter->font(), amount);
            painter->drawText(QRect(right - width, row.top(), width, row.height()), Qt::AlignVCenter, amount);
        }
    }
    // contentRight is row-relative, so it is shifted by the row's left edge to line up with the
    // painted check and amount.
    const int right = row.left() + contentRight(option, index, row.width());

    const int left = row.left() + kTalletTextLeft;
    QFont title = option.font;
    title.setPointSizeF(title.pointSizeF() + 1);
    painter->setFont(title);
    // A written employee's name is drawn in the outline colour.
    painter->setPen(written ? scheme.outline : scheme.onSurface);
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(QRect(left, row.top() + 8, right - left, 24), Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(name, Qt::ElideRight, right - left));

    painter->setFont(talletChipFont(option));
    for (const Chip &chip : placedChips(option, index, row.width())) {
        // placedChips lays the chips out relative to the row, so each one is moved by the row's
        // top-left corner.
        const QRect box = chip.rect.translated(row.topLeft());
        QPainterPath shape;
        shape.addRoundedRect(QRectF(box), 6, 6);
        painter->fillPath(shape, scheme.surfaceContainerHigh);
        MaterialIcons::icon(0xE425 /* timer */, chip.overtime ? MaterialColor::Orange : MaterialColor::Blue,
                            16)
            .paint(painter, box.x() + 6, box.y() + 4, 16, 16);
        painter->setPen(scheme.onSurface);
        // The text starts after the 24 px taken by the icon, leaves 2 px on the right, and is
        // elided to fit.
        const QRect text(box.x() + 24, box.y(), box.width() - 26, box.height());
        painter->drawText(text, Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(chip.text, Qt::ElideRight, text.width()));
    }
    painter->restore();
}
