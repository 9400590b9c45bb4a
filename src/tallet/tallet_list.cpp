/*
 * Shows one employee's ledger records for a month in one currency. The header switches between a
 * month and currency row and a bulk-selection bar. TalletListState holds the records, month,
 * currency, loading flag and selection; rows are painted from CurrencyLedgerModel, and each paint
 * reads the selection straight from the state. A stacked layout shows the list, an empty note or
 * the awaiting-service note, inside a busy wrapper during loading. A tap opens the details or
 * toggles selection, the context menu offers edit and delete, and deleting asks for confirmation,
 * archives the chosen ids and reloads.
 */
#include "tallet/tallet_list.h"

#include "accounts/currency_filter_box.h"
#include "accounts/currency_ledger_model.h"
#include "accounts/ledger_details_dialog.h"
#include "accounts/ledger_edit.h"
#include "accounts/ledger_form_titles.h"
#include "server/month_loader.h"
#include "server/request_call.h"
#include "server/server.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/close_with_opener.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/painted_row.h"
#include "shell/controls/record_list_view.h"
#include "shell/controls/submiting_form_content.h"
#include "shell/style/theme.h"
#include "tallet/tallet_edit.h"
#include "tallet/tallet_list_row.h"
#include "tallet/tallet_list_state.h"
#include "tallet/timesheets_delete_dialog.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/user_permission.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Common look of the selection bar's delete and close buttons; their icons and texts are set in
// `retranslate`.
QToolButton *selectionRowButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The header with its thin bottom border.
class BorderedHeader : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Paints only the one-pixel line along the bottom edge and nothing else.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::scheme().outlineVariant);
    }
};

} // namespace

TalletList::TalletList(const EmployeeModel &employee, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<TalletListState>(employee)), m_list(new QListView)
{
    m_state->loader().retryWhenShown(this);
    auto *header = new BorderedHeader(this);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 8, 16, 8);
    headerColumn->setSpacing(4);

    m_selectionRow = new QWidget(header);
    auto *selection = new QHBoxLayout(m_selectionRow);
    selection->setContentsMargins(0, 0, 0, 0);
    m_selectAll = new QCheckBox(m_selectionRow);
    m_count = new QLabel(m_selectionRow);
    // Plain text, so the localized count is never read as rich text.
    m_count->setTextFormat(Qt::PlainText);
    m_delete = selectionRowButton(m_selectionRow);
    m_close = selectionRowButton(m_selectionRow);
    selection->addWidget(m_selectAll);
    selection->addWidget(m_count, 1);
    selection->addWidget(m_delete);
    selection->addWidget(m_close);

    m_monthRow = new QWidget(header);
    auto *monthRow = new QHBoxLayout(m_monthRow);
    monthRow->setContentsMargins(0, 0, 0, 0);
    monthRow->setSpacing(16);
    m_month = new CustomDateTimeLine([this](const QDateTime &date) { m_state->setMonthDates(date); },
                                     std::nullopt, m_monthRow);
    // The filter and the model both start from the state's current currency.
    m_currency = new CurrencyFilterBox(m_state->currency().value(), m_monthRow);
    monthRow->addWidget(m_month, 1);
    monthRow->addWidget(m_currency);
    headerColumn->addWidget(m_selectionRow);
    headerColumn->addWidget(m_monthRow);

    m_model = new CurrencyLedgerModel(m_state->records(), m_state->currency().value(), this);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new PaintedRowDelegate(
        [this](QPainter &painter, const QRect &rect, int row) {
            // The model may have no record for a row; such a row stays blank.
            const std::shared_ptr<LedgerModel> record = m_model->record(row);
            if (!record)
                return;
            const QString id = record->id.toString();
            const bool selecting = m_state->selectionMode().value();
            const bool checked = m_state->selectedIds().value().contains(id);
            // A row is highlighted when it is checked in selection mode or is the row the context
            // menu was opened on. For example, with selection off and the menu open on record X,
            // only X is highlighted, and it is not drawn as checked.
            TalletListRow::paint(painter, rect, *record,
                                 {m_state->employeeId(), m_model->currency(),
                                  (selecting && checked) || (!m_menuId.isEmpty() && m_menuId == id),
                                  selecting, checked},
                                 m_list);
            // The thin separator under the row.
            painter.fillRect(QRect(rect.left() + 16, rect.bottom(), rect.width() - 32, 1),
                             Theme::scheme().outlineVariant);
        },
        TalletListRow::kHeight, m_list));
    setUpRecordListView(m_list, QStringLiteral("movements"), this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    // Lets `eventFilter` turn Enter, Return, Space and Escape into taps and selection exits.
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { tap(index.row()); });

    m_empty = new QWidget;
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    m_emptyIcon = new QLabel(m_empty);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setTextFormat(Qt::PlainText);
    m_emptyText->setWordWrap(true);
    // The whole width, the text centred in it: a wrapped label placed at its own narrower width would
    // get the height of the text laid out over the whole width, and lose its second line.
    m_emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addStretch(1);

    auto *stackHost = new QWidget;
    m_stack = new QStackedLayout(stackHost);
    // The stack holds the empty note, the list and the awaiting note; `showBody` picks one by
    // widget, not by index.
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_list);
    m_awaiting = new AwaitingServiceNote(stackHost, AwaitingServiceNote::Awaited::records);
    m_stack->addWidget(m_awaiting);
    // The busy wrapper takes the stack as its content, so the column below adds the wrapper and
    // not the stack.
    m_busy = new SubmitingFormContent(false, stackHost, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_busy, 1);

    connect(m_selectAll, &QCheckBox::clicked, this, [this] { m_state->selectAll(); });
    connect(m_delete, &QToolButton::clicked, this, [this] { deleteSelectedItems(); });
    connect(m_close, &QToolButton::clicked, this, [this] { m_state->cancelSelection(); });
    // The choice goes to the state and also to the model, which is told about the currency
    // separately.
    connect(m_currency, &CurrencyFilterBox::codeChosen, this, [this](const QString &code) {
        m_state->currency().set(code);
        m_model->setCurrency(code);
    });
    // A reset can empty or fill the list, so the shown body is picked again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TalletList::showBody);
    m_state->loading().listen(this, [this](bool loading) {
        m_busy->setSubmitting(loading);
        showBody();
    });
    // Both the mode and the set of ids change what the header and the rows show.
    m_state->selectionMode().listen(this, [this] { showSelection(); });
    m_state->selectedIds().listen(this, [this] { showSelection(); });
    // Theme changes also run `retranslate`, because it rebuilds the icons in theme colours.
    connect(&Theme::instance(), &Theme::changed, this, &TalletList::retranslate);
    lang().listen(this, [this] { retranslate(); });

    retranslate();
    showBody();
    // Loading starts last, after every listener is connected, with the current month.
    m_state->setMonthDates(Clock::now());
}

