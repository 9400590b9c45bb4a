/*
 * Builds one account's page inside an `AdaptiveScaffold`: a title label, a `RecordPageBody` that
 * creates page widgets through `buildPage`, and, except on the phone layout, a profile panel on
 * the left and a menu on the right. The state object holds the account, its ledger records, the
 * loading flag and the current page. The widget listens to the loading flag and to the current
 * page; on either it shows the body again, and a page change also re-marks the menu entries and
 * retitles. `shownPage` keeps the phone layout on the summary whatever page is current. The
 * quick-action buttons are built once from `AccountQuickAction::forAccount` and get their texts
 * from a new table on each change of language.
 */
#include "accounts/desktop_accounts_account.h"

#include "accounts/account_profile_widget.h"
#include "accounts/account_quick_actions.h"
#include "accounts/account_transactions_widget.h"
#include "accounts/desktop_accounts_account_state.h"
#include "accounts/summary/account_summary_widget.h"
#include "documents/file_explorer.h"
#include "records/account_model.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigator_menu.h"
#include "shell/navigator/record_page_body.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

char32_t pageIcon(const QString &key)
{
    // Keys outside the table get the fallback code point given to `value`.
    static const QHash<QString, char32_t> icons{
        {"summary", 0xE871},      // dashboard
        {"transactions", 0xE8EF}, // list
        {"files", 0xE2C7},        // folder
    };
    return icons.value(key, 0xE5D2);
}

bool phoneLayout()
{
    return deviceType().value() == DeviceType::mobile;
}

// What an unknown page shows: that nothing is chosen.
QString placeholderText()
{
    return AppLocale().getLang(QStringLiteral("Seçim Yapılmadı"), QStringLiteral("L469"));
}

QLabel *centredText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

DesktopAccountsAccount::DesktopAccountsAccount(std::shared_ptr<AccountModel> account,
                                               DesktopNavigatorController *navigator, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<DesktopAccountsAccountState>(account)),
      m_navigator(navigator), m_currency(account ? account->defaultCurrency : QStringLiteral("TRY")),
      m_title(new QLabel), m_body(new RecordPageBody([this](const QString &key) { return buildPage(key); }))
{
    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    fields.body = m_body;
    // On the phone layout `m_profile` stays null and no menu is built, so `m_entries` and
    // `m_actions` stay empty and the loops in `retranslate` do nothing.
    if (!phoneLayout()) {
        m_profile = new AccountProfileWidget(m_state->account());
        fields.leftPanel = m_profile;
        fields.rightPanel = buildMenu();
        fields.showLeftPanel = fields.showRightPanel = true;
        fields.leftPanelWidth = 300;
        fields.rightPanelWidth = 320;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(fields, this));

    // Both listeners are registered before `start`, so they also hear the loading flag go false
    // when the first query ends.
    m_state->loading().listen(this, [this] { showBody(); });
    m_state->currentPage().listen(this, [this](const QString &page) {
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            it.value()->setSelected(it.key() == page);
        retranslate();
        showBody();
    });
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    // After `start` the loading flag is already true, so this first `showBody` shows the loading
    // state.
    m_state->start();
    showBody();
}

DesktopAccountsAccount::~DesktopAccountsAccount() = default;

QWidget *DesktopAccountsAccount::buildMenu()
{
    auto *menu = new QWidget;
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(2);
    for (const QString &key : DesktopAccountsAccountState::pageKeys()) {
        // An entry starts selected when its key is the current page; the page listener keeps that
        // mark in step afterwards.
        auto *entry = new NavigatorMenu(key == m_state->currentPage().value(),
                                        DesktopAccountsAccountState::pageTitle(key), std::nullopt,
                                        std::nullopt, NavigatorMenu::iconLabel(pageIcon(key)),
                                        [this, key] { m_state->currentPage().set(key); });
        entry->setObjectName(key);
        m_entries.insert(key, entry);
        column->addWidget(entry);
    }
    auto *divider = new QFrame(menu);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto *actions = new QVBoxLayout;
    actions->setSpacing(4);
    const QString id = m_state->accountId();
    // Fetched once to learn how many buttons to make and their icons; each click reads a new table
    // by index `i`.
    const QList<AccountQuickAction> table = AccountQuickAction::forAccount(id);
    for (qsizetype i = 0; i < table.size(); ++i) {
        auto *button = new QPushButton(menu);
        button->setProperty("variant", "text");
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(MaterialIcons::icon(table[i].icon, table[i].colour, 20));
        button->setIconSize(QSize(20, 20));
        button->setStyleSheet(QStringLiteral("text-align: left;"));
        // The table anew at each press: the title follows the language shown.
        connect(button, &QPushButton::clicked, this,
                [this, i] { AccountQuickAction::forAccount(m_state->accountId()).at(i).open(m_currency); });
        m_actions.append(button);
        actions->addWidget(button);
    }
    column->addLayout(actions);
    column->addStretch(1);
    return menu;
}

QString DesktopAccountsAccount::shownPage() const
{
    return phoneLayout() ? QStringLiteral("summary") : m_state->currentPage().value();
}

QWidget *DesktopAccountsAccount::buildPage(const QString &key)
{
    // The account's own folder of the document store, "/" followed by its "_id".
    if (key == QLatin1String("files"))
        return new FileExplorer(QLatin1Char('/') + m_state->accountId());
    if (key == QLatin1String("summary"))
        return new AccountSummaryWidget(m_state->account(), m_state->ledgers());
    if (key == QLatin1String("transactions"))
        return new AccountTransactionsWidget(m_state->account(), m_state->ledgers());
    // Any other key gets a plain centred label; `retranslate` later finds it by its `QLabel` type.
    return centredText(placeholderText());
}

QWidget *DesktopAccountsAccount::pageContent() const
{
    return m_body->content();
}

void DesktopAccountsAccount::showBody()
{
    m_body->showPage(shownPage(), m_state->loading().value());
}

void DesktopAccountsAccount::retranslate()
{
    m_title->setText(DesktopAccountsAccountState::pageTitle(shownPage()));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // In place: the menu keeps its widgets across a change of language.
        it.value()->setLabel(DesktopAccountsAccountState::pageTitle(it.key()));
    }
    const QList<AccountQuickAction> table = AccountQuickAction::forAccount(m_state->accountId());
    // Texts are matched to buttons by index, so the table for this id must still have at least as
    // many entries as when the buttons were built.
    for (qsizetype i = 0; i < m_actions.size(); ++i)
        m_actions[i]->setText(table[i].text);
    // When the current content is a `QLabel`, as the placeholder of an unknown page is, its text
    // is re-translated in place.
    if (auto *placeholder = qobject_cast<QLabel *>(pageContent()))
        placeholder->setText(placeholderText());
}
