/*
 * Builds and fills the left panel of an employee's page: a top section with the avatar, its edit
 * button, the name and the balance, then a scrolling column with the access row and one
 * ProfileItem per Row value. The constructor builds the widgets and fills them once through
 * retranslate, which writes the labels and then calls showEmployee and showAccess. Theme and
 * language changes rerun the same fills. The displayed fields come from m_employee, which
 * setEmployee replaces. The EmployeeProfileState is seeded and loaded only on the first showEvent
 * and then follows employee and login pushes, and showAccess redraws the access row whenever its
 * login data or loading flag change.
 */
#include "employees/employee_profile_widget.h"

#include "accounts/balance_display_widget.h"
#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_look.h"
#include "employees/employee_login_settings.h"
#include "employees/employee_profile_state.h"
#include "records/balance_sign.h"
#include "records/currency_info.h"
#include "records/employee_model.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/profil_avatar_widget.h"
#include "shell/controls/progress_spinner.h"
#include "shell/forms/profile_item.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"
#include "utils/user_permission.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Radius of the avatar circle. With the ring width it sizes the square the avatar sits in: 2 × (65
// + 3) = 136 pixels a side.
constexpr qreal kProfileAvatarRadius = 65;
constexpr qreal kAvatarRing = 3;
// Shared red for an archived employee and for an employee without access.
const QColor kArchivedRed(0xF4, 0x43, 0x36);

// The icon of each row below the access row, in the rows' order (the gender row's follows the
// gender).
constexpr char32_t kRowIcons[EmployeeProfileWidget::RowCount] = {
    0xEA67, // badge
    0xE7FD, // person
    0xE0BE, // email
    Glyph::Male,
    0xE0CD, // phone
    0xE90D, // fingerprint
    0xE1D5, // health_and_safety
    0xE878, // event
    0xE7E9, // cake
    0xE88A, // home
    0xE26C, // notes
    0xEA4A, // psychology
    0xEF63, // payments
    Glyph::Archive,
};

// Gives the access row's trailing button: flat, with a hand cursor and 22-pixel icons, which
// matches the size showAccess draws its icons at.
QToolButton *iconButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(22, 22));
    return button;
}

// The wage lines: each currency of the table with a positive rate, in the table's order, the
// default currency's line marked.
QList<std::pair<QString, bool>> rateLines(const EmployeeModel &employee)
{
    // Walks supportedCurrencies rather than the stored rates, so the currencies' table sets the
    // order of the lines.
    const Formating format;
    const QString hour = AppLocale().getLang(QStringLiteral("Saat"), QStringLiteral("L445"));
    QList<std::pair<QString, bool>> lines;
    for (const CurrencyInfo &currency : supportedCurrencies()) {
        const double rate = employee.hourlyRates->getValueForCurrency(currency.code);
        // Written as a negation so that a NaN rate, which fails every comparison, is skipped along
        // with zero and negative rates.
        if (!(rate > 0))
            continue;
        // A line reads the currency code, a colon, the amount formatted in that currency, a slash
        // and the localized word for hour. The bool marks the employee's default currency.
        lines.append({currency.code + QStringLiteral(": ") +
                          format.currency(format.plain(rate), currency.code) + QLatin1Char('/') + hour,
                      currency.code == employee.defaultCurrency});
    }
    return lines;
}

} // namespace

