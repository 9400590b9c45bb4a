#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class LoginHomeState;
class QScrollArea;

// The sign-in screens: the welcome card over the dark backdrop, and at most one sign-in sub-page
// (manager or sub-user sign-in, registration, forgotten password, password reset) over it. The
// sub-pages are switched here, with their own history for going back.
class LoginHome : public QWidget
{
    Q_OBJECT
public:
    explicit LoginHome(QWidget *parent = nullptr);

    LoginHomeState &state() { return *m_state; }
    // The sub-page shown now; null on the welcome card.
    QWidget *subPage() const { return m_subPage; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showCurrentPage();
    QWidget *createSubPage(int page);

    LoginHomeState *m_state;
    QPixmap m_background;
    QScrollArea *m_welcome;
    QScrollArea *m_subPageArea;
    QPointer<QWidget> m_subPage;
};
