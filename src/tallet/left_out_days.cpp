/*
 * Reads the days a timesheet write left out for one employee from the service's answer, and
 * reports them in a single error toast. `of` keeps the employee's entries only, turns each
 * epoch-millisecond date into a local day, and drops repeats. `tell` turns that list into capped,
 * dated lines, one reason per day, under a heading with both counts.
 */
#include "tallet/left_out_days.h"

#include "server/notifier.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QJsonArray>

namespace LeftOutDays {

QList<QDate> of(const QJsonObject &answer, const QString &employeeId)
{
    QList<QDate> days;
    for (const QJsonValue &item : answer.value(QStringLiteral("left_out")).toArray()) {
        const QJsonValue date = item[QStringLiteral("date")];
        // Entries of other employees, and entries whose date is missing or not a JSON number, are
        // skipped.
        if (item[QStringLiteral("_from")].toString() != employeeId || !date.isDouble())
            continue;
        const QDate day = QDateTime::fromMSecsSinceEpoch(qint64(date.toDouble()), Qt::LocalTime).date();
        if (!days.contains(day))
            days.append(day);
    }
    return days;
}

void tell(qsizetype stored, const QList<QDate> &leftOut, const QList<QDate> &savedHere)
{
    if (leftOut.isEmpty())
        return;
    const AppLocale locale;
    const Formating format;
    QStringList lines;
    for (const QDate &day : leftOut) {
        // With more than kMaxLines days, the last line counts the rest instead of naming a day.
        // For example, 8 days give 4 dated lines and a fifth saying 8 − 4 = 4 more; exactly 5 days
        // are all named.
        if (lines.size() == kMaxLines - 1 && leftOut.size() > kMaxLines) {
            lines.append(locale.getLang(QStringLiteral("ve {0} gün daha"), QStringLiteral("L991"))
                             .replace(QStringLiteral("{0}"), QString::number(leftOut.size() - lines.size())));
            break;
        }
        const QString reason =
            savedHere.contains(day)
                ? locale.getLang(QStringLiteral("{0}: bu pencereden kaydedilmişti, yeniden yazılmadı"),
                                 QStringLiteral("L992"))
                : locale.getLang(QStringLiteral("{0}: bu güne başka yerden tallet yazılmıştı, kaydedilmedi"),
                                 QStringLiteral("L916"));
        lines.append(QString(reason).replace(QStringLiteral("{0}"), format.formatDate(day.startOfDay())));
    }
    notifier().error(
        lines.join(u'\n'),
        locale.getLang(QStringLiteral("Kaydedilen gün: {0}, kaydedilmeyen: {1}"), QStringLiteral("L990"))
            .replace(QStringLiteral("{0}"), QString::number(stored))
            .replace(QStringLiteral("{1}"), QString::number(leftOut.size())),
        {});
}

} // namespace LeftOutDays
