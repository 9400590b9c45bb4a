/*
 * Builds the project page's profile panel once in the constructor and afterwards only changes
 * texts, pixmaps and visibility. The layout is an avatar with an edit button, the name and the
 * balance, above a scrolling list of label-over-value rows. Each row is kept in m_rows with its
 * Item so that valueOf can find its value label. Two listeners drive updates: a new project from
 * the observable runs showProject, and a language change runs retranslate, which also redraws the
 * project. The phone row is built by hand, because showPhones rebuilds its chips on every update.
 */
#include "projects/project_profile_widget.h"

#include "accounts/balance_display_widget.h"
#include "projects/project_add.h"
#include "records/balance_sign.h"
#include "records/project_model.h"
#include "shell/controls/contact_link.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/flow_layout.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Fixed status colours for the archive row; unlike the other symbols they ignore the theme.
const QColor kActive(0x2E, 0x7D, 0x32);
const QColor kPassive(0xD3, 0x2F, 0x2F);

using Item = ProjectProfileWidget::Item;

// Maps each Item to its localised label. The empty string at the end is returned only for a value
// outside the enum.
QString labelText(Item item)
{
    const AppLocale l;
    switch (item) {
    case Item::id:
        return l.getLang(QStringLiteral("ID"), QStringLiteral("L232"));
    case Item::owner:
        return l.getLang(QStringLiteral("Proje Sahibi"), QStringLiteral("L402"));
    case Item::email:
        return l.getLang(QStringLiteral("E-posta"), QStringLiteral("L136"));
    case Item::currency:
        return l.getLang(QStringLiteral("Para Birimi"), QStringLiteral("L337"));
    case Item::description:
        return l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43"));
    case Item::companyTitle:
        return l.getLang(QStringLiteral("Firma Ünvanı"), QStringLiteral("L163"));
    case Item::taxOffice:
        return l.getLang(QStringLiteral("Vergi Dairesi"), QStringLiteral("L544"));
    case Item::taxNumber:
        return l.getLang(QStringLiteral("Vergi Numarası"), QStringLiteral("L545"));
    case Item::companyAddress:
        return l.getLang(QStringLiteral("Firma Adresi"), QStringLiteral("L157"));
    case Item::archive:
        return l.getLang(QStringLiteral("Arşiv Durumu"), QStringLiteral("L40"));
    }
    return {};
}

// Missing, empty or all-whitespace values show as "-", and anything else is capitalised. That
// suits free text but not identifiers, which showProject shows as stored.
QString present(const std::optional<QString> &value)
{
    return value.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("-")
                                                         : Formating().capitalize(*value);
}

// A row's symbol in the muted text colour of the theme shown.
QLabel *iconLabel(char32_t icon, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The pixmap is drawn in the theme colour of the moment, so the same closure runs now and
    // again on each theme change. The label is the connection's context, so the connection ends
    // when the label is destroyed.
    const auto paint = [label, icon, size] {
        label->setPixmap(
            MaterialIcons::icon(icon, Theme::scheme().onSurfaceVariant, size).pixmap(size, size));
    };
    paint();
    QObject::connect(&Theme::instance(), &Theme::changed, label, paint);
    // The label is 8 px larger than the symbol, for example 28 x 28 for the 20 px row icons.
    label->setFixedSize(size + 8, size + 8);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The round avatar in the projects colour with the city symbol.
class ProjectAvatar : public QWidget
{
public:
    // A 130 px square; buildAvatar places it at (10, 3) inside a 150 x 136 frame.
    explicit ProjectAvatar(QWidget *parent) : QWidget(parent) { setFixedSize(130, 130); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(projectsTabColor));
        painter.drawEllipse(rect());
        painter.setPen(Qt::white);
        painter.setFont(MaterialIcons::font(60));
        painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(Glyph::LocationCity));
    }
};

} // namespace

