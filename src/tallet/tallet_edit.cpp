/*
 * Opens and builds the editor window for one stored timesheet entry. open looks up the employee
 * whose id equals the entry's "from" value, builds a TalletEdit with a new window key, and passes
 * it to openWindow under a name made from the entry id. The constructor hands a TalletEditState to
 * the shared form view, puts a read-only date field first among the common fields, and then sets
 * the texts through retranslate.
 */
#include "tallet/tallet_edit.h"

#include "shell/controls/material_icons.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

void TalletEdit::open(const LedgerModel &entry)
{
    const QString employeeId = entry.from.toString();
    std::shared_ptr<const EmployeeModel> employee;
    // An entry with an empty "from" value skips the search and ends at the debug message below.
    if (!employeeId.isEmpty()) {
        for (const std::shared_ptr<EmployeeModel> &candidate : employeeList().value()) {
            // Null list items are skipped, and the first employee whose id matches is taken.
            if (candidate && candidate->id == employeeId) {
                employee = candidate;
                break;
            }
        }
    }
    if (!employee) {
        qDebug().noquote() << QStringLiteral("Personel bulunamadı");
        return;
    }
    const QString key = MdiController::newKey();
    auto *form = new TalletEdit(entry, employee, key);
    // The name is made from the entry id, so each stored entry gets its own window name.
    openWindow(form, QStringLiteral("tallet_edit_") + entry.id.toString(), kHeight);
}

QString TalletEdit::title()
{
    return AppLocale().getLang(QStringLiteral("Tallet Düzenle"), QStringLiteral("L660"));
}

TalletEdit::TalletEdit(const LedgerModel &entry, std::shared_ptr<const EmployeeModel> employee,
                       const QString &windowKey, QWidget *parent)
    : TalletFormView(std::make_unique<TalletEditState>(entry, std::move(employee), windowKey),
                     &TalletEdit::title, parent)
{
    buildFields(buildDateField());
    column()->addStretch(1);
    retranslate();
}

// Read-only and disabled: the stored date of an entry is never changed here.
QWidget *TalletEdit::buildDateField()
{
    auto *box = new QWidget(body());
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_dateLabel = new QLabel(box);
    QFont small = m_dateLabel->font();
    small.setPixelSize(12);
    m_dateLabel->setFont(small);
    m_date = new QLineEdit(box);
    m_date->setObjectName(QStringLiteral("dateField"));
    m_date->setReadOnly(true);
    m_date->setEnabled(false);
    m_date->setFocusPolicy(Qt::NoFocus);
    m_date->setMinimumHeight(40);
    m_date->addAction(MaterialIcons::icon(Glyph::CalendarToday, Theme::scheme().onSurfaceVariant, 20),
                      QLineEdit::LeadingPosition);
    m_dateHint = new QLabel(box);
    m_dateHint->setTextFormat(Qt::PlainText);
    m_dateHint->setWordWrap(true);
    m_dateHint->setFont(small);
    // The hint is capped at two lines of the small font, plus 2 px.
    m_dateHint->setMaximumHeight(2 * QFontMetrics(small).lineSpacing() + 2);
    column->addWidget(m_dateLabel);
    column->addWidget(m_date);
    column->addWidget(m_dateHint);
    return box;
}

void TalletEdit::retranslate()
{
    TalletFormView::retranslate();
    // When retranslate runs before buildDateField has created the field, only the base class part
    // is done.
    if (!m_date)
        return;
    const AppLocale locale;
    m_dateLabel->setText(locale.getLang(QStringLiteral("Tarih"), QStringLiteral("L491")));
    m_dateHint->setText(
        locale.getLang(QStringLiteral("Kayıtlı tallet tarihi değiştirilemez"), QStringLiteral("L661")));
    // The text is entryDate formatted as a date; the state fixes that value when it is
    // constructed.
    m_date->setText(Formating().formatDate(editState().entryDate()));
}
