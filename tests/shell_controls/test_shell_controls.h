#pragma once

#include <QObject>
#include <QWidget>

#include <memory>

// Toasts, alert and confirmation dialogs and buttons, driven on the offscreen platform over a
// plain host window.
class TestShellControls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // toast_tests.cpp
    void errorToastShowsItsLines_data();
    void errorToastShowsItsLines();
    void successToastClosesAfterItsTime_data();
    void successToastClosesAfterItsTime();
    void toastsStackAtTopCentre();
    void sameToastIsNotStacked_data();
    void sameToastIsNotStacked();
    void toastClosesWhileModalDialogIsOpen();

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

private:
    std::unique_ptr<QWidget> m_host;
};
