/*
 * Opens and builds the window for adding timesheet entries for one employee across several days.
 * It lays out the shared form fields, then a day panel bound to the same add state, then loads the
 * month's dates into that state.
 */
#include "tallet/tallet_add.h"

#include "shell/mdi/mdi_controller.h"
#include "tallet/tallet_day_panel.h"
#include "utils/app_locale.h"

#include <QVBoxLayout>

// Windows are told apart by the employee's "_id": two employees of one name each get their own.
void TalletAdd::open(std::shared_ptr<const EmployeeModel> employee)
{
    // A null employee opens nothing.
    if (!employee)
        return;
    const QString key = MdiController::newKey();
    auto *form = new TalletAdd(employee, key);
    openWindow(form,
               MdiController::refKeyFor(QStringLiteral("TalletAdd"), employee->id.value_or(QString()), key),
               kHeight);
}

QString TalletAdd::title()
{
    return AppLocale().getLang(QStringLiteral("Tallet Ekle"), QStringLiteral("L421"));
}

TalletAdd::TalletAdd(std::shared_ptr<const EmployeeModel> employee, const QString &windowKey, QWidget *parent)
    : TalletFormView(std::make_unique<TalletAddState>(std::move(employee), windowKey), &TalletAdd::title,
                     parent)
{
    buildFields(nullptr);
    m_dayPanel = new TalletDayPanel(addState(), body());
    column()->addWidget(m_dayPanel);
    column()->addStretch(1);
    // Loaded last, after the day panel has been created on the state.
    addState().setMonthDates();
}
