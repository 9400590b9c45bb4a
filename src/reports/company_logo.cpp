#include "reports/company_logo.h"

#include "reports/web_download.h"
#include "shell/controls/network_image_cache.h"

#include <QPainter>
#include <QTimer>

namespace {

// Blue grey 900: dark on white paper, softer than black.
const QColor kPaperLogoColour(0x26, 0x32, 0x38);

std::chrono::milliseconds &bound()
{
    static std::chrono::milliseconds value = CompanyLogo::kDefaultBound;
    return value;
}

} // namespace

QImage CompanyLogo::defaultLogo()
{
    // The program's name picture is white, for its dark side bar: on paper it is drawn dark.
    QImage logo = QImage(QStringLiteral(":/assets/images/logotext.png"))
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&logo);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(logo.rect(), kPaperLogoColour);
    painter.end();
    return logo;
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
