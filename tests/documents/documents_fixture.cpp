/*
 * Runs the documents page against a real test service, with the app's requests going through a
 * delaying, recording proxy and a second client (`m_writer`) writing straight to the service. The
 * constructor points the app at the proxy, signs it in and waits for its push socket to
 * authenticate. Each write records the written id, so waitForPushes can hold off until that push
 * has arrived before showExplorer opens a window and waits for its first listing. The free helpers
 * read and tap rows of a shown explorer and find a visible confirmation dialog.
 */
#include "documents_fixture.h"

#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/folder_contents_model.h"
#include "documents/folder_list_view.h"
#include "push/push_hub.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "service.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QFile>
#include <QTest>

// The initializers rely on the header declaring m_service, m_proxy, m_recorder and m_writer in
// that order. The writer uses the service's own address and token, so its requests never pass the
// proxy and are not recorded.
DocumentsFixture::DocumentsFixture(const std::function<void(Config &)> &adjust)
    : m_service(std::make_unique<TestService>(adjust)),
      m_proxy(std::make_unique<DelayingProxy>(m_service->url())),
      m_recorder(std::make_unique<RequestRecorder>(*m_proxy)), m_writer(m_service->url(), m_service->token())
{
    // The fixture's picker is installed for the app, which receives its choices in place of a
    // system dialog.
    FilePicker::install(&m_picker);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
    setSessionToken(QString::fromLatin1(m_service->token()));
    setCurrentUserId(m_service->company().userId);
    startSocket();
    const QString domain = m_service->company().domain;
    // Waits up to 10 s until the service counts exactly one authenticated push connection for the
    // company's domain.
    QTRY_VERIFY_WITH_TIMEOUT(m_service->service().pushHub().authenticatedCount(domain) == 1, 10000);
}

// Stops the socket before the service member is destroyed, and removes the picker pointer because
// m_picker dies with the fixture.
DocumentsFixture::~DocumentsFixture()
{
    stopSocket();
    FilePicker::install(nullptr);
    setSessionToken(QString());
}

// A non-200 status or an "error" key only logs a warning and leaves m_lastWritten as it was; a
// success stores the entry's `_id`. The reply object is returned either way.
QJsonObject DocumentsFixture::checked(const TestClient::Reply &reply)
{
    const QJsonObject object = reply.object();
    if (reply.status != 200 || object.contains(QStringLiteral("error")))
        qWarning().noquote() << "write failed:" << reply.status << reply.body;
    else
        m_lastWritten = object.value(QStringLiteral("_id")).toString();
    return object;
}

// True at once when nothing has been written; otherwise it waits, with qWaitFor's default timeout,
// until the last heard record is the last written one. Earlier heard records are not checked.
bool DocumentsFixture::waitForPushes()
{
    return m_lastWritten.isEmpty() || QTest::qWaitFor([&] {
               return !m_heard.records().isEmpty() && recordId(*m_heard.records().last()) == m_lastWritten;
           });
}

QJsonObject DocumentsFixture::mkdir(const QString &directory, const QString &name)
{
    return checked(m_writer.run(QStringLiteral("fs.mkdir"), {{"directory", directory}, {"name", name}}));
}

QJsonObject DocumentsFixture::putFile(const QString &directory, const QString &name,
                                      const QByteArray &content)
{
    // The content is sent as a Base64 string.
    return checked(m_writer.run(
        QStringLiteral("fs.base64"),
        {{"directory", directory}, {"name", name}, {"base64", QString::fromLatin1(content.toBase64())}}));
}

QJsonObject DocumentsFixture::move(const QString &directory, const QString &name, const QString &target,
                                   const QString &newName)
{
    QJsonObject data{{"directory", directory}, {"name", name}, {"target_directory", target}};
    // `new_name` is sent only when a new name is given.
    if (!newName.isEmpty())
        data.insert("new_name", newName);
    return checked(m_writer.run(QStringLiteral("fs.mv"), data));
}

void DocumentsFixture::remove(const QString &directory, const QString &name)
{
    checked(m_writer.run(QStringLiteral("fs.rm"), {{"directory", directory}, {"name", name}}));
}

