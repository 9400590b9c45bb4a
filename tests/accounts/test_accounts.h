/*
 * Declares the Qt Test slots of one test object, whose bodies are spread over four source files
 * and grouped below by file. Qt Test runs initTestCase once, then runs each test function between
 * init and cleanup. A slot ending in _data fills the rows that the slot of the same name then runs
 * once each, reading them with QFETCH.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// The currency controls on the offscreen platform, and the account form, the accounts page and the
// account page against the real service on a loopback port.
class TestAccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // test_accounts.cpp: the four currency controls
    void amountInputReadsEitherWay_data();
    void amountInputReadsEitherWay();
    void clearingReportsZeroAtOnce();
    void amountsUseTheLanguagesMark();
    void storedWageKeptWhenRetyped_data();
    void storedWageKeptWhenRetyped();
    void ratesChecks_data();
    void ratesChecks();
    void ratesFieldShowsMessageOnlyWhenValidated();
    void balanceChips_data();
    void balanceChips();
    void selectorOffersPositiveRates();
    void selectorWithoutRates_data();
    void selectorWithoutRates();
    void tileShowsCodeAndLock();
    void textsFollowLanguage();

    // account_form_tests.cpp
    void newAccountWithOnlyName();
    void editKeepsIdentityAndStamps();
    void emptyNameSendsNothing();
    void refusedSaveKeepsForm();
    void accountWindowsByRecord();
    void phoneFormSavesFromItsBar();
    void formTextsFollowLanguage();

    // accounts_page_tests.cpp
    void accountsListAndCounts();
    void toggleWaitsForPush();
    void refusedToggleKeepsDialog();
    void storedSortAppliesFromFirstBuild();
    void pageTextsFollowLanguage();

    // account_page_tests.cpp
    void quickActionsOpenLedgerForm_data();
    void quickActionsOpenLedgerForm();
    void firstLoadNewestFirst();
    void bookingUpdatesProfileThroughPush();
    void filesPageAndUnknownPage();
    void phoneShowsOnlySummary();
    void subUserBooksThroughQuickActions();
    void accountPageTextsFollowLanguage();
    void reconnectionKeepsThePlace_data();
    void reconnectionKeepsThePlace();
    void pageSwitchLoadsNothing();

private:
    // QPointer turns null when the widget it tracks is destroyed, so a host deleted elsewhere
    // leaves no dangling pointer here.
    QPointer<QWidget> m_host;
    // QTemporaryDir creates a unique directory when the test object is built and, by default,
    // removes it together with the object.
    QTemporaryDir m_settingsDir;
};
