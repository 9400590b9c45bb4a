#pragma once

#include "../server/recording_notifier.h"

#include "delaying_proxy.h"
#include "heard_changes.h"
#include "request_recorder.h"
#include "test_client.h"
#include "test_service.h"

#include "documents/file_picker.h"
#include "records/file_system_model.h"
#include "shell/controls/url_opener.h"
#include "utils/global_state.h"

#include <QObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// The documents page's root folder.
inline const QString kRoot = QStringLiteral("/corvana/home");

class FileExplorer;

// A picker that hands over a fixed choice: `choices`, else `choice` alone, else nothing.
class FixedFilePicker final : public FilePicker
{
public:
    std::optional<QString> choice;
    QStringList choices;
    int asked = 0;

    QStringList pickFiles(QWidget *) override
    {
        ++asked;
        if (!choices.isEmpty())
            return choices;
        return choice ? QStringList{*choice} : QStringList{};
    }
};

// Stands in for the system's opening of addresses for its lifetime, keeping what it was handed.
struct OpenedUrls
{
    QList<QUrl> urls;

    OpenedUrls()
    {
        UrlOpener::setHandler([this](const QUrl &url) {
            urls.append(url);
            return true;
        });
    }
    ~OpenedUrls() { UrlOpener::setHandler({}); }
    OpenedUrls(const OpenedUrls &) = delete;
    OpenedUrls &operator=(const OpenedUrls &) = delete;
};

// The explorer against the real service: its requests go through a recording proxy, the pushes
// through the proxy's tunnel; a second connection (`writer`) changes the store as another user would.
class DocumentsFixture
{
public:
    explicit DocumentsFixture(const std::function<void(Config &)> &adjust = {});
    ~DocumentsFixture();

    TestService &service() { return *m_service; }
    // Stops the service for good: every later request fails.
    void stopService() { m_service.reset(); }
    DelayingProxy &proxy() { return *m_proxy; }
    RequestRecorder &recorder() { return *m_recorder; }
    TestClient &writer() { return m_writer; }
    RecordingNotifier &notifier() { return m_notifier; }
    FixedFilePicker &picker() { return m_picker; }
    QTemporaryDir &files() { return m_files; }

    // Writes through the second connection and answers the written entry (failing the test on an error).
    QJsonObject mkdir(const QString &directory, const QString &name);
    QJsonObject putFile(const QString &directory, const QString &name, const QByteArray &content);
    QJsonObject move(const QString &directory, const QString &name, const QString &target,
                     const QString &newName = {});
    void remove(const QString &directory, const QString &name);
    // Makes every level of `path`.
    void makePath(const QString &path);
    // A local file of the given content in a temporary folder.
    QString localFile(const QString &name, const QByteArray &content);

    // Waits until the push of the last write has arrived, so that an explorer shown next does not
    // receive it.
    bool waitForPushes();
    // The entries pushed since the fixture was made.
    const HeardChanges<FileSystemModel> &heard() const { return m_heard; }
    // Shows an explorer and waits for its listing to end.
    FileExplorer *showExplorer(const QString &directory = {});

    // The requests of one action, in order.
    QList<RecordedRequest> requestsOf(const QString &action) const;

private:
    QJsonObject checked(const TestClient::Reply &reply);

    QString m_lastWritten;
    HeardChanges<FileSystemModel> m_heard{fileSystemChanges()};
    RecordingNotifier m_notifier;
    FixedFilePicker m_picker;
    QTemporaryDir m_files;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
    TestClient m_writer;
};

// Row texts of an explorer's list.
QStringList titlesOf(FileExplorer *explorer);
QStringList subtitlesOf(FileExplorer *explorer);
// The centre of a row in the list's viewport.
QPoint rowCentre(FileExplorer *explorer, int row);
// Taps a row of the list.
void tapRow(FileExplorer *explorer, int row);
// The confirmation dialog shown last, waiting for it a little; null when none shows.
class CustomConfirmDialog;
CustomConfirmDialog *shownDialog();
// Row of the entry titled `title`; -1 when none.
int rowTitled(FileExplorer *explorer, const QString &title);
