// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include "jsonoutline.h"

#include "jsonorder.h"

#include <QJsonDocument>

#include <QCoro/QCoroTimer>

#include <chrono>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The range includes both quotes. Without a backslash the bytes between them are the key, which
// saves a parse for each plain key; otherwise the parser decodes the escapes.
QString decodedKey(const QByteArray &text, qsizetype start, qsizetype end)
{
    const QByteArray raw = text.mid(start, end - start);
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw.mid(1, raw.size() - 2));
    return QJsonDocument::fromJson('[' + raw + ']').array().at(0).toString();
}

// One pass over the text, resumable at any byte: `step` reads up to a
// budget and says whether the text ended.
class Reader
{
public:
    Reader(const QByteArray &text, int depth)
        : m_text(text)
        , m_depth(depth)
    {
    }

    // More asks for another step(), which goes on from the saved position and state. The root is
    // filled in once the outcome is Done.
    enum class Outcome { More, Done, Failed };

    Outcome step(qsizetype budget)
    {
        // The budget is a soft limit: a string or scalar handled by advance() is read to its end
        // even when that lies beyond the stop.
        const qsizetype stop = m_pos + budget;
        while (m_pos < stop) {
            if (m_skipDepth > 0) {
                skip(stop);
                if (m_skipDepth > 0 && m_pos >= m_text.size())
                    return Outcome::Failed; // the text ended inside it
                if (m_skipDepth > 0)
                    continue; // the budget ended inside it
                // The skipped container has closed, so it joins its parent just as a scalar or an
                // outlined container does.
                if (!finish(m_skipped))
                    return Outcome::Failed;
                continue;
            }
            while (m_pos < m_text.size() && isSpace(m_text.at(m_pos)))
                ++m_pos;
            // Blanks after the root are fine, but an empty text or one that stops inside a
            // container has not reached Done and fails.
            if (m_pos >= m_text.size())
                return m_state == State::Done ? Outcome::Done : Outcome::Failed;
            if (!advance())
                return Outcome::Failed;
        }
        return Outcome::More;
    }

    JsonOutline::Node root;

private:
    // The OrClose states follow an opening bracket, so {} and [] pass. After a comma the state is
    // Key or Value, which take no bracket, so [1,] and {"a":1,} fail.
    enum class State { Value, KeyOrClose, Key, Colon, ValueOrClose, CommaOrClose, Done };

    // A container whose closing bracket has not been read yet. The pending key waits here from the
    // time it is read until its value is finished.
    struct Frame
    {
        JsonOutline::Node node;
        bool keep = false;
        QString pendingKey;
    };

    bool advance()
    {
        const char c = m_text.at(m_pos);
        switch (m_state) {
        case State::Done:
            return false; // more than one value
        case State::KeyOrClose:
            if (c == '}')
                return close(c);
            [[fallthrough]];
        case State::Key: {
            if (c != '"')
                return false;
            const qsizetype start = m_pos;
            if (!string())
                return false;
            if (m_stack.constLast().keep)
                m_stack.last().pendingKey = decodedKey(m_text, start, m_pos);
            m_state = State::Colon;
            return true;
        }
        case State::Colon:
            if (c != ':')
                return false;
            ++m_pos;
            m_state = State::Value;
            return true;
        case State::ValueOrClose:
            if (c == ']')
                return close(c);
            // The position stays put: the same byte is read again as the start of a value.
            m_state = State::Value;
            return true;
        case State::CommaOrClose:
            if (c == ',') {
                ++m_pos;
                m_state = m_stack.constLast().node.kind == '{' ? State::Key : State::Value;
                return true;
            }
            // Any byte other than the matching bracket makes close() fail.
            return close(c);
        case State::Value:
            return value(c);
        }
        return false;
    }

    bool value(char c)
    {
        JsonOutline::Node node;
        node.start = m_pos;
        if (c == '{' || c == '[') {
            node.kind = c;
            ++m_pos;
            // The stack size is the number of open containers. With depth 1 the root finds 0 and
            // is outlined, while a container inside it finds 1 and is skipped, with its start, end
            // and kind kept but no children.
            if (m_stack.size() >= m_depth) {
                // Below the outline: only its end is looked for.
                m_skipped = node;
                // The opening bracket has already been read, so the count starts at 1.
                m_skipDepth = 1;
                m_inString = false;
                return true;
            }
            m_stack.append({node, true, {}});
            m_state = c == '{' ? State::KeyOrClose : State::ValueOrClose;
            return true;
        }
        if (c == '"') {
            if (!string())
                return false;
        } else {
            // Only the first byte of a scalar is judged here; the rest runs to the next delimiter
            // and is checked when it is decoded.
            if (!(c == '-' || (c >= '0' && c <= '9') || c == 't' || c == 'f' || c == 'n'))
                return false;
            while (m_pos < m_text.size()) {
                const char d = m_text.at(m_pos);
                if (d == ',' || d == ']' || d == '}' || isSpace(d))
                    break;
                ++m_pos;
            }
        }
        node.end = m_pos;
        return finish(node);
    }

    bool close(char c)
    {
        if (m_stack.isEmpty())
            return false;
        Frame frame = m_stack.takeLast();
        // The bracket must be of the same kind as the one that opened the frame.
        if ((frame.node.kind == '{') != (c == '}') || (c != '}' && c != ']'))
            return false;
        ++m_pos;
        frame.node.end = m_pos;
        return finish(frame.node);
    }

