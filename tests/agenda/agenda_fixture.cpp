/*
 * Sets up and tears down the agenda tests' world. Settings go in a temporary directory, the local
 * store is emptied, and the service is reached only through a delaying proxy whose traffic a
 * recorder keeps. The service company's user is signed in, and a 1280 × 900 layer hosts inner
 * windows. The destructor undoes all of this and deletes any inner windows left open.
 */
#include "agenda_fixture.h"

#include "agenda/agenda_items_add.h"
#include "agenda/default_agenda.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/mdi/resizable_window.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QSettings>
#include <QTest>

AgendaFixture::AgendaFixture(bool withPushes)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    LocalDB::instance().store().clear();
    service = std::make_unique<TestService>();
    // The order matters: the proxy needs the service's address and the recorder needs the proxy.
    // The program is pointed at the proxy, so every request can be recorded, delayed or held.
    proxy = std::make_unique<DelayingProxy>(service->url());
    recorder = std::make_unique<RequestRecorder>(*proxy);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(proxy->url(), &error));
    setSessionToken(QString::fromLatin1(service->token()));
    setCurrentUserId(service->company().userId);
    deviceType().set(DeviceType::desktop);
    layer.resize(1280, 900);
    mdi.setLayer(&layer);
    installMdiController(&mdi);
    layer.show();
    if (withPushes)
        startSocket();
}

AgendaFixture::~AgendaFixture()
{
    stopSocket();
    setSessionToken(QString());
    for (ResizableWindow *window : mdi.windows())
        delete window;
    LocalDB::instance().store().clear();
}

void AgendaFixture::seed(QJsonObject entry, const QString &agenda)
{
    const QString id = entry.value("_id").toString();
    // The key is the part of _id after its first slash: agenda_items/red gives red.
    entry.insert("_key", id.section('/', 1));
    entry.insert("agenda_id", agenda);
    service->seed(service->company().domain, entry);
}

DefaultAgenda *AgendaFixture::calendar(const QString &agenda)
{
    auto *calendar = new DefaultAgenda(agenda);
    calendar->resize(1000, 760);
    calendar->show();
    if (!QTest::qWaitForWindowExposed(calendar))
        qWarning("the calendar is not shown");
    // Any collection.filter recorded so far ends this wait, and the extra 100 ms lets its reply be
    // applied.
    if (!QTest::qWaitFor([&] { return recorder->actions().contains("collection.filter"); }))
        qWarning("the calendar asked for no records");
    QTest::qWait(100);
    return calendar;
}

QList<QJsonObject> AgendaFixture::sentRecords() const
{
    QList<QJsonObject> records;
    for (const RecordedRequest &request : recorder->requests())
        if (request.action == "record.new")
            records.append(request.data.value("record").toObject());
    return records;
}

AgendaItemsAdd *AgendaFixture::openForm() const
{
    // Returns null when no inner window is open, or when the last one's page is not an entry form.
    if (mdi.windows().isEmpty())
        return nullptr;
    return qobject_cast<AgendaItemsAdd *>(mdi.windows().last()->page());
}
