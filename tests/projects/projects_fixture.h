#pragma once

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "sign_in_fixture.h"
#include "test_client.h"
#include "test_service.h"
#include "wait_helpers.h"

#include "server/record_id_index.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"

#include <QJsonObject>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class DeleteConfirmDialog;
class QLineEdit;
struct ProjectModel;

// The project screens against the real service in this process: the program signed in as a
// registered company's manager (the shared sign-in fixture), its home frame holding the inner
// windows, and a recorder in place of the system's URL opener. With `useProxy` the program's
// requests pass a proxy that records them and can hold their replies.
class ProjectsFixture
{
public:
    explicit ProjectsFixture(bool useProxy = false);
    ~ProjectsFixture();

    TestService &service() { return m_signIn.service(); }
    DelayingProxy &proxy() { return m_signIn.proxy(); }
    RequestRecorder &recorder() { return m_signIn.recorder(); }
    // The home frame: the parent of the pages under test and the layer of the inner windows.
    QWidget *host() const;
    const QString &domain() const { return m_signIn.company().domain; }
    const QList<QUrl> &openedUrls() const { return m_opened; }

    // From here on the program finds no service at its address: its requests fail as with a
    // stopped service (the push channel stays open).
    void cutOffService();
    // Ends the program's push channel as a dropped connection would; it connects again shortly.
    void dropPushChannel();

    // Writes through a second connection of the same company, as another user would: the stored
    // record, with the service's "_id".
    QJsonObject write(const QString &collection, const QJsonObject &record, const QJsonObject &extra = {});
    TestClient::Reply run(const QString &action, const QJsonObject &data);
    // Every stored record of a collection, archived ones included.
    QJsonArray stored(const QString &collection);
    QJsonObject storedRecord(const QString &id);
    // Stores a record as it stands, without a push.
    void seed(const QJsonObject &record);

    // A stored project of the given currency, read as the program reads it.
    std::shared_ptr<ProjectModel> addProject(const QString &name,
                                             const QString &currency = QStringLiteral("TRY"));
    // A payment of the project to an account, stored through the ledger action.
    QJsonObject addPayment(const QString &projectId, double value, const QString &currency);

    QList<ResizableWindow *> openWindows() const { return mdiController().windows(); }
    // The form of the top inner window, when it is a T.
    template<typename T> T *topForm() const
    {
        const QList<ResizableWindow *> &open = mdiController().windows();
        return open.isEmpty() ? nullptr : qobject_cast<T *>(open.constLast()->page());
    }

private:
    SignInFixture m_signIn;
    QList<QUrl> m_opened;
    QString m_accountId;
};

// Types `text` into a one-line input as a user's edit (QTest's key clicks take ASCII only).
void typeText(QLineEdit *edit, const QString &text);

// The delete confirmation once it shows (null when none does within five seconds).
DeleteConfirmDialog *openDeleteDialog();

// The ids of an observable record list's records, in order.
QStringList recordIds(const auto &list)
{
    QStringList result;
    for (const auto &record : list.value())
        result.append(recordId(*record));
    return result;
}

// The keys of the named queries the program has sent, in order.
QStringList balanceQueries(const RequestRecorder &recorder);
