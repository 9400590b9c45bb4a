#include "shell/home/home_pages.h"

#include "shell/home/pending_page.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

namespace {

QString dashboardTitle()
{
    const QString company = companyData().value(QStringLiteral("companyName")).toString();
    return company.isEmpty() ? AppLocale().getLang(QStringLiteral("Firma Adı"), QStringLiteral("L158"))
                             : company;
}

} // namespace

QWidget *HomePages::create(int index, QWidget *parent)
{
    const AppLocale locale;
    switch (index) {
    case 0:
        return new PendingPage(dashboardTitle(), parent);
    case 1:
        return new PendingPage(locale.getLang(QStringLiteral("Tallet Yaz"), QStringLiteral("L423")), parent);
    case 2:
        return new PendingPage(locale.getLang(QStringLiteral("Personeller"), QStringLiteral("L381")), parent);
    case 3:
        return new PendingPage(locale.getLang(QStringLiteral("Projeler"), QStringLiteral("L413")), parent);
    case 4:
        return new PendingPage(locale.getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597")),
                               parent);
    case 5:
        return new PendingPage(locale.getLang(QStringLiteral("Ajandalar"), QStringLiteral("L20")), parent);
    case 6:
        return new PendingPage(locale.getLang(QStringLiteral("Belgelerim"), QStringLiteral("L65")), parent);
    case 7:
        return new PendingPage(locale.getLang(QStringLiteral("Muhasebe Hesapları"), QStringLiteral("L321")),
                               parent);
    default:
        return new PendingPage(locale.getLang(QStringLiteral("Ayarlar"), QStringLiteral("L42")), parent);
    }
}
