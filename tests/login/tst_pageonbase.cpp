// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
// Next-page links of the downloads are moved onto the configured base, so the
// bearer token never follows a host the service names.
#include <loginservice.h>

#include <QTest>

// A row names either the exact address that must come back or, with an empty text, asks that the
// link be refused; Qt Test runs movesOntoBase() once per row.
class tst_PageOnBase : public QObject
{
    Q_OBJECT

private slots:
    void movesOntoBase_data();
    void movesOntoBase();
};

void tst_PageOnBase::movesOntoBase_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("expected"); // "" = refused

    const QString base = QStringLiteral("http://127.0.0.1:8720/v2");
    QTest::newRow("own host") << "http://127.0.0.1:8720/v2/clients/get/5?page=2" << base
                              << "http://127.0.0.1:8720/v2/clients/get/5?page=2";
    QTest::newRow("other host, same path") << "https://evil.example:9/v2/clients/get/5?page=3" << base
                                           << "http://127.0.0.1:8720/v2/clients/get/5?page=3";
    QTest::newRow("credentials in the link dropped")
        << "https://user:pw@evil.example/v2/a?page=2" << base << "http://127.0.0.1:8720/v2/a?page=2";
    QTest::newRow("base with trailing slash") << "https://x/v2/a?page=2"
                                              << "http://127.0.0.1:8720/v2/"
                                              << "http://127.0.0.1:8720/v2/a?page=2";
    // %26 is an encoded ampersand: decoding it on the way would split q into two parameters, "a b"
    // and a stray c.
    QTest::newRow("encoded query kept") << "https://x/v2/a?page=2&q=a%20b%26c" << base
                                        << "http://127.0.0.1:8720/v2/a?page=2&q=a%20b%26c";
    QTest::newRow("relative link") << "/v2/a?page=4" << base << "http://127.0.0.1:8720/v2/a?page=4";
    QTest::newRow("fragment dropped") << "https://x/v2/a?page=2#top" << base
                                      << "http://127.0.0.1:8720/v2/a?page=2";
    QTest::newRow("path outside the base") << "https://x/v1/users/all" << base << "";
    // "/v2admin/a" begins with the characters of "/v2" but is not below it, so the match has to
    // end at a path separator.
    QTest::newRow("path sharing a prefix only") << "https://x/v2admin/a" << base << "";
    // The text starts with "/v2/" yet resolves to "/v1/users", so comparing the raw path with the
    // base would let it through.
    QTest::newRow("climbing out") << "https://x/v2/../v1/users" << base << "";
    QTest::newRow("empty") << "" << base << "";
    QTest::newRow("root base takes any path") << "https://x/a/b?page=2" << "http://127.0.0.1:8720"
                                              << "http://127.0.0.1:8720/a/b?page=2";
}

void tst_PageOnBase::movesOntoBase()
{
    QFETCH(QString, next);
    QFETCH(QString, base);
    QFETCH(QString, expected);
    const std::optional<QString> moved = LoginService::pageOnBase(next, base);
    if (expected.isEmpty()) {
        // value_or() keeps the failure message valid when nothing was returned, which is the
        // passing case here.
        QVERIFY2(!moved, qPrintable(moved.value_or(QString())));
        return;
    }
    // QVERIFY leaves the function on failure, so the dereference below is reached only with a
    // value.
    QVERIFY(moved);
    QCOMPARE(*moved, expected);
}

QTEST_GUILESS_MAIN(tst_PageOnBase)
#include "tst_pageonbase.moc"
