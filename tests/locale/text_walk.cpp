/*
 * Reads the texts a window shows from its widgets and judges each against the room it is given.
 * shownTexts walks root and every descendant, skips those hidden or of empty size, and picks one
 * reader by widget type. Labels and buttons compare their text's width or height with their
 * rectangle, elided labels compare the shown text with the full one, empty line edits measure
 * their hint, tab bars each tab, and sidebar entries ask the entry itself. faults turns the
 * entries with a fault into lines naming the widget's class, less the allowed texts.
 */
#include "text_walk.h"

#include "shell/home/side_bar_entry.h"
#include "shell/navigator/elided_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

namespace TextWalk {

namespace {

// An icon drawn from the icon font: a single character of the private use area.
bool isGlyph(const QString &text)
{
    // True only for a non-empty text made wholly of code units from U+E000 to U+F8FF; such icons
    // are left out of the walk.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF;
    });
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    // Lines are measured apart because a text with newlines is as wide as its widest line, not as
    // the whole string.
    int widest = 0;
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString labelFault(const QLabel *label)
{
    const QString text = label->text();
    // A text holding the ellipsis character U+2026 counts as elided before any measuring.
    if (text.contains(QChar(0x2026)))
        return QStringLiteral("elided");
    // The room is the contents rectangle less the label's margin on each side.
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // Rich text is detected as QLabel's AutoText mode would see it; its width is read from
    // sizeHint instead of from font metrics.
    const bool rich = label->textFormat() == Qt::RichText || label->textFormat() == Qt::MarkdownText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (label->wordWrap()) {
        // The height it needs at its width, less a pixel of rounding.
        return label->heightForWidth(label->width()) > label->height() + 1 ? QStringLiteral("cut")
                                                                           : QString();
    }
    // For rich text the label's chrome, its width less the room, is taken off the hint. Plain text
    // needs its widest line plus any positive indent. Example: with room 100 pixels wide, 101
    // passes and 102 is cut.
    const int needed = rich ? label->sizeHint().width() - (label->width() - room.width())
                            : widestLine(label->fontMetrics(), text) + std::max(label->indent(), 0);
    return needed > room.width() + 1 ? QStringLiteral("cut") : QString();
}

QString buttonFault(const QAbstractButton *button)
{
    const auto *tool = qobject_cast<const QToolButton *>(button);
    // An icon-only tool button with an icon draws no text, so its text cannot be cut.
    if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
        return {};
    if (button->text().contains(QChar(0x2026)))
        return QStringLiteral("elided");
    // The hinted width against the real one, with one pixel of slack.
    return button->sizeHint().width() > button->width() + 1 ? QStringLiteral("cut") : QString();
}

// The hint of an empty line edit, in the room its text has: between the frame's and the text's
// margins and the buttons of its actions.
QString hintFault(const QLineEdit *edit)
{
    // The option carries a frame width only when the edit has a frame, so the style's contents
    // rectangle matches framed and frameless edits.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    QRect room = edit->style()
                     ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                     .marginsRemoved(edit->textMargins());
    // Visible direct child tool buttons narrow the room from the side they sit on: one starting in
    // the right half moves the right edge to just before it, one in the left half moves the left
    // edge past it. Example: room from 3 to 196 and a button at x 170 leaves 3 to 169.
    for (const QToolButton *button : edit->findChildren<const QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (!button->isVisible())
            continue;
        if (button->x() >= room.center().x())
            room.setRight(std::min(room.right(), button->x() - 1));
        else
            room.setLeft(std::max(room.left(), button->geometry().right() + 1));
    }
    constexpr int kTextMargin = 2; // QLineEdit's own, on either side of its text
    // The hint must fit the room less two pixels on each side, with no slack.
    return edit->fontMetrics().horizontalAdvance(edit->placeholderText()) > room.width() - 2 * kTextMargin
               ? QStringLiteral("cut")
               : QString();
}

// Shown, or scrolled out of sight within a shown form.
bool shown(const QWidget *widget)
{
    return widget->isVisible() && !widget->size().isEmpty();
}

} // namespace

QList<Shown> shownTexts(const QWidget *root)
{
    QList<Shown> texts;
    // Root comes first, then all its descendants, so a window is checked along with everything
    // inside it.
    QList<const QWidget *> widgets{root};
    for (const QWidget *widget : root->findChildren<const QWidget *>())
        widgets.append(widget);
    for (const QWidget *widget : widgets) {
        if (!shown(widget))
            continue;
        // Branches are tried in this order, and a widget takes only the first that matches.
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            // Blank texts and icon glyphs are judged on the trimmed text but listed with their
            // spaces kept.
            if (!label->text().trimmed().isEmpty() && !isGlyph(label->text().trimmed()))
                texts.append({widget, label->text(), labelFault(label)});
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            if (!button->text().trimmed().isEmpty() && !isGlyph(button->text().trimmed()))
                texts.append({widget, button->text(), buttonFault(button)});
        } else if (const auto *elided = qobject_cast<const ElidedLabel *>(widget)) {
            if (!elided->text().isEmpty())
                texts.append({widget, elided->text(),
                              elided->shownText() != elided->text() ? QStringLiteral("elided") : QString()});
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
            // An edit counts only by its hint, and only while it holds no text.
            if (edit->text().isEmpty() && !edit->placeholderText().trimmed().isEmpty())
                texts.append({widget, edit->placeholderText(), hintFault(edit)});
        } else if (const auto *tabs = qobject_cast<const QTabBar *>(widget)) {
            // Each tab is listed, its text's advance compared with its tab rectangle, with no
            // slack.
            for (int i = 0; i < tabs->count(); ++i) {
                const bool fits =
                    tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) <= tabs->tabRect(i).width();
                texts.append({widget, tabs->tabText(i), fits ? QString() : QStringLiteral("cut")});
            }
        } else if (const auto *entry = qobject_cast<const SideBarEntry *>(widget)) {
            // Sidebar entries are always listed, fitting or not, with the entry's own labelFits as
            // the judge.
            texts.append(
                {widget, entry->item().label, entry->labelFits() ? QString() : QStringLiteral("cut")});
        }
    }
    return texts;
}

QStringList faults(const QWidget *root, const QStringList &allowed)
{
    QStringList found;
    for (const Shown &text : shownTexts(root)) {
        // Only faulty texts whose exact text is not allowed are kept, each as class, quoted text
        // and fault.
        if (!text.fault.isEmpty() && !allowed.contains(text.text))
            found.append(
                QStringLiteral("%1 \"%2\": %3")
                    .arg(QString::fromLatin1(text.widget->metaObject()->className()), text.text, text.fault));
    }
    return found;
}

} // namespace TextWalk
