#include "projects/project_activation.h"

#include "projects/project_list_item.h"
#include "records/project_model.h"
#include "records/record_copy.h"
#include "server/server.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "utils/app_locale.h"

#include <QPointer>

CustomConfirmDialog *toggleProjectArchived(std::shared_ptr<const ProjectModel> project)
{
    const bool archived = project->archived.value_or(false);
    const AppLocale l;
    const QString title = archived ? l.getLang(QStringLiteral("Aktif Proje Yap"), QStringLiteral("L25"))
                                   : l.getLang(QStringLiteral("Pasif Proje Yap"), QStringLiteral("L352"));
    const QString message =
        archived ? l.getLang(QStringLiteral("Seçili proje aktif olacak. Devam etmek istiyor musunuz?"),
                             QStringLiteral("L464"))
                 : l.getLang(QStringLiteral("Seçili proje pasif olacak. Devam etmek istiyor musunuz?"),
                             QStringLiteral("L465"));
    ProjectModel copy = copyRecord(*project);
    copy.archived = !archived;
    return CustomConfirmDialog::show(
        title, message, new ProjectListItem(project),
        [record = copy.toJson()](CustomConfirmDialog *dialog, std::function<void()> done) {
            const QPointer<CustomConfirmDialog> guard(dialog);
            server().recordData.run(
                dialog, [done] { done(); },
                [guard, done](const QJsonObject &) {
                    done();
                    if (guard)
                        guard->close();
                },
                {{"collection", "projects"}, {"record", record}});
        });
}
