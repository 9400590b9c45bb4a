#pragma once

#include "../server/recording_notifier.h"

#include "delaying_proxy.h"
#include "program_state.h"
#include "request_recorder.h"
#include "test_service.h"

#include "accounts/ledger_form_view.h"
#include "shell/mdi/mdi_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

class ResizableWindow;

// The ledger screens against the real service in this process: a company with its system accounts,
// two projects ("projects/P1" in EUR, "projects/P2" without a currency), a contractor
// ("contractors/C1") linked to both ("project_contractors/L1" to P1, "project_contractors/L2" to
// P2), an employee ("employees/E1") and a bank account ("accounts/A1"). The program's requests pass
// a recording proxy; the push channel is open and the global lists are loaded. Inner windows open on
// a layer of 1280 × 800.
class LedgerFixture
{
public:
    LedgerFixture();
    ~LedgerFixture();

    TestService &service() { return *m_service; }
    RequestRecorder &recorder() { return *m_recorder; }
    RecordingNotifier &notifier() { return m_notifier; }
    QWidget *layer() const { return m_layer.get(); }

    // Stops the service; `restartService` starts it again on the same port over the same data (the
    // signed-in company's token stays good).
    void stopService();
    void restartService();

    // The form of the window opened last (null when none is open).
    LedgerFormView *lastForm() const;
    ResizableWindow *lastWindow() const;
    // Waits until the form has run its first-frame step.
    static bool settle(LedgerFormView *form);

    // Stores a ledger record through the service (as another client would) and answers it as stored.
    QJsonObject storeLedger(const QJsonObject &record);
    // Every ledger record of the company, archived ones included.
    QJsonArray ledger();
    // The stored record of any collection.
    QJsonObject stored(const QString &id);
    // The requests of one action the proxy has seen.
    QList<RecordedRequest> requests(const QString &action) const;
    // The actions the proxy has seen, in order, without the folders every form's attachment strip makes
    // when it starts.
    QStringList formActions() const;

private:
    void seedCompany();
    void signIn();

    RecordingNotifier m_notifier;
    QTemporaryDir m_dataDir;
    quint16 m_port = 0;
    QString m_domain; // the company of the start, also after a restart
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
    std::unique_ptr<QWidget> m_layer;
    std::unique_ptr<MdiController> m_mdi;
};
