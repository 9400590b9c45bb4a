#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

// The red-tinted box the timesheet forms show in place of the currency chips when the employee has
// no hourly wage in the entry's currency: a warning line, an explanation and a button that opens
// the employee's form.
class RateWarningBox : public QFrame
{
    Q_OBJECT
public:
    explicit RateWarningBox(std::function<void()> onEditEmployee, QWidget *parent = nullptr);

    QPushButton *editButton() const { return m_edit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();
    void recolour();

    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_text;
    QPushButton *m_edit;
};
