/*
 * Builds one employee's page inside an adaptive scaffold. It has a title and a body that holds one
 * content page at a time. Off the phone layout it also has a profile panel and a right panel with
 * the page menu and three action buttons. The state object owns the shown employee and the chosen
 * page key. A menu click sets the key, and the constructor's listener then reselects the entries,
 * retitles the page and swaps the body through showBody. A push of the employee's record reaches
 * the profile and a shown summary in place through showEmployee, without rebuilding the body.
 */
#include "employees/desktop_employees_account.h"

#include "accounts/ledger_add.h"
#include "accounts/ledger_form_titles.h"
#include "documents/file_explorer.h"
#include "employees/desktop_employees_account_state.h"
#include "employees/employee_account_summary.h"
#include "employees/employee_profile_widget.h"
#include "employees/employee_statement_fetch.h"
#include "records/employee_model.h"
#include "reports/employee_statement_download_dialog.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/navigator_menu.h"
#include "tallet/tallet_add.h"
#include "tallet/tallet_list.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"
#include "utils/user_permission.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kTalletColour(0x4C, 0xAF, 0x50);
const QColor kPaymentColour(0x00, 0x9F, 0xE3);
const QColor kStatementColour(0xFA, 0x9F, 0x1B);

// Maps a page key to its menu icon code point; a key missing from the table gets the fallback
// icon.
char32_t pageIcon(const QString &key)
{
    static const QHash<QString, char32_t> icons{
        {"summary", 0xE871},    // dashboard
        {"attendance", 0xE8EF}, // list
        {"files", 0xE2C7},      // folder
    };
    return icons.value(key, 0xE5D2);
}

// Reads the global device type on each call rather than caching it.
bool phoneLayout()
{
    return deviceType().value() == DeviceType::mobile;
}

// The text of an unknown page.
QString placeholderText()
{
    // Looked up on each call, so retranslate can put a shown placeholder into the new language.
    return AppLocale().getLang(QStringLiteral("Seçim Yapılmadı"), QStringLiteral("L469"));
}

