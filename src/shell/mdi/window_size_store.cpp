/*
 * Reads and writes a form type's last window size as JSON text in the local preference store,
 * writing each number with a fraction part.
 */
#include "shell/mdi/window_size_store.h"

#include "utils/local_db.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A number as JSON, always with a fraction part ("700.0").
QString jsonNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    // Integral values get ".0", so 700 becomes "700.0"; "700.5" and exponent forms such as "1e+20"
    // stay as they are.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

std::optional<QSizeF> WindowSizeStore::read(const QString &formType)
{
    const QString text = LocalDB::instance().store().value(formType).toString();
    if (text.isEmpty() || text == QStringLiteral("0"))
        return std::nullopt;
    const QJsonObject size = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue height = size.value(QStringLiteral("height"));
    const QJsonValue width = size.value(QStringLiteral("width"));
    // A missing key, a non-numeric value, or text that is not a JSON object leaves a value that is
    // not a double, so nothing is returned.
    if (!height.isDouble() || !width.isDouble())
        return std::nullopt;
    return QSizeF(width.toDouble(), height.toDouble());
}

void WindowSizeStore::write(const QString &formType, const QSizeF &size)
{
    QSettings &store = LocalDB::instance().store();
    store.setValue(formType, QStringLiteral("{\"height\":%1,\"width\":%2}")
                                 .arg(jsonNumber(size.height()), jsonNumber(size.width())));
    store.sync();
    if (store.status() != QSettings::NoError)
        qDebug().noquote() << "Hata:" << store.status();
}
