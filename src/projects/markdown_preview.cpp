/*
 * Renders a text as a column of rich-text labels, one per parsed line. setText clears the old
 * labels and builds new ones, and lineLabel and lineCount read them back from the layout.
 */
#include "projects/markdown_preview.h"

#include "projects/markdown_lines.h"
#include "shell/navigator/text_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The pieces of one line as rich text: each piece escaped, the marked ones bold, blanks kept.
QString lineMarkup(const MarkdownLine &line)
{
    // pre-wrap keeps runs of spaces that rich text would otherwise collapse, while still letting
    // the label wrap.
    QString markup = QStringLiteral("<p style=\"white-space: pre-wrap; margin: 0\">");
    for (const MarkdownLine::Piece &piece : line.pieces) {
        const QString text = piece.text.toHtmlEscaped();
        markup += piece.bold ? QStringLiteral("<b>%1</b>").arg(text) : text;
    }
    return markup + QStringLiteral("</p>");
}

} // namespace

MarkdownPreview::MarkdownPreview(QWidget *parent) : QWidget(parent), m_lines(new QVBoxLayout(this))
{
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(2);
}

void MarkdownPreview::setText(const QString &text)
{
    // Skips a rebuild only when the same text is already shown. An empty text yields no labels, so
    // it is rebuilt each time.
    if (text == m_text && m_lines->count() > 0)
        return;
    m_text = text;
    // takeAt(0) returns null once the layout is empty, which ends the loop; each label is deleted
    // together with its item.
    while (QLayoutItem *old = m_lines->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    for (const MarkdownLine &line : parseMarkdownLines(text)) {
        auto *label = new QLabel(this);
        label->setTextFormat(Qt::RichText);
        label->setText(lineMarkup(line));
        label->setWordWrap(true);
        label->setFont(TextStyle::make(line.heading ? 16 : 14, line.heading ? QFont::Bold : QFont::Normal));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_lines->addWidget(label);
    }
}

int MarkdownPreview::lineCount() const
{
    return m_lines->count();
}

QLabel *MarkdownPreview::lineLabel(int line) const
{
    QLayoutItem *item = line >= 0 && line < m_lines->count() ? m_lines->itemAt(line) : nullptr;
    return item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
}
