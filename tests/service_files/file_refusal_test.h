#pragma once

#include "test_service.h"

#include <QObject>

// Requests the document store refuses, each with its error and with nothing changed.
class FileRefusalTest : public QObject
{
    Q_OBJECT

private slots:
    // Stops the service that the rows of the tables below shared.
    void cleanupTestCase() { m_rows.stop(); }
    void refused_data();
    void refused();
    void refusedUploads_data();
    void refusedUploads();
    void malformedForms_data();
    void malformedForms();
    void refusedDownloads_data();
    void refusedDownloads();

private:
    static constexpr qint64 FileCap = 1024;
    // The service the rows of a table share, each on companies of their own.
    SharedTestService m_rows{[](Config &config) { config.maxFileBytes = FileCap; }};
};
