#pragma once

#include <QWidget>

// Stands in for the sign-in screens until they are installed with `Corvana::setSignInScreens`: the
// dark backdrop with the logo.
class SignInPlaceholder : public QWidget
{
    Q_OBJECT
public:
    explicit SignInPlaceholder(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_logo;
};
