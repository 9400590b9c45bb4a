/*
 * Builds the agendas page in one of two layouts chosen by width. The wide layout has a tile per
 * agenda beside the selected agenda's calendar; the narrow one has a tab and a calendar for each
 * agenda. Both read the global agenda list through m_order, which fixes the order, and share
 * m_selectedId. Changes to the list or the language call refresh, which repairs the selection and
 * redraws whichever layout exists. Crossing kWideFrom on resize discards the layout with its
 * calendars and builds the other.
 */
#include "agenda/desktop_agenda.h"

#include "agenda/agenda_add.h"
#include "agenda/default_agenda.h"
#include "agenda/employee_agenda_widget.h"
#include "server/server.h"
#include "shell/controls/close_with_opener.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/no_data.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/navigator/navigator_menu.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabBar>
#include <QToolButton>

namespace {

QString pageTitle()
{
    return AppLocale().getLang(QStringLiteral("Ajandalar"), QStringLiteral("L20"));
}

QString newAgendaText()
{
    return AppLocale().getLang(QStringLiteral("Yeni Ajanda"), QStringLiteral("L559"));
}

} // namespace

DesktopAgenda::DesktopAgenda(QWidget *parent)
    : QWidget(parent), m_controller(new DesktopNavigatorController(this)), m_stack(new QStackedLayout(this))
{
    m_stack->setSizeConstraint(QLayout::SetNoConstraint);
    // The order learns the current agendas before the first selection, so the page opens on the
    // first listed agenda: the employees' agenda when it is listed.
    m_order.update(agendaList().value());
    const AgendaOrder::Agendas agendas = listed();
    m_selectedId = agendas.isEmpty() ? QString() : agendas.first()->id.value_or(QString());
    // Each change of the global list first teaches the order any new agendas, then redraws.
    agendaList().listen(this, [this] {
        m_order.update(agendaList().value());
        refresh();
    });
    lang().listen(this, [this] {
        m_controller->initTitle(pageTitle());
        // Only the controls of the layout that was built exist, so each is checked before its text
        // is set.
        if (m_addButton)
            m_addButton->setText(newAgendaText());
        if (m_narrowTitle)
            m_narrowTitle->setText(pageTitle());
        if (m_narrowAdd)
            m_narrowAdd->setToolTip(newAgendaText());
        refresh();
    });
    // Only the narrow layout takes its colours from the theme by hand.
    connect(&Theme::instance(), &Theme::changed, this, &DesktopAgenda::applyNarrowColours);
    // The first call builds a layout whatever the width, since m_built is still false.
    chooseLayout();
}

DesktopAgenda::~DesktopAgenda() = default;

QWidget *DesktopAgenda::calendarFor(const AgendaModel &agenda, QWidget *parent)
{
    // The employees' agenda has its own widget; any other agenda gets an ordinary calendar, with
    // an empty id when it has none.
    if (agenda.id == AgendaOrder::kEmployees)
        return new EmployeeAgendaWidget(agenda, parent);
    return new DefaultAgenda(agenda.id.value_or(QString()), parent);
}

QString DesktopAgenda::label(const AgendaModel &agenda)
{
    const QString name = Formating().capitalize(agenda.name.value_or(QString()));
    // Only the employees' agenda falls back to a translated label when it has no name; other
    // nameless agendas get empty text.
    if (name.isEmpty() && agenda.id == AgendaOrder::kEmployees)
        return AppLocale().getLang(QStringLiteral("Personel Ajandası"), QStringLiteral("L360"));
    return name;
}

AgendaOrder::Agendas DesktopAgenda::listed() const
{
    return m_order.listed(agendaList().value());
}

ExpandedSearchBar *DesktopAgenda::searchBar() const
{
    return m_search;
}

QTabBar *DesktopAgenda::tabBar() const
{
    return m_tabBar;
}

QLabel *DesktopAgenda::titleLabel() const
{
    return m_title;
}

