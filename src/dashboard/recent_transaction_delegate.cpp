/*
 * Paints each row of the recent transactions list from the `RecentEntriesModel` record at that
 * row. A green circle holding the currency mark sits on the left. The bold amount is right-aligned
 * and takes at most a third of the width. Between them are three stacked lines: the date, the
 * "from → to" sides and a description of up to two lines. The static helpers turn a `LedgerModel`
 * into these texts and `paint` lays them out inside fixed margins. `sizeHint` gives every row the
 * same height.
 */
#include "dashboard/recent_transaction_delegate.h"

#include "dashboard/recent_entries_model.h"
#include "dashboard/transaction_sides.h"
#include "records/currency_info.h"
#include "records/ledger_model.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/formating.h"

#include <QPainter>
#include <QTextLayout>

namespace {

const QColor kCircle(0x4C, 0xAF, 0x50); // green
// Height of the date line and of the sides line; each is followed by a 2-pixel gap.
constexpr int kTransactionLineHeight = 18;

// One side: its 14-pixel symbol, 5 pixels, then its text elided into what is left of `box`.
int paintSide(QPainter &painter, const QRect &box, const TransactionSide &side, const QColor &textColour)
{
    painter.setPen(side.colour);
    painter.setFont(MaterialIcons::font(14));
    painter.drawText(QRect(box.left(), box.top(), 14, box.height()), Qt::AlignCenter,
                     MaterialIcons::glyph(side.icon));
    const QFont font = TextStyle::make(12);
    const QString text = Formating().capitalize(side.text);
    // 19 is the 14-pixel symbol plus the 5-pixel gap. A box narrower than that leaves no room
    // rather than a negative width.
    const int room = qMax(0, box.width() - 19);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
    painter.setPen(textColour);
    painter.setFont(font);
    painter.drawText(QRect(box.left() + 19, box.top(), room, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shown);
    // Returns where the drawn text really ends so the arrow can follow it. For example, a box at
    // x=100 with shown text 40 pixels wide returns 159.
    return box.left() + 19 + QFontMetrics(font).horizontalAdvance(shown);
}

// The description in at most two lines, shrinking down to 12 pixels and cut with an ellipsis.
void paintDescription(QPainter &painter, const QRect &box, const QString &text)
{
    QFont font = TextStyle::make(13);
    // Steps down one pixel while the text is wider than two full lines, never below 12. For
    // example, with width 200 and text 450 pixels wide at 13, 450 > 400 gives 12.
    while (font.pixelSize() > 12 && QFontMetrics(font).horizontalAdvance(text) > 2 * box.width())
        font.setPixelSize(font.pixelSize() - 1);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    // Only the first line is laid out, to learn where it breaks. Everything after the break is
    // drawn as one elided line, so the text never takes more than two lines.
    QTextLine first = layout.createLine();
    // When the layout yields no line, nothing is drawn.
    if (!first.isValid()) {
        layout.endLayout();
        return;
    }
    first.setLineWidth(box.width());
    const QString firstText = text.left(first.textLength());
    layout.endLayout();
    // Trimmed so the space at the break does not indent the second line.
    const QString rest = text.mid(first.textLength()).trimmed();
    painter.drawText(QRect(box.left(), box.top(), box.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, firstText.trimmed());
    if (!rest.isEmpty())
        painter.drawText(QRect(box.left(), box.top() + metrics.height(), box.width(), metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(rest, Qt::ElideRight, box.width()));
}

} // namespace

QString RecentTransactionDelegate::currencyMark(const LedgerModel &record)
{
    // A record without a currency uses the default code.
    const QString code = record.currency.value_or(CurrencyInfo::defaultCode());
    const CurrencyInfo *currency = findCurrency(code);
    // An unknown code is shown as the code itself.
    return currency ? currency->symbol : code;
}

QString RecentTransactionDelegate::amountText(const LedgerModel &record)
{
    // The chips tell the direction; the amount keeps its stored sign, so a correction shows as one.
    const Formating format;
    // The stored value is read as a double, passed through `plain`, then formatted with the
    // record's currency or the default one.
    return format.currency(format.plain(record.value.toDouble()),
                           record.currency.value_or(CurrencyInfo::defaultCode()));
}

QString RecentTransactionDelegate::dateText(const LedgerModel &record)
{
    // The date is stored as milliseconds since the epoch. Any non-numeric value gives an empty
    // string, so the date line stays blank.
    if (!record.date.isDouble())
        return {};
    return Formating().formatDate(QDateTime::fromMSecsSinceEpoch(qint64(record.date.toDouble())));
}

void RecentTransactionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    // Rows are found only through a `RecentEntriesModel`. Under any other model, or when the row
    // has no record, nothing is painted.
    const auto *model = qobject_cast<const RecentEntriesModel *>(index.model());
    const std::shared_ptr<LedgerModel> record = model ? model->entry(index.row()) : nullptr;
    if (!record)
        return;
    const ColorScheme &scheme = Theme::scheme();
    const Formating format;
    // Paired with the restore at the end, so pens, fonts and clips set here do not leak into other
    // rows.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect rect = option.rect;
    if (option.state & QStyle::State_MouseOver)
        painter->fillRect(rect, scheme.surfaceContainerHigh);
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(scheme.outline, 1, Qt::DotLine));
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }

