#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// The card that frames every sign-in sub-page: at most 500 wide, as high as its content, dark with
// a thin blue border and two soft glows, popping in when it is shown. With a back callback it has a
// close button in its top right corner, and the Escape key does what the close button does while
// the button shows.
class LoginScreenDialogContent : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 500;

    LoginScreenDialogContent(QWidget *content, std::function<void()> onBack, QWidget *parent = nullptr);

    // Shows or hides the close button (a card without a back callback never shows one).
    void setCloseVisible(bool visible);
    bool isCloseVisible() const;

    // As wide as allowed; narrower only when the window is.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QToolButton *m_close = nullptr;
    bool m_poppedIn = false;
};