ProjectProfileWidget::ProjectProfileWidget(RecordObservable<ProjectModel> &project, QWidget *parent)
    : QWidget(parent), m_project(project), m_name(new QLabel(this)),
      m_balance(new BalanceDisplayWidget(std::nullopt, BalanceSign::inverted(BalanceKind::Project), this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 20, 12, 12);
    column->setSpacing(8);
    column->addWidget(buildAvatar(), 0, Qt::AlignHCenter);
    // Plain text, so a name containing markup is shown literally.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignCenter);
    QFont nameFont = m_name->font();
    nameFont.setPixelSize(18);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    column->addWidget(m_name);
    column->addWidget(m_balance);

    // Only the data rows scroll, while the avatar, name and balance stay on top. The area takes
    // all spare height, and with widgetResizable and no horizontal bar, long values wrap to the
    // panel's width.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    scroll->setWidget(list);
    // Both are made transparent so the panel's own background shows behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // addRow appends to the list's layout, so the call order here is the display order. Every Item
    // must be added before showProject runs, because it writes to each row unchecked.
    addRow(Item::id, 0xE8D2, list);                 // fingerprint
    addRow(Item::owner, 0xE7FD, list);              // person
    Row &email = addRow(Item::email, 0xE0BE, list); // email
    // The pointer cursor and focus make the e-mail value usable by mouse and keyboard, and the
    // installed filter routes those events to eventFilter.
    email.value->setCursor(Qt::PointingHandCursor);
    email.value->setFocusPolicy(Qt::StrongFocus);
    email.value->installEventFilter(this);

    // The phone row is not an addRow row: it has no Item and no entry in m_rows. valueOf and
    // retranslate's loop therefore never see it, and it is reached through m_phoneRow,
    // m_phoneLabel and m_chipArea instead.
    m_phoneRow = new QWidget(list);
    auto *phoneLine = new QHBoxLayout(m_phoneRow);
    phoneLine->setContentsMargins(4, 4, 4, 4);
    phoneLine->addWidget(iconLabel(0xE0CD, 20, m_phoneRow), 0, Qt::AlignTop);
    auto *phoneTexts = new QVBoxLayout;
    m_phoneLabel = new QLabel(m_phoneRow);
    phoneTexts->addWidget(m_phoneLabel);
    m_chipArea = new QWidget(m_phoneRow);
    // The chips go into a flow layout inside m_chipArea, which showPhones hides when no chip is
    // made.
    m_chipFlow = new FlowLayout(m_chipArea, 4, 4);
    m_chipFlow->setContentsMargins(0, 0, 0, 0);
    phoneTexts->addWidget(m_chipArea);
    phoneLine->addLayout(phoneTexts, 1);
    rows->addWidget(m_phoneRow);

    addRow(Item::currency, 0xE227, list);    // attach_money
    addRow(Item::description, 0xE873, list); // description
    // The billing heading sits between the description and the company rows. showProject hides it
    // unless the company title or the tax office is set.
    m_billingHeading = new QLabel(list);
    QFont bold = m_billingHeading->font();
    bold.setBold(true);
    m_billingHeading->setFont(bold);
    m_billingHeading->setContentsMargins(4, 8, 4, 0);
    rows->addWidget(m_billingHeading);
    addRow(Item::companyTitle, 0xE0AF, list);   // business
    addRow(Item::taxOffice, 0xE84F, list);      // account_balance
    addRow(Item::taxNumber, 0xE8B0, list);      // receipt
    addRow(Item::companyAddress, 0xE0C8, list); // location_on
    Row &archive = addRow(Item::archive, Glyph::CheckCircle, list);
    // Found through the object name addRow gives every row symbol, so that showProject can later
    // set the archive symbol's pixmap.
    m_archiveIcon = archive.row->findChild<QLabel *>(QStringLiteral("rowIcon"));
    // The status symbol has its own colours.
    QObject::disconnect(&Theme::instance(), nullptr, m_archiveIcon, nullptr);
    rows->addStretch(1);

    // A null project leaves the panel showing the previous one.
    m_project.listen(this, [this](const std::shared_ptr<ProjectModel> &p) {
        if (p)
            showProject(*p);
    });
    lang().listen(this, [this] { retranslate(); });
    // retranslate also runs showProject when the observable already holds a project, so the panel
    // is filled straight away.
    retranslate();
}

