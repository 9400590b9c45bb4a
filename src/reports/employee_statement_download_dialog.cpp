/*
 * A full-window overlay with a centred card, where the user picks a period and a currency for an
 * employee's statement and exports it as a PDF or a workbook. The choices live in
 * EmployeeStatementDialogState. The pickers and the combo box write to that state, and showState
 * redraws the card from it, including the greyed, busy look while records are fetched. An export
 * passes the state's query to the owner's fetch function. When records arrive, the dialog closes
 * itself and hands them to the PDF preview or to the workbook export.
 */
#include "reports/employee_statement_download_dialog.h"

#include "records/currency_info.h"
#include "reports/employee_statement.h"
#include "reports/employee_statement_excel.h"
#include "reports/employee_statement_pdf.h"
#include "reports/pdf_preview_page.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/date_picker_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/progress_spinner.h"
#include "shell/controls/window_host.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Icon colours used when the dialog is not busy; while busy, showState uses the theme's outline
// colour instead.
const QColor kCalendarBlue(0x21, 0x96, 0xF3);
const QColor kPdfRed(0xF4, 0x43, 0x36);
const QColor kSpreadsheetGreen(0x21, 0x73, 0x46);
// kIconSize is for the date tiles and the currency icon; kButtonIconSize is for the two export
// buttons.
constexpr int kIconSize = 20;
constexpr int kButtonIconSize = 25;
constexpr int kPadding = 20;

// The bundled picture keeps its own colours, so the busy colour only affects the glyph drawn when
// the picture cannot be loaded.
QIcon spreadsheetIcon(const QColor &fallbackColour)
{
    const QIcon picture(QStringLiteral(":/assets/icons/excel_icon.png"));
    // The size list is empty when the resource gives no picture.
    if (!picture.availableSizes().isEmpty())
        return picture;
    return MaterialIcons::icon(Glyph::BorderAll, fallbackColour, kButtonIconSize);
}

} // namespace

// Without a context, the window host is used; if there is neither, no dialog is made and null is
// returned.
EmployeeStatementDownloadDialog *
EmployeeStatementDownloadDialog::show(QWidget *context, const EmployeeModel &employee, StatementFetch fetch)
{
    QWidget *host = context ? context : WindowHost::get();
    if (!host)
        return nullptr;
    // The parent is the host's top-level window, not the host itself, so the overlay covers the
    // whole window.
    auto *dialog = new EmployeeStatementDownloadDialog(employee, std::move(fetch), host->window());
    // Calls QWidget::show explicitly, because this class's static show hides it.
    dialog->QWidget::show();
    dialog->raise();
    // The start tile gets focus so the keyboard works as soon as the dialog appears.
    dialog->m_startTile->setFocus();
    return dialog;
}

EmployeeStatementDownloadDialog::EmployeeStatementDownloadDialog(const EmployeeModel &employee,
                                                                 StatementFetch fetch, QWidget *window)
    : QWidget(window), m_employee(employee), m_fetch(std::move(fetch)), m_state(employee)
{
    // Closing deletes the dialog, so every callback that can run after a close checks a QPointer
    // first.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_card = buildCard();
    // Watches the window for resizes (see eventFilter). Qt drops the filter when this dialog is
    // destroyed.
    window->installEventFilter(this);
    // Busy changes, theme changes and language changes all redraw the card through showState.
    m_state.busy.listen(this, [this] { showState(); });
    connect(&Theme::instance(), &Theme::changed, this, &EmployeeStatementDownloadDialog::showState);
    lang().listen(this, [this] { retranslate(); });
    // Texts are set before place(), because the card's size, and so its centred position, depends
    // on them.
    retranslate();
    place();
}

// Both date tiles share this setup. The object name "statementTile" matches the style-sheet rules
// set in showState.
QPushButton *EmployeeStatementDownloadDialog::dateTile()
{
    auto *tile = new QPushButton(m_card);
    tile->setObjectName(QStringLiteral("statementTile"));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setMinimumHeight(44);
    tile->setIconSize(QSize(kIconSize, kIconSize));
    QFont font = tile->font();
    font.setPointSize(13);
    tile->setFont(font);
    return tile;
}

