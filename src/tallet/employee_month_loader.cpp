#include "tallet/employee_month_loader.h"

#include "records/ledger_model.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "utils/global_state.h"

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
    const auto reload = [loader] {
        if (loader->monthStart().isValid())
            loader->load();
    };
    // The listeners end with the loader: a closed screen loads nothing more.
    // Every pushed ledger entry is taken in place: the month's later balances move by its value.
    ledgerChanges().listen(loader, [loader](const QList<std::shared_ptr<LedgerModel>> &changed) {
        loader->applyPushed(changed);
    });
    QObject::connect(&socketChannel(), &PushChannel::listsReloaded, loader, reload);
    return loader;
}

} // namespace EmployeeMonth
