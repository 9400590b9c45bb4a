/*
 * Makes the settings page's labels through one helper. The helper sets plain text, wrapping and a
 * pixel size and, when given a palette colour, keeps the text in that colour of the current
 * scheme. setScrollingBody wraps a tab's body in a frameless scroll area.
 */
#include "dashboard/settings/settings_text.h"

#include "shell/style/theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// colour points to a ColorScheme member, read anew on each theme change; null leaves the label's
// text colour as the palette gives it.
QLabel *label(QWidget *parent, int pixelSize, QColor ColorScheme::*colour)
{
    auto *text = new QLabel(parent);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setPixelSize(pixelSize);
    text->setFont(font);
    if (colour) {
        const auto recolour = [text, colour] {
            QPalette palette = text->palette();
            palette.setColor(QPalette::WindowText, Theme::scheme().*colour);
            text->setPalette(palette);
        };
        recolour();
        // The label is the connection's context, so the recolouring stops when the label is
        // destroyed.
        QObject::connect(&Theme::instance(), &Theme::changed, text, recolour);
    }
    return text;
}

} // namespace

QLabel *SettingsText::heading(QWidget *parent)
{
    return label(parent, 16, nullptr);
}

QLabel *SettingsText::subtitle(QWidget *parent)
{
    return label(parent, 13, &ColorScheme::onSurfaceVariant);
}

QLabel *SettingsText::hint(QWidget *parent)
{
    QLabel *text = label(parent, 12, &ColorScheme::outline);
    text->setWordWrap(false);
    return text;
}

void SettingsText::setScrollingBody(QWidget *page, QWidget *body)
{
    auto *scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}
