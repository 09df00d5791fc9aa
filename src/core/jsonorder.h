// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QString>

// The order a JSON text gives, which QJsonObject loses (it sorts its keys).
// Each call takes the text of one value that the JSON parser has already
// accepted and answers the raw texts of its parts, to be walked further or
// decoded by the caller.
class JsonOrder
{
public:
    JsonOrder() = delete;

    struct Member
    {
        QString key; // escapes decoded
        QByteArray raw;
    };
    // The members of an object text, in the text's order (a repeated key
    // appears each time); empty when the text is not an object.
    static QList<Member> members(const QByteArray &objectText);
    // The elements of an array text, in order; empty when it is not an array.
    static QList<QByteArray> elements(const QByteArray &arrayText);
    // The raw text of the member `key` of an object text (its last
    // occurrence, as the parser keeps it); empty when there is none.
    static QByteArray member(const QByteArray &objectText, const QString &key);

    // The document of an answer's text. A number no double holds ("1e400",
    // "-1e400", "1e-400"), which makes the parser refuse the whole text, is
    // read as the text of its digits instead, so the record gate refuses
    // that one record and the rest of the answer stands. Any other fault of
    // the text still leaves the document null.
    static QJsonDocument document(const QByteArray &text);
};
