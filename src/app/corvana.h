#pragma once

#include <QTranslator>
#include <QWidget>

#include <chrono>
#include <functional>

class QStackedLayout;

// The root view: the program window. It owns what every screen shares: the light and dark themes
// built from the theme colour, the locale and the toolkit's own texts in the chosen language, the
// toast layer, and the navigation stack, whose first screen is the splash. Later screens replace
// the whole stack; nothing goes back across such a change.
class Corvana : public QWidget
{
    Q_OBJECT
public:
    using ScreenFactory = std::function<QWidget *()>;

    explicit Corvana(QWidget *parent = nullptr);
    ~Corvana() override;

    // The program's root view; null when there is none.
    static Corvana *instance();

    // Installs what `showSignInScreens` shows.
    static void setSignInScreens(ScreenFactory factory);

    // Replaces the whole navigation stack with `screen`, which the root view takes over.
    void replaceStack(QWidget *screen);
    QWidget *currentScreen() const;

    // Switches the dark mode on (and saves it) and replaces the stack with the sign-in screens.
    void showSignInScreens();

    // How long closing the window waits for the writes still on their way.
    static constexpr std::chrono::milliseconds kQuitWait{5000};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The program ends with its window: the saves still waiting for their moment are sent, and the
    // writes on their way may end (for at most kQuitWait) before the window goes.
    void closeEvent(QCloseEvent *event) override;

private:
    void applyTheme();
    void applyLocale();
    void clearFocusOnEmptyClick(QObject *target);

    QStackedLayout *m_stack = nullptr;
    bool m_dark;
    QString m_language;
    QTranslator m_toolkitTexts;
};
