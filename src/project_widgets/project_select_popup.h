#pragma once

#include "project_widgets/project_select_pop_state.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class SourceListModel;

// The project picker's dialog "Proje Seç": a search field over the live, named projects (kept to
// the assigned ones when any are given). A tapped project becomes the program's last selected
// project and goes to `onSelected`; a click outside the dialog or Escape closes it without a choice.
class ProjectSelectPopup : public QDialog
{
    Q_OBJECT
public:
    using Project = ProjectSelectPopState::Project;
    using OnSelected = std::function<void(const Project &project)>;

    static constexpr int kWidth = 380;
    static constexpr int kHeight = 600;
    static constexpr int kWindowMargin = 20;

    // Opens the dialog over the program window and returns at once; it deletes itself on closing.
    static ProjectSelectPopup *open(OnSelected onSelected, const QStringList &assignedProjectIds = {});

    ProjectSelectPopup(OnSelected onSelected, const QStringList &assignedProjectIds,
                       QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListView *list() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    // The projects listed now, in their rows' order.
    const QList<Project> &listedProjects() const { return m_listed; }

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void placeOver(QWidget *host);
    void refresh();
    void tap(const QModelIndex &index);
    void retranslate();

    ProjectSelectPopState m_state;
    OnSelected m_onSelected;
    QList<Project> m_listed;
    QLabel *m_title;
    QLineEdit *m_search;
    QStackedWidget *m_stack;
    QListView *m_list;
    QLabel *m_empty;
    SourceListModel *m_model;
    bool m_tapped = false;
};
