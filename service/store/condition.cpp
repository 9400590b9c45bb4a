/*
 * Parses the query language into Condition trees, binds variables and tests records against them.
 * ConditionParser walks the text once by recursive descent with a single cursor, building And, Or
 * and Compare nodes. bound then replaces each @variable with a value from the request. matches
 * evaluates the tree on one record using compare, which orders values by type before value. The
 * service's own trees come from comparison, allOf, anyOf and memberOf instead of text. Every
 * failure is thrown as a bad_query ServiceError.
 */
#include "store/condition.h"

#include "protocol/service_error.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Caps on text size and parenthesis nesting. Depth rises only at "(", so a long flat chain of AND
// and OR does not count against it.
constexpr qsizetype MaxTextLength = 8192;
constexpr int MaxDepth = 32;

[[noreturn]] void fail(const QString &why)
{
    throw ServiceError(ErrorCode::BadQuery, why);
}

bool isIdentifierStart(QChar c)
{
    // ASCII only; any other letter ends an identifier.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9');
}

int typeRank(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return 0;
    case QJsonValue::Bool:
        return 1;
    case QJsonValue::Double:
        return 2;
    case QJsonValue::String:
        return 3;
    case QJsonValue::Array:
        return 4;
    case QJsonValue::Object:
        return 5;
    }
    return 0;
}

