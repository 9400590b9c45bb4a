/*
 * Builds one fixed-size card from a shift template and turns input on it into signals. The
 * constructor lays out the header, times, hour chips, details and footer once from the stored
 * item, with the ink chosen by inkOn against the card colour. Only the language-dependent texts
 * are filled later, by retranslate, which runs at construction and on each language change.
 * paintEvent draws the rounded gradient and bands behind these transparent children. The mouse and
 * key handlers and the handle's event filter emit tapped or menuRequested, or start a drag that
 * carries the card's position.
 */
#include "tallet/shift_template_card.h"

#include "records/employee_model.h"
#include "records/project_model.h"
#include "shell/controls/avatar_strip.h"
#include "shell/controls/material_icons.h"
#include "shell/style/material_colors.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"
#include "utils/tallet_functions.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// How long the left button must stay down before the card asks for its menu instead of emitting
// tapped.
constexpr int kLongPressMs = 500;
const QColor kPinkAccent(0xFF, 0x40, 0x81);

qreal linear(qreal channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QLabel *text(const QString &value, const QColor &ink, int points, QWidget *parent, bool bold = false)
{
    auto *label = new QLabel(value, parent);
    // Plain text keeps names or descriptions that contain markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(points);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(ink.name(QColor::HexArgb)));
    return label;
}

QLabel *icon(char32_t glyph, const QColor &ink, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(MaterialIcons::icon(glyph, ink, size).pixmap(size, size));
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

// A dark capsule with a small clock, the hours and, above ×1, the multiplier on a dark badge.
QWidget *hoursChip(const QString &hours, const QColor &clock, std::optional<double> multiplier,
                   const QColor &badge, QWidget *parent)
{
    auto *chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("hoursChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#hoursChip { background: rgba(0,0,0,150); border-radius: 10px; }"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(4);
    row->addWidget(icon(Glyph::AccessTime, clock, 12, chip));
    row->addWidget(text(hours, Qt::white, 8, chip, true));
    // A missing multiplier counts as 1, and only a multiplier above 1 adds the badge.
    if (multiplier.value_or(1.0) > 1.0) {
        QLabel *mark = text(QStringLiteral("×") + removeTrailingZeros(*multiplier), Qt::white, 8, chip, true);
        // This replaces the style sheet text() set, so the badge's background and rounding come
        // from here.
        mark->setStyleSheet(
            QStringLiteral("color: white; background: %1; border-radius: 4px; padding: 0 3px;")
                .arg(badge.name()));
        row->addWidget(mark);
    }
    return chip;
}

} // namespace

ShiftTemplateCard::ShiftTemplateCard(const ShiftTemplateItem &item, int position, QWidget *parent)
    : QWidget(parent), m_item(item), m_position(position), m_color(colorOf(item)),
      m_longPress(new QTimer(this))
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Single-shot, so one long press requests the menu only once.
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMs);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        // Clearing m_pressed makes the release that follows the long press not count as a tap as
        // well.
        m_pressed = false;
        Q_EMIT menuRequested(QCursor::pos());
    });
    // The ink for every label and icon is fixed here from the card colour, which is set once in
    // the initializer.
    const QColor ink = inkOn(m_color);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(40);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(10, 0, 4, 0);
    m_name = text(QString(), ink, 11, header, true);
    m_name->setMinimumWidth(0);
    // The Ignored horizontal policy lets the name shrink to the header instead of widening the
    // card; retranslate elides it to fit.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    headerRow->addWidget(m_name, 1);
    m_handle = icon(Glyph::DragIndicator, ink, 20, header);
    m_handle->setCursor(Qt::OpenHandCursor);
    // The filter routes presses and moves on the handle to eventFilter for dragging.
    m_handle->installEventFilter(this);
    headerRow->addWidget(m_handle);
    column->addWidget(header);

    auto *times = new QWidget(this);
    times->setFixedHeight(50);
    auto *timeRow = new QHBoxLayout(times);
    timeRow->setContentsMargins(10, 4, 10, 4);
    timeRow->addWidget(icon(Glyph::AccessTime, ink, 18, times));
    auto *timeColumn = new QVBoxLayout;
    timeColumn->setSpacing(2);
    // The regular time line appears only when both start and end exist.
    if (item.startTime && item.endTime)
        timeColumn->addWidget(text(*item.startTime + QStringLiteral(" - ") + *item.endTime, ink, 9, times));
    // isOvertime is optional, so comparing it with true treats an unset flag as off. Missing
    // overtime times show as empty text around the dash.
    if (item.isOvertime == true)
        timeColumn->addWidget(text(item.overtimeStartTime.value_or(QString()) + QStringLiteral(" - ") +
                                       item.overtimeEndTime.value_or(QString()),
                                   ink, 9, times));
    timeRow->addLayout(timeColumn, 1);
    column->addWidget(times);
    column->addWidget(buildChips(), 0, Qt::AlignHCenter);

    auto *details = new QWidget(this);
    auto *detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(10, 6, 10, 0);
    detailColumn->setSpacing(4);
    // The project label exists only for a non-empty project id. Otherwise it stays null, which
    // retranslate checks before filling it.
    if (item.projectId && !item.projectId->isEmpty()) {
        auto *row = new QHBoxLayout;
        row->addWidget(icon(Glyph::Business, ink, 14, details));
        m_project = text(QString(), ink, 9, details);
        m_project->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(m_project, 1);
        detailColumn->addLayout(row);
    }
    if (!item.description.value_or(QString()).isEmpty()) {
        auto *row = new QHBoxLayout;
        row->addWidget(icon(Glyph::Description, ink, 14, details), 0, Qt::AlignTop);
        QLabel *description = text(Formating().capitalize(*item.description), ink, 9, details);
        description->setWordWrap(true);
        // Caps the description at two lines of the label's font.
        description->setMaximumHeight(description->fontMetrics().lineSpacing() * 2);
        row->addWidget(description, 1);
        detailColumn->addLayout(row);
    }
    detailColumn->addStretch();
    column->addWidget(details, 1);

    auto *footer = new QWidget(this);
    footer->setFixedHeight(44);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(8, 0, 8, 0);
    const QStringList ids = item.employeeIds.value_or(QStringList());
    // Exactly one of m_noEmployees and m_avatars is created, depending on whether the template
    // lists any employee.
    if (ids.isEmpty()) {
        m_noEmployees = text(QString(), ink, 9, footer);
        footerRow->addWidget(m_noEmployees);
    } else {
        QList<std::optional<AvatarLook>> looks;
        for (const QString &id : ids) {
            // An id that is not in employeeList is appended as an empty entry, so looks keeps one
            // entry per listed id, in order.
            std::optional<AvatarLook> look;
            for (const auto &employee : employeeList().value()) {
                if (employee->id == id) {
                    look = AvatarLook{
                        employee->name.value_or(QString()), employee->image.value_or(QString()), 16, 0.5,
                        employee->gender == QLatin1String("male") ? MaterialColor::Blue : kPinkAccent};
                    break;
                }
            }
            looks.append(look);
        }
        m_avatars = new AvatarStrip(footer);
        m_avatars->setOverlap(0.4);
        m_avatars->setAvatars(looks);
        footerRow->addWidget(m_avatars);
    }
    column->addWidget(footer);
    // Relabels on each language change. The direct call fills the labels that were created with
    // empty text.
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

