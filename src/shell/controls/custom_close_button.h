#pragma once

#include <QPushButton>

#include <functional>

// The standard "Kapat" text button of form windows and dialogs; disabled without an action.
class CustomCloseButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CustomCloseButton(std::function<void()> onPressed, QWidget *parent = nullptr);
};
