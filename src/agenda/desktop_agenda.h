#pragma once

#include "agenda/agenda_order.h"

#include <QPointer>
#include <QWidget>

class DesktopNavigatorController;
class ExpandedSearchBar;
class NavigatorMenu;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTabBar;
class QToolButton;
class QVBoxLayout;

// The agenda page: the list of agendas beside the calendar of the selected one (the employees'
// timeline for the employees' agenda) on a wide page, one tab per agenda on a narrow one. Agendas
// are created, renamed and deleted from here.
class DesktopAgenda : public QWidget
{
    Q_OBJECT
public:
    // Narrower pages show the tabs.
    static constexpr int kWideFrom = 600;
    static constexpr int kPanelWidth = 320;

    explicit DesktopAgenda(QWidget *parent = nullptr);
    ~DesktopAgenda() override;

    // The calendar of an agenda: the timeline for the employees' agenda, else the ordinary one.
    static QWidget *calendarFor(const AgendaModel &agenda, QWidget *parent);
    // An agenda's label: its capitalised name; "Personel Ajandası" for a nameless employees' agenda.
    static QString label(const AgendaModel &agenda);

    DesktopNavigatorController *controller() const { return m_controller; }
    bool isWide() const { return m_wide; }
    // The "_id" of the selection; empty with no agenda listed.
    const QString &selectedId() const { return m_selectedId; }
    // The agendas as the list or the tabs show them now.
    AgendaOrder::Agendas listed() const;
    // The calendar of the wide layout (or `NoData`); null on the narrow one.
    QWidget *calendar() const { return m_calendar; }
    QList<NavigatorMenu *> tiles() const;
    ExpandedSearchBar *searchBar() const;
    QTabBar *tabBar() const;
    QLabel *titleLabel() const;

    void select(const QString &id);

    // The page takes any width it is given and picks its layout from it.
    QSize minimumSizeHint() const override { return {}; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseLayout();
    QWidget *buildWide();
    QWidget *buildNarrow();
    void refresh();
    void showTiles();
    void showCalendar();
    void showTabs();
    void applyNarrowColours();
    void showMenu(const std::shared_ptr<AgendaModel> &agenda, const QPoint &globalPos);
    void confirmDelete(const AgendaModel &agenda);

    DesktopNavigatorController *m_controller;
    AgendaOrder m_order;
    QString m_selectedId;
    QString m_searchText;
    bool m_wide = false;
    bool m_built = false;
    QStackedLayout *m_stack;
    QPointer<QWidget> m_layoutWidget;
    // Wide layout.
    QPointer<QLabel> m_title;
    QPointer<ExpandedSearchBar> m_search;
    QPointer<QPushButton> m_addButton;
    QPointer<QVBoxLayout> m_tileColumn;
    QPointer<QVBoxLayout> m_bodyColumn;
    QPointer<QWidget> m_calendar;
    // Narrow layout.
    QPointer<QWidget> m_narrowPage;
    QPointer<QLabel> m_narrowTitle;
    QPointer<QToolButton> m_narrowAdd;
    QPointer<QTabBar> m_tabBar;
    QPointer<QStackedLayout> m_tabPages;
};
