#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class AdaptiveScaffold;
class DesktopNavigatorController;
class DesktopProjectsAccountState;
class NavigatorMenu;
class RecordPageBody;
class ProjectProfileWidget;
class QLabel;
class QPushButton;
class QVBoxLayout;
struct ProjectModel;

// The page of one project: its profile on the left, the chosen tab in the middle, and the tab menu
// with the summary button on the right. The page loads the project's lists once (and again after a
// reconnection of the push channel), keeps them current from the pushes and hands them to its tabs.
// On the phone layout only the title bar and the summary tab show.
class DesktopProjectsAccount : public QWidget
{
    Q_OBJECT
public:
    DesktopProjectsAccount(std::shared_ptr<ProjectModel> project, DesktopNavigatorController *navigator,
                           QWidget *parent = nullptr);
    ~DesktopProjectsAccount() override;

    DesktopProjectsAccountState &state() const { return *m_state; }
    ProjectProfileWidget *profile() const { return m_profile; }
    // The content of the selected tab; null until the first loads have ended (a later run of them
    // only hides it).
    QWidget *tabContent() const;
    NavigatorMenu *menuEntry(const QString &tab) const { return m_entries.value(tab); }
    QPushButton *summaryButton() const { return m_summary; }

    // The title of a tab by its key.
    static QString tabTitle(const QString &key);

private:
    QWidget *buildMenu();
    QWidget *buildTab(const QString &key);
    QWidget *buildTabContent(const QString &key);
    void showBody();
    void retranslate();
    // The summary button, enabled once every load has answered.
    void showSummaryButton();

    std::unique_ptr<DesktopProjectsAccountState> m_state;
    // The projects page's frame, in which the contractors tab opens a link's page.
    QPointer<DesktopNavigatorController> m_navigator;
    AdaptiveScaffold *m_scaffold = nullptr;
    ProjectProfileWidget *m_profile = nullptr;
    QLabel *m_title;
    RecordPageBody *m_body;
    QHash<QString, NavigatorMenu *> m_entries;
    QPushButton *m_summary = nullptr;
};
