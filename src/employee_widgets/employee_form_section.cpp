/*
 * Lays out the employee fields and binds each one to the state's copy. Every editor is filled from
 * the copy at construction and writes back through state.edit() on user input, so the copy stays
 * current and the section never rebuilds. validate() runs every check. focusChain() lists the
 * editors in tab order for the parent form. recordFields() pairs each stored key with its label,
 * and with its kind where it has one. retranslate() runs at construction and on each language
 * change and sets every visible text. paintGender() restyles the two gender buttons at
 * construction, on a click and on each theme change.
 */
#include "employee_widgets/employee_form_section.h"

#include "accounts/currency_rates_form_field.h"
#include "accounts/currency_selector_tile.h"
#include "employee_widgets/employee_add_state.h"
#include "employee_widgets/employee_look.h"
#include "shell/controls/date_field.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/record_field.h"
#include "shell/forms/text_rows_field.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Turns stored milliseconds since the epoch into a local calendar day, and leaves an absent value
// absent. It is the reverse of the local-midnight value written when a day is picked.
std::optional<QDate> dayOf(const std::optional<qint64> &ms)
{
    if (!ms)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime().date();
}

QLabel *smallLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// A line edit's edits written into one text member of the copy.
void bindText(FormTextField *field, EmployeeAddState &state, std::optional<QString> EmployeeModel::*member)
{
    field->setText((state.employeeDraft().*member).value_or(QString()));
    // textEdited fires only for user input, not for setText, so filling the field above writes
    // nothing back. The state is captured by reference and must outlive the field. The connection
    // ends with the field.
    QObject::connect(field, &FormTextField::textEdited, field, [&state, member](const QString &text) {
        state.edit([&](EmployeeModel &e) { e.*member = text; });
    });
}

} // namespace

