/*
 * Shows the current user's "name" in a centred plain-text label, read once at construction.
 */
#include "app/home_placeholder.h"

#include "utils/global_state.h"

#include <QLabel>
#include <QVBoxLayout>

HomePlaceholder::HomePlaceholder(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homeFrame"));
    auto *name = new QLabel(this);
    name->setTextFormat(Qt::PlainText);
    name->setText(currentUserData().value(QStringLiteral("name")).toString());
    auto *column = new QVBoxLayout(this);
    column->addWidget(name, 0, Qt::AlignCenter);
}
