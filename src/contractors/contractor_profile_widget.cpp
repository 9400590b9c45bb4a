/*
 * Builds a contractor's profile page in one of two modes, fixed in the constructor. Given both a
 * project and a link, it shows the project and contractor avatars, the link balance and rows for
 * the project, the contractor and the link description. Otherwise it shows the contractor avatar
 * with an edit button and rows for the contractor's own fields. The rows are ProfileItems kept in
 * m_rows by Item and filled by showValues, which both setValues and retranslate call.
 */
#include "contractors/contractor_profile_widget.h"

#include "accounts/balance_display_widget.h"
#include "contractors/contractor_add.h"
#include "records/balance_sign.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "shell/controls/contact_link.h"
#include "shell/controls/material_icons.h"
#include "shell/forms/profile_item.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kRed(0xF4, 0x43, 0x36);

using Item = ContractorProfileWidget::Item;

// Description and link description share one label; a value outside the switch gets an empty
// label.
QString labelText(Item item)
{
    const AppLocale l;
    switch (item) {
    case Item::Id:
        return l.getLang(QStringLiteral("ID"), QStringLiteral("L232"));
    case Item::Name:
        return l.getLang(QStringLiteral("Yüklenici Adı"), QStringLiteral("L587"));
    case Item::Email:
        return l.getLang(QStringLiteral("E-posta"), QStringLiteral("L136"));
    case Item::Phone:
        return l.getLang(QStringLiteral("Telefon"), QStringLiteral("L505"));
    case Item::Description:
    case Item::LinkDescription:
        return l.getLang(QStringLiteral("Açıklama"), QStringLiteral("L43"));
    case Item::Currency:
        return l.getLang(QStringLiteral("Para Birimi"), QStringLiteral("L337"));
    case Item::Archive:
        return l.getLang(QStringLiteral("Arşiv Durumu"), QStringLiteral("L40"));
    case Item::Project:
        return l.getLang(QStringLiteral("Proje"), QStringLiteral("L386"));
    case Item::Contractor:
        return l.getLang(QStringLiteral("Yüklenici"), QStringLiteral("L586"));
    }
    return {};
}

// A filled circle in `colour` with a white symbol in its middle.
class SymbolAvatar : public QWidget
{
public:
    SymbolAvatar(qreal radius, quint32 colour, char32_t symbol, int symbolSize, QWidget *parent)
        : QWidget(parent), m_colour(QColor::fromRgba(colour)), m_symbol(symbol), m_symbolSize(symbolSize)
    {
        // The circle fills the whole widget, so its diameter is twice `radius`, truncated to an
        // int.
        setFixedSize(int(radius * 2), int(radius * 2));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(rect());
        painter.setPen(Qt::white);
        painter.setFont(MaterialIcons::font(m_symbolSize));
        painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(m_symbol));
    }

private:
    QColor m_colour;
    char32_t m_symbol;
    int m_symbolSize;
};

} // namespace

ContractorProfileWidget::ContractorProfileWidget(std::shared_ptr<const ContractorModel> contractor,
                                                 std::shared_ptr<const ProjectModel> project,
                                                 std::shared_ptr<const ProjectContractorsModel> link,
                                                 QWidget *parent)
    : QWidget(parent), m_contractor(std::move(contractor)), m_project(std::move(project)),
      m_link(std::move(link)), m_linkMode(m_project && m_link), m_name(new QLabel(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 8);
    column->setSpacing(0);
    column->addWidget(buildTopSection());
    column->addSpacing(20);

    // Only the rows scroll; the avatar, name and balance above them stay in place.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    scroll->setWidget(list);
    // Both backgrounds are left unfilled so the page's background shows behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // Each mode creates only its own rows; row() returns null for the other mode's items, so
    // showValues asks only for rows of the current mode.
    if (m_linkMode) {
        addRow(Item::Project, Glyph::Business, list);
        addRow(Item::Contractor, 0xEA67, list);      // badge
        addRow(Item::LinkDescription, 0xE873, list); // description
    } else {
        addRow(Item::Id, 0xEA67, list); // badge
        addRow(Item::Name, Glyph::Engineering, list);
        addRow(Item::Email, 0xE0BE, list);       // email
        addRow(Item::Phone, 0xE0CD, list);       // phone
        addRow(Item::Description, 0xE873, list); // description
        addRow(Item::Currency, 0xF04E, list);    // currency_exchange
        addRow(Item::Archive, Glyph::CheckCircle, list);
    }
    rows->addStretch(1);

    // Rewrites the labels on each language change; the direct call fills labels and values once
    // during construction.
    lang().listen(this, [this] { retranslate(); });
    retranslate();
}

