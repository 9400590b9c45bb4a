#pragma once

#include "../server/recording_notifier.h"

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "test_service.h"

#include "records/ledger_model.h"
#include "shell/mdi/mdi_controller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

class ResizableWindow;
class TalletAdd;
class TalletEdit;
class TalletFormView;

// The timesheet forms against the real service in this process, behind a recording proxy: a company
// with its system accounts, the project "projects/P1", and the employees
//  - "employees/7" "ali veli", default "USD", rates {USD 20};
//  - "employees/8" "ali veli" as well, default "TRY", rates {TRY 50};
//  - "employees/9" "can yılmaz", default "USD", rates {TRY 40} (no rate in his own currency).
// The push channel is open and the global lists are loaded; inner windows open on a layer of
// 1280 × 900.
class TalletFixture
{
public:
    TalletFixture();
    ~TalletFixture();

    TestService &service() { return *m_service; }
    DelayingProxy &proxy() { return *m_proxy; }
    RequestRecorder &recorder() { return *m_recorder; }
    RecordingNotifier &notifier() { return m_notifier; }
    QWidget *layer() const { return m_layer.get(); }

    // Opens the entry form of an employee of the list and waits until its month has loaded twice
    // (at opening and on the month selector's first report).
    TalletAdd *openAdd(const QString &employeeId);
    // Opens the editor of `entry` and waits until it is shown; null when nothing opened.
    TalletEdit *openEdit(const LedgerModel &entry);
    ResizableWindow *lastWindow() const;

    // Stores a timesheet entry of `employeeId` through the service (as another client would) and
    // answers it as the program's lists hold it. `changes` replace the defaults (08:00–17:00, break
    // 01:00, "TRY" 400, tagged "tallet", on 5 March 2025).
    LedgerModel storeEntry(const QString &employeeId, const QJsonObject &changes = {});
    // Every ledger record of the company, archived ones included.
    QJsonArray ledger();
    // The requests of one action the proxy has seen.
    QList<RecordedRequest> requests(const QString &action) const;

private:
    void seedCompany();

    RecordingNotifier m_notifier;
    QTemporaryDir m_dataDir;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
    std::unique_ptr<QWidget> m_layer;
    std::unique_ptr<MdiController> m_mdi;
};

// The local midnight of a day in milliseconds, as the forms send dates.
double midnightMs(int year, int month, int day);
