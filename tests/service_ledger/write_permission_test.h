#pragma once

#include "test_service.h"

#include <QObject>

// The permission keys on the service's side: every write of the table allowed by each of its
// keys and by a manager, refused to a holder of every other key with nothing stored or pushed.
class WritePermissionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stops the service that the rows of the tables below shared.
    void cleanupTestCase() { m_rows.stop(); }
    void eachRowAllowsItsKeysOnly_data();
    void eachRowAllowsItsKeysOnly();
    void refusedItemRefusesTheWholeBulkWrite();
    void timesheetKeysBookOnlyTimesheets_data();
    void timesheetKeysBookOnlyTimesheets();
    void editKeyNeitherDeletesNorAdds();
    void homeOnlyUserCannotTouchTheLedgerOrAccounts();
    void fileMoveNeedsBothPlaces();
    void emptyRoleListAllowsEverything();

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};
