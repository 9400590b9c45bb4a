/*
 * The project picker: a frameless pop-up dialog with a title, a search field and a list that
 * switches to an empty-state message when nothing matches. Each search edit feeds
 * ProjectSelectPopState and rebuilds the list model; m_listed keeps the listed projects in row
 * order, so a tap maps a row straight to its project. A tap saves the project as the last selected
 * one, reports it once and closes the dialog. open builds it over the window host, has it deleted
 * on close, centres it and focuses the search.
 */
#include "project_widgets/project_select_popup.h"

#include "records/project_model.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/search_list_keys.h"
#include "shell/controls/source_list_model.h"
#include "shell/controls/source_row_delegate.h"
#include "shell/controls/window_host.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 16;

// A row shows the project's name over its owner.
SourceEntry entryOf(const ProjectSelectPopup::Project &project)
{
    SourceEntry entry = SourceEntry::of(project);
    // A project with no owner gets an empty subtitle.
    entry.subtitle = Formating().capitalize(project->owner.value_or(QString()));
    return entry;
}

} // namespace

ProjectSelectPopup *ProjectSelectPopup::open(OnSelected onSelected, const QStringList &assignedProjectIds)
{
    QWidget *host = WindowHost::get();
    auto *popup = new ProjectSelectPopup(std::move(onSelected), assignedProjectIds, host);
    // Deletion on close means any QPointer to the dialog becomes null once it is accepted or
    // dismissed.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->placeOver(host);
    popup->show();
    popup->activateWindow();
    popup->m_search->setFocus();
    return popup;
}

ProjectSelectPopup::ProjectSelectPopup(OnSelected onSelected, const QStringList &assignedProjectIds,
                                       QWidget *parent)
    // A pop-up window: a press outside it closes it, as Qt does for every pop-up.
    : QDialog(parent, Qt::Popup), m_state(assignedProjectIds), m_onSelected(std::move(onSelected)),
      m_title(new QLabel(this)), m_search(new QLineEdit(this)), m_stack(new QStackedWidget(this)),
      m_list(new QListView(m_stack)), m_empty(new QLabel(m_stack)), m_model(new SourceListModel(this))
{
    setModal(true);
    // The size holds the content area, the padding on both sides and a further 40 pixels of
    // height.
    resize(kWidth + 2 * kPadding, kHeight + 2 * kPadding + 40);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(8);

    QFont titleFont = m_title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    m_title->setFixedHeight(32);
    column->addWidget(m_title);

    m_search->addAction(MaterialIcons::icon(Glyph::Search, Theme::scheme().onSurfaceVariant, 20),
                        QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    column->addWidget(m_search);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new SourceRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QFont emptyFont = m_empty->font();
    emptyFont.setItalic(true);
    m_empty->setFont(emptyFont);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    // Each edit rebuilds the whole list from the global projects.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.setSearchText(text);
        refresh();
    });
    // The same tap handles both signals; the m_tapped guard keeps a click that also activates from
    // reporting twice.
    connect(m_list, &QListView::activated, this, &ProjectSelectPopup::tap);
    connect(m_list, &QListView::clicked, this, &ProjectSelectPopup::tap);
    leadSearchIntoList(m_search, m_list);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    refresh();
}

void ProjectSelectPopup::placeOver(QWidget *host)
{
    // Without a host, the dialog keeps its own size and place.
    if (!host)
        return;
    // The dialog keeps its distance from the window's edges when the window is small.
    const QRect area = host->rect().adjusted(kWindowMargin, kWindowMargin, -kWindowMargin, -kWindowMargin);
    // The dialog shrinks to fit the area inside the margins and is centred in it; a dialog already
    // smaller than the area keeps its size.
    QRect box(QPoint(), size().boundedTo(area.size()));
    box.moveCenter(area.center());
    resize(box.size());
    // A pop-up is a top-level window, so its position is given in global coordinates.
    move(host->mapToGlobal(box.topLeft()));
}

void ProjectSelectPopup::refresh()
{
    // m_listed and the model rows are built in the same order, which is what tap depends on.
    m_listed = m_state.listedProjects();
    QList<SourceEntry> entries;
    entries.reserve(m_listed.size());
    for (const Project &project : m_listed)
        entries.append(entryOf(project));
    m_model->setEntries(std::move(entries));
    // The cast gives the two branches one pointer type.
    m_stack->setCurrentWidget(m_listed.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
}

void ProjectSelectPopup::tap(const QModelIndex &index)
{
    // A click can also count as an activation: the project is handed over once.
    if (m_tapped || !index.isValid() || index.row() >= m_listed.size())
        return;
    m_tapped = true;
    const Project project = m_listed.at(index.row());
    // A project with no id saves an empty id.
    settings().setLastSelectedProjectId(project->id.value_or(QString()));
    if (m_onSelected)
        m_onSelected(project);
    // Accepting closes the dialog, and a dialog opened through open is then deleted.
    accept();
}

void ProjectSelectPopup::changeEvent(QEvent *event)
{
    // The base class handles the change first, and then the texts and the muted colour are set
    // again.
    QDialog::changeEvent(event);
    // The muted colour follows the theme.
    if (event->type() == QEvent::PaletteChange)
        retranslate();
}

void ProjectSelectPopup::retranslate()
{
    const AppLocale locale;
    const QString title = locale.getLang(QStringLiteral("Proje Seç"), QStringLiteral("L403"));
    setWindowTitle(title);
    m_title->setText(title);
    m_search->setPlaceholderText(locale.getLang(QStringLiteral("Proje Ara"), QStringLiteral("L388")));
    m_empty->setText(locale.getLang(QStringLiteral("Gösterilecek proje bulunamadı"), QStringLiteral("L200")));
    // The empty-state colour is set by style sheet from the theme, so it has to be set again when
    // the theme or palette changes.
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::scheme().onSurfaceVariant.name()));
}

void ProjectSelectPopup::paintEvent(QPaintEvent *)
{
    // A pop-up has no window frame of its own: an outline sets it off from the window below.
    QPainter painter(this);
    // The window colour is filled first so the pop-up is opaque under its children.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(Theme::scheme().outlineVariant);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
