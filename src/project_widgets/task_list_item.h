#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
struct TasksModel;

// One work item as a row: a work symbol on a purple circle, the capitalised name, the description
// when there is one, the quantity with its unit and the unit price, and the amount at the end, all
// in the project's currency. The list draws its rows with `paint`; the widget shows one row on its
// own (in the delete confirmation) and reacts to a click only when interactive.
class TaskListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 76;

    TaskListItem(std::shared_ptr<const TasksModel> record, QString currency, bool selected, bool interactive,
                 std::function<void()> onTap, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRect &rect, const TasksModel &record, const QString &currency,
                      bool selected);

    // The texts of a row.
    static QString title(const TasksModel &record);
    static QString description(const TasksModel &record);
    // "4.0 Metre Kare  |  ₺12.50".
    static QString detailLine(const TasksModel &record, const QString &currency);
    static QString amountText(const TasksModel &record, const QString &currency);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<const TasksModel> m_record;
    QString m_currency;
    bool m_selected;
    bool m_interactive;
    std::function<void()> m_onTap;
};
