#pragma once

#include "records/shift_template_item.h"

#include <QColor>
#include <QWidget>

class AvatarStrip;
class QLabel;
class QTimer;

// One shift template as a 180 × 240 card: its name and drag handle, times, hour chips, project and
// description, and the avatars of its employees. A click applies it; a right click or a long press
// asks for its menu (Enter and the menu key do the same from the keyboard); only a press on the handle starts
// dragging it to another place.
class ShiftTemplateCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 240;
    static constexpr auto kDragMime = "application/x-corvana-shift-template";

    ShiftTemplateCard(const ShiftTemplateItem &item, int position, QWidget *parent = nullptr);

    // The card's colour: the template's, amber without one.
    static QColor colorOf(const ShiftTemplateItem &item);
    // Black above luminance 0.5, else white.
    static QColor inkOn(const QColor &color);

    const ShiftTemplateItem &item() const { return m_item; }
    int position() const { return m_position; }
    QLabel *nameLabel() const { return m_name; }
    QWidget *dragHandle() const { return m_handle; }
    QLabel *noEmployeesLabel() const { return m_noEmployees; }
    AvatarStrip *avatars() const { return m_avatars; }

Q_SIGNALS:
    void tapped();
    void menuRequested(const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildChips();
    void retranslate();

    ShiftTemplateItem m_item;
    int m_position;
    QColor m_color;
    QLabel *m_name = nullptr;
    QWidget *m_handle = nullptr;
    QLabel *m_project = nullptr;
    QLabel *m_noEmployees = nullptr;
    AvatarStrip *m_avatars = nullptr;
    QPoint m_handlePress;
    bool m_pressed = false;
    QTimer *m_longPress;
};
