#pragma once

#include "../../server/recording_notifier.h"

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "test_service.h"

#include "shell/mdi/mdi_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSize>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class ResizableWindow;

// The forms of a subsystem against the real service in this process: a company seeded by the
// caller (with its system accounts), the program signed in through a recording proxy (push channel
// open, global lists loaded), and a layer of inner windows of `layerSize` with its controller.
// Everything is put back as at a fresh start when it goes.
class FormFixture
{
public:
    // Stores the company's records straight into the service before the program signs in.
    using Seed = std::function<void(TestService &service, const QString &domain)>;

    FormFixture(const Seed &seed, QSize layerSize);
    virtual ~FormFixture();

    // Stores `record` under `id` (with its "_key", live) straight into the service.
    static void seedRecord(TestService &service, const QString &domain, const QString &id,
                           QJsonObject record);

    TestService &service() { return *m_service; }
    // Stops the service; `restartService` starts it again on the same port over the same data (the
    // signed-in company's token stays good), and the program's push channel comes back by itself.
    void stopService();
    void restartService();
    // Signs the program in again from a fresh start (as after the program was closed and opened
    // again), over the same service data.
    void restartProgram();
    DelayingProxy &proxy() { return *m_proxy; }
    RequestRecorder &recorder() { return *m_recorder; }
    RecordingNotifier &notifier() { return m_notifier; }
    QWidget *layer() const { return m_layer.get(); }

    // The window opened last (null when none is open).
    ResizableWindow *lastWindow() const;
    // Every ledger record of the company, archived ones included.
    QJsonArray ledger();
    // The requests of one action the proxy has seen.
    QList<RecordedRequest> requests(const QString &action) const;
    // Saves what the layer shows around `window` into the screenshot folder as `name`.png.
    bool saveScreenshot(QWidget *window, const QString &name) const;

protected:
    void signIn();

    RecordingNotifier m_notifier;
    QTemporaryDir m_dataDir;
    QString m_domain; // the company of the start, also after a restart of the service
    std::unique_ptr<TestService> m_service;
    quint16 m_port = 0;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
    std::unique_ptr<QWidget> m_layer;
    std::unique_ptr<MdiController> m_mdi;
};
