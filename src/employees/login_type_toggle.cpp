/*
 * Shows two checkable segments, user and employee, centred in a row. A click emits typeChosen with
 * the state's type constant; the look changes only when setType stores a type and paintSegments
 * restyles both segments. paintSegments also runs on every theme change, and language changes
 * rerun retranslate for the labels.
 */
#include "employees/login_type_toggle.h"

#include "employees/employee_login_settings_state.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {

const QColor kUserColour(0x21, 0x96, 0xF3);     // blue
const QColor kEmployeeColour(0xFF, 0x98, 0x00); // orange

} // namespace

LoginTypeToggle::LoginTypeToggle(QWidget *parent)
    : QWidget(parent), m_user(new QPushButton(this)), m_employee(new QPushButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    for (QPushButton *segment : {m_user, m_employee}) {
        // A 40 px height with the 20 px corner radius set in paintSegments rounds each outer end
        // into a half circle.
        segment->setFixedSize(kSegmentWidth, 40);
        segment->setCursor(Qt::PointingHandCursor);
        segment->setCheckable(true);
        row->addWidget(segment);
    }
    row->addStretch(1);
    connect(m_user, &QPushButton::clicked, this,
            [this] { Q_EMIT typeChosen(EmployeeLoginSettingsState::kUser); });
    connect(m_employee, &QPushButton::clicked, this,
            [this] { Q_EMIT typeChosen(EmployeeLoginSettingsState::kEmployee); });
    connect(&Theme::instance(), &Theme::changed, this, &LoginTypeToggle::paintSegments);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

void LoginTypeToggle::setType(const QString &type)
{
    m_type = type;
    paintSegments();
}

void LoginTypeToggle::retranslate()
{
    const AppLocale locale;
    m_user->setText(locale.getLang(QStringLiteral("Kullanıcı"), QStringLiteral("L285")));
    m_employee->setText(locale.getLang(QStringLiteral("Personel"), QStringLiteral("L358")));
}

void LoginTypeToggle::paintSegments()
{
    const ColorScheme &scheme = Theme::scheme();
    // Builds one segment's style sheet. Active fills with its colour, uses white text and a
    // matching border; inactive is transparent with the outline border. Corners round only on the
    // outer side, and focus draws a 2 px primary border.
    const auto style = [&](bool active, const QColor &colour, const char *corners) {
        return QStringLiteral("QPushButton { %1 border: 1px solid %2; %3 font-weight: 500; }"
                              "QPushButton:focus { border: 2px solid %4; }")
            .arg(active ? QStringLiteral("background-color: %1; color: white;").arg(colour.name())
                        : QStringLiteral("background-color: transparent; color: %1;")
                              .arg(scheme.onSurface.name()),
                 active ? colour.name() : scheme.outline.name(), QLatin1String(corners),
                 scheme.primary.name());
    };
    // Any type other than kEmployee shows the user segment as active.
    const bool employee = m_type == EmployeeLoginSettingsState::kEmployee;
    m_user->setStyleSheet(
        style(!employee, kUserColour, "border-top-left-radius: 20px; border-bottom-left-radius: 20px;"));
    m_employee->setStyleSheet(
        style(employee, kEmployeeColour, "border-top-right-radius: 20px; border-bottom-right-radius: 20px;"));
    // The checked state is reset from the stored type, overriding what a click toggled on its own.
    m_user->setChecked(!employee);
    m_employee->setChecked(employee);
}