// The access row, its button and its spinner are made in the initializer list, with the row as
// parent of both. The employee must be non-null, because the retranslate call at the end reaches
// showEmployee, which dereferences it.
EmployeeProfileWidget::EmployeeProfileWidget(std::shared_ptr<const EmployeeModel> employee, QWidget *parent)
    : QWidget(parent), m_employee(std::move(employee)), m_state(std::make_unique<EmployeeProfileState>()),
      m_access(new ProfileItem(Glyph::VpnKey)), m_accessButton(iconButton(m_access)),
      m_spinner(new ProgressSpinner(20, 2, Theme::scheme().primary, m_access))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTopSection());
    column->addSpacing(20);

    auto *scroll = new QScrollArea(this);
    auto *content = new QWidget(scroll);
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 12);
    rows->setSpacing(0);
    // Both widgets go into the access row's trailing slot. showAccess keeps at most one of them
    // visible: the spinner while loading, otherwise the button if it is shown at all.
    m_spinner->setFixedSize(20, 20);
    m_access->setTrailing(m_spinner);
    m_access->setTrailing(m_accessButton);
    rows->addWidget(m_access);
    // Each Row value gets one ProfileItem in enum order, so m_rows[row] and kRowIcons[row] match
    // the same row and row() can index by the enum.
    for (int row = 0; row < RowCount; ++row) {
        m_rows.append(new ProfileItem(kRowIcons[row], content));
        rows->addWidget(m_rows.last());
    }
    // The stretch keeps the rows packed at the top when they are shorter than the scroll area.
    rows->addStretch(1);
    scroll->setWidget(content);
    // The content is sized to the viewport, and with the horizontal bar off, the rows never scroll
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(scroll, 1);

    // Only a manager gives access: the service refuses the login writes of anyone else.
    const bool permitted = UserPermission::hasPermission(QStringLiteral("manager"));
    m_accessButton->setEnabled(permitted);
    // Without the right it is disabled on the desktop and left out on the narrow layouts.
    m_accessButtonShown = permitted || deviceType().value() == DeviceType::desktop;
    // For a user without the right on a narrow layout, m_accessButtonShown is false and showAccess
    // keeps the button hidden even after loading ends.
    connect(m_accessButton, &QToolButton::clicked, this, &EmployeeProfileWidget::showEditAccessDialog);

    // Both the state's login data and its loading flag redraw the access row, so the spinner and
    // the button swap as a load starts and ends.
    m_state->loginData().listen(this, [this] { showAccess(); });
    m_state->isLoading().listen(this, [this] { showAccess(); });
    // Icons, style sheets and row colours are built from the current scheme, so a theme change
    // redraws both parts.
    connect(&Theme::instance(), &Theme::changed, this, [this] {
        showEmployee();
        showAccess();
    });
    lang().listen(this, [this] { retranslate(); });
    // Fills the panel before the first show, while the state has not loaded anything yet, so the
    // access row first shows the state's initial answer.
    retranslate();
}

EmployeeProfileWidget::~EmployeeProfileWidget() = default;

QWidget *EmployeeProfileWidget::buildTopSection()
{
    auto *top = new QWidget(this);
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(10);

    // With the constants above: 2 × (65 + 3) = 136.
    const int side = int(2 * (kProfileAvatarRadius + kAvatarRing));
    auto *avatarBox = new QWidget(top);
    avatarBox->setFixedSize(side, side);
    m_avatar = new ProfilAvatarWidget({}, avatarBox);
    m_avatar->setGeometry(0, 0, side, side);
    m_editButton = new QToolButton(avatarBox);
    m_editButton->setCursor(Qt::PointingHandCursor);
    m_editButton->setIconSize(QSize(20, 20));
    m_editButton->setFixedSize(36, 36);
    // Puts the 36-pixel button in the top-right corner of the avatar square: x = 136 − 36 = 100, y
    // = 0.
    m_editButton->move(side - 36, 0);
    connect(m_editButton, &QToolButton::clicked, this, [this] {
        // Edits the state's shown employee, not m_employee, and only once that record has an id.
        if (m_state->shownEmployee()->id)
            EmployeeAdd::open(m_state->shownEmployee());
    });
    column->addWidget(avatarBox, 0, Qt::AlignHCenter);

    m_name = new QLabel(top);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    QFont nameFont = m_name->font();
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    column->addWidget(m_name);

    // Starts without a balance until showEmployee sets the record's balance.
    m_balance = new BalanceDisplayWidget(std::nullopt, BalanceSign::inverted(BalanceKind::Employee), top);
    column->addWidget(m_balance);
    return top;
}

void EmployeeProfileWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The state is seeded, loaded and subscribed only on the first show, so a panel that is built
    // but never shown sends no request. Later shows do nothing more here.
    if (!m_started)
        start();
}