QFrame *EmployeeStatementDownloadDialog::buildCard()
{
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("statementCard"));
    card->setFixedWidth(kWidth);
    // Assigned before the children are built, because dateTile() makes the tiles as children of
    // m_card.
    m_card = card;

    m_title = new QLabel(card);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_hint = new QLabel(card);
    m_hint->setWordWrap(true);
    QFont hintFont = m_hint->font();
    hintFont.setPixelSize(12);
    m_hint->setFont(hintFont);

    m_startTile = dateTile();
    m_endTile = dateTile();
    connect(m_startTile, &QPushButton::clicked, this, &EmployeeStatementDownloadDialog::pickStart);
    connect(m_endTile, &QPushButton::clicked, this, &EmployeeStatementDownloadDialog::pickEnd);
    auto *dash = new QLabel(QStringLiteral("-"), card);
    auto *period = new QHBoxLayout;
    period->setSpacing(8);
    period->addWidget(m_startTile, 1);
    period->addWidget(dash);
    period->addWidget(m_endTile, 1);

    m_currencyTile = new QFrame(card);
    m_currencyTile->setObjectName(QStringLiteral("statementTile"));
    m_currencyTile->setMinimumHeight(44);
    m_currencyIcon = new QLabel(m_currencyTile);
    m_currencyLabel = new QLabel(m_currencyTile);
    m_currency = new QComboBox(m_currencyTile);
    QFont tileFont = m_currencyLabel->font();
    tileFont.setPointSize(13);
    m_currencyLabel->setFont(tileFont);
    m_currency->setFont(tileFont);
    // Each item's data holds the bare code, while its text adds the symbol. The state and findData
    // both work on the code.
    for (const CurrencyInfo &info : supportedCurrencies())
        m_currency->addItem(info.code + u' ' + info.symbol, info.code);
    // A code outside the table is shown as it stands.
    if (m_currency->findData(m_state.selectedCurrency()) < 0)
        m_currency->addItem(m_state.selectedCurrency(), m_state.selectedCurrency());
    // After the extra item is added, findData always finds the state's code.
    m_currency->setCurrentIndex(m_currency->findData(m_state.selectedCurrency()));
    m_currency->setCursor(Qt::PointingHandCursor);
    // activated fires only on a user's choice, not on the setCurrentIndex above, so building the
    // card leaves the state as it is.
    connect(m_currency, &QComboBox::activated, this,
            [this](int index) { m_state.setSelectedCurrency(m_currency->itemData(index).toString()); });
    auto *currencyRow = new QHBoxLayout(m_currencyTile);
    currencyRow->setContentsMargins(12, 0, 4, 0);
    currencyRow->setSpacing(10);
    currencyRow->addWidget(m_currencyIcon);
    currencyRow->addWidget(m_currencyLabel, 1);
    currencyRow->addWidget(m_currency);

    auto *content = new QWidget(card);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(12);
    contentColumn->addLayout(period);
    contentColumn->addWidget(m_currencyTile);
    // The spinner lies over the content while the records are fetched.
    m_spinner = new ProgressSpinner(36, 4, Theme::scheme().primary, content);
    m_spinner->hide();

    m_excel = new QPushButton(card);
    m_pdf = new QPushButton(card);
    for (QPushButton *button : {m_excel, m_pdf}) {
        button->setProperty("variant", QStringLiteral("text"));
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(kButtonIconSize, kButtonIconSize));
    }
    // false selects the workbook export, true the PDF.
    connect(m_excel, &QPushButton::clicked, this, [this] { handleExport(false); });
    connect(m_pdf, &QPushButton::clicked, this, [this] { handleExport(true); });
    m_close = new CustomCloseButton([this] { close(); }, card);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(4);
    actions->addWidget(m_excel);
    actions->addWidget(m_pdf);
    actions->addStretch(1);
    actions->addWidget(m_close);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(kPadding, kPadding, kPadding, 12);
    column->setSpacing(0);
    column->addWidget(m_title);
    column->addSpacing(8);
    column->addWidget(m_hint);
    column->addSpacing(20);
    column->addWidget(content);
    column->addSpacing(16);
    column->addLayout(actions);
    return card;
}

void EmployeeStatementDownloadDialog::pickStart()
{
    // The picker offers only days within the state's bounds, and setStartDate clamps again. The
    // guard covers a dialog that was closed while the picker was open.
    DatePickerDialog::open(window(), m_state.startDate(), m_state.firstStartDay(), m_state.lastStartDay(),
                           [guard = QPointer(this)](const QDate &day) {
                               if (!guard)
                                   return;
                               guard->m_state.setStartDate(day);
                               // Only showState refreshes the tile texts after a date change.
                               guard->showState();
                           });
}