EmployeeFormSection::EmployeeFormSection(EmployeeAddState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_personalHeading(formHeading(this)), m_name(new FormTextField(this)),
      m_identity(new FormTextField(this)), m_birthDateLabel(smallLabel(this)),
      m_birthDate(new DateField(this)), m_gender(new QButtonGroup(this)), m_male(new QPushButton(this)),
      m_female(new QPushButton(this)), m_descriptionLabel(smallLabel(this)),
      m_description(new QPlainTextEdit(this)), m_contactHeading(formHeading(this)),
      m_email(new FormTextField(this)), m_address(new FormTextField(this)), m_phones(new TextRowsField(this)),
      m_workHeading(formHeading(this)), m_insurance(new FormTextField(this)),
      m_startDateLabel(smallLabel(this)), m_startDate(new DateField(this)),
      m_currencyTile(new CurrencySelectorTile(
          state.employeeDraft().defaultCurrency, state.isNew(),
          [this](const std::optional<QString> &code) { chooseCurrency(code); }, this)),
      m_rates(new CurrencyRatesFormField(
          state.employeeDraft().defaultCurrency, QString(),
          [this](const CurrencyRates &rates) {
              m_state.edit([&](EmployeeModel &e) { e.hourlyRates = rates; });
          },
          state.employeeDraft().hourlyRates.value_or(CurrencyRates::zero()), this)),
      m_skillsHeading(formHeading(this)), m_skills(new TextRowsField(this))
{
    const EmployeeModel &draft = state.employeeDraft();
    bindText(m_name, state, &EmployeeModel::name);
    // The name must not be empty. Spaces alone pass, because required rejects only an empty text.
    m_name->setCheck(&EmployeeAddState::required);
    bindText(m_identity, state, &EmployeeModel::identityNumber);
    m_identity->setDigitsOnly();
    // Unlike the name's plain function, this check needs the state, to look through the other
    // employees.
    m_identity->setCheck([this](const QString &text) { return m_state.uniqueIdentityNumber(text); });
    bindText(m_email, state, &EmployeeModel::email);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    bindText(m_address, state, &EmployeeModel::address);
    bindText(m_insurance, state, &EmployeeModel::insuranceNumber);
    m_insurance->setDigitsOnly();
    m_insurance->setCheck([this](const QString &text) { return m_state.uniqueInsuranceNumber(text); });

    // Dates: the field shows today in the hint style until a day is stored or picked.
    const QDate first(1900, 1, 1);
    // Both date fields share one loop. Each pair holds a field and the model member it reads and
    // writes.
    for (auto [field, member] : {std::pair{m_birthDate, &EmployeeModel::birthDate},
                                 std::pair{m_startDate, &EmployeeModel::registrationDate}}) {
        field->setDate(dayOf(draft.*member));
        field->setRange(first, QDate());
        connect(field, &DateField::picked, this, [this, member](const QDate &day) {
            // The picked day is stored as the milliseconds of its local midnight. For example,
            // picking a day stores that day's 00:00 in local time.
            m_state.edit([&](EmployeeModel &e) { e.*member = day.startOfDay().toMSecsSinceEpoch(); });
        });
    }

    for (QPushButton *button : {m_male, m_female}) {
        button->setCheckable(true);
        button->setFixedSize(100, 40);
        button->setCursor(Qt::PointingHandCursor);
        m_gender->addButton(button);
    }
    m_gender->setExclusive(true);
    (draft.gender == QStringLiteral("male") ? m_male : m_female)->setChecked(true);
    connect(m_gender, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *button) {
        // The clicked button alone decides the value written, so a click on the already checked
        // side writes the same value again.
        const QString gender = button == m_male ? QStringLiteral("male") : QStringLiteral("female");
        m_state.edit([&](EmployeeModel &e) { e.gender = gender; });
        paintGender();
    });
    connect(&Theme::instance(), &Theme::changed, this, &EmployeeFormSection::paintGender);
    paintGender();

    m_description->setPlainText(draft.description.value_or(QString()));
    m_description->setTabChangesFocus(true);
    m_description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_description->toPlainText();
        // Writes only when the text differs from the copy. This avoids an edit, and a
        // draftChanged, for a change that leaves the text equal to what is stored.
        if (text != m_state.employeeDraft().description.value_or(QString()))
            m_state.edit([&](EmployeeModel &e) { e.description = text; });
        // The height is refitted on every text change, including one that makes no edit.
        fitDescription();
    });
    fitDescription();

    m_phones->setDigitsOnly(true);
    // Every phone row is given the required check, so an empty row fails validation.
    m_phones->setCheck(&EmployeeAddState::required);
    m_phones->setRows(draft.phones);
    connect(m_phones, &TextRowsField::changed, this, [this](const QStringList &phones) {
        m_state.edit([&](EmployeeModel &e) { e.phones = phones; });
    });
    m_skills->setRows(draft.skills);
    connect(m_skills, &TextRowsField::changed, this, [this](const QStringList &skills) {
        m_state.edit([&](EmployeeModel &e) { e.skills = skills; });
    });
    for (TextRowsField *rows : {m_phones, m_skills})
        connect(rows, &TextRowsField::rebuilt, this, &EmployeeFormSection::focusChainChanged);

    // Layout: items 16 apart; the contact heading, the address and the work heading 20.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(16);
    column->addWidget(m_personalHeading);
    column->addWidget(m_name);
    column->addWidget(m_identity);
    auto *birthRow = new QHBoxLayout;
    birthRow->setSpacing(16);
    auto *birthColumn = new QVBoxLayout;
    birthColumn->setSpacing(2);
    birthColumn->addWidget(m_birthDateLabel);
    birthColumn->addWidget(m_birthDate);
    birthRow->addLayout(birthColumn, 1);
    auto *genderRow = new QHBoxLayout;
    genderRow->setSpacing(0);
    genderRow->addWidget(m_male);
    genderRow->addWidget(m_female);
    birthRow->addLayout(genderRow);
    // The gender buttons sit at the bottom of the row, level with the date field rather than with
    // its label.
    birthRow->setAlignment(genderRow, Qt::AlignBottom);
    column->addLayout(birthRow);
    auto *descriptionColumn = new QVBoxLayout;
    descriptionColumn->setSpacing(2);
    descriptionColumn->addWidget(m_descriptionLabel);
    descriptionColumn->addWidget(m_description);
    column->addLayout(descriptionColumn);
    // Each addSpacing(4) plus the layout spacing of 16 makes the wider 20-pixel gaps before the
    // contact heading, the address and the work heading.
    column->addSpacing(4);
    column->addWidget(m_contactHeading);
    column->addWidget(m_email);
    column->addSpacing(4);
    column->addWidget(m_address);
    column->addWidget(m_phones);
    column->addSpacing(4);
    column->addWidget(m_workHeading);
    column->addWidget(m_insurance);
    auto *startColumn = new QVBoxLayout;
    startColumn->setSpacing(2);
    startColumn->addWidget(m_startDateLabel);
    startColumn->addWidget(m_startDate);
    column->addLayout(startColumn);
    column->addWidget(m_currencyTile);
    column->addWidget(m_rates);
    column->addWidget(m_skillsHeading);
    column->addWidget(m_skills);

    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

