/*
 * Lays the category chips out in one row inside a sideways scroll area and keeps the single
 * selected value. A chip's tapped signal (keyboard) and its InkWrapper callback (pointer) both go
 * through tap. tap marks just the chips with that value and calls the owner's callback. The first
 * report of the starting value waits for the first show. The mouse wheel drives a short eased
 * animation of the horizontal scroll bar rather than moving it at once.
 */
#include "accounts/expense_selection_widget.h"

#include "accounts/expense_chip.h"
#include "records/expense_category.h"
#include "shell/controls/ink_wrapper.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr int kSideSpace = 8;
constexpr int kWheelStep = 120; // pixels per wheel notch
constexpr int kScrollMs = 200;

} // namespace

// When no initial value is given, expenseCategories() must not be empty, since its first entry is
// read.
ExpenseSelectionWidget::ExpenseSelectionWidget(Callback onSelected,
                                               const std::optional<QString> &initialValue, QWidget *parent)
    : QScrollArea(parent), m_onSelected(std::move(onSelected)),
      m_selected(initialValue.value_or(expenseCategories().first().value))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps the size adjustSize gives it, so a row wider than the view scrolls instead
    // of being squeezed.
    setWidgetResizable(false);

    auto *strip = new QWidget(this);
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(kSideSpace, 0, kSideSpace, 0);
    row->setSpacing(2 * kSideSpace);
    for (const ExpenseCategory &category : expenseCategories()) {
        auto *chip = new ExpenseChip(category);
        chip->setSelected(category.value == m_selected);
        const QString value = category.value;
        connect(chip, &ExpenseChip::tapped, this, [this, value] { tap(value); });
        row->addWidget(new InkWrapper(
            chip, [this, value] { tap(value); }, strip));
        m_chips.append(chip);
    }
    strip->adjustSize();
    setWidget(strip);
    viewport()->setAutoFillBackground(false);
    // The height leaves room for the horizontal scroll bar under the chips, plus 4 pixels.
    setMinimumHeight(ExpenseChip::kHeight + horizontalScrollBar()->sizeHint().height() + 4);

    m_scroll.setEasingCurve(QEasingCurve::OutCubic);
    m_scroll.setDuration(kScrollMs);
    connect(&m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &x) { horizontalScrollBar()->setValue(x.toInt()); });
}

ExpenseChip *ExpenseSelectionWidget::chip(const QString &value) const
{
    for (ExpenseChip *chip : m_chips)
        if (chip->value() == value)
            return chip;
    return nullptr;
}

void ExpenseSelectionWidget::tap(const QString &value)
{
    m_selected = value;
    for (ExpenseChip *chip : m_chips)
        chip->setSelected(chip->value() == value);
    if (m_onSelected)
        m_onSelected(value);
}

// The first report waits for the first frame, so that the owner hears of the choice once it shows.
void ExpenseSelectionWidget::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_reported)
        return;
    m_reported = true;
    QTimer::singleShot(0, this, [this] {
        if (m_onSelected)
            m_onSelected(m_selected);
    });
}

void ExpenseSelectionWidget::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // A vertical wheel also scrolls sideways when there is no horizontal delta.
    const int notches = delta.x() != 0 ? delta.x() : delta.y();
    if (notches == 0)
        return QScrollArea::wheelEvent(event);
    QScrollBar *bar = horizontalScrollBar();
    const int from = bar->value();
    // While an animation runs, the new target builds on its end value, so quick notches add up.
    // From 100, one notch (delta -120) aims at 220; a second notch before the animation ends aims
    // at 340, clamped to the bar's range.
    const int base = m_scroll.state() == QAbstractAnimation::Running ? m_scroll.endValue().toInt() : from;
    const int to = qBound(bar->minimum(), base - notches * kWheelStep / 120, bar->maximum());
    m_scroll.stop();
    // Starting from the bar's current value lets a restarted animation carry on without a jump.
    m_scroll.setStartValue(from);
    m_scroll.setEndValue(to);
    m_scroll.start();
    event->accept();
}
