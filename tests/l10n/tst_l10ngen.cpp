// SPDX-License-Identifier: LicenseRef-Tolvarane-Proprietary
// SPDX-FileCopyrightText: Tolvarane developers
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs the generator on small data files: what it must refuse, so that a fault
// in a catalogue fails the build, and what it writes for what it accepts.
class tst_L10nGen : public QObject
{
    Q_OBJECT

private slots:
    void rejects_data();
    void rejects();
    void writesSources();

private:
    struct Run
    {
        int exitCode = -1;
        QString errors;
    };
    static Run run(const QTemporaryDir &dir, const QByteArray &english, const QByteArray &readKeys,
                   const QByteArray &catalogue, const QStringList &extra = {});
};

tst_L10nGen::Run tst_L10nGen::run(const QTemporaryDir &dir, const QByteArray &english,
                                  const QByteArray &readKeys, const QByteArray &catalogue,
                                  const QStringList &extra)
{
    const auto write = [&dir](const QString &name, const QByteArray &content) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return file.fileName();
    };
    QStringList arguments = {u"--english"_s, write(u"en.json"_s, english),
                             u"--read-keys"_s, write(u"readkeys.txt"_s, readKeys),
                             u"--out"_s, dir.filePath(u"out"_s)};
    arguments += extra;
    if (!catalogue.isNull())
        arguments += write(u"ur.json"_s, catalogue);

    QProcess process;
    process.start(QStringLiteral(L10NGEN_PATH), arguments);
    if (!process.waitForFinished(30000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

void tst_L10nGen::rejects_data()
{
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QByteArray>("readKeys");
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("error");

    const QByteArray english = R"({"ab": "Ab", "cd": "Cd"})";
    QTest::newRow("read key missing from English")
        << english << "ab\nzz\n"_ba << QByteArray() << QStringList() << u"read key \"zz\" is missing"_s;
    QTest::newRow("repeated key in English")
        << R"({"ab": "Ab", "cd": "Cd", "ab": "Other"})"_ba << "ab\n"_ba << QByteArray() << QStringList()
        << u"duplicate key \"ab\""_s;
    QTest::newRow("repeated key spelt with an escape")
        << R"({"ab": "Ab", "a\u0062": "Other"})"_ba << "ab\n"_ba << QByteArray() << QStringList()
        << u"duplicate key \"ab\""_s;
    QTest::newRow("repeated key in a catalogue")
        << english << "ab\n"_ba << R"({"cd": "x",
"cd": "y"})"_ba << QStringList() << u"line 2: duplicate key \"cd\""_s;
    QTest::newRow("catalogue key unknown to English")
        << english << "ab\n"_ba << R"({"ab": "x", "ef": "y"})"_ba << QStringList() << u"key \"ef\" is not in"_s;
    QTest::newRow("key starting with a digit")
        << R"({"ab": "Ab", "1ab": "x"})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"invalid key \"1ab\""_s;
    QTest::newRow("key of one character")
        << R"({"ab": "Ab", "a": "x"})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"invalid key \"a\""_s;
    QTest::newRow("key of 231 characters")
        << "{\"ab\": \"Ab\", \"" + QByteArray(231, 'k') + "\": \"x\"}" << "ab\n"_ba << QByteArray() << QStringList()
        << u"invalid key \"kkk"_s;
    QTest::newRow("key with a hyphen")
        << R"({"ab": "Ab", "a-b": "x"})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"invalid key \"a-b\""_s;
    QTest::newRow("text not a string")
        << R"({"ab": 1})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"text of \"ab\" is not a string"_s;
    QTest::newRow("not JSON")
        << R"({"ab": "Ab",})"_ba << "ab\n"_ba << QByteArray() << QStringList() << u"invalid JSON"_s;
    QTest::newRow("repeated read key")
        << english << "ab\ncd\nab\n"_ba << QByteArray() << QStringList() << u"duplicate key \"ab\""_s;
    QTest::newRow("English key count")
        << english << "ab\n"_ba << QByteArray() << QStringList{u"--expect-keys"_s, u"3"_s}
        << u"holds 2 keys, expected 3"_s;
    QTest::newRow("read key count")
        << english << "ab\n"_ba << QByteArray() << QStringList{u"--expect-read-keys"_s, u"2"_s}
        << u"holds 1 keys, expected 2"_s;
    QTest::newRow("renamed keyword meets a key")
        << R"({"delete": "Delete", "delete_": "Other"})"_ba << "delete\ndelete_\n"_ba << QByteArray()
        << QStringList() << u"same getter name"_s;
}

void tst_L10nGen::rejects()
{
    QFETCH(QByteArray, english);
    QFETCH(QByteArray, readKeys);
    QFETCH(QByteArray, catalogue);
    QFETCH(QStringList, extra);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run result = run(dir, english, readKeys, catalogue, extra);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(error), qPrintable(result.errors));
    QVERIFY(!QFile::exists(dir.filePath(u"out/s.h"_s)));
}

void tst_L10nGen::writesSources()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run result = run(dir, R"({"auto": "Auto Entry", "delete": "Delete", "ab": "A \"b\"\n\u2026"})"_ba,
                           "ab\nauto\ndelete\n"_ba, R"({"ab": "x"})"_ba,
                           {u"--expect-keys"_s, u"3"_s, u"--expect-read-keys"_s, u"3"_s});
    QCOMPARE(result.errors, QString());
    QCOMPARE(result.exitCode, 0);

    const QDir out(dir.filePath(u"out"_s));
    const QStringList written = out.entryList(QDir::Files, QDir::Name);
    QCOMPARE(written, (QStringList{u"generatedcatalogues.cpp"_s, u"messages_ur.cpp"_s, u"s.cpp"_s, u"s.h"_s}));

    QFile header(out.filePath(u"s.h"_s));
    QVERIFY(header.open(QIODevice::ReadOnly));
    const QByteArray declarations = header.readAll();
    QVERIFY(declarations.contains("QString ab() const;"));
    QVERIFY(declarations.contains("QString auto_() const;"));
    QVERIFY(declarations.contains("QString delete_() const;"));

    QFile source(out.filePath(u"s.cpp"_s));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(source.readAll().contains(R"(Intl::message(u"A \"b\"\n\u2026"_s, u"ab"_s))"));
}

QTEST_GUILESS_MAIN(tst_L10nGen)
#include "tst_l10ngen.moc"