// Creates the path one level at a time. For "a//b/" the empty pieces are skipped: mkdir ("/", "a")
// and then ("/a", "b"). Errors, such as a level that already exists, are ignored; only a success
// updates m_lastWritten.
void DocumentsFixture::makePath(const QString &path)
{
    QString parent = QStringLiteral("/");
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const TestClient::Reply reply =
            m_writer.run(QStringLiteral("fs.mkdir"), {{"directory", parent}, {"name", segment}});
        if (reply.errorCode().isEmpty())
            m_lastWritten = reply.object().value(QStringLiteral("_id")).toString();
        // The root case keeps the parent from becoming "//a".
        parent = (parent == QStringLiteral("/") ? QString() : parent) + QLatin1Char('/') + segment;
    }
}

// Writes into the fixture's temporary folder, truncating any earlier file of that name. A failed
// open or short write only warns, and the path is returned anyway.
QString DocumentsFixture::localFile(const QString &name, const QByteArray &content)
{
    const QString path = m_files.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning() << "cannot write" << path;
    return path;
}

// The explorer has no parent, so the caller owns it. Each wait only warns when it times out, and
// the explorer is returned anyway.
FileExplorer *DocumentsFixture::showExplorer(const QString &directory)
{
    if (!waitForPushes())
        qWarning() << "the pushes of the writes did not arrive";
    auto *explorer = new FileExplorer(directory);
    explorer->resize(640, 560);
    explorer->show();
    if (!QTest::qWaitForWindowExposed(explorer))
        qWarning() << "explorer not exposed";
    // Waits up to 10 s for the state to have started and to have no listing under way.
    if (!QTest::qWaitFor([&] { return explorer->state().isStarted() && !explorer->state().isListing(); },
                         10000))
        qWarning() << "the listing did not end";
    return explorer;
}

QList<RecordedRequest> DocumentsFixture::requestsOf(const QString &action) const
{
    QList<RecordedRequest> found;
    // Keeps the recorder's order.
    for (const RecordedRequest &request : m_recorder->requests()) {
        if (request.action == action)
            found.append(request);
    }
    return found;
}

QStringList titlesOf(FileExplorer *explorer)
{
    QStringList titles;
    const FolderContentsModel &model = explorer->state().folderContents();
    // Reads rows through the model's display role, not the view, so rows scrolled out of sight are
    // included.
    for (int row = 0; row < model.rowCount(); ++row)
        titles.append(model.index(row).data().toString());
    return titles;
}

QStringList subtitlesOf(FileExplorer *explorer)
{
    QStringList subtitles;
    const FolderContentsModel &model = explorer->state().folderContents();
    for (int row = 0; row < model.rowCount(); ++row)
        subtitles.append(model.index(row).data(FolderContentsModel::SubtitleRole).toString());
    return subtitles;
}

QPoint rowCentre(FileExplorer *explorer, int row)
{
    FolderListView *list = explorer->list();
    // Column 0's rectangle, in viewport coordinates, which is what the click in tapRow expects.
    return list->visualRect(list->model()->index(row, 0)).center();
}

void tapRow(FileExplorer *explorer, int row)
{
    QTest::mouseClick(explorer->list()->viewport(), Qt::LeftButton, {}, rowCentre(explorer, row));
}

int rowTitled(FileExplorer *explorer, const QString &title)
{
    // indexOf gives -1 when no row has that title.
    return int(titlesOf(explorer).indexOf(title));
}

// Polls every application widget for up to 3 s. If several dialogs are visible, the last one in
// allWidgets order is kept; when none shows, it warns and returns nullptr.
CustomConfirmDialog *shownDialog()
{
    CustomConfirmDialog *found = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget *widget : QApplication::allWidgets()) {
                if (auto *dialog = qobject_cast<CustomConfirmDialog *>(widget); dialog && dialog->isVisible())
                    found = dialog;
            }
            return found != nullptr;
        },
        3000);
    if (!shown)
        qWarning("no confirmation showed");
    return found;
}
