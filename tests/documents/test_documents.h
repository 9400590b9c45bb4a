/*
 * Declares the one Qt test class for the documents area, with its test slot bodies split over
 * several source files by topic. QtTest runs the private slots as test functions. initTestCase
 * runs once before all of them, init before each test and cleanup after each. A slot with a _data
 * partner runs once per row that the partner adds.
 */
#pragma once

#include <QObject>

class TestDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test. It points user-scope settings at a temporary folder so that tests
    // never touch real settings.
    void initTestCase();
    void init();
    // Runs after every test and after each data row of a data-driven test, so widgets left behind
    // by one test are gone before the next.
    void cleanup();

    // entry_text_tests.cpp
    void fileSize_data();
    void fileSize();
    void itemCounts();
    void entryTitle_data();
    void entryTitle();
    void breadcrumbLinks_data();
    void breadcrumbLinks();
    void treeKeepsViewOrderAndRoot();

    // load_tests.cpp
    void startCreatesRootThenLists_data();
    void startCreatesRootThenLists();
    void listingShowsRowsInViewOrder();
    void unreadableRecordLeavesEmptyExplorer();
    void refusedRootGivesEmptyExplorer();
    void pushDuringListingShownAfterIt();
    void listsAgainAfterReconnection();
    void projectPageShowsItsFolder();

    // navigation_tests.cpp
    void foldersOpenAndBreadcrumbsLeadBack();
    void textsFollowLanguage();

    // live_update_tests.cpp
    void pushesFollowWritesOfAnotherUser();
    void twoExplorersShareOnePush();

    // upload_tests.cpp
    void pickedFileReadsBackUnchanged();
    void threePickedFilesGoOneByOne();
    void cancelledPickSendsNothing();
    void unreadablePickedFileIsNotSent();
    void droppedFilesGoOneByOneIntoFolder();
    void dropOnListGoesToShownFolder();
    void failingDroppedFilesDoNotStopTheRest();

    // operation_tests.cpp
    void newFolderSendsNameAndColour_data();
    void newFolderSendsNameAndColour();
    void subUserFoldersFollowTheirKeys_data();
    void subUserFoldersFollowTheirKeys();
    void renameSendsTypedName_data();
    void renameSendsTypedName();
    void moveByCutAndPaste();
    void deleteAsksAndFollowsPush_data();
    void deleteAsksAndFollowsPush();
    void folderColourFollowsPush();
    void entryMenus_data();
    void entryMenus();
    void tapPreviewsPicturesAndPdfs_data();
    void tapPreviewsPicturesAndPdfs();
    void openLinkOnlyWebAddresses_data();
    void openLinkOnlyWebAddresses();
    void downloadWithoutProgramSavesAndSays();
    void longPressAndMenuKeyOpenMenu();

    // strip_tests.cpp
    void stripCreatesItsFolderAtStart();
    void stripReportsWholeList();
    void stripSkipsUnreadableAndTakenFiles();
    // Adds the address, title and fileName rows that stripCardNames fetches with QFETCH.
    void stripCardNames_data();
    void stripCardNames();
    void stripTextsFollowLanguage();
    // QtTest runs the slots in the order they are declared here, so this slot runs last even
    // though its body comes earlier in its source file.
    void readOnlyStripOpensOnlyWebAddresses();
};
