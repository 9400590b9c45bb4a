/*
 * Holds the proposal form's draft and its work-item editing state. For a stored proposal, the
 * draft is a copy whose JSON is kept twice: as the loaded base passed to a save and as the opened
 * snapshot for the unsaved-input check. For a new proposal, the draft is filled with default
 * texts, the project's details, the company header and one item per task. The quantity, price and
 * tax setters recompute totals and emit totalsChanged, while opening or closing the editor and
 * adding or removing items emit itemsChanged. send posts the draft once at a time and closes the
 * window when the server accepts it.
 */
#include "projects/proposal_form_state.h"

#include "projects/proposal_totals.h"
#include "records/project_model.h"
#include "records/record_copy.h"
#include "records/tasks_model.h"
#include "reports/proposal_pdf.h"
#include "server/server.h"
#include "shell/controls/custom_snack_bar.h"
#include "shell/mdi/close_window.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QPointer>

namespace {

qint64 nowSeconds()
{
    // Integer division drops the milliseconds. For example, 1999 ms gives 1 second.
    return Clock::nowMs() / 1000;
}

// The project's phone numbers: those of its list as the project form keeps them, else the single
// number of a record stored before the list.
QString phoneText(const ProjectModel &project)
{
    // Blank entries are skipped and the others are trimmed, so {" 12 ", ""} gives "12".
    QStringList numbers;
    for (const QString &phone : project.phones) {
        if (!phone.trimmed().isEmpty())
            numbers.append(phone.trimmed());
    }
    return numbers.isEmpty() ? project.phoneNumber.value_or(QString()).trimmed()
                             : numbers.join(QStringLiteral(", "));
}

} // namespace

// The currency is the project's default currency, or "TRY" when there is no project or its
// currency is empty.
ProposalFormState::ProposalFormState(std::shared_ptr<const ProjectModel> project,
                                     std::shared_ptr<const ProposalModel> proposal,
                                     const QList<std::shared_ptr<TasksModel>> &tasks, QString windowKey,
                                     QObject *parent)
    : QObject(parent), m_isNew(!proposal), m_windowKey(std::move(windowKey)),
      m_currency(project && !project->defaultCurrency.isEmpty() ? project->defaultCurrency
                                                                : QStringLiteral("TRY"))
{
    if (proposal) {
        // The stored totals stay as they are until something changes.
        m_draft = copyRecord(*proposal);
        // A stored proposal is switched to the project's present currency.
        m_draft.defaultCurrency = m_currency;
        // A missing date, or a date of 0, is replaced by the current time.
        if (m_draft.date.value_or(0) == 0)
            m_draft.date = nowSeconds();
        // m_loaded is set only for stored proposals and is sent with each save as the base.
        // m_opened is the baseline for hasUnsavedInput.
        m_loaded = m_draft.toJson();
        m_opened = m_loaded;
        return;
    }
    const AppLocale locale;
    m_draft.name = locale.getLang(QStringLiteral("Yeni Teklif"), QStringLiteral("L573"));
    m_draft.documentTitle = locale.getLang(QStringLiteral("TEKLİF MEKTUBU"), QStringLiteral("L502"));
    m_draft.projectId = project ? project->id : std::nullopt;
    m_draft.taxRate = kDefaultTaxRate;
    m_draft.defaultCurrency = m_currency;
    m_draft.date = nowSeconds();
    m_draft.contractorDetails = companyData().value(QStringLiteral("headerMarkdown")).toString();
    m_draft.projectDetails = project ? projectDetails(*project) : QString();
    m_draft.companyOffer = locale.getLang(
        QStringLiteral("Yukarıda belirtilen iş kalemleri ve fiyatlar üzerinden teklifimizi sunarız. Teklif "
                       "tarihinden itibaren 30 gün geçerlidir. İşlerin tamamlanma süresi sözleşme tarihinden "
                       "itibaren 60 gün olarak öngörülmüştür."),
        QStringLiteral("L581"));
    m_draft.ownerAcceptance =
        locale.getLang(QStringLiteral("Yukarıda sunulan iş kapsamındaki tüm detayları, fiyatları ve şartları "
                                      "inceledik. Belirtilen iş kalemlerini ve koşulları kabul ediyoruz."),
                       QStringLiteral("L582"));
    // Every non-null task becomes one item. A missing unit becomes "ADET" and a missing price
    // becomes 0.
    m_draft.workItems = QList<WorkItem>();
    for (const std::shared_ptr<TasksModel> &task : tasks) {
        if (!task)
            continue;
        WorkItem item;
        item.name = task->name;
        item.quantity = task->quantity;
        item.unit = task->unitName.value_or(QStringLiteral("ADET"));
        item.unitPrice = task->unitPrice.value_or(0.0);
        m_draft.workItems->append(item);
    }
    // With no tasks, one blank item is added, and addWorkItem also opens the editor on it.
    if (m_draft.workItems->isEmpty())
        addWorkItem();
    // Totals are computed before the snapshot is taken, so they do not count as unsaved input.
    calculateTotals(m_draft);
    m_opened = m_draft.toJson();
}

