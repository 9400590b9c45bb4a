#pragma once

#include "records/employee_model.h"

#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class CustomSaveButton;
class EmployeeAdd;
class Home;
class QLineEdit;

// The preference store in a temporary folder, fresh settings, the bundled fonts, an empty
// employee list and a 1280 × 800 window holding a home frame, whose layer takes the inner windows.
class EmployeeFixture
{
public:
    EmployeeFixture();
    ~EmployeeFixture();

    QWidget *host() const { return m_host.get(); }
    Home *home() const { return m_home; }

    // An employee as the list load brings it (read through its JSON form).
    static std::shared_ptr<EmployeeModel> employee(const QString &id, const QString &name,
                                                   const QJsonObject &more = {});
    static void setEmployees(const QList<std::shared_ptr<EmployeeModel>> &employees);

    // Opens the form in an inner window and returns it once shown.
    static EmployeeAdd *openForm(std::shared_ptr<const EmployeeModel> employee = {});
    // The form of the top window.
    static EmployeeAdd *topForm();
    // Replaces the input's text as typed; text beyond ASCII, which QTest cannot type, goes in as
    // one edit, as a paste does.
    static void type(QLineEdit *edit, const QString &text);

private:
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QWidget> m_host;
    Home *m_home = nullptr;
};

// The save button of the inner window that holds `page`; null when no window holds it.
CustomSaveButton *windowSaveButton(const QWidget *page);
// Fills what a new employee needs: a name, a phone and a wage in the default currency.
void fillMinimal(EmployeeAdd *add, const QString &name);
