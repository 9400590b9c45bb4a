#pragma once

#include "reports/pdf_block.h"
#include "reports/pdf_text.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The one page design of the program's PDF documents: A4 with the three coloured bars down the left
// edge, Roboto text, the footer with its dashes, the page count and the company's footer text, and
// the small markdown in which the company writes its header and footer texts:
//   "### Title ###"    a heading (every "###" removed), bold 12 pt
//   "a **b** c"        9 pt, the text between "**" pairs bold (an unpaired "**" makes the rest bold)
//   anything else      trimmed, 8 pt
// One row per line; nothing else is read as markup.
//
// A template holds a copy of the company profile it reads ("footerMarkdown"), so that documents can
// be laid out off the user-interface thread.
class PdfTemplate
{
public:
    static constexpr QRgb kPink = 0xFFE91E63;
    static constexpr QRgb kPurple = 0xFF9C27B0;
    static constexpr QRgb kOrange = 0xFFFF9800;
    static constexpr QRgb kRuleGrey = 0xFFEEEEEE;
    static constexpr QRgb kNumberGrey = 0xFF9E9E9E;

    explicit PdfTemplate(QJsonObject company = {}) : m_company(std::move(company)) {}

    // The theme of every page; none when the bundled Roboto faces are not available (`error` then
    // names the missing face).
    static std::optional<PdfPageTheme> getPageTheme(QString *error = nullptr);

    // The footer of one page: the rule, the dashes and "n / N", then the company's footer text
    // centred.
    PdfBlockPtr footer(const PdfPageContext &page) const;

    // The text as a column of rows, aligned as asked.
    PdfBlockPtr markdownToRichText(const QString &text, Qt::Alignment alignment = Qt::AlignLeft) const;
    // The rows of the text, one per line, as `markdownToRichText` prints them.
    static QList<PdfTextRow> markdownRows(const QString &text);

private:
    QJsonObject m_company;
};