TalletList::~TalletList() = default;

QMenu *TalletList::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<LedgerModel> record = m_model->record(row);
    if (!record)
        return nullptr;
    const QString id = record->id.toString();
    // Marks the menu's target so the delegate highlights it; cleared again when the menu hides.
    m_menuId = id;
    m_list->viewport()->update();
    auto *menu = new QMenu(this);
    // The menu deletes itself once closed, so each right-click builds a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    // Permissions are read again each time a menu opens.
    const bool mayEdit = UserPermission::hasPermission(QStringLiteral("accounting_edit_records"));
    const QString edit = locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134"));
    // Edit opens the timesheet editor or the general ledger editor, depending on the record's
    // kind; a record of neither kind gets only the delete item.
    if (TalletListRow::isTalletItem(*record)) {
        ContextMenuItem{edit, [record] { TalletEdit::open(*record); }, Glyph::Edit, mayEdit}.item(menu);
    } else if (TalletListRow::isLedgerItem(*record)) {
        ContextMenuItem{edit, [record] { LedgerEdit::open(*record, false, false, &paymentEditTitle); },
                        Glyph::Edit, mayEdit}
            .item(menu);
    }
    // Delete removes nothing here: it enters selection mode with this record's id, and the actual
    // deletion goes through the selection bar.
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, id] { m_state->startSelectionMode(id); }, Glyph::Delete,
                    UserPermission::hasPermission(QStringLiteral("accounting_delete_records"))}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menuId.clear();
        m_list->viewport()->update();
    });
    menu->popup(globalPos);
    return menu;
}

void TalletList::tap(int row)
{
    const std::shared_ptr<LedgerModel> record = m_model->record(row);
    if (!record)
        return;
    // In selection mode a tap only toggles the record.
    if (m_state->selectionMode().value()) {
        m_state->toggleSelection(record->id.toString());
        return;
    }
    showLedgerDetailsDialog(*record, m_state->employee());
}

