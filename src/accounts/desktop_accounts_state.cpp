#include "accounts/desktop_accounts_state.h"

#include "shell/navigator/desktop_navigator_controller.h"
#include "utils/app_locale.h"

#include <QTimer>

DesktopAccountsState::DesktopAccountsState(QObject *parent)
    : QObject(parent), m_navigator(new DesktopNavigatorController(this))
{
    // The stored order applies from the first build.
    m_sortManager.loadSortPreference();
    m_currentSort.set(m_sortManager.currentSort());
    for (ObservableBase *source :
         std::initializer_list<ObservableBase *>{&accountsList(), &m_filter, &m_search, &m_currentSort})
        connect(source, &ObservableBase::changed, this, &DesktopAccountsState::rebuild);
    accountUpdateItem().listen(this, [this](const std::shared_ptr<AccountModel> &pushed) {
        if (pushed && pushed->id)
            highlight(*pushed->id);
    });
    rebuild();
}

bool DesktopAccountsState::isHiddenSystemAccount(const AccountModel &account)
{
    static const QStringList hidden{"claims", "other_revenues", "other_expenses"};
    return hidden.contains(account.id.value_or(QString())) ||
           hidden.contains(account.key.value_or(QString()));
}

QString DesktopAccountsState::filterTitle(const QString &filter)
{
    const AppLocale l;
    if (filter == QLatin1String("active"))
        return l.getLang(QStringLiteral("Aktif Hesaplar"), QStringLiteral("L23"));
    if (filter == QLatin1String("inactive"))
        return l.getLang(QStringLiteral("Pasif Hesaplar"), QStringLiteral("L349"));
    return l.getLang(QStringLiteral("Tüm Hesaplar"), QStringLiteral("L526"));
}

void DesktopAccountsState::updateSortOption(SortOption option)
{
    m_sortManager.setCurrentSort(option);
    m_sortManager.saveSortPreference();
    m_currentSort.set(option);
}

void DesktopAccountsState::rebuild()
{
    const QString filter = m_filter.value();
    const QString search = m_search.value().toLower();
    QList<std::shared_ptr<AccountModel>> kept;
    m_activeCount = m_passiveCount = 0;
    for (const std::shared_ptr<AccountModel> &account : accountsList().value()) {
        if (!account || isHiddenSystemAccount(*account))
            continue;
        const bool archived = account->archived.value_or(false);
        ++(archived ? m_passiveCount : m_activeCount);
        if ((filter == QLatin1String("active") && archived) ||
            (filter == QLatin1String("inactive") && !archived))
            continue;
        // An unnamed account never matches a search.
        if (!search.isEmpty() && !(account->name && account->name->toLower().contains(search)))
            continue;
        kept.append(account);
    }
    m_shown = m_sortManager.sortList(
        kept,
        [](const std::shared_ptr<AccountModel> &a) {
            return a->createdAt ? QVariant(*a->createdAt) : QVariant();
        },
        [](const std::shared_ptr<AccountModel> &a) { return a->name.value_or(QString()); });
    Q_EMIT rebuilt();
}

void DesktopAccountsState::highlight(const QString &id)
{
    // Each push plays the highlight again, the same account's included.
    m_highlightedId.setAgain(id);
    QTimer::singleShot(kHighlightMs, this, [this, id] {
        if (m_highlightedId.value() == id)
            m_highlightedId.set(QString());
    });
}
