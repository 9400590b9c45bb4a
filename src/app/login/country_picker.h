#pragma once

#include "app/login/phone_number.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

// The country list of a phone field: a search field over every country, each with its name in the
// program's language, its ISO code and its dialling code. Choosing one hands its ISO code to
// `onChosen` and closes the dialog.
class CountryPicker : public QDialog
{
    Q_OBJECT
public:
    CountryPicker(std::function<void(const QString &isoCode)> onChosen, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QLabel *emptyLabel() const { return m_empty; }
    // The names of the countries the search leaves, in their order.
    QStringList shownNames() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter(const QString &search);

    QList<PhoneNumber::Country> m_countries;
    std::function<void(const QString &)> m_onChosen;
    QLineEdit *m_search;
    QStackedWidget *m_stack;
    QListWidget *m_list;
    QLabel *m_empty;
};
