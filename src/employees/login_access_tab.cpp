/*
 * Stacks the list of a LoginAccessModel with an empty-list note, shows the note whenever the model
 * has no rows, and puts an add button below. Adding, and removing through a row's button or the
 * Delete or Backspace key, only call the given callbacks with the row's id. The rows change once
 * the id list does, which resets the model and reruns showRows. Theme and language changes rerun
 * retranslate to refresh texts and colours.
 */
#include "employees/login_access_tab.h"

#include "employees/login_access_delegate.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

LoginAccessTab::LoginAccessTab(LoginAccessModel::Kind kind, ObservableList<QString> &ids,
                               std::function<void()> onAdd, std::function<void(const QString &)> onRemove,
                               QWidget *parent)
    : QWidget(parent), m_kind(kind), m_model(new LoginAccessModel(kind, ids, this)),
      m_onRemove(std::move(onRemove)), m_stack(new QStackedWidget(this)), m_list(new QListView(m_stack)),
      m_empty(new QLabel(m_stack)), m_add(new QPushButton(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);

    // Owned by the list; its removeRequested is passed on to onRemove.
    auto *delegate = new LoginAccessDelegate(m_list);
    m_list->setModel(m_model);
    m_list->setItemDelegate(delegate);
    // Every row reports the same size hint, so uniform sizes hold.
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    // Lets the view receive mouse moves while no button is pressed.
    m_list->setMouseTracking(true);
    // No selection is drawn, but the current index still moves with the keyboard, and Delete
    // handling uses it.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The list's key presses pass through eventFilter first.
    m_list->installEventFilter(this);
    connect(delegate, &LoginAccessDelegate::removeRequested, this,
            [this](const QString &id) { m_onRemove(id); });

    QFont italic = m_empty->font();
    italic.setItalic(true);
    m_empty->setFont(italic);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(24, 0, 24, 0);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_empty);
    column->addWidget(m_stack, 1);

    m_add->setMinimumHeight(44);
    m_add->setCursor(Qt::PointingHandCursor);
    // onAdd is moved into the lambda, which keeps it for as long as the connection lasts.
    connect(m_add, &QPushButton::clicked, this, [onAdd = std::move(onAdd)] { onAdd(); });
    column->addWidget(m_add);

    // The model changes only by reset, so this is the one signal that can change the row count.
    connect(m_model, &QAbstractItemModel::modelReset, this, &LoginAccessTab::showRows);
    // A theme change reruns retranslate, which recolours the note and the add icon.
    connect(&Theme::instance(), &Theme::changed, this, &LoginAccessTab::retranslate);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showRows();
}

void LoginAccessTab::showRows()
{
    // The cast gives both branches of the conditional one type.
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget *>(m_empty) : m_list);
}

bool LoginAccessTab::eventFilter(QObject *watched, QEvent *event)
{
    // Delete removes the row that has the keyboard focus.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QModelIndex current = m_list->currentIndex();
        // Backspace works like Delete. With no current row the key falls through to the base
        // class.
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && current.isValid()) {
            m_onRemove(current.data(LoginAccessModel::IdRole).toString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LoginAccessTab::retranslate()
{
    const AppLocale locale;
    const ColorScheme &scheme = Theme::scheme();
    const bool employees = m_kind == LoginAccessModel::Kind::Employees;
    m_empty->setText(
        employees
            ? locale.getLang(
                  QStringLiteral("Henüz personel seçilmedi. Bu kullanıcı TÜM personelleri görebilecek."),
                  QStringLiteral("L214"))
            : locale.getLang(QStringLiteral("Henüz proje seçilmedi. Bu kullanıcı TÜM projeleri görebilecek."),
                             QStringLiteral("L215")));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    m_add->setText(employees ? locale.getLang(QStringLiteral("Personel Ekle"), QStringLiteral("L365"))
                             : locale.getLang(QStringLiteral("Proje Ekle"), QStringLiteral("L394")));
    m_add->setIcon(MaterialIcons::icon(employees ? Glyph::PersonAdd : Glyph::Add, scheme.primary, 20));
}
