/*
 * Paints each country row by hand rather than with the default item look. The row is inset 2
 * pixels and the text area a further 12 on each side. The dialling code is right-aligned in the
 * last 48 pixels, the ISO code sits in 28 pixels with a 12-pixel gap to its left, and the name
 * fills what remains, elided. Every row is kRowHeight tall at the option's width.
 */
#include "app/login/country_row_delegate.h"

#include "shell/style/theme.h"

#include <QPainter>

namespace {
constexpr int kIsoWidth = 28;
constexpr int kDiallingWidth = 48;
constexpr int kGap = 12;
} // namespace

void CountryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const ColorScheme &scheme = Theme::scheme();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect.adjusted(2, 2, -2, -2);
    const bool current = option.state & QStyle::State_Selected;
    if (current || option.state & QStyle::State_MouseOver) {
        QColor highlight = scheme.primary;
        // A selected row gets primary at 16% opacity and a hovered one 8%; a selected row under
        // the pointer keeps 16%.
        highlight.setAlphaF(current ? 0.16f : 0.08f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(highlight);
        painter->drawRoundedRect(row, 8, 8);
    }
    // Two right-hand columns: the ISO code, then the dialling code.
    const QRect text = row.adjusted(12, 0, -12, 0);
    const QRect dialling(text.right() - kDiallingWidth, text.top(), kDiallingWidth, text.height());
    const QRect iso(dialling.left() - kGap - kIsoWidth, text.top(), kIsoWidth, text.height());
    painter->setFont(option.font);
    painter->setPen(scheme.onSurfaceVariant);
    painter->drawText(iso, Qt::AlignLeft | Qt::AlignVCenter, index.data(IsoCodeRole).toString());
    painter->drawText(dialling, Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("+%1").arg(index.data(CallingCodeRole).toInt()));
    painter->setPen(scheme.onSurface);
    const QString name = QFontMetrics(option.font)
                             .elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                         iso.left() - kGap - text.left());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter->restore();
}

QSize CountryRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}
