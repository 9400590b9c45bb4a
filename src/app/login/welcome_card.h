#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class PrimaryButton;

// The welcome card of the sign-in screens: logo, greeting, the ways in (manager, sub-user,
// registration, forgotten password), the language selector and the version, appearing one
// after another.
class WelcomeCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 500;

    // Opens the sub-page of the given page number.
    explicit WelcomeCard(std::function<void(int page)> open, QWidget *parent = nullptr);

private:
    void retranslate();

    QLabel *m_title;
    QLabel *m_subtitle;
    PrimaryButton *m_managerSignIn;
    QPushButton *m_subUserSignIn;
    QPushButton *m_register;
    QPushButton *m_forgotPassword;
};
