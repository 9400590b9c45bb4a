#pragma once

#include <QPushButton>

#include <functional>

// The large dark button of the sign-in screens: the full available width and 50 pixels high, white
// text on `kDarkSecondcolor`.
class SecondaryButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 50;

    SecondaryButton(const QString &text, std::function<void()> onPressed, QWidget *parent = nullptr);
};
