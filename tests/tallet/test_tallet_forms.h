/*
 * Declares the slots Qt Test runs for the timesheet form suite: initTestCase once before all
 * others, init before and cleanup after every test, and each slot ending in _data supplies the
 * rows that its same-named test then runs once per row.
 */
#pragma once

#include <QObject>

// The timesheet entry form with its month grid and the entry editor, against the real service.
class TestTalletForms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Loads the application fonts once, before the first test.
    void initTestCase();
    // Resets settings and the language table and fixes the clock, so each test starts from the
    // same state whatever the one before it did.
    void init();
    void cleanup();

    // add_tests.cpp
    void saveWritesTheTickedDays();
    void formKeepsItsContentThroughAReconnection();
    void anotherMonthDropsTheTicks();
    void subUserWithTimesheetKeySaves();
    void gateKeepsSaveFromSending_data();
    void gateKeepsSaveFromSending();
    void phoneSaveIconFollowsTheGate();
    void selectAllTakesTheFreeDays();
    void takenDaySaysWhyItStaysUnticked();
    void onlyTheLatestMonthLoadIsTaken();
    void windowsAreKeyedByRecord();
    void textsFollowTheLanguage();
    void monthGridLayoutAndKeys();

    // edit_tests.cpp
    void editorReplacesTheEntry_data();
    void editorReplacesTheEntry();
    void editorNeedsTheEmployee();
    void editorWithoutProjectTakesTheLastSelected();
    void editorFailureKeepsTheEntry();
    void unreadableTimeSendsNothing();

    // left_out_tests.cpp
    void saveNamesTheDaysLeftOut_data();
    void saveNamesTheDaysLeftOut();
    void editorKeepsADayLeftOut();

    // random_save_tests.cpp
    void randomSavesAgreeWithTheService();

    // closing_tests.cpp
    void closingAsksBeforeDroppingInput_data();
    void closingAsksBeforeDroppingInput();
};
