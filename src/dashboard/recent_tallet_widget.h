#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

class ArchiveTalletDialog;
class CardTitle;
class DayNavigator;
class ExpandedSearchBar;
class QCheckBox;
class QFrame;
class QLabel;
class QListView;
class QToolButton;
class RecentEntriesModel;
class RecentListArea;
class RecentTalletWidgetState;
struct LedgerModel;

// The dashboard card "Son Talletlar": the timesheet entries of one day with their hours and amounts,
// the day's totals, a search over the descriptions, and selection mode for archiving entries.
//
// Outside selection mode a row's tap opens the entry's details, and its menu offers "Düzenle" and
// "Sil" as far as the user's permissions allow; "Sil" starts selection mode with the entry selected.
// In selection mode the title row shows the select-all box, the count, delete and close, and taps
// toggle rows.
class RecentTalletWidget : public QWidget
{
    Q_OBJECT
public:
    explicit RecentTalletWidget(QWidget *parent = nullptr);
    ~RecentTalletWidget() override;

    RecentTalletWidgetState &state() const { return *m_state; }
    RecentEntriesModel *model() const { return m_model; }
    QListView *listView() const { return m_list; }
    ExpandedSearchBar *searchBar() const { return m_search; }
    DayNavigator *dayNavigator() const { return m_navigator; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QLabel *selectionCount() const { return m_count; }
    QToolButton *deleteButton() const { return m_delete; }
    QToolButton *cancelButton() const { return m_cancel; }
    QLabel *totalHours() const { return m_totalHours; }
    QLabel *totalAmount() const { return m_totalAmount; }
    RecentListArea *listArea() const { return m_area; }
    QWidget *totalsRow() const { return m_totals; }
    QMenu *openMenu() const { return m_menu; }

    // The entry's menu at `globalPos`, shown without waiting; null in selection mode.
    QMenu *showContextMenu(const QPoint &globalPos, const std::shared_ptr<LedgerModel> &entry);
    // Asks before the selected entries are archived.
    ArchiveTalletDialog *deleteSelectedItems();

private:
    QWidget *buildTitleRow();
    QWidget *buildSelectionRow();
    QWidget *buildListPage();
    QWidget *buildTotalsRow();
    void onTapped(int row);
    void openTalletEdit(const LedgerModel &entry);
    void syncMode();
    void syncArea();
    void applyTexts();

    RecentTalletWidgetState *m_state;
    RecentEntriesModel *m_model;
    CardTitle *m_title = nullptr;
    ExpandedSearchBar *m_search = nullptr;
    DayNavigator *m_navigator = nullptr;
    QWidget *m_titleRow = nullptr;
    QWidget *m_selectionRow = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_delete = nullptr;
    QToolButton *m_cancel = nullptr;
    RecentListArea *m_area = nullptr;
    QListView *m_list = nullptr;
    QWidget *m_totals = nullptr;
    QFrame *m_divider = nullptr;
    QLabel *m_totalHoursLabel = nullptr;
    QLabel *m_totalHours = nullptr;
    QLabel *m_totalAmountLabel = nullptr;
    QLabel *m_totalAmount = nullptr;
    QPointer<QMenu> m_menu;
};
