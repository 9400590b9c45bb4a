#include "agenda/default_agenda.h"

#include "agenda/agenda_appointments.h"
#include "agenda/agenda_items_add.h"
#include "agenda/scheduler/scheduler.h"
#include "agenda/scheduler/scheduler_controller.h"
#include "records/record_copy.h"
#include "server/load_push_queue.h"
#include "server/server.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QDebug>
#include <QJsonArray>
#include <QMenu>
#include <QVBoxLayout>

namespace {

constexpr char32_t kCopyIcon = 0xE14D;
constexpr char32_t kDeleteIcon = 0xE872;

const QList<SchedulerViewType> kViews = {SchedulerViewType::day, SchedulerViewType::week,
                                         SchedulerViewType::workWeek, SchedulerViewType::month};

} // namespace

DefaultAgenda::DefaultAgenda(const QString &id, QWidget *parent)
    : QWidget(parent), m_id(id), m_scheduler(new Scheduler(this)), m_requests(std::make_unique<QObject>()),
      m_loads(new LoadPushQueue([this](QObject *context) { return loadAgendaItems(context); }, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scheduler);
    m_scheduler->setViews(kViews);
    m_scheduler->setAppointmentPainter(&AgendaAppointments::paint);
    loadViewSetting();

    connect(m_scheduler, &Scheduler::viewChanged, this, [this] {
        LocalDB::instance().store().setValue(
            QString::fromLatin1(kViewKey), SchedulerController::viewName(m_scheduler->controller()->view()));
    });
    connect(m_scheduler, &Scheduler::tapped, this, &DefaultAgenda::onCalendarTap);
    connect(m_scheduler, &Scheduler::dragEnded, this, [this](const Appointment &a) { onMoved(a, false); });
    connect(m_scheduler, &Scheduler::resizeEnded, this, [this](const Appointment &a) { onMoved(a, true); });
    connect(m_scheduler, &Scheduler::menuRequested, this, &DefaultAgenda::showContextMenu);

    // Pushes wait for a running load; the load runs again after the channel's reconnection.
    m_loads->load();
    agendaUpdateItemsItem().listen(this, [this](const std::shared_ptr<AgendaItemModel> &entry) {
        if (entry)
            m_loads->push([this, entry = *entry] { applyPush(entry); });
    });
}

DefaultAgenda::~DefaultAgenda() = default;

void DefaultAgenda::setId(const QString &id)
{
    if (id == m_id)
        return;
    m_id = id;
    m_requests = std::make_unique<QObject>();
    m_items.clear();
    prepareAppointments();
    m_loads->load();
}

void DefaultAgenda::loadViewSetting()
{
    const QString stored = LocalDB::instance().store().value(QString::fromLatin1(kViewKey)).toString();
    const std::optional<SchedulerViewType> view = SchedulerController::viewFromName(stored);
    if (stored.isEmpty())
        m_scheduler->controller()->setView(SchedulerViewType::month);
    else if (view && kViews.contains(*view))
        m_scheduler->controller()->setView(*view);
}

void DefaultAgenda::loadAgendaItems()
{
    m_loads->load();
}

QFuture<void> DefaultAgenda::loadAgendaItems(QObject *context)
{
    return server().filterData.run(
        context, [] { qDebug() << "Error loading agenda items"; },
        [this](const QJsonArray &records) {
            QList<AgendaItemModel> items;
            items.reserve(records.size());
            for (const QJsonValue &record : records) {
                try {
                    items.append(AgendaItemModel::fromJson(record.toObject()));
                } catch (const std::exception &error) {
                    qDebug() << "Error creating appointment for item"
                             << record.toObject().value("_id").toString() << ":" << error.what();
                }
            }
            m_items = items;
            prepareAppointments();
        },
        {{"collection", "agenda_items"},
         {"query", "(r.agenda_id == @id) AND (r.archived != true)"},
         {"vars", QJsonObject{{"id", m_id}}}});
}

void DefaultAgenda::prepareAppointments()
{
    m_scheduler->setDataSource({AgendaAppointments::fromEntries(m_items), {}});
}

