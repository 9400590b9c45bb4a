#pragma once

#include <QFrame>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// One toast: a card with a coloured border and symbol, a heading, the message, for errors an
// optional "# code" line, and a close button. It is a window of its own, so that it shows above
// inner windows and modal dialogs and stays usable while a dialog blocks the rest of the program.
// A shown toast takes the colours of a theme switched to while it shows, in place, and its close
// button's text follows the language; its heading and message stay as the caller wrote them.
class ToastCard : public QFrame
{
    Q_OBJECT
public:
    enum class Kind { Error, Success };

    // A button under the message ("Klasörü Aç"); pressing it runs `run` and closes the toast. A
    // `path` (a saved file's) shows on one line above the button, elided in its middle when too
    // long, whole in its tooltip.
    struct Action
    {
        QString text;
        std::function<void()> run;
        QString path;
    };

    static constexpr int kWidth = 380;

    ToastCard(Kind kind, const QString &title, const QString &message, const QString &errorCode,
              std::optional<qint64> closesAtMs, QWidget *host, const Action &action = {});

    Kind kind() const { return m_kind; }
    QString title() const;
    QString message() const;
    // The "# code" line as shown; empty when the toast has none.
    QString codeLine() const;
    // The button of the toast's action; none when it has no action.
    QPushButton *actionButton() const { return m_action; }
    // The line of the action's path; none when the toast has no path.
    QLabel *pathLabel() const { return m_path; }
    // The action's whole path; empty when the toast has none.
    QString path() const;
    // When the toast closes by itself, in the program clock's milliseconds; none for "until closed".
    std::optional<qint64> closesAtMs() const { return m_closesAtMs; }

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor accent() const;
    void applyTheme();
    void retranslate();

    Kind m_kind;
    std::optional<qint64> m_closesAtMs;
    QLabel *m_title;
    QLabel *m_message;
    QLabel *m_code;
    QToolButton *m_close;
    QPushButton *m_action = nullptr;
    QLabel *m_path = nullptr;
};
