#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// The preview of a proposal's detail block: one left-aligned line per line of the text, headings
// bold in the title style, marked pieces bold in the body style. A line wraps at the preview's
// width, so that a long address never widens the form. What the user typed shows as typed: the
// pieces are escaped before they are marked bold.
class MarkdownPreview : public QWidget
{
    Q_OBJECT
public:
    explicit MarkdownPreview(QWidget *parent = nullptr);

    void setText(const QString &text);
    // The label of one line; none outside the lines.
    QLabel *lineLabel(int line) const;
    int lineCount() const;

private:
    QVBoxLayout *m_lines;
    QString m_text;
};
