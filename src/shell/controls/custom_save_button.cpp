/*
 * A push button whose centred row of spinner and label animates its width between the idle and the
 * saving width. The constructor builds the row and hides the spinner. setSaving switches the
 * state, disables the button, and runs m_width from the current hint to the new natural width.
 * sizeHint reports the animated value while that animation runs, and each step calls
 * updateGeometry so the parent layout reads it again. The text comes from m_lookup, which runs
 * again on every language change.
 */
#include "shell/controls/custom_save_button.h"

#include "shell/controls/progress_spinner.h"
#include "utils/app_locale.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kSpinnerSize = 16;
constexpr int kSpinnerGap = 8;
constexpr int kHorizontalPadding = 22;
constexpr int kHeight = 40;

QString saveText()
{
    return AppLocale().getLang(QStringLiteral("Kaydet"), QStringLiteral("L266"));
}
} // namespace

CustomSaveButton::CustomSaveButton(std::function<void()> onSave, QWidget *parent)
    : QPushButton(parent), m_lookup(&saveText),
      m_spinner(new ProgressSpinner(kSpinnerSize, 2, Qt::white, this)), m_label(new QLabel(saveText(), this))
{
    setProperty("variant", QStringLiteral("filled"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(m_label->text());

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kHorizontalPadding, 0, kHorizontalPadding, 0);
    layout->setSpacing(kSpinnerGap);
    layout->addStretch();
    layout->addWidget(m_spinner);
    layout->addWidget(m_label);
    layout->addStretch();
    m_spinner->hide();

    m_width.setDuration(300);
    m_width.setEasingCurve(QEasingCurve::InOutCubic);
    // Each step makes the layout ask sizeHint again; without this the button would keep its old
    // width until something else relaid it.
    connect(&m_width, &QVariantAnimation::valueChanged, this, [this] { updateGeometry(); });

    if (onSave)
        connect(this, &QPushButton::clicked, this, [onSave = std::move(onSave)] { onSave(); });
    lang().listen(this, [this] { showLabel(); });
}

void CustomSaveButton::setLabel(std::function<QString()> lookup)
{
    m_lookup = std::move(lookup);
    showLabel();
}

QString CustomSaveButton::label() const
{
    return m_label->text();
}

void CustomSaveButton::showLabel()
{
    m_label->setText(m_lookup());
    setAccessibleName(m_label->text());
    updateGeometry();
}

void CustomSaveButton::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    // The width is read before m_saving changes, so a run cut off halfway starts from its current
    // animated width and does not jump.
    const int from = sizeHint().width();
    m_saving = saving;
    setEnabled(!saving);
    m_spinner->setVisible(saving);
    m_width.stop();
    m_width.setStartValue(from);
    m_width.setEndValue(naturalWidth());
    m_width.start();
}

bool CustomSaveButton::isSpinnerShown() const
{
    return m_spinner->isVisibleTo(this);
}

int CustomSaveButton::naturalWidth() const
{
    const int text = m_label->sizeHint().width();
    // For example, text 60 wide gives 44 + 60 = 104 when idle and 104 + 16 + 8 = 128 while saving.
    return 2 * kHorizontalPadding + text + (m_saving ? kSpinnerSize + kSpinnerGap : 0);
}

QSize CustomSaveButton::sizeHint() const
{
    // Only a running animation overrides the natural width; once it stops, the hint is computed
    // from the current state.
    const bool animating = m_width.state() == QAbstractAnimation::Running;
    return {animating ? m_width.currentValue().toInt() : naturalWidth(), kHeight};
}
