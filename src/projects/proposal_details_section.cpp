/*
 * A collapsible text section of the proposal form: a title row with a toggle button above a framed
 * box. The box holds a growing plain-text editor, a formatting reminder, a divider and a markdown
 * preview, or a placeholder when the text is empty. The open flag is an `Observable` shared with
 * the caller; the toggle flips it, and `showState` hides the editor, reminder and divider while it
 * is closed, leaving the preview. Each edit reports the text through `onEdited` and refreshes the
 * preview, and `setTexts` supplies the labels and the required-field message that `validate`
 * shows.
 */
#include "projects/proposal_details_section.h"

#include "projects/markdown_preview.h"
#include "shell/controls/material_icons.h"
#include "shell/forms/form_field.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Makes the bold 16-point plain-text title label.
QLabel *proposalSectionTitle(QWidget *parent)
{
    auto *title = new QLabel(parent);
    title->setTextFormat(Qt::PlainText);
    title->setFont(TextStyle::make(16, QFont::Bold));
    return title;
}

ProposalDetailsSection::ProposalDetailsSection(Observable<bool> &open, const QString &text,
                                               std::function<void(const QString &)> onEdited, QWidget *parent)
    : QWidget(parent), m_open(open), m_title(proposalSectionTitle(this)), m_toggle(new QPushButton(this)),
      m_box(new QFrame(this)), m_editor(new QPlainTextEdit), m_field(new FormField(m_editor)),
      m_reminder(new QLabel(m_box)), m_divider(new QFrame(m_box)), m_preview(new MarkdownPreview(m_box)),
      m_empty(new QLabel(m_box))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *head = new QHBoxLayout;
    head->addWidget(m_title, 1);
    m_toggle->setProperty("variant", QStringLiteral("text"));
    m_toggle->setLayoutDirection(Qt::RightToLeft); // the arrow after the word
    head->addWidget(m_toggle);
    column->addLayout(head);

    m_box->setObjectName(QStringLiteral("detailsBox"));
    auto *inside = new QVBoxLayout(m_box);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->setSpacing(6);
    // The editor is made without a parent and wrapped by the `FormField`, which is then placed in
    // the box.
    m_field->setParent(m_box);
    inside->addWidget(m_field);
    m_reminder->setTextFormat(Qt::PlainText);
    m_reminder->setFont(TextStyle::make(12));
    m_reminder->setWordWrap(true);
    inside->addWidget(m_reminder);
    m_divider->setFrameShape(QFrame::HLine);
    inside->addWidget(m_divider);
    inside->addWidget(m_preview);
    m_empty->setTextFormat(Qt::PlainText);
    inside->addWidget(m_empty);
    column->addWidget(m_box);

    m_editor->setPlainText(text);
    m_editor->setTabChangesFocus(true);
    // The editor's height follows its text within the 2 and 5 given.
    growWithText(m_editor, 2, 5);
    // `onEdited` is moved into the handler and called before the preview is refreshed.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this, onEdited = std::move(onEdited)] {
        onEdited(m_editor->toPlainText());
        showPreview();
    });
    // The click only flips the shared flag; the listener below updates the view, so a change made
    // by any other holder of the flag also shows.
    connect(m_toggle, &QPushButton::clicked, this, [this] { m_open.set(!m_open.value()); });
    m_open.listen(this, [this] { showState(); });
    connect(&Theme::instance(), &Theme::changed, this, &ProposalDetailsSection::applyColours);
    // The first paint needs colours, preview and state in this order, since the open flag may
    // already be true.
    applyColours();
    showPreview();
    showState();
}

void ProposalDetailsSection::setTexts(const Texts &texts)
{
    m_texts = texts;
    m_title->setText(texts.title);
    m_field->setLabel(texts.title);
    m_empty->setText(texts.empty);
    // The reminder is a fixed localised text, not one of the `Texts`.
    m_reminder->setText(AppLocale().getLang(QStringLiteral("### Başlık Yazısı **Kalın Yazı** normal yazı"),
                                            QStringLiteral("L1")));
    // Reruns `showState` so the toggle's wording follows the current language.
    showState();
}

bool ProposalDetailsSection::validate()
{
    // An empty editor is an error only while open; a closed section passes an empty message and
    // returns whatever `showError` gives for it.
    const bool check = m_open.value() && m_editor->toPlainText().isEmpty();
    return m_field->showError(check ? m_texts.required : QString());
}

void ProposalDetailsSection::showState()
{
    const bool open = m_open.value();
    const AppLocale locale;
    m_toggle->setText(open ? locale.getLang(QStringLiteral("Tamam"), QStringLiteral("L489"))
                           : locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")));
    m_toggle->setIcon(
        MaterialIcons::icon(open ? Glyph::ExpandLess : Glyph::ExpandMore, Theme::scheme().primary, 18));
    // Closing the section clears any error it was showing.
    if (!open)
        m_field->showError({});
    m_field->setVisible(open);
    m_reminder->setVisible(open);
    m_divider->setVisible(open);
}

void ProposalDetailsSection::showPreview()
{
    const QString text = m_editor->toPlainText();
    m_preview->setText(text);
    // Exactly one of the preview and the empty placeholder is visible.
    m_preview->setVisible(!text.isEmpty());
    m_empty->setVisible(text.isEmpty());
}

void ProposalDetailsSection::applyColours()
{
    const ColorScheme &scheme = Theme::scheme();
    QColor tint = scheme.surfaceContainerHigh;
    // The box background is `surfaceContainerHigh` at alpha 120 of 255, with an `outlineVariant`
    // border.
    tint.setAlpha(120);
    m_box->setStyleSheet(
        QStringLiteral("QFrame#detailsBox { background: rgba(%1,%2,%3,%4); border: 1px solid %5;"
                       " border-radius: 8px; }")
            .arg(tint.red())
            .arg(tint.green())
            .arg(tint.blue())
            .arg(tint.alpha())
            .arg(scheme.outlineVariant.name()));
    const QString outline = QStringLiteral("color: %1;").arg(scheme.outline.name());
    m_reminder->setStyleSheet(outline);
    m_empty->setStyleSheet(outline);
    // The arrow is rebuilt here as well because its colour comes from the theme; it follows the
    // same open/closed choice as `showState`.
    m_toggle->setIcon(MaterialIcons::icon(m_open.value() ? Glyph::ExpandLess : Glyph::ExpandMore,
                                          Theme::scheme().primary, 18));
}
