/*
 * A modal dialog for picking employees. Its state holds the shared list of ticked ids and the
 * search text; the model and the strip are redrawn from it. Typing refilters and reloads the list,
 * a click or Space/Enter on a row toggles its id in the shared list, and the selectionChanged
 * signal repaints ticks and strip. Save passes the ids to the callback and accepts; Close only
 * rejects, leaving the ticks already made in the shared list.
 */
#include "employee_widgets/employee_select_pop.h"

#include "employee_widgets/employee_look.h"
#include "employee_widgets/employee_select_delegate.h"
#include "employee_widgets/employee_select_model.h"
#include "employee_widgets/employee_select_pop_state.h"
#include "records/employee_model.h"
#include "shell/controls/avatar_strip.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/window_host.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

EmployeeSelectPop *EmployeeSelectPop::open(std::shared_ptr<QStringList> selectedIds, OnSave onSave)
{
    // The dialog is parented to the program window and deletes itself when closed.
    auto *dialog = new EmployeeSelectPop(std::move(selectedIds), std::move(onSave), WindowHost::get());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

// Members initialise in declaration order; m_state is declared before m_model, so the model can
// take *m_state here.
EmployeeSelectPop::EmployeeSelectPop(std::shared_ptr<QStringList> selectedIds, OnSave onSave, QWidget *parent)
    : QDialog(parent), m_state(std::make_unique<EmployeeSelectPopState>(std::move(selectedIds))),
      m_onSave(std::move(onSave)), m_title(new QLabel(this)), m_search(new QLineEdit(this)),
      m_list(new QListView(this)), m_model(new EmployeeSelectModel(*m_state, this)),
      m_stripGap(new QWidget(this)), m_strip(new AvatarStrip(this)),
      m_close(new CustomCloseButton([this] { reject(); }, this)),
      m_save(new CustomSaveButton([this] { save(); }, this))
{
    setModal(true);
    setFixedSize(480, 700);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    QFont titleFont = m_title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    column->addWidget(m_title);

    // The search field's label has no translation: it stays Turkish in every language.
    m_search->setPlaceholderText(QStringLiteral("Ara"));
    m_search->setAccessibleName(QStringLiteral("Ara"));
    m_search->addAction(MaterialIcons::icon(Glyph::Search, Theme::scheme().onSurfaceVariant, 20),
                        QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    column->addWidget(m_search);

    m_list->setModel(m_model);
    m_list->setItemDelegate(new EmployeeSelectDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    // Mouse tracking gives the delegate hover states while no button is pressed.
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Ticks live in the state, not in the view's selection.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // The filter turns Space and Enter on the list into taps.
    m_list->installEventFilter(this);
    column->addWidget(m_list, 1);

    m_stripGap->setFixedHeight(2);
    column->addWidget(m_stripGap);
    column->addWidget(m_strip);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 8, 0, 0);
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(m_close);
    actions->addWidget(m_save);
    column->addLayout(actions);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state->setSearchText(text);
        m_model->reload();
        // The strip depends on which employees are listed, so it is rebuilt along with the list.
        showStrip();
    });
    connect(m_list, &QListView::clicked, this, &EmployeeSelectPop::tap);
    connect(m_state.get(), &EmployeeSelectPopState::selectionChanged, this, [this] {
        m_model->refreshTicks();
        showStrip();
    });
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showStrip();
    m_search->setFocus();
}

EmployeeSelectPop::~EmployeeSelectPop() = default;

bool EmployeeSelectPop::eventFilter(QObject *watched, QEvent *event)
{
    // Space or Enter ticks the current row, as a click does.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
            tap(m_list->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void EmployeeSelectPop::tap(const QModelIndex &index)
{
    // An invalid index, such as no current row on Space, does nothing.
    if (index.isValid())
        m_state->onEmployeeTap(index.data(EmployeeSelectModel::IdRole).toString());
}

void EmployeeSelectPop::showStrip()
{
    // Each ticked id shows the listed employee of that id, or a blank avatar when none is listed
    // (a passive employee, or one the search hides).
    QHash<QString, EmployeeSelectPopState::Employee> listed;
    for (const EmployeeSelectPopState::Employee &employee : m_state->listedEmployees())
        listed.insert(employee->id.value_or(QString()), employee);
    QList<std::optional<AvatarLook>> avatars;
    // The strip follows tick order, not list order.
    for (const QString &id : std::as_const(*m_state->selectedEmployeeIds())) {
        const EmployeeSelectPopState::Employee employee = listed.value(id);
        avatars.append(
            employee ? std::optional(employeeAvatarLook(*employee, AvatarStrip::kRadius, AvatarStrip::kRing))
                     : std::nullopt);
    }
    m_strip->setAvatars(avatars);
    const bool any = !avatars.isEmpty();
    // The strip and its 2-pixel gap are hidden together when nothing is ticked.
    m_strip->setVisible(any);
    m_stripGap->setVisible(any);
}

void EmployeeSelectPop::save()
{
    // Without a callback, saving only closes.
    if (m_onSave)
        m_onSave(*m_state->selectedEmployeeIds());
    accept();
}

void EmployeeSelectPop::retranslate()
{
    const QString title = AppLocale().getLang(QStringLiteral("Personel Seç"), QStringLiteral("L373"));
    setWindowTitle(title);
    m_title->setText(title);
}