QColor ShiftTemplateCard::colorOf(const ShiftTemplateItem &item)
{
    // Stored colours are ARGB, so fromRgba keeps their alpha. Without one, the card uses the same
    // value that ShiftTemplateAddState::amber returns.
    return item.color ? QColor::fromRgba(*item.color) : QColor(0xFFC107);
}

QColor ShiftTemplateCard::inkOn(const QColor &color)
{
    // Relative luminance from the linearized channels. For example, pure yellow (1, 1, 0) gives
    // 0.2126 + 0.7152 = 0.9278, so the ink is black, while pure blue gives 0.0722, so the ink is
    // white.
    const qreal luminance =
        0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
    return luminance > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

QWidget *ShiftTemplateCard::buildChips()
{
    // One chip a line: a normal and an overtime chip side by side do not fit the card.
    auto *chips = new QWidget(this);
    auto *row = new QVBoxLayout(chips);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->setAlignment(Qt::AlignHCenter);
    // A stored time that cannot be read shows no hours rather than failing the whole strip.
    try {
        // The normal chip needs both times, while the overtime chip depends only on isOvertime.
        // Both sit in one try, so a parse failure in the normal hours also skips the overtime
        // chip. A failure in the overtime hours still leaves the normal chip already added.
        if (m_item.startTime && m_item.endTime)
            row->addWidget(hoursChip(Formating().formatHoursToDays(totalHoursNormal(m_item)),
                                     QColor(0x64B5F6), m_item.wageMultiplier, QColor(0x0D47A1), chips),
                           0, Qt::AlignHCenter);
        if (m_item.isOvertime == true)
            row->addWidget(hoursChip(formatDecimalToTime(totalHoursOvertime(m_item)), QColor(0xFFB74D),
                                     m_item.overtimeMultiplier, QColor(0xE65100), chips),
                           0, Qt::AlignHCenter);
    } catch (const TimeFormatError &) {
    }
    return chips;
}

void ShiftTemplateCard::retranslate()
{
    const AppLocale locale;
    // A template without a name shows the untranslated "Unknown"; the tooltip keeps the full text
    // that the label may elide.
    const QString name = m_item.name ? Formating().capitalize(*m_item.name) : QStringLiteral("Unknown");
    // kWidth − 44 leaves room for the header's margins and the drag handle beside the name.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, kWidth - 44));
    m_name->setToolTip(name);
    if (m_project) {
        QString project;
        // Scans projectList on each retranslate, so a later match overwrites an earlier one. An
        // archived or unknown project shows the L395 text.
        for (const auto &candidate : projectList().value())
            if (candidate->id == m_item.projectId && candidate->archived != true)
                project = candidate->name.value_or(QString());
        m_project->setText(project.isEmpty()
                               ? locale.getLang(QStringLiteral("Proje Eklenmemiş"), QStringLiteral("L395"))
                               : Formating().capitalize(project));
    }
    if (m_noEmployees)
        m_noEmployees->setText(locale.getLang(QStringLiteral("Personel Yok"), QStringLiteral("L375")));
}

void ShiftTemplateCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    // Clipping to the rounded shape keeps the square header and footer bands inside the rounded
    // corners.
    painter.setClipPath(shape);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    QColor faded = m_color;
    // The gradient runs diagonally from the full colour to the same colour at 70% alpha.
    faded.setAlphaF(0.7);
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(1, faded);
    painter.fillPath(shape, gradient);
    QColor band = m_color;
    band.setAlphaF(0.9);
    // The 40- and 44-pixel bands match the fixed header and footer heights set in the constructor.
    // A 2-pixel translucent black line marks the header's lower edge.
    painter.fillRect(QRect(0, 0, width(), 40), band);
    painter.fillRect(QRect(0, 40, width(), 2), QColor(0, 0, 0, 25));
    painter.fillRect(QRect(0, height() - 44, width(), 44), band);
    if (hasFocus()) {
        // Clipping is turned off so that the 2-pixel focus ring, inset by 1, is drawn whole.
        painter.setClipping(false);
        painter.setPen(QPen(inkOn(m_color), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
}

void ShiftTemplateCard::mousePressEvent(QMouseEvent *event)
{
    // Only the left button arms the tap and the long-press timer.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_longPress->start();
    }
    QWidget::mousePressEvent(event);
}

void ShiftTemplateCard::mouseReleaseEvent(QMouseEvent *event)
{
    m_longPress->stop();
    // exchange clears m_pressed while testing it. A release after the long press fired, which
    // already cleared it, emits no tap, and neither does a release outside the card.
    if (event->button() == Qt::LeftButton && std::exchange(m_pressed, false) && rect().contains(event->pos()))
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

void ShiftTemplateCard::keyPressEvent(QKeyEvent *event)
{
    // The keys handled here are consumed. All others go to QWidget so that focus navigation keeps
    // working.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT tapped();
        return;
    case Qt::Key_Menu:
        Q_EMIT menuRequested(mapToGlobal(rect().center()));
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ShiftTemplateCard::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click arrives here independently of the long-press timer, which only left presses
    // start.
    Q_EMIT menuRequested(event->globalPos());
}

bool ShiftTemplateCard::eventFilter(QObject *watched, QEvent *event)
{
    // Only the handle is filtered; events for any other watched object pass through.
    if (watched != m_handle)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Keeps the press point in the handle's coordinates, the same space as the move positions
        // compared below.
        m_handlePress = static_cast<QMouseEvent *>(event)->pos();
        return true; // a press on the handle is no tap
    }
    // A drag starts once a left-button move goes at least the platform's drag distance from the
    // press.
    if (event->type() == QEvent::MouseMove &&
        (static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton) &&
        (static_cast<QMouseEvent *>(event)->pos() - m_handlePress).manhattanLength() >=
            QApplication::startDragDistance()) {
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        // The payload is only the card's position as decimal text, e.g. "3"; it carries no
        // template data.
        data->setData(QString::fromLatin1(kDragMime), QByteArray::number(m_position));
        drag->setMimeData(data);
        // The preview is the card rendered at half size, 90 × 120.
        drag->setPixmap(
            grab().scaled(kWidth / 2, kHeight / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // exec returns only when the drag ends. Returning true keeps the handle from also handling
        // the move.
        drag->exec(Qt::MoveAction);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
