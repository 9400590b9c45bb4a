/*
 * Shows the company logo. A `WebPicture` follows the `logoUrl` of `companyData`, re-read by `sync`
 * each time that data changes. Each `changed` signal from the picture shows the spinner while it
 * loads and repaints the box. `paintEvent` fills a white rounded box, then draws either the fitted
 * image clipped to it or a grey glyph, and finishes with an outline in the theme's colour.
 */
#include "dashboard/settings/company_logo_box.h"

#include "dashboard/settings/company_settings_view.h"
#include "dashboard/web_picture.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/progress_spinner.h"
#include "shell/style/theme.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kRadius = 15;

} // namespace

CompanyLogoBox::CompanyLogoBox(QWidget *parent)
    : QWidget(parent), m_picture(new WebPicture(this)),
      m_spinner(new ProgressSpinner(24, 2.5, Qt::gray, this))
{
    setObjectName(QStringLiteral("companyLogoBox"));
    setFixedSize(CompanySettingsView::kLogoWidth, CompanySettingsView::kLogoHeight);
    // Centres the 24-pixel spinner. `setFixedSize` runs first, so the width and height are already
    // final.
    m_spinner->move((width() - 24) / 2, (height() - 24) / 2);
    connect(m_picture, &WebPicture::changed, this, [this] {
        m_spinner->setVisible(m_picture->state() == WebPicture::State::loading);
        update();
    });
    // A changed `logoUrl` is handed to the picture, which then reports through `changed`.
    companyData().listen(this, [this] { sync(); });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
    sync();
    // Covers the state left by the first `sync`.
    m_spinner->setVisible(m_picture->state() == WebPicture::State::loading);
}

void CompanyLogoBox::sync()
{
    m_picture->setAddress(companyData().value(QStringLiteral("logoUrl")).toString());
}

bool CompanyLogoBox::showsPicture() const
{
    return !m_picture->image().isNull();
}

QString CompanyLogoBox::address() const
{
    return m_picture->address();
}

void CompanyLogoBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset puts the 1-pixel outline on pixel centres so it is drawn sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rounded;
    rounded.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(rounded, Qt::white);
    const QImage &logo = m_picture->image();
    if (!logo.isNull()) {
        painter.save();
        painter.setClipPath(rounded);
        // Fits while keeping proportions. For example, a 1000×1000 logo in a 499×149 box becomes
        // 149×149, centred.
        const QSizeF size = QSizeF(logo.size()).scaled(box.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                                 size.width(), size.height()),
                          logo);
        painter.restore();
    } else if (m_picture->state() != WebPicture::State::loading) {
        painter.setPen(QColor(0x9E, 0x9E, 0x9E));
        painter.setFont(MaterialIcons::font(80));
        painter.drawText(box, Qt::AlignCenter, MaterialIcons::glyph(Glyph::CorporateFare));
    }
    painter.setPen(QPen(Theme::scheme().outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rounded);
}
