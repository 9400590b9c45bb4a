#pragma once

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "test_service.h"
#include "top_level_widgets.h"

#include "records/agenda_model.h"
#include "shell/mdi/mdi_controller.h"

#include <QApplication>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

class AgendaItemsAdd;
class DefaultAgenda;

// The real service behind a recording proxy, the signed-in manager, the push channel and a layer
// for inner windows. Everything ends with the fixture.
struct AgendaFixture
{
    static inline const QString kAgenda = QStringLiteral("agenda/a1");

    QTemporaryDir settingsDir;
    std::unique_ptr<TestService> service;
    std::unique_ptr<DelayingProxy> proxy;
    std::unique_ptr<RequestRecorder> recorder;
    QWidget layer;
    MdiController mdi;

    explicit AgendaFixture(bool withPushes = false);
    ~AgendaFixture();

    // Stores an entry of `agenda` straight in the service (never pushed).
    void seed(QJsonObject entry, const QString &agenda = kAgenda);
    // A calendar on `agenda`, shown 1000 × 760, its first load done.
    DefaultAgenda *calendar(const QString &agenda = kAgenda);
    // The "record.new" requests recorded so far: their "record" members.
    QList<QJsonObject> sentRecords() const;
    // The entry form of the topmost inner window.
    AgendaItemsAdd *openForm() const;
};

// An agenda record "agenda/<key>"; no name when `name` is empty.
inline std::shared_ptr<AgendaModel> agendaRecord(const QString &key, const QString &name, qint64 createdAt)
{
    return std::make_shared<AgendaModel>(
        AgendaModel{.id = "agenda/" + key,
                    .key = key,
                    .name = name.isEmpty() ? std::nullopt : std::optional(name),
                    .createdAt = createdAt});
}
