#include "ledger/ledger_index.h"

#include <algorithm>
#include <charconv>
#include <QJsonDocument>
#include <string_view>
#include <utility>

// The text of a month's or a day's record that keeps entries: {"build":"…","entries":[[date,
// "created_at", key, currency, units], …]}, the JSON that QJsonDocument writes for it, written and
// read here directly. A write that touches thousands of these records (an entry in each month of
// three centuries) would otherwise spend most of its time turning each entry into JSON values and
// back. Any other text (the records of months kept in days, of split days, or one written by hand)
// is read as JSON.

namespace {

void appendLedgerNumber(QByteArray &text, qint64 number)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end - digits);
}

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
void appendLedgerString(QByteArray &text, const QString &value)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const auto appendByte = [&text](char c) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            text.append('\\').append(c);
        else if (byte < 0x20)
            text.append("\\u00").append(Hex[byte >> 4]).append(Hex[byte & 15]);
        else
            text.append(c);
    };
    text.append('"');
    // Keys and currency codes are ASCII: written as they stand, without a UTF-8 copy.
    const bool ascii = std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        for (const QChar c : value)
            appendByte(char(c.unicode()));
    } else {
        for (const char c : value.toUtf8())
            appendByte(c);
    }
    text.append('"');
}

// Reads the texts written above, and nothing else: each step answers false where the text differs.
class LedgerTextReader
{
public:
    explicit LedgerTextReader(const QByteArray &text) : m_at(text.constData()), m_end(m_at + text.size()) {}

    bool atEnd() const { return m_at == m_end; }
    bool literal(std::string_view expected)
    {
        if (size_t(m_end - m_at) < expected.size() || std::string_view(m_at, expected.size()) != expected)
            return false;
        m_at += expected.size();
        return true;
    }
    bool peek(char c) const { return m_at != m_end && *m_at == c; }
    bool number(qint64 &value)
    {
        const auto [end, error] = std::from_chars(m_at, m_end, value);
        // A fraction or an exponent is JSON of another writer: left to QJsonDocument.
        if (error != std::errc() || end == m_end || *end == '.' || *end == 'e' || *end == 'E')
            return false;
        m_at = end;
        return true;
    }
    // A string without escapes; the five currency codes share one text each.
    bool string(QString &value)
    {
        if (!literal("\""))
            return false;
        const char *start = m_at;
        while (m_at != m_end && *m_at != '"') {
            if (*m_at == '\\' || static_cast<unsigned char>(*m_at) < 0x20)
                return false;
            ++m_at;
        }
        if (m_at == m_end)
            return false;
        const qsizetype size = m_at - start;
        ++m_at;
        if (size == 3) {
            for (const QString &code : MoneySum::currencies()) {
                if (code == QLatin1String(start, size)) {
                    value = code;
                    return true;
                }
            }
        }
        value = QString::fromUtf8(start, size);
        return true;
    }

private:
    const char *m_at;
    const char *m_end;
};

} // namespace

QByteArray LedgerIndex::Entries::recordText(const QString &build) const
{
    QByteArray text;
    text.reserve(32 + m_list.size() * 72);
    text.append("{\"build\":");
    appendLedgerString(text, build);
    text.append(",\"entries\":[");
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        const DayEntry &e = m_list.at(i);
        text.append(i == 0 ? "[" : ",[");
        appendLedgerNumber(text, e.date);
        text.append(',');
        appendLedgerNumber(text, e.createdAt);
        text.append(',');
        appendLedgerString(text, e.key);
        text.append(',');
        appendLedgerString(text, e.currency);
        text.append(',');
        appendLedgerNumber(text, e.units);
        text.append(']');
    }
    text.append("]}");
    return text;
}

LedgerIndex::KeptRecord LedgerIndex::KeptRecord::read(const QByteArray &text)
{
    KeptRecord record;
    LedgerTextReader reader(text);
    QList<DayEntry> list;
    const auto readEntries = [&] {
        if (!reader.literal("{\"build\":") || !reader.string(record.build) ||
            !reader.literal(",\"entries\":["))
            return false;
        while (!reader.peek(']')) {
            DayEntry e;
            if ((!list.isEmpty() && !reader.literal(",")) || !reader.literal("[") || !reader.number(e.date) ||
                !reader.literal(",") || !reader.number(e.createdAt) || !reader.literal(",") ||
                !reader.string(e.key) || !reader.literal(",") || !reader.string(e.currency) ||
                !reader.literal(",") || !reader.number(e.units) || !reader.literal("]"))
                return false;
            list.append(std::move(e));
        }
        return reader.literal("]}") && reader.atEnd();
    };
    if (readEntries()) {
        record.entries = Entries::fromOrdered(std::move(list));
        return record;
    }
    record.build.clear();
    record.json = QJsonDocument::fromJson(text).object();
    record.build = record.json.value("build").toString();
    return record;
}

LedgerIndex::Entries LedgerIndex::KeptRecord::takeEntries()
{
    if (entries)
        return std::move(*std::exchange(entries, std::nullopt));
    return Entries::fromStored(json.value("entries").toArray());
}
