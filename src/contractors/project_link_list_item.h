#pragma once

#include <QColor>
#include <QString>

class QPainter;
class QRect;
struct ProjectContractorsModel;
struct ProjectModel;

// One link of a contractor to a project as a row of the contractor's page: the project's avatar
// (with the passive badge for a passive project), the capitalised project name, the link's
// description, the amounts paid (blue) and due (green) side by side and the link's balance, every
// amount in the project's default currency.
namespace ProjectLinkListItem {

constexpr int kHeight = 84;
// The circular avatar of a project, 40 pixels across, centred in `circle`'s square.
void paintProjectAvatar(QPainter &painter, const QRect &circle, const ProjectModel &project, bool marker);
void paint(QPainter &painter, const QRect &rect, const ProjectContractorsModel &link,
           const ProjectModel &project, bool selected);

QString title(const ProjectModel &project);
QString subtitle(const ProjectContractorsModel &link);
// The currency of the row's amounts: the project's default currency ("TRY" when it has none).
QString currencyOf(const ProjectModel &project);
QString totalPaidText(const ProjectContractorsModel &link, const ProjectModel &project);
QString totalDueText(const ProjectContractorsModel &link, const ProjectModel &project);
QString balanceText(const ProjectContractorsModel &link, const ProjectModel &project);

} // namespace ProjectLinkListItem
