#pragma once

#include "utils/observable.h"

#include <QObject>
#include <QStringList>

#include <functional>

class FileUploads;

// The state of one attachment strip: its working list of addresses (a copy of the links it was given),
// the folder its uploads go to and the progress of the running upload. Every change of the list is
// reported whole to `onChanged`.
class LinkExplorerState : public QObject
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QStringList &links)>;

    // With a `directory` ("/ledger_expenses") the strip's own folder, the directory and the start time
    // "yyyyMMddHHmmss", is created at once, whether or not anything is uploaded.
    LinkExplorerState(const QStringList &links, const QString &directory, OnChanged onChanged,
                      QObject *parent = nullptr);
    ~LinkExplorerState() override;

    const QStringList &linkList() const { return m_linkList; }
    const QString &uploadDirectory() const { return m_uploadDirectory; }
    Observable<qint64> &uploadTotal() { return m_uploadTotal; }
    Observable<qint64> &uploadSent() { return m_uploadSent; }
    Observable<QString> &uploadName() { return m_uploadName; }

    // Sends the local files one after another into the strip's folder; each stored file's address is
    // added and reported, and the list is reported once more after the last file.
    void upload(const QStringList &paths);
    // Takes the first occurrence of `address` out of the list and reports the list.
    void remove(const QString &address);

Q_SIGNALS:
    void linksChanged();

private:
    void report();

    QStringList m_linkList;
    QString m_uploadDirectory;
    OnChanged m_onChanged;
    Observable<qint64> m_uploadTotal{0};
    Observable<qint64> m_uploadSent{0};
    Observable<QString> m_uploadName;
    FileUploads *m_uploads;
};
