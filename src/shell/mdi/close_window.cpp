/*
 * Saves a form's whole record and closes its window, and handles the service's refusal when
 * someone else stored the record meanwhile. saveRecordAndClose sends the record; on a conflict,
 * resolve reads the stored version and ask shows the fields changedFields finds, offering to send
 * savedOver or to drop the input. The Observable<bool> saving blocks a second save while one is
 * pending, and each reply first checks a QPointer to its owning context. changedByUser also
 * answers hasUnsavedInput.
 */
#include "shell/mdi/close_window.h"

#include "server/request_report.h"
#include "server/server.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/mdi/mdi_controller.h"
#include "utils/app_locale.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

void closeWindow(const QString &key)
{
    mdiController().closeWindow(key);
}

void saveRecordAndClose(QObject *context, Observable<bool> &saving, const FormSave &save)
{
    // Guards against re-entry: a second press while a write is pending does nothing.
    if (saving.value())
        return;
    saving.set(true);
    // `saving` lives in `context`; replies touch it only while the guard is still set.
    const QPointer<QObject> guard(context);
    // On success `saving` stays set, so no new save can start while the window closes. The last
    // handler runs on a conflict and leaves `saving` set until resolve has read the stored record.
    server().recordData.run(
        context,
        [guard, &saving] {
            if (guard)
                saving.set(false);
        },
        [windowKey = save.windowKey](const QJsonObject &) { closeWindow(windowKey); },
        {{"collection", save.collection}, {"record", save.record}},
        [guard, &saving, save] {
            if (guard)
                RecordConflict::resolve(guard, saving, save);
        });
}

