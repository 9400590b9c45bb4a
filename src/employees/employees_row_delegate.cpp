/*
 * Paints one employee row from the EmployeesListModel's employee and its DaysRole flags, using two
 * hook functions that name the row whose menu is open and the row swiped open. A swiped row gets a
 * filled pane with an icon and text on its start half, and the row itself is drawn shifted right
 * by that half and clipped at the row's end. The ripple goes down before the row, and the divider
 * and focus frame are drawn last over the whole unshifted row.
 */
#include "employees/employees_row_delegate.h"

#include "employees/employee_list_item.h"
#include "employees/employees_list_model.h"
#include "records/employee_model.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/ripple.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QAbstractItemView>
#include <QPainter>

namespace {

const QColor kSwipeColour(0x21, 0x96, 0xF3);

} // namespace

EmployeesRowDelegate::EmployeesRowDelegate(const Ripple &ripple, Hooks hooks, QObject *parent)
    : QStyledItemDelegate(parent), m_ripple(ripple), m_hooks(std::move(hooks))
{}

QRect EmployeesRowDelegate::swipePane(const QRect &row)
{
    return QRect(row.left(), row.top(), row.width() / 2, row.height());
}

QString EmployeesRowDelegate::swipeText()
{
    return AppLocale().getLang(QStringLiteral("Tallet Yaz"), QStringLiteral("L423"));
}

void EmployeesRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // Another model type, or a row outside the list, yields no employee and nothing is drawn, so
    // past this point model is known to be non-null.
    const auto *model = qobject_cast<const EmployeesListModel *>(index.model());
    const std::shared_ptr<EmployeeModel> employee = model ? model->employee(index.row()) : nullptr;
    if (!employee)
        return;
    const QString id = employee->id.value_or(QString());
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    QWidget *viewport = view ? view->viewport() : nullptr;
    const QVariantList dayList = index.data(EmployeesListModel::DaysRole).toList();
    // Missing entries of the days list read as false.
    const std::array<bool, 3> days{dayList.value(0).toBool(), dayList.value(1).toBool(),
                                   dayList.value(2).toBool()};
    // An employee with no key, or an empty key, is never shown swiped, even when the hook returns
    // an empty key.
    const bool swiped = !employee->key.value_or(QString()).isEmpty() && m_hooks.swipeKey() == *employee->key;

    painter->save();
    QRect rowRect = option.rect;
    if (swiped) {
        const QRect pane = swipePane(option.rect);
        painter->fillRect(pane, kSwipeColour);
        painter->setPen(Qt::white);
        const QString text = swipeText();
        QFont font;
        font.setPixelSize(15);
        font.setWeight(QFont::Medium);
        const int textWidth = QFontMetrics(font).horizontalAdvance(text);
        // The icon, an 8 px gap and the text are centred as one block in the pane. For example,
        // with a pane from x 0 to 199 (centre 99) and text 60 px wide, the block is 92 px, the
        // icon spans 53..76 and the text starts at 85.
        const QRect icon(pane.center().x() - (24 + 8 + textWidth) / 2, pane.center().y() - 12, 24, 24);
        painter->setFont(MaterialIcons::font(22));
        painter->drawText(icon, Qt::AlignCenter, MaterialIcons::glyph(Glyph::PermContactCal));
        painter->setFont(font);
        painter->drawText(
            QRect(icon.right() + 9, pane.top(), pane.right() - icon.right() - 9, pane.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetrics(font).elidedText(text, Qt::ElideRight, pane.right() - icon.right() - 17));
        // The row slides aside by the pane's width.
        painter->setClipRect(option.rect.adjusted(pane.width(), 0, 0, 0));
        // The clip set above cuts off the part of the shifted row that runs past the row's end.
        rowRect = option.rect.translated(pane.width(), 0);
    }
    // Painted before the row, so the row's own drawing lies on top of it.
    m_ripple.paint(*painter, rowRect, id);
    EmployeeListItem::paint(*painter, rowRect, *employee, days,
                            m_hooks.menuId() == id && !id.isEmpty() ? EmployeeListItem::Background::menuOpen
                                                                    : EmployeeListItem::Background::none,
                            viewport);
    // The clip is lifted so that the divider and the focus frame span the whole row, not only the
    // part right of the pane.
    painter->setClipping(false);
    // The faint divider under each row but the last.
    if (index.row() + 1 < model->rowCount())
        ListRowPaint::divider(*painter, option.rect);
    ListRowPaint::focusFrame(*painter, option);
    painter->restore();
}

QSize EmployeesRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Narrow, so that the rows take the list's width on a phone too.
    return {200, EmployeeListItem::kHeight};
}
