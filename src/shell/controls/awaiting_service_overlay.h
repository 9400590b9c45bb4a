#pragma once

#include <QWidget>

class AwaitingServiceNote;

// "Kayıtlar sunucudan bekleniyor…" on a small card in the middle of a view whose records could not be
// loaded (a calendar, a folder), over what the view shows without them, so that it never reads as a
// week or a folder with nothing in it. It follows the view's size, lets every click through, and
// takes the theme's colours and the user's language as they change.
class AwaitingServiceOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit AwaitingServiceOverlay(QWidget *view);

    void setAwaiting(bool awaiting);
    AwaitingServiceNote *note() const { return m_note; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    AwaitingServiceNote *m_note;
};
