#pragma once

#include "dashboard_fixture.h"
#include "wait_helpers.h"

#include <QJsonObject>
#include <QObject>

#include <memory>

class RecentDayState;
class RecentTalletWidget;
class RecentTransactionsWidget;

// The dashboard's recent timesheet entries and recent transactions cards of a manager signed in
// once against the real service (through a recording proxy), with the clock on 15 March 2024. Each
// test works on a day of its own, so that the records of one test stay out of the next.
class TestRecentCards : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // card_tests.cpp
    void dayWindowQueries();
    void hoursChipsAndTotals();
    void transactionRows();
    void transactionSides_data();
    void transactionSides();
    void cardsFollowTheLanguage();

    // selection_tests.cpp
    void selectionMode();
    void archiveSelected();
    void subUserArchivesWithDeleteKey();
    void menuAndDialogByPermission_data();
    void menuAndDialogByPermission();

    // load_tests.cpp
    void pushesReachTheirDayOnly_data();
    void pushesReachTheirDayOnly();
    void lateAnswerOfAnotherDayDropped();
    void failedLoads();
    void cardsOpenedWhileTheServiceIsAway();

private:
    RecentTalletWidget *talletCard() const;
    RecentTransactionsWidget *transactionsCard() const;
    // Moves both cards to the day and waits until they show it.
    void showDay(const QDate &day);

    QString addEmployee(const QString &name, const QString &gender = QStringLiteral("male"));
    // A timesheet entry of the employee at `date` (milliseconds), with its times and amount.
    QString addTallet(const QString &employeeId, qint64 date, QJsonObject fields);
    // Waits until the program's employee list holds the id.
    bool waitForEmployee(const QString &id);
    // The "collection.filter" requests recorded with this variable over a day ("acoount": the
    // timesheet card, "account": the transactions card) or over a year ("acoount": the two yearly
    // charts, told apart by "currenc").
    QList<QJsonObject> filters(const QString &variable, bool yearly = false) const;

    std::unique_ptr<DashboardFixture> m_fixture;
};

// The local moment of a day and time.
qint64 at(const QDate &day, int hour = 12, int minute = 0);
// The "_id"s of a card's entries, in list order.
QStringList entryIds(const RecentDayState &state);
