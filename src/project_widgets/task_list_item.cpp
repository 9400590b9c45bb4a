/*
 * Draws one work-item row. The static text helpers and `paint` take the record, currency and
 * selection as arguments, so the list's delegate and this standalone widget draw rows identically.
 * The widget keeps its own record and calls `paint` from `paintEvent`. A mouse release calls
 * `onTap` only when the widget is interactive and the release lands inside it.
 */
#include "project_widgets/task_list_item.h"

#include "records/tasks_model.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/unit_label.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kTaskCircle(0x8E, 0x24, 0xAA); // purple

} // namespace

TaskListItem::TaskListItem(std::shared_ptr<const TasksModel> record, QString currency, bool selected,
                           bool interactive, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_record(std::move(record)), m_currency(std::move(currency)), m_selected(selected),
      m_interactive(interactive), m_onTap(std::move(onTap))
{
    // The row has a fixed height of `kHeight` and stretches only in width.
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_interactive)
        setCursor(Qt::PointingHandCursor);
    // Colours are read from `Theme::scheme()` at paint time, so a theme change only needs a
    // repaint.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString TaskListItem::title(const TasksModel &record)
{
    // A missing name gives the empty text.
    return Formating().capitalize(record.name.value_or(QString()));
}

QString TaskListItem::description(const TasksModel &record)
{
    return Formating().capitalize(record.description.value_or(QString()));
}

QString TaskListItem::detailLine(const TasksModel &record, const QString &currency)
{
    const Formating format;
    // An unset quantity or unit price prints as 0. The two halves are joined by two spaces, a bar
    // and two spaces.
    return format.quantity(record.quantity.value_or(0.0)) + u' ' + unitLabel(record.unitName) +
           QStringLiteral("  |  ") + format.currency(format.plain(record.unitPrice.value_or(0.0)), currency);
}

QString TaskListItem::amountText(const TasksModel &record, const QString &currency)
{
    const Formating format;
    return format.currency(format.plain(record.amount.value_or(0.0)), currency);
}

void TaskListItem::paint(QPainter &painter, const QRect &rect, const TasksModel &record,
                         const QString &currency, bool selected)
{
    const ColorScheme &scheme = Theme::scheme();
    // Saving and restoring leaves the caller's painter untouched; the delegate draws its focus
    // frame after this call.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected)
        painter.fillRect(rect, scheme.surfaceContainerHigh);

    // The content sits 16 px in from the sides and 8 px from the top and bottom; a 76 px row
    // leaves 60 px of content height.
    const QRect content = rect.adjusted(16, 8, -16, -8);
    // A 40 px circle, vertically centred on the content and flush with its left edge.
    const QRect circle(content.left(), content.center().y() - 20, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kTaskCircle);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(22));
    painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Work));

    const QString amount = amountText(record, currency);
    const QFont amountFont = TextStyle::make(16, QFont::Bold);
    // The amount box is the text width plus 4, capped at a third of the content width; 328 px of
    // content caps it at 109 px.
    const int amountWidth = qMin(QFontMetrics(amountFont).horizontalAdvance(amount) + 4, content.width() / 3);
    // The +1 is needed because `right()` is left + width - 1; it makes the box end exactly at the
    // content's right edge.
    const QRect amountBox(content.right() - amountWidth + 1, content.top(), amountWidth, content.height());
    painter.setPen(scheme.primary);
    drawFittedText(painter, amountBox, amountFont, amount, Qt::AlignRight);

    const QString descriptionText = description(record);
    const int left = circle.right() + 16;
    // The text column runs from 16 px past the circle to 16 px before the amount box.
    const int width = amountBox.left() - 16 - left;
    const int lines = descriptionText.isEmpty() ? 2 : 3;
    const int lineHeight = 19;
    // The text block is centred vertically. In a 76 px row at y 0 the content centre is (8+67)/2 =
    // 37; three lines give 37 - 57/2 = 9, and two lines give 37 - 19 = 18.
    int top = content.center().y() - lines * lineHeight / 2;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(15, QFont::Medium),
                   title(record), Qt::AlignLeft);
    top += lineHeight;
    painter.setPen(scheme.onSurfaceVariant);
    // Without a description, the detail line moves up into its place.
    if (!descriptionText.isEmpty()) {
        drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(13), descriptionText,
                       Qt::AlignLeft);
        top += lineHeight;
    }
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(12, QFont::Medium),
                   detailLine(record, currency), Qt::AlignLeft);
    painter.restore();
}

QSize TaskListItem::sizeHint() const
{
    return {360, kHeight};
}

void TaskListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A widget without a record paints nothing.
    if (m_record)
        paint(painter, rect(), *m_record, m_currency, m_selected);
}

void TaskListItem::mouseReleaseEvent(QMouseEvent *event)
{
    // A release is a tap only inside the widget, so a press that is dragged off the widget does
    // not fire `onTap`.
    if (m_interactive && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}
