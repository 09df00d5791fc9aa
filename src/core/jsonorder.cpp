// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "jsonorder.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

// A cursor that finds where the parts of one container start and end by quotes, brackets and
// commas alone. It validates nothing, so the text must already have passed the JSON parser.
class Scanner
{
public:
    explicit Scanner(const QByteArray &text)
        : m_text(text)
    {
    }

    // Opens the container `open` at the start of the text.
    bool enter(char open)
    {
        skipSpace();
        if (peek() != open)
            return false;
        ++m_pos;
        return true;
    }

    // The next part of the open container, or false at its end. `key` gets
    // the member's raw key when the container is an object.
    bool next(QByteArray *key, QByteArray &raw)
    {
        skipSpace();
        // The comma is skipped before a part and not after one, so the first part, which has none,
        // takes the same path as the rest.
        if (peek() == ',') {
            ++m_pos;
            skipSpace();
        }
        if (atEnd() || peek() == '}' || peek() == ']')
            return false;
        // The key is copied with its quotes, because decodedKey() parses it as a JSON string.
        if (key) {
            const qsizetype keyStart = m_pos;
            skipString();
            *key = m_text.mid(keyStart, m_pos - keyStart);
            skipSpace();
            if (peek() != ':')
                return false;
            ++m_pos;
            skipSpace();
        }
        const qsizetype valueStart = m_pos;
        skipValue();
        raw = m_text.mid(valueStart, m_pos - valueStart);
        // An empty value ends the walk; going on would read the same position again without
        // moving.
        return !raw.isEmpty();
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text.at(m_pos); }
    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t'))
            ++m_pos;
    }
    void skipString()
    {
        ++m_pos; // the opening quote
        while (!atEnd()) {
            const char c = m_text.at(m_pos++);
            // The byte after a backslash is passed unread, so an escaped quote does not end the
            // string. This can move the position beyond the text, which is why atEnd() compares
            // with >=.
            if (c == '\\')
                ++m_pos;
            else if (c == '"')
                return;
        }
    }
    // Leaves the position just past a string or container, or on the delimiter that ends a number
    // or word. For [1,{"a":2}],3 the depth goes 1, 2, 1, 0 and the value is [1,{"a":2}].
    void skipValue()
    {
        int depth = 0;
        while (!atEnd()) {
            const char c = peek();
            if (c == '"') {
                skipString();
                if (depth == 0)
                    return;
                // A string inside a container is jumped as a whole, so brackets and commas in it
                // do not count.
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                if (depth == 0)
                    return; // the end of the enclosing container
                if (--depth == 0) {
                    ++m_pos;
                    return;
                }
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\n' || c == '\r' || c == '\t')) {
                return;
            }
            ++m_pos;
        }
    }

    // Held by reference: the text must outlive the scanner.
    const QByteArray &m_text;
    qsizetype m_pos = 0;
};

// A QJsonDocument holds an array or an object at its top, so the bare string is wrapped in an
// array and taken out again.
QString decodedKey(const QByteArray &raw)
{
    // The parser decodes the escapes of the name.
    return QJsonDocument::fromJson('[' + raw + ']').array().at(0).toString();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of the JSON number at `from`, or -1 when the text there is none.
qsizetype numberEnd(const QByteArray &text, qsizetype from)
{
    qsizetype i = from;
    // Moves over a run of digits and tells whether there was at least one, so "-", "1." and "1e"
    // are not numbers.
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < text.size() && isDigit(text.at(i)))
            ++i;
        return i > start;
    };
    if (i < text.size() && text.at(i) == '-')
        ++i;
    if (!digits())
        return -1;
    if (i < text.size() && text.at(i) == '.') {
        ++i;
        if (!digits())
            return -1;
    }
    if (i < text.size() && (text.at(i) == 'e' || text.at(i) == 'E')) {
        ++i;
        if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
            ++i;
        if (!digits())
            return -1;
    }
    return i;
}

} // namespace

QJsonDocument JsonOrder::document(const QByteArray &text)
{
    QJsonParseError error;
    QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
    // This covers success as well as every other fault, where the parsed document is null; only an
    // illegal number is worth the second pass.
    if (error.error != QJsonParseError::IllegalNumber)
        return parsed;
    // Rare: the text is walked once, strings copied as they are.
    QByteArray quoted;
    quoted.reserve(text.size() + 64);
    qsizetype i = 0;
    while (i < text.size()) {
        const char c = text.at(i);
        // Strings are copied whole so that digits inside them, as in "call 1e400", do not get
        // quotes of their own.
        if (c == '"') {
            const qsizetype start = i++;
            while (i < text.size()) {
                const char d = text.at(i++);
                if (d == '\\')
                    ++i;
                else if (d == '"')
                    break;
            }
            // A backslash at the end of the text moves i past it, so the length is cut to what is
            // there.
            quoted.append(text.mid(start, qMin(i, text.size()) - start));
            continue;
        }
        const qsizetype end = (c == '-' || isDigit(c)) ? numberEnd(text, i) : -1;
        if (end < 0) {
            quoted.append(c);
            ++i;
            continue;
        }
        const QByteArray number = text.mid(i, end - i);
        bool ok = false;
        const double value = number.toDouble(&ok);
        // A number that converts to a finite double keeps its own digits; the others become
        // strings, so [1,1e400] turns into [1,"1e400"].
        if (ok && std::isfinite(value))
            quoted.append(number);
        else
            quoted.append('"').append(number).append('"');
        i = end;
    }
    // Any fault besides the numbers is still in the quoted text, so this second parse then gives a
    // null document.
    return QJsonDocument::fromJson(quoted);
}

QList<JsonOrder::Member> JsonOrder::members(const QByteArray &objectText)
{
    QList<Member> out;
    Scanner scanner(objectText);
    if (!scanner.enter('{'))
        return out;
    QByteArray key;
    QByteArray raw;
    while (scanner.next(&key, raw))
        out.append({decodedKey(key), raw});
    return out;
}

QList<QByteArray> JsonOrder::elements(const QByteArray &arrayText)
{
    QList<QByteArray> out;
    Scanner scanner(arrayText);
    if (!scanner.enter('['))
        return out;
    QByteArray raw;
    while (scanner.next(nullptr, raw))
        out.append(raw);
    return out;
}

QByteArray JsonOrder::member(const QByteArray &objectText, const QString &key)
{
    QByteArray found;
    // The loop runs on after a match so that the last one wins: {"a":1,"a":2} gives 2. Each call
    // walks the whole object and decodes every key, so a caller that needs several members does
    // better with one members() call.
    for (const Member &m : members(objectText))
        if (m.key == key)
            found = m.raw;
    return found;
}