QList<NavigatorMenu *> DesktopAgenda::tiles() const
{
    QList<NavigatorMenu *> tiles;
    // Before the wide layout exists there is no tile column, and the list is empty.
    if (!m_tileColumn)
        return tiles;
    // The trailing stretch item has no widget, so the cast yields null and it is skipped.
    for (int i = 0; i < m_tileColumn->count(); ++i)
        if (auto *tile = qobject_cast<NavigatorMenu *>(m_tileColumn->itemAt(i)->widget()))
            tiles.append(tile);
    return tiles;
}

void DesktopAgenda::select(const QString &id)
{
    // Choosing the agenda already selected does nothing, so its calendar is not rebuilt.
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    // The tiles stay (a tile may be the one reporting the click); only their marks move.
    for (NavigatorMenu *tile : tiles())
        tile->setSelected(tile->property("agendaId").toString() == id);
    showCalendar();
}

void DesktopAgenda::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    chooseLayout();
}

void DesktopAgenda::chooseLayout()
{
    // Example: when the narrow layout is shown and the width reaches kWideFrom, wide becomes true
    // and the page is rebuilt; later resizes on the same side return early.
    const bool wide = width() >= kWideFrom;
    if (m_built && wide == m_wide)
        return;
    m_built = true;
    m_wide = wide;
    // Only one layout exists at a time, so only its calendars load.
    delete m_layoutWidget; // its controls and calendars with it
    m_layoutWidget = wide ? buildWide() : buildNarrow();
    m_stack->addWidget(m_layoutWidget);
    m_stack->setCurrentWidget(m_layoutWidget);
    // refresh fills the new layout: tiles and calendar, or tabs.
    refresh();
}

QWidget *DesktopAgenda::buildWide()
{
    m_title = new QLabel;
    // Plain text keeps agenda names from being read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    m_search = new ExpandedSearchBar({.onChanged =
                                          [this](const QString &text) {
                                              m_searchText = text;
                                              // Only the tiles follow the search; the calendar
                                              // keeps the selected agenda even when its tile is
                                              // filtered out.
                                              showTiles();
                                          },
                                      .onToggle =
                                          [this](bool) {
                                              // Opening or closing the search bar starts again
                                              // from the full list.
                                              m_searchText.clear();
                                              showTiles();
                                          },
                                      .onClear = [this] { m_search->field()->clear(); }});
    auto *gap = new QWidget;
    gap->setFixedWidth(10);
    m_addButton = new QPushButton(newAgendaText());
    m_addButton->setProperty("variant", "filled");
    m_addButton->setCursor(Qt::PointingHandCursor);
    connect(m_addButton, &QPushButton::clicked, [] { AgendaAdd::open(); });

    auto *panel = new QScrollArea;
    panel->setWidgetResizable(true);
    panel->setFrameShape(QFrame::NoFrame);
    auto *tiles = new QWidget(panel);
    m_tileColumn = new QVBoxLayout(tiles);
    m_tileColumn->setContentsMargins(8, 8, 8, 8);
    m_tileColumn->setSpacing(2);
    // The stretch stays last; showTiles removes and inserts tiles ahead of it.
    m_tileColumn->addStretch();
    panel->setWidget(tiles);

    auto *body = new QWidget;
    // The body column holds the one calendar that showCalendar swaps.
    m_bodyColumn = new QVBoxLayout(body);
    m_bodyColumn->setContentsMargins(0, 0, 0, 0);

    auto *scaffold = new AdaptiveScaffold({.rightPanel = panel,
                                           .body = body,
                                           .title = m_title,
                                           .actions = {m_search, gap, m_addButton},
                                           .showRightPanel = true,
                                           .rightPanelWidth = kPanelWidth});
    return new DesktopNavigatorView(scaffold, pageTitle(), {}, m_controller);
}

