/*
 * Declares the report test class, whose slots are spread over several source files, one group per
 * file as marked, all sharing one fixture. QtTest runs initTestCase once, then init before and
 * cleanup after every slot, and each _data slot feeds its rows to the slot of the same name.
 */
#pragma once

#include <QFuture>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <memory>

// The PDF page template, the logo, saving files, the preview window and the workbooks, on the
// offscreen platform over a plain host window. Files go to a temporary Downloads folder; opened
// addresses are recorded.
class TestReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once; the URL handler it installs captures this and answers true, so every open request
    // counts as handled and is only recorded.
    void initTestCase();
    void init();
    void cleanup();

    // document_tests.cpp
    void templateDocumentPages();
    void pageNumbersAndEmptyFooterText_data();
    void pageNumbersAndEmptyFooterText();
    void splittingBoxRepeatsHeaderRow();
    void keptTogetherBoxMovesWhole();

    // markdown_tests.cpp
    void markdownRows_data();
    void markdownRows();
    void markdownAlignsRows();

    // logo_tests.cpp
    void storedLogoIsUsed();
    void defaultLogoShowsOnPaper();
    void logoFallsBackToDefault_data();
    void logoFallsBackToDefault();

    // save_file_tests.cpp
    void safeFileNames_data();
    void safeFileNames();
    void savingNeverOverwrites();
    void savedFileWithoutProgram();
    void savingFails_data();
    void savingFails();

    // preview_tests.cpp
    void downloadNames_data();
    void downloadNames();
    void generatedDocumentShowsPages();
    void previewFailures_data();
    void previewFailures();
    void storedPdfShowsAndDownloads();
    void missingStoredPdfFailsAndDownloadReports();
    void imagePreviewZoomsAndDownloads();
    void closingDuringGenerationWritesNothing();
    void sharedFileOutlivesPreview();
    void dialogGeometryAndClickOutside();

    // workbook_writer_tests.cpp
    void sheetNames_data();
    void sheetNames();
    void writerKeepsStylesAndSkipsEmptyTexts();
    void writerCutsOverlongText();

    // workbook_list_tests.cpp
    void headerRows_data();
    void headerRows();
    void employeeRows_data();
    void employeeRows();
    void balanceCells_data();
    void balanceCells();
    void workbookHoldsOneSheetNamedAfterTitle_data();
    void workbookHoldsOneSheetNamedAfterTitle();
    void emptyListWritesNothing();
    void secondExportGetsNumberedName();
    void failingWriterShowsToastAndSavesNothing();
    void largeExportLeavesUiThreadFree();
    void balanceSigns_data();
    void balanceSigns();

    // statement_tests.cpp
    void workSummaries_data();
    void workSummaries();
    void hourTotalsAndTable();
    void unreadableTimeFailsStatement();
    void statementPdfOfBookedRecords();
    void longStatementSpillsToSecondPage();
    void emptyStatement();
    void statementWorkbookOfBookedRecords();

    // statement_dialog_tests.cpp
    void dialogStartsOnCurrentMonth_data();
    void dialogStartsOnCurrentMonth();
    void pickersKeepStartBeforeEnd();
    void failedFetchKeepsDialog();
    void busyDialogIgnoresInputAndClosesOutside();

    // project_summary_tests.cpp
    void expenseFigures();
    void timesheetFigures();
    void timeTexts_data();
    void timeTexts();
    void durationFigures_data();
    void durationFigures();
    void contractorFigures();
    void summaryPdfOfUsdProject();
    void longSummaryRunsOverPages();
    void unreadableTimeFailsSummary();

    // proposal_tests.cpp
    void proposalPdf_data();
    void proposalPdf();
    void longProposalRepeatsItemHeader();
    void proposalWithoutDateFails();

private:
    // The folder sits below the temporary directory and is removed by init, so it exists only once
    // something saves into it; emptyListWritesNothing relies on that.
    QString downloads() const { return m_downloadsRoot.path() + QStringLiteral("/Downloads"); }
    // Plain file names only, sorted by name, so tests can compare them with an ordered list.
    QStringList downloadedFiles() const;
    // Waits for a list workbook's completion, then reads back the one file it saved.
    bool exportedWorkbook(QFuture<void> completion, struct WorkbookContent *content);

    // Recreated by init and reset in cleanup before deleteTopLevelWidgets, so no test sees another
    // test's window.
    std::unique_ptr<QWidget> m_host;
    // QTemporaryDir deletes its directory and everything in it when the test object is destroyed.
    QTemporaryDir m_downloadsRoot;
    // Filled by the handler from initTestCase and cleared by init; tests compare it to see which
    // saved files were opened.
    QList<QUrl> m_opened;
};