    // Content is inset 12 pixels on each side and 8 pixels at top and bottom.
    const QRect content = rect.adjusted(12, 8, -12, -8);
    // A 40×40 circle, vertically centred in the content.
    const QRect circle(content.left(), content.center().y() - 20, 40, 40);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kCircle);
    painter->drawEllipse(circle);
    painter->setPen(Qt::white);
    drawFittedText(*painter, circle.adjusted(4, 0, -4, 0), TextStyle::make(16, QFont::Bold),
                   currencyMark(*record), Qt::AlignCenter);

    const QString amount = amountText(*record);
    const QFont amountFont = TextStyle::make(16, QFont::Bold);
    // The text width plus 4, capped at a third of the content. For example, with 300-pixel content
    // the amount box is never wider than 100.
    const int amountWidth = qMin(QFontMetrics(amountFont).horizontalAdvance(amount) + 4, content.width() / 3);
    // `right()` is inclusive, hence the +1 that makes the box end exactly at the content's right
    // edge.
    const QRect amountBox(content.right() - amountWidth + 1, content.top(), amountWidth, content.height());
    painter->setPen(scheme.primary);
    drawFittedText(*painter, amountBox, amountFont, amount, Qt::AlignRight);

    // The text column starts 16 pixels past the circle and stops 12 pixels before the amount box.
    const int left = circle.right() + 16;
    const int width = amountBox.left() - 12 - left;
    int top = content.top();
    painter->setPen(scheme.onSurface);
    drawFittedText(*painter, QRect(left, top, width, kTransactionLineHeight),
                   TextStyle::make(15, QFont::Medium), dateText(*record), Qt::AlignLeft);
    top += kTransactionLineHeight + 2;

    const QRect sides(left, top, width, kTransactionLineHeight);
    painter->save();
    // The clip keeps long side texts from spilling over the amount or into the next line.
    painter->setClipRect(sides);
    const int arrowWidth = QFontMetrics(TextStyle::make(12)).horizontalAdvance(QStringLiteral(" → "));
    // The from side gets half of what the arrow leaves. For example, width 200 with a 20-pixel
    // arrow gives 90. The to side starts where the from text really ended, so a short from text
    // leaves more room for the to side.
    const int half = (width - arrowWidth) / 2;
    const int fromEnd = paintSide(*painter, QRect(left, top, half, kTransactionLineHeight),
                                  TransactionSide::of(*record, true), scheme.onSurfaceVariant);
    painter->setPen(scheme.onSurfaceVariant);
    painter->setFont(TextStyle::make(12));
    painter->drawText(QRect(fromEnd, top, arrowWidth, kTransactionLineHeight), Qt::AlignCenter,
                      QStringLiteral(" → "));
    paintSide(*painter,
              QRect(fromEnd + arrowWidth, top, left + width - fromEnd - arrowWidth, kTransactionLineHeight),
              TransactionSide::of(*record, false), scheme.onSurfaceVariant);
    painter->restore();
    top += kTransactionLineHeight + 2;

    painter->setPen(scheme.onSurfaceVariant);
    // The description gets whatever height remains below the sides line.
    paintDescription(*painter, QRect(left, top, width, content.bottom() - top),
                     format.capitalize(record->description.toString()));
    painter->restore();
}

QSize RecentTransactionDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height is fixed, which is what the list's uniform item sizes rely on.
    return {320, kHeight};
}