QWidget *ProjectProfileWidget::buildAvatar()
{
    auto *frame = new QWidget(this);
    // The frame is wider than the 130 px avatar, so the 36 px edit button at x 110 overlaps the
    // avatar's top-right edge.
    frame->setFixedSize(150, 136);
    auto *avatar = new ProjectAvatar(frame);
    avatar->move(10, 3);
    m_edit = new QToolButton(frame);
    m_edit->setIconSize(QSize(20, 20));
    m_edit->setFixedSize(36, 36);
    m_edit->setCursor(Qt::PointingHandCursor);
    // The icon and background colours come from the theme, so both are rebuilt on each change. The
    // 18 px radius is half the 36 px size, which makes the button round.
    const auto paint = [this] {
        m_edit->setIcon(MaterialIcons::icon(Glyph::Edit, Theme::scheme().onPrimary, 20));
        m_edit->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: 18px; border: none; }")
                .arg(Theme::scheme().primary.name()));
    };
    paint();
    connect(&Theme::instance(), &Theme::changed, m_edit, paint);
    m_edit->move(frame->width() - 40, 0);
    connect(m_edit, &QToolButton::clicked, this, [this] {
        // The project is read at click time, so the editor opens the current one; while there is
        // none, the click does nothing.
        if (m_project.value())
            ProjectAdd::open(m_project.value());
    });
    return frame;
}

