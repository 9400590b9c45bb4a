#pragma once

#include "project_widgets/project_select_popup.h"

#include <QPointer>
#include <QWidget>

#include <optional>

// The project field of a form: a flat tile with the chosen project's name (or "Proje Seç") that
// opens the project picker's dialog. It preselects `initialProjectId`, else the program's last
// selected project (archived ones too), and reports that project to `onSelected` while it is being
// built; afterwards it reports every project chosen in the dialog. The tile keeps the record it was
// given: a later push of that project does not change it.
class ProjeSecDropDownWidget : public QWidget
{
    Q_OBJECT
public:
    using Project = ProjectSelectPopup::Project;

    static constexpr int kTileHeight = 48;
    static constexpr int kGapAbove = 8;

    ProjeSecDropDownWidget(ProjectSelectPopup::OnSelected onSelected,
                           std::optional<QString> initialProjectId = std::nullopt, QWidget *parent = nullptr);

    // The project shown; null when none is chosen.
    const Project &currentSelectedItem() const { return m_current; }
    // The tile's text: the capitalised name, or "Proje Seç".
    QString tileText() const;
    // The dialog while it is open.
    ProjectSelectPopup *popup() const { return m_popup; }
    // Opens the dialog, kept to the user's own projects unless the user may see every one.
    void showPopup();

    QSize sizeHint() const override { return {320, kGapAbove + kTileHeight}; }
    QSize minimumSizeHint() const override { return {160, kGapAbove + kTileHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect tileRect() const;
    void retranslate();
    void choose(const Project &project);

    ProjectSelectPopup::OnSelected m_onSelected;
    Project m_current;
    QPointer<ProjectSelectPopup> m_popup;
};

// The projects a user may pick from: none (every project) when the user may see every employee or
// is a manager, else the "projects" of the signed-in user's login (a missing list: every project).
QStringList assignedProjectIdsOfUser();
