/*
 * Sets up the accounts list page by filling a `ListPage` setup: the list name, the titles, a
 * new-account action that opens the add form, the active and inactive filters with their glyphs
 * and titles, and a row painter. Rows come from the state's shown accounts through `updateRows`.
 * Each row action first looks up the account of its row in the model and does nothing when there
 * is none. Opening a row pushes an account page that is given the state's navigator. The context
 * menu adds edit and activation items to the menu `rowMenu` builds for the account's id.
 */
#include "accounts/desktop_accounts.h"

#include "accounts/account_activation.h"
#include "accounts/account_add.h"
#include "accounts/accounts_list_item.h"
#include "accounts/accounts_list_model.h"
#include "accounts/desktop_accounts_account.h"
#include "accounts/desktop_accounts_state.h"
#include "records/account_model.h"
#include "shell/controls/context_menu_item.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigate_to_record_page.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QMenu>

namespace {

QString rootTitle()
{
    // A function, not a fixed text, so each call reads the language that is current.
    return AppLocale().getLang(QStringLiteral("Muhasebe Hesapları"), QStringLiteral("L321"));
}

} // namespace

DesktopAccounts::DesktopAccounts(QWidget *parent)
    : ListPage(parent), m_state(new DesktopAccountsState(this)), m_model(new AccountsListModel(this))
{
    Setup setup;
    setup.listName = QStringLiteral("accounts");
    setup.rootTitle = rootTitle;
    // Captures `this` so the title is asked of the state each time it is needed.
    setup.filteredTitle = [this] { return m_state->filteredTitle(); };
    setup.newText = [] { return AppLocale().getLang(QStringLiteral("Yeni Hesap"), QStringLiteral("L563")); };
    setup.onNew = [] { AccountAdd::open(); };
    setup.filters = {{QStringLiteral("active"), Glyph::LocationCity},
                     {QStringLiteral("inactive"), Glyph::Apartment}};
    setup.filterTitle = &DesktopAccountsState::filterTitle;
    build(setup, *m_state, m_model,
          rowDelegate(AccountsListItem::kHeight,
                      [this](QPainter &painter, const QRect &rect, const QModelIndex &index,
                             ListRowPaint::Background background) {
                          // An index with no account behind it paints nothing.
                          if (const std::shared_ptr<AccountModel> account = m_model->account(index.row()))
                              AccountsListItem::paint(painter, rect, *account, background);
                      }));
}

DesktopAccounts::~DesktopAccounts() = default;

void DesktopAccounts::updateRows()
{
    m_model->setRows(m_state->shown());
}

void DesktopAccounts::openRow(int row)
{
    const std::shared_ptr<AccountModel> account = m_model->account(row);
    if (!account)
        return;
    DesktopNavigatorController *navigator = m_state->navigator();
    // The page widget is handed the same navigator that the state holds.
    navigateToRecordPage(this, navigator, new DesktopAccountsAccount(account, navigator), *account,
                         accountChanges(), &AccountsListItem::title);
}

QMenu *DesktopAccounts::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<AccountModel> account = m_model->account(row);
    if (!account)
        return nullptr;
    // An account without an id gets the row menu for an empty id.
    QMenu *menu = rowMenu(account->id.value_or(QString()));
    const AppLocale l;
    ContextMenuItem{l.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [account] { AccountAdd::open(account); }, Glyph::Edit}
        .item(menu);
    // The main account cannot be made passive: its toggle takes no room.
    const bool archived = account->archived.value_or(false);
    // Both the label and the glyph follow the archived flag, which counts as false when missing.
    // The last argument is false only for the account whose id is "accounts/main".
    ContextMenuItem{archived ? l.getLang(QStringLiteral("Aktif Hesap Yap"), QStringLiteral("L22"))
                             : l.getLang(QStringLiteral("Pasif Hesap Yap"), QStringLiteral("L348")),
                    [account] { archivedAcoounts(account); }, archived ? Glyph::CheckCircle : Glyph::Archive,
                    account->id != QStringLiteral("accounts/main")}
        .item(menu);
    // `popup` returns at once; the menu is returned to the caller as well.
    menu->popup(globalPos);
    return menu;
}
