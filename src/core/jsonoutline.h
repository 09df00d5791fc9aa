// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

// Where the parts of a JSON text stand, read a bounded number of bytes per
// event-loop turn: an answer of megabytes is never parsed in one turn. Its
// records are then decoded a slice at a time (`slice`). The outline checks
// the text's structure (brackets, strings, keys, commas); a scalar is checked
// only when its slice is decoded.
class JsonOutline
{
public:
    struct Node
    {
        QString key;          // the member's key, escapes decoded; empty for an element
        qsizetype start = 0;  // the value's text: [start, end)
        qsizetype end = 0;
        char kind = 0;        // '{', '[', or 0 for a scalar
        QList<Node> children; // kept for containers above the outline's depth
    };

    // The outline of `text`, keeping the children of containers down to
    // `depth` levels below the root (1: the root's children only). Nothing
    // when the text is not one well-formed JSON value.
    static QCoro::Task<std::optional<Node>> read(QByteArray text, int depth);

    // A scalar's or small container's value (a number no double holds reads
    // as its digits' text, as JsonOrder::document reads it).
    static QJsonValue value(const QByteArray &text, const Node &node);
    // The last member of an object named `key`, or nullptr.
    static const Node *member(const Node &object, const QString &key);
    // children[from, to) of an array, decoded. A slice that does not decode
    // as a whole is decoded element by element; an element that does not
    // decode is left out and counted in `undecoded`.
    static QJsonArray slice(const QByteArray &text, const Node &array, qsizetype from, qsizetype to,
                            qsizetype *undecoded = nullptr);

    // How many bytes one turn reads; tests make it small.
    static inline qsizetype bytesPerTurn = 2 * 1024 * 1024;
};
