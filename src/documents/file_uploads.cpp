/*
 * Uploads run as a chain. Each public call wraps its paths in a shared Batch, and sendNext takes
 * the first path, checks that it opens, and sends it with the fsPut request. When that request's
 * future finishes, sendNext calls itself with the same batch. The shared pointer keeps the batch
 * alive across the asynchronous callbacks. The three observables carry the current file's name and
 * byte counts and are reset to zero before and after each file; the batch's kind picks which error
 * notices show.
 */
#include "documents/file_uploads.h"

#include "server/notifier.h"
#include "server/request_report.h"
#include "server/server.h"
#include "utils/app_locale.h"

#include <QFile>
#include <QFileInfo>

namespace {

void showFileExists(const QString &name)
{
    const AppLocale locale;
    notifier().success(locale.getLang(QStringLiteral("Bu klasörde aynı adda bir dosya zaten var: "),
                                      QStringLiteral("L650")) +
                           name,
                       locale.getLang(QStringLiteral("Bilgilendirme"), QStringLiteral("L67")),
                       Notifier::kSuccessSeconds);
}

// Why a local file cannot be sent; empty when it can be read.
QString readProblem(const QString &path)
{
    // Opening the file for reading is the only check, and its error text becomes the notice.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
}

} // namespace

FileUploads::FileUploads(Observable<qint64> &total, Observable<qint64> &sent, Observable<QString> &name,
                         QObject *parent)
    : QObject(parent), m_total(total), m_sent(sent), m_name(name)
{}

void FileUploads::uploadPicked(const QStringList &paths, const QString &target)
{
    sendNext(std::make_shared<Batch>(Batch{paths, target, Kind::picked}));
}

void FileUploads::uploadFiles(const QStringList &paths, const QString &target)
{
    sendNext(std::make_shared<Batch>(Batch{paths, target, Kind::dropped}));
}

void FileUploads::attachFiles(const QStringList &paths, const QString &target,
                              std::function<void(const QString &location)> onStored,
                              std::function<void()> onDone)
{
    sendNext(std::make_shared<Batch>(
        Batch{paths, target, Kind::attached, std::move(onStored), std::move(onDone)}));
}

void FileUploads::sendNext(const std::shared_ptr<Batch> &batch)
{
    // An empty batch, including one emptied by its last file, ends by running onDone once.
    if (batch->paths.isEmpty()) {
        if (batch->onDone)
            batch->onDone();
        return;
    }
    const QString path = batch->paths.takeFirst();
    // The name is the last component of the local path, whatever the platform's separator.
    const QString name = QFileInfo(path).fileName();
    resetProgress();
    m_name.set(name);

    if (const QString problem = readProblem(path); !problem.isEmpty()) {
        showReadProblem(batch->kind, name, problem);
        // An unreadable file is skipped at once by a direct call for the next path, without
        // waiting for any request.
        sendNext(batch);
        return;
    }

    const bool dropped = batch->kind == Kind::dropped;
    // Only dropped files get an error notice from this callback; picked and attached failures show
    // none here.
    auto onError = [dropped, name] {
        if (dropped)
            notifier().error(name + QStringLiteral(" dosyası yüklenirken bir hata oluştu."),
                             QStringLiteral("Yükleme Hatası"), {});
    };
    auto onProgress = [this](qint64 sent, qint64 total) {
        m_total.set(total);
        m_sent.set(sent);
    };
    // The file_exists reply shows the name-taken notice; otherwise a string location goes to
    // onStored, which only attach batches set.
    auto onSuccess = [name, batch](const QJsonValue &reply) {
        if (reply == QJsonValue(FsPut::kFileExists))
            showFileExists(name);
        else if (const QJsonValue location = reply.toObject().value(QLatin1String("location"));
                 location.isString() && batch->onStored)
            batch->onStored(location.toString());
    };
    const QFuture<void> done =
        server().fsPut.run(this, FsPut::form(path, batch->target, name), std::move(onError),
                           std::move(onProgress), std::move(onSuccess));
    // The next file starts only after this request's future finishes, whatever its result, so one
    // batch never has two requests running.
    whenFinished(done, this, [this, batch] {
        resetProgress();
        sendNext(batch);
    });
}

void FileUploads::showReadProblem(Kind kind, const QString &name, const QString &problem)
{
    switch (kind) {
    case Kind::picked:
        notifier().error(name + QStringLiteral(" yüklenirken bir hata oluştu: ") + problem,
                         RequestReport::kOopsTitle, {});
        break;
    case Kind::dropped:
        notifier().error(QStringLiteral("Dosya yüklenirken bir hata oluştu: ") + problem,
                         RequestReport::kOopsTitle, {});
        break;
    case Kind::attached: {
        const AppLocale locale;
        notifier().error(
            locale.getLang(QStringLiteral("Dosya yüklenirken bir hata oluştu"), QStringLiteral("L127")) +
                QStringLiteral(": ") + problem,
            locale.getLang(QStringLiteral("Oops!"), QStringLiteral("L333")), {});
        break;
    }
    }
}

void FileUploads::resetProgress()
{
    m_total.set(0);
    m_sent.set(0);
}
