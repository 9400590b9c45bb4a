/*
 * Modal picker dialog that lists entries from a SourceSelectState it holds by reference, so the
 * state must outlive the dialog. The search field and, for the all type, a strip of kind chips
 * write into that state and call refilter. showVisible then copies the state's visibleList into
 * the model, shows a no-results label in place of the list when it is empty, and restyles the
 * chips. Tapping or activating a row accepts the dialog and hands the entry to the callback only
 * once. A search text and chosen kind already in the state are shown when the dialog opens.
 */
#include "shell/controls/source_select_dialog.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/search_list_keys.h"
#include "shell/controls/source_list_model.h"
#include "shell/controls/source_row_delegate.h"
#include "shell/style/theme.h"
#include "utils/app_colors.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Chip positions are one higher than the kinds: 0 is the all chip in the primary colour, and 1 to
// 4 follow the enum, so 3 is projects.
QColor chipColour(int chip)
{
    switch (chip) {
    case 1:
        return QColor::fromRgba(employeeTabColor);
    case 2:
        return QColor::fromRgba(accountingTabColor);
    case 3:
        return QColor::fromRgba(projectsTabColor);
    case 4:
        return QColor::fromRgba(contractorsTabColor);
    default:
        return Theme::scheme().primary;
    }
}

} // namespace

QString SourceSelectDialog::titleFor(SourceListType type)
{
    const AppLocale locale;
    switch (type) {
    case SourceListType::employees:
        return locale.getLang(QStringLiteral("Personel Seç"), QStringLiteral("L373"));
    case SourceListType::accounts:
        return locale.getLang(QStringLiteral("Hesap Seç"), QStringLiteral("L225"));
    case SourceListType::projects:
        return locale.getLang(QStringLiteral("Proje Seç"), QStringLiteral("L403"));
    case SourceListType::projectcontractors:
        return locale.getLang(QStringLiteral("Proje ve Yüklenici Seç"), QStringLiteral("L408"));
    // The all type falls through to the generic title below.
    case SourceListType::all:
        break;
    }
    return locale.getLang(QStringLiteral("Kaynak Seç"), QStringLiteral("L268"));
}

SourceSelectDialog::SourceSelectDialog(SourceListType type, SourceSelectState &state,
                                       std::function<void(const SourceEntry &)> onTap, QWidget *parent)
    : QDialog(parent), m_type(type), m_state(state), m_onTap(std::move(onTap)), m_search(new QLineEdit(this)),
      m_stack(new QStackedWidget(this)), m_list(new QListView(m_stack)), m_empty(new QLabel(m_stack)),
      m_model(new SourceListModel(this))
{
    const AppLocale locale;
    setModal(true);
    setWindowTitle(titleFor(type));
    setFixedSize(450, 600);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *title = new QLabel(titleFor(type), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    column->addWidget(title);

    m_search->setPlaceholderText(locale.getLang(QStringLiteral("Ara..."), QStringLiteral("L39")));
    m_search->addAction(MaterialIcons::icon(Glyph::Search, Theme::scheme().onSurfaceVariant, 20),
                        QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);
    // The saved text is set before the textChanged connection below, so restoring it triggers no
    // refilter here.
    m_search->setText(m_state.searchText);
    column->addWidget(m_search);

    if (type == SourceListType::all) {
        auto *scroller = new QScrollArea(this);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setFixedHeight(56);
        auto *strip = new QWidget(scroller);
        auto *chips = new QHBoxLayout(strip);
        chips->setContentsMargins(8, 4, 8, 12);
        chips->setSpacing(8);
        const QStringList names{
            locale.getLang(QStringLiteral("Tümü"), QStringLiteral("L528")),
            locale.getLang(QStringLiteral("Personel"), QStringLiteral("L358")),
            locale.getLang(QStringLiteral("Hesaplar"), QStringLiteral("L228")),
            locale.getLang(QStringLiteral("Projeler"), QStringLiteral("L413")),
            locale.getLang(QStringLiteral("Proje Yüklenicileri"), QStringLiteral("L409"))};
        for (int i = 0; i < names.size(); ++i) {
            auto *chip = new QPushButton(names[i], strip);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setFixedHeight(32);
            chips->addWidget(chip);
            m_chips.append(chip);
            // Chip i stands for kind i - 1 and chip 0 for no kind: chip 2 chooses accounts.
            const std::optional<SourceListType> kind =
                i == 0 ? std::nullopt : std::optional<SourceListType>(SourceListType(i - 1));
            connect(chip, &QPushButton::clicked, this, [this, kind] {
                // Choosing the chosen chip again clears it.
                choose(kind && m_state.chosenType == kind ? std::nullopt : kind);
            });
        }
        chips->addStretch(1);
        scroller->setWidget(strip);
        column->addWidget(scroller);
    }

    m_list->setModel(m_model);
    m_list->setItemDelegate(new SourceRowDelegate(m_list));
    // Every row has the delegate's fixed height, so the view can skip measuring each one.
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_empty->setText(locale.getLang(QStringLiteral("Sonuç Bulunamadı"), QStringLiteral("L479")));
    m_empty->setAlignment(Qt::AlignCenter);
    // The empty message takes the palette's highlight colour, which is read once when the dialog
    // is built.
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(palette().color(QPalette::Highlight).name()));
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.searchText = text;
        m_state.refilter();
        showVisible();
    });
    // Both signals lead to tap, so pressing Enter on a row or clicking it once picks that entry.
    connect(m_list, &QListView::activated, this, &SourceSelectDialog::tap);
    connect(m_list, &QListView::clicked, this, &SourceSelectDialog::tap);
    leadSearchIntoList(m_search, m_list);
    // The first fill uses whatever visibleList the state already holds; refilter is not called for
    // it.
    showVisible();
    m_search->setFocus();
}

