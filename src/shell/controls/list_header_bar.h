#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The 64-pixel bar over a tab's list: the title on the left, an add button with a plus symbol on the
// right, and a faint line along its bottom.
class ListHeaderBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 64;

    explicit ListHeaderBar(QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    QToolButton *addButton() const { return m_add; }
    // Sets the add button's tooltip and accessible name, and paints its symbol in the theme's colour.
    void setAddText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The plus symbol in the theme's colour (again after a change of theme).
    void paintAddSymbol();

    QLabel *m_title;
    QToolButton *m_add;
};
