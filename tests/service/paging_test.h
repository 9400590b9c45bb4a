#pragma once

#include <QObject>

// Pages and cursors of "collection.list", "collection.filter" and "query.named".
class PagingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsEveryPageOnce();
    void refusedCursors_data();
    void refusedCursors();
    void cursorsPerUserAreCapped();
    void namedQueryPagesSitInData();
    void unknownNamedQuery();
    void companiesSeeOnlyTheirOwn();
    void ledgerQueryCursorKeepsItsPlaceNotItsRecords();
    void cursorMemoryIsBounded();
    void completedMembersFollowTheStoredText_data();
    void completedMembersFollowTheStoredText();
};
