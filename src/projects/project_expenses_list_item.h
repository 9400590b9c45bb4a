#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
struct LedgerModel;

// One project expense as a row: its category's icon on a circle of the category's colour, the date
// and time, the category's name, the name of the paying account and the amount in the expense's own
// currency. The tab draws its rows with `paint`; the widget shows one row on its own (in the delete
// confirmation) and reacts to a click only when interactive.
class ProjectExpensesListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 76;

    // The category a row shows: one of the expense table, or the stored value on grey with a generic
    // icon when the table has no such category.
    struct Category
    {
        QString value;
        QString name;
        char32_t icon;
        QColor color;
    };

    ProjectExpensesListItem(std::shared_ptr<const LedgerModel> entry, bool selected, bool interactive,
                            std::function<void()> onTap, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRect &rect, const LedgerModel &entry, bool selected);

    // The first tag other than "expense"; "diger" when there is none.
    static QString categoryValue(const LedgerModel &entry);
    static Category category(const LedgerModel &entry);
    // The capitalised name of the paying account.
    static QString accountName(const LedgerModel &entry);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::shared_ptr<const LedgerModel> m_entry;
    bool m_selected;
    bool m_interactive;
    std::function<void()> m_onTap;
};