void EmployeeProfileWidget::start()
{
    m_started = true;
    // Seeds the state from m_employee as it is at first show, which is either the constructor's
    // record or the last one passed to setEmployee.
    m_state->setShownEmployee(m_employee);
    m_state->load();
    // latestWithId looks up the shown employee's record among the pushed ones. With no shown
    // employee, an empty id is looked up.
    employeeChanges().listen(this, [this](const QList<std::shared_ptr<EmployeeModel>> &changed) {
        const EmployeeProfileState::Employee &shown = m_state->shownEmployee();
        const std::shared_ptr<EmployeeModel> reported =
            latestWithId(changed, shown ? recordId(*shown) : QString());
        // Pushes are dropped while the panel is hidden or when none concerns this employee. Only
        // the state's employee changes here, not the displayed fields, which follow setEmployee.
        if (!isVisible() || !reported)
            return;
        // The employee's record does not hold the login: a change of that comes as its own push.
        m_state->setShownEmployee(reported);
    });
    // Login pushes go straight to the state. If they change its login data, the listener above
    // redraws the access row.
    loginChanges().listen(
        this, [this](const QList<std::shared_ptr<QJsonObject>> &pushed) { m_state->takePushed(pushed); });
}

void EmployeeProfileWidget::setEmployee(std::shared_ptr<const EmployeeModel> employee)
{
    // Only the display follows the new record. The state's shown employee stays as start() and the
    // pushes left it.
    m_employee = std::move(employee);
    showEmployee();
}

QString EmployeeProfileWidget::formatDate(std::optional<qint64> milliseconds)
{
    // A missing date gives "-". Otherwise the epoch milliseconds become a QDateTime for Formating
    // to write.
    if (!milliseconds)
        return QStringLiteral("-");
    return Formating().formatDate(QDateTime::fromMSecsSinceEpoch(*milliseconds));
}

void EmployeeProfileWidget::showEmployee()
{
    // Dereferenced without a check, so m_employee must be set whenever this runs.
    const EmployeeModel &e = *m_employee;
    const Formating format;
    const AppLocale locale;
    m_avatar->setLook(employeeAvatarLook(e, kProfileAvatarRadius, kAvatarRing));
    m_name->setText(format.capitalize(e.name.value_or(QString())));
    m_balance->setBalance(e.balance);

    const ColorScheme &scheme = Theme::scheme();
    m_editButton->setIcon(MaterialIcons::icon(Glyph::Edit, scheme.onPrimary, 20));
    m_editButton->setStyleSheet(
        QStringLiteral("QToolButton { background-color: %1; border-radius: 18px; border: none; }"
                       "QToolButton:focus { border: 2px solid %2; }")
            .arg(scheme.primary.name(), scheme.onSurface.name()));

    // Any value other than exactly "male" gets the female icon and label.
    const bool male = e.gender == QStringLiteral("male");
    row(IdRow)->setStoredValue(e.key);
    row(NameRow)->setValue(e.name);
    row(EmailRow)->setStoredValue(e.email);
    row(GenderRow)->setIcon(male ? Glyph::Male : Glyph::Female, employeeAvatarColour(e.gender));
    row(GenderRow)->setValue(male ? locale.getLang(QStringLiteral("Erkek"), QStringLiteral("L142"))
                                  : locale.getLang(QStringLiteral("Kadın"), QStringLiteral("L257")));
    row(PhonesRow)->setChips(e.phones);
    row(IdentityRow)->setStoredValue(e.identityNumber);
    row(InsuranceRow)->setStoredValue(e.insuranceNumber);
    row(RegistrationRow)->setValue(formatDate(e.registrationDate));
    row(BirthRow)->setValue(formatDate(e.birthDate));
    row(AddressRow)->setValue(e.address);
    row(DescriptionRow)->setValue(e.description);
    // The skills row hides when the list is empty. The rates row hides only when there is no rates
    // table, so a table whose rates are all zero shows the row with no lines.
    row(SkillsRow)->setVisible(!e.skills.isEmpty());
    row(SkillsRow)->setChips(e.skills);
    row(RatesRow)->setVisible(e.hourlyRates.has_value());
    // Lines are replaced only when rates exist, so a hidden rates row keeps whatever lines it last
    // had.
    if (e.hourlyRates)
        row(RatesRow)->setLines(rateLines(e));
    // Archived gives the archive glyph in red, and active gives a green check. The value text
    // below uses the same colour.
    row(ArchiveRow)
        ->setIcon(e.archived ? Glyph::Archive : Glyph::CheckCircle,
                  e.archived ? kArchivedRed : MaterialColor::Green);
    row(ArchiveRow)
        ->setValue(e.archived ? locale.getLang(QStringLiteral("Arşivde"), QStringLiteral("L41"))
                              : locale.getLang(QStringLiteral("Aktif"), QStringLiteral("L21")),
                   e.archived ? kArchivedRed : MaterialColor::Green);
}

