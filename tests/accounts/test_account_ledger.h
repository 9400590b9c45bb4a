#pragma once

#include <QObject>
#include <QTemporaryDir>

// The account's transactions and summary pages and the employee's movement list: the texts and
// sums on records built here, and the month loads, pushes, menus and deletes against the real
// service on a loopback port.
class TestAccountLedger : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // account_transactions_tests.cpp
    void transactionRows_data();
    void transactionRows();
    void editTitlesAndFlags_data();
    void editTitlesAndFlags();
    void summarySumsOnFixtures();
    void serviceRecordsRowsAndSummary();
    void rowAmountsKeepTheirSign_data();
    void rowAmountsKeepTheirSign();
    void menuFollowsRights();
    void deleteNamesWhatGoes_data();
    void deleteNamesWhatGoes();
    void deleteArchivesAndReloads_data();
    void deleteArchivesAndReloads();
    void monthWindowAndPushes();
    void pushesApplyWithoutLoading_data();
    void pushesApplyWithoutLoading();
    void latePushCountsOnce_data();
    void latePushCountsOnce();
    void summaryFollowsPushes();
    void lateReplyOfEarlierMonthIgnored();
    void summaryWithoutServiceAwaitsFigures();
    void viewsOpenOnFirstRecordsMonth();
    void viewsOpenOnTodayWithEmptyList();
    void pagesFollowLanguage();

    // ledger_engine_tests.cpp
    void pushDuringLoadLoadsOnce();
    void largeBackDatedFrame();
    void pushCountedOnce();
    void lateFrameKeepsArchivedOut_data();
    void lateFrameKeepsArchivedOut();
    void rowMovedEarlierStaysOne();
    void engineMemoryBounded();
    void monthShownElsewhereTakenWithoutLoad();

    // tallet_list_tests.cpp
    void workSummaryChips_data();
    void workSummaryChips();
    void shownBalances();
    void movementRowsAndFilter();
    void selectionAndArchive();
    void pushedEntriesMoveLaterRows();
    void pushesChangeListOnlyWhenRowsMove_data();
    void pushesChangeListOnlyWhenRowsMove();
    void archiveWithoutServiceEndsSelection();
    void deleteNeedsRight();

private:
    QTemporaryDir m_settingsDir;
};
