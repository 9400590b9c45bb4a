#include "projects/markdown_preview.h"

#include "projects/markdown_lines.h"
#include "shell/navigator/text_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MarkdownPreview::MarkdownPreview(QWidget *parent) : QWidget(parent), m_lines(new QVBoxLayout(this))
{
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(2);
}

void MarkdownPreview::setText(const QString &text)
{
    if (text == m_text && m_lines->count() > 0)
        return;
    m_text = text;
    while (QLayoutItem *old = m_lines->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    for (const MarkdownLine &line : parseMarkdownLines(text)) {
        auto *row = new QWidget(this);
        auto *pieces = new QHBoxLayout(row);
        pieces->setContentsMargins(0, 0, 0, 0);
        pieces->setSpacing(0);
        for (const MarkdownLine::Piece &piece : line.pieces) {
            if (piece.text.isEmpty() && line.pieces.size() > 1)
                continue;
            auto *label = new QLabel(piece.text, row);
            label->setTextFormat(Qt::PlainText);
            label->setFont(TextStyle::make(line.heading ? 16 : 14, piece.bold ? QFont::Bold : QFont::Normal));
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            pieces->addWidget(label);
        }
        pieces->addStretch(1);
        m_lines->addWidget(row);
    }
}

int MarkdownPreview::lineCount() const
{
    return m_lines->count();
}

QList<QLabel *> MarkdownPreview::lineLabels(int line) const
{
    QLayoutItem *item = line >= 0 && line < m_lines->count() ? m_lines->itemAt(line) : nullptr;
    if (!item || !item->widget())
        return {};
    return item->widget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
}