ContractorProfileWidget::~ContractorProfileWidget() = default;

QWidget *ContractorProfileWidget::buildTopSection()
{
    auto *top = new QWidget(this);
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(0);
    auto *frame = new QWidget(top);
    if (m_linkMode) {
        // The contractor's small avatar ends 10 px beyond the project's right edge, level with its
        // bottom; the frame is as wide on the left, so the large avatar stays centred.
        frame->setFixedSize(10 + 130 + 10, 130);
        (new SymbolAvatar(65, projectsTabColor, Glyph::Business, 40, frame))->move(10, 0);
        auto *contractor = new SymbolAvatar(30, contractorsTabColor, Glyph::Engineering, 25, frame);
        contractor->move(frame->width() - 60, 130 - 60);
        column->addWidget(frame, 0, Qt::AlignHCenter);
        column->addSpacing(16);
    } else {
        // The frame is 150 x 136, with the avatar at (10, 3) and the 36 px round edit button at x
        // 110 in the top right corner, overlapping the avatar's edge.
        frame->setFixedSize(150, 136);
        auto *avatar = new SymbolAvatar(65, contractorsTabColor, Glyph::Engineering, 40, frame);
        avatar->move(10, 3);
        m_edit = new QToolButton(frame);
        m_edit->setIconSize(QSize(20, 20));
        m_edit->setFixedSize(36, 36);
        m_edit->setCursor(Qt::PointingHandCursor);
        // Icon and background colours come from the current scheme. The lambda reruns on each
        // theme change, with m_edit as the connection's context, so the connection ends with the
        // button.
        const auto paint = [this] {
            m_edit->setIcon(MaterialIcons::icon(Glyph::Edit, Theme::scheme().onPrimary, 20));
            m_edit->setStyleSheet(
                QStringLiteral("QToolButton { background: %1; border-radius: 18px; border: none; }")
                    .arg(Theme::scheme().primary.name()));
        };
        paint();
        connect(&Theme::instance(), &Theme::changed, m_edit, paint);
        m_edit->move(frame->width() - 40, 0);
        // Uses the contractor held at click time, so the editor follows setValues;
        // ContractorAdd::open raises an editor of the same contractor that is already open.
        connect(m_edit, &QToolButton::clicked, this, [this] {
            if (m_contractor)
                ContractorAdd::open(m_contractor);
        });
        column->addWidget(frame, 0, Qt::AlignHCenter);
        column->addSpacing(10);
    }

    // Plain text, so a name containing markup characters shows literally.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    m_name->setAlignment(Qt::AlignCenter);
    QFont nameFont = m_name->font();
    nameFont.setPointSize(m_linkMode ? 24 : 18);
    nameFont.setBold(true);
    m_name->setFont(nameFont);
    column->addWidget(m_name);
    if (m_linkMode) {
        column->addSpacing(5);
        // The link balance is shown with the sign inverted for the project-contractor link kind;
        // it starts with no value until showValues sets one.
        m_balance = new BalanceDisplayWidget(std::nullopt,
                                             BalanceSign::inverted(BalanceKind::ProjectContractorLink), top);
        column->addWidget(m_balance);
    }
    return top;
}

