#pragma once

#include <QWidget>

class AdaptiveScaffold;
class CrewNotes;
class DesktopNavigatorController;
class DesktopWriteTalletState;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;
class ProgressSpinner;
class QToolButton;
class ShiftTemplateListView;
class TalletEmployeeModel;

// The page "Tallet Yaz": one day's timesheet entries written for many employees at once. The shift
// template panel prepares the entry; the right column lists the employees not yet written and
// those written that day, and "Kaydet" writes the entry for the selected ones.
class DesktopWriteTallet : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopWriteTallet(QWidget *parent = nullptr);
    ~DesktopWriteTallet() override;

    DesktopWriteTalletState &state() { return *m_state; }
    ShiftTemplateListView *panel() const { return m_panel; }
    AdaptiveScaffold *scaffold() const { return m_scaffold; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *saveHint() const { return m_saveHint; }
    QLabel *countLabel() const { return m_count; }
    QToolButton *selectAllButton() const { return m_selectAll; }
    QWidget *headerCounts() const { return m_counts; }
    CrewNotes *notes() const { return m_notes; }
    QTabBar *tabBar() const { return m_tabs; }
    QListView *list(int tab) const { return m_lists[tab]; }
    TalletEmployeeModel *model(int tab) const { return m_models[tab]; }
    QLabel *emptyLabel(int tab) const { return m_empty[tab]; }

    // Flushes the description being typed, then writes the entry for the selection.
    void save();

private:
    QWidget *buildEmployeeColumn();
    QWidget *buildTab(int tab);
    void showState();
    void showDeleteControls();
    void restyle();
    void retranslate();

    std::unique_ptr<DesktopWriteTalletState> m_state;
    DesktopNavigatorController *m_controller;
    ShiftTemplateListView *m_panel;
    AdaptiveScaffold *m_scaffold = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_saveHint = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_counts = nullptr;
    QLabel *m_count = nullptr;
    QToolButton *m_selectAll = nullptr;
    CrewNotes *m_notes = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QListView *m_lists[2] = {};
    TalletEmployeeModel *m_models[2] = {};
    QStackedWidget *m_tabStates[2] = {};
    QLabel *m_empty[2] = {};
    QLabel *m_emptyIcon[2] = {};
    QLabel *m_wait[2] = {};
    ProgressSpinner *m_spinner[2] = {};
};
