#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>

// Shows its child only once it has itself been shown for `delay`; each new showing waits again.
// Keeps short busy states from flashing a spinner.
class DelayedDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit DelayedDisplay(QWidget *child, std::chrono::milliseconds delay = std::chrono::milliseconds(300),
                            QWidget *parent = nullptr);

    bool isChildShown() const { return m_child->isVisibleTo(this); }

Q_SIGNALS:
    void childShown();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *m_child;
    QTimer m_timer;
};
