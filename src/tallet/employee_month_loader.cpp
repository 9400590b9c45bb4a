#include "tallet/employee_month_loader.h"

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
    // A pushed ledger entry is taken in place: the month's later balances move by its value.
    ledgerUpdateItem().listen(
        loader, [loader](const std::shared_ptr<LedgerModel> &pushed) { loader->applyPushed(pushed); });
    QObject::connect(&socketChannel(), &PushChannel::listsReloaded, loader, reload);
    return loader;
}

} // namespace EmployeeMonth
