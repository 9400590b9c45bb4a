/*
 * Lays out and paints a contractor row. layoutOf splits the row into the avatar, a text column and
 * a right-hand balance column, firstLineTop centres the name, description and chip lines
 * vertically, and chips places the phone chips on one line. paint, numberAt and the widget's mouse
 * handlers each recompute the chips from the row rect and the contractor, so the drawn chips and
 * the clickable chips agree. The static functions serve the list's rows; the widget wraps one
 * contractor and reacts only to its phone chips.
 */
#include "contractors/contractor_list_item.h"

#include "records/balance_sign.h"
#include "records/contractor_model.h"
#include "shell/controls/contact_link.h"
#include "shell/controls/fitted_text.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Chip geometry in pixels: a chip is its text advance plus kChipPadding on each side, and
// neighbouring chips stand kChipSpacing apart.
constexpr int kChipHeight = 22;
constexpr int kChipPadding = 8;
constexpr int kChipSpacing = 4;

QFont chipFont()
{
    return TextStyle::make(12);
}

QFont balanceFont()
{
    return TextStyle::make(14, QFont::Bold);
}

// Where the texts and chips start and the room they have, left of the balance.
struct Layout
{
    QRect content;
    QRect avatar;
    QRect balance;
    int left;
    int width;
};

Layout layoutOf(const QRect &rect, const ContractorModel &contractor)
{
    Layout l;
    // 16 px side margins and 8 px vertical margins; the avatar is a 40 px circle, vertically
    // centred at the content's left edge.
    l.content = rect.adjusted(16, 8, -16, -8);
    l.avatar = QRect(l.content.left(), l.content.center().y() - 20, 40, 40);
    const QString balance = ContractorListItem::getFormattedBalance(contractor);
    // The balance column is the text advance plus 8, capped at a third of the content width. For
    // example, a 420 px row has 388 px of content, so the cap is 129. With no balance text the
    // column is 0 wide.
    const int balanceWidth =
        balance.isEmpty()
            ? 0
            : qMin(QFontMetrics(balanceFont()).horizontalAdvance(balance) + 8, l.content.width() / 3);
    l.balance =
        QRect(l.content.right() - balanceWidth + 1, l.content.top(), balanceWidth, l.content.height());
    // Texts start 17 px right of the avatar and end 16 px left of the balance column; qMax keeps
    // the width from going negative on narrow rows.
    l.left = l.avatar.right() + 17;
    l.width = qMax(0, l.balance.left() - 16 - l.left);
    return l;
}

QStringList numbersOf(const ContractorModel &contractor)
{
    QStringList numbers;
    for (const QString &phone : contractor.phones) {
        // Empty entries, such as the single empty phone the form starts with, are skipped for both
        // the chips and the height count.
        if (!phone.isEmpty())
            numbers.append(phone);
    }
    return numbers;
}

// The top of the first text line; the name, the description (when there is one) and the chip line
// are centred together.
int firstLineTop(const Layout &l, const ContractorModel &contractor)
{
    const bool description = !ContractorListItem::subtitle(contractor).isEmpty();
    const bool chips = !numbersOf(contractor).isEmpty();
    // The name line is 20 px, the description 18, and the chip line kChipHeight plus a 4 px gap.
    // With all three the block is 64 px tall, so the first line starts 32 px above the centre.
    const int height = 20 + (description ? 18 : 0) + (chips ? kChipHeight + 4 : 0);
    return l.content.center().y() - height / 2;
}

} // namespace

ContractorListItem::ContractorListItem(std::shared_ptr<const ContractorModel> contractor, QWidget *parent)
    : QWidget(parent), m_contractor(std::move(contractor))
{
    setMinimumHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
    // Repaints with the new scheme colours whenever the theme changes.
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString ContractorListItem::title(const ContractorModel &contractor)
{
    return Formating().capitalize(contractor.name.value_or(QString()));
}

QString ContractorListItem::subtitle(const ContractorModel &contractor)
{
    return Formating().capitalize(contractor.description.value_or(QString()));
}

QString ContractorListItem::getFormattedBalance(const ContractorModel &contractor)
{
    // When `balance` tests false the text is empty, which also gives the balance column zero width
    // in layoutOf.
    if (!contractor.balance)
        return {};
    const QString code =
        contractor.defaultCurrency.isEmpty() ? QStringLiteral("TRY") : contractor.defaultCurrency;
    return Formating().money(BalanceSign::shown(BalanceKind::Contractor, contractor.balance, code), code);
}

QList<ContractorListItem::Chip> ContractorListItem::chips(const QRect &rect,
                                                          const ContractorModel &contractor)
{
    const QStringList numbers = numbersOf(contractor);
    if (numbers.isEmpty())
        return {};
    const Layout l = layoutOf(rect, contractor);
    // Chips sit below the name and, when present, the description, after the same 4 px gap that
    // firstLineTop counted.
    const int top = firstLineTop(l, contractor) + 20 + (subtitle(contractor).isEmpty() ? 0 : 18) + 4;
    const QFontMetrics metrics(chipFont());
    const auto widthOf = [&](const QString &text) {
        return metrics.horizontalAdvance(text) + 2 * kChipPadding;
    };
    QList<Chip> result;
    int x = l.left;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const int width = widthOf(numbers.at(i));
        // The last chip that fits leaves room for "+n" when numbers remain after it.
        const qsizetype rest = numbers.size() - i - 1;
        const int reserve = rest > 0 ? kChipSpacing + widthOf(QStringLiteral("+%1").arg(rest)) : 0;
        // Each chip must fit together with a reserve for the "+n" chip of the numbers after it.
        // For example, with three numbers, placing the first chip reserves spacing plus the width
        // of "+2".
        const bool fits = x + width + reserve <= l.left + l.width;
        // A chip that does not fit is replaced by a "+n" chip counting it and every number after
        // it. That chip ends the line and has an empty number, so numberAt never returns it.
        if (!fits) {
            const QString more = QStringLiteral("+%1").arg(numbers.size() - i);
            result.append({QRect(x, top, widthOf(more), kChipHeight), more, QString()});
            break;
        }
        result.append({QRect(x, top, width, kChipHeight), numbers.at(i), numbers.at(i)});
        x += width + kChipSpacing;
    }
    return result;
}

