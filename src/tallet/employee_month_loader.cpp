#include "tallet/employee_month_loader.h"

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "server/push_dispatch.h"
#include "utils/global_state.h"

#include <QTimer>

#include <memory>

namespace EmployeeMonth {

const QString &query()
{
    static const QString filter = QStringLiteral(
        "(r.date >= @startdate) AND (r.date < @enddate) AND (r._from == @employeid OR r._to == @employeid) "
        "AND (r.archived != true)");
    return filter;
}

MonthLoader *loader(const QString &employeeId, QObject *parent)
{
    auto *loader = new MonthLoader(query(), QStringLiteral("employeid"), employeeId, parent);
    // The pushes of one write (its ledger records, then the employee with his new balance, which
    // comes after the employees' quiet time) start one load: a ledger record of his month waits for
    // his own record, and loads by itself only when none follows (a write that left his balance as
    // it was).
    auto pending = std::make_shared<bool>(false);
    const auto reload = [loader, pending] {
        if (!loader->monthStart().isValid() || *pending)
            return;
        *pending = true;
        QTimer::singleShot(0, loader, [loader, pending] {
            *pending = false;
            loader->load();
        });
    };
    auto *awaitingEmployee = new QTimer(loader);
    awaitingEmployee->setSingleShot(true);
    awaitingEmployee->setInterval(PushDispatch::kEmployeeDebounce * 2);
    QObject::connect(awaitingEmployee, &QTimer::timeout, loader, reload);
    const auto reloadNow = [awaitingEmployee, reload] {
        awaitingEmployee->stop();
        reload();
    };
    // The listeners end with the loader: a closed screen loads nothing more.
    employeeChanges().listen(loader,
                             [employeeId, reloadNow](const QList<std::shared_ptr<EmployeeModel>> &changed) {
                                 if (latestWithId(changed, employeeId))
                                     reloadNow();
                             });
    ledgerChanges().listen(
        loader, [loader, employeeId, awaitingEmployee](const QList<std::shared_ptr<LedgerModel>> &changed) {
            const QJsonValue id(employeeId);
            const qint64 start = loader->monthStart().toMSecsSinceEpoch();
            const qint64 end = loader->monthEnd().toMSecsSinceEpoch();
            for (const std::shared_ptr<LedgerModel> &record : changed) {
                const qint64 date = qint64(record->date.toDouble(-1));
                if ((record->from == id || record->to == id) && date >= start && date < end) {
                    awaitingEmployee->start();
                    return;
                }
            }
        });
    QObject::connect(&socketChannel(), &PushChannel::listsReloaded, loader, reloadNow);
    return loader;
}

} // namespace EmployeeMonth
