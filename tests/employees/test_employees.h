/*
 * Declares the Qt Test class that drives the employee picker and form offscreen; QTest runs each
 * private slot as a test, calling init before and cleanup after each one, and a slot ending in
 * _data feeds rows to the slot of the same name.
 */
#pragma once

#include <QObject>

#include <memory>

#include "employee_fixture.h"

// The employee picker and the employee form, driven on the offscreen platform over a home frame.
class TestEmployees : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // picker_tests.cpp
    void pickerSavesCallerListInTickOrder();
    void pickerKeepsPassiveSelection();
    void pickerSearch_data();
    void pickerSearch();
    void pickerTickSurvivesClose();
    void pickerWithoutEmployeesOrSave();
    void pickerStripCountsHidden();
    void pickerKeyboard();

    // form_tests.cpp
    void newFormStartsEmpty();
    void saveAtOnceShowsMessages();
    void firstMessageScrolledIntoView();
    void uniqueNumbers_data();
    void uniqueNumbers();
    void wageCheckFollowsDefaultCurrency();
    void loadedNegativeRateFails();
    void emptySecondPhoneBlocksUntilRemoved();
    void skillLabelsNumbered();
    void tabFollowsTableOrder();
    void nameLineFollowsTyping();
    void photoDeleteClearsImage();
    void pickedDayIsLocalMidnight();
    void typedBirthDate_data();
    void typedBirthDate();
    void datePickerRange();
    void editorsKeyedById();
    void textsFollowLanguage();

private:
    // Built by init and released by cleanup, so each test starts from a fresh fixture and none
    // outlives its test.
    std::unique_ptr<EmployeeFixture> m_fixture;
};
