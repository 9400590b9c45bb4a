/*
 * Builds the bulk timesheet page's main column and keeps it in step with its
 * ShiftTemplateListState and the shared template document. Widget edits go into the state. The
 * state's changed signal runs showEntry, which writes the state back and rebuilds the project
 * dropdown or time form only when its value differs from what that widget last showed. The strip
 * is redrawn from the held document, while edits, deletes and moves of templates go out through
 * ShiftTemplateWrites.
 */
#include "tallet/shift_template_list_view.h"

#include "project_widgets/proje_sec_drop_down_widget.h"
#include "records/currency_info.h"
#include "records/project_model.h"
#include "records/shift_template_model.h"
#include "shell/controls/close_with_opener.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "tallet/shift_template_add.h"
#include "tallet/shift_template_document.h"
#include "tallet/shift_template_strip.h"
#include "tallet/shift_template_writes.h"
#include "tallet/shortcut_help_widget.h"
#include "tallet/time_select_form.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// An unset document and an unset list both give an empty list.
QList<ShiftTemplateItem> heldTemplates()
{
    const auto &document = shiftTemplateItem().value();
    return document && document->list ? *document->list : QList<ShiftTemplateItem>();
}

} // namespace

ShiftTemplateListView::ShiftTemplateListView(QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<ShiftTemplateListState>())
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(0);

    auto *top = new QHBoxLayout;
    m_date = new QToolButton(body);
    m_date->setObjectName(QStringLiteral("entryDate"));
    m_date->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QFont dateFont = m_date->font();
    dateFont.setPointSize(12);
    m_date->setFont(dateFont);
    connect(m_date, &QToolButton::clicked, this, &ShiftTemplateListView::selectDate);
    top->addWidget(m_date);
    top->addStretch();
    m_currency = new QComboBox(body);
    m_currency->setObjectName(QStringLiteral("entryCurrency"));
    for (const CurrencyInfo &info : supportedCurrencies())
        m_currency->addItem(info.code + QStringLiteral("  ") + info.symbol, info.code);
    // activated fires only on a user's pick, not on showEntry's setCurrentIndex, so writing the
    // state back does not loop into setCurrency.
    connect(m_currency, &QComboBox::activated, this,
            [this](int index) { m_state->setCurrency(m_currency->itemData(index).toString()); });
    top->addWidget(m_currency);
    m_help = new QToolButton(body);
    m_help->setAutoRaise(true);
    connect(m_help, &QToolButton::clicked, this, &ShiftTemplateListView::openHelp);
    top->addWidget(m_help);
    m_column->addLayout(top);

    m_strip = new ShiftTemplateStrip(body);
    connect(m_strip, &ShiftTemplateStrip::applyRequested, this,
            [this](const ShiftTemplateItem &item) { m_state->applyTemplate(item); });
    connect(m_strip, &ShiftTemplateStrip::newRequested, this, [this] { addEditAndNewShortcut(); });
    connect(m_strip, &ShiftTemplateStrip::menuRequested, this, &ShiftTemplateListView::showContextMenu);
    connect(m_strip, &ShiftTemplateStrip::moveRequested, this, &ShiftTemplateListView::reorder);
    m_column->addWidget(m_strip);
    m_column->addSpacing(10);

    // Rebuilt in place when the entry's project changes; the description and the time form below.
    m_column->addSpacing(10);
    m_description = new QPlainTextEdit(body);
    m_description->setObjectName(QStringLiteral("entryDescription"));
    m_description->setTabChangesFocus(true);
    m_description->setFixedHeight(m_description->fontMetrics().lineSpacing() * 4 + 16);
    // Each keystroke goes to the state; showEntry skips rewriting this field while the description
    // debounce is pending.
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_state->typeDescription(m_description->toPlainText()); });
    m_column->addWidget(m_description);
    m_column->addSpacing(16);
    m_column->addStretch();

    // The description must exist first, since both rebuilds parent their widget to its parent.
    // rebuildProject must also run before rebuildTimeForm, whose first index is counted with the
    // project field already in the column.
    rebuildProject();
    rebuildTimeForm();
    showTemplates();
    shiftTemplateItem().listen(this, [this] { showTemplates(); });
    projectList().listen(this, [this] { showTemplates(); });
    employeeList().listen(this, [this] { showTemplates(); });
    connect(m_state.get(), &ShiftTemplateListState::changed, this, &ShiftTemplateListView::showEntry);
    lang().listen(this, [this] { retranslate(); });
    connect(&Theme::instance(), &Theme::changed, this, &ShiftTemplateListView::restyle);
    restyle();
    // retranslate ends in showEntry, so this call also fills the date, currency and description
    // for the first time.
    retranslate();
}

