/*
 * Shows one ledger record as a column of titled rows in a scroll area; each row is an icon, a
 * small title and a value widget. build makes the whole column afresh from m_record and swaps it
 * into the scroll area. The constructor calls build once, and again on every change of language or
 * theme, keeping the scroll position. Every kind of row (plain text, a name with its kind's icon,
 * a table) ends in addRow, which names the row after its title so that rowTitles and row can find
 * it. Records tagged "tallet" get project and shift rows instead of source and target.
 */
#include "accounts/ledger_details_dialog.h"

#include "accounts/ledger_details_table.h"
#include "accounts/ledger_entity_name.h"
#include "documents/link_explorer.h"
#include "server/record_names.h"
#include "shell/controls/material_icons.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/tallet_functions.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr quint32 kOvertimeColour = 0xFFFF9800; // orange
constexpr int kRowIcon = 20;

// A multiplier with at least one decimal and "x"; empty without one.
QString multiplierText(const std::optional<double> &multiplier)
{
    return multiplier ? Formating().plain(*multiplier) + QLatin1Char('x') : QString();
}

char32_t kindIcon(const QString &kind)
{
    if (kind == QLatin1String("employees"))
        return 0xE7FD; // person
    if (kind == QLatin1String("projects"))
        return 0xE0AF; // business
    if (kind == QLatin1String("accounts"))
        return 0xE84F; // account_balance
    if (kind == QLatin1String("project_contractors"))
        return 0xE7EF; // group
    // Any other kind, an empty one included, falls back to the help icon.
    return 0xE887;     // help
}

} // namespace

void LedgerDetailsDialog::open(const LedgerModel &record, const EmployeeModel &employee)
{
    // Each call gets a fresh window key, and the reference key is built from the class name, the
    // record id and that key. The window opens at kHeight by kWidth with the localised title.
    const QString key = MdiController::newKey();
    auto *view = new LedgerDetailsDialog(record, employee);
    mdiController().addWindow(
        key, view, MdiController::refKeyFor(QStringLiteral("LedgerDetailsDialog"), record.id.toString(), key),
        QString(), title(), kHeight, kWidth);
}

void showLedgerDetailsDialog(const LedgerModel &record, const EmployeeModel &employee)
{
    LedgerDetailsDialog::open(record, employee);
}

QString LedgerDetailsDialog::title()
{
    return AppLocale().getLang(QStringLiteral("İşlem Detayları"), QStringLiteral("L253"));
}

