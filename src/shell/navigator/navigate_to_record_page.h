#pragma once

#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigate_to_page.h"
#include "utils/record_changes.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// Opens the page of a record as `navigateToPage` does, under the name `title` gives the record, and
// keeps that name in step with the record: each pushed version of it names the page anew, for as
// long as the page lives. A record without an "_id" keeps the name it opened with.
template<typename Record>
void navigateToRecordPage(const QWidget *context, DesktopNavigatorController *controller, QWidget *page,
                          const Record &record, RecordChanges<Record> &changes,
                          QString (*title)(const Record &))
{
    if (const QString id = recordId(record); controller && !id.isEmpty()) {
        changes.listen(page, [navigator = QPointer(controller), page, id,
                              title](const QList<std::shared_ptr<Record>> &changed) {
            if (const std::shared_ptr<Record> pushed = latestWithId(changed, id); pushed && navigator)
                navigator->retitle(page, title(*pushed));
        });
    }
    navigateToPage(context, controller, page, title(record));
}
