#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class ResizableWindow;
class SignInFixture;

// Every form of the program opened in the signed-in program window at the sizes people use, against
// the real service: a manager's company with an employee, a project, its work item and an agenda.
class FormFit
{
public:
    // The program window's sizes the forms must fit: a common laptop, its smaller cousin and a low
    // screen.
    static QList<QSize> windowSizes();
    // The forms by name, in the order they are shown.
    static QStringList formNames();

    FormFit();
    ~FormFit();

    SignInFixture &fixture() { return *m_fixture; }
    // Whether the sign-in and the records succeeded.
    bool isReady() const { return m_ready; }

    // Sizes the program window and opens the form; the form's window once it is shown, or none.
    ResizableWindow *open(const QString &form, const QSize &windowSize);
    // Closes every inner window and forgets the sizes they leave behind, so that the next form opens
    // at the size its opener asks for.
    void closeAll();
    // Why the window does not lie inside the program window with its save row; empty when it does.
    QString misfit(const ResizableWindow *window) const;

private:
    std::unique_ptr<SignInFixture> m_fixture;
    QHash<QString, std::function<void()>> m_openers;
    bool m_ready = false;
};
