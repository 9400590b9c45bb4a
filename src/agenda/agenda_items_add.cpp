/*
 * Builds the window that adds or edits an agenda entry and routes its input into
 * AgendaItemsAddState. open creates the form, a save button and the MDI window, keyed by entry id
 * or, for a new entry, by agenda, minute slot and employee. The constructor lays out the fields;
 * each edit writes to the state, and the state's changed signal redraws dates, title, employees
 * and colour through showState. Picker callbacks hold the state only through a QPointer, so an
 * answer that arrives after the form is gone is dropped. save checks the title, marks saving and
 * sends the record, and the window closes on success.
 */
#include "agenda/agenda_items_add.h"

#include "agenda/agenda_pickers.h"
#include "employee_widgets/employee_select_pop.h"
#include "project_widgets/proje_sec_drop_down_widget.h"
#include "records/project_model.h"
#include "server/server.h"
#include "shell/controls/agenda_employee_chips.h"
#include "shell/controls/color_swatches.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/controls/toggle_switch.h"
#include "shell/forms/form_window.h"
#include "shell/mdi/close_window.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A 20-pixel icon in a fixed 24-pixel column, so the fields of all rows start at the same x.
QLabel *formRowIcon(char32_t icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(MaterialIcons::icon(icon, Theme::scheme().onSurfaceVariant, 20).pixmap(20, 20));
    label->setFixedWidth(24);
    return label;
}

// A plain-text field of several lines that grows with its text.
QPlainTextEdit *growingField(QWidget *parent)
{
    auto *field = new QPlainTextEdit(parent);
    field->setTabChangesFocus(true);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Height counts laid-out lines, not paragraphs. A block with no layout yet counts as one line,
    // and an empty document still gets one line. For example, three wrapped lines at 16-pixel
    // spacing, with 2-pixel top and bottom margins and a document margin of 4, give 3*16 + (2+2+8)
    // + 4 = 64.
    auto fit = [field] {
        int lines = 0;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next())
            lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
        // Polishing first makes the style's margins and font current before they are measured.
        field->ensurePolished();
        const QMargins margins = field->contentsMargins();
        const int chrome = margins.top() + margins.bottom() + int(2 * field->document()->documentMargin());
        field->setFixedHeight(std::max(1, lines) * field->fontMetrics().lineSpacing() + chrome + 4);
    };
    // The field refits on each content change. Calling fit once now gives the empty field its
    // one-line height from the start.
    QObject::connect(field->document(), &QTextDocument::contentsChanged, field, fit);
    fit();
    return field;
}

QToolButton *roundButton(char32_t icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(MaterialIcons::icon(icon, Theme::scheme().primary, 20));
    // The 17-pixel radius is half the 34-pixel size, which makes the button a circle.
    button->setFixedSize(34, 34);
    button->setStyleSheet(QStringLiteral("QToolButton { border-radius: 17px; border: 1px solid %1; }")
                              .arg(Theme::scheme().outlineVariant.name()));
    return button;
}

QString entryFormTitle(bool editing)
{
    const AppLocale locale;
    return editing ? locale.getLang("Ajanda Öğesi Düzenle", "L19")
                   : locale.getLang("Yeni Ajanda Öğesi", "L560");
}

} // namespace

void AgendaItemsAdd::open(const QString &agendaId, const std::optional<AgendaItemModel> &entry,
                          const QDateTime &dateTime, const QString &employeeId)
{
    const QString key = MdiController::newKey();
    auto *form = new AgendaItemsAdd(agendaId, entry, dateTime, employeeId, key);
    // The button holds the form through a QPointer, so a click after the form is destroyed does
    // nothing.
    auto *saveButton = new CustomSaveButton([form = QPointer(form)] {
        if (form)
            form->save();
    });
    // The button shows the state's saving flag as it changes.
    form->state().saving().listen(saveButton, [saveButton](bool saving) { saveButton->setSaving(saving); });
    const QString subtitle = entry ? Formating().capitalize(entry->title.value_or(QString())) : QString();
    // A new entry's window belongs to its agenda, slot and employee row.
    const QString slot =
        agendaId + u'|' + QString::number(dateTime.toSecsSinceEpoch() / 60) + u'|' + employeeId;
    // The slot counts whole minutes since the epoch, so two times in the same minute, such as
    // 09:00:10 and 09:00:50, give the same slot for the same agenda and employee. refKeyFor also
    // receives the entry id, which is empty for a new entry.
    mdiController().addWindow(key, form,
                              MdiController::refKeyFor(QString::fromLatin1(kFormType),
                                                       entry ? entry->id.value_or(QString()) : QString(),
                                                       slot),
                              subtitle, entryFormTitle(entry.has_value()), 700, 500,
                              WindowOptions{{saveButton}, 400, 400, unsavedInputOf(form)});
}

