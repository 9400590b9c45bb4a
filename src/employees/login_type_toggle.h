#pragma once

#include <QWidget>

class QPushButton;

// The two-segment switch of a login's type: "Kullanıcı" (blue) for "user" and "Personel" (orange)
// for "employee"; the segment of the current type is filled. A press on the other segment reports
// its type through `typeChosen`.
class LoginTypeToggle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSegmentWidth = 150;

    explicit LoginTypeToggle(QWidget *parent = nullptr);

    void setType(const QString &type);
    QPushButton *userSegment() const { return m_user; }
    QPushButton *employeeSegment() const { return m_employee; }

Q_SIGNALS:
    void typeChosen(const QString &type);

private:
    void paintSegments();
    void retranslate();

    QString m_type;
    QPushButton *m_user;
    QPushButton *m_employee;
};
