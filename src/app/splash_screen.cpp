#include "app/splash_screen.h"

#include "app/balloon_background.h"
#include "app/dots_loader.h"
#include "app/shimmer_text.h"
#include "app/splash_logo.h"
#include "app/version_check.h"
#include "shell/style/app_fonts.h"
#include "utils/app_colors.h"
#include "utils/clock.h"
#include "utils/local_db.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

SplashScreen::AutoSignIn &installedAutoSignIn()
{
    static SplashScreen::AutoSignIn autoSignIn;
    return autoSignIn;
}

} // namespace

void SplashScreen::setAutoSignIn(AutoSignIn autoSignIn)
{
    installedAutoSignIn() = std::move(autoSignIn);
}

SplashScreen::SplashScreen(std::function<void()> showSignInScreens, QWidget *parent)
    : QWidget(parent), m_showSignInScreens(std::move(showSignInScreens)), m_background(balloonBackground())
{
    QFont nameFont(QString::fromLatin1(AppFonts::kLogoFamily));
    nameFont.setPixelSize(35);
    nameFont.setBold(true);
    auto *name = new ShimmerText(QStringLiteral("Corvana"), nameFont, 12, this);
    name->setObjectName(QStringLiteral("productName"));

    auto *logo = new SplashLogo(QPixmap(QStringLiteral(":/assets/images/logo.png")), 180, this);
    auto *loader = new DotsLoader(24, QColor::fromRgba(kGoldColor), 2000, this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(name);
    column->addSpacing(20);
    column->addWidget(loader, 0, Qt::AlignHCenter);
    column->addStretch();

    m_signInBound.setSingleShot(true);
    m_signInBound.setTimerType(Qt::PreciseTimer);
    connect(&m_signInBound, &QTimer::timeout, this, &SplashScreen::checkSignInBound);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBalloonBackground(painter, rect(), m_background);
    painter.fillRect(rect(), QColor(0, 0, 0, 31));
}

void SplashScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, &SplashScreen::_optimizedLoadData);
}

void SplashScreen::_optimizedLoadData()
{
    VersionCheck::run(this, [this] { startAutoSignIn(); });
}

void SplashScreen::startAutoSignIn()
{
    const AutoSignIn &autoSignIn = installedAutoSignIn();
    if (!autoSignIn) {
        endOnSignInScreens();
        return;
    }
    m_signInAttempt = new QObject(this);
    // The stored credentials are read first: the keyring may ask the user for its password, and
    // however long that takes, the bound counts from its answer. The sign-in then reads them from
    // the copy the store keeps in memory.
    LocalDB::instance().getJson(m_signInAttempt, [this](const QJsonObject &) { runAutoSignIn(); });
}

void SplashScreen::runAutoSignIn()
{
    if (!installedAutoSignIn()) {
        endOnSignInScreens();
        return;
    }
    m_signInDeadlineMs = Clock::nowMs() + kSignInBound.count();
    checkSignInBound();
    installedAutoSignIn()(
        m_signInAttempt, [this] { endOnSignInScreens(); },
        [this](bool started) {
            m_signInBound.stop();
            // An answer without success (wrong credentials, no token) ends here too; a started
            // signed-in path goes on to the home frame or reports its failure through `onError`.
            if (!started)
                endOnSignInScreens();
        });
}

void SplashScreen::checkSignInBound()
{
    const qint64 remainingMs = m_signInDeadlineMs - Clock::nowMs();
    if (remainingMs > 0) {
        m_signInBound.start(
            std::chrono::milliseconds(std::min(remainingMs, qint64(kSignInBoundCheck.count()))));
        return;
    }
    // No answer in time: the attempt is abandoned and its late answer does nothing.
    delete m_signInAttempt;
    endOnSignInScreens();
}

void SplashScreen::endOnSignInScreens()
{
    if (m_ended)
        return;
    m_ended = true;
    m_signInBound.stop();
    m_showSignInScreens();
}