bool EmployeeFormSection::validate()
{
    // The field's check runs before the && so every field is checked and shows its own error even
    // after an earlier one failed. Putting valid first would skip the rest.
    bool valid = true;
    for (FormTextField *field : {m_name, m_identity, m_insurance})
        valid = field->validate() && valid;
    valid = m_phones->validate() && valid;
    valid = m_rates->validate() && valid;
    return valid;
}

QList<QWidget *> EmployeeFormSection::focusChain() const
{
    // The gender switch takes the focus once, on its chosen side; the arrow keys change sides.
    QList<QWidget *> chain{m_name->edit(), m_identity->edit(), m_birthDate,      m_gender->checkedButton(),
                           m_description,  m_email->edit(),    m_address->edit()};
    chain += m_phones->focusChain();
    chain += {m_insurance->edit(), m_startDate, m_currencyTile->dropDown()};
    // Each rate input of the wage field takes its own place in the tab order, after the currency
    // drop-down.
    for (QLineEdit *input : m_rates->inputs())
        chain.append(input);
    chain += m_skills->focusChain();
    return chain;
}

QList<RecordField> EmployeeFormSection::recordFields()
{
    const AppLocale l;
    // The gender field is a choice, so the stored "male" or "female" is shown with its translated
    // label.
    const RecordField::Text gender = RecordField::choice(
        {{QStringLiteral("male"), l.getLang(QStringLiteral("Erkek"), QStringLiteral("L142"))},
         {QStringLiteral("female"), l.getLang(QStringLiteral("Kadın"), QStringLiteral("L257"))}});
    return {
        {"name", l.getLang(QStringLiteral("İsim Soyisim"), QStringLiteral("L240"))},
        {"identity_number", l.getLang(QStringLiteral("Kimlik Numarası"), QStringLiteral("L278"))},
        {"birth_date", l.getLang(QStringLiteral("Doğum Tarihi"), QStringLiteral("L131")), RecordField::date},
        {"gender", l.getLang(QStringLiteral("Cinsiyet"), QStringLiteral("L98")), gender},
        {"description", l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43"))},
        {"email", l.getLang(QStringLiteral("E-posta"), QStringLiteral("L136"))},
        {"address", l.getLang(QStringLiteral("Adres"), QStringLiteral("L12"))},
        {"phones", l.getLang(QStringLiteral("Telefon"), QStringLiteral("L505"))},
        {"insurance_number", l.getLang(QStringLiteral("Sigorta Numarası"), QStringLiteral("L473"))},
        {"registration_date", l.getLang(QStringLiteral("İşe Başlama Tarihi"), QStringLiteral("L249")),
         RecordField::date},
        {"default_currency", l.getLang(QStringLiteral("Varsayılan Para Birimi"), QStringLiteral("L539"))},
        {"hourly_rates", l.getLang(QStringLiteral("Saatlik Ücretler"), QStringLiteral("L448")),
         RecordField::rates},
        {"skills", l.getLang(QStringLiteral("Yetenekler"), QStringLiteral("L580"))},
    };
}

void EmployeeFormSection::chooseCurrency(const std::optional<QString> &code)
{
    // Only a new employee's tile lets a choice through; the wage check follows it.
    if (!code || !m_state.isNew())
        return;
    m_state.edit([&](EmployeeModel &e) { e.defaultCurrency = *code; });
    // The tile and the wage field are updated directly, because they do not follow the copy's
    // draftChanged.
    m_currencyTile->setCurrency(*code);
    m_rates->setDefaultCurrency(*code);
}

void EmployeeFormSection::paintGender()
{
    const ColorScheme &scheme = Theme::scheme();
    for (QPushButton *button : {m_male, m_female}) {
        const bool male = button == m_male;
        // The checked side is filled with the avatar colour for its gender. The unchecked side
        // shows that colour only as its border.
        const QColor colour = employeeAvatarColour(male ? QStringLiteral("male") : QStringLiteral("female"));
        const QString radius =
            male ? QStringLiteral("border-top-left-radius: 8px; border-bottom-left-radius: 8px;")
                 : QStringLiteral("border-top-right-radius: 8px; border-bottom-right-radius: 8px;");
        // A zero radius first, then the radii for one side only, so the two buttons join into one
        // shape with rounded outer corners.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3;"
                           " border-radius: 0; %4 }"
                           " QPushButton:checked { background-color: %3; color: white;"
                           " font-weight: bold; }")
                .arg(scheme.surfaceContainerHighest.name(), scheme.onSurface.name(), colour.name(), radius));
    }
}

