#pragma once

#include <QColor>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QFrame;

// A modal alert drawn inside the program window: the window dims, and a card with a symbol by kind,
// a title, a text and up to two buttons scales in. Until it closes nothing else in the window takes
// input; toasts stay usable above it.
class AnimatedAlertDialog : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Warning, Error };

    struct Options
    {
        Kind kind = Kind::Warning;
        QString title;
        QColor titleColor;  // the text colour when invalid
        int titleSize = 20; // pixels
        QString text;
        int textSize = 15;  // pixels
        QString cancelText; // no cancel button when empty
        QString confirmText;
        QColor confirmColor; // the theme's primary colour when invalid
        // Whether a click outside the card or the Escape key closes it like the cancel button.
        bool dismissible = true;
        std::function<void()> onConfirm;
        std::function<void()> onCancel;
    };

    static constexpr int kWidth = 480;

    // Shows the alert over `host` (the program window when null) and returns at once.
    static AnimatedAlertDialog *open(Options options, QWidget *host = nullptr);

    QAbstractButton *confirmButton() const { return m_confirm; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QWidget *card() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    AnimatedAlertDialog(Options options, QWidget *host);

    void buildCard();
    void finish(const std::function<void()> &action);

    Options m_options;
    QFrame *m_card = nullptr;
    QAbstractButton *m_confirm = nullptr;
    QAbstractButton *m_cancel = nullptr;
    QVariantAnimation m_entrance; // 0 → 1 over 300 ms
    QPixmap m_cardImage;          // the card as drawn while it scales in
};
