#pragma once

#include "shell/controls/list_row_paint.h"

#include <QWidget>

#include <memory>

class QPainter;
struct ProjectModel;

// One project as a row of the projects page: the city avatar (with the passive badge when the project
// is passive), the capitalised name, the owner, and the balance in the project's currency. The list
// draws its rows with `paint`; the widget shows one row on its own, as the preview of the archive
// confirmation, which reacts to nothing.
class ProjectListItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 72;

    using Background = ListRowPaint::Background;

    explicit ProjectListItem(std::shared_ptr<const ProjectModel> project, QWidget *parent = nullptr);

    static void paint(QPainter &painter, const QRect &rect, const ProjectModel &project,
                      Background background);

    // The texts of a row.
    static QString title(const ProjectModel &project);
    static QString owner(const ProjectModel &project);
    // The balance's amount of the project's currency, in that currency; empty without a balance.
    static QString balance(const ProjectModel &project);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const ProjectModel> m_project;
};