void ContractorProfileWidget::addRow(Item item, char32_t icon, QWidget *list)
{
    auto *row = new ProfileItem(icon, list);
    list->layout()->addWidget(row);
    m_rows.insert(item, row);
}

ProfileItem *ContractorProfileWidget::row(Item item) const
{
    // value() returns a null pointer for an item that has no row in the current mode.
    return m_rows.value(item);
}

void ContractorProfileWidget::setValues(std::shared_ptr<const ContractorModel> contractor,
                                        std::shared_ptr<const ProjectModel> project,
                                        std::shared_ptr<const ProjectContractorsModel> link)
{
    m_contractor = std::move(contractor);
    m_project = std::move(project);
    m_link = std::move(link);
    showValues();
}

void ContractorProfileWidget::showValues()
{
    const Formating format;
    // The capitalised name, or empty when there is no contractor; it fills both the heading and,
    // in link mode, the contractor row.
    const QString name = m_contractor ? format.capitalize(m_contractor->name.value_or(QString())) : QString();
    m_name->setText(name);
    if (!m_linkMode) {
        if (m_contractor)
            showContractorRows(*m_contractor);
        return;
    }
    // m_balance exists only in link mode, which the early return above guarantees; a missing link
    // clears the balance to no value.
    m_balance->setBalance(m_link ? m_link->balance : std::nullopt);
    // Absent values show empty here.
    row(Item::Project)
        ->setText(m_project ? format.capitalize(m_project->name.value_or(QString())) : QString());
    row(Item::Contractor)->setText(name);
    row(Item::LinkDescription)
        ->setText(m_link ? format.capitalize(m_link->description.value_or(QString())) : QString());
}

void ContractorProfileWidget::showContractorRows(const ContractorModel &contractor)
{
    row(Item::Id)->setStoredValue(contractor.key);
    row(Item::Name)->setValue(contractor.name);
    // The address as stored; an empty one shows empty and still opens.
    ProfileItem *email = row(Item::Email);
    // A missing address shows "-" and drops the tap handler, so a previous contractor's address
    // can no longer be opened from this row.
    email->setText(contractor.email ? *contractor.email : QStringLiteral("-"));
    if (contractor.email)
        email->setOnTap(
            [address = *contractor.email] { ContactLink::open(ContactLink::Kind::email, address); });
    else
        email->setOnTap({});

    ProfileItem *phone = row(Item::Phone);
    // The row hides only when the list itself is empty. A list holding just an empty number, such
    // as the form's single blank phone, keeps the row visible with no chips.
    phone->setVisible(!contractor.phones.isEmpty());
    QStringList numbers;
    for (const QString &number : contractor.phones) {
        if (!number.isEmpty())
            numbers.append(number);
    }
    phone->setActionChips(numbers,
                          [](const QString &number) { ContactLink::open(ContactLink::Kind::phone, number); });

    row(Item::Description)->setValue(contractor.description);
    row(Item::Currency)->setStoredValue(contractor.defaultCurrency);
    // A missing archived flag counts as active: the green check with the active text.
    const bool passive = contractor.archived.value_or(false);
    const AppLocale locale;
    ProfileItem *archive = row(Item::Archive);
    archive->setIcon(passive ? Glyph::Archive : Glyph::CheckCircle, passive ? kRed : MaterialColor::Green);
    archive->setText(passive ? locale.getLang(QStringLiteral("Pasif"), QStringLiteral("L347"))
                             : locale.getLang(QStringLiteral("Aktif"), QStringLiteral("L21")),
                     passive ? kRed : MaterialColor::Green);
}

void ContractorProfileWidget::retranslate()
{
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setLabel(labelText(Item(it.key())));
    if (m_edit) {
        m_edit->setToolTip(
            AppLocale().getLang(QStringLiteral("Yükleniciyi Düzenle"), QStringLiteral("L600")));
        m_edit->setAccessibleName(m_edit->toolTip());
    }
    // Values are refilled too, because the archive status text is itself translated.
    showValues();
}
