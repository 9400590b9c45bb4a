/*
 * Builds the context menu of a calendar entry and the delete confirmation from localized texts,
 * and hands the caller's callbacks straight to the menu items and the dialog.
 */
#include "agenda/agenda_entry_menu.h"

#include "shell/controls/context_menu_item.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QMenu>

namespace AgendaEntryMenu {

void show(QWidget *parent, const QPoint &globalPos, std::function<void()> onDuplicate,
          std::function<void()> onDelete)
{
    auto *menu = new QMenu(parent);
    // popup does not block, so WA_DeleteOnClose is what frees the menu once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    // Each item takes its callback by move, so onDuplicate and onDelete are empty after these
    // lines.
    ContextMenuItem{locale.getLang("Çoğalt", "L623"), std::move(onDuplicate), Glyph::ContentCopy}.item(menu);
    ContextMenuItem{locale.getLang("Sil", "L474"), std::move(onDelete), Glyph::Delete}.item(menu);
    menu->popup(globalPos);
}

void confirmDelete(std::function<void()> onDelete)
{
    const AppLocale locale;
    DeleteConfirmDialog::show(locale.getLang("Öğeyi Sil", "L634"),
                              locale.getLang("Bu öğeyi silmek istediğinize emin misiniz?", "L96"), nullptr,
                              std::move(onDelete));
}

} // namespace AgendaEntryMenu
