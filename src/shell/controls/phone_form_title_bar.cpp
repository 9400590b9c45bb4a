/*
 * Builds a bar with a column of texts on the left and a save button on the right. The constructor
 * lays out both. The setters change the title, its type sizes and whether the save button takes
 * presses. The subtitle label exists only when a non-empty subtitle was given, so the subtitle
 * setter does nothing without one.
 */
#include "shell/controls/phone_form_title_bar.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

PhoneFormTitleBar::PhoneFormTitleBar(const QString &title, const QString &subtitle,
                                     std::function<void()> onSave, QWidget *parent)
    : QWidget(parent), m_title(new QLabel(title, this)), m_save(new QToolButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 10, 8);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // Plain text shows a title containing markup-like characters literally.
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        m_subtitle = new QLabel(subtitle, this);
        m_subtitle->setTextFormat(Qt::PlainText);
        QFont subFont = m_subtitle->font();
        subFont.setPixelSize(12);
        m_subtitle->setFont(subFont);
        texts->addWidget(m_subtitle);
    }
    // Stretch 1 gives the text column all spare width, which keeps the save button at the right
    // edge.
    row->addLayout(texts, 1);
    m_save->setIcon(MaterialIcons::icon(Glyph::Save, Theme::scheme().primary, 24));
    m_save->setIconSize(QSize(24, 24));
    m_save->setAutoRaise(true);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setAccessibleName(AppLocale().getLang(QStringLiteral("Kaydet"), QStringLiteral("L266")));
    // The callback is moved into the lambda; an empty function makes a press do nothing.
    connect(m_save, &QToolButton::clicked, this, [onSave = std::move(onSave)] {
        if (onSave)
            onSave();
    });
    row->addWidget(m_save);
}

void PhoneFormTitleBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

void PhoneFormTitleBar::setSaving(bool saving)
{
    // Presses stay blocked until the caller passes false again.
    m_save->setEnabled(!saving);
}

void PhoneFormTitleBar::setTitlePixelSize(int pixels)
{
    QFont font = m_title->font();
    font.setPixelSize(pixels);
    m_title->setFont(font);
}

void PhoneFormTitleBar::setTitlePointSize(qreal points)
{
    QFont font = m_title->font();
    // A point size replaces the pixel size set in the constructor.
    font.setPointSizeF(points);
    m_title->setFont(font);
}

void PhoneFormTitleBar::setSubtitlePointSize(qreal points)
{
    // m_subtitle stays null when the bar was built with an empty subtitle.
    if (!m_subtitle)
        return;
    QFont font = m_subtitle->font();
    font.setPointSizeF(points);
    m_subtitle->setFont(font);
}
