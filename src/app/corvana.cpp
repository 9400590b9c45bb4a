#include "app/corvana.h"

#include "app/splash_screen.h"
#include "server/lasting_requests.h"
#include "shell/controls/toast_layer.h"
#include "shell/controls/wheel_guard.h"
#include "shell/controls/window_host.h"
#include "shell/style/theme.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

QPointer<Corvana> s_instance;

Corvana::ScreenFactory &signInScreens()
{
    static Corvana::ScreenFactory factory;
    return factory;
}

// Whether a click on `widget` gives the focus to it or to one of its parents in the window.
bool takesClickFocus(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        QWidget *target = w->focusProxy() ? w->focusProxy() : w;
        if (target->isEnabled() && (target->focusPolicy() & Qt::ClickFocus))
            return true;
    }
    return false;
}

} // namespace

Corvana::Corvana(QWidget *parent) : QWidget(parent), m_dark(settings().isDarkMode())
{
    // The screens live in their own layer, so that alerts drawn over the window stay above a
    // screen that replaces the stack beneath them.
    auto *screens = new QWidget(this);
    m_stack = new QStackedLayout(screens);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screens);
    s_instance = this;
    WindowHost::set(this);
    setWindowTitle(QStringLiteral("Corvana"));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    ToastLayer::forHost(this);

    applyTheme();
    applyLocale();
    // The theme colour and the language follow the settings map; the mode follows its own switch.
    applicationSettings().listen(this, [this] {
        applyTheme();
        applyLocale();
    });
    connect(&settings(), &ApplicationSettings::themeModeChanged, this, [this](bool dark) {
        m_dark = dark;
        applyTheme();
    });

    qApp->installEventFilter(this);
    // No control of any form changes its value on a wheel turn it was not meant for.
    WheelGuard::install();
    replaceStack(new SplashScreen([this] { showSignInScreens(); }));
}

Corvana::~Corvana()
{
    qApp->removeEventFilter(this);
}

void Corvana::closeEvent(QCloseEvent *event)
{
    appDebouncer().flushAll();
    LastingRequests::finish(kQuitWait);
    QWidget::closeEvent(event);
}

Corvana *Corvana::instance()
{
    return s_instance;
}

void Corvana::setSignInScreens(ScreenFactory factory)
{
    signInScreens() = std::move(factory);
}

void Corvana::replaceStack(QWidget *screen)
{
    const QList<QWidget *> previous = [this] {
        QList<QWidget *> screens;
        for (int i = 0; i < m_stack->count(); ++i)
            screens.append(m_stack->widget(i));
        return screens;
    }();
    m_stack->addWidget(screen);
    m_stack->setCurrentWidget(screen);
    // Old screens go once the current event is done: the change may come from one of their callbacks.
    for (QWidget *old : previous) {
        m_stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

QWidget *Corvana::currentScreen() const
{
    return m_stack->currentWidget();
}

void Corvana::showSignInScreens()
{
    settings().setIsDarkMode(true);
    const ScreenFactory &factory = signInScreens();
    // The program always installs its sign-in screens at start; without them there is nothing to show.
    replaceStack(factory ? factory() : new QWidget);
}

void Corvana::applyTheme()
{
    Theme::instance().apply(QColor::fromRgba(settings().themeColor()), m_dark);
}

void Corvana::applyLocale()
{
    const QString language = settings().language();
    if (language == m_language)
        return;
    m_language = language;
    const QLocale locale(language);
    QLocale::setDefault(locale);
    QApplication::removeTranslator(&m_toolkitTexts);
    // The toolkit has no Azerbaijani texts; its Turkish ones are the closest.
    const QLocale toolkitLocale =
        language == QLatin1String("az_AZ") ? QLocale(QStringLiteral("tr_TR")) : locale;
    if (m_toolkitTexts.load(toolkitLocale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&m_toolkitTexts);
}

bool Corvana::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        clearFocusOnEmptyClick(watched);
    return QWidget::eventFilter(watched, event);
}

void Corvana::clearFocusOnEmptyClick(QObject *target)
{
    // A click on empty space ends the editing of the focused field.
    auto *widget = qobject_cast<QWidget *>(target);
    if (!widget || widget->window() != this || takesClickFocus(widget))
        return;
    if (QWidget *focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
}
