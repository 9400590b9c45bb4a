/*
 * Declares the ledger GUI tests, grouped by the expense strip, the details window, the entry form,
 * the entry editor and both. Each _data slot feeds rows to the test of the same name. The shared
 * fixture lives in m_fixture, and cleanup drops it before resetting the clock and program state.
 */
#pragma once

#include "ledger_fixture.h"

#include "shell/controls/source_entry.h"
#include "test_metatypes.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class TestLedger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // the expense category strip
    void stripReportsOnceAfterFirstFrame_data();
    void stripReportsOnceAfterFirstFrame();
    void stripTapReportsEveryTime();
    void stripNamesFit();

    // the details window
    void detailsRows_data();
    void detailsRows();
    void detailsNameColours_data();
    void detailsNameColours();
    void detailsOpenOneWindowPerRecord();

    // the entry form
    void formOpensAsAsked_data();
    void formOpensAsAsked();
    void swapMovesTheSides_data();
    void swapMovesTheSides();
    void pickThroughThePickerThenSwap();
    void pickerOrderSurvivesRestart();
    void generalAccountShowsNoCurrency_data();
    void generalAccountShowsNoCurrency();
    void itemCurrency_data();
    void itemCurrency();
    void saveToLinkStoresLinksAndUpdatesBalances();
    void savedLinkIds_data();
    void savedLinkIds();
    void amountTyped_data();
    void amountTyped();
    void expenseWithoutCategory();
    void dateKeptOrPicked();
    void typedDateStored();
    void nothingSentWithoutBothEnds();
    void missingLinkSendsNothing();
    void failedSaveStaysOpenAndRetries();
    void phoneFormBringsItsTitleBar();

    // the entry editor
    void editorTags_data();
    void editorTags();
    void editReplacesInOneRequest();
    void editorSavesStripAttachments();
    void editNegativeEntry_data();
    void editNegativeEntry();
    void editRefusedKeepsTheEntry();
    void editToEuroLink();
    void editorSwapsSidesAndTypes();

    // both
    void textsFollowTheLanguage();
    // closing_tests.cpp
    void closingAsksBeforeDroppingInput_data();
    void closingAsksBeforeDroppingInput();

private:
    // Empty until a test creates it, and reset in cleanup after every test, so each test starts
    // without one.
    std::unique_ptr<LedgerFixture> m_fixture;
};
