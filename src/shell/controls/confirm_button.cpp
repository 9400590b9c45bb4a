/*
 * A delete control for a list row that needs two presses. A stacked layout holds the red delete
 * symbol and a red "Onayla" button, and only one of them shows at a time. The first press brings
 * up "Onayla". Pressing "Onayla" goes back to the symbol and then runs the stored action.
 * isConfirming and currentButton read which of the two is showing.
 */
#include "shell/controls/confirm_button.h"

#include "shell/controls/material_icons.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

namespace {
constexpr QRgb kRed = 0xfff44336;
} // namespace

ConfirmButton::ConfirmButton(std::function<void()> onConfirm, QWidget *parent)
    : QWidget(parent), m_onConfirm(std::move(onConfirm)), m_stack(new QStackedLayout(this)),
      m_deleteButton(new QToolButton(this)),
      m_confirmButton(
          new QPushButton(AppLocale().getLang(QStringLiteral("Onayla"), QStringLiteral("L332")), this))
{
    // The symbol uses the same red as the "Onayla" background in the style sheet below.
    m_deleteButton->setIcon(MaterialIcons::icon(Glyph::Delete, QColor::fromRgba(kRed)));
    m_deleteButton->setIconSize(QSize(24, 24));
    m_deleteButton->setAutoRaise(true);
    m_deleteButton->setCursor(Qt::PointingHandCursor);

    m_confirmButton->setCursor(Qt::PointingHandCursor);
    m_confirmButton->setStyleSheet(QStringLiteral("QPushButton { background-color: #f44336; color: white; "
                                                  "border: none; border-radius: 18px; padding: 8px 16px; "
                                                  "font-weight: 500; }"
                                                  "QPushButton:hover { background-color: #e53935; }"
                                                  "QPushButton:pressed { background-color: #d32f2f; }"));

    m_stack->setContentsMargins(0, 0, 0, 0);
    // The first widget added becomes the current one, so the row starts on the delete symbol.
    m_stack->addWidget(m_deleteButton);
    m_stack->addWidget(m_confirmButton);

    connect(m_deleteButton, &QToolButton::clicked, this,
            [this] { m_stack->setCurrentWidget(m_confirmButton); });
    connect(m_confirmButton, &QPushButton::clicked, this, [this] {
        // The button returns to the symbol before the action runs, so this step is already done if
        // the action discards the widget.
        m_stack->setCurrentWidget(m_deleteButton);
        // A copy, since the action may discard this button (and its row) while it runs.
        if (const auto action = m_onConfirm)
            action();
    });
}

bool ConfirmButton::isConfirming() const
{
    return m_stack->currentWidget() == m_confirmButton;
}

QAbstractButton *ConfirmButton::currentButton() const
{
    // The two branches have different button types; the cast gives both the common base type that
    // the function returns.
    return isConfirming() ? static_cast<QAbstractButton *>(m_confirmButton) : m_deleteButton;
}
