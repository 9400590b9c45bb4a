#include "app/login/country_row_delegate.h"

#include "shell/style/theme.h"

#include <QPainter>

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
        highlight.setAlphaF(current ? 0.16f : 0.08f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(highlight);
        painter->drawRoundedRect(row, 8, 8);
    }
    const QRect text = row.adjusted(12, 0, -12, 0);
    const QString codes = QStringLiteral("%1   +%2")
                              .arg(index.data(IsoCodeRole).toString())
                              .arg(index.data(CallingCodeRole).toInt());
    const QFontMetrics metrics(option.font);
    const int codesWidth = metrics.horizontalAdvance(codes);
    painter->setFont(option.font);
    painter->setPen(scheme.onSurfaceVariant);
    painter->drawText(text, Qt::AlignRight | Qt::AlignVCenter, codes);
    painter->setPen(scheme.onSurface);
    const QString name = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                            text.width() - codesWidth - 16);
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    painter->restore();
}

QSize CountryRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return {option.rect.width(), kRowHeight};
}
