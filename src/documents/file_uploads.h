#pragma once

#include "utils/observable.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// Sends local files into a folder of the document store, one request at a time per batch, and
// reports the running request's progress. A file that cannot be read is reported and skipped; a
// refused one is reported by the request; either way the next file of the batch follows. The stored
// files show when the service pushes their records.
class FileUploads : public QObject
{
    Q_OBJECT
public:
    FileUploads(Observable<qint64> &total, Observable<qint64> &sent, Observable<QString> &name,
                QObject *parent = nullptr);

    // Files chosen in the file-open dialog, in the dialog's order.
    void uploadPicked(const QStringList &paths, const QString &target);
    // Dropped files, in the order of the drop.
    void uploadFiles(const QStringList &paths, const QString &target);
    // Files picked for an attachment strip: each stored file's address goes to `onStored`, and
    // `onDone` runs once after the last file.
    void attachFiles(const QStringList &paths, const QString &target,
                     std::function<void(const QString &location)> onStored, std::function<void()> onDone);

private:
    enum class Kind { picked, dropped, attached };

    struct Batch
    {
        QStringList paths;
        QString target;
        Kind kind = Kind::picked;
        std::function<void(const QString &location)> onStored{};
        std::function<void()> onDone{};
    };

    void sendNext(const std::shared_ptr<Batch> &batch);
    static void showReadProblem(Kind kind, const QString &name, const QString &problem);
    void resetProgress();

    Observable<qint64> &m_total;
    Observable<qint64> &m_sent;
    Observable<QString> &m_name;
};