    // Called once a value's end is known, so a child joins its parent before the parent itself is
    // finished. In {"a":[1]} with depth 2, the 1 goes into the array, then the array into the
    // object under "a", and the object becomes the root.
    bool finish(JsonOutline::Node &node)
    {
        if (m_stack.isEmpty()) {
            root = std::move(node);
            m_state = State::Done;
            return true;
        }
        Frame &parent = m_stack.last();
        if (parent.keep) {
            // The key is taken and cleared in one go; in an array there is no pending key, so an
            // element's key stays empty.
            node.key = std::exchange(parent.pendingKey, {});
            parent.node.children.append(std::move(node));
        }
        m_state = State::CommaOrClose;
        return true;
    }

    // Past a string's closing quote; false when the text ends inside it.
    bool string()
    {
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos++);
            // The escaped byte is passed unread, so \" does not close the string; a backslash as
            // the last byte ends the loop and gives false.
            if (c == '\\')
                ++m_pos;
            else if (c == '"')
                return m_pos <= m_text.size();
        }
        return false;
    }

    // A tight loop over the raw bytes that counts brackets outside strings. The count and the
    // in-string flag are members, so a skip cut off by the budget, even in the middle of a string,
    // resumes where it stopped.
    void skip(qsizetype stop)
    {
        const char *data = m_text.constData();
        const qsizetype size = m_text.size();
        const qsizetype end = qMin(stop, size);
        while (m_pos < end) {
            const char c = data[m_pos++];
            if (m_inString) {
                // The escaped byte is passed even when the budget ends between it and the
                // backslash, so the next turn cannot mistake it for a closing quote.
                if (c == '\\')
                    ++m_pos;
                else if (c == '"')
                    m_inString = false;
            } else if (c == '"') {
                m_inString = true;
            } else if (c == '{' || c == '[') {
                ++m_skipDepth;
            } else if (c == '}' || c == ']') {
                if (--m_skipDepth == 0) {
                    m_skipped.end = m_pos;
                    return;
                }
            }
        }
        // An escape at the very end can move the position past the text; it is brought back to the
        // size.
        m_pos = qMin(m_pos, size);
    }

    // Held by reference, so the text must outlive the reader, across all its steps.
    const QByteArray &m_text;
    const int m_depth;
    qsizetype m_pos = 0;
    State m_state = State::Value;
    QList<Frame> m_stack;
    JsonOutline::Node m_skipped;
    int m_skipDepth = 0;
    bool m_inString = false;
};

// A text that does not parse gives an empty array, which the callers tell from a result by its
// size or by an undefined first value.
QJsonArray decoded(const QByteArray &text)
{
    const QJsonDocument doc = JsonOrder::document(text);
    return doc.isArray() ? doc.array() : QJsonArray();
}

} // namespace

QCoro::Task<std::optional<JsonOutline::Node>> JsonOutline::read(QByteArray text, int depth)
{
    // The reader refers to the coroutine's own copy of the text, which lives as long as the waits
    // between turns. A depth below 1 is raised to 1, so the root's children are kept.
    Reader reader(text, qMax(1, depth));
    for (;;) {
        // At least one byte is read per turn; a budget of 0 would return More forever.
        const Reader::Outcome outcome = reader.step(qMax<qsizetype>(1, bytesPerTurn));
        if (outcome == Reader::Outcome::Failed)
            co_return std::nullopt;
        if (outcome == Reader::Outcome::Done)
            co_return std::move(reader.root);
        // A zero timer gives control back to the event loop, so other events run between two
        // turns.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
}

// The brackets let a bare scalar be parsed as an array element. The node's offsets hold only for
// the text it was read from; a value that does not decode comes back undefined.
QJsonValue JsonOutline::value(const QByteArray &text, const Node &node)
{
    return decoded('[' + text.mid(node.start, node.end - node.start) + ']').at(0);
}

const JsonOutline::Node *JsonOutline::member(const Node &object, const QString &key)
{
    if (object.kind != '{')
        return nullptr;
    // Searched from the end so that the last of several equal keys wins. The pointer leads into
    // the object's own children, so it lasts no longer than they do; an object below the outline's
    // depth has none and gives nullptr.
    for (qsizetype i = object.children.size() - 1; i >= 0; --i)
        if (object.children.at(i).key == key)
            return &object.children.at(i);
    return nullptr;
}

QJsonArray JsonOutline::slice(const QByteArray &text, const Node &array, qsizetype from, qsizetype to,
                              qsizetype *undecoded)
{
    from = qMax<qsizetype>(0, from);
    to = qMin(to, array.children.size());
    if (undecoded)
        *undecoded = 0;
    if (from >= to)
        return {};
    // The range is cut out as one piece, commas included, and parsed once: for [1,22,3] with from
    // 1 and to 3 the piece is 22,3 at offsets 3 to 7.
    const qsizetype start = array.children.at(from).start;
    const qsizetype end = array.children.at(to - 1).end;
    QJsonArray whole = decoded('[' + text.mid(start, end - start) + ']');
    // The count must match the range; a failed parse gives 0 elements and leads to the slower way
    // below.
    if (whole.size() == to - from)
        return whole;
    // One element that does not decode costs only itself.
    QJsonArray out;
    for (qsizetype i = from; i < to; ++i) {
        const Node &element = array.children.at(i);
        const QJsonArray one = decoded('[' + text.mid(element.start, element.end - element.start) + ']');
        // Leaving an element out shifts the later ones down, so positions in the result no longer
        // match the children when the count is above 0.
        if (one.size() == 1)
            out.append(one.at(0));
        else if (undecoded)
            ++*undecoded;
    }
    return out;
}