void EmployeeStatementDownloadDialog::pickEnd()
{
    DatePickerDialog::open(window(), m_state.endDate(), m_state.firstEndDay(), m_state.lastEndDay(),
                           [guard = QPointer(this)](const QDate &day) {
                               if (!guard)
                                   return;
                               guard->m_state.setEndDate(day);
                               guard->showState();
                           });
}

void EmployeeStatementDownloadDialog::handleExport(bool pdf)
{
    // A click while records are being fetched, or with no fetch function, does nothing.
    if (m_state.busy.value() || !m_fetch)
        return;
    StatementQuery query = m_state.query();
    // The owner may switch the busy flag on and off through this. The guard covers a call that
    // comes after the dialog is gone.
    query.setLoading = [guard = QPointer(this)](bool loading) {
        if (guard)
            guard->m_state.busy.set(loading);
    };
    // The body uses this only after the guard check.
    m_fetch(this, query, [this, guard = QPointer(this), pdf](StatementRecords records) {
        if (!guard)
            return;
        // Busy is cleared here even if setLoading never reported false, and also on failure, so
        // the card takes input again.
        m_state.busy.set(false);
        // On a failed query the dialog stays open for another try.
        if (!records)
            return;
        // The period and the employee are copied before close(), which deletes the dialog, so the
        // exports use only their own copies.
        const QString period = m_state.periodText();
        const EmployeeModel employee = m_employee;
        close();
        if (pdf) {
            PdfPreviewPage preview;
            preview.title =
                employee.name.value_or(QString()) + QStringLiteral(" - ") + StatementTexts::title();
            // The generator holds the employee, the period and the records by value, so the
            // preview does not depend on the closed dialog.
            preview.generator = [employee, period, records = std::move(*records)](QObject *context,
                                                                                  PdfDone done) {
                generateEmployeeAccountPdf(employee, period, records, context, std::move(done));
            };
            preview.show();
        } else {
            // The workbook gets the same title, employee, period and records as the PDF, without a
            // preview.
            generateEmployeeStatementExcel(StatementTexts::title(), employee, period, *records);
        }
    });
}

void EmployeeStatementDownloadDialog::showState()
{
    const ColorScheme &scheme = Theme::scheme();
    const bool busy = m_state.busy.value();
    const Formating formating;
    const QColor iconColour = busy ? scheme.outline : kCalendarBlue;
    m_startTile->setText(formating.formatDate(m_state.startDate().startOfDay()));
    m_endTile->setText(formating.formatDate(m_state.endDate().startOfDay()));
    for (QPushButton *tile : {m_startTile, m_endTile})
        tile->setIcon(MaterialIcons::icon(Glyph::CalendarToday, iconColour, kIconSize));
    m_currencyIcon->setPixmap(
        MaterialIcons::icon(Glyph::SwapHoriz, busy ? scheme.outline : scheme.onSurfaceVariant, kIconSize)
            .pixmap(kIconSize, kIconSize));
    m_pdf->setIcon(
        MaterialIcons::icon(Glyph::PictureAsPdf, busy ? scheme.outline : kPdfRed, kButtonIconSize));
    m_excel->setIcon(spreadsheetIcon(busy ? scheme.outline : kSpreadsheetGreen));

    // While the records are fetched nothing on the card reacts, not even to the pointer.
    m_card->setEnabled(!busy);
    // Clicks on a busy card pass through to the overlay, whose mousePressEvent closes the dialog
    // only for points outside the card.
    m_card->setAttribute(Qt::WA_TransparentForMouseEvents, busy);
    m_spinner->setVisible(busy);
    if (busy) {
        // The spinner is centred in the content at its size hint and raised above the tiles.
        QWidget *content = m_spinner->parentWidget();
        m_spinner->setGeometry(QRect(QPoint(), m_spinner->sizeHint()));
        m_spinner->move((content->width() - m_spinner->width()) / 2,
                        (content->height() - m_spinner->height()) / 2);
        m_spinner->raise();
        // Focus moves to the overlay, so it does not stay on a disabled child and Escape still
        // reaches keyPressEvent.
        setFocus();
    }

    // Dark themes use the theme's raised surface; light themes use white.
    const QColor surface = scheme.dark ? scheme.surfaceContainerHigh : QColor(Qt::white);
    const QColor &border = scheme.outline;
    // Rebuilt on every call, so theme changes take effect. The tile border is the outline colour
    // at 50% opacity.
    m_card->setStyleSheet(
        QStringLiteral(
            "QFrame#statementCard { background-color: %1; border-radius: 16px; }"
            "QPushButton#statementTile, QFrame#statementTile { border: 1px solid rgba(%2, %3, %4, 50%);"
            " border-radius: 12px; background: transparent; color: %5; padding: 0 8px; }"
            "QPushButton#statementTile:focus { border-color: %6; }"
            "QPushButton#statementTile:disabled { color: %7; }"
            "QComboBox { background: transparent; border: none; color: %5; padding: 4px 8px; }"
            "QComboBox:disabled { color: %7; }")
            .arg(surface.name())
            .arg(border.red())
            .arg(border.green())
            .arg(border.blue())
            .arg(scheme.onSurface.name(), scheme.primary.name(), scheme.outline.name()));
    // The hint's own colour while the card takes input; greyed with the rest while it is busy.
    QPalette hintColours = m_hint->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        hintColours.setColor(group, QPalette::WindowText, scheme.onSurfaceVariant);
    m_hint->setPalette(hintColours);
}