void EmployeeFormSection::fitDescription()
{
    // One to four lines high; beyond four it scrolls.
    const int count = int(m_description->document()->size().height());
    const int lines = std::clamp(count, 1, 4);
    m_description->setVerticalScrollBarPolicy(count > 4 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Line spacing times the line count, plus both document margins, both frame widths and 12. For
    // example, spacing 17, margin 4 and frame 1 on one line give 39, which the floor of 40 raises.
    const int height = lines * m_description->fontMetrics().lineSpacing() +
                       int(2 * m_description->document()->documentMargin()) +
                       2 * m_description->frameWidth() + 12;
    m_description->setFixedHeight(std::max(height, 40));
}

void EmployeeFormSection::retranslate()
{
    const AppLocale locale;
    m_personalHeading->setText(locale.getLang(QStringLiteral("Kişisel Bilgiler"), QStringLiteral("L279")));
    m_name->setLabel(locale.getLang(QStringLiteral("İsim Soyisim"), QStringLiteral("L240")));
    m_identity->setLabel(locale.getLang(QStringLiteral("Kimlik Numarası"), QStringLiteral("L278")));
    m_birthDateLabel->setText(locale.getLang(QStringLiteral("Doğum Tarihi"), QStringLiteral("L131")));
    // The date fields and the description take their label's text as an accessible name, renewed
    // with each language.
    m_birthDate->setAccessibleName(m_birthDateLabel->text());
    m_male->setText(locale.getLang(QStringLiteral("Erkek"), QStringLiteral("L142")));
    m_female->setText(locale.getLang(QStringLiteral("Kadın"), QStringLiteral("L257")));
    m_descriptionLabel->setText(locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    m_description->setAccessibleName(m_descriptionLabel->text());
    m_contactHeading->setText(locale.getLang(QStringLiteral("İletişim Bilgileri"), QStringLiteral("L234")));
    m_email->setLabel(locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")));
    m_address->setLabel(locale.getLang(QStringLiteral("Adres"), QStringLiteral("L12")));
    const QString phone = locale.getLang(QStringLiteral("Telefon"), QStringLiteral("L505"));
    // Every phone row has the same label, and the row index is ignored.
    m_phones->setLabel([phone](int) { return phone; });
    m_workHeading->setText(locale.getLang(QStringLiteral("İş Bilgileri"), QStringLiteral("L243")));
    m_insurance->setLabel(locale.getLang(QStringLiteral("Sigorta Numarası"), QStringLiteral("L473")));
    m_startDateLabel->setText(locale.getLang(QStringLiteral("İşe Başlama Tarihi"), QStringLiteral("L249")));
    m_startDate->setAccessibleName(m_startDateLabel->text());
    m_rates->setTitle(locale.getLang(QStringLiteral("Saatlik Ücretler"), QStringLiteral("L448")));
    m_skillsHeading->setText(locale.getLang(QStringLiteral("Yetenekler"), QStringLiteral("L580")));
    // "Yetenek" directly followed by the row's number from 1: "Yetenek1".
    const QString skill = locale.getLang(QStringLiteral("Yetenek"), QStringLiteral("L579"));
    // The row index starts at 0, so it is shifted by one. Row 0 shows "Yetenek1".
    m_skills->setLabel([skill](int row) { return skill + QString::number(row + 1); });
}
