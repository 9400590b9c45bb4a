#pragma once

#include <QVariantAnimation>
#include <QWidget>

// The code field of the registration: four cells of one digit each. Typing the fourth digit
// reports the code; Backspace removes the last digit.
class PinCodeField : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLength = 4;
    static constexpr int kCell = 60;
    static constexpr int kGap = 12;

    explicit PinCodeField(QWidget *parent = nullptr);

    QString code() const { return m_code; }
    void clear();

    QSize sizeHint() const override;

Q_SIGNALS:
    void completed(const QString &code);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    QString m_code;
    QVariantAnimation m_pop; // the last typed digit scales in
};
