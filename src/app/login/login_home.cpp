#include "app/login/login_home.h"

#include "app/balloon_background.h"
#include "app/login/employee_login.h"
#include "app/login/forgot_password.h"
#include "app/login/login_home_state.h"
#include "app/login/register.h"
#include "app/login/reset_password.h"
#include "app/login/user_login.h"
#include "app/login/welcome_card.h"
#include "utils/local_db.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kGlowColor = 0xFF264376;

QScrollArea *transparentScrollArea(QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setAlignment(Qt::AlignCenter);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    return area;
}

// Shows `page` in `area` over the backdrop (the scroll area would fill it with the window colour).
void setTransparentPage(QScrollArea *area, QWidget *page)
{
    area->setWidget(page);
    page->setAutoFillBackground(false);
}

// Centres `child` in a transparent page, with room around it. The child sits between stretches
// rather than by alignment, so that wrapped texts get the height they need at the child's width.
QWidget *centredPage(QWidget *child, int margin)
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(child);
    row->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addStretch();
    layout->addLayout(row);
    layout->addStretch();
    return page;
}

} // namespace

LoginHome::LoginHome(QWidget *parent)
    : QWidget(parent), m_state(new LoginHomeState(this)), m_background(balloonBackground()),
      m_welcome(transparentScrollArea(this)), m_subPageArea(transparentScrollArea(this))
{
    setObjectName(QStringLiteral("loginHome"));
    setTransparentPage(m_welcome,
                       centredPage(new WelcomeCard([this](int page) { m_state->_navigateTo(page); }), 0));

    auto *layers = new QStackedLayout(this);
    layers->addWidget(m_welcome);
    layers->addWidget(m_subPageArea);

    m_state->currentPage().listen(this, [this] { showCurrentPage(); });
    connect(m_state, &LoginHomeState::pageRenewed, this, &LoginHome::showCurrentPage);

    // A saved sign-in that could not be used (the keyring stayed locked, the service was away):
    // its sign-in page opens with who it was filled in, and goes back to the welcome card.
    const LocalDB::SignedIn saved = LocalDB::instance().signedIn();
    if (!saved.user.isEmpty())
        m_state->_navigateTo(saved.domain.isEmpty() ? LoginHomeState::managerSignIn
                                                    : LoginHomeState::subUserSignIn);
}

void LoginHome::showCurrentPage()
{
    const int page = m_state->currentPage().value();
    auto *layers = static_cast<QStackedLayout *>(layout());
    // The welcome card stays built; it is only hidden behind a sub-page.
    if (QWidget *old = m_subPageArea->takeWidget())
        old->deleteLater();
    if (page == LoginHomeState::welcome) {
        layers->setCurrentWidget(m_welcome);
        return;
    }
    m_subPage = createSubPage(page);
    setTransparentPage(m_subPageArea, centredPage(m_subPage, 20));
    layers->setCurrentWidget(m_subPageArea);
    m_subPage->setFocus();
}

QWidget *LoginHome::createSubPage(int page)
{
    const auto back = [this] { m_state->_onBackPressed(); };
    switch (page) {
    case LoginHomeState::managerSignIn:
        return new UserLogin(back);
    case LoginHomeState::registration:
        return new Register(back);
    case LoginHomeState::forgottenPassword:
        return new ForgotPassword(back, [this](bool) {
            QTimer::singleShot(300, this, [this] { m_state->_navigateTo(LoginHomeState::passwordReset); });
        });
    case LoginHomeState::subUserSignIn:
        return new EmployeeLogin(back);
    default:
        return new ResetPassword(back);
    }
}

void LoginHome::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintBalloonBackground(painter, rect(), m_background);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
    // The glow at the top centre, spread wide and soft.
    QRadialGradient glow(QPointF(width() / 2.0, 0), width() * 0.45);
    QColor colour = QColor::fromRgba(kGlowColor);
    colour.setAlphaF(0.55);
    glow.setColorAt(0, colour);
    colour.setAlphaF(0);
    glow.setColorAt(1, colour);
    painter.fillRect(rect(), glow);
}
