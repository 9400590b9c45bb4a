/*
 * Maps a side-bar page index to its page and its title. Pages come from factories installed per
 * index; an index without one, or out of range, gets a placeholder page that reads its title
 * through title().
 */
#include "shell/home/home_pages.h"

#include "shell/home/pending_page.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

namespace {

QString dashboardTitle()
{
    // The dashboard is titled with the company's name when it is known, else with a translated
    // fallback.
    const QString company = companyData().value(QStringLiteral("companyName")).toString();
    return company.isEmpty() ? AppLocale().getLang(QStringLiteral("Firma Adı"), QStringLiteral("L158"))
                             : company;
}

HomePages::Factory &factory(int index)
{
    // One factory slot per page, made on first use; an empty slot means no page is installed yet.
    static HomePages::Factory factories[HomePages::kCount];
    return factories[index];
}

} // namespace

QWidget *HomePages::create(int index, QWidget *parent)
{
    if (index >= 0 && index < kCount && factory(index))
        return factory(index)(parent);
    return new PendingPage([index] { return title(index); }, parent);
}

void HomePages::install(int index, Factory pageFactory)
{
    if (index >= 0 && index < kCount)
        factory(index) = std::move(pageFactory);
}

QString HomePages::title(int index)
{
    const AppLocale locale;
    switch (index) {
    case 0:
        return dashboardTitle();
    case 1:
        return locale.getLang(QStringLiteral("Tallet Yaz"), QStringLiteral("L423"));
    case 2:
        return locale.getLang(QStringLiteral("Personeller"), QStringLiteral("L381"));
    case 3:
        return locale.getLang(QStringLiteral("Projeler"), QStringLiteral("L413"));
    case 4:
        return locale.getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597"));
    case 5:
        return locale.getLang(QStringLiteral("Ajandalar"), QStringLiteral("L20"));
    case 6:
        return locale.getLang(QStringLiteral("Belgelerim"), QStringLiteral("L65"));
    case 7:
        return locale.getLang(QStringLiteral("Muhasebe Hesapları"), QStringLiteral("L321"));
    // Any other index, negative or too large included, is titled as settings.
    default:
        return locale.getLang(QStringLiteral("Ayarlar"), QStringLiteral("L42"));
    }
}