void EmployeeStatementDownloadDialog::retranslate()
{
    const AppLocale locale;
    m_title->setText(locale.getLang(QStringLiteral("Hesap Dökümü Al"), QStringLiteral("L221")));
    m_hint->setText(
        locale.getLang(QStringLiteral("Hesap hareketlerini PDF veya Excel formatında indirebilirsiniz."),
                       QStringLiteral("L223")));
    m_currencyLabel->setText(locale.getLang(QStringLiteral("Para Birimi"), QStringLiteral("L337")));
    m_excel->setText(locale.getLang(QStringLiteral("Excel"), QStringLiteral("L145")));
    m_pdf->setText(locale.getLang(QStringLiteral("PDF"), QStringLiteral("L356")));
    m_close->setText(locale.getLang(QStringLiteral("Kapat"), QStringLiteral("L261")));
    // New texts can change sizes, so the card is redrawn and centred again.
    showState();
    place();
}

void EmployeeStatementDownloadDialog::place()
{
    // The overlay fills its parent window, and the card is centred inside it.
    setGeometry(parentWidget()->rect());
    m_card->adjustSize();
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

bool EmployeeStatementDownloadDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts only to the parent window's resizes. The base class's result is returned, so the
    // window still handles the event.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void EmployeeStatementDownloadDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Dims the window underneath with black at alpha 138 out of 255.
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
}

void EmployeeStatementDownloadDialog::mousePressEvent(QMouseEvent *event)
{
    // Accepted so the press does not reach the window beneath. Only a press outside the card
    // closes the dialog.
    event->accept();
    if (!m_card->geometry().contains(event->position().toPoint()))
        close();
}

void EmployeeStatementDownloadDialog::keyPressEvent(QKeyEvent *event)
{
    // Every key is accepted, so none reach the window beneath; only Escape closes.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        close();
}

bool EmployeeStatementDownloadDialog::focusNextPrevChild(bool next)
{
    // Keyboard focus stays on the card.
    QList<QWidget *> chain;
    // The chain follows the card's visual order, and only enabled widgets are included.
    for (QWidget *widget : {static_cast<QWidget *>(m_startTile), static_cast<QWidget *>(m_endTile),
                            static_cast<QWidget *>(m_currency), static_cast<QWidget *>(m_excel),
                            static_cast<QWidget *>(m_pdf), static_cast<QWidget *>(m_close)}) {
        if (widget->isEnabled())
            chain.append(widget);
    }
    // While busy, the card's children are all disabled, so the chain is empty and returning true
    // keeps focus where it is.
    if (chain.isEmpty())
        return true;
    const qsizetype current = chain.indexOf(focusWidget());
    const qsizetype count = chain.size();
    // A focus outside the chain goes to the first widget on Tab and to the last on Shift+Tab. With
    // six widgets, Tab on the close button (index 5) gives (5+1)%6 = 0, the start tile, and
    // Shift+Tab on the start tile gives (0+5)%6 = 5.
    const qsizetype target =
        current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    chain[target]->setFocus(Qt::TabFocusReason);
    return true;
}
