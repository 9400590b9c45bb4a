#pragma once

#include <QList>
#include <QString>

// The small markdown of the proposal's detail blocks, read line by line: a line beginning with
// "###" is a heading (every "###" removed, the rest trimmed); in any other line the pieces between
// pairs of "**" are bold. Nothing else is markup: the texts are shown as plain text.
struct MarkdownLine
{
    struct Piece
    {
        QString text;
        bool bold = false;
        bool operator==(const Piece &) const = default;
    };

    bool heading = false;
    QList<Piece> pieces;
    bool operator==(const MarkdownLine &) const = default;
};

// One entry per line feed-separated line; none for an empty text.
QList<MarkdownLine> parseMarkdownLines(const QString &text);
