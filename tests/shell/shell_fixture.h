#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

class Home;
class ResizableWindow;

// A form for the inner windows: a named type whose last size the layer keeps.
class TestForm : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// The preference store in a temporary folder, fresh settings, the bundled fonts, and a
// 1280 × 800 top-level window that holds what a test shows.
class ShellFixture
{
public:
    ShellFixture();
    ~ShellFixture();

    QWidget *host() const { return m_host.get(); }
    // A home frame filling the host window.
    Home *openHome();

    // Presses at `from` in `widget`, moves the pointer by `delta` in `steps` and releases it.
    static void dragBy(QWidget *widget, const QPoint &from, const QPoint &delta, int steps = 4);
    static void click(QWidget *widget, const QPoint &at = {});

private:
    QTemporaryDir m_settingsDir;
    std::unique_ptr<QWidget> m_host;
};
