#pragma once

#include <QObject>

#include <memory>

class EmployeesPageFixture;

// The employees page in the program signed in as a manager against the real service, its requests
// passing a recording proxy; run in Europe/Berlin for the day dots around a clock change.
class TestEmployeesPage : public QObject
{
    Q_OBJECT
public:
    TestEmployeesPage();
    ~TestEmployeesPage() override;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void visibility_data();
    void visibility();
    void pushedLoginNarrowsList();
    void countsAndPassiveFilter();
    void search_data();
    void search();
    void storedOrderOutlivesRestart();
    void rowsFollowChangesWithoutReset();
    void passiveSwitchWaitsForPush();
    void refusedSwitchKeepsDialog();
    void pushHighlightsRow();
    void dayDotsByCalendarDay();
    void balances_data();
    void balances();
    void rowPhones_data();
    void rowPhones();
    void swipe_data();
    void swipe();
    void menuTintAndPreview();
    void rowOpensAccountPage();
    void exportWritesShownRows();
    void phoneLayoutShowsActiveList();
    void textsFollowLanguage();

private:
    std::unique_ptr<EmployeesPageFixture> m_fixture;
};
