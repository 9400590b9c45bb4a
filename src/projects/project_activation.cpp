/*
 * Builds the confirmation for flipping a project's archived flag. The wording follows the current
 * state, and a copy of the project with the flag inverted is passed as the JSON to write to the
 * projects collection.
 */
#include "projects/project_activation.h"

#include "projects/project_list_item.h"
#include "records/project_model.h"
#include "records/record_copy.h"
#include "shell/controls/confirm_record_write.h"
#include "utils/app_locale.h"

CustomConfirmDialog *toggleProjectArchived(std::shared_ptr<const ProjectModel> project)
{
    // A project with no flag counts as active, so it is offered the passive action.
    const bool archived = project->archived.value_or(false);
    const AppLocale l;
    const QString title = archived ? l.getLang(QStringLiteral("Aktif Proje Yap"), QStringLiteral("L25"))
                                   : l.getLang(QStringLiteral("Pasif Proje Yap"), QStringLiteral("L352"));
    const QString message =
        archived ? l.getLang(QStringLiteral("Seçili proje aktif olacak. Devam etmek istiyor musunuz?"),
                             QStringLiteral("L464"))
                 : l.getLang(QStringLiteral("Seçili proje pasif olacak. Devam etmek istiyor musunuz?"),
                             QStringLiteral("L465"));
    // The project behind the const pointer is left untouched; only the copy changes.
    ProjectModel copy = copyRecord(*project);
    copy.archived = !archived;
    return confirmRecordWrite(title, message, new ProjectListItem(project), QStringLiteral("projects"),
                              copy.toJson());
}
