#pragma once

#include "app/login/login_text_field.h"
#include "app/login/phone_number.h"

class QPushButton;

// A phone-number input: a country selector (Turkey at first) before a filled number field. Its
// rule is applied as the user edits and whenever `validate` is called.
class PhoneField : public LoginTextField
{
    Q_OBJECT
public:
    PhoneField(const QString &hint, QWidget *parent = nullptr);

    PhoneNumber value() const;
    void setCountry(const QString &isoCode);

Q_SIGNALS:
    void valueChanged();

private:
    void chooseCountry();
    void showCountry();

    QString m_isoCode = QStringLiteral("TR");
    QPushButton *m_country;
};
