/*
 * Builds the work duration card, which shows one of three states from the project's timesheets.
 * With no entries it shows the no-data card; when projectWorkSpan finds no usable dates it shows
 * an error line; otherwise it shows the day count with the first and last dates. setTimesheets
 * resets every text on each call.
 */
#include "projects/summary/duration_card.h"

#include "shell/controls/no_data.h"
#include "shell/controls/summary_parts.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/work_span.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Plain text format means the text a label is given is never read as rich text.
QLabel *centredLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A label in the small body style over a bold date.
QWidget *dateDisplay(QLabel *&label, QLabel *&date, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    label = centredLabel(TextStyle::bodySmall(), box);
    date = centredLabel(TextStyle::make(14, QFont::Bold), box);
    column->addWidget(label);
    column->addWidget(date);
    return box;
}

} // namespace

DurationCard::DurationCard(QWidget *parent) : BaseSummaryCard(new QWidget, Glyph::DateRange, {}, parent)
{
    QVBoxLayout *column = summaryColumn(child());
    m_noData = new NoData(child());
    m_noData->setMinimumHeight(160);
    column->addWidget(m_noData);
    m_noDates = centredLabel(TextStyle::bodyMedium(), child());
    m_noDates->setWordWrap(true);
    column->addWidget(m_noDates);

    // m_span groups the caption, the day count and both dates, so one setVisible call shows or
    // hides them together.
    m_span = new QWidget(child());
    auto *span = new QVBoxLayout(m_span);
    span->setContentsMargins(0, 0, 0, 0);
    span->setSpacing(0);
    m_caption = centredLabel(TextStyle::bodySmall(), m_span);
    m_caption->setWordWrap(true);
    auto *faint = new QGraphicsOpacityEffect(m_caption);
    faint->setOpacity(0.6);
    m_caption->setGraphicsEffect(faint);
    span->addWidget(m_caption);
    span->addSpacing(32);
    m_days = centredLabel(TextStyle::make(48, QFont::Bold), m_span);
    span->addWidget(m_days);
    m_dayWord = centredLabel(TextStyle::bodyMedium(), m_span);
    span->addWidget(m_dayWord);
    span->addSpacing(32);
    auto *dates = new QHBoxLayout;
    dates->addWidget(dateDisplay(m_firstLabel, m_first, m_span), 1);
    dates->addWidget(dateDisplay(m_lastLabel, m_last, m_span), 1);
    span->addLayout(dates);
    column->addWidget(m_span);
}

void DurationCard::setTimesheets(const ProjectSummarySums::Entries &timesheets)
{
    const AppLocale locale;
    setTitle(locale.getLang(QStringLiteral("Çalışma Süresi"), QStringLiteral("L615")));
    // projectWorkSpan is given today's date from Clock, so the result can change with the day it
    // runs.
    const std::optional<WorkSpan> span = projectWorkSpan(timesheets, Clock::today());
    // With no entries, the no-data card shows. With entries but no span, the error line shows.
    // When there is a span, the span widget shows.
    m_noData->setVisible(timesheets.isEmpty());
    m_noDates->setVisible(!timesheets.isEmpty() && !span);
    m_span->setVisible(span.has_value());
    // Texts are set even on hidden parts, so they are already correct when the visible state
    // changes.
    m_noDates->setText(
        locale.getLang(QStringLiteral("Geçerli tarih bilgisi bulunamadı"), QStringLiteral("L186")));
    setTextColour(m_noDates, Theme::scheme().error);
    m_caption->setText(locale.getLang(
        QStringLiteral("Proje başlangıç ve bitiş tarihleri arasındaki toplam gün sayısını gösterir"),
        QStringLiteral("L389")));
    m_dayWord->setText(locale.getLang(QStringLiteral("Gün"), QStringLiteral("L201")));
    m_firstLabel->setText(locale.getLang(QStringLiteral("İlk Tallet"), QStringLiteral("L235")));
    m_lastLabel->setText(locale.getLang(QStringLiteral("Son Tallet"), QStringLiteral("L476")));
    setTextColour(m_days, Theme::scheme().primary);
    // Without a span, the day and date labels keep their old texts, hidden inside m_span.
    if (!span)
        return;
    const Formating format;
    m_days->setText(QString::number(span->days));
    // startOfDay turns each QDate into a QDateTime for formatDate.
    m_first->setText(format.formatDate(span->first.startOfDay()));
    m_last->setText(format.formatDate(span->last.startOfDay()));
}
