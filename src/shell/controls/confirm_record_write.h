#pragma once

#include <QJsonObject>
#include <QString>

class CustomConfirmDialog;
class QWidget;

// A confirmation that stores one whole record on "Kaydet": "record.new" with `collection` and
// `record`. The dialog closes once the service has stored it and stays open when the write is
// refused (the request shows its own toast); the lists change only with the service's push.
// Takes `content`; returns the dialog.
CustomConfirmDialog *confirmRecordWrite(const QString &title, const QString &message, QWidget *content,
                                        const QString &collection, const QJsonObject &record);
