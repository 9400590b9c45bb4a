/*
 * Paints one ledger record as a row directly with a QPainter, so the list delegate and the delete
 * dialog's preview share it. From left to right: a date badge coloured by direction, the kind,
 * counterpart and description lines, then a trailing column with the signed amount over the stored
 * balance. The trailing column is sized first, and the text column takes the width that is left.
 */
#include "accounts/account_transaction_row.h"

#include "accounts/account_transaction.h"
#include "records/ledger_model.h"
#include "shell/controls/date_badge.h"
#include "shell/controls/fitted_text.h"
#include "shell/navigator/text_style.h"
#include "shell/style/app_fonts.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QPainter>

namespace AccountTransactionRow {

namespace {

const QColor kRed(0xE5, 0x39, 0x35);

QFont monospace(int pixelSize, QFont::Weight weight)
{
    QFont font(QString::fromLatin1(AppFonts::kMonospaceFamily));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QString money(double amount, const QString &currency)
{
    const Formating format;
    return format.currency(format.plain(amount), currency);
}

} // namespace

void paint(QPainter &painter, const QRect &rect, const LedgerModel &record, const Look &look)
{
    const ColorScheme &scheme = Theme::scheme();
    const bool incoming = AccountTransaction::isIncoming(record, look.accountId);
    // Saving and restoring keeps pen, font and hints from leaking into the next row drawn with the
    // same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.highlighted)
        painter.fillRect(rect, scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh
                                                                     : scheme.surface);

    const QRect content = rect.adjusted(16, 0, -16, 0);
    // The stored date is read as milliseconds since the epoch.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(record.date.toDouble()));
    DateBadge::paint(painter, QPoint(content.left(), content.center().y() - DateBadge::kHeight / 2), date,
                     incoming ? DateBadge::green() : DateBadge::red());

    // The trailing column: the amount, then the running balance.
    const QString amount = amountText(record, look.currency);
    const bool balanceShown = AccountTransaction::hasBalance(record);
    const QString balance =
        balanceShown ? money(AccountTransaction::balanceAfter(record, look.accountId), look.currency)
                     : QString();
    const QFont amountFont = monospace(14, QFont::Normal);
    const QFont balanceFont = monospace(16, QFont::DemiBold);
    // The column is the wider of amount and balance plus 4 pixels, capped at a third of the
    // content. Example: in 600 pixels, at most 200 however long the amount.
    const int trailing = qMin(qMax(textAdvance(amountFont, amount), textAdvance(balanceFont, balance)) + 4,
                              content.width() / 3);
    const int right = content.right() + 1;
    // The two lines (20 + 2 + 22 pixels) start 21 above the middle; the amount alone starts 10
    // above it.
    const int lineTop = content.center().y() - (balanceShown ? 21 : 10);
    painter.setPen(AccountTransaction::raisesBalance(record, look.accountId) ? MaterialColor::Green600
                                                                             : kRed);
    drawFittedText(painter, QRect(right - trailing, lineTop, trailing, 20), amountFont, amount,
                   Qt::AlignRight | Qt::AlignVCenter);
    if (balanceShown) {
        painter.setPen(scheme.onSurface);
        drawFittedText(painter, QRect(right - trailing, lineTop + 22, trailing, 22), balanceFont, balance,
                       Qt::AlignRight | Qt::AlignVCenter);
    }

    // Title and subtitle between the badge and the trailing column.
    const int left = content.left() + DateBadge::kWidth + 16;
    const int width = right - trailing - 16 - left;
    const QString line = AccountTransaction::counterpartLine(record, look.accountId);
    const QString description = record.description.toString().trimmed();
    // Example: a counterpart without a description makes 2 lines, so the block starts 19 + 1
    // pixels above the middle; each absent line is dropped and the rest move up.
    const int lines = 1 + (line.isEmpty() ? 0 : 1) + (description.isEmpty() ? 0 : 1);
    int top = content.center().y() - lines * 19 / 2 - 1;
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(left, top, width, 20), TextStyle::make(15, QFont::Medium),
                   AccountTransaction::title(record, look.accountId), Qt::AlignLeft | Qt::AlignVCenter);
    top += 20;
    painter.setPen(scheme.onSurfaceVariant);
    if (!line.isEmpty()) {
        drawFittedText(painter, QRect(left, top, width, 19), TextStyle::make(13), line,
                       Qt::AlignLeft | Qt::AlignVCenter);
        top += 19;
    }
    if (!description.isEmpty()) {
        const QFont font = TextStyle::make(12);
        // Only the description is elided to the width and drawn with drawText instead of
        // drawFittedText.
        const QString elided = elidedText(font, Formating().capitalize(description), width);
        painter.setFont(font);
        painter.drawText(QRect(left, top, width, 19), Qt::AlignLeft | Qt::AlignVCenter, elided);
    }
    painter.restore();
}

QString amountText(const LedgerModel &record, const QString &currency)
{
    // The stored sign is kept, not flipped by direction; the colour shows whether it raises the
    // balance.
    return money(record.value.toDouble(0), currency);
}

} // namespace AccountTransactionRow
