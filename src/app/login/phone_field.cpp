/*
 * Puts a country button ahead of the number edit and keeps an ISO code beside the typed text;
 * picking a country from the picker relabels the button and revalidates, and every user edit or
 * country change revalidates and emits valueChanged so listeners can reread value().
 */
#include "app/login/phone_field.h"

#include "app/login/country_picker.h"
#include "utils/glyphs.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {}

PhoneField::PhoneField(const QString &hint, QWidget *parent)
    : LoginTextField(Glyph::Phone, hint, parent), m_country(new QPushButton(this))
{
    m_country->setObjectName(QStringLiteral("countryButton"));
    m_country->setProperty("variant", QStringLiteral("text"));
    m_country->setMinimumHeight(48);
    // NoFocus keeps the button out of the Tab order, so keyboard focus stays on the number edit.
    m_country->setFocusPolicy(Qt::NoFocus);
    connect(m_country, &QPushButton::clicked, this, &PhoneField::chooseCountry);
    setLeading(m_country);
    showCountry();
    edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    connect(edit(), &QLineEdit::textEdited, this, [this] {
        validate();
        Q_EMIT valueChanged();
    });
}

PhoneNumber PhoneField::value() const
{
    return {m_isoCode, text()};
}

void PhoneField::setCountry(const QString &isoCode)
{
    m_isoCode = isoCode;
    showCountry();
    // A number already typed is checked again against the rules of its new country.
    if (!text().isEmpty())
        validate();
    Q_EMIT valueChanged();
}

void PhoneField::showCountry()
{
    m_country->setText(QStringLiteral("%1 +%2").arg(m_isoCode).arg(value().callingCode()));
}

void PhoneField::chooseCountry()
{
    auto *picker = new CountryPicker(
        [field = QPointer<PhoneField>(this)](const QString &isoCode) {
            // The guarded pointer makes a pick that arrives after the field is gone do nothing.
            if (field)
                field->setCountry(isoCode);
        },
        window());
    picker->open();
}
