/*
 * Builds the company settings page. It holds the logo box and its change button, a name field and
 * two markdown fields, all inside a scrolling body. User edits go straight to
 * `CompanySettings::edit`. `showStored` writes `companyData` back into the fields whenever it
 * changes. Writing it back does not cause another edit: the name reacts only to user edits, and
 * the markdown handlers skip text equal to the stored value. `retranslate` sets every label and
 * runs at construction and on each language change.
 */
#include "dashboard/settings/company_settings_view.h"

#include "dashboard/settings/company_logo_box.h"
#include "dashboard/settings/settings_text.h"
#include "server/company_settings.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/pick_crop_and_upload_image.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CompanySettingsView::CompanySettingsView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("companySettings"));
    // Widgets go into this body, which `setScrollingBody` then places in a scrolling container.
    auto *body = new QWidget;
    m_logoTitle = SettingsText::heading(body);
    m_nameTitle = SettingsText::heading(body);
    m_headerTitle = SettingsText::heading(body);
    m_footerTitle = SettingsText::heading(body);
    m_headerHint = SettingsText::hint(body);
    m_footerHint = SettingsText::hint(body);

    m_logo = new CompanyLogoBox(body);
    auto *logoButton = new QPushButton(body);
    logoButton->setObjectName(QStringLiteral("changeLogoButton"));
    logoButton->setCursor(Qt::PointingHandCursor);
    logoButton->setMinimumHeight(40);
    logoButton->setProperty("variant", QStringLiteral("filled"));
    logoButton->setIconSize(QSize(20, 20));
    // The icon is drawn in a fixed colour, so it is rebuilt on every theme change.
    const auto recolour = [logoButton] {
        logoButton->setIcon(MaterialIcons::icon(Glyph::PhotoCamera, Theme::scheme().onPrimary, 20));
    };
    recolour();
    connect(&Theme::instance(), &Theme::changed, logoButton, recolour);
    connect(logoButton, &QPushButton::clicked, this, &CompanySettingsView::changeLogo);
    m_logoButton = logoButton;

    m_name = new QLineEdit(companyData().value(QStringLiteral("companyName")).toString(), body);
    m_name->setObjectName(QStringLiteral("companyNameField"));
    // `textEdited` fires only for user edits, not for the `setText` in `showStored`, so stored
    // values are not sent back as edits.
    connect(m_name, &QLineEdit::textEdited, this,
            [](const QString &text) { CompanySettings::edit(QStringLiteral("companyName"), text); });
    m_header = markdownField(QStringLiteral("headerMarkdown"));
    // `markdownField` parents the field to this view, and it is moved here into the body.
    m_header->setParent(body);
    m_header->setObjectName(QStringLiteral("headerField"));
    m_footer = markdownField(QStringLiteral("footerMarkdown"));
    m_footer->setParent(body);
    m_footer->setObjectName(QStringLiteral("footerField"));

    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addWidget(m_logoTitle);
    column->addSpacing(10);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    column->addWidget(logoButton, 0, Qt::AlignHCenter);
    // Each field follows its title with fixed spacing. The header and footer fields are also
    // followed by their hints.
    for (auto [title, field] : {std::pair<QLabel *, QWidget *>{m_nameTitle, m_name},
                                {m_headerTitle, m_header},
                                {m_footerTitle, m_footer}}) {
        column->addSpacing(20);
        column->addWidget(title);
        column->addSpacing(8);
        column->addWidget(field);
        if (field == m_header || field == m_footer) {
            column->addSpacing(8);
            column->addWidget(field == m_header ? m_headerHint : m_footerHint);
        }
    }
    column->addStretch();

    SettingsText::setScrollingBody(this, body);

    retranslate();
    lang().listen(this, [this] { retranslate(); });
    companyData().listen(this, [this] { showStored(); });
}

void CompanySettingsView::showStored()
{
    // A field the user is typing in holds what `companyData` holds already; the others take what
    // another manager stored.
    const QString name = companyData().value(QStringLiteral("companyName")).toString();
    // Text is set only when it differs, so a field already showing the stored value keeps its
    // cursor.
    if (m_name->text() != name)
        m_name->setText(name);
    for (auto [field, key] : {std::pair{m_header, QStringLiteral("headerMarkdown")},
                              std::pair{m_footer, QStringLiteral("footerMarkdown")}}) {
        const QString text = companyData().value(key).toString();
        // `setPlainText` fires `textChanged`, but that handler sees the stored value and returns
        // without editing.
        if (field->toPlainText() != text)
            field->setPlainText(text);
    }
}

QPlainTextEdit *CompanySettingsView::markdownField(const QString &key)
{
    auto *field = new QPlainTextEdit(companyData().value(key).toString(), this);
    field->setTabChangesFocus(true);
    // As high as five lines; more scroll.
    const QFontMetrics metrics(field->font());
    // For example, with line spacing 16, frame width 1 and document margin 4, the frame is
    // 2×(1+4)+4=14 and the field height is 16×5+14=94.
    const int frame = 2 * (field->frameWidth() + int(field->document()->documentMargin())) + 4;
    field->setFixedHeight(metrics.lineSpacing() * kMaxLines + frame);
    connect(field, &QPlainTextEdit::textChanged, this, [field, key] {
        const QString text = field->toPlainText();
        // Text equal to the stored value is not sent again.
        if (text == companyData().value(key).toString())
            return;
        CompanySettings::edit(key, text);
    });
    return field;
}

// The location returned by the upload becomes `logoUrl`, which `CompanyLogoBox` picks up through
// `companyData`.
void CompanySettingsView::changeLogo()
{
    // No context: a logo uploaded after the page has gone is still taken and saved.
    pickCropAndUploadImage(
        nullptr, 260,
        [](const QString &location) { CompanySettings::edit(QStringLiteral("logoUrl"), location); },
        QStringLiteral("company_logos"), 1000);
}

void CompanySettingsView::retranslate()
{
    // Both hints share one text.
    const AppLocale locale;
    m_logoTitle->setText(locale.getLang(QStringLiteral("Firma Logosu"), QStringLiteral("L162")));
    m_logoButton->setText(locale.getLang(QStringLiteral("Logo Değiştir"), QStringLiteral("L299")));
    m_nameTitle->setText(locale.getLang(QStringLiteral("Firma Adı"), QStringLiteral("L158")));
    m_headerTitle->setText(locale.getLang(QStringLiteral("Belge Başlığı"), QStringLiteral("L60")));
    m_footerTitle->setText(locale.getLang(QStringLiteral("Belge Altı Yazısı"), QStringLiteral("L59")));
    const QString hint =
        locale.getLang(QStringLiteral("### Başlık Yazısı **Kalın Yazı** normal yazı"), QStringLiteral("L1"));
    m_headerHint->setText(hint);
    m_footerHint->setText(hint);
}
