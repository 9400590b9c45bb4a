/*
 * Builds the confirm dialog that flips an employee between active and passive. The wording follows
 * the current `archived` flag. The change is a copy of the record, serialised once and sent when
 * the user confirms.
 */
#include "employees/employee_activation.h"

#include "employees/employee_list_item.h"
#include "records/employee_model.h"
#include "records/record_copy.h"
#include "server/server.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "utils/app_locale.h"

#include <QPointer>

CustomConfirmDialog *archivedEmployee(std::shared_ptr<const EmployeeModel> employee,
                                      const std::array<bool, 3> &days)
{
    // True means the employee is passive now, so the dialog offers to make them active (L24/L462).
    // False offers to make them passive (L350/L463).
    const bool archived = employee->archived;
    const AppLocale l;
    const QString title = archived ? l.getLang(QStringLiteral("Aktif Personel Yap"), QStringLiteral("L24"))
                                   : l.getLang(QStringLiteral("Pasif Personel Yap"), QStringLiteral("L350"));
    const QString message =
        archived
            ? l.getLang(QStringLiteral("Seçili personel aktif personel olacak. Devam etmek istiyor musunuz?"),
                        QStringLiteral("L462"))
            : l.getLang(QStringLiteral("Seçili personel pasif personel olacak. Böylece tallet ekleme vb "
                                       "işlemlerde görünmeyecek. Devam etmek istiyor musunuz?"),
                        QStringLiteral("L463"));
    // The shared employee is const, so the flag is flipped on a copy, and only its JSON is
    // captured by the action.
    EmployeeModel copy = copyRecord(*employee);
    copy.archived = !archived;
    return CustomConfirmDialog::show(
        title, message, new EmployeeListItem(employee, days),
        [record = copy.toJson()](CustomConfirmDialog *dialog, std::function<void()> done) {
            // The guard becomes null if the dialog is destroyed before the reply, so `close()` is
            // never called on a deleted dialog.
            const QPointer<CustomConfirmDialog> guard(dialog);
            server().recordData.run(
                dialog, [done] { done(); },
                [guard, done](const QJsonObject &) {
                    done();
                    if (guard)
                        guard->close();
                },
                {{"collection", "employees"}, {"record", record}});
        });
}
