/*
 * Splits a text at line feeds and turns each line into a heading, a run of alternately plain and
 * bold pieces, or one trimmed plain piece.
 */
#include "projects/markdown_lines.h"

QList<MarkdownLine> parseMarkdownLines(const QString &text)
{
    QList<MarkdownLine> lines;
    if (text.isEmpty())
        return lines;
    const QString marker = QStringLiteral("**");
    for (const QString &line : text.split(u'\n')) {
        MarkdownLine parsed;
        if (line.startsWith(QStringLiteral("###"))) {
            parsed.heading = true;
            parsed.pieces.append({QString(line).remove(QStringLiteral("###")).trimmed(), true});
        } else if (line.contains(marker)) {
            const QStringList pieces = line.split(marker);
            for (int i = 0; i < pieces.size(); ++i)
                parsed.pieces.append({pieces[i], i % 2 == 1 && !pieces[i].isEmpty()});
        } else {
            parsed.pieces.append({line.trimmed(), false});
        }
        lines.append(parsed);
    }
    return lines;
}
