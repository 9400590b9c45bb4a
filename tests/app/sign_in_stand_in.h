#pragma once

#include <QWidget>

// Stands in for the sign-in screens in the window's own tests, which run without the sign-in
// flow: the dark backdrop with the logo.
class SignInStandIn : public QWidget
{
    Q_OBJECT
public:
    explicit SignInStandIn(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_logo;
};
