#include "shell/mdi/close_window.h"

#include "server/request_report.h"
#include "server/server.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/mdi/mdi_controller.h"
#include "utils/app_locale.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <map>

void closeWindow(const QString &key)
{
    mdiController().closeWindow(key);
}

void saveRecordAndClose(QObject *context, Observable<bool> &saving, const QString &windowKey,
                        const QString &collection, const QJsonObject &record)
{
    if (saving.value())
        return;
    saving.set(true);
    const QPointer<QObject> guard(context);
    server().recordData.run(
        context,
        [guard, &saving] {
            if (guard)
                saving.set(false);
        },
        [windowKey](const QJsonObject &) { closeWindow(windowKey); },
        {{"collection", collection}, {"record", record}},
        [guard, &saving, windowKey, collection, record] {
            if (guard)
                RecordConflict::resolve(guard, saving, windowKey, collection, record);
        });
}

namespace RecordConflict {

namespace {

// Members the service writes itself: a copy never decides them.
bool serviceOwned(const QString &member)
{
    static const QStringList owned{"created_at", "created_by", "updated_at",   "updated_by",
                                   "balance",    "ledger_seq", "from_balance", "to_balance"};
    return member.startsWith(u'_') || owned.contains(member);
}

// A member as the user reads it: texts as they are, numbers shortest, the rest as compact JSON; an
// absent, null or empty member reads as nothing.
QString shown(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (std::abs(number) < 9e15 && number == std::trunc(number))
            return QString::number(qint64(number));
        return QString::number(number, 'f', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        return {};
    }
}

QLabel *cell(const QString &text, QWidget *parent, bool heading = false)
{
    auto *label = new QLabel(text.isEmpty() ? QStringLiteral("—") : text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (heading) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// The table of the fields that differ, and the button that drops the user's input.
QWidget *changesView(const QList<ChangedField> &changes, const std::function<void()> &discard)
{
    const AppLocale locale;
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    grid->addWidget(cell(locale.getLang(QStringLiteral("Alan"), QStringLiteral("L882")), content, true), 0,
                    0);
    grid->addWidget(
        cell(locale.getLang(QStringLiteral("Şimdi kayıtlı"), QStringLiteral("L883")), content, true), 0, 1);
    grid->addWidget(
        cell(locale.getLang(QStringLiteral("Sizin girdiğiniz"), QStringLiteral("L884")), content, true), 0,
        2);
    for (int row = 0; row < changes.size(); ++row) {
        const ChangedField &change = changes.at(row);
        grid->addWidget(cell(change.member, content), row + 1, 0);
        grid->addWidget(cell(change.stored, content), row + 1, 1);
        grid->addWidget(cell(change.mine, content), row + 1, 2);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    auto *drop =
        new QPushButton(locale.getLang(QStringLiteral("Girdiklerimi At"), QStringLiteral("L885")), content);
    drop->setObjectName(QStringLiteral("discardConflict"));
    QObject::connect(drop, &QPushButton::clicked, content, discard);
    layout->addWidget(drop, 0, Qt::AlignLeft);
    return content;
}

void ask(const QString &windowKey, const QString &collection, const QJsonObject &record,
         const QJsonObject &stored)
{
    const AppLocale locale;
    QJsonObject mine = record;
    mine.insert(QStringLiteral("_rev"), stored.value(QLatin1String("_rev")));
    // The dialog is made before its content, which closes it: reached through a guarded pointer.
    auto dialogPointer = std::make_shared<QPointer<CustomConfirmDialog>>();
    QWidget *content = changesView(changedFields(record, stored), [dialogPointer, windowKey] {
        if (*dialogPointer)
            (*dialogPointer)->close();
        closeWindow(windowKey);
    });
    *dialogPointer = CustomConfirmDialog::show(
        locale.getLang(QStringLiteral("Kayıt değişti"), QStringLiteral("L880")),
        locale.getLang(QStringLiteral("Bu kayıt siz düzenlerken başka biri tarafından değiştirildi. Kaydet, "
                                      "girdiklerinizi yeni sürümün üzerine kaydeder."),
                       QStringLiteral("L881")),
        content, [windowKey, collection, mine](CustomConfirmDialog *dialog, std::function<void()> done) {
            const QPointer<CustomConfirmDialog> shownDialog(dialog);
            server().recordData.run(dialog, done,
                                    [shownDialog, windowKey, done](const QJsonObject &) {
                                        done();
                                        if (shownDialog)
                                            shownDialog->close();
                                        closeWindow(windowKey);
                                    },
                                    {{"collection", collection}, {"record", mine}});
        });
    (*dialogPointer)->setObjectName(QStringLiteral("recordConflict"));
}

} // namespace

QList<ChangedField> changedFields(const QJsonObject &mine, const QJsonObject &stored)
{
    std::map<QString, ChangedField> changes;
    for (const QJsonObject *record : {&mine, &stored}) {
        for (auto it = record->begin(); it != record->end(); ++it) {
            const QString member = it.key();
            if (serviceOwned(member) || changes.count(member))
                continue;
            const QString before = shown(stored.value(member));
            const QString after = shown(mine.value(member));
            if (before != after)
                changes.emplace(member, ChangedField{member, before, after});
        }
    }
    QList<ChangedField> list;
    for (const auto &entry : changes)
        list.append(entry.second);
    return list;
}

void resolve(QObject *context, Observable<bool> &saving, const QString &windowKey, const QString &collection,
             const QJsonObject &record)
{
    const QPointer<QObject> guard(context);
    const QString id = record.value(QLatin1String("_id")).toString();
    server().filterData.run(
        context,
        [guard, &saving] {
            if (guard)
                saving.set(false);
        },
        [guard, &saving, windowKey, collection, record](const QJsonArray &found) {
            if (!guard)
                return;
            saving.set(false);
            const QJsonObject stored = found.isEmpty() ? QJsonObject() : found.first().toObject();
            if (stored.isEmpty() || stored.value(QLatin1String("archived")).toBool())
                return RequestReport::showErrorReply(QStringLiteral("conflict"));
            ask(windowKey, collection, record, stored);
        },
        {{"collection", collection}, {"query", "(r._id == @id)"}, {"vars", QJsonObject{{"id", id}}}});
}

} // namespace RecordConflict
