#pragma once

#include <QObject>

// Requests the document store refuses, each with its error and with nothing changed.
class FileRefusalTest : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void refusedUploads_data();
    void refusedUploads();
    void malformedForms_data();
    void malformedForms();
    void refusedDownloads_data();
    void refusedDownloads();
};
