#pragma once

#include "records/expense_category.h"

#include <QWidget>

// One category of the expense strip: a white icon in a circle of the category's colour over its
// name, in a rounded box that is tinted with the theme colour while selected. Space or Enter taps it
// like a click.
class ExpenseChip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 90;

    explicit ExpenseChip(const ExpenseCategory &category, QWidget *parent = nullptr);

    const QString &value() const { return m_category.value; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The name as drawn (cut with an ellipsis when it does not fit at the smallest size) and its
    // size in pixels, 12 at the least.
    QString shownName() const;
    int namePixelSize() const;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitName();

    ExpenseCategory m_category;
    bool m_selected = false;
    QString m_name;      // the localised name
    QString m_shownName; // elided when it does not fit at the smallest size
    int m_namePixelSize = 0;
};