AgendaItemsAdd::AgendaItemsAdd(const QString &agendaId, const std::optional<AgendaItemModel> &entry,
                               const QDateTime &dateTime, const QString &employeeId, const QString &windowKey,
                               QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<AgendaItemsAddState>(agendaId, entry, dateTime, employeeId)),
      m_windowKey(windowKey)
{
    // On a phone the form draws its own title bar with a save action and uses 16-pixel insets; on
    // a desktop it has neither.
    const bool phone = deviceType().value() == DeviceType::mobile;
    setProperty(MdiController::kOwnPhoneTitleBar, true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (phone) {
        const QString subtitle = m_state->isEditing() ? Formating().capitalize(m_state->title()) : QString();
        m_phoneBar = new PhoneFormTitleBar(
            entryFormTitle(m_state->isEditing()), subtitle, [this] { save(); }, this);
        m_phoneBar->setTitlePointSize(16);
        m_phoneBar->setSubtitlePointSize(12);
        // The phone bar's save control follows the state's saving flag, like the desktop save
        // button.
        m_state->saving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
        outer->addWidget(m_phoneBar);
    }
    // Only the body scrolls. The phone bar stays above it with stretch 0 while the scroll area
    // takes stretch 1.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto *body = new QWidget(scroll);
    scroll->setWidget(body);
    auto *form = new QVBoxLayout(body);
    const int inset = phone ? 16 : 0;
    form->setContentsMargins(inset, inset, inset, inset);
    form->setSpacing(12);

    // A timeline row's form starts with a project field whose choice names the entry. The field
    // reports its preselected project while it is built; later reports are the user's picks.
    if (!employeeId.isEmpty()) {
        // building is shared so the callback can still read it after the constructor returns. It
        // is true only while the project widget is being constructed.
        auto building = std::make_shared<bool>(true);
        auto *project = new ProjeSecDropDownWidget(
            [this, building](const ProjeSecDropDownWidget::Project &chosen) {
                const QString name = chosen->name.value_or(QString());
                const bool pickedByUser = !*building;
                // The report waits for the event loop, so a report made during construction
                // reaches the state only after the whole form exists, and it still carries
                // pickedByUser false.
                QTimer::singleShot(
                    0, this, [this, name, pickedByUser] { m_state->projectReported(name, pickedByUser); });
            },
            std::nullopt, body);
        *building = false;
        form->addWidget(project);
    }

    // label and field are set through references into the members. The column is returned so the
    // caller can append to it, as the title does with its error label.
    auto addTextField = [&](char32_t icon, QLabel *&label, QPlainTextEdit *&field) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(formRowIcon(icon, body), 0, Qt::AlignTop);
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        label = new QLabel(body);
        field = growingField(body);
        column->addWidget(label);
        column->addWidget(field);
        row->addLayout(column, 1);
        form->addLayout(row);
        return column;
    };
    QVBoxLayout *titleColumn = addTextField(Glyph::Title, m_titleLabel, m_title);
    m_titleError = new QLabel(body);
    m_titleError->setStyleSheet(QStringLiteral("color: %1;").arg(Theme::scheme().error.name()));
    m_titleError->hide();
    titleColumn->addWidget(m_titleError);
    addTextField(Glyph::Description, m_descriptionLabel, m_description);
    // The initial texts are set before the textChanged connections, so filling the fields does not
    // write back into the state.
    m_title->setPlainText(m_state->title());
    m_description->setPlainText(m_state->description());
    connect(m_title, &QPlainTextEdit::textChanged, this, [this] {
        m_state->setTitle(m_title->toPlainText());
        // The required-field message hides as soon as the title has text; only save shows it
        // again.
        if (!m_title->toPlainText().isEmpty())
            m_titleError->hide();
    });
    connect(m_description, &QPlainTextEdit::textChanged, this,
            [this] { m_state->setDescription(m_description->toPlainText()); });

    // The start row comes first, then the end row. buildDateRow stores each row's label, text and
    // time button in the matching members.
    form->addWidget(buildDateRow(true));
    form->addWidget(buildDateRow(false));
    form->addSpacing(8);

    auto *allDayRow = new QHBoxLayout;
    allDayRow->setSpacing(12);
    m_allDayLabel = new QLabel(body);
    m_allDay = new ToggleSwitch(body);
    // The switch is checked before the toggled connection, so the initial value does not reach
    // setAllDay.
    m_allDay->setChecked(m_state->allDay());
    allDayRow->addWidget(formRowIcon(Glyph::Event, body));
    allDayRow->addWidget(m_allDayLabel, 1);
    allDayRow->addWidget(m_allDay);
    form->addLayout(allDayRow);
    connect(m_allDay, &ToggleSwitch::toggled, this, [this](bool on) { m_state->setAllDay(on); });

    // The whole employees section is hidden while the state has no employees; showState toggles
    // it.
    m_employeesSection = new QWidget(body);
    auto *employees = new QVBoxLayout(m_employeesSection);
    employees->setContentsMargins(12, 12, 12, 12);
    auto *heading = new QHBoxLayout;
    m_employeesLabel = new QLabel(m_employeesSection);
    auto *edit = new QToolButton(m_employeesSection);
    edit->setAutoRaise(true);
    edit->setIcon(MaterialIcons::icon(Glyph::Edit, Theme::scheme().primary, 20));
    connect(edit, &QToolButton::clicked, this, &AgendaItemsAdd::editEmployees);
    heading->addWidget(formRowIcon(Glyph::People, m_employeesSection));
    heading->addWidget(m_employeesLabel, 1);
    heading->addWidget(edit);
    employees->addLayout(heading);
    // Removing a chip goes straight to the state, whose changed signal then redraws the chips
    // through showState.
    m_chips = new AgendaEmployeeChips([this](const QString &id) { m_state->removeEmployee(id); },
                                      m_employeesSection);
    employees->addWidget(m_chips);
    form->addWidget(m_employeesSection);

    auto *colorHeading = new QHBoxLayout;
    colorHeading->setSpacing(12);
    m_colorLabel = new QLabel(body);
    colorHeading->addWidget(formRowIcon(Glyph::Palette, body));
    colorHeading->addWidget(m_colorLabel, 1);
    form->addLayout(colorHeading);
    // The swatches start on the state's colour and report picks back to it; showState keeps the
    // selection in step.
    m_swatches = new ColorSwatches(
        m_state->color(), [this](const QColor &color) { m_state->setColor(color); }, body);
    form->addWidget(m_swatches);
    form->addStretch();

    // Connected after every widget that showState touches exists. retranslate then sets all texts
    // and calls showState for the first render.
    connect(m_state.get(), &AgendaItemsAddState::changed, this, &AgendaItemsAdd::showState);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

void AgendaItemsAdd::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The title takes the focus once the form shows in its window; before that nothing can take it.
    if (!m_shown) {
        m_shown = true;
        m_title->setFocus(Qt::OtherFocusReason);
    }
}

