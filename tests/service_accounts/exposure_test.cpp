/*
 * Walks every body AccountSteps kept and fails on the first whose JSON has a key naming a password
 * at any depth; it depends on the other account tests having run earlier in the same process.
 */
#include "exposure_test.h"

#include "account_steps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

bool carriesPassword(const QJsonValue &value)
{
    // Arrays are searched element by element; a scalar has no members and never matches.
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        return std::any_of(list.begin(), list.end(), [](const QJsonValue &v) { return carriesPassword(v); });
    }
    if (!value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Any key containing "password" in any case matches, such as "new_password".
        if (it.key().contains(QStringLiteral("password"), Qt::CaseInsensitive) || carriesPassword(it.value()))
            return true;
    }
    return false;
}

} // namespace

void ExposureTest::nothingCarriesAPassword()
{
    const QList<QByteArray> &seen = AccountSteps::seen();
    QVERIFY(seen.size() > 50);
    int logins = 0;
    for (const QByteArray &body : seen) {
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        QVERIFY2(!carriesPassword(value), body.constData());
        // Counting bodies that mention a login id shows the check covered login records, not only
        // other replies.
        logins += body.contains("\"login/");
    }
    QVERIFY(logins > 0);
}