LedgerDetailsDialog::LedgerDetailsDialog(LedgerModel record, EmployeeModel employee, QWidget *parent)
    : QWidget(parent), m_record(std::move(record)), m_employee(std::move(employee)),
      m_scroll(new QScrollArea(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    build();
    // Texts and colours are set when the rows are made: a change of language or theme makes them again.
    const auto rebuild = [this] {
        // build replaces the whole content, so the vertical position is read first and set back
        // afterwards to keep the reader's place.
        const int position = m_scroll->verticalScrollBar()->value();
        build();
        m_scroll->verticalScrollBar()->setValue(position);
        // Outside a ResizableWindow only the content is rebuilt.
        if (ResizableWindow *window = ResizableWindow::of(this))
            window->setTitle(title());
    };
    lang().listen(this, rebuild);
    connect(&Theme::instance(), &Theme::changed, this, rebuild);
}

void LedgerDetailsDialog::build()
{
    // Every build starts from a new content widget and column. m_column is pointed at the new
    // column, so rowTitles and row see only the latest rows.
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(14);

    const AppLocale locale;
    addTextRow(Glyph::Fingerprint, locale.getLang(QStringLiteral("ID"), QStringLiteral("L232")),
               m_record.id.toString());
    // A date that is not a number reads as 0 ms, the epoch, in local time. The pattern gives the
    // day, the full month name, the full weekday name and the year, in the language from the
    // settings.
    const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(m_record.date.toDouble(0)), Qt::LocalTime);
    addTextRow(Glyph::Event, locale.getLang(QStringLiteral("Tarih"), QStringLiteral("L491")),
               QLocale(settings().language()).toString(date.date(), QStringLiteral("d MMMM dddd yyyy")));
    addTextRow(Glyph::Description, locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")),
               m_record.description.toString());

    // A timesheet entry shows its project and shifts in place of the source and target.
    if (hasTag(m_record, QStringLiteral("tallet"))) {
        addTimesheetRows();
    } else {
        // An empty end is left out rather than shown blank.
        if (!m_record.from.toString().isEmpty())
            addNameRow(Glyph::ArrowUpward, locale.getLang(QStringLiteral("Kaynak"), QStringLiteral("L267")),
                       m_record.from.toString());
        if (!m_record.to.toString().isEmpty())
            addNameRow(Glyph::ArrowDownward, locale.getLang(QStringLiteral("Hedef"), QStringLiteral("L211")),
                       m_record.to.toString());
    }

    const Formating format;
    // An absent or empty currency shows as TRY.
    const QString currency =
        m_record.currency.value_or(QString()).isEmpty() ? QStringLiteral("TRY") : *m_record.currency;
    QList<LedgerDetailsTable::Row> money{
        {locale.getLang(QStringLiteral("İşlem Tutarı"), QStringLiteral("L254")),
         format.currency(format.plain(m_record.value.toDouble(0)), currency)}};
    // The hourly wage joins the money table only when the record has one, so the table has one or
    // two rows.
    if (m_record.hourlyWage)
        money.append({locale.getLang(QStringLiteral("Saatlik Ücret"), QStringLiteral("L447")),
                      format.currency(format.plain(*m_record.hourlyWage), currency)});
    addRow(Glyph::AccountBalanceWallet,
           locale.getLang(QStringLiteral("Finansal Bilgiler"), QStringLiteral("L155")),
           new LedgerDetailsTable(money));

    // The documents row appears only when the attachment list is present and not empty.
    if (m_record.attachments && !m_record.attachments->isEmpty())
        addRow(Glyph::AttachFile, locale.getLang(QStringLiteral("Belgeler"), QStringLiteral("L64")),
               new LinkExplorer(*m_record.attachments, {}, false));
    // The stretch keeps the rows at the top when they are shorter than the window. It has no
    // widget, so rowTitles skips it.
    m_column->addStretch(1);

    // takeWidget hands the old content back to this method, and it is deleted only after the new
    // content is in place.
    QWidget *old = m_scroll->takeWidget();
    m_scroll->setWidget(m_content);
    delete old;
}

void LedgerDetailsDialog::addTimesheetRows()
{
    const AppLocale locale;
    addTextRow(Glyph::Work, locale.getLang(QStringLiteral("Proje"), QStringLiteral("L386")),
               getProjectName(m_record.projectLinkId.toString()));
    const QString start = locale.getLang(QStringLiteral("Başlangıç"), QStringLiteral("L53"));
    const QString end = locale.getLang(QStringLiteral("Bitiş"), QStringLiteral("L80"));
    const QString multiplier = locale.getLang(QStringLiteral("Çarpan"), QStringLiteral("L618"));
    // The normal shift table needs both a start and an end time. An absent break or multiplier
    // leaves its cell empty.
    if (m_record.startTime && m_record.endTime)
        addRow(Glyph::Schedule, locale.getLang(QStringLiteral("Normal Mesai"), QStringLiteral("L325")),
               new LedgerDetailsTable({{start, *m_record.startTime},
                                       {end, *m_record.endTime},
                                       {locale.getLang(QStringLiteral("Mola"), QStringLiteral("L319")),
                                        m_record.breakTime.value_or(QString())},
                                       {multiplier, multiplierText(m_record.wageMultiplier)}}));
    // An absent overtime flag counts as no overtime. Only the overtime row gets the orange icon
    // instead of the theme's primary colour.
    if (m_record.isOvertime == true)
        addRow(Glyph::AccessTime, locale.getLang(QStringLiteral("Fazla Mesai"), QStringLiteral("L152")),
               new LedgerDetailsTable({{start, m_record.overtimeStartTime.value_or(QString())},
                                       {end, m_record.overtimeEndTime.value_or(QString())},
                                       {multiplier, multiplierText(m_record.overtimeMultiplier)}}),
               kOvertimeColour);
}

