#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;

// A filled input of the sign-in screens: a hint, a leading symbol, an optional eye button for
// passwords, an optional mark at its end, and its message under it. A rule turns the text into
// the message to show (empty when the text is acceptable); it is applied only by `validate`.
class LoginTextField : public QWidget
{
    Q_OBJECT
public:
    using Rule = std::function<QString(const QString &text)>;

    LoginTextField(char32_t icon, const QString &hint, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    QString text() const;

    void setRule(Rule rule) { m_rule = std::move(rule); }
    // Applies the rule and shows its message; true when the text is acceptable.
    bool validate();
    // Validates the fields in order, every one or (with `stopAtFirst`) up to the first faulty one,
    // and gives the keyboard focus to the first that shows a message; true when all are acceptable.
    static bool validateFields(const QList<LoginTextField *> &fields, bool stopAtFirst = false);
    QString errorText() const;

    // Makes the field a password field whose eye button calls `onToggle`; `setShown` shows the state.
    void makePassword(std::function<void()> onToggle);
    void setShown(bool shown);

    // A widget shown at the end of the field (an availability mark).
    void setTrailing(QWidget *widget);
    // A widget shown before the field (a country selector).
    void setLeading(QWidget *widget);

Q_SIGNALS:
    // Enter was pressed in the field.
    void submitted();
    // The field lost the keyboard focus.
    void focusLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showError(const QString &message);

    QLineEdit *m_edit;
    QHBoxLayout *m_row;
    QLabel *m_error;
    QAction *m_eye = nullptr;
    Rule m_rule;
};
