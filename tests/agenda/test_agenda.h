/*
 * Declares the slots QtTest runs for the agenda suite. initTestCase runs once, and init and
 * cleanup run around every test function. Each slot ending in _data supplies rows to the slot of
 * the same name, which then runs once per row. The comments above each group name the source file
 * that defines those slots.
 */
#pragma once

#include <QObject>

// The scheduler's layout and view, the entry form and the agenda calendar against the real
// service, on the offscreen platform.
class TestAgenda : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Resets the shared settings, the language table and the clock, so no test sees another test's
    // changes.
    void init();
    // Deletes top-level widgets, which removes windows and popups a failed test left behind.
    void cleanup();

    // layout_tests.cpp
    void visibleDates_data();
    void visibleDates();
    void tapGivesSlotStart_data();
    void tapGivesSlotStart();
    void overlapsTakeLanes_data();
    void overlapsTakeLanes();
    void monthCellShowsThreeAndMore();
    void dropsSnapAndKeepDuration_data();
    void dropsSnapAndKeepDuration();
    void timelineRowsAndDrops();
    void timelineDropRule_data();
    void timelineDropRule();
    void timelineResizesByDays();

    // view_tests.cpp
    void dragAndResizeEmitNewTimes();
    void rightClickAsksForTheMenu();
    void timedDropIntoAllDayStaysTimed();
    void headerNavigatesAndSwitches();

    // form_tests.cpp
    void formPickers_data();
    void formPickers();
    void formKeepsWhatItWasGiven();
    void formTitleTakesTheFocus();
    void formShowsEmployeesAndChecksTitle();
    void newEntryFromWeekTapSendsExactly_data();
    void newEntryFromWeekTapSendsExactly();
    void doubleClickOpensOneNewEntry_data();
    void doubleClickOpensOneNewEntry();
    void subUserWithAgendaKeyStoresEntry();
    void textsFollowTheLanguage();
    void phoneFormBringsItsTitleBar();
    void employeesThroughThePicker();

    // closing_tests.cpp
    void closingAsksBeforeDroppingInput_data();
    void closingAsksBeforeDroppingInput();

    // calendar_tests.cpp
    void entriesFromTheService();
    void storedViewOpens_data();
    void storedViewOpens();
    void dragSavesOrSnapsBack();
    void secondDragBeforeTheFirstReply();
    void duplicateAndDelete();
    void pushesOfTheAgenda();
    void lateRepliesAfterLeaving();
    void pushDuringLoadWaitsForIt();
    void reloadAfterReconnection();

    // timeline_tests.cpp
    void timelineRowsAndColours();
    void timelineRowsKeptAfterANewSignIn();
    void timelineDragSavesOrSnapsBack();
    void timelineDuplicateAndDelete();
    void timelineTapOnWeekendCell();
    void timelineHeldLoadAndReconnection();

    // page_tests.cpp
    void pageListsAndSelects();
    void pageAgendaForm();
    void pageDeleteKeepsDialogOnFailure();
    void pageDeleteMovesSelection();
    void pageFollowsTheLanguage();
};