QWidget *DesktopAgenda::buildNarrow()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *appBar = new QHBoxLayout;
    appBar->setContentsMargins(16, 8, 8, 8);
    m_narrowTitle = new QLabel(pageTitle(), page);
    QFont titleFont = m_narrowTitle->font();
    titleFont.setPointSizeF(16);
    m_narrowTitle->setFont(titleFont);
    m_narrowAdd = new QToolButton(page);
    m_narrowAdd->setAutoRaise(true);
    m_narrowAdd->setToolTip(newAgendaText());
    connect(m_narrowAdd, &QToolButton::clicked, [] { AgendaAdd::open(); });
    appBar->addWidget(m_narrowTitle, 1);
    appBar->addWidget(m_narrowAdd);
    column->addLayout(appBar);

    m_tabBar = new QTabBar(page);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setExpanding(false);
    m_tabBar->setDocumentMode(true);
    column->addWidget(m_tabBar);
    m_tabPages = new QStackedLayout;
    column->addLayout(m_tabPages, 1);
    // The pages follow the tab bar; an index of -1 when no tab is left, or one beyond the pages,
    // is ignored.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (m_tabPages && index >= 0 && index < m_tabPages->count())
            m_tabPages->setCurrentIndex(index);
    });
    m_narrowPage = page;
    // Colours are set once here and again on each theme change.
    applyNarrowColours();
    return page;
}

void DesktopAgenda::applyNarrowColours()
{
    // When only the wide layout was built there is nothing to recolour.
    if (!m_narrowPage)
        return;
    QPalette palette = m_narrowPage->palette();
    // With auto-fill on, the Window role paints the page in the theme's surface colour.
    palette.setColor(QPalette::Window, Theme::scheme().surface);
    m_narrowPage->setPalette(palette);
    m_narrowAdd->setIcon(MaterialIcons::icon(Glyph::Add, Theme::scheme().onSurface, 24));
}

void DesktopAgenda::refresh()
{
    // The selection stays while its agenda is listed; else the employees' agenda, else the first.
    const AgendaOrder::Agendas agendas = listed();
    const bool stillListed = std::any_of(agendas.begin(), agendas.end(),
                                         [this](const auto &agenda) { return agenda->id == m_selectedId; });
    if (!stillListed)
        m_selectedId = agendas.isEmpty() ? QString() : agendas.first()->id.value_or(QString());
    // In the narrow layout every tab has its own calendar, so the selection does not pick what is
    // shown there.
    if (m_wide) {
        showTiles();
        showCalendar();
    } else {
        showTabs();
    }
}

