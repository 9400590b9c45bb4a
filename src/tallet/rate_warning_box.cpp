/*
 * Builds the warning frame: an icon and bold title on one row, the wrapped explanation below, and
 * a left-aligned edit button, all over a rounded red-tinted background. Text comes from the locale
 * and is set again on each language change. Icons and the title colour come from the theme's error
 * and primary colours and are redone on each theme change. The button runs the callback given at
 * construction, when there is one.
 */
#include "tallet/rate_warning_box.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

RateWarningBox::RateWarningBox(std::function<void()> onEditEmployee, QWidget *parent)
    : QFrame(parent), m_icon(new QLabel(this)), m_title(new QLabel(this)), m_text(new QLabel(this)),
      m_edit(new QPushButton(this))
{
    setObjectName(QStringLiteral("rateWarning"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(8);
    heading->addWidget(m_icon, 0, Qt::AlignTop);
    heading->addWidget(m_title, 1);
    column->addLayout(heading);
    column->addWidget(m_text);
    column->addWidget(m_edit, 0, Qt::AlignLeft);

    // Plain text keeps translated strings from being read as rich text, and wrapping lets the long
    // explanation fit narrow forms.
    for (QLabel *label : {m_title, m_text}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
    }
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_edit->setCursor(Qt::PointingHandCursor);
    // The callback is moved into the lambda. An empty std::function is skipped rather than called,
    // since calling it would throw std::bad_function_call.
    connect(m_edit, &QPushButton::clicked, this, [onEditEmployee = std::move(onEditEmployee)] {
        if (onEditEmployee)
            onEditEmployee();
    });
    connect(&Theme::instance(), &Theme::changed, this, &RateWarningBox::recolour);
    lang().listen(this, [this] { retranslate(); });
    // Both run once here because the language and theme signals only report later changes.
    retranslate();
    recolour();
}

void RateWarningBox::retranslate()
{
    const AppLocale locale;
    m_title->setText(locale.getLang(QStringLiteral("Bu para birimi için saatlik ücret tanımlanmamış!"),
                                    QStringLiteral("L88")));
    m_text->setText(locale.getLang(QStringLiteral("Personel için seçilen para birimine göre saatlik ücret "
                                                  "tanımlanmadığı için hesaplama yapılamayacak."),
                                   QStringLiteral("L370")));
    m_edit->setText(locale.getLang(QStringLiteral("Personel Bilgilerini Düzenle"), QStringLiteral("L363")));
}

void RateWarningBox::recolour()
{
    const ColorScheme &scheme = Theme::scheme();
    m_icon->setPixmap(MaterialIcons::icon(Glyph::Warning, scheme.error, 22).pixmap(22, 22));
    m_edit->setIcon(MaterialIcons::icon(Glyph::Edit, scheme.primary, 18));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, scheme.error);
    m_title->setPalette(palette);
    update();
}

void RateWarningBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::scheme().error;
    fill.setAlphaF(0.1);
    QColor border = Theme::scheme().error;
    border.setAlphaF(0.3);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // Inset by half a pixel so the 1 px border falls on whole pixels and is not clipped at the
    // widget's edges. The fill uses the error colour at 10% opacity and the border at 30%.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
