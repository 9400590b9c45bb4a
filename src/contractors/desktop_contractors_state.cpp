#include "contractors/desktop_contractors_state.h"

#include "shell/navigator/desktop_navigator_controller.h"
#include "utils/app_locale.h"

#include <QTimer>

DesktopContractorsState::DesktopContractorsState(QObject *parent)
    : QObject(parent), m_navigator(new DesktopNavigatorController(this))
{
    // The stored order applies from the first build.
    m_sortManager.loadSortPreference();
    m_sortOption.set(m_sortManager.currentSort());
    contractorList().listen(this, [this] { calculateStats(); });
    contractorUpdateItem().listen(this, [this](const std::shared_ptr<ContractorModel> &pushed) {
        if (pushed && pushed->id)
            highlight(*pushed->id);
    });
    calculateStats();
}

QString DesktopContractorsState::filterTitle(const QString &filter)
{
    const AppLocale l;
    if (filter == QLatin1String("inactive"))
        return l.getLang(QStringLiteral("Pasif Yükleniciler"), QStringLiteral("L355"));
    return l.getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597"));
}

void DesktopContractorsState::updateSortOption(SortOption option)
{
    m_sortManager.setCurrentSort(option);
    m_sortManager.saveSortPreference();
    m_sortOption.set(option);
}

void DesktopContractorsState::calculateStats()
{
    m_activeCount = m_passiveCount = 0;
    for (const std::shared_ptr<ContractorModel> &contractor : contractorList().value()) {
        if (contractor)
            ++(contractor->archived.value_or(false) ? m_passiveCount : m_activeCount);
    }
    Q_EMIT countsChanged();
}

void DesktopContractorsState::highlight(const QString &id)
{
    // Each push plays the highlight again, the same contractor's included.
    m_highlightedId.setAgain(id);
    QTimer::singleShot(kHighlightMs, this, [this, id] {
        if (m_highlightedId.value() == id)
            m_highlightedId.set(QString());
    });
}