void EmployeeProfileWidget::showAccess()
{
    const AppLocale locale;
    const bool active = m_state->hasAccess();
    m_access->setValue(active ? locale.getLang(QStringLiteral("Aktif"), QStringLiteral("L21"))
                              : locale.getLang(QStringLiteral("Pasif"), QStringLiteral("L347")),
                       active ? MaterialColor::Green : kArchivedRed);
    // While loading, the spinner shows and the button hides. Once loading ends, the button shows
    // only if m_accessButtonShown allows it.
    const bool loading = m_state->isLoading().value();
    m_spinner->setVisible(loading);
    m_accessButton->setVisible(!loading && m_accessButtonShown);
    // The same text serves as tooltip and accessible name, so screen readers hear whether the
    // button edits or grants access.
    const QString tip = active ? locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134"))
                               : locale.getLang(QStringLiteral("Erişim Ver"), QStringLiteral("L141"));
    m_accessButton->setToolTip(tip);
    m_accessButton->setAccessibleName(tip);
    m_accessButton->setIcon(
        MaterialIcons::icon(active ? Glyph::Edit : Glyph::Add, Theme::scheme().primary, 22));
}

// Reached only through the access button, which is enabled only for managers.
void EmployeeProfileWidget::showEditAccessDialog()
{
    // The login as last found (an empty record when there is none).
    EmployeeLoginSettings::open(m_state->shownEmployee(), m_state->loginData().value());
}

// Writes every label in the current language, then refills the values and the access row, whose
// texts also come from the locale.
void EmployeeProfileWidget::retranslate()
{
    const AppLocale locale;
    m_editButton->setToolTip(locale.getLang(QStringLiteral("Personeli Düzenle"), QStringLiteral("L378")));
    m_editButton->setAccessibleName(m_editButton->toolTip());
    m_access->setLabel(locale.getLang(QStringLiteral("Uygulama Erişimi"), QStringLiteral("L533")));
    row(IdRow)->setLabel(locale.getLang(QStringLiteral("ID"), QStringLiteral("L232")));
    row(NameRow)->setLabel(locale.getLang(QStringLiteral("Ad Soyad"), QStringLiteral("L10")));
    row(EmailRow)->setLabel(locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")));
    row(GenderRow)->setLabel(locale.getLang(QStringLiteral("Cinsiyet"), QStringLiteral("L98")));
    row(PhonesRow)->setLabel(locale.getLang(QStringLiteral("Telefonlar"), QStringLiteral("L508")));
    row(IdentityRow)->setLabel(locale.getLang(QStringLiteral("Kimlik No"), QStringLiteral("L277")));
    row(InsuranceRow)->setLabel(locale.getLang(QStringLiteral("Sigorta No"), QStringLiteral("L472")));
    row(RegistrationRow)->setLabel(locale.getLang(QStringLiteral("Kayıt Tarihi"), QStringLiteral("L271")));
    row(BirthRow)->setLabel(locale.getLang(QStringLiteral("Doğum Tarihi"), QStringLiteral("L131")));
    row(AddressRow)->setLabel(locale.getLang(QStringLiteral("Adres"), QStringLiteral("L12")));
    row(DescriptionRow)->setLabel(locale.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")));
    row(SkillsRow)->setLabel(locale.getLang(QStringLiteral("Yetenekler"), QStringLiteral("L580")));
    row(RatesRow)->setLabel(locale.getLang(QStringLiteral("Saatlik Ücretler"), QStringLiteral("L448")));
    row(ArchiveRow)->setLabel(locale.getLang(QStringLiteral("Arşiv Durumu"), QStringLiteral("L40")));
    showEmployee();
    showAccess();
}
