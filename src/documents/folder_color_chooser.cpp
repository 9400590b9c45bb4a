/*
 * Lays out the offered folder colours as circles in rows that wrap to the widget's width, marks
 * the chosen one with a black ring, and changes the choice by click or arrow key. Every change
 * goes through choose, which ignores indexes out of range or already chosen and emits colorChosen
 * only on a real change.
 */
#include "documents/folder_color_chooser.h"

#include "documents/file_explorer_state.h"

#include <QKeyEvent>
#include <QPainter>

FolderColorChooser::FolderColorChooser(const QColor &selected, QWidget *parent)
    : QWidget(parent), m_colors(FileExplorerState::folderColors())
{
    setObjectName(QStringLiteral("folderColors"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A colour not offered (an older folder's) leaves the first circle chosen, as the dialog starts.
    m_selected = qMax(0, int(m_colors.indexOf(selected)));
}

void FolderColorChooser::choose(int index)
{
    if (index < 0 || index >= m_colors.size() || index == m_selected)
        return;
    m_selected = index;
    update();
    emit colorChosen(selectedColor());
}

int FolderColorChooser::perRow(int width) const
{
    // The count is the largest n with n circles and n-1 gaps fitting the width, at least one; e.g.
    // with circle 32, gap 8 and width 152: (152+8)/40 = 4.
    return qMax(1, (width + kGap) / (kCircle + kGap));
}

QRect FolderColorChooser::circleRect(int index) const
{
    const int columns = perRow(width());
    return {(index % columns) * (kCircle + kGap), (index / columns) * (kCircle + kGap), kCircle, kCircle};
}

int FolderColorChooser::heightForWidth(int width) const
{
    // Ceiling division gives the row count; e.g. 10 colours at 4 per row need 3 rows.
    const int rows = (int(m_colors.size()) + perRow(width) - 1) / perRow(width);
    return rows * kCircle + (rows - 1) * kGap;
}

QSize FolderColorChooser::sizeHint() const
{
    // The preferred width holds eight circles and their gaps in one row.
    const int width = 8 * kCircle + 7 * kGap;
    return {width, heightForWidth(width)};
}

QSize FolderColorChooser::minimumSizeHint() const
{
    return {kCircle, kCircle};
}

void FolderColorChooser::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < m_colors.size(); ++i) {
        const QRectF circle = QRectF(circleRect(i));
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colors.at(i));
        painter.drawEllipse(circle);
        if (i != m_selected)
            continue;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 2));
        // The ring is inset one pixel so the 2-pixel pen stays inside the circle's box.
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        if (hasFocus()) {
            // The keyboard's place: a dotted white ring inside the chosen circle.
            painter.setPen(QPen(Qt::white, 1.5, Qt::DotLine));
            painter.drawEllipse(circle.adjusted(5, 5, -5, -5));
        }
    }
}

void FolderColorChooser::mousePressEvent(QMouseEvent *event)
{
    for (int i = 0; i < m_colors.size(); ++i) {
        if (circleRect(i).contains(event->position().toPoint())) {
            choose(i);
            return;
        }
    }
    // A press that hits no circle goes to the base class.
    QWidget::mousePressEvent(event);
}

void FolderColorChooser::keyPressEvent(QKeyEvent *event)
{
    const int columns = perRow(width());
    switch (event->key()) {
    case Qt::Key_Left:
        choose(m_selected - 1);
        break;
    case Qt::Key_Right:
        choose(m_selected + 1);
        break;
    case Qt::Key_Up:
        // Up and down move by a whole row, and a move past either end is dropped by choose; left
        // and right step by index, so they wrap across row ends.
        choose(m_selected - columns);
        break;
    case Qt::Key_Down:
        choose(m_selected + columns);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
