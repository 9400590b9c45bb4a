#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QPushButton;
class QStackedLayout;
class QToolButton;

// The two-step delete button of list rows: the first press asks "Onayla", the second runs the action
// and returns to the delete symbol. It waits for the second press as long as it lives.
class ConfirmButton : public QWidget
{
    Q_OBJECT
public:
    explicit ConfirmButton(std::function<void()> onConfirm, QWidget *parent = nullptr);

    bool isConfirming() const;

    // The control that takes the next press: the delete symbol or the "Onayla" button.
    QAbstractButton *currentButton() const;

private:
    std::function<void()> m_onConfirm;
    QStackedLayout *m_stack;
    QToolButton *m_deleteButton;
    QPushButton *m_confirmButton;
};
