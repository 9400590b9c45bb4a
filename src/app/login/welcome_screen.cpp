/*
 * Builds the screen shown after registration: a shimmering title, a line of text and a start
 * button whose press runs the state's sign-in, with the button showing loading while the state is
 * busy. On its first showing it lays a confetti widget over the top-level window, aimed at the
 * title's centre. An event filter on the window follows resizes, so the confetti keeps covering
 * the window and starting from the title.
 */
#include "app/login/welcome_screen.h"

#include "app/login/confetti_widget.h"
#include "app/login/login_form_parts.h"
#include "app/login/login_screen_dialog_content.h"
#include "app/login/welcome_screen_state.h"
#include "app/shimmer_text.h"
#include "shell/controls/primary_button.h"
#include "shell/style/app_fonts.h"
#include "utils/app_locale.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

WelcomeScreen::WelcomeScreen(QWidget *parent) : QWidget(parent), m_state(new WelcomeScreenState(this))
{
    setObjectName(QStringLiteral("welcomeScreen"));
    const AppLocale locale;
    auto *content = new QWidget;
    QFont titleFont = font();
    titleFont.setPixelSize(40);
    titleFont.setBold(true);
    // Title at 40 px bold, shrinking to no less than 12 px when the column is too narrow for it.
    m_title = new ShimmerText(locale.getLang(QStringLiteral("Hoş Geldiniz"), QStringLiteral("L231")),
                              titleFont, 12, content);
    QLabel *text = LoginFormParts::text(
        locale.getLang(
            QStringLiteral("Corvana'ın heyecan verici özellikleri ile benzersiz bir deneyim yaşamaya hazır "
                           "mısın?"),
            QStringLiteral("L437")),
        content);
    text->setAlignment(Qt::AlignCenter);
    m_button = new PrimaryButton(
        locale.getLang(QStringLiteral("Hadi Başlayalım"), QStringLiteral("L206")),
        [this] { m_state->start(); }, content);
    m_button->setObjectName(QStringLiteral("startButton"));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(m_title);
    column->addWidget(text);
    column->addWidget(m_button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LoginScreenDialogContent(content, {}));

    m_state->busy.listen(this, [this](bool busy) { m_button->setLoading(busy); });
    setFocusProxy(m_button);
}

WelcomeScreen::~WelcomeScreen()
{
    // The confetti's parent is the window, not this screen, so it has to be deleted here; the
    // QPointer is null if the window already destroyed it, which makes this a no-op.
    delete m_confetti;
}

void WelcomeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_confetti)
        return;
    // The confetti flies over the whole window, from the title's centre; it plays once.
    m_confetti = new ConfettiWidget(window());
    window()->installEventFilter(this);
    placeConfetti();
    m_confetti->show();
    m_confetti->raise();
    m_confetti->play();
}

bool WelcomeScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Resize)
        placeConfetti();
    return QWidget::eventFilter(watched, event);
}

void WelcomeScreen::placeConfetti()
{
    if (!m_confetti)
        return;
    m_confetti->setGeometry(window()->rect());
    // The title's centre in window coordinates, matching the window-sized geometry set just above.
    m_confetti->setOrigin(m_title->mapTo(window(), QPointF(m_title->rect().center())));
}
