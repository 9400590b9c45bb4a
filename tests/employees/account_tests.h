#pragma once

#include <QObject>

#include <memory>

class EmployeeAccountFixture;

// The employee's account page, its monthly summary and its statement source, in the program signed
// in as a manager against the real service (Istanbul time).
class TestEmployeeAccount : public QObject
{
    Q_OBJECT
public:
    TestEmployeeAccount();
    ~TestEmployeeAccount() override;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // summary_tests.cpp
    void figures_data();
    void figures();
    void marchSummary();
    void pushesReload();
    void lateMonthReplyIsDropped();
    void pageSwitchesLoadNoMonth();
    void failedLoadKeepsCalendars();
    void openedWhileTheServiceIsAway();
    void listsOpenedWhileTheServiceIsAway();
    void offlineToastGoesWhenTheChannelIsBack();

    // account_tests.cpp
    void statementRecords();
    void statementRecordsFailure();
    void menuByRoles_data();
    void menuByRoles();
    void paymentAction();
    void statementAction();
    void pagesAndPhone();
    void textsFollowLanguage();
    // Last: their writes reach no test after them.
    void subUserPaysFromThePage();
    void bulkTimesheetReachesOpenPages();
    void pushesCostNoRequest();

private:
    std::unique_ptr<EmployeeAccountFixture> m_fixture;
};
