/*
 * Edits an EmployeeLoginSettingsState: the e-mail and password fields write each edit into the
 * state, and one toggle per entry of roleList writes its role. Switches are created once for every
 * role and are only shown or hidden, through isRoleShown, as the state's type changes. When the
 * state's role keys change, every toggle is reset from hasRole with its signals blocked, so the
 * reset writes nothing back. validate runs both field checks.
 */
#include "employees/login_details_tab.h"

#include "employees/employee_login_settings_state.h"
#include "shell/controls/toggle_switch.h"
#include "shell/forms/form_text_field.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/user_permission.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LoginDetailsTab::LoginDetailsTab(EmployeeLoginSettingsState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_company(new FormTextField(this)), m_email(new FormTextField(this)),
      m_password(new FormTextField(this)), m_switchArea(new QWidget(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(8);

    // Shown read-only and disabled, so it is never edited here.
    m_company->setText(m_state.companyId());
    m_company->edit()->setReadOnly(true);
    m_company->setEnabled(false);
    m_email->setText(m_state.email);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_email->setCheck([](const QString &text) { return EmployeeLoginSettingsState::emailError(text); });
    m_password->edit()->setEchoMode(QLineEdit::Password);
    // hasLogin is read once here, so the password check keeps the value the tab was built with.
    m_password->setCheck([hasLogin = m_state.hasLogin()](const QString &text) {
        return EmployeeLoginSettingsState::passwordError(text, hasLogin);
    });
    // What is typed goes into the state at once: a failed save keeps it.
    connect(m_email, &FormTextField::textEdited, this, [this](const QString &text) { m_state.email = text; });
    connect(m_password, &FormTextField::textEdited, this,
            [this](const QString &text) { m_state.password = text; });
    column->addWidget(m_company);
    column->addWidget(m_email);
    column->addWidget(m_password);

    auto *switches = new QVBoxLayout(m_switchArea);
    switches->setContentsMargins(0, 8, 0, 0);
    switches->setSpacing(0);
    // Every role gets a switch whatever the type; showSwitchesOfType decides which ones show.
    for (const auto &role : roleList())
        addSwitch(role.first);
    column->addWidget(m_switchArea);
    column->addStretch(1);

    m_state.roleKeys().listen(this, [this] {
        for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it) {
            // Without the blocker, setChecked would emit toggled and call setRole again.
            const QSignalBlocker quiet(it.value());
            it.value()->setChecked(m_state.hasRole(it.key()));
        }
    });
    m_state.type().listen(this, [this] { showSwitchesOfType(); });
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showSwitchesOfType();
}

void LoginDetailsTab::addSwitch(const QString &key)
{
    auto *row = new QWidget(m_switchArea);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto *label = new QLabel(row);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto *toggle = new ToggleSwitch(row);
    toggle->setChecked(m_state.hasRole(key));
    label->setBuddy(toggle);
    m_switchTitles.insert(key, label);
    line->addWidget(label, 1);
    line->addWidget(toggle);
    // key is captured by value, so each switch's lambda keeps its own role.
    connect(toggle, &ToggleSwitch::toggled, this, [this, key](bool on) { m_state.setRole(key, on); });
    m_switchArea->layout()->addWidget(row);
    m_switches.insert(key, toggle);
    m_switchRows.insert(key, row);
}

bool LoginDetailsTab::isRoleShown(const QString &key) const
{
    const bool employee = m_state.type().value() == EmployeeLoginSettingsState::kEmployee;
    // An employee login shows only kSelfTallet; any other type shows every key except kSelfTallet.
    return employee == (key == EmployeeLoginSettingsState::kSelfTallet);
}

void LoginDetailsTab::showSwitchesOfType()
{
    for (auto it = m_switchRows.cbegin(); it != m_switchRows.cend(); ++it)
        it.value()->setVisible(isRoleShown(it.key()));
}

bool LoginDetailsTab::validate()
{
    // Both run, so that both messages show at once.
    const bool email = m_email->validate();
    const bool password = m_password->validate();
    return email && password;
}

void LoginDetailsTab::retranslate()
{
    const AppLocale locale;
    m_company->setLabel(locale.getLang(QStringLiteral("Firma ID"), QStringLiteral("L160")));
    m_email->setLabel(locale.getLang(QStringLiteral("E-posta"), QStringLiteral("L136")));
    m_password->setLabel(locale.getLang(QStringLiteral("Parola"), QStringLiteral("L341")));
    const Formating format;
    // Titles come from roleListNow, and keys that have no switch are skipped. The switch's
    // accessible name follows the capitalised label text.
    for (const auto &[key, title] : roleListNow()) {
        if (QLabel *label = m_switchTitles.value(key)) {
            label->setText(format.capitalize(title));
            // addSwitch fills m_switches and m_switchTitles together, so a key found here has a
            // switch.
            m_switches.value(key)->setAccessibleName(label->text());
        }
    }
}

QString LoginDetailsTab::roleTitle(const QString &key) const
{
    const QLabel *label = m_switchTitles.value(key);
    // Empty for a key that has no switch.
    return label ? label->text() : QString();
}
