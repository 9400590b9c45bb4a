#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// The preview of a proposal's detail block: one left-aligned line per line of the text, headings
// bold in the title style, marked pieces bold in the body style. Every piece is a plain-text label:
// whatever the user typed shows as typed.
class MarkdownPreview : public QWidget
{
    Q_OBJECT
public:
    explicit MarkdownPreview(QWidget *parent = nullptr);

    void setText(const QString &text);
    // The labels of one line, in order; empty outside the lines.
    QList<QLabel *> lineLabels(int line) const;
    int lineCount() const;

private:
    QVBoxLayout *m_lines;
    QString m_text;
};
