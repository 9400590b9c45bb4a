#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

// How one day of a `MonthGrid` looks and whether it takes taps.
struct MonthGridDay
{
    enum class Fill {
        none,     // transparent, faint border
        taken,    // grey fill: the day has a record
        selected, // light blue fill, blue border
    };
    enum class MarkShape { timer, dot };
    struct Mark
    {
        MarkShape shape = MarkShape::timer;
        QColor colour;
    };

    Fill fill = Fill::none;
    QList<Mark> marks; // under the day number, left to right
    bool tappable = false;
};

// One month laid out in weeks from Monday, with the weekday names (in the current language, the
// weekend dimmed) above 45 × 45 day cells rounded by 8; at most 430 wide, centred. The owner says
// how each day looks; the grid paints, and reports taps on tappable days (by mouse, or Space and
// Enter on the day chosen with the arrow keys). Two modes:
//  - `picking`: the days of neighbouring months are blank and today has no mark of its own;
//  - `calendar`: the days of neighbouring months are greyed and today keeps the grid's own
//    highlight instead of the owner's look.
class MonthGrid : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { picking, calendar };
    using DayLook = std::function<MonthGridDay(const QDate &day)>;

    static constexpr int kCell = 45;
    // The least a day's square shrinks to where the grid is narrow (a phone).
    static constexpr int kMinCell = 36;
    static constexpr int kRadius = 8;
    static constexpr int kMaxWidth = 430;

    MonthGrid(Mode mode, DayLook dayLook, QWidget *parent = nullptr);

    // Shows the month of `day`.
    void setMonth(const QDate &day);
    QDate month() const { return m_first; }
    // While off, no day reacts to taps (a load is under way).
    void setTapsEnabled(bool enabled);
    bool tapsEnabled() const { return m_tapsEnabled; }
    // Asks the owner again how each day looks.
    void refresh() { update(); }

    // Where a day of the shown month is drawn; empty for other days.
    QRect cellRect(const QDate &day) const;
    // The day the arrow keys have reached.
    QDate focusDay() const { return m_focusDay; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void dayTapped(const QDate &day);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int weekCount() const;
    QDate firstShown() const;
    QRect gridRect() const;
    QRectF slotRect(int row, int column) const;
    // A day's square: kCell, less where the columns are narrower.
    qreal cellSize() const;
    QRectF cellIn(const QRectF &slot) const;
    QDate dayAt(const QPoint &point) const;
    void tap(const QDate &day);
    void paintDay(QPainter &painter, const QDate &day, const QRectF &slot);
    void paintMarks(QPainter &painter, const QList<MonthGridDay::Mark> &marks, const QRectF &cell);

    Mode m_mode;
    DayLook m_dayLook;
    QDate m_first;
    QDate m_focusDay;
    bool m_tapsEnabled = true;
};
