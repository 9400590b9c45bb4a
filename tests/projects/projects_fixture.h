#pragma once

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "test_client.h"
#include "test_service.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <memory>

class MdiController;
class QLineEdit;
struct ProjectModel;
class ResizableWindow;

// The project screens against the real service in this process: a signed-in manager with the push
// channel open, a host window whose layer holds the inner windows, and a recorder in place of the
// system's URL opener. With `useProxy` the program's requests pass a proxy that records them and
// can hold their replies (the push channel tunnels through it).
//
// SEAM(i17): signs the seeded manager in directly (token, user, push channel). Once the shared
// sign-in fixture of tests/support has landed, it takes this part's place.
class ProjectsFixture
{
public:
    explicit ProjectsFixture(bool useProxy = false, const std::function<void(Config &)> &adjust = {});
    ~ProjectsFixture();

    TestService &service() { return *m_service; }
    DelayingProxy &proxy() { return *m_proxy; }
    RequestRecorder &recorder() { return *m_recorder; }
    QWidget *host() const { return m_host.get(); }
    MdiController &windows() const { return *m_windows; }
    const QList<QUrl> &openedUrls() const { return m_opened; }

    // Stops the service; the program's requests then fail. `restartService` brings it back on the
    // same port and data folder.
    void stopService();
    void restartService();

    // Writes through a second connection of the same company, as another user would: the stored
    // record, with the service's "_id".
    QJsonObject write(const QString &collection, const QJsonObject &record, const QJsonObject &extra = {});
    // Every stored record of a collection, archived ones included.
    QJsonArray stored(const QString &collection);
    QJsonObject storedRecord(const QString &id);

    // A stored project of the given currency, read as the program reads it.
    std::shared_ptr<ProjectModel> addProject(const QString &name,
                                             const QString &currency = QStringLiteral("TRY"));
    // A payment of the project to the main account, stored through the ledger action.
    QJsonObject addPayment(const QString &projectId, double value, const QString &currency);

    QList<ResizableWindow *> openWindows() const;
    // The form of the top inner window, when it is a T.
    template<typename T> T *topForm() const;

private:
    void signIn();

    QTemporaryDir m_settingsDir;
    QTemporaryDir m_dataDir;
    std::function<void(Config &)> m_adjust;
    quint16 m_port = 0;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
    std::unique_ptr<QWidget> m_host;
    MdiController *m_windows = nullptr;
    QList<QUrl> m_opened;
    QString m_accountId;
};

#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"

template<typename T> T *ProjectsFixture::topForm() const
{
    const QList<ResizableWindow *> &open = m_windows->windows();
    return open.isEmpty() ? nullptr : qobject_cast<T *>(open.constLast()->page());
}

// Types `text` into a one-line input as a user's edit (QTest's key clicks take ASCII only).
void typeText(QLineEdit *edit, const QString &text);

// Stops a test when the condition does not come true in time (QTRY in a helper).
bool waitFor(const std::function<bool()> &condition, int timeoutMs = 5000);
