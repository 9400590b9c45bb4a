#pragma once

#include <QObject>
#include <QTemporaryDir>

// The SQLite store's schema: a data folder written before the indexed members had columns of
// their own opens with every record found by the narrowed conditions, and rewriting a record
// keeps its columns in step with its document, also when the writer names what it changed.
// The service's own membership tests find what they match, however many values they hold.
class StoreSchemaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void findsRecordsOfOlderFolder_data();
    void findsRecordsOfOlderFolder();
    void membershipTests_data();
    void membershipTests();
    void rewritesKeepColumnsInStep();
    void rewriteOfNamedMembers_data();
    void rewriteOfNamedMembers();

private:
    QString m_path;
    QTemporaryDir m_dir;
};
