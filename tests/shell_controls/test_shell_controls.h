/*
 * Declares the single test object whose slots are defined across several source files, grouped
 * under the name of the file that defines each one. QtTest calls init before each slot and cleanup
 * after it; initTestCase runs once. Every _data slot fills the rows that QtTest feeds, one at a
 * time, to the slot of the same name.
 */
#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// Toasts, alert and confirmation dialogs, buttons, pickers, menus and the other shared controls, driven on
// the offscreen platform over a plain host window.
class TestShellControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Creates, exposes and registers a new host window before each case, so no case sees toasts or
    // geometry left by another.
    void init();
    void cleanup();

    // toast_tests.cpp
    void errorToastShowsItsLines_data();
    // Rows come from errorToastShowsItsLines_data; the other _data/test pairs below work the same
    // way.
    void errorToastShowsItsLines();
    void successToastClosesAfterItsTime_data();
    void successToastClosesAfterItsTime();
    void toastsStackAtTopCentre();
    void sameToastIsNotStacked_data();
    void sameToastIsNotStacked();
    void toastClosesWhileModalDialogIsOpen();
    void toastTextsAcrossLanguageChange();

    // dialog_tests.cpp
    void wrongCredentialsAlertClosesOnlyByItsButton();
    void dismissibleAlertClosesOnClickOutside();
    void confirmDialogShowsMessageBeforeContent_data();
    void confirmDialogShowsMessageBeforeContent();
    void confirmDialogWaitsForItsOperation();
    void confirmDialogClosedByItsOperation();

    // button_tests.cpp
    void confirmButtonActsOncePerTwoPresses_data();
    void confirmButtonActsOncePerTwoPresses();
    void primaryButtonShowsSpinnerOnlyAfterDelay_data();
    void primaryButtonShowsSpinnerOnlyAfterDelay();
    void primaryButtonIgnoresPressesWhileLoading();
    void saveButtonWhileSaving();
    void closeButtonWithoutAction();
    void iconGlyphsExistInFont_data();
    void iconGlyphsExistInFont();

    // time_tests.cpp
    void timeDropdownShowsOfferedValue_data();
    void timeDropdownShowsOfferedValue();
    void timeDropdownOffersItsGrid();
    void timeDropdownKeyboard_data();
    void timeDropdownKeyboard();
    void monthSelectorReportsMonths();
    void monthSelectorTitle_data();
    void monthSelectorTitle();

    // small_control_tests.cpp
    void avatarInitials_data();
    void avatarInitials();
    void avatarInitialsIgnoreThePaintersFont();
    void avatarWithoutWebPhotoShowsInitials_data();
    void avatarWithoutWebPhotoShowsInitials();
    void searchBarTogglesSilently();
    void searchBarClearIcon();
    void circlePainterRings_data();
    void circlePainterRings();
    void rippleStartsOnceAfterLastUpdate();
    void menuHidesInvisibleEntry();
    void sortMenuChecksCurrentOption();
    void textsFollowLanguage();
    void smallViews();
    void recordRowKeys_data();
    void recordRowKeys();
    void fittedTextMeasuresAsTheFont_data();
    void fittedTextMeasuresAsTheFont();

    // picker_tests.cpp
    void pickerOffersOnlyLabelledAccounts_data();
    void pickerOffersOnlyLabelledAccounts();
    void pickerNarrowsByChipAndText();
    void pickerListsLinkOfArchivedProject();
    void pickerHandsOverSharedRecord();
    void pickerPreselects_data();
    void pickerPreselects();
    void pickerDisabledOpensNothing();
    void pickerEmptyListSaysSo();
    void pickersSortByAlphabet_data();
    void pickersSortByAlphabet();

private:
    // Owned here and recreated by init for every case. The raw pointer given to WindowHost is
    // valid only from init until cleanup resets it.
    std::unique_ptr<QWidget> m_host;
    // Settings directory shared by all cases for the object's lifetime. A case that changes the
    // language restores it itself.
    QTemporaryDir m_settingsDir;
};