TimesheetsDeleteDialog *TalletList::deleteSelectedItems()
{
    const QStringList selected = m_state->selectedIds().value();
    // Nothing is selected: no dialog is opened and null is returned.
    if (selected.isEmpty())
        return nullptr;
    const AppLocale locale;
    TimesheetsDeleteDialog *dialog = TimesheetsDeleteDialog::show(
        int(selected.size()),
        [this, selected](std::function<void()> done) {
            QJsonArray ids;
            for (const QString &id : selected)
                ids.append(id);
            // Whatever the outcome, the selection ends and the dialog closes once the request has ended.
            whenFinished(
                server().ledgerArchive.run(
                    this, [] {}, [this](const QJsonObject &) { m_state->getTallet(); }, {{"ids", ids}}),
                this, [this, done] {
                    m_state->cancelSelection();
                    done();
                });
        },
        locale.getLang(QStringLiteral("Seçili Kayıtları Sil"), QStringLiteral("L459")),
        locale.getLang(QStringLiteral("{0} kaydı silmek istediğinizden emin misiniz?"),
                       QStringLiteral("L609")));
    closeWithOpener(dialog, this);
    return dialog;
}

void TalletList::showSelection()
{
    const bool selecting = m_state->selectionMode().value();
    const qsizetype selected = m_state->selectedIds().value().size();
    m_selectionRow->setVisible(selecting);
    m_monthRow->setVisible(!selecting);
    // Checked only when every row is selected: 3 of 3 gives checked, 2 of 3 or 0 of 0 gives
    // unchecked.
    m_selectAll->setChecked(selected > 0 && selected == m_model->rowCount());
    m_delete->setEnabled(selected > 0);
    m_count->setText(Formating().selectedRecords(selected));
    // Repaints the rows so their checkboxes and highlights follow the new selection.
    m_list->viewport()->update();
}

void TalletList::showBody()
{
    QWidget *shown = m_list;
    // A month that could not be loaded is no month without records.
    if (m_state->loader().awaitsService())
        shown = m_awaiting;
    else if (m_model->rowCount() == 0)
        shown = m_empty;
    // `showSelection` follows because the row count that select-all compares against may have
    // changed.
    m_stack->setCurrentWidget(shown);
    showSelection();
}

bool TalletList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // Without a current row this is -1, so Enter or Space on an empty list is passed on, not
        // consumed.
        const int row = m_list->currentIndex().row();
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            tap(row);
            return true;
        }
        // Escape is consumed only in selection mode; otherwise it goes on to the default handling.
        if (key == Qt::Key_Escape && m_state->selectionMode().value()) {
            m_state->cancelSelection();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TalletList::retranslate()
{
    const AppLocale locale;
    const ColorScheme &scheme = Theme::scheme();
    QColor disabled = scheme.onSurface;
    disabled.setAlphaF(0.38);
    // Icons are rebuilt on each call, so they pick up the current theme's colours.
    m_emptyIcon->setPixmap(MaterialIcons::icon(Glyph::Search, disabled, 48).pixmap(48, 48));
    m_emptyText->setText(
        locale.getLang(QStringLiteral("Gösterilecek kayıt bulunamadı"), QStringLiteral("L199")));
    const QString selectAll = locale.getLang(QStringLiteral("Tümünü seç"), QStringLiteral("L680"));
    m_selectAll->setToolTip(selectAll);
    m_selectAll->setAccessibleName(selectAll);
    Theme::frameCheckBox(m_selectAll);
    const QString remove = locale.getLang(QStringLiteral("Seçilenleri sil"), QStringLiteral("L681"));
    m_delete->setToolTip(remove);
    m_delete->setAccessibleName(remove);
    m_delete->setIcon(MaterialIcons::icon(Glyph::Delete, scheme.error, 24));
    const QString close = locale.getLang(QStringLiteral("Seçimi kapat"), QStringLiteral("L682"));
    m_close->setToolTip(close);
    m_close->setAccessibleName(close);
    m_close->setIcon(MaterialIcons::icon(Glyph::Close, scheme.onSurface, 24));
    // Ends with `showSelection`, so the count label is rewritten in the new language.
    showSelection();
}
