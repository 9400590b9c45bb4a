#pragma once

#include "shell/toast_card.h"

#include <QFuture>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <memory>

// The workbook writer and the list workbooks of the employees, projects and contractors pages, on
// the offscreen platform over a plain host window. Files go to a temporary Downloads folder and are
// read back with unzip; opened addresses are recorded.
class TestReportsXlsx : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // workbook_writer_tests.cpp
    void sheetNames_data();
    void sheetNames();
    void writerKeepsStylesAndSkipsEmptyTexts();
    void writerCutsOverlongText();

    // list_workbook_tests.cpp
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

private:
    QString downloads() const { return m_root->path() + QStringLiteral("/Downloads"); }
    QStringList downloadedFiles() const;
    QList<ToastCard *> toasts() const;
    // Waits for `completion`, then reads back the one file it saved.
    bool exportedWorkbook(QFuture<void> completion, struct WorkbookContent *content);

    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<QTemporaryDir> m_root;
    QList<QUrl> m_opened;
};
