#pragma once

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "test_service.h"

#include "records/shift_template_item.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/mdi/mdi_controller.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>

class DesktopWriteTallet;

// The real service (with the company's system accounts) behind a recording proxy, the signed-in
// manager, the push channel and a layer for inner windows. Everything ends with the fixture.
struct WriteFixture
{
    QTemporaryDir settingsDir;
    std::unique_ptr<TestService> service;
    std::unique_ptr<DelayingProxy> proxy;
    std::unique_ptr<RequestRecorder> recorder;
    CustomSnackBar snackBar;
    QWidget layer;
    MdiController mdi;

    // adjust: the service's settings, as TestService takes them.
    explicit WriteFixture(const std::function<void(Config &)> &adjust = {});
    ~WriteFixture();

    // From here on the program speaks as a sub-user of the company holding these role keys, with the
    // token and role list a sign-in would give it.
    void signInAsSubUser(const QStringList &roles);
    // Stores an employee with an hourly rate in TRY (0: none) in the service and the employee list.
    QString addEmployee(const QString &key, const QString &name, double tryRate, bool archived = false);
    // Stores a timesheet entry of the employee on `dayMs`, straight in the service.
    QString seedEntry(const QString &employeeId, qint64 dayMs, const QString &key);
    // Saves the user's template document through the service and waits for its push.
    bool storeTemplates(const QList<ShiftTemplateItem> &templates);
    // The page, shown 1400 × 900, its first day load done.
    DesktopWriteTallet *page();
    // The recorded requests of an action: their data.
    QList<QJsonObject> sent(const QString &action) const;
    bool waitIdle(DesktopWriteTallet *page);
};

ShiftTemplateItem templateItem(const QString &name, const QStringList &employees = {},
                               const QString &start = QStringLiteral("08:00"));
