/*
 * Supplies the shared page design of the PDF documents. getPageTheme makes sure the Regular and
 * Bold Roboto faces are present, then builds the A4 theme, whose background paints three bars on
 * the left edge. footer builds each page's footer from the page context and the company's
 * "footerMarkdown" text. markdownRows and markdownToRichText turn that line-based markup into
 * styled paragraph rows. Only getPageTheme and markdownRows are static; footer and
 * markdownToRichText read the company object held by the template.
 */
#include "reports/pdf_template.h"

#include "reports/pdf_box.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

const QString kFamily = QStringLiteral("Roboto");

constexpr qreal kHeadingSize = 12;
constexpr qreal kEmphasisSize = 9;
constexpr qreal kPlainSize = 8;

// Leaves the family empty, so the text takes the theme's family.
PdfTextStyle style(qreal size, bool bold)
{
    PdfTextStyle result;
    result.size = size;
    result.bold = bold;
    return result;
}

void paintBars(QPainter &painter, const QRectF &page)
{
    struct Bar
    {
        qreal top, width, height;
        QRgb colour;
    };
    // Each bar starts at the page's left edge, `top` below the page top, with the given width,
    // height and colour.
    static constexpr Bar bars[] = {{70, 10, 100, PdfTemplate::kPink},
                                   {175, 8, 70, PdfTemplate::kPurple},
                                   {250, 6, 30, PdfTemplate::kOrange}};
    painter.setPen(Qt::NoPen);
    for (const Bar &bar : bars)
        painter.fillRect(QRectF(page.left(), page.top() + bar.top, bar.width, bar.height),
                         QColor::fromRgba(bar.colour));
}

} // namespace

std::optional<PdfPageTheme> PdfTemplate::getPageTheme(QString *error)
{
    const QStringList styles = QFontDatabase::styles(kFamily);
    for (const QString &face : {QStringLiteral("Regular"), QStringLiteral("Bold")}) {
        // The faces are checked in order, and the first one missing is named in the error. No
        // theme is returned then, so no document can be laid out.
        if (!styles.contains(face)) {
            if (error)
                *error = QStringLiteral("Yazı tipi yüklenemedi: Roboto-") + face;
            return std::nullopt;
        }
    }
    PdfPageTheme theme;
    theme.pageSize = QPageSize(QPageSize::A4);
    theme.margins = QMarginsF(26, 20, 20, 20);
    theme.fontFamily = kFamily;
    // Paragraphs without a style of their own use 12 pt regular.
    theme.defaultStyle = style(12, false);
    theme.background = paintBars;
    return theme;
}

PdfBlockPtr PdfTemplate::footer(const PdfPageContext &page) const
{
    auto row = std::make_unique<PdfRow>();
    // The grey rule takes stretch 1, so it fills whatever width the dashes, gaps and page numbers
    // leave to its right.
    row->add(std::make_unique<PdfFill>(QSizeF(0, 2), QColor::fromRgba(kRuleGrey)), 1);
    const std::pair<qreal, QRgb> dashes[] = {{20, kPink}, {30, kPurple}, {40, kOrange}};
    for (const auto &[length, colour] : dashes) {
        row->add(std::make_unique<PdfSpacer>(0, 5));
        row->add(std::make_unique<PdfFill>(QSizeF(length, 2), QColor::fromRgba(colour)));
    }
    row->add(std::make_unique<PdfSpacer>(0, 20));
    // The numbers start from the theme's default style so they keep its family, then become 9 pt
    // and grey.
    PdfTextStyle numbers = page.theme.defaultStyle;
    numbers.size = 9;
    numbers.colour = QColor::fromRgba(kNumberGrey);
    row->add(std::make_unique<PdfParagraph>(
        QStringLiteral("%1 / %2").arg(page.pageNumber).arg(page.pageCount), numbers));

    auto column = std::make_unique<PdfColumn>();
    column->add(std::move(row));
    column->add(std::make_unique<PdfSpacer>(10));
    // A company without "footerMarkdown" gives an empty text, which markdownRows turns into one
    // empty row.
    column->add(
        markdownToRichText(m_company.value(QStringLiteral("footerMarkdown")).toString(), Qt::AlignHCenter));

    PdfBox::Options frame;
    frame.padding = QMarginsF(3, 3, 3, 3);
    auto box = std::make_unique<PdfBox>(frame);
    box->add(std::move(column));
    return box;
}

QList<PdfTextRow> PdfTemplate::markdownRows(const QString &text)
{
    QList<PdfTextRow> rows;
    for (const QString &line : text.split(u'\n')) {
        PdfTextRow row;
        // This is checked before "**", so a heading line keeps any asterisks as plain text.
        // remove() drops every "###", so "### Title ###" becomes "Title".
        if (line.startsWith(QLatin1String("###"))) {
            row.style = style(kHeadingSize, true);
            const QString heading = QString(line).remove(QStringLiteral("###")).trimmed();
            if (!heading.isEmpty())
                row.spans.append({heading, row.style});
        } else if (line.contains(QLatin1String("**"))) {
            row.style = style(kEmphasisSize, false);
            // Splitting on "**" puts the text inside the pairs at odd indexes. "a **b** c" gives
            // "a ", "b" and " c", so only "b" is bold. These slices are not trimmed, so spaces
            // beside the markers stay.
            const QStringList slices = line.split(QStringLiteral("**"));
            for (qsizetype i = 0; i < slices.size(); ++i) {
                if (!slices[i].isEmpty())
                    row.spans.append({slices[i], style(kEmphasisSize, i % 2 == 1)});
            }
        } else {
            row.style = style(kPlainSize, false);
            const QString plain = line.trimmed();
            if (!plain.isEmpty())
                row.spans.append({plain, row.style});
        }
        // Each line yields a row, even an empty one, so blank lines keep their height through
        // row.style.
        rows.append(row);
    }
    return rows;
}

PdfBlockPtr PdfTemplate::markdownToRichText(const QString &text, Qt::Alignment alignment) const
{
    auto column = std::make_unique<PdfColumn>();
    for (PdfTextRow &row : markdownRows(text))
        column->add(std::make_unique<PdfParagraph>(std::move(row), alignment));
    return column;
}
