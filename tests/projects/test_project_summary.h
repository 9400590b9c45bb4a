#pragma once

#include <QObject>

// The project page's summary cards and timesheets tab: the sums as plain functions, the cards' texts,
// the tab's rows, search, menu and archive, against the real service on a loopback port.
class TestProjectSummary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // summary_tests.cpp
    void summaryCardFrame();
    void balanceAndExpenseSums();
    void expenseCard();
    void timesheetSums();
    void timesheetCurrencies_data();
    void timesheetCurrencies();
    void contractorTotals();
    void workDays_data();
    void workDays();
    void durationCardStates();
    void summaryThroughService();
    void summaryPdfThroughPage();
    void summaryPdfWaitsForTheService();

    // timesheets_tab_tests.cpp
    void rowFigures_data();
    void rowFigures();
    void tabSearch();
    void tabTextsFollowLanguage();
    void tabMenuFollowsPermissions();
    void tabSelection();
    void tabArchivesSelection();
    void tabArchiveWithServiceStopped();
    void tabKeepsItsStateThroughAReconnection_data();
    void tabKeepsItsStateThroughAReconnection();
};
