/*
 * Builds a two-column table of label and value pairs for the details dialog, in a grid with no
 * spacing whose fixed size follows its contents. Labels are left-aligned in the widget's font;
 * values are right-aligned, bold and monospace; both are 13 pixels. paintEvent draws the dividers
 * between rows from the label positions, and valueOf and labels read the texts back.
 */
#include "accounts/ledger_details_table.h"

#include "shell/style/app_fonts.h"
#include "shell/style/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kTextPixels = 13;
constexpr int kCellPadding = 8;
constexpr int kRowPadding = 6;

} // namespace

LedgerDetailsTable::LedgerDetailsTable(const QList<Row> &rows, QWidget *parent)
    : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(0);
    // SetFixedSize makes the table exactly as big as its cells, so it never stretches.
    m_grid->setSizeConstraint(QLayout::SetFixedSize);
    QFont labelFont = font();
    labelFont.setPixelSize(kTextPixels);
    QFont valueFont(QString::fromLatin1(AppFonts::kMonospaceFamily));
    valueFont.setPixelSize(kTextPixels);
    valueFont.setBold(true);
    for (int row = 0; row < rows.size(); ++row) {
        auto *label = new QLabel(rows[row].first, this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(labelFont);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // With zero spacing the padding sits inside each cell, so rows meet edge to edge. A
        // divider drawn at a label's top therefore lies between two rows.
        label->setContentsMargins(kCellPadding, kRowPadding, kCellPadding, kRowPadding);
        auto *value = new QLabel(rows[row].second, this);
        value->setTextFormat(Qt::PlainText);
        value->setFont(valueFont);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setContentsMargins(kCellPadding, kRowPadding, kCellPadding, kRowPadding);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_grid->addWidget(label, row, 0);
        m_grid->addWidget(value, row, 1);
        m_labels.append(label);
        m_values.append(value);
    }
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

QString LedgerDetailsTable::valueOf(const QString &label) const
{
    // The first row with that label wins; an unknown label gives an empty string.
    for (int row = 0; row < m_labels.size(); ++row)
        if (m_labels[row]->text() == label)
            return m_values[row]->text();
    return {};
}

QStringList LedgerDetailsTable::labels() const
{
    QStringList texts;
    for (const QLabel *label : m_labels)
        texts.append(label->text());
    return texts;
}

// A half-pixel line in the divider colour at 20 % between each pair of rows.
void LedgerDetailsTable::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor line = Theme::scheme().outlineVariant;
    line.setAlphaF(0.2);
    painter.setPen(QPen(line, 0.5));
    // Starting at row 1 draws no line above the first row, so three rows give two lines.
    for (int row = 1; row < m_labels.size(); ++row) {
        const qreal y = m_labels[row]->geometry().top();
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
    }
}
