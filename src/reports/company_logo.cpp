#include "reports/company_logo.h"

#include "reports/web_download.h"
#include "shell/controls/network_image_cache.h"

#include <QTimer>

namespace {

std::chrono::milliseconds &bound()
{
    static std::chrono::milliseconds value = CompanyLogo::kDefaultBound;
    return value;
}

} // namespace

QImage CompanyLogo::defaultLogo()
{
    return QImage(QStringLiteral(":/assets/images/logotext.png"));
}

void CompanyLogo::setBound(std::chrono::milliseconds value)
{
    bound() = value;
}

void CompanyLogo::load(const QJsonObject &company, QObject *context, Done done)
{
    const QJsonValue address = company.value(QStringLiteral("logoUrl"));
    const QUrl url(address.toString());
    if (!address.isString() || !WebDownload::isWebAddress(url)) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(defaultLogo()); });
        return;
    }
    // The wait ends with the first of the picture and the bound; whichever comes later is ignored.
    auto *wait = new QObject(context);
    auto finish = std::make_shared<Done>([wait, done = std::move(done)](const QImage &logo) mutable {
        if (!done)
            return;
        const Done once = std::exchange(done, nullptr);
        wait->deleteLater();
        once(logo);
    });
    QTimer::singleShot(bound(), wait, [finish] { (*finish)(defaultLogo()); });
    NetworkImageCache::instance().load(url, wait, [finish](const QImage &image, const QString &) {
        (*finish)(image.isNull() ? defaultLogo() : image);
    });
}