ProjectProfileWidget::Row &ProjectProfileWidget::addRow(Item item, char32_t icon, QWidget *list)
{
    // The Row struct is copied into m_rows, while the widgets it points to belong to the list
    // through their Qt parents.
    Row row;
    row.item = item;
    row.row = new QWidget(list);
    auto *line = new QHBoxLayout(row.row);
    line->setContentsMargins(4, 4, 4, 4);
    QLabel *symbol = iconLabel(icon, 20, row.row);
    // This object name is how the constructor finds the archive row's symbol afterwards.
    symbol->setObjectName(QStringLiteral("rowIcon"));
    line->addWidget(symbol, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    row.label = new QLabel(row.row);
    QFont labelFont = row.label->font();
    labelFont.setPixelSize(14);
    row.label->setFont(labelFont);
    row.value = new QLabel(row.row);
    row.value->setTextFormat(Qt::PlainText);
    row.value->setWordWrap(true);
    // Values can be selected with the mouse but not edited. The e-mail value gets its link
    // behaviour from eventFilter instead.
    row.value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(row.label);
    texts->addWidget(row.value);
    line->addLayout(texts, 1);
    list->layout()->addWidget(row.row);
    // Returns a reference into m_rows that is only good until the next append, so the constructor
    // uses it at once.
    m_rows.append(row);
    return m_rows.last();
}

bool ProjectProfileWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The e-mail address opens as a link by a click, or by Enter or Space once it has the focus.
    if (watched == valueOf(Item::email)) {
        // The release counts, not the press, so one click opens the link once.
        const bool click = event->type() == QEvent::MouseButtonRelease;
        const bool key = event->type() == QEvent::KeyPress &&
                         QList<int>{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}.contains(
                             static_cast<QKeyEvent *>(event)->key());
        // With no project or no e-mail nothing opens, and the event goes on to the base filter.
        const std::shared_ptr<ProjectModel> project = m_project.value();
        if ((click || key) && project && project->email) {
            ContactLink::open(ContactLink::Kind::email, *project->email);
            // Returning true stops the event here, so the label does not also handle it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QLabel *ProjectProfileWidget::valueOf(Item item) const
{
    // A linear search over at most the ten Items. It returns null for anything that is not an
    // addRow row.
    for (const Row &row : m_rows) {
        if (row.item == item)
            return row.value;
    }
    return nullptr;
}

void ProjectProfileWidget::showProject(const ProjectModel &project)
{
    m_name->setText(Formating().capitalize(project.name.value_or(QString())));
    // valueOf returns null for an Item without a row, so each Item set below relies on the
    // constructor having added it.
    const auto set = [this](Item item, const QString &text) { valueOf(item)->setText(text); };
    // The key and the currency code are identifiers: shown as stored.
    set(Item::id, project.key.value_or(QString()).isEmpty() ? QStringLiteral("-") : *project.key);
    set(Item::owner, present(project.owner));
    // The address exactly as stored.
    set(Item::email,
        project.email.value_or(QString()).trimmed().isEmpty() ? QStringLiteral("-") : *project.email);
    set(Item::currency, project.defaultCurrency.isEmpty() ? QStringLiteral("-") : project.defaultCurrency);
    set(Item::description, present(project.description));
    set(Item::companyTitle, present(project.companyTitle));
    set(Item::taxOffice, present(project.taxOffice));
    set(Item::taxNumber, present(project.taxNumber));
    set(Item::companyAddress, present(project.companyAddress));
    // A whitespace-only company title or tax office counts as set here, unlike in present(). The
    // tax number or company address alone do not bring the heading back.
    m_billingHeading->setVisible(!project.companyTitle.value_or(QString()).isEmpty() ||
                                 !project.taxOffice.value_or(QString()).isEmpty());
    showPhones(project.phones);

    // A missing archived flag counts as active.
    const bool passive = project.archived.value_or(false);
    const AppLocale locale;
    QLabel *status = valueOf(Item::archive);
    status->setText(passive ? locale.getLang(QStringLiteral("Pasif"), QStringLiteral("L347"))
                            : locale.getLang(QStringLiteral("Aktif"), QStringLiteral("L21")));
    status->setStyleSheet(QStringLiteral("color: %1;").arg((passive ? kPassive : kActive).name()));
    // Both the symbol and its colour follow the status. This is drawn here because the constructor
    // cut the symbol off from theme updates.
    m_archiveIcon->setPixmap(
        MaterialIcons::icon(passive ? Glyph::Archive : Glyph::CheckCircle, passive ? kPassive : kActive, 20)
            .pixmap(20, 20));
    // The optional balance is passed through unchanged, so a missing balance reaches the display
    // as empty.
    m_balance->setBalance(project.balance);
}

void ProjectProfileWidget::showPhones(const QStringList &phones)
{
    // The row shows whenever the list has any entry, even a blank one; m_chipArea is hidden
    // separately below in that case.
    m_phoneRow->setVisible(!phones.isEmpty());
    // The chips are rebuilt from scratch on every update rather than reused.
    qDeleteAll(m_chips);
    m_chips.clear();
    for (const QString &phone : phones) {
        if (phone.trimmed().isEmpty())
            continue;
        auto *chip = new QToolButton(m_chipArea);
        chip->setText(phone);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Each chip's lambda keeps its own copy of the number, untrimmed, as stored.
        connect(chip, &QToolButton::clicked, this,
                [phone] { ContactLink::open(ContactLink::Kind::phone, phone); });
        m_chipFlow->addWidget(chip);
        m_chips.append(chip);
    }
    // For example, phones of "" and " " make no chips, which leaves the row visible with its label
    // but an empty chip area.
    m_chipArea->setVisible(!m_chips.isEmpty());
}

void ProjectProfileWidget::retranslate()
{
    // Labels are capitalised here, and values in showProject.
    for (const Row &row : std::as_const(m_rows))
        row.label->setText(Formating().capitalize(labelText(row.item)));
    m_phoneLabel->setText(
        Formating().capitalize(AppLocale().getLang(QStringLiteral("Telefon"), QStringLiteral("L505"))));
    m_billingHeading->setText(
        AppLocale().getLang(QStringLiteral("Fatura Bilgileri"), QStringLiteral("L151")));
    m_edit->setToolTip(AppLocale().getLang(QStringLiteral("Projeyi Düzenle"), QStringLiteral("L416")));
    m_edit->setAccessibleName(m_edit->toolTip());
    // The archive status value is a translated text too, so the project is redrawn after every
    // language change.
    if (m_project.value())
        showProject(*m_project.value());
}
