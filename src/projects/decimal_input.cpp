/*
 * Provides helpers for decimal text fields. `leadingDecimal` cuts a text down to its leading
 * amount, `keepLeadingDecimal` applies that cut on every user edit, and `decimalValue` parses the
 * result.
 */
#include "projects/decimal_input.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <optional>

QString leadingDecimal(const QString &text)
{
    // The pattern is anchored at the start, and its point and decimals are optional, so a
    // half-typed "7." is kept and typing can continue.
    static const QRegularExpression amount(QStringLiteral("^\\d+\\.?\\d{0,2}"));
    const QRegularExpressionMatch match = amount.match(text);
    return match.hasMatch() ? match.captured() : QString();
}

void keepLeadingDecimal(QLineEdit *edit)
{
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // `textEdited` fires only for user edits and not for `setText`, so the reset below does not
    // trigger itself again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString kept = leadingDecimal(text);
        if (kept != text)
            edit->setText(kept);
    });
}

std::optional<double> decimalValue(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Empty or unparsable text gives no value.
    return ok ? std::optional<double>(value) : std::nullopt;
}