QLabel *centredText(const QString &text)
{
    auto *label = new QLabel(text);
    // Plain text format keeps markup-like characters in the text from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

DesktopEmployeesAccount::DesktopEmployeesAccount(std::shared_ptr<const EmployeeModel> employee,
                                                 QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<DesktopEmployeesAccountState>(std::move(employee))),
      m_title(new QLabel)
{
    setObjectName(QStringLiteral("employeeAccount"));
    m_title->setTextFormat(Qt::PlainText);
    auto *body = new QWidget;
    m_bodyLayout = new QVBoxLayout(body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);

    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    fields.body = body;
    // Only off the phone layout are the profile and the right panel built. On the phone,
    // m_profile, m_entries and the three buttons stay empty or null, and the scaffold gets only
    // the title and the body.
    if (!phoneLayout()) {
        m_profile = new EmployeeProfileWidget(m_state->shownEmployee().value());
        fields.leftPanel = m_profile;
        // rightPanel reads the selected page, so m_state must already exist here. It fills
        // m_entries and the button pointers.
        fields.rightPanel = rightPanel();
        fields.showLeftPanel = fields.showRightPanel = true;
        fields.leftPanelWidth = 300;
        fields.rightPanelWidth = 320;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(fields, this));

    // Only the entry whose key matches is marked selected. showBody then returns early when the
    // shown page did not change, e.g. on the phone, where shownPage is always "summary".
    m_state->selectedPage().listen(this, [this](const QString &page) {
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            it.value()->setSelected(it.key() == page);
        retranslate();
        showBody();
    });
    // A pushed record updates the shown widgets in place rather than rebuilding the page.
    m_state->shownEmployee().listen(this, [this] { showEmployee(); });
    lang().listen(this, [this] { retranslate(); });
    // Sets the title, the labels and the first body for the initial page.
    retranslate();
    showBody();
}

DesktopEmployeesAccount::~DesktopEmployeesAccount() = default;

QList<NavigatorMenu *> DesktopEmployeesAccount::menuEntries() const
{
    // Entries come in pageKeys order rather than hash order. Keys without an entry are skipped,
    // which is every key on the phone layout.
    QList<NavigatorMenu *> entries;
    for (const QString &key : DesktopEmployeesAccountState::pageKeys())
        if (NavigatorMenu *entry = m_entries.value(key))
            entries.append(entry);
    return entries;
}

QWidget *DesktopEmployeesAccount::rightPanel()
{
    auto *menu = new QWidget;
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(2);
    // One entry is made per permitted page key, with the key as its object name and hash key. A
    // click only sets the state's selected page; the constructor's listener does the rest.
    for (const QString &key : DesktopEmployeesAccountState::pageKeys()) {
        auto *entry = new NavigatorMenu(key == m_state->selectedPage().value(),
                                        DesktopEmployeesAccountState::pageTitle(key), std::nullopt,
                                        std::nullopt, NavigatorMenu::iconLabel(pageIcon(key)),
                                        [this, key] { m_state->selectedPage().set(key); });
        entry->setObjectName(key);
        m_entries.insert(key, entry);
        column->addWidget(entry);
    }
    auto *divider = new QFrame(menu);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto *actions = new QVBoxLayout;
    actions->setSpacing(4);
    // Each button's click runs its member slot. The timesheet button is enabled from the
    // permission as read here, and nothing shown updates it later.
    m_tallet = actionButton(Glyph::AccessTime, kTalletColour, &DesktopEmployeesAccount::addTallet);
    m_tallet->setEnabled(UserPermission::isPermitted());
    m_payment = actionButton(Glyph::AttachMoney, kPaymentColour, &DesktopEmployeesAccount::addPayment);
    m_statement = actionButton(Glyph::Description, kStatementColour, &DesktopEmployeesAccount::takeStatement);
    for (QPushButton *button : {m_tallet, m_payment, m_statement})
        actions->addWidget(button);
    column->addLayout(actions);
    column->addStretch(1);
    return menu;
}

// Builds a flat, left-aligned button with a 20-pixel icon in `colour` and connects its click to
// `act` on this page. Its text is set by retranslate.
QPushButton *DesktopEmployeesAccount::actionButton(char32_t icon, const QColor &colour,
                                                   void (DesktopEmployeesAccount::*act)())
{
    auto *button = new QPushButton;
    button->setProperty("variant", "text");
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(MaterialIcons::icon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setStyleSheet(QStringLiteral("text-align: left;"));
    connect(button, &QPushButton::clicked, this, act);
    return button;
}

void DesktopEmployeesAccount::addTallet()
{
    // Uses the employee as shown at click time, so a pushed record is taken into account.
    TalletAdd::open(m_state->shownEmployee().value());
}

void DesktopEmployeesAccount::addPayment()
{
    // From the main account (another may be chosen) to this employee, in his currency.
    LedgerAdd::Options options;
    // The payment's currency starts as the employee's default currency, and the target choice is
    // disabled so it stays this employee.
    options.selectedCurrency = m_state->shownEmployee().value()->defaultCurrency;
    options.targetEnabled = false;
    // The source starts at the main account, picked from the accounts list; the target is this
    // employee's id, from the employees list.
    LedgerAdd::open(QStringLiteral("accounts/main"), m_state->employeeId(), false, SourceListType::accounts,
                    SourceListType::employees, &paymentAddTitle, options);
}

void DesktopEmployeesAccount::takeStatement()
{
    showDownloadOptionsDialog(this);
}

void DesktopEmployeesAccount::showDownloadOptionsDialog(QWidget *context)
{
    // The id is captured by value when the dialog opens, so every fetch the dialog requests goes
    // to this employee.
    const QString id = m_state->employeeId();
    EmployeeStatementDownloadDialog::show(
        context, *m_state->shownEmployee().value(),
        [id](QObject *requester, const StatementQuery &query, std::function<void(StatementRecords)> done) {
            fetchFilteredData(requester, id, query, done);
        });
}

QString DesktopEmployeesAccount::shownPage() const
{
    // On the phone layout the summary is the only page, whatever the state holds, so the title and
    // the body ignore the menu choice there.
    return phoneLayout() ? QStringLiteral("summary") : m_state->selectedPage().value();
}

// The content of a page by its key; an unknown key shows that nothing is chosen.
QWidget *DesktopEmployeesAccount::buildPage(const QString &key)
{
    if (key == QLatin1String("summary"))
        return new EmployeeAccountSummary(m_state->shownEmployee().value());
    if (key == QLatin1String("attendance"))
        return new TalletList(*m_state->shownEmployee().value());
    // The employee's own folder of the document store, "/" followed by his "_id".
    if (key == QLatin1String("files"))
        return new FileExplorer(QLatin1Char('/') + m_state->employeeId());
    // Reached for any key other than the three known ones. retranslate refreshes this label
    // because it is a QLabel.
    return centredText(placeholderText());
}

void DesktopEmployeesAccount::showBody()
{
    const QString page = shownPage();
    // The page key is stored as the content's object name, so choosing the shown page again keeps
    // the current widget and its loaded data.
    if (m_content && m_content->objectName() == page)
        return;
    // The page left goes after the new one is built, so that a month both show is taken from it
    // rather than loaded again.
    const std::unique_ptr<QWidget> left(m_content);
    // The new page is built while the old one still exists; `left` deletes the old widget when
    // this method returns.
    m_content = buildPage(page);
    m_content->setObjectName(page);
    // A stretch factor of 1 lets the page fill the body.
    m_bodyLayout->addWidget(m_content, 1);
}

void DesktopEmployeesAccount::showEmployee()
{
    // Only the profile and a shown summary are given the new record here; other pages are not
    // told.
    const DesktopEmployeesAccountState::Employee &employee = m_state->shownEmployee().value();
    if (m_profile)
        m_profile->setEmployee(employee);
    // qobject_cast yields null when the content is any other page, so only a summary is updated.
    if (auto *summary = qobject_cast<EmployeeAccountSummary *>(m_content))
        summary->setEmployee(employee);
}

void DesktopEmployeesAccount::retranslate()
{
    // The title follows shownPage, so on the phone it always reads the summary title.
    m_title->setText(DesktopEmployeesAccountState::pageTitle(shownPage()));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // In place: the menu keeps its widgets across a change of language.
        it.value()->setLabel(DesktopEmployeesAccountState::pageTitle(it.key()));
    }
    const AppLocale l;
    // The buttons exist only off the phone layout. Checking m_tallet stands for all three because
    // rightPanel creates them together.
    if (m_tallet) {
        m_tallet->setText(l.getLang(QStringLiteral("Tallet Ekle"), QStringLiteral("L421")));
        m_payment->setText(l.getLang(QStringLiteral("Ödeme Ekle"), QStringLiteral("L625")));
        m_statement->setText(l.getLang(QStringLiteral("Hesap Dökümü Al"), QStringLiteral("L221")));
    }
    // When the content is a label, as the placeholder is, its text is redone in the new language.
    if (auto *placeholder = qobject_cast<QLabel *>(m_content))
        placeholder->setText(placeholderText());
}
