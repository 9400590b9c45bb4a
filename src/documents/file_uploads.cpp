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

void FileUploads::uploadPicked(const QString &path, const QString &target)
{
    sendNext(std::make_shared<Batch>(Batch{{path}, target, false}));
}

void FileUploads::uploadFiles(const QStringList &paths, const QString &target)
{
    sendNext(std::make_shared<Batch>(Batch{paths, target, true}));
}

void FileUploads::sendNext(const std::shared_ptr<Batch> &batch)
{
    if (batch->paths.isEmpty())
        return;
    const QString path = batch->paths.takeFirst();
    // The name is the last component of the local path, whatever the platform's separator.
    const QString name = QFileInfo(path).fileName();
    resetProgress();
    m_name.set(name);

    if (const QString problem = readProblem(path); !problem.isEmpty()) {
        notifier().error(batch->dropped ? QStringLiteral("Dosya yüklenirken bir hata oluştu: ") + problem
                                        : name + QStringLiteral(" yüklenirken bir hata oluştu: ") + problem,
                         RequestReport::kOopsTitle, {});
        sendNext(batch);
        return;
    }

    const bool dropped = batch->dropped;
    auto onError = [dropped, name] {
        if (dropped)
            notifier().error(name + QStringLiteral(" dosyası yüklenirken bir hata oluştu."),
                             QStringLiteral("Yükleme Hatası"), {});
    };
    auto onProgress = [this](qint64 sent, qint64 total) {
        m_total.set(total);
        m_sent.set(sent);
    };
    auto onSuccess = [name](const QJsonValue &reply) {
        if (reply == QJsonValue(FsPut::kFileExists))
            showFileExists(name);
    };
    const QFuture<void> done =
        server().fsPut.run(this, FsPut::form(path, batch->target, name), std::move(onError),
                           std::move(onProgress), std::move(onSuccess));
    whenFinished(done, this, [this, batch] {
        resetProgress();
        sendNext(batch);
    });
}

void FileUploads::resetProgress()
{
    m_total.set(0);
    m_sent.set(0);
}
