#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

// A condition of the query language, such as
//   (r.date >= @startdate) AND (r._from == @employeid OR r._to == @employeid)
// parsed into a tree. Comparisons read one member of a record ("r.<field>") and compare it with
// a literal or a variable. A missing member compares as null, and values compare by type first
// (null < booleans < numbers < strings < lists and objects), then by value.
//
// The service builds its own conditions as trees, without the text and its length limit: a set
// membership test ("r._from is one of these ids") holds any number of values.
class Condition
{
public:
    enum class Kind { And, Or, Compare, In };
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

    // Parses a condition text; throws ServiceError "bad_query" on any syntax error.
    static Condition parse(const QString &text);

    // A copy in which every variable is replaced by its value from vars. Throws "bad_query" for
    // an undeclared variable or one whose value is a list or an object.
    Condition bound(const QJsonObject &vars) const;

    // True when record satisfies this (bound) condition.
    bool matches(const QJsonObject &record) const;

    Kind kind() const { return m_kind; }
    const QList<Condition> &children() const { return m_children; }
    const QString &field() const { return m_field; }
    Op op() const { return m_op; }
    // The operand of a bound comparison.
    const QJsonValue &value() const { return m_value; }
    // The texts of a membership test.
    const QSet<QString> &texts() const { return m_texts; }

    static Condition comparison(const QString &field, Op op, const QJsonValue &value);
    static Condition allOf(QList<Condition> children);
    static Condition anyOf(QList<Condition> children);
    // Holds when the member is a text equal to one of texts.
    static Condition memberOf(const QString &field, QSet<QString> texts);

    // Orders two JSON values by type first, then by value: negative, zero or positive.
    static int compare(const QJsonValue &a, const QJsonValue &b);

private:
    friend class ConditionParser;

    Kind m_kind = Kind::And;
    QList<Condition> m_children;
    QString m_field;
    Op m_op = Op::Equal;
    QString m_variable; // set while the operand is a variable
    QJsonValue m_value;
    QSet<QString> m_texts; // of a membership test
};