QByteArray compactText(const QJsonValue &v)
{
    // Lists and objects compare by their compact JSON text, which gives a byte order, not a
    // numeric or structural one.
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace

// Recursive descent over the condition text:
//   or         := and ("OR" and)*
//   and        := primary ("AND" primary)*
//   primary    := "(" or ")" | comparison
//   comparison := "r." identifier operator operand
//   operand    := "@" name | true | false | null | number | quoted string
class ConditionParser
{
public:
    // Holds a reference to text, so the parser must not outlive the string; Condition::parse uses
    // it within one call.
    explicit ConditionParser(const QString &text) : m_text(text) {}

    Condition parseAll()
    {
        if (m_text.size() > MaxTextLength)
            fail(QStringLiteral("condition too long"));
        Condition result = parseOr(0);
        skipSpace();
        // Anything left after the outermost expression, such as a stray ")", is an error reported
        // with its offset.
        if (m_pos != m_text.size())
            fail(QStringLiteral("unexpected text at %1").arg(m_pos));
        return result;
    }

private:
    Condition parseOr(int depth)
    {
        // OR binds looser than AND, so a AND b OR c parses as (a AND b) OR c.
        return parseChain(depth, Condition::Kind::Or, u"OR", [this](int d) { return parseAnd(d); });
    }

    Condition parseAnd(int depth)
    {
        return parseChain(depth, Condition::Kind::And, u"AND", [this](int d) { return parsePrimary(d); });
    }

    template<typename Next>
    Condition parseChain(int depth, Condition::Kind kind, QStringView keyword, Next next)
    {
        QList<Condition> parts{next(depth)};
        while (takeKeyword(keyword))
            parts.append(next(depth));
        // A chain of one is returned unwrapped, so a single comparison stays a Compare node rather
        // than a one-child And.
        if (parts.size() == 1)
            return parts.takeFirst();
        Condition c;
        c.m_kind = kind;
        c.m_children = std::move(parts);
        return c;
    }

    Condition parsePrimary(int depth)
    {
        skipSpace();
        if (take(u'(')) {
            // The depth check comes after "(" is consumed at the current depth, so 32 nested
            // levels pass and the 33rd fails.
            if (depth >= MaxDepth)
                fail(QStringLiteral("condition nested too deeply"));
            Condition inner = parseOr(depth + 1);
            skipSpace();
            if (!take(u')'))
                fail(QStringLiteral("missing ) at %1").arg(m_pos));
            return inner;
        }
        return parseComparison();
    }

    Condition parseComparison()
    {
        // No space may appear inside "r." or before the field; space before "r." was already
        // skipped by parsePrimary.
        if (!m_text.mid(m_pos).startsWith(u"r."))
            fail(QStringLiteral("expected r.<field> at %1").arg(m_pos));
        m_pos += 2;
        Condition c;
        c.m_kind = Condition::Kind::Compare;
        c.m_field = identifier();
        if (c.m_field.isEmpty())
            fail(QStringLiteral("expected a field name at %1").arg(m_pos));
        c.m_op = parseOperator();
        parseOperand(c);
        return c;
    }

    Condition::Op parseOperator()
    {
        skipSpace();
        // Two-character operators are tried first, so "<=" is never read as "<" followed by a
        // stray "=".
        static const std::pair<QStringView, Condition::Op> ops[] = {
            {u"==", Condition::Op::Equal},     {u"!=", Condition::Op::NotEqual},
            {u"<=", Condition::Op::LessEqual}, {u">=", Condition::Op::GreaterEqual},
            {u"<", Condition::Op::Less},       {u">", Condition::Op::Greater},
        };
        for (const auto &[token, op] : ops) {
            if (QStringView(m_text).mid(m_pos).startsWith(token)) {
                m_pos += token.size();
                return op;
            }
        }
        fail(QStringLiteral("expected a comparison operator at %1").arg(m_pos));
    }

    void parseOperand(Condition &c)
    {
        skipSpace();
        if (take(u'@')) {
            c.m_variable = identifier();
            if (c.m_variable.isEmpty())
                fail(QStringLiteral("expected a variable name at %1").arg(m_pos));
            return;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == u'"' || m_text[m_pos] == u'\'')) {
            c.m_value = quoted();
            return;
        }
        const QString word = identifier();
        // A word after the operator must be true, false or null. An empty word means the operand
        // does not start with a letter and is read as a number.
        if (word == u"true" || word == u"false")
            c.m_value = word == u"true";
        else if (word == u"null")
            c.m_value = QJsonValue::Null;
        else if (word.isEmpty())
            c.m_value = number();
        else
            fail(QStringLiteral("unexpected word %1").arg(word));
    }

    QJsonValue number()
    {
        const qsizetype start = m_pos;
        // Accepts a leading minus, digits, dots, e or E, and a sign right after e. The gathered
        // text is then checked by conversion, so "1.2.3" is collected and then rejected.
        auto isNumberChar = [this, start](qsizetype i) {
            const QChar c = m_text[i];
            const bool exponentSign = (c == u'+' || c == u'-') && i > 0 && m_text[i - 1].toLower() == u'e';
            return c.isDigit() || c == u'.' || c.toLower() == u'e' || exponentSign ||
                   (c == u'-' && i == start);
        };
        while (m_pos < m_text.size() && isNumberChar(m_pos))
            ++m_pos;
        const QStringView text = QStringView(m_text).mid(start, m_pos - start);
        bool ok = false;
        // A whole number stays exact (beyond 2^53 a double would round it).
        if (const qint64 whole = text.toLongLong(&ok); ok)
            return QJsonValue(whole);
        // Texts such as "2.5" or "1e3" fall through to a double. An empty or malformed text fails
        // both conversions and is rejected.
        const double value = text.toDouble(&ok);
        if (!ok || m_pos == start)
            fail(QStringLiteral("expected an operand at %1").arg(start));
        return value;
    }

    QString quoted()
    {
        // Either quote opens a text and only the same quote closes it. A backslash takes the next
        // character as is, so \" gives a quote and \n gives the letter n.
        const QChar quote = m_text[m_pos++];
        QString out;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos++];
            if (c == quote)
                return out;
            if (c == u'\\') {
                if (m_pos >= m_text.size())
                    break;
                out += m_text[m_pos++];
            } else {
                out += c;
            }
        }
        fail(QStringLiteral("unterminated text"));
    }

    QString identifier()
    {
        // Returns an empty text when the next character cannot start an identifier, which callers
        // use to detect a missing name.
        const qsizetype start = m_pos;
        if (m_pos < m_text.size() && isIdentifierStart(m_text[m_pos])) {
            while (m_pos < m_text.size() && isIdentifierPart(m_text[m_pos]))
                ++m_pos;
        }
        return m_text.mid(start, m_pos - start);
    }

    bool takeKeyword(QStringView keyword)
    {
        skipSpace();
        const QStringView rest = QStringView(m_text).mid(m_pos);
        // Keywords match in any case, and a following identifier character rejects them, so "ORx"
        // or "ANDROID" is not taken as a keyword.
        if (!rest.startsWith(keyword, Qt::CaseInsensitive))
            return false;
        if (rest.size() > keyword.size() && isIdentifierPart(rest[keyword.size()]))
            return false;
        m_pos += keyword.size();
        return true;
    }

    bool take(QChar c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
};