void ShiftTemplateListView::restyle()
{
    // The date's own background and text, so that both follow the theme.
    const ColorScheme &scheme = Theme::scheme();
    m_date->setIcon(MaterialIcons::icon(Glyph::DateRange, scheme.primary, 20));
    m_date->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; color: %2; border-radius: 10px; padding: 8px 12px; }")
            .arg(scheme.surfaceContainer.name(), scheme.onSurface.name()));
    m_help->setIcon(MaterialIcons::icon(Glyph::Help, scheme.onSurfaceVariant, 22));
}

void ShiftTemplateListView::showTemplates()
{
    m_strip->setTemplates(heldTemplates());
}

void ShiftTemplateListView::showEntry()
{
    m_date->setText(Formating().formatDate(m_state->date().startOfDay()));
    // findData gives -1 for an unknown code, which clears the selection.
    m_currency->setCurrentIndex(m_currency->findData(m_state->currency()));
    if (m_state->projectId() != m_shownProject)
        rebuildProject();
    // The field is rewritten only when the text differs and no typed change is still waiting;
    // otherwise a state report made mid-typing would replace newer text with older.
    if (m_description->toPlainText() != m_state->description() &&
        !appDebouncer().isPending(ShiftTemplateListState::kDescriptionTag)) {
        // Blocked so that this write does not come back through typeDescription.
        const QSignalBlocker blocker(m_description);
        m_description->setPlainText(m_state->description());
    }
    // The form is replaced only when the state's plan differs from the one it last showed or
    // reported.
    if (TimeSelectFormState::timePlanOf(m_state->ledgerRecord()) != m_shownPlan)
        rebuildTimeForm();
}

void ShiftTemplateListView::rebuildProject()
{
    m_shownProject = m_state->projectId();
    // On the first build, index 3 lies between the two 10-pixel spacings that follow the top row
    // and the strip; later rebuilds reuse the old widget's index.
    const int at = m_project ? m_column->indexOf(m_project) : 3;
    delete m_project;
    m_project = new ProjeSecDropDownWidget(
        [this](const ProjeSecDropDownWidget::Project &chosen) {
            const QString id = chosen ? chosen->id.value_or(QString()) : QString();
            // Deferred to the next event-loop turn so that it runs after the dropdown's handler
            // returns. m_shownProject is set first, so the showEntry that setProjectId triggers
            // does not rebuild the dropdown. An empty id, or the current one, changes nothing.
            QTimer::singleShot(0, this, [this, id] {
                if (!id.isEmpty() && id != m_state->projectId()) {
                    m_shownProject = id;
                    m_state->setProjectId(id);
                }
            });
        },
        m_shownProject.isEmpty() ? std::nullopt : std::optional(m_shownProject),
        m_description->parentWidget());
    m_project->setObjectName(QStringLiteral("entryProject"));
    m_column->insertWidget(at, m_project);
}

void ShiftTemplateListView::rebuildTimeForm()
{
    m_shownPlan = TimeSelectFormState::timePlanOf(m_state->ledgerRecord());
    // On the first build, count() - 1 is the trailing stretch, so the form lands just above it.
    const int at = m_timeForm ? m_column->indexOf(m_timeForm) : m_column->count() - 1;
    delete m_timeForm;
    m_timeForm = new TimeSelectForm(
        m_state->ledgerRecord(),
        [this](const ShiftTemplateItem &plan) {
            // Recorded before the state hears it, so the resulting showEntry keeps the form being
            // edited.
            m_shownPlan = plan;
            m_state->setTimePlan(plan);
        },
        m_description->parentWidget());
    m_column->insertWidget(at, m_timeForm);
}

void ShiftTemplateListView::selectDate()
{
    // The QPointer makes a pick that arrives after the state is gone do nothing.
    DatePickerDialog::open(this, m_state->date(), QDate(2000, 1, 1), QDate(2100, 1, 1),
                           [state = QPointer(m_state.get())](const QDate &day) {
                               if (state)
                                   state->setDate(day);
                           });
}

