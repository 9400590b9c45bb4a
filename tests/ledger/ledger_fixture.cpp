/*
 * Builds the ledger test fixture on FormFixture. The constructor seeds a domain with two projects,
 * a contractor, its two project links, an employee and a bank account. The helpers then reach the
 * form of the last opened window and wait for it to start. They also write ledger records through
 * a client of the running service, read records straight from its store, and filter the actions
 * the recorder saw.
 */
#include "ledger_fixture.h"

#include "store/record_store.h"
#include "test_client.h"

#include "shell/mdi/resizable_window.h"

#include <QTest>

LedgerFixture::LedgerFixture()
    : FormFixture(
          [](TestService &service, const QString &domain) {
              // Binds the service and domain once, so each seed below names only the id and its
              // fields.
              const auto seed = [&](const QString &id, const QJsonObject &record) {
                  seedRecord(service, domain, id, record);
              };
              seed("projects/P1", {{"name", "merkez bina"}, {"default_currency", "EUR"}});
              seed("projects/P2", {{"name", "depo"}});
              seed("contractors/C1", {{"name", "usta yapı"}});
              seed("project_contractors/L1",
                   {{"project_id", "projects/P1"}, {"contractor_id", "contractors/C1"}});
              seed("project_contractors/L2",
                   {{"project_id", "projects/P2"}, {"contractor_id", "contractors/C1"}});
              seed("employees/E1", {{"name", "ayşe demir"}, {"default_currency", "TRY"}});
              seed("accounts/A1", {{"name", "banka"}, {"default_currency", "TRY"}});
          },
          QSize(1280, 800))
{}

LedgerFormView *LedgerFixture::lastForm() const
{
    ResizableWindow *window = lastWindow();
    return window ? qobject_cast<LedgerFormView *>(window->page()) : nullptr;
}

bool LedgerFixture::settle(LedgerFormView *form)
{
    if (!form)
        return false;
    // The form starts once its window has popped in; its first-frame step runs on the next turn
    // of the event loop.
    if (!QTest::qWaitFor([form] { return form->isVisible(); }, 5000))
        return false;
    // A short extra wait lets the first-frame step, queued once the form became visible, actually
    // run.
    QTest::qWait(20);
    return true;
}

QJsonObject LedgerFixture::storeLedger(const QJsonObject &record)
{
    TestClient client(m_service->url(), m_service->token());
    const TestClient::Reply reply = client.run(
        "record.new",
        {{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{record.value("date")}}});
    return reply.object();
}

QJsonObject LedgerFixture::stored(const QString &id)
{
    const std::unique_ptr<StoreTransaction> transaction = m_service->service().store().begin();
    // Splits the id at its first slash, so "projects/P1" reads key P1 of collection projects in
    // the fixture's domain. A record that is not found answers an empty object.
    return transaction->get({m_domain, id.section(u'/', 0, 0), id.section(u'/', 1)}).value_or(QJsonObject());
}

QStringList LedgerFixture::formActions() const
{
    QStringList actions = m_recorder->actions();
    actions.removeAll(QStringLiteral("fs.mkdir"));
    return actions;
}
