#pragma once

#include <QHash>
#include <QWidget>

#include <memory>

class AdaptiveScaffold;
class ContractorProfileWidget;
class DesktopProjectContractorAccountState;
class NavigatorMenu;
class QLabel;
class RecordPageBody;
struct ContractorModel;
struct ProjectContractorsModel;
struct ProjectModel;

// The page of one contractor's link to a project: the link's profile on the left, the chosen tab
// (the link's work items or the payments booked to it) in the middle and the tab menu on the right.
// The page loads its two lists once (and again after a reconnection of the push channel, which keeps
// the tab shown where it is) and keeps them current from the pushes. A tab whose list no load has
// answered since the page opened (the service away, or the load failed) says that its records are
// awaited from the service instead of showing an empty list. On the phone layout only the title bar
// and the work items show.
class DesktopProjectContractorAccount : public QWidget
{
    Q_OBJECT
public:
    DesktopProjectContractorAccount(std::shared_ptr<ProjectModel> project,
                                    std::shared_ptr<ProjectContractorsModel> link,
                                    std::shared_ptr<ContractorModel> contractor, QWidget *parent = nullptr);
    ~DesktopProjectContractorAccount() override;

    DesktopProjectContractorAccountState &state() const { return *m_state; }
    // Null on the phone layout.
    ContractorProfileWidget *profile() const { return m_profile; }
    // The content of the current tab; null until the first loads have ended (a later run of them
    // only hides it).
    QWidget *tabContent() const;
    NavigatorMenu *menuEntry(const QString &tab) const { return m_entries.value(tab); }
    QLabel *titleLabel() const { return m_title; }

    // The title of a tab by its key.
    static QString tabTitle(const QString &key);

private:
    QWidget *buildMenu();
    QWidget *buildTab(const QString &key);
    QString shownTab() const;
    void showBody();
    void showPanel();
    void retranslate();

    std::unique_ptr<DesktopProjectContractorAccountState> m_state;
    AdaptiveScaffold *m_scaffold = nullptr;
    ContractorProfileWidget *m_profile = nullptr;
    QLabel *m_title;
    RecordPageBody *m_body;
    QHash<QString, NavigatorMenu *> m_entries;
};
