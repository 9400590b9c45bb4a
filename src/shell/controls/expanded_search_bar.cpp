/*
 * Lays out a search icon beside a rounded box that holds a frameless line edit and a clear icon.
 * The box starts 0 pixels wide, and a QVariantAnimation drives its fixed width between 0 and
 * kExpandedWidth. The state changes in three ways: toggle, the focus-out filter and the clear
 * icon. Every emptying goes through emptyField, whose m_silent flag keeps onChanged from firing.
 * applyLook re-applies the icons, the colours and the placeholder on theme and language changes.
 */
#include "shell/controls/expanded_search_bar.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

ExpandedSearchBar::ExpandedSearchBar(Callbacks callbacks, const QString &hint, QWidget *parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_hint(hint), m_searchButton(new QToolButton(this)),
      m_box(new QFrame(this)), m_field(new QLineEdit(m_box)), m_clearButton(new QToolButton(m_box))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_searchButton);
    row->addWidget(m_box);

    m_searchButton->setAutoRaise(true);
    m_searchButton->setFixedSize(40, 40);
    m_searchButton->setIconSize(QSize(24, 24));
    m_searchButton->setCursor(Qt::PointingHandCursor);

    m_box->setObjectName(QStringLiteral("searchBox"));
    // A width of 0 hides the box while collapsed; only the animation's valueChanged widens it.
    m_box->setFixedSize(0, 36);
    auto *inside = new QHBoxLayout(m_box);
    inside->setContentsMargins(12, 0, 4, 0);
    inside->setSpacing(2);
    inside->addWidget(m_field, 1);
    inside->addWidget(m_clearButton);
    m_field->setFrame(false);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_clearButton->setAutoRaise(true);
    m_clearButton->setFixedSize(24, 24);
    m_clearButton->setIconSize(QSize(18, 18));
    // NoFocus leaves keyboard focus in the field when the clear icon is clicked.
    m_clearButton->setFocusPolicy(Qt::NoFocus);
    m_clearButton->setCursor(Qt::PointingHandCursor);

    m_width.setDuration(kDurationMs);
    connect(&m_width, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &width) { m_box->setFixedWidth(width.toInt()); });
    connect(m_searchButton, &QToolButton::clicked, this, &ExpandedSearchBar::toggle);
    connect(m_clearButton, &QToolButton::clicked, this, [this] {
        // Without onClear the field keeps its text. It is emptied silently, so the caller hears of
        // it through onClear, not onChanged.
        if (!m_callbacks.onClear)
            return;
        emptyField();
        m_callbacks.onClear();
    });
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_silent && m_callbacks.onChanged)
            m_callbacks.onChanged(text);
    });
    m_field->installEventFilter(this);
    connect(&Theme::instance(), &Theme::changed, this, &ExpandedSearchBar::applyLook);
    applyLook();
    lang().listen(this, [this] { applyLook(); });
}

int ExpandedSearchBar::boxWidth() const
{
    return m_box->width();
}

void ExpandedSearchBar::toggle()
{
    // The state flips first, so the animation and onToggle see the new value.
    setExpanded(!m_expanded);
    emptyField();
    if (m_callbacks.onToggle)
        m_callbacks.onToggle(m_expanded);
    if (m_expanded)
        m_field->setFocus(Qt::OtherFocusReason);
    else if (m_field->hasFocus())
        m_field->clearFocus();
}

void ExpandedSearchBar::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_width.stop();
    // Starting from the present width makes a toggle in mid-run reverse smoothly: at 120 of 200,
    // collapsing runs 120 → 0 over the full 100 ms.
    m_width.setStartValue(m_box->width());
    m_width.setEndValue(expanded ? kExpandedWidth : 0);
    m_width.start();
}

void ExpandedSearchBar::emptyField()
{
    // clear() emits textChanged at once, inside this call, so the flag must be up around it.
    m_silent = true;
    m_field->clear();
    m_silent = false;
}

bool ExpandedSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving an open, empty field collapses it and reports only onToggle(false), since there is
    // nothing to clear. The event is never consumed.
    if (watched == m_field && event->type() == QEvent::FocusOut && m_expanded && m_field->text().isEmpty()) {
        setExpanded(false);
        if (m_callbacks.onToggle)
            m_callbacks.onToggle(false);
    }
    return QWidget::eventFilter(watched, event);
}

void ExpandedSearchBar::applyLook()
{
    const ColorScheme &scheme = Theme::scheme();
    m_searchButton->setIcon(MaterialIcons::icon(Glyph::Search, scheme.onSurfaceVariant, 24));
    m_clearButton->setIcon(MaterialIcons::icon(Glyph::Clear, scheme.onSurfaceVariant, 18));
    // An empty hint falls back to the localized default placeholder.
    m_field->setPlaceholderText(
        m_hint.isEmpty() ? AppLocale().getLang(QStringLiteral("Ara..."), QStringLiteral("L39")) : m_hint);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::PlaceholderText, scheme.onSurfaceVariant);
    palette.setColor(QPalette::Text, scheme.onSurface);
    m_field->setPalette(palette);
    // The radius of 18 is half of the box's 36-pixel height, which gives round ends. The selectors
    // keep the field's own background transparent inside the box.
    m_box->setStyleSheet(QStringLiteral("#searchBox { background-color: %1; border-radius: 18px; }"
                                        "#searchField { background: transparent; border: none; }")
                             .arg(scheme.surfaceContainerHighest.name()));
}