QPushButton *SourceSelectDialog::chip(std::optional<SourceListType> kind) const
{
    if (m_chips.isEmpty())
        return nullptr;
    // Chips exist only for the all type; value() returns null for an index beyond the list.
    return m_chips.value(kind ? int(*kind) + 1 : 0);
}

void SourceSelectDialog::choose(std::optional<SourceListType> kind)
{
    m_state.chosenType = kind;
    m_state.refilter();
    showVisible();
}

void SourceSelectDialog::showVisible()
{
    // The whole list is reset on every change, so the view's current row does not carry over from
    // one filter to the next.
    m_model->setEntries(m_state.visibleList);
    // The cast gives both branches of the conditional the same pointer type.
    m_stack->setCurrentWidget(m_state.visibleList.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
    paintChips();
}

void SourceSelectDialog::paintChips()
{
    const ColorScheme &scheme = Theme::scheme();
    for (int i = 0; i < m_chips.size(); ++i) {
        const bool chosen = i == 0 ? !m_state.chosenType : m_state.chosenType == SourceListType(i - 1);
        QPushButton *chip = m_chips[i];
        // White on the kinds' colours; on the primary colour its own text colour, which stays
        // readable in the dark theme too.
        const QColor text = i == 0 ? scheme.onPrimary : QColor(Qt::white);
        chip->setIcon(chosen ? MaterialIcons::icon(Glyph::Check, text, 16) : QIcon());
        chip->setProperty("chosen", chosen);
        // A chosen chip is filled with its kind's colour; the other chips are transparent with an
        // outline in the theme's colours.
        chip->setStyleSheet(
            chosen ? QStringLiteral("QPushButton { background-color: %1; color: %2; border: none;"
                                    " border-radius: 8px; padding: 0 12px; }")
                         .arg(chipColour(i).name(), text.name())
                   : QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                    " border-radius: 8px; padding: 0 12px; }")
                         .arg(scheme.onSurface.name(), scheme.outline.name()));
    }
}

void SourceSelectDialog::tap(const QModelIndex &index)
{
    // A click can also count as an activation: the entry is handed over once.
    if (m_tapped || !index.isValid())
        return;
    // Set before accept and the callback, so a second signal that arrives during either one is
    // ignored.
    m_tapped = true;
    // The entry is copied before accept, so the callback receives its own value rather than a
    // reference into the model.
    const SourceEntry entry = m_model->entry(index.row());
    accept();
    if (m_onTap)
        m_onTap(entry);
}
