/*
 * Builds the landing card: a logo, a title, a subtitle, the manager and sub-user sign-in buttons,
 * register and forgotten-password text buttons, a language selector and a version line, stacked in
 * one fixed-width column. Each button calls the given open function with a LoginHomeState page
 * value, so the card itself switches no page. The items fade in one after another. Their texts are
 * set by retranslate, which runs once at construction and again on every language change.
 */
#include "app/login/welcome_card.h"

#include "app/login/entrance.h"
#include "app/login/login_home_state.h"
#include "shell/controls/language_selector.h"
#include "shell/controls/primary_button.h"
#include "shell/controls/secondary_button.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain-text format keeps translated strings from being read as rich text. The colour is set
// through the palette's WindowText role; an alpha of 97 out of 255 makes the subtitle about 38%
// opaque.
QLabel *welcomeLabel(int pixelSize, bool bold, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// "variant" is a dynamic property that style sheets can match on.
QPushButton *textButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The buttons are created with empty text; retranslate fills it. Each lambda holds its own copy of
// open.
WelcomeCard::WelcomeCard(std::function<void(int page)> open, QWidget *parent)
    : QWidget(parent), m_title(welcomeLabel(40, true, Qt::white, this)),
      m_subtitle(welcomeLabel(13, false, QColor(255, 255, 255, 97), this)),
      m_managerSignIn(new PrimaryButton(
          QString(), [open] { open(LoginHomeState::managerSignIn); }, this)),
      m_subUserSignIn(new SecondaryButton(
          QString(), [open] { open(LoginHomeState::subUserSignIn); }, this)),
      m_register(textButton(this)), m_forgotPassword(textButton(this))
{
    setObjectName(QStringLiteral("welcomeCard"));
    setFixedWidth(kWidth);
    m_managerSignIn->setObjectName(QStringLiteral("managerSignInButton"));
    m_subUserSignIn->setObjectName(QStringLiteral("subUserSignInButton"));
    m_register->setObjectName(QStringLiteral("registerButton"));
    m_forgotPassword->setObjectName(QStringLiteral("forgotPasswordButton"));
    connect(m_register, &QPushButton::clicked, this, [open] { open(LoginHomeState::registration); });
    connect(m_forgotPassword, &QPushButton::clicked, this,
            [open] { open(LoginHomeState::forgottenPassword); });

    auto *logo = new QLabel(this);
    const QPixmap logoImage(QStringLiteral(":/assets/images/logo.png"));
    logo->setPixmap(logoImage.scaledToWidth(250, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);

    auto *textButtons = new QHBoxLayout;
    textButtons->setSpacing(10);
    // Stretches on both sides keep the two text buttons together and centred.
    textButtons->addStretch();
    textButtons->addWidget(m_register);
    textButtons->addWidget(m_forgotPassword);
    textButtons->addStretch();

    auto *language = new LanguageSelector(this);
    auto *version = welcomeLabel(11, false, QColor(255, 255, 255, 77), this);
    version->setObjectName(QStringLiteral("versionLine"));
    // The version line is "v" followed by appVersion(); it is not retranslated.
    version->setText(QLatin1Char('v') + appVersion());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addWidget(logo);
    column->addSpacing(20);
    column->addWidget(m_title);
    column->addSpacing(10);
    column->addWidget(m_subtitle);
    column->addSpacing(20);
    column->addWidget(m_managerSignIn);
    column->addSpacing(10);
    column->addWidget(m_subUserSignIn);
    column->addSpacing(20);
    column->addLayout(textButtons);
    column->addSpacing(20);
    // AlignHCenter keeps the language selector at its own width in the middle of the column.
    column->addWidget(language, 0, Qt::AlignHCenter);
    column->addSpacing(30);
    column->addWidget(version);

    // The items appear one after another.
    const QList<std::pair<QWidget *, int>> entrances{{logo, 0},
                                                     {m_title, 700},
                                                     {m_subtitle, 1000},
                                                     {m_managerSignIn, 1200},
                                                     {m_subUserSignIn, 1400},
                                                     {m_register, 1600},
                                                     {m_forgotPassword, 1800},
                                                     {language, 2000},
                                                     {version, 2200}};
    // Delays climb from 0 to 2200 ms, 200 to 700 ms apart; the logo gets 800 as its last argument
    // and every other item gets 500.
    for (const auto &[widget, delay] : entrances)
        Entrance::fadeIn(widget, delay, delay == 0 ? 800 : 500);

    // The first call fills the texts before any language change occurs; the listener is tied to
    // this card and reruns retranslate on each change.
    retranslate();
    lang().listen(this, [this] { retranslate(); });
}

// Only texts are set here; layout and fade-ins are left as they are.
void WelcomeCard::retranslate()
{
    const AppLocale locale;
    m_title->setText(locale.getLang(QStringLiteral("Hoş Geldiniz"), QStringLiteral("L231")));
    m_subtitle->setText(locale.getLang(
        QStringLiteral("Corvana Hesabınıza Giriş Yapın veya Yeni Hesap Oluşturun"), QStringLiteral("L434")));
    m_managerSignIn->setText(locale.getLang(QStringLiteral("Yönetici Girişi"), QStringLiteral("L584")));
    m_subUserSignIn->setText(locale.getLang(QStringLiteral("Personel Girişi"), QStringLiteral("L369")));
    m_register->setText(locale.getLang(QStringLiteral("Hesap Oluştur"), QStringLiteral("L224")));
    m_forgotPassword->setText(locale.getLang(QStringLiteral("Şifremi Unuttum"), QStringLiteral("L639")));
}