namespace RecordConflict {

namespace {

// Members the service writes itself: a copy never decides them.
bool serviceOwned(const QString &member)
{
    static const QStringList owned{"created_at", "created_by", "updated_at",   "updated_by",
                                   "balance",    "ledger_seq", "from_balance", "to_balance"};
    // Members starting with an underscore, such as "_id" and "_rev", count as service-owned.
    // changedByUser never reports them, so savedOver keeps the stored ones.
    return member.startsWith(u'_') || owned.contains(member);
}

QLabel *cell(const QString &text, QWidget *parent, bool heading = false)
{
    auto *label = new QLabel(text.isEmpty() ? QStringLiteral("—") : text, parent);
    // Record values are shown literally, never parsed as rich text.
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

// What the user's column shows of a field: what "Kaydet" stores, and, where the form showed something
// else (a total computed again on the stored version), both, each named.
QString mineText(const ChangedField &change)
{
    // The form showed just what would be stored. Otherwise, say the form showed a total of 100
    // from its old lines but the recomputed total is 120: the cell reads "Formda: 100", a newline,
    // then "Kaydedilecek: 120".
    if (!change.typed)
        return change.mine;
    const AppLocale locale;
    const auto orDash = [](const QString &text) { return text.isEmpty() ? QStringLiteral("—") : text; };
    return locale.getLang(QStringLiteral("Formda: %1"), QStringLiteral("L940")).arg(orDash(*change.typed)) +
           u'\n' +
           locale.getLang(QStringLiteral("Kaydedilecek: %1"), QStringLiteral("L941"))
               .arg(orDash(change.mine));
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
    // Data rows start at 1 because row 0 holds the headings.
    for (int row = 0; row < changes.size(); ++row) {
        const ChangedField &change = changes.at(row);
        grid->addWidget(cell(change.label, content), row + 1, 0);
        grid->addWidget(cell(change.stored, content), row + 1, 1);
        grid->addWidget(cell(mineText(change), content), row + 1, 2);
    }
    // Only the two value columns stretch; the label column keeps its natural width.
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

void ask(const FormSave &save, const QJsonObject &stored)
{
    const AppLocale locale;
    const QString windowKey = save.windowKey;
    // The dialog is made before its content, which closes it: reached through a guarded pointer.
    auto dialogPointer = std::make_shared<QPointer<CustomConfirmDialog>>();
    // Dropping sends nothing; it only closes the question and the form's window.
    QWidget *content = changesView(changedFields(save, stored), [dialogPointer, windowKey] {
        if (*dialogPointer)
            (*dialogPointer)->close();
        closeWindow(windowKey);
    });
    *dialogPointer = CustomConfirmDialog::show(
        locale.getLang(QStringLiteral("Kayıt değişti"), QStringLiteral("L880")),
        locale.getLang(QStringLiteral("Bu kayıt siz düzenlerken başka biri tarafından değiştirildi. Kaydet, "
                                      "girdiklerinizi yeni sürümün üzerine kaydeder."),
                       QStringLiteral("L881")),
        content,
        [windowKey, collection = save.collection,
         record = savedOver(save, stored)](CustomConfirmDialog *dialog, std::function<void()> done) {
            // The reply may come after the dialog is gone.
            const QPointer<CustomConfirmDialog> shownDialog(dialog);
            // `done` serves as the failure handler too, so the dialog learns the write ended
            // either way.
            server().recordData.run(dialog, done,
                                    [shownDialog, windowKey, done](const QJsonObject &) {
                                        done();
                                        if (shownDialog)
                                            shownDialog->close();
                                        closeWindow(windowKey);
                                    },
                                    {{"collection", collection}, {"record", record}});
        });
    (*dialogPointer)->setObjectName(QStringLiteral("recordConflict"));
}

// The members the user changed since the form loaded the record.
QStringList changedByUser(const FormSave &save)
{
    QStringList members;
    // Both copies are walked, so a member the user removed (only in loaded) or added (only in
    // record) counts. The contains check keeps a member present in both from being listed twice.
    for (const QJsonObject *record : {&save.record, &save.loaded}) {
        for (auto it = record->begin(); it != record->end(); ++it) {
            if (!serviceOwned(it.key()) && !members.contains(it.key()) &&
                save.record.value(it.key()) != save.loaded.value(it.key()))
                members.append(it.key());
        }
    }
    return members;
}

} // namespace

QList<ChangedField> changedFields(const FormSave &save, const QJsonObject &stored)
{
    const QString notChanged = AppLocale().getLang(QStringLiteral("Değiştirmediniz"), QStringLiteral("L890"));
    const QStringList mine = changedByUser(save);
    // readStored gives an absent member the default the form shows, so an absent member and its
    // default do not count as a difference.
    const auto asRead = [&save](const QJsonObject &record) {
        return save.readStored ? save.readStored(record) : record;
    };
    // `read` is the record as stored now, `saved` is what "Kaydet" sends, and `form` is what the
    // user saw.
    const QJsonObject read = asRead(stored);
    const QJsonObject saved = asRead(savedOver(save, stored));
    const QJsonObject form = asRead(save.record);
    QList<ChangedField> changes;
    for (const RecordField &field : save.fields) {
        const QString now = field.text(read.value(field.member), read);
        const QString kept = field.text(saved.value(field.member), saved);
        if (now != kept) {
            const QString shown = field.text(form.value(field.member), form);
            // `typed` is set only when the form's text differs from what would be stored, as with
            // a derived total.
            changes.append({field.label, now, kept, shown != kept ? std::optional(shown) : std::nullopt});
            continue;
        }
        // Kept as stored: the user's own input, or what the other user changed (a total the form
        // had computed from its older copy included).
        const bool entered =
            mine.contains(field.member) && field.text(save.record.value(field.member), save.record) == kept;
        if (!entered && now != field.text(save.loaded.value(field.member), save.loaded))
            changes.append({field.label, now, notChanged});
    }
    return changes;
}

QJsonObject savedOver(const FormSave &save, const QJsonObject &stored)
{
    // Starting from the stored record keeps its "_rev" and every service-owned member.
    QJsonObject record = stored;
    for (const QString &member : changedByUser(save)) {
        // A member the user removed stays removed in what is sent.
        if (save.record.contains(member))
            record.insert(member, save.record.value(member));
        else
            record.remove(member);
    }
    // Derived members are computed on the mixed record, not taken from either copy.
    return save.derive ? save.derive(record) : record;
}

void resolve(QObject *context, Observable<bool> &saving, const FormSave &save)
{
    const QPointer<QObject> guard(context);
    const QString id = save.record.value(QLatin1String("_id")).toString();
    server().filterData.run(
        context,
        [guard, &saving] {
            if (guard)
                saving.set(false);
        },
        [guard, &saving, save](const QJsonArray &found) {
            if (!guard)
                return;
            saving.set(false);
            // An empty result or an archived record means the record is gone; the refusal's error
            // text is shown instead of the question.
            const QJsonObject stored = found.isEmpty() ? QJsonObject() : found.first().toObject();
            if (stored.isEmpty() || stored.value(QLatin1String("archived")).toBool())
                return RequestReport::showErrorReply(QStringLiteral("conflict"));
            ask(save, stored);
        },
        {{"collection", save.collection}, {"query", "(r._id == @id)"}, {"vars", QJsonObject{{"id", id}}}});
}

} // namespace RecordConflict

bool hasUnsavedInput(const QJsonObject &record, const QJsonObject &loaded)
{
    // changedByUser reads only `record` and `loaded`, so the other FormSave members stay empty.
    // For example, loaded {"name":"A"} and record {"name":"B"} gives true; a difference only in
    // "_rev" gives false.
    return !RecordConflict::changedByUser(FormSave{{}, {}, record, loaded, {}}).isEmpty();
}

void askBeforeDroppingInput(QWidget *form, std::function<void()> drop)
{
    const AppLocale locale;
    AnimatedAlertDialog::Options options;
    options.title = locale.getLang(QStringLiteral("Kaydedilmemiş girdiler"), QStringLiteral("L893"));
    options.text = locale.getLang(
        QStringLiteral("Bu formda kaydetmediğiniz girdiler var. Pencereyi kapatırsanız kaybolurlar."),
        QStringLiteral("L894"));
    options.cancelText = locale.getLang(QStringLiteral("Vazgeç"), QStringLiteral("L541"));
    options.confirmText = locale.getLang(QStringLiteral("Girdiklerimi At"), QStringLiteral("L885"));
    // `drop` runs only on confirm; cancelling discards it unrun.
    options.onConfirm = std::move(drop);
    AnimatedAlertDialog::open(std::move(options), form)->setObjectName(QStringLiteral("unsavedInput"));
}
