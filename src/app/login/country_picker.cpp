/*
 * A modal dialog that deletes itself on close and lists m_countries, one QListWidget row per
 * country, painted by CountryRowDelegate from the ISO and calling codes stored in item roles.
 * Typing in the search field hides the rows that do not match and makes the first remaining one
 * current. When no rows are left, the list is swapped for the not-found label. The search field
 * keeps focus: its event filter forwards Up and Down to the list and turns Enter into an
 * activation. Clicking or activating a row accepts the dialog and hands the ISO code to the
 * callback.
 */
#include "app/login/country_picker.h"

#include "app/login/country_row_delegate.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/glyphs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {}

CountryPicker::CountryPicker(std::function<void(const QString &isoCode)> onChosen, QWidget *parent)
    : QDialog(parent), m_countries(PhoneNumber::countries(settings().language())),
      m_onChosen(std::move(onChosen)), m_search(new QLineEdit(this)), m_stack(new QStackedWidget(this)),
      m_list(new QListWidget(m_stack)), m_empty(new QLabel(m_stack))
{
    setObjectName(QStringLiteral("countryPicker"));
    // accept() in choose closes the dialog, and with this attribute set that also deletes it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setFixedSize(400, 520);
    const AppLocale locale;
    const ColorScheme &scheme = Theme::scheme();

    m_search->setObjectName(QStringLiteral("countrySearch"));
    m_search->setPlaceholderText(locale.getLang(QStringLiteral("Ara..."), QStringLiteral("L39")));
    m_search->addAction(MaterialIcons::icon(Glyph::Search, scheme.onSurfaceVariant, 20),
                        QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumHeight(40);

    // Rows are added in m_countries order, so row i of the list is always m_countries[i]; filter
    // relies on this.
    for (const PhoneNumber::Country &country : m_countries) {
        auto *item = new QListWidgetItem(country.name, m_list);
        item->setData(CountryRowDelegate::IsoCodeRole, country.isoCode);
        item->setData(CountryRowDelegate::CallingCodeRole, country.callingCode);
    }
    m_list->setItemDelegate(new CountryRowDelegate(m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setMouseTracking(true);
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    // Row 0 starts as current so that Enter works before anything is typed.
    m_list->setCurrentRow(0);

    m_empty->setObjectName(QStringLiteral("countryNotFound"));
    m_empty->setText(locale.getLang(QStringLiteral("Sonuç Bulunamadı"), QStringLiteral("L479")));
    m_empty->setAlignment(Qt::AlignCenter);
    // The not-found text takes the palette's highlight colour.
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(palette().color(QPalette::Highlight).name()));
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(m_search);
    column->addWidget(m_stack, 1);

    connect(m_search, &QLineEdit::textChanged, this, &CountryPicker::filter);
    const auto choose = [this](QListWidgetItem *item) {
        if (!isVisible()) // a double click both clicks and activates
            return;
        const auto onChosen = m_onChosen; // the dialog goes with accept()
        // The ISO code is read before accept(), since the item goes away with the dialog.
        const QString isoCode = item->data(CountryRowDelegate::IsoCodeRole).toString();
        accept();
        onChosen(isoCode);
    };
    connect(m_list, &QListWidget::itemActivated, this, choose);
    connect(m_list, &QListWidget::itemClicked, this, choose);
    m_search->installEventFilter(this);
    m_search->setFocus();
}

QStringList CountryPicker::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_list->count(); ++row) {
        if (!m_list->item(row)->isHidden())
            names.append(m_list->item(row)->text());
    }
    return names;
}

void CountryPicker::filter(const QString &search)
{
    int first = -1;
    for (int row = 0; row < m_list->count(); ++row) {
        // Matching is left to Country::matches, applied to the untrimmed search text.
        const bool shown = m_countries[row].matches(search);
        m_list->item(row)->setHidden(!shown);
        if (shown && first < 0)
            first = row;
    }
    // With nothing shown, first stays at -1, which clears the current row, so Enter then does
    // nothing.
    m_list->setCurrentRow(first);
    m_stack->setCurrentWidget(first < 0 ? static_cast<QWidget *>(m_empty) : m_list);
}

bool CountryPicker::eventFilter(QObject *watched, QEvent *event)
{
    // From the search field, Down and Up move through the list and Enter takes its current country.
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // The key event is resent to the list so that the list's own navigation moves the
            // current row.
            QCoreApplication::sendEvent(m_list, event);
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentItem() &&
            !m_list->currentItem()->isHidden()) {
            // Emitting itemActivated directly reaches the same choose handler as a real activation
            // would.
            Q_EMIT m_list->itemActivated(m_list->currentItem());
            return true;
        }
    }
    // Other keys, and events for other objects, get the default handling.
    return QDialog::eventFilter(watched, event);
}