Condition Condition::parse(const QString &text)
{
    return ConditionParser(text).parseAll();
}

Condition Condition::bound(const QJsonObject &vars) const
{
    // Binding works on a copy and leaves this tree unchanged, so one parsed condition can be bound
    // to several sets of variables.
    Condition c = *this;
    if (m_kind != Kind::Compare) { // a membership test holds its values already
        for (Condition &child : c.m_children)
            child = child.bound(vars);
        return c;
    }
    // A literal operand has a null variable name and is kept as it is.
    if (m_variable.isNull())
        return c;
    const auto it = vars.constFind(m_variable);
    if (it == vars.constEnd())
        fail(QStringLiteral("undeclared variable @%1").arg(m_variable));
    // Only single values bind. With vars {"id": "x1"}, r._from == @id becomes r._from == "x1".
    if (it->isArray() || it->isObject())
        fail(QStringLiteral("variable @%1 must be a single value").arg(m_variable));
    c.m_value = *it;
    c.m_variable.clear();
    return c;
}

bool Condition::matches(const QJsonObject &record) const
{
    switch (m_kind) {
    case Kind::And:
        return std::all_of(m_children.begin(), m_children.end(),
                           [&](const Condition &c) { return c.matches(record); });
    case Kind::Or:
        return std::any_of(m_children.begin(), m_children.end(),
                           [&](const Condition &c) { return c.matches(record); });
    case Kind::In: {
        // A membership test holds only for text members; a missing member or a number never
        // matches.
        const QJsonValue member = record.value(m_field);
        return member.isString() && m_texts.contains(member.toString());
    }
    case Kind::Compare:
        break;
    }
    // Every operator works from the one three-way order, so r.x < 5 also holds for a missing
    // member or a boolean, which rank below numbers.
    const int order = compare(record.value(m_field), m_value);
    switch (m_op) {
    case Op::Equal:
        return order == 0;
    case Op::NotEqual:
        return order != 0;
    case Op::Less:
        return order < 0;
    case Op::LessEqual:
        return order <= 0;
    case Op::Greater:
        return order > 0;
    case Op::GreaterEqual:
        return order >= 0;
    }
    return false;
}

Condition Condition::comparison(const QString &field, Op op, const QJsonValue &value)
{
    Condition c;
    c.m_kind = Kind::Compare;
    c.m_field = field;
    c.m_op = op;
    c.m_value = value;
    return c;
}

Condition Condition::allOf(QList<Condition> children)
{
    Condition c;
    c.m_kind = Kind::And;
    c.m_children = std::move(children);
    return c;
}

Condition Condition::anyOf(QList<Condition> children)
{
    Condition c;
    c.m_kind = Kind::Or;
    c.m_children = std::move(children);
    return c;
}

Condition Condition::memberOf(const QString &field, QSet<QString> texts)
{
    Condition c;
    c.m_kind = Kind::In;
    c.m_field = field;
    c.m_texts = std::move(texts);
    return c;
}

int Condition::compare(const QJsonValue &a, const QJsonValue &b)
{
    const int ra = typeRank(a);
    const int rb = typeRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 1:
        return int(a.toBool()) - int(b.toBool());
    case 2: {
        // Whole numbers compare exactly, beyond 2^53 too, as the store's index compares them.
        const qint64 ia = a.toInteger(0);
        const qint64 ib = b.toInteger(0);
        if (ia == a.toInteger(1) && ib == b.toInteger(1))
            return ia < ib ? -1 : (ia > ib ? 1 : 0);
        return a.toDouble() < b.toDouble() ? -1 : (a.toDouble() > b.toDouble() ? 1 : 0);
    }
    case 3:
        // Strings compare case-sensitively by UTF-16 code units.
        return a.toString().compare(b.toString());
    case 4:
    case 5:
        return compactText(a).compare(compactText(b));
    default:
        // Two nulls or missing members compare equal.
        return 0;
    }
}