QWidget *AgendaItemsAdd::buildDateRow(bool start)
{
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(formRowIcon(Glyph::DateRange, row));
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *label = new QLabel(row);
    auto *text = new QLineEdit(row);
    // The text is for display only and takes no focus; the dates change only through the two
    // buttons.
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    column->addWidget(label);
    column->addWidget(text);
    line->addLayout(column, 1);
    auto *date = roundButton(Glyph::DateRange, row);
    auto *time = roundButton(Glyph::AccessTime, row);
    line->addWidget(date, 0, Qt::AlignBottom);
    line->addWidget(time, 0, Qt::AlignBottom);
    connect(date, &QToolButton::clicked, this, [this, start] { pickDate(start); });
    connect(time, &QToolButton::clicked, this, [this, start] { pickTime(start); });
    (start ? m_startLabel : m_endLabel) = label;
    (start ? m_startText : m_endText) = text;
    (start ? m_startTime : m_endTime) = time;
    return row;
}

void AgendaItemsAdd::pickDate(bool start)
{
    const QDate current = (start ? m_state->start() : m_state->end()).date();
    // The picker allows dates from 1900-01-01 to 2100-01-01 and opens on the current start or end
    // date. Its callback does nothing once the state is gone.
    DatePickerDialog::open(this, current, QDate(1900, 1, 1), QDate(2100, 1, 1),
                           [state = QPointer(m_state.get()), start](const QDate &date) {
                               if (state)
                                   start ? state->pickStartDate(date) : state->pickEndDate(date);
                           });
}

