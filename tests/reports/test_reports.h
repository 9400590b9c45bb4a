#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <memory>

// The PDF page template, the logo, saving files and the preview window, on the offscreen platform
// over a plain host window. Files go to a temporary Downloads folder; opened addresses are recorded.
class TestReports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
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
    void logoFallsBackToDefault_data();
    void logoFallsBackToDefault();

    // save_file_tests.cpp
    void safeFileNames_data();
    void safeFileNames();
    void savingNeverOverwrites();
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

private:
    QString downloads() const { return m_downloadsRoot.path() + QStringLiteral("/Downloads"); }
    QStringList downloadedFiles() const;

    std::unique_ptr<QWidget> m_host;
    QTemporaryDir m_downloadsRoot;
    QList<QUrl> m_opened;
};
