/*
 * Builds the bulk page's warning label from the people a DesktopWriteTalletState leaves out. Each
 * person gets one localized line chosen by the reason, with {0} replaced by the name and, for a
 * missing rate, {1} replaced by the entry's currency. showNotes caps how many lines are shown and
 * hides the label when there is nothing to show. restyle sets the text to the scheme's error
 * colour.
 */
#include "tallet/crew_notes.h"

#include "shell/style/theme.h"
#include "tallet/desktop_write_tallet_state.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

using Reason = DesktopWriteTalletState::LeftOutReason;

namespace {

QString reasonText(Reason reason, const QString &currency)
{
    const AppLocale locale;
    switch (reason) {
    case Reason::WrittenMeanwhile:
        return locale.getLang(
            QStringLiteral("{0}: bu güne talleti yazıldı, “Tallet Yazılmış” sekmesine taşındı"),
            QStringLiteral("L912"));
    case Reason::NoRate:
        return locale
            .getLang(QStringLiteral("{0}: {1} saat ücreti yok, yazılmayacak"), QStringLiteral("L913"))
            .replace(QStringLiteral("{1}"), currency);
    case Reason::Passive:
        return locale.getLang(QStringLiteral("{0}: pasif personel, yazılmayacak"), QStringLiteral("L914"));
    case Reason::NotShown:
        return locale.getLang(QStringLiteral("{0}: görme yetkiniz olmayan personel, yazılmayacak"),
                              QStringLiteral("L915"));
    case Reason::WrittenBeforeSave:
        return locale.getLang(QStringLiteral("{0}: bu güne başka yerden tallet yazılmıştı, kaydedilmedi"),
                              QStringLiteral("L916"));
    }
    // Reached only for a reason value outside the listed cases, which gives an empty line.
    return {};
}

} // namespace

CrewNotes::CrewNotes(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("crewNotes"));
    // Plain text keeps names from being read as rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QFont small = font();
    small.setPointSize(9);
    setFont(small);
    setVisible(false);
    restyle();
}

QStringList CrewNotes::lines(DesktopWriteTalletState &state)
{
    QStringList lines;
    const QString currency = state.entryCurrency();
    for (const DesktopWriteTalletState::LeftOut &person : state.leftOut()) {
        const auto employee = state.employee(person.id);
        const QString name =
            employee ? Formating().capitalize(employee->name.value_or(QString())) : person.id;
        lines.append(reasonText(person.reason, currency).replace(QStringLiteral("{0}"), name));
    }
    return lines;
}

void CrewNotes::showNotes(DesktopWriteTalletState &state)
{
    QStringList shown = lines(state);
    if (shown.size() > kMaxLines) {
        // With more than five lines, the first four stay and the fifth counts the rest: 8 lines
        // give 4 names and a count of 8 − 4 = 4.
        const qsizetype rest = shown.size() - (kMaxLines - 1);
        shown = shown.mid(0, kMaxLines - 1);
        shown.append(AppLocale()
                         .getLang(QStringLiteral("ve {0} kişi daha"), QStringLiteral("L917"))
                         .replace(QStringLiteral("{0}"), QString::number(rest)));
    }
    setText(shown.join(u'\n'));
    setVisible(!shown.isEmpty());
}

void CrewNotes::restyle()
{
    setStyleSheet(QStringLiteral("color: %1;").arg(Theme::scheme().error.name()));
}
