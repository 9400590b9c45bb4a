/*
 * Turns a service error value into text and shows the program's error toasts through the notifier.
 * errorText renders any JSON type as text, and errorCode cuts that text at the first "|".
 * refusalText looks the code up in the language table and falls back to a Turkish table read once
 * from the resources. Both offline toasts also ask the push channel to watch the service.
 */
#include "server/request_report.h"

#include "server/notifier.h"
#include "server/push_channel.h"
#include "utils/app_locale.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace RequestReport {

QString errorText(const QJsonValue &error)
{
    switch (error.type()) {
    case QJsonValue::String:
        return error.toString();
    case QJsonValue::Bool:
        return error.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // FloatingPointShortest gives the shortest text that reads back to the same double, so 3.0
        // becomes "3" and 0.5 becomes "0.5".
        return QString::number(error.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(error.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(error.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    // Null and a missing member both give the text "null".
    return QStringLiteral("null");
}

QString errorCode(const QJsonValue &error)
{
    const QString text = errorText(error);
    // indexOf returns -1 when there is no "|", and left(-1) returns the whole string. So
    // "conflict|x" gives "conflict", and "denied" gives "denied".
    return text.left(text.indexOf(QLatin1Char('|')));
}

namespace {

// The Turkish table as built into the program: the texts of the service's error codes.
const QHash<QString, QString> &builtInTurkish()
{
    // Built on first use. A missing or unparsable file gives an empty table, and non-string
    // entries are left out; neither case raises an error.
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> table;
        QFile file(QStringLiteral(":/assets/locale/tr_TR.json"));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonObject entries = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (it->isString())
                    table.insert(it.key(), it->toString());
            }
        }
        return table;
    }();
    return texts;
}

} // namespace

QString refusalText(const QJsonValue &error)
{
    const QString code = errorCode(error);
    // The whole error text is passed to getLang as the fallback, which is how the check below can
    // tell that the code had no entry.
    const QString text = AppLocale().getLang(errorText(error), code);
    // The table has no text for the code when the lookup gives the error text back.
    return text == errorText(error) ? builtInTurkish().value(code, text) : text;
}

void showErrorReply(const QJsonValue &error)
{
    notifier().error(refusalText(error), AppLocale().getLang(QStringLiteral("Hata"), QStringLiteral("L208")),
                     errorCode(error));
}

QString unknownFailureText()
{
    return AppLocale().getLang(QStringLiteral("Bilinmeyen bir hata oluştu"), QStringLiteral("L69"));
}

void showFailure(const QString &text)
{
    // The empty third argument leaves the toast without a code under it, unlike showErrorReply.
    notifier().error(text, kOopsTitle, {});
}

QString unreachableText()
{
    return AppLocale().getLang(QStringLiteral("Sunucuya ulaşılamıyor; bağlantı gelince tekrar deneyin"),
                               QStringLiteral("L830"));
}

namespace {

void showAway(const QString &text)
{
    notifier().unreachable(text, AppLocale().getLang(QStringLiteral("Çevrimdışı"), QStringLiteral("L831")));
    // Every offline toast, from showUnreachable and showUnsureWrite alike, also calls watchService
    // on the push channel.
    socketChannel().watchService();
}

} // namespace

void showUnreachable()
{
    showAway(unreachableText());
}

void showUnsureWrite()
{
    showAway(AppLocale().getLang(
        QStringLiteral("Bağlantı yanıt gelmeden koptu; kaydın saklanıp saklanmadığı öğrenilemedi. Sunucu "
                       "yanıt verince kayıtlar sunucudaki hâliyle görünür; aynı kaydı yeniden "
                       "kaydetmek onu ikinci kez eklemez."),
        QStringLiteral("L942")));
}

void showUnknownError(const QString &title)
{
    notifier().error(
        AppLocale().getLang(QStringLiteral("Bilinmeyen bir hata oluştu."), QStringLiteral("L70")), title, {});
}

} // namespace RequestReport
