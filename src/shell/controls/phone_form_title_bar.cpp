#include "shell/controls/phone_form_title_bar.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kSaveIcon = 0xE161; // save

} // namespace

PhoneFormTitleBar::PhoneFormTitleBar(const QString &title, const QString &subtitle,
                                     std::function<void()> onSave, QWidget *parent)
    : QWidget(parent), m_title(new QLabel(title, this)), m_save(new QToolButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 10, 8);
    row->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Medium);
    m_title->setFont(titleFont);
    texts->addWidget(m_title);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle, this);
        sub->setTextFormat(Qt::PlainText);
        QFont subFont = sub->font();
        subFont.setPixelSize(12);
        sub->setFont(subFont);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    m_save->setIcon(MaterialIcons::icon(kSaveIcon, Theme::scheme().primary, 24));
    m_save->setIconSize(QSize(24, 24));
    m_save->setAutoRaise(true);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setAccessibleName(AppLocale().getLang(QStringLiteral("Kaydet"), QStringLiteral("L266")));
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
    m_save->setEnabled(!saving);
}
