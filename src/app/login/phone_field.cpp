#include "app/login/phone_field.h"

#include "utils/app_locale.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr char32_t kPhoneIcon = 0xE0CD;
}

PhoneField::PhoneField(const QString &hint, QWidget *parent)
    : LoginTextField(kPhoneIcon, hint, parent), m_country(new QPushButton(this))
{
    m_country->setObjectName(QStringLiteral("countryButton"));
    m_country->setProperty("variant", QStringLiteral("text"));
    m_country->setMinimumHeight(48);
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
    Q_EMIT valueChanged();
}

void PhoneField::showCountry()
{
    m_country->setText(QStringLiteral("%1 +%2").arg(m_isoCode).arg(value().callingCode()));
}

void PhoneField::chooseCountry()
{
    auto *dialog = new QDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(360, 480);
    auto *search = new QLineEdit(dialog);
    search->setPlaceholderText(AppLocale().getLang(QStringLiteral("Ara..."), QStringLiteral("L39")));
    auto *list = new QListWidget(dialog);
    for (const PhoneNumber::Country &country : PhoneNumber::countries()) {
        auto *item =
            new QListWidgetItem(QStringLiteral("%1  +%2").arg(country.name).arg(country.callingCode), list);
        item->setData(Qt::UserRole, country.isoCode);
    }
    connect(search, &QLineEdit::textChanged, list, [list](const QString &filter) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setHidden(!list->item(row)->text().contains(filter, Qt::CaseInsensitive));
    });
    connect(list, &QListWidget::itemActivated, dialog, [this, dialog](QListWidgetItem *item) {
        setCountry(item->data(Qt::UserRole).toString());
        dialog->accept();
    });
    auto *column = new QVBoxLayout(dialog);
    column->addWidget(search);
    column->addWidget(list);
    dialog->open();
}