void DesktopAgenda::showTiles()
{
    if (!m_tileColumn)
        return;
    // Every item but the last, the stretch, is removed; hide takes a tile off screen at once,
    // while deleteLater destroys it later from the event loop.
    while (m_tileColumn->count() > 1) {
        QLayoutItem *item = m_tileColumn->takeAt(0);
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    // Unlike listed(), this applies the search text.
    const AgendaOrder::Agendas agendas = m_order.listed(agendaList().value(), m_searchText);
    for (int i = 0; i < agendas.size(); ++i) {
        const auto agenda = agendas[i];
        const QString id = agenda->id.value_or(QString());
        auto *tile = new NavigatorMenu(id == m_selectedId, label(*agenda), std::nullopt, std::nullopt,
                                       NavigatorMenu::iconLabel(Glyph::Event), [this, id] { select(id); });
        tile->setProperty("agendaId", id);
        tile->setContextMenuPolicy(Qt::CustomContextMenu);
        // The agenda is captured so the menu acts on the agenda the tile was made for.
        connect(tile, &QWidget::customContextMenuRequested, this, [this, tile, agenda](const QPoint &pos) {
            const QPoint global = tile->mapToGlobal(pos);
            select(agenda->id.value_or(QString())); // the calendar switches before the menu opens
            showMenu(agenda, global);
        });
        // Inserting at i keeps the tiles in list order ahead of the stretch.
        m_tileColumn->insertWidget(i, tile);
    }
}

void DesktopAgenda::showCalendar()
{
    if (!m_bodyColumn)
        return;
    const AgendaOrder::Agendas agendas = listed();
    const auto selected = std::find_if(agendas.begin(), agendas.end(),
                                       [this](const auto &agenda) { return agenda->id == m_selectedId; });
    // With no listed selection the title is empty.
    m_title->setText(selected != agendas.end() ? Formating().capitalize((*selected)->name.value_or(QString()))
                                               : QString());
    QWidget *next = nullptr;
    // A calendar of the right kind is kept rather than rebuilt: NoData and the employees' widget
    // stay as they are, and an ordinary calendar switches to the new id through setId.
    if (selected == agendas.end()) {
        if (qobject_cast<NoData *>(m_calendar))
            return;
        next = new NoData;
    } else if (m_selectedId == AgendaOrder::kEmployees) {
        if (qobject_cast<EmployeeAgendaWidget *>(m_calendar))
            return;
        next = new EmployeeAgendaWidget(**selected);
    } else if (auto *calendar = qobject_cast<DefaultAgenda *>(m_calendar)) {
        calendar->setId(m_selectedId);
        return;
    } else {
        next = new DefaultAgenda(m_selectedId);
    }
    // The old calendar is deleted at once, before its successor joins the body column.
    delete m_calendar;
    m_calendar = next;
    m_bodyColumn->addWidget(next);
}

void DesktopAgenda::showTabs()
{
    if (!m_tabBar)
        return;
    const AgendaOrder::Agendas agendas = listed();
    // Tabs are rebuilt only when the number of listed agendas changes; otherwise only the labels
    // below are rewritten.
    if (m_tabBar->count() != agendas.size()) {
        // Another number of agendas: the tabs and their calendars are made afresh.
        QSignalBlocker block(m_tabBar);
        // With the bar's signals blocked, removing and adding tabs never reaches the page
        // switcher.
        while (m_tabBar->count() > 0)
            m_tabBar->removeTab(0);
        while (m_tabPages->count() > 0) {
            QWidget *page = m_tabPages->widget(0);
            m_tabPages->removeWidget(page);
            delete page;
        }
        for (const auto &agenda : agendas) {
            m_tabBar->addTab(QString());
            // Each tab gets its calendar when it is made, so every listed agenda's calendar is
            // built in the narrow layout.
            m_tabPages->addWidget(calendarFor(*agenda, nullptr));
        }
        m_tabBar->setCurrentIndex(agendas.isEmpty() ? -1 : 0);
        // Set directly because currentChanged was blocked while the tabs were added.
        m_tabPages->setCurrentIndex(0);
    }
    for (int i = 0; i < agendas.size(); ++i)
        m_tabBar->setTabText(i, label(*agendas[i]));
}

void DesktopAgenda::showMenu(const std::shared_ptr<AgendaModel> &agenda, const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    // The agenda is copied so the actions work on it as it was when the menu opened.
    const AgendaModel record = *agenda;
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [record] { AgendaAdd::open(record); }, Glyph::Edit}
        .item(menu);
    // The last argument is false only for the employees' agenda.
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, record] { confirmDelete(record); }, Glyph::Delete,
                    record.id != AgendaOrder::kEmployees}
        .item(menu);
    // popup returns at once, and the menu deletes itself when closed.
    menu->popup(globalPos);
}

void DesktopAgenda::confirmDelete(const AgendaModel &agenda)
{
    const AppLocale locale;
    // The finish callback given to the dialog gets false when the request fails and true when it
    // succeeds.
    DeleteConfirmDialog *dialog = DeleteConfirmDialog::showUntilDone(
        locale.getLang(QStringLiteral("Ajanda Sil"), QStringLiteral("L18")),
        locale.getLang(QStringLiteral("Seçili ajandayı silmek istediğinizden emin misiniz?"),
                       QStringLiteral("L454")),
        nullptr, [this, agenda](DeleteConfirmDialog::Finish done) {
            // A copy goes out archived; the page changes only when the service pushes it back.
            AgendaModel archived = agenda;
            archived.archived = true;
            server().recordData.run(
                this, [done] { done(false); }, [done](const QJsonObject &) { done(true); },
                {{"collection", "agenda"}, {"record", archived.toJson()}});
        });
    closeWithOpener(dialog, this);
}
