#pragma once

class QPainter;
class QRect;
class QRectF;
class QStyleOptionViewItem;

// The pieces every row of a record list draws alike, whatever the row shows.
namespace ListRowPaint {

// How a row is drawn beneath its content: plain, raised while its menu is open, or faintly veiled
// as the read-only copy inside a confirmation.
enum class Background { none, menuOpen, preview };

void background(QPainter &painter, const QRect &row, Background background);
// The red status icon (22 pixels) of a passive record, over the lower right of its round avatar,
// 3 pixels outside it.
void passiveBadge(QPainter &painter, const QRectF &avatar);
// The faint line under a row.
void divider(QPainter &painter, const QRect &row);
// A thin dotted frame around the keyboard's row, as the rows have no other selection.
void focusFrame(QPainter &painter, const QStyleOptionViewItem &option);

} // namespace ListRowPaint