const AgendaItemModel *DefaultAgenda::entryWithId(const QString &id) const
{
    for (const AgendaItemModel &entry : m_items)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

void DefaultAgenda::onCalendarTap(const SchedulerLayout::Hit &hit)
{
    using Area = SchedulerLayout::Area;
    if (hit.area == Area::none || hit.area == Area::viewHeader || hit.area == Area::resourceHeader)
        return;
    std::optional<AgendaItemModel> entry;
    if (hit.appointment >= 0) {
        const QString id = m_scheduler->view()->data().appointments.value(hit.appointment).id;
        if (const AgendaItemModel *found = entryWithId(id))
            entry = *found;
    }
    AgendaItemsAdd::open(m_id, entry, hit.slotStart.isValid() ? hit.slotStart : Clock::now());
}

void DefaultAgenda::onMoved(const Appointment &appointment, bool resized)
{
    const AgendaItemModel *found = entryWithId(appointment.id);
    if (!found) {
        qDebug().noquote() << "Item not found for id: " + appointment.id;
        return;
    }
    // The list keeps the stored times until the service answers: a refused move snaps back.
    AgendaItemModel moved = *found;
    moved.startDate = appointment.start.toMSecsSinceEpoch();
    moved.endDate = appointment.end.toMSecsSinceEpoch();
    server().recordData.run(
        m_requests.get(),
        [this] {
            qDebug() << "Error updating agenda item";
            prepareAppointments();
        },
        [this, resized](const QJsonObject &reply) {
            try {
                applyPush(AgendaItemModel::fromJson(reply));
            } catch (const std::exception &error) {
                qDebug() << (resized ? "Resize end error: " : "Drag end error: ") << error.what();
                prepareAppointments();
            }
        },
        {{"collection", "agenda_items"}, {"record", moved.toJson()}});
}

void DefaultAgenda::showContextMenu(int index, const QPoint &globalPos)
{
    const QString id = m_scheduler->view()->data().appointments.value(index).id;
    const AgendaItemModel *found = entryWithId(id);
    if (!found)
        return;
    const AgendaItemModel entry = *found;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    ContextMenuItem{locale.getLang("Çoğalt", "L623"), [this, entry] { duplicate(entry); }, kCopyIcon}.item(
        menu);
    ContextMenuItem{locale.getLang("Sil", "L474"), [this, entry] { remove(entry); }, kDeleteIcon}.item(menu);
    menu->popup(globalPos);
}

void DefaultAgenda::duplicate(const AgendaItemModel &entry)
{
    AgendaItemModel copy = copyRecord(entry);
    copy.id.reset();
    copy.key.reset();
    copy.rev.reset();
    server().recordData.run(
        m_requests.get(), [] { qDebug() << "Error duplicating agenda item"; },
        [this](const QJsonObject &) { loadAgendaItems(); },
        {{"collection", "agenda_items"}, {"record", AgendaAppointments::withoutEmptyMembers(copy.toJson())}});
}

void DefaultAgenda::remove(const AgendaItemModel &entry)
{
    const AppLocale locale;
    DeleteConfirmDialog::show(locale.getLang("Öğeyi Sil", "L634"),
                              locale.getLang("Bu öğeyi silmek istediğinize emin misiniz?", "L96"), nullptr,
                              [this, context = QPointer(m_requests.get()), entry] {
                                  if (!context)
                                      return; // another agenda is shown by now
                                  // A copy is archived: the shown entry changes only by the push or the
                                  // reload.
                                  AgendaItemModel archived = entry;
                                  archived.archived = true;
                                  server().recordData.run(
                                      context, [] { qDebug() << "Error deleting agenda item"; },
                                      [this](const QJsonObject &) { loadAgendaItems(); },
                                      {{"collection", "agenda_items"}, {"record", archived.toJson()}});
                              });
}

void DefaultAgenda::applyPush(const AgendaItemModel &entry)
{
    if (entry.agendaId != m_id || !entry.id)
        return;
    if (entry.archived.value_or(false)) {
        m_items.removeIf([&](const AgendaItemModel &item) { return item.id == entry.id; });
    } else {
        auto it = std::find_if(m_items.begin(), m_items.end(),
                               [&](const auto &item) { return item.id == entry.id; });
        if (it != m_items.end())
            *it = entry;
        else
            m_items.append(entry);
    }
    prepareAppointments();
}
