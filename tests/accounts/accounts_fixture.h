#pragma once

#include "delaying_proxy.h"
#include "english_tables.h"
#include "request_recorder.h"
#include "sign_in_fixture.h"
#include "test_client.h"
#include "test_service.h"
#include "wait_helpers.h"

#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"

#include <QJsonObject>

#include <functional>
#include <memory>

struct AccountModel;

// The account screens against the real service in this process: the program signed in as a
// registered company's manager (the shared sign-in fixture), whose requests pass a proxy that
// records them, and whose home frame holds the inner windows.
class AccountsFixture
{
public:
    AccountsFixture();
    ~AccountsFixture();

    TestService &service() { return m_signIn.service(); }
    RequestRecorder &recorder() { return m_signIn.recorder(); }
    DelayingProxy &proxy() { return m_signIn.proxy(); }
    QWidget *host() const;
    const QString &userId() const { return m_signIn.company().userId; }
    const QString &domain() const { return m_signIn.company().domain; }

    // The requests of one action the program has sent since the last `recorder().clear()`.
    QList<RecordedRequest> requests(const QString &action);
    // The variables of the "collection.filter" requests sent with `variable` among them: one view's
    // loads, apart from those of the home's dashboard, which reloads on the same pushes.
    QList<QJsonObject> loadVars(const QString &variable);
    // From here on the program finds no service at its address (the push channel stays open).
    void cutOffService();

    // Writes through a second connection of the same company, as another user would: the stored
    // record.
    QJsonObject write(const QString &collection, const QJsonObject &record, const QJsonObject &extra = {});
    QJsonObject storedRecord(const QString &id);
    // Every record of a "collection.filter" as the service answers it (all pages).
    QJsonArray filtered(const QString &collection, const QString &query, const QJsonObject &vars);
    // Archives ledger records through a second connection; false when refused.
    bool archiveLedger(const QStringList &ids);
    void seed(const QJsonObject &record);

    // The main account without a name or description, A (passive) and B (default "USD", brought to
    // {USD -1200} by a payment to the general expenses); waits until the program's list holds them.
    void addAccountsAB();
    QString accountA() const { return m_a; }
    QString accountB() const { return m_b; }
    // The program's own instance of an account; null when its list has none.
    static std::shared_ptr<AccountModel> listed(const QString &id);

    QList<ResizableWindow *> openWindows() const { return mdiController().windows(); }
    template<typename T> T *topForm() const
    {
        const QList<ResizableWindow *> &open = mdiController().windows();
        return open.isEmpty() ? nullptr : qobject_cast<T *>(open.constLast()->page());
    }

private:
    SignInFixture m_signIn;
    QString m_a;
    QString m_b;
};