void ShiftTemplateListView::openHelp()
{
    // A new help card is made on each open and given the controller, so its close button can close
    // this popup.
    m_helpMenu.open(m_help, new ShortcutHelpWidget(&m_helpMenu), Theme::scheme().surfaceContainerHigh);
}

void ShiftTemplateListView::addEditAndNewShortcut(const std::optional<ShiftTemplateItem> &item)
{
    ShiftTemplateAdd::open(item);
}

void ShiftTemplateListView::showContextMenu(int position, const QPoint &globalPos)
{
    const QList<ShiftTemplateItem> &templates = m_strip->templates();
    if (position < 0 || position >= templates.size())
        return;
    // Copied so the edit entry keeps this template even if the strip is redrawn while the menu is
    // open; the delete entry passes only the position.
    const ShiftTemplateItem item = templates[position];
    const AppLocale locale;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [this, item] { addEditAndNewShortcut(item); }, Glyph::Edit}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, position] { deleteShortcut(position); }, Glyph::Delete}
        .item(menu);
    menu->popup(globalPos);
}

CustomConfirmDialog *ShiftTemplateListView::deleteShortcut(int position)
{
    // Resolved when the dialog opens; value() gives a default item for a position out of range.
    const ShiftTemplateItem target = m_strip->templates().value(position);
    const AppLocale locale;
    CustomConfirmDialog *confirm = CustomConfirmDialog::show(
        locale.getLang(QStringLiteral("Kısayol Sil"), QStringLiteral("L292")),
        locale.getLang(QStringLiteral("Seçili kısayolu silmek istediginizden emin misiniz?"),
                       QStringLiteral("L461")),
        nullptr, [this, target](CustomConfirmDialog *dialog, std::function<void()> done) {
            // The template the card showed leaves the document as stored when the write goes: the
            // writes before it may have moved it, or removed it already.
            ShiftTemplateWrites::send(
                this, [target](const ShiftTemplateModel &stored) -> std::optional<ShiftTemplateModel> {
                    // The target is found by value in the stored document; when it is absent, the
                    // change yields nothing.
                    const int at = ShiftTemplateDocument::indexOf(stored, target);
                    return at < 0 ? std::nullopt
                                  : std::optional(ShiftTemplateDocument::withRemoved(stored, at));
                });
            done();
            dialog->close();
        });
    // Confirmed after the panel has gone (the session ended beneath the dialog), it would change a
    // document that is no longer shown.
    closeWithOpener(confirm, this);
    return confirm;
}

void ShiftTemplateListView::reorder(int from, int to)
{
    // A copy, since setTemplates below replaces the list that templates() refers to.
    const QList<ShiftTemplateItem> shown = m_strip->templates();
    if (from < 0 || from >= shown.size())
        return;
    ShiftTemplateModel order;
    order.list = shown;
    // Shown at once; a failed save brings the stored order back.
    m_strip->setTemplates(ShiftTemplateDocument::withMoved(order, from, to).list.value_or(shown));
    // The card dragged takes the place it was dropped on in the document as stored then.
    const int place = from < to ? to - 1 : to;
    ShiftTemplateWrites::send(
        this,
        [moved = shown[from], place](const ShiftTemplateModel &stored) -> std::optional<ShiftTemplateModel> {
            const int at = ShiftTemplateDocument::indexOf(stored, moved);
            if (at < 0)
                return std::nullopt;
            // place is turned back into a before-move index for the card's stored position. Stored
            // at 0 with place 2 gives withMoved(stored, 0, 3); stored at 3 with place 1 gives
            // withMoved(stored, 3, 1).
            return ShiftTemplateDocument::withMoved(stored, at, at < place ? place + 1 : place);
        },
        [this] { showTemplates(); });
}

void ShiftTemplateListView::retranslate()
{
    m_help->setToolTip(
        AppLocale().getLang(QStringLiteral("Kısayollar Hakkında Yardım"), QStringLiteral("L296")));
    m_description->setPlaceholderText(AppLocale().getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    // Ends in showEntry so the whole entry is redrawn for the new language.
    showEntry();
}