// An iconColour of zero means the theme's primary colour, so a fully transparent black cannot be
// asked for.
void LedgerDetailsDialog::addRow(char32_t icon, const QString &title, QWidget *value, quint32 iconColour)

{
    const ColorScheme &scheme = Theme::scheme();
    auto *row = new QWidget(m_content);
    // The title doubles as the row's object name, which rowTitles and row match against. Of two
    // rows with the same title, row finds the first.
    row->setObjectName(title);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto *iconLabel = new QLabel(row);
    iconLabel->setPixmap(
        MaterialIcons::icon(icon, iconColour ? QColor::fromRgba(iconColour) : scheme.primary, kRowIcon)
            .pixmap(kRowIcon, kRowIcon));
    iconLabel->setAlignment(Qt::AlignTop);
    line->addWidget(iconLabel, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *titleLabel = new QLabel(title, row);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setObjectName(QStringLiteral("title"));
    QFont titleFont = titleLabel->font();
    titleFont.setPixelSize(12);
    titleLabel->setFont(titleFont);
    QPalette titlePalette = titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, scheme.onSurfaceVariant);
    titleLabel->setPalette(titlePalette);
    texts->addWidget(titleLabel);
    // The value is reparented here, so callers may create it without a parent.
    value->setParent(row);
    // Texts (which wrap) and the attachments take the row's width; tables and names keep their own.
    const bool wide =
        qobject_cast<QLabel *>(value) || value->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
    texts->addWidget(value, 0, wide ? Qt::Alignment() : Qt::AlignLeft);
    line->addLayout(texts, 1);
    m_column->addWidget(row);
}

void LedgerDetailsDialog::addTextRow(char32_t icon, const QString &title, const QString &text)
{
    // Plain text keeps any markup in a description from being rendered. The text wraps and can be
    // selected with the mouse.
    auto *value = new QLabel(text);
    value->setObjectName(QStringLiteral("value"));
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont valueFont = value->font();
    valueFont.setPixelSize(14);
    value->setFont(valueFont);
    addRow(icon, title, value);
}

// The name of one end: a small icon in its kind's colour, then the name.
void LedgerDetailsDialog::addNameRow(char32_t icon, const QString &title, const QString &id)
{
    // The name and colour come from ledgerEntityName for this id and record. The icon comes from
    // the kind that ledgerEndpointKind gives the id.
    const LedgerEntityName entity = ledgerEntityName(id, m_record);
    auto *value = new QWidget;
    auto *line = new QHBoxLayout(value);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *kindMark = new QLabel(value);
    kindMark->setObjectName(QStringLiteral("kindIcon"));
    kindMark->setPixmap(
        MaterialIcons::icon(kindIcon(ledgerEndpointKind(id)), QColor::fromRgba(entity.colour), 16)
            .pixmap(16, 16));
    // The colour is also stored as a property, so it can be read back from the label.
    kindMark->setProperty("colour", entity.colour);
    line->addWidget(kindMark);
    auto *name = new QLabel(Formating().capitalize(entity.name), value);
    name->setObjectName(QStringLiteral("value"));
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = name->font();
    nameFont.setPixelSize(14);
    name->setFont(nameFont);
    line->addWidget(name);
    // The stretch keeps the icon and the name together at the left of the row.
    line->addStretch(1);
    addRow(icon, title, value);
}

QStringList LedgerDetailsDialog::rowTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget *row = m_column->itemAt(i)->widget())
            titles.append(row->objectName());
    return titles;
}

QWidget *LedgerDetailsDialog::row(const QString &title) const
{
    for (int i = 0; i < m_column->count(); ++i)
        if (QWidget *row = m_column->itemAt(i)->widget(); row && row->objectName() == title)
            return row;
    return nullptr;
}