// Builds Markdown text with a heading of the company title, or a placeholder when it is empty,
// followed by one bold-labelled line per filled field.
QString ProposalFormState::projectDetails(const ProjectModel &project)
{
    const AppLocale locale;
    // A field the project has no value for is left out.
    const auto line = [](const QString &label, const std::optional<QString> &value) {
        const QString text = value.value_or(QString()).trimmed();
        return text.isEmpty() ? QString() : QStringLiteral("**") + label + QStringLiteral(":** ") + text;
    };
    const QString title = project.companyTitle.value_or(QString()).trimmed();
    QStringList lines{
        QStringLiteral("### ") +
            (title.isEmpty() ? locale.getLang(QStringLiteral("FİRMA ADI"), QStringLiteral("L165")) : title),
        line(locale.getLang(QStringLiteral("Proje"), QStringLiteral("L386")), project.name),
        line(locale.getLang(QStringLiteral("Tel"), QStringLiteral("L504")), phoneText(project)),
        line(locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")), project.email),
        line(locale.getLang(QStringLiteral("Adres"), QStringLiteral("L12")), project.companyAddress),
        line(locale.getLang(QStringLiteral("VD"), QStringLiteral("L542")), project.taxOffice),
        line(locale.getLang(QStringLiteral("VN"), QStringLiteral("L547")), project.taxNumber),
    };
    // Fields with blank values produced empty lines, and those are dropped here. For example, a
    // project with only the name "A" gives "### FİRMA ADI\n**Proje:** A\n ".
    lines.removeAll(QString());
    return lines.join(u'\n') + QStringLiteral("\n ");
}

int ProposalFormState::itemCount() const
{
    return m_draft.workItems ? int(m_draft.workItems->size()) : 0;
}

const WorkItem *ProposalFormState::item(int index) const
{
    // An out-of-range index gives nullptr, so the item setters silently ignore it.
    return index >= 0 && index < itemCount() ? &m_draft.workItems->at(index) : nullptr;
}

WorkItem *ProposalFormState::mutableItem(int index)
{
    return index >= 0 && index < itemCount() ? &(*m_draft.workItems)[index] : nullptr;
}

// Applies the change directly, with no signal and no recomputation of totals.
void ProposalFormState::edit(const std::function<void(ProposalModel &)> &change)
{
    change(m_draft);
}

void ProposalFormState::setDate(const QDate &day)
{
    // The day is stored as the second its local start of day falls on.
    m_draft.date = day.startOfDay().toSecsSinceEpoch();
}

QDate ProposalFormState::date() const
{
    // Without a stored date, today's local date is shown.
    return m_draft.date ? QDateTime::fromSecsSinceEpoch(*m_draft.date).toLocalTime().date()
                        : Clock::now().toLocalTime().date();
}

void ProposalFormState::openEditor(int index)
{
    m_editing = true;
    m_editedIndex = index;
    Q_EMIT itemsChanged();
}

// An item with no name, quantity or price is treated as untouched, and its unit is not checked.
// Cancelling the editor on such a row, such as one just added by addWorkItem, removes it.
// removeWorkItem emits itemsChanged itself, so this method emits it only in the other branch.
void ProposalFormState::cancelEditor()
{
    const WorkItem *open = m_editing ? item(m_editedIndex) : nullptr;
    const bool untouched = open && !open->name && !open->quantity && !open->unitPrice;
    const int index = m_editedIndex;
    m_editing = false;
    m_editedIndex = -1;
    if (untouched)
        removeWorkItem(index);
    else
        Q_EMIT itemsChanged();
}

void ProposalFormState::confirmEditor()
{
    m_editing = false;
    m_editedIndex = -1;
    recalculate();
    Q_EMIT itemsChanged();
}

// The new item starts with unit "m2" and the editor opens on it as the last index.
void ProposalFormState::addWorkItem()
{
    if (!m_draft.workItems)
        m_draft.workItems = QList<WorkItem>();
    WorkItem item;
    item.unit = QStringLiteral("m2");
    m_draft.workItems->append(item);
    m_editing = true;
    m_editedIndex = itemCount() - 1;
    Q_EMIT itemsChanged();
}

void ProposalFormState::removeWorkItem(int index)
{
    if (!item(index))
        return;
    // The editor keeps its place and shows whichever item comes there.
    m_draft.workItems->removeAt(index);
    recalculate();
    Q_EMIT itemsChanged();
}

void ProposalFormState::setItemName(int index, const QString &name)
{
    if (WorkItem *target = mutableItem(index))
        target->name = name;
}

void ProposalFormState::setItemUnit(int index, const QString &unit)
{
    if (WorkItem *target = mutableItem(index))
        target->unit = unit;
}

void ProposalFormState::setItemQuantity(int index, std::optional<double> quantity)
{
    if (WorkItem *target = mutableItem(index)) {
        target->quantity = quantity;
        recalculate();
    }
}

void ProposalFormState::setItemUnitPrice(int index, std::optional<double> price)
{
    if (WorkItem *target = mutableItem(index)) {
        target->unitPrice = price;
        recalculate();
    }
}

void ProposalFormState::setTaxText(const QString &text)
{
    // Unreadable text falls back to the default rate. For example, "abc" gives kDefaultTaxRate.
    m_draft.taxRate = readDecimal(text).value_or(kDefaultTaxRate);
    recalculate();
}

void ProposalFormState::recalculate()
{
    calculateTotals(m_draft);
    Q_EMIT totalsChanged();
}

void ProposalFormState::send(const QList<RecordField> &fields)
{
    // A second call while saving does nothing, and the flag stays set until one of the callbacks
    // below clears it.
    if (m_isSaving.value())
        return;
    m_isSaving.set(true);
    // The callbacks hold a QPointer to this state rather than a raw this. The conflict callback
    // checks it before use.
    const QPointer<ProposalFormState> self(this);
    // The save carries the window key, the collection, the whole draft, the loaded base and the
    // labelled fields. It also names work_items and the three totals as members tied to
    // calculateTotals.
    const FormSave save{
        m_windowKey,
        QStringLiteral("proposals"),
        m_draft.toJson(),
        m_loaded,
        fields,
        readStored<ProposalModel>,
        derivedMembers<ProposalModel>(calculateTotals,
                                      {QStringLiteral("work_items"), QStringLiteral("total_amount"),
                                       QStringLiteral("total_tax_amount"), QStringLiteral("grand_total")})};
    // On failure, the saving flag is cleared and an error snack bar is shown. On success, the flag
    // is cleared and the form's window is closed. The last callback hands a conflict to
    // RecordConflict with the same save data.
    server().recordData.run(
        this,
        [self] {
            self->m_isSaving.set(false);
            const AppLocale locale;
            CustomSnackBar().error(
                locale.getLang(QStringLiteral("Teklif mektubu kaydedilemedi"), QStringLiteral("L498")),
                locale.getLang(QStringLiteral("Hata"), QStringLiteral("L208")));
        },
        [self](const QJsonObject &) {
            self->m_isSaving.set(false);
            closeWindow(self->m_windowKey);
        },
        {{"collection", save.collection}, {"record", save.record}},
        [self, save] {
            if (self)
                RecordConflict::resolve(self, self->m_isSaving, save);
        });
}

void openProposalPdf(const ProposalModel &proposal, QWidget *)
{
    proposalPreview(proposal).show();
}

bool ProposalFormState::hasUnsavedInput() const
{
    // Compares the draft's JSON with the snapshot taken when the form opened.
    return ::hasUnsavedInput(m_draft.toJson(), m_opened);
}
