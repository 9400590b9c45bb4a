/*
 * Builds the confirmation for removing a contractor's link to a project. `linkPreview` makes the
 * widget under the question: a warning note in the error colour, then a row with the project's
 * round icon, its name and the link's description. The name and description come from the list
 * row's own text functions, so both read alike. `archiveProjectLink` serialises an archived copy
 * of the link before the dialog opens. Its confirm callback holds only that JSON and writes it to
 * the "project_contractors" collection with an empty result handler.
 */
#include "contractors/project_link_removal.h"

#include "contractors/desktop_contractor_project_state.h"
#include "contractors/project_link_list_item.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/record_copy.h"
#include "server/lasting_requests.h"
#include "server/server.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *removalLabel(const QString &text, int pixelSize, QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(text);
    // Plain text makes a name or description that contains markup show literally rather than as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// The note in the error colour and the link's project under it.
QWidget *linkPreview(const ProjectContractorsModel &link, const ProjectModel &project)
{
    auto *preview = new QWidget;
    auto *column = new QVBoxLayout(preview);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel *note = removalLabel(
        AppLocale().getLang(QStringLiteral("Not: Bu yükleniciye bu projeden eklenen bakiye sıfırlanacaktır."),
                            QStringLiteral("L330")),
        13);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    note->setStyleSheet(QStringLiteral("color: %1").arg(Theme::scheme().error.name()));
    column->addWidget(note);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *avatar = new QLabel;
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFont(MaterialIcons::font(22));
    avatar->setText(MaterialIcons::glyph(Glyph::Business));
    const ColorScheme &scheme = Theme::scheme();
    // An archived project's icon is drawn in the error colour and any other in primary. An unset
    // flag counts as not archived.
    const QColor icon = project.archived.value_or(false) ? scheme.error : scheme.primary;
    // A 20-pixel radius on the 40x40 label turns its background into a circle.
    avatar->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 20px")
                              .arg(scheme.surfaceContainerHigh.name(), icon.name()));
    row->addWidget(avatar, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(removalLabel(ProjectLinkListItem::title(project), 15, QFont::Medium));
    texts->addWidget(removalLabel(ProjectLinkListItem::subtitle(link), 13));
    row->addLayout(texts, 1);
    column->addLayout(row);
    return preview;
}

} // namespace

DeleteConfirmDialog *archiveProjectLink(std::shared_ptr<const ProjectContractorsModel> link)
{
    const std::shared_ptr<const ProjectModel> project = DesktopContractorProjectState::projectOf(*link);
    // The JSON is taken from this copy and captured by value. Anything that changes the shared
    // link after the dialog opens does not alter what "Sil" sends.
    ProjectContractorsModel copy = copyRecord(*link);
    copy.archived = true;
    const AppLocale l;
    return DeleteConfirmDialog::show(
        l.getLang(QStringLiteral("Projeyi Sil"), QStringLiteral("L418")),
        l.getLang(QStringLiteral("Seçili projeyi bu yükleniciden silmek istediğinize emin misiniz?"),
                  QStringLiteral("L466")),
        linkPreview(*link, *project), [record = copy.toJson()] {
            // The write outlives the page; a refusal has shown its toast.
            server().recordData.run(LastingRequests::context(), {}, [](const QJsonObject &) {},
                                    {{"collection", "project_contractors"}, {"record", record}});
        });
}
