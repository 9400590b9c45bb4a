/*
 * Paints one ledger payment row. The static paint fills a Look (the green badge, the payments
 * icon, the description and the account name) and hands it to paintLedgerRow, which the list
 * delegates use through paint and which takes any other Look for other ledger rows. The static
 * text helpers build the date, description, account and amount strings that both the painting and
 * PaymentsListModel's description use. The widget wraps the same painting for a single row and
 * calls onTap on a click only when it is interactive.
 */
#include "project_widgets/project_payment_list_item.h"

#include "records/currency_info.h"
#include "records/ledger_model.h"
#include "server/record_names.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/tallet_functions.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kCircle(0x4C, 0xAF, 0x50);    // green

} // namespace

ProjectPaymentListItem::ProjectPaymentListItem(std::shared_ptr<const LedgerModel> entry, bool selected,
                                               bool interactive, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_selected(selected), m_interactive(interactive),
      m_onTap(std::move(onTap))
{
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_interactive)
        setCursor(Qt::PointingHandCursor);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString ProjectPaymentListItem::dateText(const LedgerModel &entry)
{
    // The date is read as a number of milliseconds since the epoch.
    return Formating().formatDateTimeShort(QDateTime::fromMSecsSinceEpoch(qint64(entry.date.toDouble())));
}

QString ProjectPaymentListItem::description(const LedgerModel &entry)
{
    return Formating().capitalize(entry.description.toString());
}

QString ProjectPaymentListItem::accountName(const LedgerModel &entry)
{
    const QString from = entry.from.toString();
    // The first path segment decides which end is named. For example, "accounts/x" names the
    // source account, while a source of "projects/y" names the destination instead.
    const bool fromAccount = from.section(u'/', 0, 0) == QLatin1String("accounts");
    return Formating().capitalize(getAccountName(fromAccount ? from : entry.to.toString()));
}

QString ProjectPaymentListItem::amountText(const LedgerModel &entry)
{
    const Formating format;
    // A record with no currency is shown in the default currency code.
    return format.currency(format.plain(entry.value.toDouble()),
                           entry.currency.value_or(CurrencyInfo::defaultCode()));
}

void ProjectPaymentListItem::paint(QPainter &painter, const QRect &rect, const LedgerModel &entry,
                                   bool selected)
{
    paintLedgerRow(painter, rect, entry, selected,
                   {kCircle, Glyph::Payments, description(entry), accountName(entry)});
}

void ProjectPaymentListItem::paintLedgerRow(QPainter &painter, const QRect &rect, const LedgerModel &entry,
                                            bool selected, const Look &look)
{
    const ColorScheme &scheme = Theme::scheme();
    // The painter may be a delegate's shared painter, so its state is saved and restored around
    // the row.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected)
        painter.fillRect(rect, scheme.surfaceContainerHigh);

    const QRect content = rect.adjusted(16, 8, -16, -8);
    // The 40-pixel badge is centred vertically; for a 76-high row the content is 60 high and
    // starts at y 8, so the badge spans y 18 to 57.
    const QRect circle(content.left(), content.center().y() - 20, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.badge);
    painter.drawEllipse(circle);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(22));
    painter.drawText(circle, Qt::AlignCenter, MaterialIcons::glyph(look.icon));

    const QString amount = amountText(entry);
    const QFont amountFont = TextStyle::make(16, QFont::Bold);
    // The amount takes its text width plus 4, but no more than a third of the content, and longer
    // text is fitted into that box.
    const int amountWidth = qMin(QFontMetrics(amountFont).horizontalAdvance(amount) + 4, content.width() / 3);
    const QRect amountBox(content.right() - amountWidth + 1, content.top(), amountWidth, content.height());
    painter.setPen(scheme.primary);
    drawFittedText(painter, amountBox, amountFont, amount, Qt::AlignRight);

    const int left = circle.right() + 16;
    const int width = amountBox.left() - 16 - left;
    const int lines = look.secondLine.isEmpty() ? 2 : 3;
    const int lineHeight = 19;
    // The text block is centred. For three lines of 19, it starts 28 above the centre; for two
    // lines, 19 above it.
    int top = content.center().y() - lines * lineHeight / 2;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(15, QFont::Medium),
                   dateText(entry), Qt::AlignLeft);
    top += lineHeight;
    painter.setPen(scheme.onSurfaceVariant);
    if (!look.secondLine.isEmpty()) {
        drawFittedText(painter, QRect(left, top, width, lineHeight), TextStyle::make(13), look.secondLine,
                       Qt::AlignLeft);
        top += lineHeight;
    }
    // The 16-pixel icon is centred in the 19-pixel line, one pixel down.
    const QRect icon(left, top + (lineHeight - 16) / 2, 16, 16);
    painter.setFont(MaterialIcons::font(16));
    painter.drawText(icon, Qt::AlignCenter, MaterialIcons::glyph(Glyph::AccountBalance));
    // The account text starts 5 pixels after the icon, so its width shrinks by the icon's 16 plus
    // those 5.
    drawFittedText(painter, QRect(icon.right() + 5, top, width - 21, lineHeight),
                   TextStyle::make(12, QFont::Medium), look.accountName, Qt::AlignLeft);
    painter.restore();
}

QSize ProjectPaymentListItem::sizeHint() const
{
    return {360, kHeight};
}

void ProjectPaymentListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A widget with no record paints nothing.
    if (m_entry)
        paint(painter, rect(), *m_entry, m_selected);
}

void ProjectPaymentListItem::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the row, such as a drag that ends elsewhere, does not tap.
    if (m_interactive && m_onTap && rect().contains(event->position().toPoint()))
        m_onTap();
    QWidget::mouseReleaseEvent(event);
}