QString ContractorListItem::numberAt(const QRect &rect, const ContractorModel &contractor, const QPoint &pos)
{
    // The chips are recomputed for the given rect; a point over the "+n" chip yields empty, like a
    // miss.
    for (const Chip &chip : chips(rect, contractor)) {
        if (chip.rect.contains(pos))
            return chip.number;
    }
    return {};
}

void ContractorListItem::launchUrl(const QString &number)
{
    // A link the system cannot open is ignored.
    ContactLink::open(ContactLink::Kind::phone, number);
}

void ContractorListItem::paint(QPainter &painter, const QRect &rect, const ContractorModel &contractor,
                               Background background)
{
    const ColorScheme &scheme = Theme::scheme();
    // save and restore keep the pen, brush, font and render hint changes out of the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ListRowPaint::background(painter, rect, background);

    const Layout l = layoutOf(rect, contractor);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(contractorsTabColor));
    painter.drawEllipse(l.avatar);
    painter.setPen(Qt::white);
    painter.setFont(MaterialIcons::font(22));
    painter.drawText(l.avatar, Qt::AlignCenter, MaterialIcons::glyph(Glyph::Engineering));
    // The passive badge is drawn over the avatar only when archived is set and true.
    if (contractor.archived.value_or(false))
        ListRowPaint::passiveBadge(painter, l.avatar);

    painter.setPen(scheme.primary);
    // The balance is drawn right-aligned in its own column; the text column already stops 16 px to
    // its left.
    drawFittedText(painter, l.balance, balanceFont(), getFormattedBalance(contractor), Qt::AlignRight);

    int top = firstLineTop(l, contractor);
    painter.setPen(scheme.onSurface);
    drawFittedText(painter, QRect(l.left, top, l.width, 20), TextStyle::titleMedium(), title(contractor),
                   Qt::AlignLeft);
    top += 20;
    const QString description = subtitle(contractor);
    if (!description.isEmpty()) {
        painter.setPen(scheme.onSurfaceVariant);
        drawFittedText(painter, QRect(l.left, top, l.width, 18), TextStyle::bodyMedium(), description,
                       Qt::AlignLeft);
    }
    painter.setFont(chipFont());
    // These rects come from the same computation numberAt uses, so what is drawn is what can be
    // clicked.
    for (const Chip &chip : chips(rect, contractor)) {
        painter.setPen(QPen(scheme.outlineVariant, 1));
        painter.setBrush(scheme.surfaceContainerHighest);
        // The half-pixel inset puts the 1 px outline on pixel centres so it draws sharp.
        painter.drawRoundedRect(QRectF(chip.rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.setPen(scheme.onSurfaceVariant);
        painter.drawText(chip.rect, Qt::AlignCenter, chip.label);
    }
    painter.restore();
}

QSize ContractorListItem::sizeHint() const
{
    return {420, kHeight};
}

void ContractorListItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With no contractor the widget paints nothing at all.
    if (m_contractor)
        paint(painter, rect(), *m_contractor, Background::preview);
}

void ContractorListItem::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking, switched on in the constructor, makes this run with no button held, so the
    // hand cursor follows the chips.
    const bool onChip =
        m_contractor && !numberAt(rect(), *m_contractor, event->position().toPoint()).isEmpty();
    setCursor(onChip ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void ContractorListItem::mouseReleaseEvent(QMouseEvent *event)
{
    // The copy takes no clicks of its own; only its phone chips open their links.
    if (m_contractor && event->button() == Qt::LeftButton) {
        const QString number = numberAt(rect(), *m_contractor, event->position().toPoint());
        if (!number.isEmpty())
            launchUrl(number);
    }
    // Accepted even when no chip was hit, so the release does not propagate to the parent widget.
    event->accept();
}