void AgendaItemsAdd::pickTime(bool start)
{
    const QTime current = (start ? m_state->start() : m_state->end()).time();
    // The time picker opens on the current start or end time. Like the date picker, it reaches the
    // state only through the QPointer.
    AgendaPickers::pickTime(this, current, [state = QPointer(m_state.get()), start](const QTime &time) {
        if (state)
            start ? state->pickStartTime(time) : state->pickEndTime(time);
    });
}

void AgendaItemsAdd::editEmployees()
{
    // The picker ticks in a list of its own; the form takes its answer only on saving.
    EmployeeSelectPop::open(std::make_shared<QStringList>(m_state->employees()),
                            [state = QPointer(m_state.get())](const QStringList &ids) {
                                // An answer from the picker after the form has closed is dropped,
                                // because the state pointer is then null.
                                if (state)
                                    state->chooseEmployees(ids);
                            });
}

void AgendaItemsAdd::showState()
{
    // An all-day entry shows the date alone; any other entry adds the time in the HH:mm format,
    // for example the date followed by 14:05.
    const auto text = [this](const QDateTime &value) {
        QString shown = Formating().formatDate(value);
        if (!m_state->allDay())
            shown += QLatin1Char(' ') + QLocale().toString(value.time(), QStringLiteral("HH:mm"));
        return shown;
    };
    m_startText->setText(text(m_state->start()));
    m_endText->setText(text(m_state->end()));
    // The time buttons are hidden for all-day entries, which leaves only the date buttons.
    m_startTime->setVisible(!m_state->allDay());
    m_endTime->setVisible(!m_state->allDay());
    // The title is rewritten only when it differs, since setPlainText fires textChanged back into
    // the state. This is how a project pick names the entry.
    if (m_title->toPlainText() != m_state->title())
        m_title->setPlainText(m_state->title());
    const QStringList employees = m_state->employees();
    m_employeesSection->setVisible(!employees.isEmpty());
    m_chips->setEmployees(employees);
    m_swatches->setSelected(m_state->color());
}

void AgendaItemsAdd::retranslate()
{
    const AppLocale locale;
    // Only the phone bar's title is renewed; its subtitle keeps the text it was built with.
    if (m_phoneBar)
        m_phoneBar->setTitle(entryFormTitle(m_state->isEditing()));
    m_titleLabel->setText(locale.getLang("Başlık", "L54"));
    m_title->setPlaceholderText(locale.getLang("Başlık giriniz", "L55"));
    m_titleError->setText(locale.getLang("Bu alan zorunludur", "L83"));
    m_descriptionLabel->setText(locale.getLang("Açıklama", "L43"));
    m_description->setPlaceholderText(locale.getLang("Açıklama giriniz", "L44"));
    m_startLabel->setText(locale.getLang("Başlangıç", "L53"));
    m_endLabel->setText(locale.getLang("Bitiş", "L80"));
    m_allDayLabel->setText(locale.getLang("Tüm Gün", "L524"));
    m_employeesLabel->setText(locale.getLang("Personeller", "L381"));
    m_colorLabel->setText(locale.getLang("Renk", "L443"));
    // showState runs at the end so that the whole form is redrawn after a language change.
    showState();
}

void AgendaItemsAdd::save()
{
    // A second save while one is running is ignored.
    if (m_state->saving().value())
        return;
    // Clearing the focus first lets a field that commits when it loses focus pass its value to the
    // state before the title is checked and the record is built.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // An empty title stops the save and shows the error. Nothing is sent, and saving stays false.
    if (m_state->title().isEmpty()) {
        m_titleError->show();
        return;
    }
    m_state->saving().set(true);
    const QJsonObject record = m_state->recordToSend();
    qDebug().noquote() << "Saving item with employeeData:" << m_state->employees();
    // The request is bound to this form. A failure only resets saving and leaves the window open;
    // a success closes the window by its key, not through this pointer.
    server().recordData.run(
        this,
        [this] {
            m_state->saving().set(false);
            qDebug() << "Error saving agenda item";
        },
        [key = m_windowKey](const QJsonObject &) { closeWindow(key); },
        {{"collection", "agenda_items"}, {"record", record}});
}
