#pragma once

#include <QPointer>
#include <QWidget>

class ConfettiWidget;
class PrimaryButton;
class WelcomeScreenState;

// Greets a company that has just registered, with a burst of star confetti, and signs its manager
// in with "Hadi Başlayalım".
class WelcomeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit WelcomeScreen(QWidget *parent = nullptr);
    ~WelcomeScreen() override;

    WelcomeScreenState &state() { return *m_state; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeConfetti();

    WelcomeScreenState *m_state;
    QWidget *m_title;
    PrimaryButton *m_button;
    QPointer<ConfettiWidget> m_confetti;
};
